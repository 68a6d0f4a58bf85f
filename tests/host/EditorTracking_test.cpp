// Change tracking of the budget-line editor: the backup copy, the changed cells and their
// originals, deleting and restoring lines in both modes, the record filter, the save question for
// every kind of pending change, cancel, the read-only guard and the enabling of the actions.
#include "EditorTrackingKit.h"

namespace editortest {
namespace {

// The three values share 0x30, the warning icon of a Win32 message box, and differ in the low
// digit that picks the buttons: 4, 3 and 1. The tests compare the whole value, so a changed icon
// fails them just as a changed button set does.
constexpr rtl::Integer cYesNo = 0x34;
constexpr rtl::Integer cYesNoCancel = 0x33;
constexpr rtl::Integer cOKCancel = 0x31;

class EditorTrackingTest : public EditingTest {};

TEST_F(EditorTrackingTest, AnAmountEditTakesTheBackupFirstAndRecordsTheCellsOriginal) {
    TTestEditor* e = Open();
    Go(*e, 1);
    const Integer row = e->cds->GetRowID();
    e->cds->FieldByName("Q1_AMT")->SetText("150");
    e->cds->Post();
    EXPECT_TRUE(e->BudgetLinesChanged());
    // The provider name works as the switch: it is empty while tracking is on, and the cancel test
    // below finds EXPBUDGETLINES in it again.
    EXPECT_EQ(e->strBudget->ProviderName(), "") << "nothing fetches over pending changes";
    // The backup holds all the lines and not just the edited one, so the counts must agree.
    EXPECT_EQ(e->BackUp->RowCount(), e->strLines->RowCount());
    const Integer backup = e->BackUp->FindFirstRow("ID", {rtl::Variant(Int64(1))});
    EXPECT_EQ(e->BackUp->GetAsString(backup, e->BackUp->FieldIndexByName("Q1_AMT")), "100") << "taken before";
    EXPECT_EQ(Text(*e, 1, "Q1_AMT"), "150");
    EXPECT_TRUE(e->IsCellChanged(row, "Q1_AMT"));
    EXPECT_EQ(e->CellOriginal(row, "Q1_AMT"), "100");

    // A second change keeps the first value; the first value typed again drops the record.
    Go(*e, 1);
    e->cds->FieldByName("Q1_AMT")->SetText("170");
    // Read before the Post: the record already answers while the row is still being edited.
    EXPECT_EQ(e->CellOriginal(row, "Q1_AMT"), "100");
    e->cds->FieldByName("Q1_AMT")->SetText("100");
    e->cds->Post();
    EXPECT_FALSE(e->IsCellChanged(row, "Q1_AMT"));
    // The flag is not worked out from the cell records: after 100, 150, 170 and 100 again no
    // amount differs, and it is still true.
    EXPECT_TRUE(e->BudgetLinesChanged()) << "tracking stays on until save, cancel or No";
}

TEST_F(EditorTrackingTest, NothingOrADashClearsAnAmount) {
    TTestEditor* e = Open();
    for (const char* text : {"", "-"}) {
        SCOPED_TRACE(text);
        Go(*e, 1);
        // A value goes in first, so that the Null below can only come from the clearing text and
        // not from a cell that was empty anyway.
        e->cds->FieldByName("Q2_AMT")->SetText("9");
        e->cds->FieldByName("Q2_AMT")->SetText(text);
        EXPECT_TRUE(e->cds->FieldByName("Q2_AMT")->IsNull());
        e->cds->Post();
    }
}

TEST_F(EditorTrackingTest, ASavedPlanLineIsHiddenAfterThePostingsQuestionAndCancelBringsItBack) {
    TTestEditor* e = Open();
    Go(*e, 2);
    // The answer is laid down before the action, because the question is asked and answered inside
    // DeleteActionExecute.
    UI().Answer(vcl::IDNO);
    e->DeleteActionExecute(e->DeleteAction);
    // The line whose ID is temporary and negative is listed as "new".
    EXPECT_EQ(Ids(*e), (std::vector<String>{"new", "1", "2", "3"})) << "No deletes nothing";
    // Calling back() on an empty vector is undefined, so the test stops here if no question came.
    ASSERT_FALSE(UI().Questions().empty());
    EXPECT_EQ(UI().Questions().back().Text,
              "По строке существуют проводки. Удалятся только суммы изменений по строке. Удалять?");
    EXPECT_EQ(UI().Questions().back().Flags, cYesNo);

    Go(*e, 2);
    UI().Answer(vcl::IDYES);
    e->DeleteActionExecute(e->DeleteAction);
    EXPECT_EQ(Ids(*e), (std::vector<String>{"new", "1", "3"}));
    // Deleted lines are kept by the text of their ID, unlike the changed cells, which go by row
    // ID.
    EXPECT_TRUE(e->IsDeletedRecord("2"));
    EXPECT_EQ(e->strLines->RowCount(), 4) << "still held, hidden";

    // This question has the OK and Cancel buttons, so consent is IDOK here and not IDYES.
    UI().Answer(vcl::IDOK);
    e->CancelActionExecute(e->CancelAction);
    EXPECT_EQ(UI().Questions().back().Text, "Отменить выполненные изменения?");
    EXPECT_EQ(UI().Questions().back().Flags, cOKCancel);
    EXPECT_FALSE(e->BudgetLinesChanged());
    EXPECT_FALSE(e->IsDeletedRecord("2"));
    // The store must have its provider again before the lines can be fetched anew.
    EXPECT_EQ(e->strBudget->ProviderName(), "EXPBUDGETLINES");
    EXPECT_EQ(Ids(*e), (std::vector<String>{"new", "1", "2", "3"})) << "reloaded";
}

TEST_F(EditorTrackingTest, ALineWithATemporaryIdAsksThePlainQuestionAndRestoringShowsItAgain) {
    TTestEditor* e = Open();
    e->cds->First();
    // The plain question and the restored "new" line both depend on a temporary ID, so the test
    // stops if the first line has a real one.
    ASSERT_LT(e->GetID(), 0);
    UI().Answer(vcl::IDYES);
    e->DeleteActionExecute(e->DeleteAction);
    EXPECT_EQ(UI().Questions().back().Text, "Удалить запись?");
    EXPECT_EQ(Ids(*e), (std::vector<String>{"1", "2", "3"}));
    // The temporary ID is no fixed number, so it is taken from the list of deleted records, where
    // the deletion has just put it.
    const String id = e->DeletedRecords()[0];
    e->RestoreDeletedRow("999");  // not deleted: nothing
    e->RestoreDeletedRow(id);
    EXPECT_EQ(Ids(*e), (std::vector<String>{"new", "1", "2", "3"}));
}

TEST_F(EditorTrackingTest, AForecastLineKeepsItsPlaceWithZeroAmountsAndItsOriginals) {
    // The forecast line and its term are set up before Open, since Open is what loads them into
    // the editor.
    ForecastLine(1, "400");
    AddPlanTerm(*DM, 1, "2026-01-01", "2026 год");
    TTestEditor* e = Open("MODE=PROG");
    // CurrTerm is -1 while no term is current, so this makes sure that there is a forecast amount
    // to delete.
    ASSERT_EQ(e->CurrTerm(), 1);
    Go(*e, 5);
    const Integer row = e->cds->GetRowID();
    UI().Answer(vcl::IDYES);
    e->DeleteActionExecute(e->DeleteAction);
    EXPECT_EQ(UI().Questions().back().Text, "Сумма прогноза будет удалена. Продолжить?");
    // The amount becomes 0 and not Null, and 400 is kept as the original. In forecast mode a
    // deletion is thus tracked as a changed cell, and the list of deleted records stays out of it.
    EXPECT_EQ(Text(*e, 5, "PLAN_AMT1"), "0");
    EXPECT_EQ(e->CellOriginal(row, "PLAN_AMT1"), "400");
    EXPECT_FALSE(e->IsDeletedRecord("5"));
}

TEST_F(EditorTrackingTest, AReadOnlyEditorDeletesNothingAndAsksNothing) {
    TTestEditor* e = Open("MODE=PLAN", [](TTestEditor& E) { E.SetViewer(true); });
    Go(*e, 1);
    // EAbort is the exception the VCL shows no message for. No question is recorded either, so the
    // guard acts before the delete question.
    EXPECT_THROW(e->DeleteActionExecute(e->DeleteAction), rtl::EAbort);
    // Switching tracking on has the guard too, so a change that does not come through the delete
    // action is stopped as well.
    EXPECT_THROW(e->SetBudgetLinesChanged(true), rtl::EAbort);
    EXPECT_TRUE(UI().Questions().empty());
    EXPECT_FALSE(e->BudgetLinesChanged());
}

TEST_F(EditorTrackingTest, TheSecondSwitchOnKeepsTheFirstBackup) {
    TTestEditor* e = Open();
    e->SetBudgetLinesChanged(true);
    Go(*e, 3);
    e->cds->Edit();
    e->cds->FieldByName("Q1_AMT")->SetAsString("1");
    e->cds->Post();
    // If this call copied the lines again, the backup would hold the posted 1 and the original
    // 1000 would be lost.
    e->SetBudgetLinesChanged(true);
    const Integer backup = e->BackUp->FindFirstRow("ID", {rtl::Variant(Int64(3))});
    EXPECT_EQ(e->BackUp->GetAsString(backup, e->BackUp->FieldIndexByName("Q1_AMT")), "1000");
}

// The save question for each kind of pending change: Cancel (the headless default) keeps the
// changes and raises the silent abort, No gives them up and reloads.
TEST_F(EditorTrackingTest, EveryKindOfPendingChangeIsAskedAbout) {
    // Each case is a function run on a freshly opened editor, because the changes reach the
    // tracking by different ways: a typed cell, a direct deletion, a posted or open edit, and a
    // line editor's answer.
    struct TCase {
        const char* Name;
        std::function<void(EditorTrackingTest&, TTestEditor&)> Change;
    } const cases[] = {
        {"amount cell",
         [](EditorTrackingTest&, TTestEditor& E) {
             Go(E, 1);
             E.cds->FieldByName("Q1_AMT")->SetText("1");
             E.cds->Post();
         }},
        {"deleted plan line", [](EditorTrackingTest&, TTestEditor& E) { E.DeleteRow(2); }},
        {"other field posted",
         [](EditorTrackingTest&, TTestEditor& E) {
             Go(E, 1);
             E.cds->Edit();
             E.cds->FieldByName("KVR_CODE")->SetAsString("129");
             E.cds->Post();
         }},
        {"edit not posted yet",
         [](EditorTrackingTest&, TTestEditor& E) {
             // The row is left in edit on purpose: the question must also count a change that has
             // not been posted.
             Go(E, 1);
             E.cds->Edit();
             E.cds->FieldByName("KVR_CODE")->SetAsString("129");
         }},
        {"inserted line",
         [](EditorTrackingTest& T, TTestEditor& E) {
             Answer(E, T.LineEditor(E, E.ObjName() + "_Insert", LineXML(3, "0801", "611", "Q1_AMT=\"5\"")));
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TTestEditor* e = Open();
        c.Change(*this, *e);
        // Counted after the change, so that a question raised by the change itself is left out and
        // exactly one more has to come from the prompt.
        const std::size_t asked = UI().Questions().size();
        UI().Answer(vcl::IDCANCEL);
        // An empty text makes the prompt use its own question; the later call passes a text, and
        // that one is shown instead.
        EXPECT_THROW(e->SaveChangesPrompt(String()), rtl::EAbort);
        ASSERT_EQ(UI().Questions().size(), asked + 1);
        EXPECT_EQ(UI().Questions().back().Text, "Сохранить изменения?");
        EXPECT_EQ(UI().Questions().back().Flags, cYesNoCancel);
        EXPECT_TRUE(e->BudgetLinesChanged()) << "Cancel keeps them";
        // Closing asks the same and keeps the form open.
        UI().Answer(vcl::IDCANCEL);
        EXPECT_THROW(e->Close(), rtl::EAbort);
        EXPECT_TRUE(e->Visible());
        EXPECT_TRUE(e->BudgetLinesChanged());
        UI().Answer(vcl::IDNO);
        e->SaveChangesPrompt("Сохранить перед обновлением данных измененные данные?");
        EXPECT_EQ(UI().Questions().back().Text, "Сохранить перед обновлением данных измененные данные?");
        EXPECT_FALSE(e->BudgetLinesChanged());
        // This list proves the giving up for the deleted and the inserted line. The three edits
        // leave the IDs as they were, so for them the flag above is the evidence.
        EXPECT_EQ(Ids(*e), (std::vector<String>{"new", "1", "2", "3"}));
        e->Free();
    }
}

TEST_F(EditorTrackingTest, WithNothingPendingNothingIsAsked) {
    TTestEditor* e = Open();
    // No answer is prepared, and the questions are checked after both calls, so neither the prompt
    // nor closing may ask.
    e->SaveChangesPrompt(String());
    e->Close();
    EXPECT_TRUE(UI().Questions().empty());
    EXPECT_FALSE(e->Visible());
}

TEST_F(EditorTrackingTest, TheRecordFilterAppliesTheClientFilterListAndItsExclusions) {
    TTestEditor* e = Open();
    e->GetFilter().Add("KVR_CODE=121,244");
    // SoftRefresh follows each change of the list, so that the record filter runs over the lines
    // again.
    e->cds->SoftRefresh();
    EXPECT_EQ(Ids(*e), (std::vector<String>{"new", "1", "2"}));
    rtl::TObject marker;
    // The object's presence turns the entry round: the same codes that kept new, 1 and 2 now leave
    // only 3. The list gets the address of a local object, so it is cleared before the marker goes
    // out of scope.
    e->GetFilter().SetObjects(0, &marker);
    e->cds->SoftRefresh();
    EXPECT_EQ(Ids(*e), (std::vector<String>{"3"})) << "an entry with an object excludes";
    e->GetFilter().Clear();
    e->cds->SoftRefresh();
}

TEST_F(EditorTrackingTest, TheActionsFollowTrackingTheReadOnlyStateAndTheLines) {
    // Make creates the editor without loading lines, while Open below loads them; that difference
    // alone decides whether New and Delete are enabled.
    TTestEditor* closed = Make("MODE=PLAN");
    closed->UpdateActions();
    EXPECT_FALSE(closed->NewAction->Enabled()) << "no lines loaded";
    EXPECT_FALSE(closed->DeleteAction->Enabled());

    TTestEditor* e = Open();
    e->UpdateActions();
    EXPECT_FALSE(e->SaveAction->Enabled());
    EXPECT_FALSE(e->CancelAction->Enabled());
    EXPECT_TRUE(e->NewAction->Enabled());
    EXPECT_TRUE(e->EditAction->Enabled());
    EXPECT_TRUE(e->DeleteAction->Enabled());
    // DeleteRow goes past the delete action and its question, so no answer has to be prepared.
    e->DeleteRow(1);
    e->UpdateActions();
    EXPECT_TRUE(e->SaveAction->Enabled());
    EXPECT_TRUE(e->CancelAction->Enabled());

    // This editor has its lines loaded, so the disabled actions come from the read-only state and
    // not from missing lines as above.
    TTestEditor* viewer = Open("MODE=PLAN", [](TTestEditor& E) { E.SetViewer(true); });
    viewer->UpdateActions();
    EXPECT_FALSE(viewer->NewAction->Enabled());
    EXPECT_FALSE(viewer->EditAction->Enabled());
    EXPECT_FALSE(viewer->DeleteAction->Enabled());
}

}  // namespace
}  // namespace editortest
