// The sample server's budget-line checks: limits and assignments brought to line keys, limits
// that may be switched off, and the session budget's vote.
#include <gtest/gtest.h>

#include "SampleTestKit.h"

namespace {

using rtl::String;
using sampletest::SampleServerTest;

// Sends one check and hands back the raw answer. An error from the server goes through to the
// caller, so the refusal tests use ErrorCodeOf instead.
String Check(const String& Action, const String& Attributes) {
    return ril::Servintf->ExecXML("<BUDGETLINE action=\"" + Action + "\" " + Attributes + "/>");
}

// A full line key without a budget, under which both limits and assignments are brought. One test
// expects 3 for it, another that its limits cannot be switched off.
const char* const cHeadSalary =
    R"(ESTIMATE_ID="2" RECIPIENT_ID="0" KFSR_CODE="0102" KCSR_CODE="9910000110" KVR_CODE="121" KESR_CODE="211" )"
    R"(KADMR_CODE="901" KDF_CODE="000" KDE_CODE="000" KDR_CODE="01001" FSR_ID="0" PURPOSEFULGRANT_ID="1")";

// The result adds up two flags: 1 for limits and 2 for assignments, so 3 means both and 0 neither.
// A request may give only part of the key, but a different budget or estimate finds nothing even
// when the KFSR code matches.
TEST_F(SampleServerTest, BroughtLimitsAndAssignmentsAreTheFlagsOfTheCoveringRows) {
    const struct {
        const char* Name;
        String Attributes;
        const char* Result;
    } cases[] = {
        {"both brought to the full key", cHeadSalary, "3"},
        {"a key below the brought one", String(cHeadSalary) + R"( BUDGET_ID="1")", "3"},
        {"the pairs form's key", R"(BUDGET_ID="1" ESTIMATE_ID="2" KFSR_CODE="0102" KVR_CODE="121")", "3"},
        {"assignments to the whole apparatus, any KVR",
         R"(ESTIMATE_ID="2" KFSR_CODE="0104" KCSR_CODE="9910000190" KVR_CODE="247" KESR_CODE="223")", "2"},
        {"limits only", R"(ESTIMATE_ID="5" KFSR_CODE="0106" KVR_CODE="121")", "1"},
        {"nothing brought", R"(ESTIMATE_ID="2" KFSR_CODE="0111")", "0"},
        {"another budget", R"(BUDGET_ID="2" ESTIMATE_ID="2" KFSR_CODE="0102")", "0"},
        {"another estimate", R"(ESTIMATE_ID="4" KFSR_CODE="0102")", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Check("check_bring_lim_ass", c.Attributes),
                  String(R"(<BUDGETLINE result=")") + c.Result + "\"/>");
    }
}

TEST_F(SampleServerTest, LimitsMayBeSwitchedOffWhereNoneWereBrought) {
    // Follows from the flags above: this key has limits, so they must stay on. KFSR 0104 has
    // assignments only, which do not stand in the way.
    EXPECT_EQ(Check("check_can_disable_lim", cHeadSalary), R"(<BUDGETLINE result="0"/>)");
    EXPECT_EQ(Check("check_can_disable_lim", R"(ESTIMATE_ID="2" KFSR_CODE="0104")"),
              R"(<BUDGETLINE result="1"/>)");
}

TEST_F(SampleServerTest, BudgetLineChecksRefuseWhatTheyCannotAnswer) {
    const struct {
        const char* Action;
        const char* Attributes;
        // Leaving out ESTIMATE_ID makes the request malformed. An unexpected attribute is a bad
        // parameter here, as is an empty or non-numeric identifier, whereas the tree calls an
        // unknown attribute malformed.
        rtl::Integer Code;
    } cases[] = {
        {"check_bring_lim_ass", R"(KFSR_CODE="0102")", sample::seMalformedRequest},
        {"check_can_disable_lim", R"(KFSR_CODE="0102")", sample::seMalformedRequest},
        {"check_bring_lim_ass", R"(ESTIMATE_ID="2" AMOUNT="1")", sample::seBadParameter},
        {"check_bring_lim_ass", R"(ESTIMATE_ID="2" KIND="LIM")", sample::seBadParameter},
        {"check_bring_lim_ass", R"(ESTIMATE_ID="два")", sample::seBadParameter},
        {"check_bring_lim_ass", R"(ESTIMATE_ID="2" RECIPIENT_ID="")", sample::seBadParameter},
        {"check_can_disable_lim", R"(ESTIMATE_ID="2 OR 1=1")", sample::seBadParameter},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(String(c.Action) + " " + c.Attributes);
        EXPECT_EQ(ErrorCodeOf(String("<BUDGETLINE action=\"") + c.Action + "\" " + c.Attributes + "/>"),
                  c.Code);
    }
}

TEST_F(SampleServerTest, VoteIsTheSessionBudgets) {
    // The request names no budget, so the answer depends on the session alone and the same text
    // can be sent after each change of budget.
    const String request = R"(<BUDGLOG action="check_budget_voted"/>)";
    EXPECT_EQ(ErrorCodeOf(request), sample::seMalformedRequest);  // no budget chosen yet
    Server->SetSessionBudgetID(1);
    EXPECT_EQ(ril::Servintf->ExecXML(request), R"(<BUDGLOG voted="yes"/>)");
    Server->SetSessionBudgetID(2);
    EXPECT_EQ(ril::Servintf->ExecXML(request), R"(<BUDGLOG voted="no"/>)");
    // An id outside the sample's budgets is answered as not voted, while having no budget chosen
    // at all is an error.
    Server->SetSessionBudgetID(99);
    EXPECT_EQ(ril::Servintf->ExecXML(request), R"(<BUDGLOG voted="no"/>)");
}

}  // namespace
