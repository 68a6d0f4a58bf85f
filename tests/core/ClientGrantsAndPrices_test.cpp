// The client module's purposeful grants, goods prices, requirements and further references.
#include <gtest/gtest.h>

#include <memory>

#include "ClientDMTestKit.h"
#include "Mub2SorPack/core/BudgetCodeEdits.h"
#include "rilpack/NError.h"
#include "rilpack/Utils.h"
#include "sorpack/RefEdit.h"
#include "testkit/StoreFixtures.h"
#include "vcl/Dialogs.h"

namespace {

using namespace clientdmtest;
using rtl::Variant;

// Checks how the client module picks, fills and matches purposeful grants, asks goods prices,
// marks fields as required and reads further reference stores. The fixture feeds rows and canned
// replies to the scripted server and builds documents in edit state; a test then calls the module
// through DM and looks at the result, the requests sent and the questions shown. The session
// budget held by Sys and the server's rules, rows and logs are shared within a test, so looped
// cases reset or count them first. Load() is not called here: each test supplies the rows or
// replies its own calls need.
class ClientGrantsTest : public ClientDMTest {
protected:
    // The system parameters the server holds, read by the system module.
    void SetSysParams(const std::vector<std::pair<String, String>>& Params) {
        // The whole table is replaced, so a parameter left out of Params becomes unset instead of
        // keeping the value of an earlier case. Passing an empty list is how a test reaches the
        // built-in defaults.
        auto& table = Server().Provider("SYSPARAMS");
        table.Clear();
        Integer id = 0;
        for (const auto& [name, value] : Params)
            table.AddRow({{"ID", rtl::IntToStr(++id)}, {"VERSION", "1"}, {"NAME", name}, {"VALUE", value}});
        // Several tests call this once per case. From the second call on the data set is already
        // active, and only a new fetch makes it see the replaced rows.
        if (Sys->SysParams->Active())
            Sys->SysParams->Refetch();
        else
            Sys->SysParams->Open();
    }

    // A document's data set with one record in edit: the fields named (64-bit when their name ends
    // in _ID, else text) with the values given ("" Null).
    ril::TNDataSet* Document(const std::vector<String>& Fields, const std::vector<String>& Values) {
        // The type follows from the name alone: ORG_ID and PURPOSEFULGRANT_ID become 64-bit, while
        // L_GRANT stays text although it also holds a grant's ID. The length test comes first so
        // that the start position given to substr can't drop below zero for a short name such as
        // KPP.
        std::vector<String> integers;
        for (const String& f : Fields)
            if (f.size() > 3 && f.substr(f.size() - 3) == "_ID") integers.push_back(f);
        auto* ds = new ril::TNDataSet(Owner.get());
        // The counter gives each document its own name, since a test may create many of them under
        // the same Owner.
        ds->SetName("cds_Document" + rtl::IntToStr(++FDocuments));
        ds->SetDataStore(testkit::NewStore(Owner.get(), Fields, {Values}, integers));
        ds->Open();
        // The record is left in edit because the methods under test write into its fields directly
        // and the tests set fields between calls.
        ds->Edit();
        return ds;
    }

    // The default grants 1 (budget 77) and 9 (budget 78), and the grants 2 .. 4 of budget 77.
    void ServeGrants() {
        // Each row serves a lookup case. Grants 3 and 4 share one income code, which makes it
        // ambiguous; grant 5 is blocked; grant 6 has its code in the other budget only. The rows
        // with code "0" are what the module falls back to, one for each budget.
        Grants()
            .AddRow(Grant(1, cBudget, "0"))
            .AddRow(Grant(2, cBudget, "22-101", "90120225304050000150"))
            .AddRow(Grant(3, cBudget, "22-201", "90120230024050000150"))
            .AddRow(Grant(4, cBudget, "22-202", "90120230024050000150"))
            .AddRow(Grant(5, cBudget, "21-310", "90120215001050000150", "1"))
            .AddRow(Grant(6, cOtherBudget, "40-101", "90220215001100000150"))
            .AddRow(Grant(9, cOtherBudget, "0"));
    }
    // The server answers the grant of a pair of expense codes with Answer (an attribute text, or
    // nothing when empty).
    void AnswerGrant(const String& Answer) {
        // Answer goes into the XML as it is, without escaping, so it must not hold a quote, "<" or
        // "&". An empty Answer gives a reply without the attribute, not one with an empty value.
        Server().On(
            "REFERENCE", "get_purposefulgrant",
            Answer.empty() ? String("<REFERENCE/>") : "<REFERENCE PURPOSEFULGRANT_ID=\"" + Answer + "\"/>");
    }

    // Documents and their stores are created under this component, so the raw pointers from
    // Document() stay usable for the whole test and a test must not delete them.
    std::unique_ptr<vcl::TComponent> Owner = std::make_unique<vcl::TComponent>(nullptr);
    Integer FDocuments = 0;
};

// ---- Grants of income codes and of expense code pairs ----

TEST_F(ClientGrantsTest, TheGrantOfAnIncomeCode) {
    ServeGrants();
    // A code gives its grant only when exactly one unblocked grant of the current budget uses it.
    // For 90120230024050000150 both 3 and 4 qualify, so the answer is the default grant 1, not the
    // first match.
    struct TCase {
        const char* Name;
        const char* Code;
        Int64 Grant;
    } cases[] = {
        {"no code", "", 1},
        {"the code 0", "0", 1},
        {"used by one grant", "90120225304050000150", 2},
        {"used by two grants", "90120230024050000150", 1},
        {"used by a blocked grant only", "90120215001050000150", 1},
        {"used in another budget only", "90220215001100000150", 1},
        {"used by none", "99999999999999999999", 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(DM->GetPurposefulgrantIDByKD(c.Code), c.Grant);
    }
    // The budget is read at each call: the code that gave the default 1 under budget 77 now finds
    // grant 6 under 78, with nothing reopened in between.
    Sys->SetCurBudgetID(cOtherBudget);
    EXPECT_EQ(DM->GetPurposefulgrantIDByKD("90220215001100000150"), 6);
    // Budget 79 has no grant with code "0", so there is nothing to fall back to and even the code
    // "0" raises.
    Sys->SetCurBudgetID(79);
    EXPECT_THROW(DM->GetPurposefulgrantIDByKD("0"), rtl::Exception) << "no default grant";
}

TEST_F(ClientGrantsTest, TheGrantOfAPairOfExpenseCodesIsAskedOfTheServer) {
    ServeGrants();
    AnswerGrant("3");
    EXPECT_EQ(DM->GetPurposefulgrantID("0140100590", "611"), 3);
    // The comparison is of the full text, so the order of the attributes counts as well as their
    // values.
    EXPECT_EQ(Server().LastRequest(),
              R"(<REFERENCE ref_name="PURPOSEFULGRANT" action="get_purposefulgrant" KCSR_CODE="0140100590" )"
              R"(KVR_CODE="611"/>)");
    // Inside an attribute the double quote, "<" and "&" are escaped, while ">" and the apostrophe
    // pass unchanged.
    DM->GetPurposefulgrantID("a\"<b>&", "'");
    EXPECT_EQ(
        Server().LastRequest(),
        R"(<REFERENCE ref_name="PURPOSEFULGRANT" action="get_purposefulgrant" KCSR_CODE="a&quot;&lt;b>&amp;" )"
        R"(KVR_CODE="'"/>)");
    // A reply without a grant, or with one that is not a whole number, counts as no answer. "3.5"
    // is not cut down to 3; it gives the default grant 1.
    for (const char* answer : {"", "три", "3.5"}) {
        SCOPED_TRACE(answer);
        Server().ClearRules();
        AnswerGrant(answer);
        EXPECT_EQ(DM->GetPurposefulgrantID("0140100590", "611"), 1) << "the default grant";
    }
    Server().ClearRules();
    // An error reported by the server is passed on as an exception and is not covered up by the
    // default grant, unlike an unusable reply.
    Server().OnError("REFERENCE", "get_purposefulgrant", 17, "Справочник недоступен");
    EXPECT_THROW(DM->GetPurposefulgrantID("0140100590", "611"), ril::ENError);
}

// The default grant is looked up before the request is built. A budget lacking one therefore fails
// at once, whatever the server would have answered, and the message carries the budget's ID.
TEST_F(ClientGrantsTest, ABudgetWithoutDefaultGrantRaisesBeforeAnythingIsSent) {
    ServeGrants();
    Sys->SetCurBudgetID(79);
    Server().ClearRequests();
    try {
        DM->GetPurposefulgrantID("0140100590", "611");
        FAIL() << "no error";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "Нет Кода цели по умолчанию для бюджета ID=79");
    }
    EXPECT_TRUE(Server().RequestsOf("REFERENCE").empty());
}

TEST_F(ClientGrantsTest, AutofillClassesFollowTheSystemParameter) {
    // Two conditions must hold: the class is one of those that support autofill, and the parameter
    // is unset or exactly "1". Classes 20 and 126 fail the first, so the parameter can't switch
    // them on; " 1" fails the second because the text is not trimmed.
    struct TCase {
        const char* Name;
        const char* Param;  // nullptr: unset
        Integer Class;
        bool Autofill;
    } cases[] = {
        {"class 128, unset", nullptr, 128, true}, {"class 19, on", "1", 19, true},
        {"class 58, off", "0", 58, false},        {"class 27, not exactly 1", " 1", 27, false},
        {"class 20, on", "1", 20, false},         {"class 126, unset", nullptr, 126, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.Param)
            SetSysParams({{"purposefulgrant.autofill", c.Param}});
        else
            SetSysParams({});
        EXPECT_EQ(DM->GetAutofillPurposefulgrant(c.Class), c.Autofill);
    }
    // The last case above left the parameter unset, so this goes through the supported classes
    // under the default, which is on.
    for (const Integer documentClass : {19, 25, 26, 27, 42, 58, 69, 127, 128})
        EXPECT_TRUE(DM->GetAutofillPurposefulgrant(documentClass)) << documentClass;
}

// ---- Filling a document's grant ----

TEST_F(ClientGrantsTest, TheGrantOfADocumentIsFilledFromItsExpenseCodes) {
    ServeGrants();
    // An empty, zero or default grant is overwritten freely. Any other value counts as the user's
    // choice: it changes only to a differing grant that is not the default, and only after a yes.
    // With ShowMes false the question can't be put, so 3 stays although the server says 2.
    struct TCase {
        const char* Name;
        const char* Field;   // the document's grant
        const char* Kvr;     // its KVR_CODE
        const char* Answer;  // the server's grant of the pair ("" none: the default)
        bool ShowMes;
        Integer Button;  // the user's answer; 0: no question expected
        const char* Result;
    } cases[] = {
        {"an empty grant takes the new one", "", "244", "2", true, 0, "2"},
        {"a zero grant takes the new one", "0", "244", "2", true, 0, "2"},
        {"the default grant is replaced without asking", "1", "244", "2", true, 0, "2"},
        {"the default takes the default", "1", "244", "", true, 0, "1"},
        {"the user's grant stays when it is the new one", "3", "244", "3", true, 0, "3"},
        {"the user's grant, asked: yes", "3", "244", "2", true, vcl::IDYES, "2"},
        {"the user's grant, asked: no", "3", "244", "2", true, vcl::IDNO, "3"},
        {"the user's grant is never replaced by the default", "3", "244", "", true, 0, "3"},
        {"the user's grant without asking", "3", "244", "2", false, 0, "3"},
        {"no KVR code: nothing", "", "", "2", true, 0, ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Server().ClearRules();
        Server().ClearRequests();
        AnswerGrant(c.Answer);
        // The answer has to be in place before the call, since the question is asked and answered
        // inside AutofillPurposefulgrant.
        if (c.Button) UI().Answer(c.Button);
        // Questions pile up over the cases, so each case compares with the count taken just before
        // its own call.
        const std::size_t questions = UI().Questions().size();
        ril::TNDataSet* doc =
            Document({"PURPOSEFULGRANT_ID", "KCSR_CODE", "KVR_CODE"}, {c.Field, "01401L3040", c.Kvr});
        DM->AutofillPurposefulgrant(doc, "", c.ShowMes);
        EXPECT_EQ(doc->FieldByName("PURPOSEFULGRANT_ID")->AsString(), c.Result);
        // This must stop the test on failure: the lines below read the last question, which may
        // not exist if none was asked.
        ASSERT_EQ(UI().Questions().size(), questions + (c.Button ? 1 : 0));
        if (c.Button) {
            EXPECT_EQ(UI().Questions().back().Text, "КБК документа был изменен. Изменить код цели?");
            EXPECT_EQ(UI().Questions().back().Flags, vcl::MB_YESNO);
        }
        // An empty KVR_CODE ends the method before the server is asked, even though KCSR_CODE is
        // filled.
        EXPECT_EQ(Server().RequestsOf("REFERENCE").size(), *c.Kvr ? 1u : 0u);
    }
}

TEST_F(ClientGrantsTest, TheGrantOfADocumentIsFilledFromItsIncomeCode) {
    ServeGrants();
    ril::TNDataSet* doc = Document({"L_GRANT", "L_KD_CODE"}, {"", "90120225304050000150"});
    // The prefix is put before both names: "L_" with "GRANT" gives L_GRANT, the field to fill, and
    // "L_" with KD_CODE gives L_KD_CODE, the code to look up.
    DM->AutofillPurposefulgrantByKD(doc, "L_", "GRANT", true);
    EXPECT_EQ(doc->FieldByName("L_GRANT")->AsString(), "2");
    doc->FieldByName("L_KD_CODE")->SetAsString("90120230024050000150");  // two grants: the default
    DM->AutofillPurposefulgrantByKD(doc, "L_", "GRANT", true);
    EXPECT_EQ(doc->FieldByName("L_GRANT")->AsString(), "2")
        << "the user's grant is never replaced by the default";
    // Grant 1 is the default, so it may be replaced, but the ambiguous code gives the default
    // again and the value stays 1.
    doc->FieldByName("L_GRANT")->SetAsString("1");
    DM->AutofillPurposefulgrantByKD(doc, "L_", "GRANT", true);
    EXPECT_EQ(doc->FieldByName("L_GRANT")->AsString(), "1");
    EXPECT_TRUE(UI().Questions().empty());
}

TEST_F(ClientGrantsTest, FillingAGrantWithAFieldTheDocumentLacksOrWithoutDefaultRaises) {
    ServeGrants();
    AnswerGrant("2");
    // The document has neither KVR_CODE nor KD_CODE, so each of the two methods misses a field it
    // reads. A missing field raises; it is not treated as an empty code.
    ril::TNDataSet* doc = Document({"PURPOSEFULGRANT_ID", "KCSR_CODE"}, {"", "01401L3040"});
    EXPECT_THROW(DM->AutofillPurposefulgrant(doc, "", true), vcl::EDatabaseError);
    EXPECT_THROW(DM->AutofillPurposefulgrantByKD(doc, "", "PURPOSEFULGRANT_ID", true), vcl::EDatabaseError);
    Sys->SetCurBudgetID(79);
    ril::TNDataSet* whole =
        Document({"PURPOSEFULGRANT_ID", "KCSR_CODE", "KVR_CODE"}, {"5", "01401L3040", "244"});
    EXPECT_THROW(DM->AutofillPurposefulgrant(whole, "", true), rtl::Exception);
    // The failure comes before the document is touched, so the grant 5 it held is kept.
    EXPECT_EQ(whole->FieldByName("PURPOSEFULGRANT_ID")->AsString(), "5");
    // This covers all three calls above: the missing field and the missing default are both found
    // before a request goes out, although the server had an answer ready.
    EXPECT_TRUE(Server().RequestsOf("REFERENCE").empty());
}

// ---- Grants and expense codes ----

TEST_F(ClientGrantsTest, AGrantMatchesWholeEntriesOfTheExpenseCodeLists) {
    auto binding = [](const char* Id, const char* Grant, const char* Kcsr, const char* Kvr) {
        return TRow{{"ID", Id},
                    {"VERSION", "1"},
                    {"PURPOSEFULGRANT_ID", Grant},
                    {"KCSR_CODE", Kcsr},
                    {"KVR_CODE", Kvr}};
    };
    // The codes are chosen to overlap as text: 10 is the beginning of 101. A plain substring
    // search would wrongly match grant 2 to the list "101".
    Server()
        .Provider("PURPOSEFULGRANT_EXPKBK")
        .AddRow(binding("1", "2", "10", "244"))
        .AddRow(binding("2", "3", "101", "611"));
    // Lists are separated by commas, and one equal entry is enough within a list. When both lists
    // are given, the KCSR and the KVR must both match; an empty list sets no condition, so "10"
    // with no KVR matches grant 2.
    struct TCase {
        const char* Name;
        Int64 Grant;
        const char* Kcsr;
        const char* Kvr;
        bool Match;
    } cases[] = {
        {"a whole entry", 2, "10", "", true},
        {"not a part of an entry", 2, "101", "", false},
        {"one of the entries", 2, "101,10", "", true},
        {"both lists", 2, "10", "247,244", true},
        {"the KVR list fails", 2, "10", "24", false},
        {"a code of another grant", 3, "10", "", false},
        {"a grant without bindings", 4, "10", "", false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(DM->filterPG(c.Grant, c.Kcsr, c.Kvr), c.Match);
    }
    EXPECT_EQ(Server().FetchCount("PURPOSEFULGRANT_EXPKBK"), static_cast<Integer>(std::size(cases)))
        << "fetched again at every call";
    // Grant 4 has no bindings, yet two empty lists accept it: with no condition to check, the
    // method returns true before fetching, and the count stays at 7.
    EXPECT_TRUE(DM->filterPG(4, "", ""));
    EXPECT_EQ(Server().FetchCount("PURPOSEFULGRANT_EXPKBK"), static_cast<Integer>(std::size(cases)))
        << "both lists empty: no store is looked at";
}

TEST_F(ClientGrantsTest, CodesAndCaptionsOfGrants) {
    ServeGrants();
    // Grant -1 exists to make visible what an unreadable list entry turns into, and grant 12 has
    // an empty code to show that such codes are dropped from a list.
    Grants().AddRow(Grant(-1, cBudget, "минус один")).AddRow(Grant(12, cBudget, ""));
    Grants().AddRow({{"ID", "13"}, {"VERSION", "1"}, {"CODE", "13"}, {"CONTROLFK_FLAG", "2"}});
    // This is a separate store with its own description for grant 6. The caption below can
    // therefore only have come from here, as the row in PURPOSEFULGRANT says "Цель 40-101".
    Server()
        .Provider("PURPOSEFULGRANTALLBUDGET")
        .AddRow({{"ID", "6"}, {"VERSION", "1"}, {"CODE", "40-101"}, {"DESCRIPTION", "Дотация поселению"}});
    EXPECT_EQ(DM->GetPurposefulgrantCode(2), "22-101");
    EXPECT_EQ(DM->GetPurposefulgrantCode(99), "");
    EXPECT_EQ(DM->GetKDByPFG(2), "90120225304050000150");
    // A grant without an income code and an unknown grant both give the text "0", not an empty
    // string, so callers must compare with "0".
    EXPECT_EQ(DM->GetKDByPFG(1), "0") << "no income code";
    EXPECT_EQ(DM->GetKDByPFG(99), "0");
    EXPECT_EQ(DM->GetControlFKFlag(Int64(13)), 2);
    EXPECT_EQ(DM->GetControlFKFlag(Int64(2)), 0);
    EXPECT_EQ(DM->GetControlFKFlag(rtl::Null()), 0);
    EXPECT_EQ(DM->GetPurposefulgrantCaption(6), "Дотация поселению");
    EXPECT_EQ(DM->GetPurposefulgrantCodeFromAllBudget(6), "40-101");
    EXPECT_EQ(DM->GetPurposefulgrantCodeFromAllBudget(2), "") << "not among every budget's grants";
    // Unknown grants and empty codes are skipped together with their comma: "2,12,99,4" gives two
    // codes with one comma between them. An entry that is no number is read as -1, so "два" finds
    // the row with that ID.
    struct TCase {
        const char* List;
        const char* Codes;
    } cases[] = {
        {"", ""},   {"2,3", "22-101,22-201"}, {"2,12,99,4", "22-101,22-202"}, {"2,два", "22-101,минус один"},
        {"12", ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.List);
        EXPECT_EQ(DM->GetPurposefulgrantCodeList(c.List), c.Codes);
    }
}

TEST_F(ClientGrantsTest, APurposefulGrantEditShowsTheGrantsCode) {
    ServeGrants();
    sor::TReferenceEdit edit(nullptr);
    edit.OnRefToEdit = mub2::PurposefulGrantEditRefToEdit;
    // The starting text is a marker: as long as it is still there, the handler has left the value
    // alone.
    Variant value = "как было";
    edit.DoRefToEdit(value, false);
    EXPECT_EQ(value.AsString(), "как было") << "nothing picked";
    edit.SetValue(Int64(3));
    // The second argument is the direction. With true the conversion runs from the edit to the
    // reference, and the handler does nothing even though grant 3 is picked.
    edit.DoRefToEdit(value, true);
    EXPECT_EQ(value.AsString(), "как было") << "toward the reference";
    edit.DoRefToEdit(value, false);
    EXPECT_EQ(value.AsString(), "22-201");
    // A picked ID without a row clears the text, unlike an edit with nothing picked, which keeps
    // it.
    edit.SetValue(Int64(99));
    edit.DoRefToEdit(value, false);
    EXPECT_EQ(value.AsString(), "");
    // The cursor is placed on grant 2 so that a lookup of grant 4 that moved it would show. Code
    // working on the current record relies on the cursor staying put.
    DM->cds_PurposefulGrant_->Locate("ID", Int64(2), {});
    edit.SetValue(Int64(4));
    edit.DoRefToEdit(value, false);
    EXPECT_EQ(DM->cds_PurposefulGrant_->FieldByName("ID")->AsLargeInt(), 2) << "looked up without moving";
}

// ---- Goods prices ----

TEST_F(ClientGrantsTest, GoodsPricesAreAskedOfTheServer) {
    Server().On("GOODS", "read_price", R"(<GOODS CHECK_PRICE="389.9"/>)");
    Server().On("GOODS", "read_budget_price", R"(<GOODS CHECK_BUDGET_PRICE="-0.0001"/>)");
    // The raw value counts ten-thousandths: 3899000 is 389.9, 125000 is 12.5 and -1 is -0.0001,
    // the smallest negative step.
    EXPECT_EQ(DM->GetGoodsCheckPrice("CODE", "17.12.14.129"), rtl::Currency::FromRaw(3899000));
    EXPECT_EQ(Server().LastRequest(),
              R"(<GOODS action="read_price" FIELD_NAME="CODE" FIELD_VALUE="17.12.14.129"/>)");
    EXPECT_EQ(DM->GetGoodsCheckBudgetPrice("CAPTION", "Бумага \"А4\" <500>", rtl::Currency::FromRaw(125000)),
              rtl::Currency::FromRaw(-1));
    EXPECT_EQ(Server().LastRequest(),
              R"(<GOODS action="read_budget_price" FIELD_NAME="CAPTION" FIELD_VALUE="Бумага &quot;А4&quot; )"
              R"(&lt;500>" GOODS_PRICE="12.5"/>)");
    // A Null price leaves the GOODS_PRICE attribute out altogether, giving the same form of
    // request as a call without a price.
    DM->GetGoodsCheckPrice("ID", "1", rtl::Null());
    EXPECT_EQ(Server().LastRequest(), R"(<GOODS action="read_price" FIELD_NAME="ID" FIELD_VALUE="1"/>)");
    DM->GetGoodsCheckPrice("ID", "1", Variant("7"));
    EXPECT_EQ(Server().LastRequest(),
              R"(<GOODS action="read_price" FIELD_NAME="ID" FIELD_VALUE="1" GOODS_PRICE="7"/>)");
}

TEST_F(ClientGrantsTest, APriceAnswerThatIsNoAmountRaises) {
    // A price has no fallback value: a missing attribute, an empty one, a decimal comma and plain
    // text all raise. The last reply has only the attribute of the budget price, which does not
    // stand in for CHECK_PRICE.
    for (const char* answer : {"<GOODS/>", R"(<GOODS CHECK_PRICE=""/>)", R"(<GOODS CHECK_PRICE="389,9"/>)",
                               R"(<GOODS CHECK_PRICE="цена"/>)", R"(<GOODS CHECK_BUDGET_PRICE="1"/>)"}) {
        SCOPED_TRACE(answer);
        Server().ClearRules();
        Server().On("GOODS", "read_price", answer);
        EXPECT_THROW(DM->GetGoodsCheckPrice("ID", "1"), rtl::EConvertError);
    }
    Server().ClearRules();
    // A refusal by the server raises its own error type, so a caller can tell it from a reply that
    // could not be read as an amount.
    Server().OnError("GOODS", "read_price", 9005, "У товаров нет поля «NAME»");
    EXPECT_THROW(DM->GetGoodsCheckPrice("NAME", "1"), ril::ENError);
}

TEST_F(ClientGrantsTest, TheComplexCodeOfAGoodsItem) {
    // The point is written only between two non-empty parts, so a lone part comes back unchanged.
    EXPECT_EQ(DM->GetComplexGoodsCode("5", "7"), "5.7");
    EXPECT_EQ(DM->GetComplexGoodsCode("", "7"), "7");
    EXPECT_EQ(DM->GetComplexGoodsCode("5", ""), "5");
    EXPECT_EQ(DM->GetComplexGoodsCode("", ""), "");
}

// ---- Requirements ----

TEST_F(ClientGrantsTest, TheTaxCodeAndKppOfAnOrganisationAreRequiredAsTheSystemSays) {
    // ORG_ID decides which parameter counts. With an organisation, org.require_taxcode alone
    // decides; without one, org.permit_empty_taxcode alone does. So no organisation with permit
    // "0" and require "0" is still required, while permit "1" and require "1" is not.
    struct TCase {
        const char* Name;
        const char* OrgId;
        const char* Permit;   // org.permit_empty_taxcode; nullptr unset ("0")
        const char* Require;  // org.require_taxcode; nullptr unset ("1")
        bool Required;
    } cases[] = {
        {"an organisation, required by default", "5", nullptr, nullptr, true},
        {"an organisation, not required", "5", "1", "0", false},
        {"an organisation, the permit does not count", "5", "1", "1", true},
        {"no organisation, required", "", nullptr, "1", true},
        {"no organisation, permitted", "", "1", "1", false},
        {"no organisation, not required but not permitted", "", "0", "0", true},
        {"no organisation, not required and permitted", "", "1", "0", false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<std::pair<String, String>> params;
        if (c.Permit) params.emplace_back("org.permit_empty_taxcode", c.Permit);
        if (c.Require) params.emplace_back("org.require_taxcode", c.Require);
        SetSysParams(params);
        // Every case needs a new document, because a Required flag set by an earlier case would
        // stay on and hide a wrong result.
        ril::TNDataSet* doc = Document({"ORG_ID", "TAXCODE"}, {c.OrgId, ""});
        DM->RequireTaxcodeOnParam(doc, "ORG_ID", "TAXCODE");
        EXPECT_EQ(doc->FieldByName("TAXCODE")->Required(), c.Required);
        // Nothing here makes a field optional again.
        doc->FieldByName("TAXCODE")->SetRequired(true);
        DM->RequireTaxcodeOnParam(doc, "ORG_ID", "TAXCODE");
        EXPECT_TRUE(doc->FieldByName("TAXCODE")->Required());
    }
    for (const char* kpp : {"1", "0"}) {
        SCOPED_TRACE(kpp);
        SetSysParams({{"org.require_kpp", kpp}});
        ril::TNDataSet* doc = Document({"KPP"}, {""});
        DM->RequireKppOnParam(doc, "KPP");
        EXPECT_EQ(doc->FieldByName("KPP")->Required(), String(kpp) == "1");
    }
    SetSysParams({});
    ril::TNDataSet* doc = Document({"KPP"}, {""});
    DM->RequireKppOnParam(doc, "KPP");
    EXPECT_TRUE(doc->FieldByName("KPP")->Required()) << "on by default";
    EXPECT_THROW(DM->RequireKppOnParam(doc, "INN"), vcl::EDatabaseError);
    // A required field that is empty stops the post.
    doc->SetValidateRequiredFields(true);
    EXPECT_THROW(doc->Post(), vcl::EDatabaseError);
}

// ---- Further references ----

TEST_F(ClientGrantsTest, FurtherReferences) {
    Server().Provider("KDT").AddRow(
        {{"ID", "1"}, {"VERSION", "1"}, {"CODE", "020000"}, {"FINSOURCE_ID", "2"}});
    Server().Provider("KI").AddRow(
        {{"ID", "1"}, {"VERSION", "1"}, {"CODE", "00001050201050000610"}, {"DIRECTION", "2"}});
    Server().Provider("PAYGROUND").AddRow({{"ID", "1"}, {"VERSION", "1"}, {"NAME", "ТП"}, {"PGTYPE", "3"}});
    Server().Provider("PAYTYPE").AddRow({{"ID", "2"}, {"VERSION", "1"}, {"NAME", "ПЦ"}});
    // Two rows share permission type 4, so the lookup has to choose: it returns the KDT code of
    // the first, 020000.
    Server()
        .Provider("PERMISSION_TYPE_ACC")
        .AddRow({{"ID", "1"}, {"VERSION", "1"}, {"KDT_CODE", "020000"}, {"PERMISSION_TYPE_ID", "4"}})
        .AddRow({{"ID", "2"}, {"VERSION", "1"}, {"KDT_CODE", "030000"}, {"PERMISSION_TYPE_ID", "4"}});
    Server()
        .Provider("SPECNOTE")
        .AddRow({{"ID", "3"}, {"VERSION", "1"}, {"DESCRIPTION", "По исполнительному листу"}});
    Server()
        .Provider("ROLEGISGMP")
        .AddRow({{"ID", "8"}, {"VERSION", "1"}, {"NAME", "Администратор начислений"}});
    // Row 2 exists but has empty dates, which lets the checks below tell a missing row from a
    // missing date.
    Server()
        .Provider("LIQUIDACCBUDGETPARAM")
        .AddRow({{"ID", "1"},
                 {"VERSION", "1"},
                 {"CAPTION", "Остатки"},
                 {"ANAL_KIND", "0"},
                 {"CR_DIRECTION", "1"},
                 {"START_DATE", "2026-01-01"},
                 {"END_DATE", "2026-12-31"}})
        .AddRow({{"ID", "2"},
                 {"VERSION", "1"},
                 {"CAPTION", "Без дат"},
                 {"ANAL_KIND", "0"},
                 {"CR_DIRECTION", "1"},
                 {"START_DATE", ""},
                 {"END_DATE", ""}});
    EXPECT_EQ(DM->GetFinSource("020000"), 2);
    // A code or ID that is not found gives 0 from the numeric lookups and an empty string from the
    // text ones, without raising, so a caller can't tell "not found" from a stored 0.
    EXPECT_EQ(DM->GetFinSource("010000"), 0);
    EXPECT_EQ(DM->getKI_Direction("00001050201050000610"), 2);
    EXPECT_EQ(DM->getKI_Direction("0"), 0);
    EXPECT_EQ(DM->GetPayGroundType(1), 3);
    EXPECT_EQ(DM->GetPayGroundType(5), 0);
    EXPECT_EQ(DM->GetPayGroundName(1), "ТП");
    EXPECT_EQ(DM->GetPayTypeName(2), "ПЦ");
    EXPECT_EQ(DM->GetPayTypeName(1), "");
    EXPECT_EQ(DM->GetPermissionTypeAccKDTCode(4), "020000") << "the first binding";
    EXPECT_EQ(DM->GetPermissionTypeAccKDTCode(5), "");
    EXPECT_EQ(DM->getSpecnoteCaption(3), "По исполнительному листу");
    EXPECT_EQ(DM->GetRoleGisGmpIdByName("Администратор начислений"), 8);
    EXPECT_EQ(DM->GetRoleGisGmpIdByName("Нет такой роли"), 0);
    EXPECT_EQ(DM->GetLiquidAccBudgetParamCaption(1), "Остатки");
    EXPECT_EQ(DM->GetLiquidAccBudgetParamStartDate(1), ril::NStringToDateTime("2026-01-01"));
    EXPECT_EQ(DM->GetLiquidAccBudgetParamEndDate(1), ril::NStringToDateTime("2026-12-31"));
    // The two ends of the period differ. A start date that can't be had, for lack of the row or of
    // the date, raises a conversion error, while the end date gives 0 in both cases. Callers must
    // be ready for the exception from one and the zero from the other.
    EXPECT_THROW(DM->GetLiquidAccBudgetParamStartDate(9), rtl::EConvertError) << "no such row";
    EXPECT_THROW(DM->GetLiquidAccBudgetParamStartDate(2), rtl::EConvertError) << "no date";
    EXPECT_EQ(DM->GetLiquidAccBudgetParamEndDate(9), 0);
    EXPECT_EQ(DM->GetLiquidAccBudgetParamEndDate(2), 0);
}

}  // namespace
