// Answers of line editors to the budget-line editor: an existing line edited (amounts, other fields,
// a key change), a new line inserted (a duplicate refused, a deleted line restored), answers from
// objects the editor did not open, the code changer, and the notices with codes 5 and 8.
#include "EditorTrackingKit.h"

namespace editortest {
namespace {

class EditorAnswersTest : public EditingTest {
protected:
    // Searches strLines, the full line store, and not the grid's dataset, so the cursor position
    // plays no part. The ID has to exist, as Stored passes the row on unchecked.
    static Integer RowOf(mub2::TStdBudgetEditorForm& E, Int64 Id) {
        return E.strLines->FindFirstRow("ID", {rtl::Variant(Id)});
    }
    static String Stored(mub2::TStdBudgetEditorForm& E, Int64 Id, const String& Field) {
        return E.strLines->GetAsString(RowOf(E, Id), E.strLines->FieldIndexByName(Field));
    }
};

// One line editor answers three times. The change records compare each answer with the first
// loaded value, not with the previous answer: Q1_AMT goes 100, 150, 100 and ends with no record.
TEST_F(EditorAnswersTest, AnEditAnswerUpdatesItsOwnRowAndRecordsTheChangedAmounts) {
    TTestEditor* e = Open();
    const String name = EditName(*e, 1);
    // Taken before the cursor moves, because change records are looked up by the dataset's row ID
    // and not by the line's ID.
    const Integer rowID = e->cds->GetRowID();
    e->cds->Last();  // the answer acts on its row, wherever the cursor is
    auto editor = LineEditor(*e, name, LineXML(2, "0102", "121", "Q1_AMT=\"150\" Q2_AMT=\"5\""));
    Answer(*e, editor);
    EXPECT_TRUE(e->BudgetLinesChanged());
    EXPECT_EQ(Stored(*e, 1, "Q1_AMT"), "150");
    EXPECT_TRUE(e->IsCellChanged(rowID, "Q1_AMT"));
    EXPECT_EQ(e->CellOriginal(rowID, "Q1_AMT"), "100");
    EXPECT_FALSE(e->IsCellChanged(rowID, "Q2_AMT")) << "unchanged";
    EXPECT_EQ(e->GetID(), 1) << "the grid shows the answered line";

    // Back to the first value: the record goes.
    editor->SetXMLData(LineXML(2, "0102", "121", "Q1_AMT=\"100\" Q2_AMT=\"5\""));
    // The answer equals the kept original 100, so the field no longer counts as changed.
    Answer(*e, editor);
    EXPECT_FALSE(e->IsCellChanged(rowID, "Q1_AMT"));

    // Only another field: updated, nothing recorded.
    editor->SetXMLData(
        "<LINE ESTIMATE_ID=\"2\" RECIPIENT_ID=\"0\" KFSR_CODE=\"0102\" KVR_CODE=\"121\" Q1_AMT=\"100\" "
        "Q2_AMT=\"5\" "
        "ANAL_KIND=\"3\"/>");
    // Both amounts repeat the current values, which leaves ANAL_KIND as the only difference. It is
    // stored, but original values are kept for amounts only.
    Answer(*e, editor);
    EXPECT_EQ(Stored(*e, 1, "ANAL_KIND"), "3");
    EXPECT_EQ(e->OriginalValues().Count(), 0);
}

TEST_F(EditorAnswersTest, InChangeModeTheAnsweredAmountsGoToTheChangeFields) {
    TTestEditor* e = MakeEditing("MODE=PLAN");
    // The handler is called directly and not by a click, so the button has to be put down by hand
    // first.
    e->ChangeModeButton->SetDown(true);
    e->ChangeModeActionExecute(e->ChangeModeButton);
    e->Show();
    // The line editor still sends the plain name Q1_AMT; the budget editor renames it to DQ1_AMT
    // on arrival.
    auto editor = LineEditor(*e, EditName(*e, 1), LineXML(2, "0102", "121", "Q1_AMT=\"30\""));
    Answer(*e, editor);
    EXPECT_EQ(Stored(*e, 1, "DQ1_AMT"), "30");
    EXPECT_EQ(Stored(*e, 1, "Q1_AMT"), "100") << "the plain amount stays";
    // MoveAttrMode both ways.
    xml::TXMLDocument doc;
    doc.LoadXML("<LINE Q1_AMT=\"1\"/>");
    // The source has no Q2_AMT, yet DQ2_AMT appears with an empty value: the move writes an
    // attribute for each amount field, sent or not. The move back keeps that empty one as Q2_AMT.
    e->MoveAttrMode(doc.DocumentElement(), true);
    EXPECT_EQ(doc.DocumentElement().XML(), "<LINE DQ1_AMT=\"1\" DQ2_AMT=\"\"/>");
    e->MoveAttrMode(doc.DocumentElement(), false);
    EXPECT_EQ(doc.DocumentElement().XML(), "<LINE Q1_AMT=\"1\" Q2_AMT=\"\"/>");
}

TEST_F(EditorAnswersTest, AKeyChangeOfASavedLineIsANewLineAndTheOldOneDeleted) {
    TTestEditor* e = Open();
    Answer(*e, LineEditor(*e, EditName(*e, 2), LineXML(2, "0104", "247", "Q1_AMT=\"7\"")));
    EXPECT_TRUE(e->IsDeletedRecord("2"));
    ASSERT_EQ(e->InsertedRecords().Count(), 1);
    const Int64 id = rtl::StrToInt64(e->InsertedRecords()[0]);
    // A negative ID marks a line that has not been saved yet.
    EXPECT_LT(id, 0);
    EXPECT_EQ(Stored(*e, id, "KVR_CODE"), "247");
    EXPECT_EQ(Ids(*e), (std::vector<String>{"new", "new", "1", "3"}));
}

TEST_F(EditorAnswersTest, AChangeOfAnAdditionalKeyFieldOrOfTheBudgetIsAKeyChangeToo) {
    // The budget of multi-budget mode is part of the line key: a line of another budget with the same
    // coordinates is a line of its own.
    TTestEditor* e = Open("MODE=PLAN,MULTIBUDGET");
    const String xml =
        "<LINE BUDGET_ID=\"78\" ESTIMATE_ID=\"2\" RECIPIENT_ID=\"0\" KFSR_CODE=\"0104\" "
        "KVR_CODE=\"244\" Q1_AMT=\"7\"/>";
    Answer(*e, LineEditor(*e, EditName(*e, 2), xml));
    EXPECT_TRUE(e->IsDeletedRecord("2"));
    EXPECT_EQ(e->InsertedRecords().Count(), 1) << "not refused as a duplicate of itself";
    EXPECT_TRUE(UI().Questions().empty());
}

// Nothing stored has to be deleted for a line that was never saved, so its key may change under
// the same negative ID. This differs from a saved line, where a key change makes a deletion and an
// insertion.
TEST_F(EditorAnswersTest, AKeyChangeOfALineInsertedMeanwhileUpdatesItInPlace) {
    TTestEditor* e = Open();
    Answer(*e, LineEditor(*e, e->ObjName() + "_Insert", LineXML(3, "0801", "611", "Q1_AMT=\"5\"")));
    ASSERT_EQ(e->InsertedRecords().Count(), 1);
    const Int64 id = rtl::StrToInt64(e->InsertedRecords()[0]);
    EXPECT_EQ(e->GetID(), id) << "the grid shows the new line";
    // KVR_CODE goes from 611 to 612. The count of inserted records must stay at 1, or the save
    // would write the line twice.
    Answer(*e, LineEditor(*e, EditName(*e, id), LineXML(3, "0801", "612", "Q1_AMT=\"5\"")));
    EXPECT_EQ(e->InsertedRecords().Count(), 1);
    EXPECT_EQ(Stored(*e, id, "KVR_CODE"), "612");
    EXPECT_EQ(e->DeletedRecords().Count(), 0);
}

TEST_F(EditorAnswersTest, ANewLineOfAShownKeyIsRefusedAndOfADeletedKeyRestoresThatLine) {
    TTestEditor* e = Open();
    auto insert = LineEditor(*e, e->ObjName() + "_Insert", LineXML(2, "0104", "244", "Q1_AMT=\"8\""));
    // Puts the cursor at the top, so that the later GetID check depends on the move made by the
    // refusal.
    e->cds->First();
    try {
        Answer(*e, insert);
        ADD_FAILURE() << "no error";
    } catch (const rtl::Exception& error) {
        EXPECT_EQ(error.Message(), "Строка с такими параметрами уже существует.");
    }
    EXPECT_EQ(e->GetID(), 2) << "the grid shows the line that holds the key";
    EXPECT_EQ(e->InsertedRecords().Count(), 0);
    EXPECT_EQ(Stored(*e, 2, "Q1_AMT"), "7");

    e->DeleteRow(2);
    // Counted after the deletion. The count is the same after the restore, so a deleted saved line
    // keeps its row in strLines and is only marked; restoring clears the mark and writes the new
    // amount.
    const Integer rows = e->strLines->RowCount();
    Answer(*e, insert);
    EXPECT_FALSE(e->IsDeletedRecord("2"));
    EXPECT_EQ(e->InsertedRecords().Count(), 0) << "it keeps its own ID";
    EXPECT_EQ(e->strLines->RowCount(), rows);
    EXPECT_EQ(Stored(*e, 2, "Q1_AMT"), "8");
}

TEST_F(EditorAnswersTest, AMissingCoordinateCountsAsZero) {
    TTestEditor* e = Open();
    auto editor = LineEditor(*e, e->ObjName() + "_Insert",
                             "<LINE ESTIMATE_ID=\"2\" KFSR_CODE=\"0104\" KVR_CODE=\"244\" Q1_AMT=\"1\"/>");
    EXPECT_THROW(Answer(*e, editor), rtl::Exception) << "RECIPIENT_ID 0 is line 2's";
    EXPECT_EQ(e->InsertedRecords().Count(), 0);
}

TEST_F(EditorAnswersTest, ADeletedInsertedLineGoesAtOnce) {
    TTestEditor* e = Open();
    Answer(*e, LineEditor(*e, e->ObjName() + "_Insert", LineXML(3, "0801", "611", "Q1_AMT=\"5\"")));
    const Int64 id = rtl::StrToInt64(e->InsertedRecords()[0]);
    const Integer rows = e->strLines->RowCount();
    // An unsaved line has nothing to delete in the database, so its row is removed at once and no
    // deletion is recorded. A saved line would stay in strLines with a mark.
    e->DeleteRow(id);
    EXPECT_EQ(e->strLines->RowCount(), rows - 1);
    EXPECT_EQ(e->DeletedRecords().Count(), 0);
}

TEST_F(EditorAnswersTest, ARowTheLinesDoNotHoldIsReportedAndNothingChanges) {
    TTestEditor* e = Open();
    // The ID is read from the end of the object's name. 999 is a number without a row; x1 is no
    // number and is reported as -1.
    for (const char* rest : {"999", "x1"}) {
        SCOPED_TRACE(rest);
        auto editor =
            LineEditor(*e, e->ObjName() + "_Edit_" + rest, LineXML(2, "0102", "121", "Q1_AMT=\"1\""));
        try {
            Answer(*e, editor);
            ADD_FAILURE() << "no error";
        } catch (const ril::ENError& error) {
            EXPECT_EQ(error.Message(), rtl::String("Запись для бюджетной строки не найдена: ID=") +
                                           (rtl::String(rest) == "x1" ? "-1" : "999"));
            EXPECT_EQ(error.Code(), -1);
        }
        EXPECT_EQ(Stored(*e, 1, "Q1_AMT"), "100");
        EXPECT_EQ(e->GetID(), 1) << "positioned on the answer's key";
    }
}

TEST_F(EditorAnswersTest, AnAnswerThatIsNoXMLIsRefusedWithAMessage) {
    TTestEditor* e = Open();
    // The text breaks off inside an attribute, so parsing fails before a field could be written.
    auto editor = LineEditor(*e, EditName(*e, 1), "<LINE Q1_AMT=");
    EXPECT_THROW(Answer(*e, editor), rtl::Exception);
    EXPECT_EQ(Stored(*e, 1, "Q1_AMT"), "100");
}

TEST_F(EditorAnswersTest, AnObjectTheEditorDidNotOpenIsNotListenedTo) {
    TTestEditor* e = Open();
    // The very name of a line editor, and a longer one, from objects the form did not open.
    for (const String& name : {EditName(*e, 1), "X" + EditName(*e, 1)}) {
        SCOPED_TRACE(name);
        // Registered under another parent and never opened by the form. The first name equals a
        // real line editor's name, so matching by name alone would wrongly accept its answer.
        auto stranger = Kernel().Register("\\OTHER\\" + name, "LineEditor");
        stranger->SetXMLData(LineXML(2, "0102", "121", "Q1_AMT=\"999\""));
        Answer(*e, stranger);
        EXPECT_EQ(Stored(*e, 1, "Q1_AMT"), "100");
        EXPECT_FALSE(e->BudgetLinesChanged());
    }
    // A line editor's name without either suffix: tracking on, nothing else.
    Answer(*e, LineEditor(*e, e->ObjName() + "_Other", LineXML(2, "0102", "121", "Q1_AMT=\"999\"")));
    // The flag is set by an answer from any line editor the form opened, before the suffix gives
    // it a meaning. It can therefore be true although no line has changed.
    EXPECT_TRUE(e->BudgetLinesChanged());
    EXPECT_EQ(Stored(*e, 1, "Q1_AMT"), "100");
}

TEST_F(EditorAnswersTest, AReadOnlyEditorTakesNoAnswer) {
    TTestEditor* e = Open("MODE=PLAN", [](TTestEditor& E) { E.SetViewer(true); });
    auto editor = LineEditor(*e, EditName(*e, 1), LineXML(2, "0102", "121", "Q1_AMT=\"1\""));
    // EAbort is the silent exception: the action stops without an error message to the user.
    EXPECT_THROW(Answer(*e, editor), rtl::EAbort);
    EXPECT_EQ(Stored(*e, 1, "Q1_AMT"), "100");
}

TEST_F(EditorAnswersTest, TheCodeChangerRefreshesOnlyWhenItIsTheEditorsOwn) {
    TTestEditor* e = Open();
    auto changer = Kernel().Register("\\EXPBUDGETEDITOR\\LineCodeChanger", "LineCodeChanger");
    // This name begins with the whole name of the real changer, so a comparison by prefix would
    // accept it.
    auto longer = Kernel().Register("\\EXPBUDGETEDITOR\\LineCodeChangerX", "LineCodeChanger");
    const Integer fetches = Server().FetchCount("EXPBUDGETLINES");
    bool processed = false;
    e->NotifyEvent(changer, 0, rtl::Variant(String()), processed);
    EXPECT_EQ(Server().FetchCount("EXPBUDGETLINES"), fetches) << "not registered";
    e->RegisterCodeChanger(changer);
    e->NotifyEvent(longer, 0, rtl::Variant(String()), processed);
    EXPECT_EQ(Server().FetchCount("EXPBUDGETLINES"), fetches) << "the name is compared exactly";
    e->NotifyEvent(changer, 0, rtl::Variant(String()), processed);
    // The fetch count stands for a refresh, and one notice must cause exactly one.
    EXPECT_EQ(Server().FetchCount("EXPBUDGETLINES"), fetches + 1);
}

TEST_F(EditorAnswersTest, DocumentsChangedAsksAndReloadsUnlessTheEditorsOwnSaveRuns) {
    TTestEditor* e = Open();
    // Leaves an unsaved change, which gives the editor a reason to ask before reloading.
    e->DeleteRow(1);
    bool processed = false;
    // The answer is queued beforehand, because the question is asked and answered inside
    // NotifyEvent.
    UI().Answer(vcl::IDCANCEL);
    EXPECT_THROW(e->NotifyEvent(nullptr, 8, rtl::Variant(String("0")), processed), rtl::EAbort);
    EXPECT_EQ(
        UI().Questions().back().Text,
        "Изменились документы. Сохранить сделанные изменения перед обновлением? \rВведенные данные будут "
        "утеряны.");
    // Cancel aborts ahead of the reload, so the pending deletion is still there. The answer No
    // below drops it and loads the lines again.
    EXPECT_TRUE(e->IsDeletedRecord("1"));
    UI().Answer(vcl::IDNO);
    const Integer fetches = Server().FetchCount("EXPBUDGETLINES");
    e->NotifyEvent(nullptr, 8, rtl::Variant(String("0")), processed);
    EXPECT_FALSE(e->BudgetLinesChanged());
    EXPECT_GT(Server().FetchCount("EXPBUDGETLINES"), fetches);
}

TEST_F(EditorAnswersTest, ASelectionRequestSelectsTheNamedLineFromTheEditorsOwnObjectOnly) {
    TTestEditor* e = Open();
    e->cds->First();
    bool processed = false;
    auto stranger = Kernel().Register("\\OTHER\\X", "X");
    // A line the tree has a node for: the selection moves the tree there first.
    const String params = "ESTIMATE_ID=2,RECIPIENT_ID=0,KFSR_CODE=0104,KVR_CODE=244";
    // Both notices carry the same code and parameters and differ only in the sender, so the sender
    // alone decides whether the cursor moves.
    e->NotifyEvent(stranger, 5, rtl::Variant(params), processed);
    EXPECT_NE(e->GetID(), 2);
    e->NotifyEvent(Host, 5, rtl::Variant(params), processed);
    EXPECT_EQ(e->GetID(), 2);
}

}  // namespace
}  // namespace editortest
