// The budget-line editor's plan terms, editing modes and amount field names, over the host's
// expense editor: the terms of the expense module become the selector's entries and the forecast
// amount fields, the kernel's date chooses the current term, and group mode keys the lines by the
// grouping fields.
#include "EditorTrackingKit.h"
#include "rilpack/Utils.h"
#include "rtl/DateUtils.h"

namespace editortest {
namespace {

// The tests load plan terms into the expense module, set the kernel's date and make an editor,
// which derives its term selector, amount fields and columns from them. The terms and the date
// must be set before Make, since InitEditor already chooses the current term. From then on the
// current term, the change mode and any custom field list decide which amount fields are editable.
// Later tests follow the group mode into the index and the fetch parameters, and the current term
// into the XML of the line editors.
class EditorTermsTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        ServeTree();
    }
    // The plan terms (number, start, caption) of the loaded expense module.
    void Terms(std::initializer_list<std::tuple<Integer, const char*, const char*>> Terms) {
        // Adds the rows straight to the module's PlanTerm store, without a server fetch, so an
        // editor made earlier would not have seen them.
        for (const auto& [term, start, caption] : Terms) AddPlanTerm(*DM, term, start, caption);
    }
    static std::vector<String> Items(const vcl::TComboBox& Box) {
        std::vector<String> items;
        for (Integer i = 0; i < Box.Items().Count(); ++i) items.push_back(Box.Items()[i]);
        return items;
    }
    // The fields of the grid's editable columns.
    static std::vector<String> Editable(mub2::TStdBudgetEditorForm& E) {
        std::vector<String> names;
        for (Integer i = 0; i < E.Grid->Columns().Count(); ++i)
            if (!E.Grid->Column(i)->ReadOnly()) names.push_back(E.Grid->Column(i)->FieldName());
        return names;
    }
    // Gives the column's present position, or -1 when the grid has no column of that field;
    // positions shift with every Move.
    static Integer ColumnIndex(mub2::TStdBudgetEditorForm& E, const String& Field) {
        for (Integer i = 0; i < E.Grid->Columns().Count(); ++i)
            if (E.Grid->Column(i)->FieldName() == Field) return i;
        return -1;
    }
};

// On 2024-06-01 term 1 has started and term 2 starts on 2025-01-01, so term 2 becomes current. The
// numbers skip 3, which keeps term number and selector index apart: term 4 stands at index 2.
TEST_F(EditorTermsTest, AForecastEditorGetsEveryTermsFieldsAndTheFirstTermAfterTheKernelsDate) {
    Terms({{1, "2024-01-01", "2024 год"}, {2, "2025-01-01", "2025 год"}, {4, "2027-01-01", "2027 год"}});
    Kernel().SetCurrentDate(rtl::EncodeDate(2024, 6, 1));
    TTestEditor* e = Make("MODE=PROG");
    EXPECT_EQ(Items(*e->TermsSelector), (std::vector<String>{"2024 год", "2025 год", "2027 год"}));
    EXPECT_TRUE(e->TermPanel->Visible());
    EXPECT_TRUE(e->TermsSelector->Enabled());
    EXPECT_EQ(e->CurrTerm(), 2);
    EXPECT_EQ(e->TermsSelector->ItemIndex(), 1);
    EXPECT_EQ(e->AmtFields()->CommaText(), "PLAN_AMT2");
    EXPECT_EQ(Editable(*e), (std::vector<String>{"PLAN_AMT2"})) << "only the current term is editable";
    EXPECT_EQ(e->GetTermCaption(4), "2027 год");
    EXPECT_EQ(e->GetTermIndex(4), 2);
    // An unknown term is no error: it has an empty caption and the index -1.
    EXPECT_EQ(e->GetTermCaption(3), "");
    EXPECT_EQ(e->GetTermIndex(3), -1);

    // Terms 1 and 4 are not current, yet their amount and change fields must exist in all four
    // stores and in the grid.
    for (const char* name : {"PLAN_AMT1", "DPLAN_AMT1", "PLAN_AMT4", "DPLAN_AMT4"}) {
        SCOPED_TRACE(name);
        for (ril::TNDataStore* store : {e->strLines, e->BackUp, e->strBudget, e->strDocs})
            EXPECT_GE(store->GetFieldIndex(name), 0) << store->Name();
        EXPECT_NE(e->Grid->ColumnByNameWithoutException(name), nullptr);
    }
    for (ril::TNDataStore* store : {e->strBudget, e->strDocs}) {
        SCOPED_TRACE(store->Name());
        EXPECT_TRUE(store->FieldDefs().Find("PLAN_AMT1")->Fetched()) << "every term's amounts are fetched";
        EXPECT_FALSE(store->FieldDefs().Find("DPLAN_AMT1")->Fetched()) << "the changes are the client's";
    }
    // Here the lines store differs from strBudget and strDocs, which do not fetch the change
    // fields.
    EXPECT_FALSE(e->strLines->FieldDefs().Find("DPLAN_AMT1")->ClientOnly());
    // The label is built from the term's caption, and the change field adds "(изм)" to it.
    EXPECT_EQ(e->cds->FieldByName("PLAN_AMT4")->DisplayLabel(), "Прогноз 2027 год");
    EXPECT_EQ(e->cds->FieldByName("DPLAN_AMT4")->DisplayLabel(), "Прогноз 2027 год(изм)");
    EXPECT_TRUE(e->Grid->ColumnByNameWithoutException("PLAN_AMT1")->Visible());
    EXPECT_FALSE(e->Grid->ColumnByNameWithoutException("DPLAN_AMT1")->Visible()) << "change mode is off";
    EXPECT_GE(e->EditorSetup()->FieldList().IndexOf("PLAN_AMT4"), 0);

    // A second run adds nothing twice.
    const Integer columns = e->Grid->Columns().Count();
    // InitEditor has already set the terms up, so this repeats the work on existing fields,
    // columns and selector entries.
    e->PerformTerms();
    EXPECT_EQ(e->Grid->Columns().Count(), columns);
    EXPECT_EQ(Items(*e->TermsSelector).size(), 3u);

    // The user picks a term: the amount field follows.
    e->TermsSelector->SelectItem(2);
    EXPECT_EQ(e->CurrTerm(), 4);
    EXPECT_EQ(e->AmtFields()->CommaText(), "PLAN_AMT4");
    EXPECT_EQ(Editable(*e), (std::vector<String>{"PLAN_AMT4"}));
}

// Both terms start before 2024-06-01, so no later one is found and the last, term 2, is taken.
TEST_F(EditorTermsTest, WhenEveryTermStartedTheLastIsCurrentAndInChangeModeItsChangeField) {
    Terms({{1, "2023-01-01", "2023 год"}, {2, "2024-01-01", "2024 год"}});
    Kernel().SetCurrentDate(rtl::EncodeDate(2024, 6, 1));
    TTestEditor* e = Make("MODE=PROG");
    EXPECT_EQ(e->CurrTerm(), 2);
    EXPECT_EQ(e->TermsSelector->ItemIndex(), 1);
    e->ChangeModeButton->SetDown(true);
    // The handler is called directly after the button is set down; the amount field then changes
    // from PLAN_AMT2 to DPLAN_AMT2.
    e->ChangeModeActionExecute(e->ChangeModeButton);
    EXPECT_EQ(e->AmtFields()->CommaText(), "DPLAN_AMT2");
}

TEST_F(EditorTermsTest, AShownTermColumnMovesBehindThePreviousTermOnlyWhenThatOneExists) {
    Terms({{1, "2024-01-01", "2024 год"}, {2, "2025-01-01", "2025 год"}, {4, "2027-01-01", "2027 год"}});
    // By 2030 every term has started, so term 4 is current from the start.
    Kernel().SetCurrentDate(rtl::EncodeDate(2030, 1, 1));
    TTestEditor* e = Make("MODE=PROG");
    ASSERT_EQ(e->CurrTerm(), 4);
    // Term 4 hidden and moved to the front: no column of term 3, so it stays where it is.
    ril::TNColumn* four = e->Grid->ColumnByNameWithoutException("PLAN_AMT4");
    four->SetVisible(false);
    e->Grid->Columns().Move(four->Index(), 0);
    // Term 4 is already current, yet setting it again must still show its column; the setter may
    // not return early on an equal value.
    e->SetCurrTerm(4);
    EXPECT_TRUE(four->Visible());
    EXPECT_EQ(ColumnIndex(*e, "PLAN_AMT4"), 0);
    // Term 2 hidden and moved to the front: shown again right behind term 1.
    ril::TNColumn* two = e->Grid->ColumnByNameWithoutException("PLAN_AMT2");
    two->SetVisible(false);
    e->Grid->Columns().Move(two->Index(), 0);
    e->SetCurrTerm(2);
    EXPECT_TRUE(two->Visible());
    // Compared with the position of PLAN_AMT1 and not with a fixed number, because the two moves
    // to the front have shifted the other columns.
    EXPECT_EQ(ColumnIndex(*e, "PLAN_AMT2"), ColumnIndex(*e, "PLAN_AMT1") + 1);
}

// With no terms the current term is -1. Joining that to the field prefix would give a field that
// does not exist, so the list must stay empty.
TEST_F(EditorTermsTest, WithoutACurrentTermThereIsNoAmountFieldAndNothingIsEditable) {
    TTestEditor* e = Make("MODE=PROG");  // no plan terms at all
    EXPECT_EQ(e->CurrTerm(), -1);
    EXPECT_EQ(e->TermsSelector->Items().Count(), 0);
    EXPECT_EQ(e->AmtFields()->Count(), 0) << "no field \"PLAN_AMT-1\"";
    e->SetCurrTerm(-1);
    EXPECT_TRUE(Editable(*e).empty());
}

TEST_F(EditorTermsTest, APlanEditorHasNoTermsAndQuarterAmounts) {
    Terms({{1, "2024-01-01", "2024 год"}});
    TTestEditor* e = Make("MODE=PLAN");
    EXPECT_FALSE(e->TermPanel->Visible());
    EXPECT_FALSE(e->TermsSelector->Enabled());
    // Term 1 is loaded, but a plan editor makes no fields for it.
    EXPECT_EQ(e->strLines->GetFieldIndex("PLAN_AMT1"), -1);
    // All four quarters are named although the kit's provider has columns for Q1 and Q2 only.
    EXPECT_EQ(e->AmtFields()->CommaText(), "Q1_AMT,Q2_AMT,Q3_AMT,Q4_AMT");
    // The mode's name is matched by case: "plan" is not "PLAN", so the editor has no mode and no
    // amount fields.
    TTestEditor* none = Make("MODE=plan");
    EXPECT_EQ(none->EditorMode(), mub2::semNone);
    EXPECT_EQ(none->AmtFields()->Count(), 0);
}

// The three methods apply different rules to a name, so one may recognise what another ignores.
// DYEAR_AMT is a plan change field but keeps its D in the pure name, and DFACT_AMT starts with D
// yet is no change field, though it counts as a term column.
TEST_F(EditorTermsTest, AmountNamesAndChangeFields) {
    TTestEditor* e = Make("MODE=PLAN");
    struct TCase {
        const char* Name;
        // The name without its change mark: DPLAN becomes PLAN and DQ becomes Q. XDPLAN_DQ has
        // both inside it and gives XPLAN_Q.
        const char* Pure;
        // semProgs marks a change of a forecast amount, semPlans a change of a plan amount, and
        // semNone a name that is no change field.
        mub2::TStdEditMode Change;
        bool Term;
    } const cases[] = {
        {"DPLAN_AMT3", "PLAN_AMT3", mub2::semProgs, true},
        {"PLAN_AMT3", "PLAN_AMT3", mub2::semNone, true},
        {"DQ2_AMT", "Q2_AMT", mub2::semPlans, false},
        {"Q2_AMT", "Q2_AMT", mub2::semNone, false},
        {"DYEAR_AMT", "DYEAR_AMT", mub2::semPlans, false},
        {"XDPLAN_DQ", "XPLAN_Q", mub2::semNone, false},  // the first of each, anywhere
        {"dq1_amt", "dq1_amt", mub2::semNone, false},    // case counts
        {"DFACT_AMT", "DFACT_AMT", mub2::semNone, true},
        {"RASPR_AMT2", "RASPR_AMT2", mub2::semNone, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(e->GetPureAmtName(c.Name), c.Pure);
        EXPECT_EQ(e->IsChangeModeField(c.Name), c.Change);
        EXPECT_EQ(e->IsTermColumn(c.Name), c.Term);
    }
}

TEST_F(EditorTermsTest, CustomAmountFieldsCountEveryDNameWithAmtAsAPlanChange) {
    class TCustom : public TTestEditor {
    public:
        using TTestEditor::TTestEditor;
        // The list must be set before InitEditor, which is why this test creates the editor itself
        // and does not call Make.
        void SetCustom(const String& Fields) { FCustomAmtFields = Fields; }
    };
    auto* e = vcl::Create<TCustom>(vcl::Application);
    e->SetCustom("M_01_AMT,M_02_AMT");
    e->InitEditor(Host, "MODE=PROG");
    // The custom list takes precedence even in forecast mode, where no plan terms are loaded.
    EXPECT_EQ(e->AmtFields()->CommaText(), "M_01_AMT,M_02_AMT");
    EXPECT_EQ(e->IsChangeModeField("DM_01_AMT"), mub2::semPlans);
    // Without custom fields a DPLAN_AMT name gives semProgs; with them it counts as a plan change
    // like the others.
    EXPECT_EQ(e->IsChangeModeField("DPLAN_AMT1"), mub2::semPlans);
    EXPECT_EQ(e->IsChangeModeField("M_01_AMT"), mub2::semNone);
    // Only DPLAN and DQ are shortened, so the D of a custom field stays.
    EXPECT_EQ(e->GetPureAmtName("DM_01_AMT"), "DM_01_AMT");
}

TEST_F(EditorTermsTest, GroupModeKeysTheLinesByTheGroupingFieldsAndIsReadOnly) {
    TTestEditor* e = Make("MODE=PLAN", [](TTestEditor& E) { E.SetViewer(true); });
    e->Show();
    e->EditorSetup()->GroupFields().SetCommaText("KFSR_CODE,KVR_CODE");
    e->EditorSetup()->Restore();  // the grouping page shows them, as the dialog applies its pages
    e->SetGroupMode(true);
    EXPECT_TRUE(e->GetGroupMode());
    EXPECT_TRUE(e->GroupButton->Down());
    EXPECT_EQ(e->GroupButton->Hint(), "Разгруппировать");
    EXPECT_TRUE(e->ReadOnly());
    // The fields were set with commas, but the index and the fetch parameter join them with
    // semicolons.
    EXPECT_EQ(e->cds->IndexFields(), "KFSR_CODE;KVR_CODE");
    // The grouping index replaces the key index; a second one left beside it would make the count
    // 2.
    EXPECT_EQ(e->strLines->IndexDefs().Count(), 1);
    EXPECT_EQ(e->strLines->IndexDefs()[0].Fields(), "KFSR_CODE;KVR_CODE");
    EXPECT_EQ(LastFetch("EXPBUDGETLINES").Params.at("GROUP_FIELDS"), "KFSR_CODE;KVR_CODE");
    // Counts the fetches of all providers, so a repeated call may not reload anything, not just
    // the lines.
    const std::size_t fetches = Server().Fetches().size();
    e->SetGroupMode(true);
    EXPECT_EQ(Server().Fetches().size(), fetches) << "the same mode again does nothing";

    e->SetGroupMode(false);
    EXPECT_FALSE(e->GroupButton->Down());
    EXPECT_EQ(e->GroupButton->Hint(), "Сгруппировать");
    // Leaving the group mode puts the lines back on the editor's own key fields.
    EXPECT_EQ(e->cds->IndexFields(), e->KeyFields().DelimitedText());
    // The parameter may be absent or empty after ungrouping, and both are accepted; count() comes
    // first because at() throws on a missing name.
    EXPECT_EQ(LastFetch("EXPBUDGETLINES").Params.count("GROUP_FIELDS")
                  ? LastFetch("EXPBUDGETLINES").Params.at("GROUP_FIELDS")
                  : String(),
              "");
    EXPECT_TRUE(e->ReadOnly()) << "a viewer stays read-only";
}

// Execute applies the button's state to the tree, while Update refreshes the image and the hint.
// The hint names what the next click does, so a hidden tree offers to show it.
TEST_F(EditorTermsTest, TheTreeButtonHidesAndShowsTheTree) {
    TTestEditor* e = Make("MODE=PLAN");
    e->CategoryTreeVisibleButton->SetDown(true);
    e->CategoryTreeVisibleAction->Execute();
    e->CategoryTreeVisibleAction->Update();
    EXPECT_FALSE(e->pnlTree->Visible());
    EXPECT_EQ(e->CategoryTreeVisibleAction->ImageIndex(), 15);
    EXPECT_EQ(e->CategoryTreeVisibleAction->Hint(), "Отобразить дерево категорий");
    e->CategoryTreeVisibleButton->SetDown(false);
    e->CategoryTreeVisibleAction->Execute();
    e->CategoryTreeVisibleAction->Update();
    EXPECT_TRUE(e->pnlTree->Visible());
    EXPECT_EQ(e->CategoryTreeVisibleAction->ImageIndex(), 14);
    EXPECT_EQ(e->CategoryTreeVisibleAction->Hint(), "Скрыть дерево категорий");
}

// On 2024-06-01 term 2 is current, so both line editors get TERM 2, but only the one for a new
// line gets the caption as well.
TEST_F(EditorTermsTest, LineEditorsOfAForecastEditorGetTheCurrentTermAndItsCaption) {
    Terms({{1, "2024-01-01", "2024 год"}, {2, "2025-01-01", "2025 год"}});
    Kernel().SetCurrentDate(rtl::EncodeDate(2024, 6, 1));
    Lines().AddRow(Line(1, 2, "0102", "121", "100"));
    TTestEditor* e = Make("MODE=PROG");
    e->Show();
    e->NewActionExecute(e->NewAction);
    const auto added = Kernel().Find("\\EXPBUDGETLINESPROG_Insert");
    // An assertion, because the pointer is dereferenced on the next line.
    ASSERT_NE(added, nullptr);
    const xml::TXMLElement line = xml::TXMLDocument::Parse(added->XMLData()).DocumentElement();
    EXPECT_EQ(line.GetAttribute("TERM"), "2");
    EXPECT_EQ(line.GetAttribute("TERMNAME"), "2025 год");
    ASSERT_TRUE(e->cds->Locate("ID", rtl::Variant(Int64(1)), {}));
    e->EditActionExecute(e->EditAction);
    // The object's name ends with the data set's row ID and not with the line's ID field.
    const auto edited = Kernel().Find("\\EXPBUDGETLINESPROG_Edit_" + rtl::IntToStr(e->cds->GetRowID()));
    ASSERT_NE(edited, nullptr);
    const xml::TXMLElement existing = xml::TXMLDocument::Parse(edited->XMLData()).DocumentElement();
    EXPECT_EQ(existing.GetAttribute("TERM"), "2");
    EXPECT_FALSE(existing.HasAttribute("TERMNAME")) << "an existing line's editor gets no term caption";
}

}  // namespace
}  // namespace editortest
