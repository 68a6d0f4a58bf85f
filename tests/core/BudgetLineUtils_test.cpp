// The budget-line routines around codes, accounts, estimates and selections: widths by the text
// measurer, code-field labels and texts, account and estimate facts, and the financing source and
// grant that records share.
#include "Mub2SorPack/core/BudgetLineUtils.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "rilpack/NDBGrid.h"
#include "sorpack/RefEdit.h"
#include "testkit/ExpenseModuleFixture.h"
#include "testkit/StoreFixtures.h"
#include "vcl/DBFields.h"
#include "vcl/Graphics.h"

namespace {

using namespace expensetest;

// "." is 3 pixels wide, every other character 7.
class TDotMeasurer : public vcl::ITextMeasurer {
public:
    // Ignores the font, so expected widths can be worked out by hand: "99.99" is 4 * 7 + 3 = 31.
    Integer TextWidth(const vcl::TFont&, const String& Text) const override {
        Integer width = 0;
        for (const char c : Text) width += c == '.' ? 3 : 7;
        return width;
    }
    Integer TextHeight(const vcl::TFont&, const String&) const override { return 16; }
};

class BudgetLineUtilsTest : public ExpenseModuleTest {
protected:
    // KFSR exists in budgets 77 and 78 with different masks, so a test can tell which budget's
    // code type was used. KES is present and KESR is not, which lets the text tests show that no
    // alias is applied.
    void SetUp() override {
        ExpenseModuleTest::SetUp();
        // The setter returns the measurer that was in force; it is kept so that TearDown can put
        // it back.
        FMeasurer = vcl::SetTextMeasurer(std::make_shared<TDotMeasurer>());
        AddRow("CODETYPE", 1,
               {{"NAME", "KFSR"}, {"TREE_MASK", "99.99"}, {"CODE_LABEL", "Рз"}, {"BUDGET_ID", "77"}});
        AddRow("CODETYPE", 2,
               {{"NAME", "KCSR"}, {"TREE_MASK", "999.99.99"}, {"CODE_LABEL", "ЦСР"}, {"BUDGET_ID", "77"}});
        // This type has no label, and its mask begins with a dollar sign that must not count
        // towards the width.
        AddRow("CODETYPE", 3, {{"NAME", "KVR"}, {"TREE_MASK", "$999.99.99"}, {"BUDGET_ID", "77"}});
        AddRow("CODETYPE", 4,
               {{"NAME", "KFSR"}, {"TREE_MASK", "9.99.9.9"}, {"CODE_LABEL", "x"}, {"BUDGET_ID", "78"}});
        AddRow("CODETYPE", 5,
               {{"NAME", "KES"}, {"TREE_MASK", "999"}, {"CODE_LABEL", "КОСГУ"}, {"BUDGET_ID", "77"}});
        AddRow("BUDGET", 77, {{"CAPTION", "Бюджет района"}});
        AddRow("BUDGET", 78, {{"CAPTION", "Бюджет поселения"}});
        AddRow("ORGACCOUNT", 1, {{"ORGACCTYPE_ID", "5"}, {"DISTRIBUTIVE_FLAG", "1"}});
        AddRow("ORGACCOUNT", 2, {{"ORGACCTYPE_ID", "1"}, {"DISTRIBUTIVE_FLAG", "0"}});
        // No DISTRIBUTIVE_FLAG is given here or in the next two rows; AccountFacts expects 0 for
        // them.
        AddRow("ORGACCOUNT", 3, {{"ORGACCTYPE_ID", "9"}});
        AddRow("ORGACCOUNT", 4, {{"ORGACCTYPE_ID", "6"}});
        AddRow("ORGACCOUNT", 5, {{"ORGACCTYPE_ID", "3"}});
        // Estimate 15 has an empty kind, to be told apart from number 99, which is not loaded at
        // all.
        for (const auto& [id, kind] : {std::pair{11, "1"}, {12, "2"}, {13, "3"}, {14, "4"}, {15, ""}})
            AddRow("ESTIMATE", id, {{"BUDGET_ID", "77"}, {"CAPTION", "Смета"}, {"ESTKIND_ID", kind}});
        Load();
    }
    void TearDown() override {
        // The measurer is shared by the whole process; left in place, it would change the widths
        // seen by later tests.
        vcl::SetTextMeasurer(FMeasurer);
        ExpenseModuleTest::TearDown();
    }

    // A data set over a store of text fields FSR_CODE, PURPOSEFULGRANT_ID and KEEP (the filter's
    // mark), one record per row.
    ril::TNDataSet* Lines(const std::vector<std::vector<String>>& Rows) {
        // Each row supplies its texts in this field order, with KCSR_CODE last for the code-text
        // tests.
        ril::TNDataStore* store = testkit::NewStore(
            vcl::Application, {"FSR_CODE", "PURPOSEFULGRANT_ID", "KEEP", "KCSR_CODE"}, Rows);
        auto* ds = vcl::Create<ril::TNDataSet>(vcl::Application);
        ds->SetDataStore(store);
        ds->Open();
        return ds;
    }
    // A grid over nothing whose selected rows are the records numbered (from 1) in that order.
    ril::TNDBGrid* Selecting(ril::TNDataSet* DataSet, const std::vector<Integer>& RecNos) {
        // The grid gets no data source, so the functions under test must take their records from
        // the data set passed beside it. An empty list gives a grid without a selection, which is
        // a different case from a null grid.
        auto* grid = vcl::Create<ril::TNDBGrid>(vcl::Application);
        const Integer current = DataSet->RecNo();
        for (const Integer recNo : RecNos) {
            // A bookmark can be taken only for the current record, so the data set visits each
            // one. The order of adding is the selection order that the tests depend on.
            DataSet->SetRecNo(recNo);
            grid->SelectedRows().Add(DataSet->GetBookmark());
        }
        // Returns to the starting record, because the cases without a selection read the current
        // one.
        DataSet->SetRecNo(current);
        return grid;
    }

    vcl::TCanvas Canvas;

private:
    std::shared_ptr<vcl::ITextMeasurer> FMeasurer;
};

// ---- Widths ----

TEST_F(BudgetLineUtilsTest, WidthCountsOneDotFewerThanTheMaskHasCharactersAndEveryPosition) {
    // KCSR has the mask 999.99.99 with 9 characters and 7 positions, so 8 dots and 7 digits give
    // 24 + 49 = 73. KVR gives the same, as its leading dollar sign is left out. KFSR, 99.99, gives
    // 4 * 3 + 4 * 7 = 40. With dots hidden, KCSR is just 7 * 7 = 49.
    const struct {
        const char* Name;
        const char* Type;
        bool Dots;
        Integer Width;
    } cases[] = {
        {"7 positions, 2 dots, shown: 8 x D + 7 x Z", "KCSR", true, 8 * 3 + 7 * 7},
        {"the same with a leading $ (10 characters)", "KVR", true, 8 * 3 + 7 * 7},
        {"dots not shown", "KCSR", false, 7 * 7},
        {"4 positions, 1 dot", "KFSR", true, 4 * 3 + 4 * 7},
        {"no such code type: nothing to measure", "NOSUCH", true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Set in each round, since the value of the previous case would otherwise stay in force.
        mub2::Mub2ClientParams->SetDisplayDotInCodes(c.Dots);
        EXPECT_EQ(mub2::GetMaskWidthOnCanvas(c.Type, Canvas), c.Width);
    }
}

TEST_F(BudgetLineUtilsTest, TheBudgetFormMeasuresThatBudgetsMaskAndTheMaximumTakesTheWidest) {
    EXPECT_EQ(mub2::GetMaskWidthOnCanvas("KFSR", Canvas, 77), 4 * 3 + 4 * 7);
    EXPECT_EQ(mub2::GetMaskWidthOnCanvas("KFSR", Canvas, 78), 7 * 3 + 5 * 7);
    EXPECT_EQ(mub2::GetMaskWidthOnCanvas("KFSR", Canvas, 79), 0);
    EXPECT_EQ(mub2::GetMaxMaskWidthOnCanvas("KFSR", Canvas), 7 * 3 + 5 * 7);
    // KCSR is defined in budget 77 alone; budget 78 adds nothing and the result stays 73.
    EXPECT_EQ(mub2::GetMaxMaskWidthOnCanvas("KCSR", Canvas), 8 * 3 + 7 * 7);
    // Without budgets there is nothing to measure.
    Std->Budget->Clear();
    // The maximum is taken over the budget records. The code types are still loaded, yet with no
    // budgets to go through the result is 0.
    EXPECT_EQ(mub2::GetMaxMaskWidthOnCanvas("KFSR", Canvas), 0);
}

// ---- Code fields ----

TEST_F(BudgetLineUtilsTest, ACodeFieldIsCentredAndLabelledByItsCodeType) {
    // FSR is not a loaded code type although KFSR is, so FSR_CODE shows that part of a name does
    // not match.
    ril::TNDataSet* ds = Lines({{"1", "2", "3", "0010203"}});
    const struct {
        const char* Field;
        const char* Label;
    } cases[] = {
        {"KCSR_CODE", "ЦСР"},
        {"FSR_CODE", "FSR_CODE"},  // no such code type: the label stays
        {"KEEP", "KEEP"},          // no "_CODE": the whole name, no such code type
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Field);
        vcl::TField* field = ds->FieldByName(c.Field);
        mub2::FormatCodeFieldView(field);
        EXPECT_EQ(field->DisplayLabel(), c.Label);
        // Centring does not depend on finding a code type: it also applies to the fields that keep
        // their label.
        EXPECT_EQ(field->Alignment(), vcl::taCenter);
    }
}

// KFSR follows the mask of the current budget, 99.99, and not that of budget 78. A short value is
// first filled up to the mask's positions: 10203 becomes 0010203 and then 001.02.03, and the
// number 102 becomes 0102 and then 01.02. An unknown type or a Null gives empty text, not an
// error.
TEST_F(BudgetLineUtilsTest, TheCodeTextTakesTheTypeBeforeTheFirstUnderscoreExactly) {
    const struct {
        const char* Name;
        const char* Field;
        Variant Value;
        const char* Text;
    } cases[] = {
        {"a code field", "KFSR_CODE", Variant("0102"), "01.02"},
        {"any suffix: FSR_ID looks for FSR, KFSR_ID for KFSR", "KFSR_ID", Variant("0102"), "01.02"},
        {"padded on the left with zeros", "KCSR_CODE", Variant("10203"), "001.02.03"},
        {"a number", "KFSR_X", Variant(Int64{102}), "01.02"},
        {"no underscore", "KFSR", Variant("0102"), ""},
        {"Null", "KFSR_CODE", rtl::Null(), ""},
        {"no alias: KESR is not KES here", "KESR_CODE", Variant("211"), ""},
        {"the name compares exactly", "kfsr_CODE", Variant("0102"), ""},
        {"no such type", "FSR_ID", Variant("1"), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(mub2::GetFormattedCodeText(c.Field, c.Value), c.Text);
    }
}

// The position counts from 1 and tells where reading of the field name starts. From 2, KCSR_CODE
// is read as CSR_CODE, and CSR is not a loaded type. Leaving the argument out is the same as
// passing 1.
TEST_F(BudgetLineUtilsTest, TheFieldFormsReadTheFieldsNameFromAPosition) {
    ril::TNDataSet* ds = Lines({{"1", "2", "3", "10203"}});
    vcl::TField* kcsr = ds->FieldByName("KCSR_CODE");
    EXPECT_EQ(mub2::GetFormattedCodeText(kcsr), "001.02.03");
    EXPECT_EQ(mub2::GetFormattedCodeText(kcsr, 1), "001.02.03");
    EXPECT_EQ(mub2::GetFormattedCodeText(kcsr, 2), "");  // "CSR_CODE"
    EXPECT_EQ(mub2::GetFormattedCodeText(ds->FieldByName("FSR_CODE")), "");
}

// ---- Accounts and estimates ----

TEST_F(BudgetLineUtilsTest, AccountFacts) {
    // Types 5 and 9 count as FK, 1 and 6 as FO, and 3 as neither. Account 99 does not exist: its
    // type and flag are -1, which keeps it apart from an existing account whose flag is 0.
    const struct {
        Int64 ID;
        Int64 Type;
        bool FK, FO;
        Int64 Distributive;
    } cases[] = {
        {1, 5, true, false, 1}, {2, 1, false, true, 0},  {3, 9, true, false, 0},
        {4, 6, false, true, 0}, {5, 3, false, false, 0}, {99, -1, false, false, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ID);
        EXPECT_EQ(mub2::GetOrgAccType(c.ID), c.Type);
        EXPECT_EQ(mub2::IsOrgAccountFK(c.ID), c.FK);
        EXPECT_EQ(mub2::IsOrgAccountFO(c.ID), c.FO);
        EXPECT_EQ(mub2::GetOrgAccDistrFlag(c.ID), c.Distributive);
    }
    // Locating moves the account data set to the row.
    mub2::GetOrgAccType(4);
    // The last account found in the loop was 5, so standing on 4 is the effect of this one call. A
    // caller that needs its place in this data set must save it first.
    EXPECT_EQ(Std->cds_OrgAccount_->FieldByName("ID")->AsLargeInt(), 4);
}

// An empty kind and an unknown estimate both give false, so the answer alone does not tell whether
// the estimate exists.
TEST_F(BudgetLineUtilsTest, DirectEstimatesAreOfKinds1_2And4) {
    for (const auto& [id, direct] :
         {std::pair{11, true}, {12, true}, {13, false}, {14, true}, {15, false}, {99, false}}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(mub2::IsDirectEstimate(id), direct);
    }
}

// ---- Financing source and grant ----

TEST_F(BudgetLineUtilsTest, TheFinancingSourceFieldComesFromTheSystemParameter) {
    ril::TNDataSet* ds = Lines({{"7", "", "", ""}});
    // Without the parameter there is no field name, the field is null and the code is 0, even
    // though the record holds 7.
    EXPECT_EQ(mub2::FindFinSrcFieldName(), "");
    EXPECT_EQ(mub2::FindFinSrcField(ds), nullptr);
    EXPECT_EQ(mub2::FindFinSourceCode(ds, nullptr, {}), 0);
    // The value -1 counts as no source, with the same results as a parameter that was never set.
    SetSysParam("ufk.finsrc.code", "-1");
    EXPECT_EQ(mub2::FindFinSrcFieldName(), "");
    EXPECT_EQ(mub2::FindFinSourceCode(ds, nullptr, {}), 0);
    // The field name is the parameter value with _CODE added. The next calls follow the change at
    // once.
    SetSysParam("ufk.finsrc.code", "FSR");
    EXPECT_EQ(mub2::FindFinSrcFieldName(), "FSR_CODE");
    EXPECT_EQ(mub2::FindFinSrcField(ds), ds->FieldByName("FSR_CODE"));
    EXPECT_EQ(mub2::FindFinSourceCode(ds, nullptr, {}), 7);
    // A field named by the caller wins; a name the data set lacks is an error.
    EXPECT_EQ(mub2::FindFinSrcField(ds, "KEEP"), ds->FieldByName("KEEP"));
    SetSysParam("ufk.finsrc.code", "KDT");
    // A parameter that names a field missing from the data set raises an error and does not fall
    // back to 0.
    EXPECT_THROW(mub2::FindFinSourceCode(ds, nullptr, {}), vcl::EDatabaseError);
    auto* noGrant = vcl::Create<ril::TNDataSet>(vcl::Application);
    noGrant->SetDataStore(testkit::NewStore(vcl::Application, {"X"}, {{"1"}}));
    noGrant->Open();
    // The grant field is required in the same way: a data set without it raises the error.
    EXPECT_THROW(mub2::GetPG_ID(noGrant, nullptr), vcl::EDatabaseError);
}

// The walk stops at the first record that settles the result: a zero code gives -1, a code
// different from the earlier ones gives -2. So 7, 0, 9 ends at the zero and 7, 9, 0 at the 9. If
// all agree, the shared code is returned, but a negative one becomes 0, as does a walk in which
// the filter accepts nothing.
TEST_F(BudgetLineUtilsTest, TheSharedCodeOfAllRecordsOrOfTheSelectedOnes) {
    SetSysParam("ufk.finsrc.code", "FSR");
    const struct {
        const char* Name;
        std::vector<String> Codes;
        std::vector<String> Keep;                      // "1": considered
        std::optional<std::vector<Integer>> Selected;  // a grid with these records selected
        Int64 Code;
    } cases[] = {
        {"7, 7, 7", {"7", "7", "7"}, {"1", "1", "1"}, std::nullopt, 7},
        {"7, 0, 9: the zero comes first", {"7", "0", "9"}, {"1", "1", "1"}, std::nullopt, -1},
        {"7, 9, 0: the difference comes first", {"7", "9", "0"}, {"1", "1", "1"}, std::nullopt, -2},
        {"an empty code is 0", {"7", "", "7"}, {"1", "1", "1"}, std::nullopt, -1},
        {"no number is 0", {"abc"}, {"1"}, std::nullopt, -1},
        {"records filtered out take no part", {"7", "0", "9", "7"}, {"1", "", "", "1"}, std::nullopt, 7},
        {"all filtered out", {"7", "9"}, {"", ""}, std::nullopt, 0},
        {"a negative shared code", {"-5", "-5"}, {"1", "1"}, std::nullopt, 0},
        {"selected rows in selection order",
         {"7", "9", "9", "0"},
         {"1", "1", "1", "1"},
         std::vector<Integer>{3, 2},
         9},
        {"a selected zero", {"7", "9", "0"}, {"1", "1", "1"}, std::vector<Integer>{3, 1}, -1},
        {"selected rows that differ", {"7", "9", "0"}, {"1", "1", "1"}, std::vector<Integer>{2, 1, 3}, -2},
        {"no selection: the current record (the last)",
         {"7", "9", "4"},
         {"1", "1", "1"},
         std::vector<Integer>{},
         4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<std::vector<String>> rows;
        for (std::size_t i = 0; i < c.Codes.size(); ++i) rows.push_back({c.Codes[i], "", c.Keep[i], ""});
        ril::TNDataSet* ds = Lines(rows);
        // Starts on the last record, so that a walk which did not return would show, and so that
        // the case without a selection has a known current code, 4.
        ds->Last();
        const Integer current = ds->RecNo();
        // A null grid means all records, while a grid with nothing selected means the current
        // record alone.
        const ril::TNDBGrid* grid = c.Selected ? Selecting(ds, *c.Selected) : nullptr;
        // The filter takes no arguments and reads the current record, so the data set must already
        // stand on a record when the filter is asked about it.
        const mub2::TFilterFunc keep = [ds] { return ds->FieldByName("KEEP")->AsString() == "1"; };
        EXPECT_EQ(mub2::FindFinSourceCode(ds, grid, keep), c.Code);
        // The position and the controls are as they were.
        EXPECT_EQ(ds->RecNo(), current);
        // Disabled controls would leave the bound views frozen after the call.
        EXPECT_FALSE(ds->ControlsDisabled());
    }
}

// With a single record a negative code is returned as it is, unlike in a walk, where a shared -5
// gives 0. A zero still gives -1, and a record refused by the filter gives 0.
TEST_F(BudgetLineUtilsTest, TheCurrentRecordAloneWhenTheGridHasNoSelection) {
    SetSysParam("ufk.finsrc.code", "FSR");
    ril::TNDataSet* ds = Lines({{"0", "", "1", ""}, {"-3", "", "", ""}});
    const ril::TNDBGrid* grid = Selecting(ds, {});
    const mub2::TFilterFunc keep = [ds] { return ds->FieldByName("KEEP")->AsString() == "1"; };
    ds->First();
    EXPECT_EQ(mub2::FindFinSourceCode(ds, grid, keep), -1);
    ds->Last();
    EXPECT_EQ(mub2::FindFinSourceCode(ds, grid, keep), 0);  // not considered
    EXPECT_EQ(mub2::FindFinSourceCode(ds, grid, {}), -3);   // its own value, negative as it is
}

// No records at all gives -3, apart from the 0 returned when records exist but the filter refuses
// them. Naming the field directly changes nothing.
TEST_F(BudgetLineUtilsTest, AnEmptyDataSetWithAFinancingSourceField) {
    SetSysParam("ufk.finsrc.code", "FSR");
    EXPECT_EQ(mub2::FindFinSourceCode(Lines({}), nullptr, {}), -3);
    EXPECT_EQ(mub2::FindFinSourceCode(Lines({}), nullptr, {}, "KEEP"), -3);
}

// Zeros are skipped here, whereas FindFinSourceCode stops at them: 0, 5, 0, 5 gives 5. In 6, 0, 5
// the 6 is still remembered at the 5, and the difference gives -1. An empty grant counts as 0, and
// 0 is the result when no row has a grant.
TEST_F(BudgetLineUtilsTest, TheGrantOfTheSelectedRows) {
    const struct {
        const char* Name;
        std::vector<String> Grants;
        std::vector<Integer> Selected;
        Int64 Grant;
    } cases[] = {
        {"0, 5, 0, 5", {"0", "5", "0", "5"}, {1, 2, 3, 4}, 5},
        {"5, 6", {"5", "6"}, {1, 2}, -1},
        {"6, 0, 5: a zero between takes no part", {"6", "0", "5"}, {1, 2, 3}, -1},
        {"all 0", {"0", "", "0"}, {1, 2, 3}, 0},
        {"in selection order", {"5", "0", "5"}, {2, 3, 1}, 5},
        {"no selection: the current record", {"5", "8"}, {}, 8},
        {"no selection, a current 0", {"5", "0"}, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<std::vector<String>> rows;
        for (const String& g : c.Grants) rows.push_back({"", g, "", ""});
        ril::TNDataSet* ds = Lines(rows);
        ds->Last();
        EXPECT_EQ(mub2::GetPG_ID(ds, Selecting(ds, c.Selected)), c.Grant);
        // The data set was on its last record before the call and must be there again.
        EXPECT_EQ(ds->RecNo(), ds->RecordCount());
        EXPECT_FALSE(ds->ControlsDisabled());
    }
    ril::TNDataSet* ds = Lines({{"", "4", "", ""}});
    // A null grid is accepted too, and the grant is then read from the data set itself.
    EXPECT_EQ(mub2::GetPG_ID(ds, nullptr), 4);
}

TEST_F(BudgetLineUtilsTest, AnErrorOfTheFilterPutsThePositionBack) {
    SetSysParam("ufk.finsrc.code", "FSR");
    ril::TNDataSet* ds = Lines({{"7", "", "", ""}, {"7", "", "", ""}, {"7", "", "", ""}});
    ds->SetRecNo(2);
    Integer calls = 0;
    const mub2::TFilterFunc failing = [&]() -> bool {
        // Failing on the second call breaks off the walk after one record has been accepted, when
        // the controls are already disabled and the position is in use.
        if (++calls == 2) throw rtl::Exception("фильтр");
        return true;
    };
    EXPECT_THROW(mub2::FindFinSourceCode(ds, nullptr, failing), rtl::Exception);
    EXPECT_EQ(ds->RecNo(), 2);
    // The controls have to be enabled again on the error path too, not just after a normal return.
    EXPECT_FALSE(ds->ControlsDisabled());
}

}  // namespace

namespace {

// ---- AutoSetIfOne ----

class AutoSetIfOneTest : public testkit::PackageFixture {
protected:
    void SetUp() override {
        // The starting value differs from every code the references offer, so written, cleared and
        // unchanged can be told apart.
        ril::TNDataStore* store = testkit::NewStore(vcl::Application, {"KDT_CODE"}, {{"010000"}});
        DataSet = vcl::Create<ril::TNDataSet>(vcl::Application);
        DataSet->SetDataStore(store);
        DataSet->Open();
        auto* source = vcl::Create<vcl::TDataSource>(vcl::Application);
        source->SetDataSet(DataSet);
        Edit = vcl::Create<sor::TDBReferenceEdit>(vcl::Application);
        Edit->SetName("ref_KDT");
        // The reference name says which class is opened when the edit holds no reference, and the
        // key field says which of its columns goes into KDT_CODE.
        Edit->SetRefName("KDT");
        Edit->SetKeyFieldName("CODE");
        Edit->SetDataSource(source);
        Edit->SetDataField("KDT_CODE");
    }
    // Plain pointers to components created with the application as owner; the fixture does not
    // delete them.
    ril::TNDataSet* DataSet = nullptr;
    sor::TDBReferenceEdit* Edit = nullptr;
};

// No row and two rows are treated alike: without Always the field and the browse state stay
// untouched, with Always the field becomes Null. A single row is written whatever the flag.
TEST_F(AutoSetIfOneTest, TheOnlyValueIsWrittenOtherwiseTheFieldIsClearedOnlyWhenAsked) {
    const struct {
        const char* Name;
        std::vector<String> Codes;
        bool Always;
        const char* Field;  // "(Null)" for an empty field
        bool Edited;
    } cases[] = {
        {"exactly one row", {"020000"}, false, "020000", true},
        {"exactly one row, always", {"020000"}, true, "020000", true},
        {"two rows, always: cleared", {"020000", "030000"}, true, "(Null)", true},
        {"two rows: unchanged", {"020000", "030000"}, false, "010000", false},
        {"no row: unchanged", {}, false, "010000", false},
        {"no row, always: cleared", {}, true, "(Null)", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new host in each round starts with an empty log, so the count of opened references
        // below belongs to this case alone.
        testkit::FakeHostScope host;
        host.Kernel().AddReferenceClass("KDT", [&](testkit::FakeReference& Ref) {
            for (const String& code : c.Codes) Ref.AddRow({{"CODE", Variant(code)}});
        });
        // Removes any reference left from the previous round, which would be asked in place of the
        // class registered for this case.
        Edit->SetReference(nullptr);
        // A round that writes or clears leaves the record in edit state. Cancelling brings back
        // 010000, which the unchanged cases expect to find.
        if (DataSet->State() != vcl::dsBrowse) DataSet->Cancel();
        mub2::AutoSetIfOne(Edit, c.Always);
        const vcl::TField* field = DataSet->FieldByName("KDT_CODE");
        EXPECT_EQ(field->IsNull() ? String("(Null)") : field->AsString(), c.Field);
        // The change is left unposted: the data set stays in edit state, and posting or cancelling
        // is up to the caller.
        EXPECT_EQ(DataSet->State() == vcl::dsEdit, c.Edited);
        // The reference is opened once even when nothing is written, since its rows decide the
        // outcome.
        EXPECT_EQ(host.Kernel().LogOf("kernel.OpenReference").size(), 1u);
    }
}

TEST_F(AutoSetIfOneTest, TheEditsOwnReferenceIsAskedWhenItHasOne) {
    auto own = Kernel().RegisterReference("\\OWN", "KDT");
    own->AddRow({{"CODE", Variant("070000")}});
    Edit->SetReference(own);
    mub2::AutoSetIfOne(Edit, false);
    EXPECT_EQ(DataSet->FieldByName("KDT_CODE")->AsString(), "070000");
    EXPECT_TRUE(Kernel().LogOf("kernel.OpenReference").empty());
    // Two steps are enough to recognise a single row: First finds one and Next finds no other. The
    // rows are never counted in full.
    EXPECT_EQ(Kernel().LogOf("\\OWN."),
              (std::vector<String>{"\\OWN.First() -> true", "\\OWN.Next() -> false"}));
}

}  // namespace
