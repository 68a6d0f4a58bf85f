// Calculated code fields over a data set: the registry's formatted code, the registered mask with
// the current dot setting, and the mask of each record's budget.
#include "Mub2SorPack/core/NKBKStringField.h"

#include <gtest/gtest.h>

#include "CodeEditsTestKit.h"
#include "Mub2SorPack/core/Expense_DM.h"
#include "vcl/TypInfo.h"

namespace codeedits_test {
namespace {

using namespace mub2;

// The second budget registers KFSR with its dot in another place than the current one does, so a
// formatted code tells which budget's mask was used: 0102 becomes 010.2 here and 0.102 for the
// current budget.
constexpr Int64 cOtherBudget = 78;

// Each test builds a data set with Lines and reads three fields calculated from one source code,
// so any difference between them comes from where the class takes its format, not from the data.
class CodeFields : public CodeTypesFixture {
protected:
    void SetUp() override {
        CodeTypesFixture::SetUp();
        // Created without an owner of its own, so the unique_ptr alone decides when the data sets,
        // stores and fields made under it are destroyed.
        Owner = std::make_unique<vcl::TComponent>(nullptr);
        // The code types of every budget as the expense module holds them.
        auto& catalogue = Server().Provider("CODETYPE");
        // Both masks have four digits under the same code name and differ only in the dot, so a
        // lookup by name that ignored the budget would give a wrong result for one of them.
        const std::pair<Int64, const char*> masks[] = {{cCurrentBudget, "9.999"}, {cOtherBudget, "999.9"}};
        Integer id = 0;
        for (const auto& [budget, mask] : masks)
            catalogue.AddRow({{"ID", rtl::IntToStr(++id)},
                              {"VERSION", "1"},
                              {"NAME", "KFSR"},
                              {"TREE_MASK", mask},
                              {"BUDGET_ID", rtl::IntToStr(budget)}});
        // The module belongs to the application and the raw pointer only borrows it. Its code
        // types are opened after the rows have been added, so that the masks are there to be read.
        Expense = vcl::Create<TExpenseDM>(vcl::Application);
        ExpenseDM = Expense;
        Expense->CodeTypeAllBudget->Open();
    }
    void TearDown() override {
        // The data sets and their calculated fields go first, while what the base fixture set up
        // still exists.
        Owner.reset();
        CodeTypesFixture::TearDown();
    }

    // Lines with KFSR_CODE and, when WithBudget, BUDGET_ID, and one field of each class over
    // KFSR_CODE: KFSR_CODE_LU (by the record's budget), KFSR_FMT (the registry's form) and KFSR_EX
    // (the registered mask).
    ril::TNDataSet* Lines(const std::vector<std::vector<String>>& Rows, bool WithBudget = true) {
        std::vector<String> fields = {"KFSR_CODE"};
        if (WithBudget) fields.push_back("BUDGET_ID");
        auto* ds = new ril::TNDataSet(Owner.get());
        ds->SetDataStore(NewStore(Owner.get(), fields, Rows, {"BUDGET_ID"}));
        vcl::NewField<vcl::TWideStringField>(Owner.get(), ds, "KFSR_CODE")->SetSize(50);
        if (WithBudget) vcl::NewField<vcl::TLargeintField>(Owner.get(), ds, "BUDGET_ID");
        // The calculated fields are added after their source field and before Open, because Open
        // throws when KeyFields names a field the data set does not have.
        Code<TNKBKStringFieldBudgetEx>(ds, "KFSR_CODE_LU");
        Code<TNKBKStringField>(ds, "KFSR_FMT");
        Code<TNKBKStringFieldEx>(ds, "KFSR_EX");
        ds->Open();
        return ds;
    }
    template <class F>
    void Code(ril::TNDataSet* DataSet, const String& Name) {
        F* field = vcl::NewField<F>(Owner.get(), DataSet, Name);
        // The field is of lookup kind, but no lookup data set is assigned: KeyFields names the
        // source of the code, and the code name selects the code type whose format applies.
        field->SetFieldKind(vcl::fkLookup);
        field->SetKeyFields("KFSR_CODE");
        field->SetCodeName("KFSR");
    }
    // The three fields of the current record.
    static std::vector<String> Shown(const ril::TNDataSet& DataSet) {
        return {DataSet.FieldByName("KFSR_CODE_LU")->AsString(), DataSet.FieldByName("KFSR_FMT")->AsString(),
                DataSet.FieldByName("KFSR_EX")->AsString()};
    }

    TExpenseDM* Expense = nullptr;
    std::unique_ptr<vcl::TComponent> Owner;
};

TEST_F(CodeFields, EachFieldFormatsTheSourceCodeByItsOwnMask) {
    // The rows stand in the order of the cases below, which are walked with Next, so a row added
    // here needs its case at the same position. In the sixth row, 999 is padded on the left to the
    // mask's four digits: 099.9 for budget 78. In the last, the dot in 01.02 is dropped and placed
    // anew, giving 0.102.
    ril::TNDataSet* ds = Lines({{"0102", "78"},
                                {"0102", "0"},
                                {"0102", "77"},
                                {"", "77"},
                                {"0102", "99"},
                                {"999", "78"},
                                {"01.02", ""}});
    struct {
        const char* What;
        std::vector<String> Shown;  // KFSR_CODE_LU, KFSR_FMT, KFSR_EX
    } cases[] = {
        {"another budget's mask", {"010.2", "01.02", "01.02"}},
        {"budget 0: the current budget's mask", {"0.102", "01.02", "01.02"}},
        {"the current budget", {"0.102", "01.02", "01.02"}},
        {"no code: nothing", {"", "", ""}},
        {"a budget without the code type: the code itself", {"0102", "01.02", "01.02"}},
        {"a code the registry lacks is formatted now", {"099.9", "09.99", "09.99"}},
        {"no budget, a dotted code", {"0.102", "01.02", "01.02"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_EQ(Shown(*ds), c.Shown);
        ds->Next();
    }
    // The loop has run to the end, so the cursor goes back to the fourth record, the one without a
    // code. AsString gives an empty text for Null as well, so IsNull is asked separately.
    ds->First();
    ds->Next();
    ds->Next();
    ds->Next();
    EXPECT_TRUE(ds->FieldByName("KFSR_CODE_LU")->IsNull());
}

TEST_F(CodeFields, TheRegistrysFormKeepsItsDotsWhileTheRegisteredMaskFollowsTheSetting) {
    // Switched off before the data set opens, so the fields are calculated without dots from the
    // start.
    SetDots(false);
    ril::TNDataSet* ds = Lines({{"0102", "78"}, {"0103", "77"}});
    // KFSR 0102 was registered with dots; 0103 is no code of the type and is formatted now.
    EXPECT_EQ(Shown(*ds), (std::vector<String>{"0102", "01.02", "0102"}));
    ds->Next();
    EXPECT_EQ(Shown(*ds), (std::vector<String>{"0103", "0103", "0103"}));
}

TEST_F(CodeFields, WithoutBudgetIdTheCurrentBudgetsMaskFormats) {
    // Here the data set has no BUDGET_ID field at all, which is a different case from a record
    // whose budget is empty or 0.
    ril::TNDataSet* ds = Lines({{"0102"}}, false);
    EXPECT_EQ(Shown(*ds), (std::vector<String>{"0.102", "01.02", "01.02"}));
    // The record stays as it is and only the current budget changes. After Refresh the same 0102
    // is formatted by 999.9 instead of 9.999.
    Sys->SetCurBudgetID(cOtherBudget);
    ds->Refresh();
    EXPECT_EQ(ds->FieldByName("KFSR_CODE_LU")->AsString(), "010.2");
}

TEST_F(CodeFields, TheFieldsFollowTheRecordBeingEdited) {
    ril::TNDataSet* ds = Lines({{"0102", "77"}});
    // Nothing is posted in this test: the calculated fields must follow the values in the edit
    // buffer. Changing the code gives 0.100, and changing only the budget then moves the dot to
    // 010.0.
    ds->Edit();
    ds->FieldByName("KFSR_CODE")->SetAsString("0100");
    EXPECT_EQ(Shown(*ds), (std::vector<String>{"0.100", "01.00", "01.00"}));
    ds->FieldByName("BUDGET_ID")->SetAsLargeInt(cOtherBudget);
    EXPECT_EQ(ds->FieldByName("KFSR_CODE_LU")->AsString(), "010.0");
    ds->FieldByName("KFSR_CODE")->Clear();
    EXPECT_EQ(Shown(*ds), (std::vector<String>{"", "", ""}));
}

TEST_F(CodeFields, CodeNameIsPublishedAndTheSourceFieldMustExist) {
    auto* field = vcl::Create<TNKBKStringFieldEx>(Owner.get());
    // The property is set and read by its name, which works only while CodeName stays published;
    // the plain accessor confirms that both ways reach the same value.
    vcl::SetPropValue(field, "CodeName", Variant("KES"));
    EXPECT_EQ(field->CodeName(), "KES");
    EXPECT_EQ(vcl::GetPropValue(field, "CodeName").AsString(), "KES");
    delete field;

    auto* ds = new ril::TNDataSet(Owner.get());
    ds->SetName("cds_Bad");
    ds->SetDataStore(NewStore(Owner.get(), {"KES_CODE"}, {{"211"}}));
    vcl::NewField<vcl::TWideStringField>(Owner.get(), ds, "KES_CODE");
    auto* bad = vcl::NewField<TNKBKStringFieldEx>(Owner.get(), ds, "KES_CODE_LU");
    bad->SetFieldKind(vcl::fkLookup);
    // KES is the name of the code type, not of a field in this data set, so Open has to fail. Once
    // KeyFields is corrected, the same data set must open, so the failed attempt may not leave it
    // unusable.
    bad->SetKeyFields("KES");
    bad->SetCodeName("KES");
    EXPECT_THROW(ds->Open(), vcl::EDatabaseError);
    bad->SetKeyFields("KES_CODE");
    ds->Open();
    EXPECT_EQ(bad->AsString(), "2.1.1");
}

}  // namespace
}  // namespace codeedits_test
