// The sample server's answers to the organisation module's requests.
#include "sample_server/OrganisationRequests.h"

#include <gtest/gtest.h>

#include "SampleTestKit.h"

namespace {

using rtl::String;

using OrganisationRequestsTest = sampletest::SampleServerTest;

// A code belongs to the pair of budget and organisation: organisation 5 has 00950 in budget 2 but
// "<absent>" in budget 1. A pair without a code is still an answer, while the unknown organisation
// 999 is an error in the refusal test below.
TEST_F(OrganisationRequestsTest, AnOrganisationsCodeInABudget) {
    const struct {
        const char* Name;
        const char* Budget;
        const char* Org;
        const char* Code;
    } cases[] = {
        {"the school in the district's budget", "1", "4", "03401"},
        {"the settlement's administration in its budget", "2", "5", "00950"},
        {"an organisation without a code in the budget", "1", "7", "<absent>"},
        {"an organisation with a code in another budget only", "1", "5", "<absent>"},
    };
    for (const auto& c : cases) {
        // EXPECT_EQ lets the loop go on after a mismatch, so the trace is what tells which case
        // failed.
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(AnswerAttr(rtl::Format(R"(<ORG action="get_org_code" BUDGET_ID="%s" ORG_ID="%s"/>)",
                                         c.Budget, c.Org),
                             "ORG_CODE"),
                  c.Code);
    }
}

// An unknown id such as 99 gives no FTYPE instead of an error, unlike an unknown organisation or
// account.
TEST_F(OrganisationRequestsTest, TheFinancingTypeOfAGrantInvestmentType) {
    const auto ftype = [](const char* Fsr) {
        return AnswerAttr(
            rtl::Format(
                R"(<REFERENCE action="get_ftype_from_fsr" ref_name="GRANTINVESTMENTTYPE" FSR_ID="%s"/>)",
                Fsr),
            "FTYPE");
    };
    EXPECT_EQ(ftype("1"), "4");
    EXPECT_EQ(ftype("3"), "6");
    EXPECT_EQ(ftype("99"), "<absent>");
}

// For class 195 the payment code decides: account 1 gives "0" with code 01, and "1" with 02 or no
// code at all. For class 197 the account decides. Rule "0" is a found rule and must stay distinct
// from "<absent>".
TEST_F(OrganisationRequestsTest, TheBankNameRuleOfADocumentClassForAnAccount) {
    const struct {
        const char* Name;
        const char* Request;
        const char* Rule;
    } cases[] = {
        {"a payment order of code 01", R"(docclass_id="195" acc_id="1" paydoc_code="01")", "0"},
        {"a payment order of another code", R"(docclass_id="195" acc_id="1" paydoc_code="02")", "1"},
        {"a payment order without a code", R"(docclass_id="195" acc_id="1")", "1"},
        {"a bank account under a rule of its type", R"(docclass_id="197" acc_id="6")", "0"},
        {"a treasury account under no rule", R"(docclass_id="197" acc_id="4")", "<absent>"},
        {"a class without rules", R"(docclass_id="200" acc_id="6")", "<absent>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The leading String makes each + a string concatenation; two plain literals or pointers
        // could not be added.
        EXPECT_EQ(AnswerAttr(String(R"(<ORGACCOUNT action="get_bankname_rule" )") + c.Request + "/>",
                             "BANKNAME_RULE"),
                  c.Rule);
    }
}

// Three kinds of refusal are kept apart: seBadData for a well-formed id that matches no record,
// seBadParameter for an id that is missing or not a number, and seMalformedRequest for a ref_name
// that is missing or not served by the action. The id "4 OR 1=1" must be refused whole, not read
// as its leading 4.
TEST_F(OrganisationRequestsTest, RequestsTheServerCannotAnswerAreRefused) {
    const struct {
        const char* Request;
        rtl::Integer Code;
    } cases[] = {
        {R"(<ORG action="get_org_code" BUDGET_ID="1" ORG_ID="999"/>)", sample::seBadData},
        {R"(<ORG action="get_org_code" BUDGET_ID="1"/>)", sample::seBadParameter},
        {R"(<ORG action="get_org_code" BUDGET_ID="1" ORG_ID="4 OR 1=1"/>)", sample::seBadParameter},
        {R"(<REFERENCE action="get_ftype_from_fsr" ref_name="KFSR" FSR_ID="1"/>)",
         sample::seMalformedRequest},
        {R"(<REFERENCE action="get_ftype_from_fsr" FSR_ID="1"/>)", sample::seMalformedRequest},
        {R"(<REFERENCE action="get_ftype_from_fsr" ref_name="GRANTINVESTMENTTYPE" FSR_ID="x"/>)",
         sample::seBadParameter},
        {R"(<ORGACCOUNT action="get_bankname_rule" docclass_id="195" acc_id="999"/>)", sample::seBadData},
        {R"(<ORGACCOUNT action="get_bankname_rule" acc_id="1"/>)", sample::seBadParameter},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Request);
        EXPECT_EQ(ErrorCodeOf(c.Request), c.Code);
    }
}

}  // namespace
