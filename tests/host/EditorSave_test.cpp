// The save task of the budget-line editor over the scripted server: the exact request (attribute
// order, deltas against the backup, inserted lines, deleted lines last, escaping), the lines sent in
// each mode, the answer's processing, and a failing save that keeps every change for a repeated one.
#include "EditorTrackingKit.h"
#include "Mub2SorPack/budget_editor/StdBudgetEditor_Save.h"
#include "Mub2SorPack/core/Mub2Client_Params.h"
#include "rilpack/Utils.h"
#include "rtl/DateUtils.h"

namespace editortest {
namespace {

// Changes budget lines in an editor and compares the XML the save builds, or the requests the
// scripted server recorded, with strings put together here. SetUp fixes the current date before a
// test opens its editor. The test then changes lines through SetAmount, DeleteRow or a line
// editor's answer, and either reads the task from GetSaveTask or sends it with SaveActionExecute.
// The server's reply must be scripted before the save that needs it. Most comparisons are of the
// whole text, so attribute order and number format are part of what is checked.
class EditorSaveTest : public EditingTest {
protected:
    void SetUp() override {
        EditingTest::SetUp();
        // The save writes this day into CHANGE_DATE. PlanTask and the forecast test encode the
        // same 2024-03-15, so the date has to change in all of them together.
        Kernel().SetCurrentDate(rtl::EncodeDate(2024, 3, 15));
        mub2::Mub2ClientParams->SetBudgetEditorLog(false);
    }
    // The TASK answered with a changed document.
    void AcceptTasks() {
        // Needed where a test sends the task. Tests that just read GetSaveTask work without it,
        // since building the task sends nothing.
        Server().On("TASK", "",
                    "<TASK><CHANGED_DOCS><DOC DOCUMENTCLASS_ID=\"160\" DOC_ID=\"5\"/></CHANGED_DOCS></TASK>");
    }
    // Takes the amount as text, so a test can enter "0" where the line had no amount at all. Post
    // ends the edit before the task is built from the rows.
    static void SetAmount(mub2::TStdBudgetEditorForm& E, Int64 Id, const String& Field, const String& Text) {
        Go(E, Id);
        E.cds->FieldByName(Field)->SetText(Text);
        E.cds->Post();
    }
    // Key attributes in the order the save writes them, with RECIPIENT_ID fixed at 0, so it fits
    // lines without a recipient. Values are pasted in unescaped, which is why the escaping test
    // spells out its own expected text.
    static String Keys(const String& Estimate, const String& Kfsr, const String& Kvr) {
        return "ESTIMATE_ID=\"" + Estimate + "\" RECIPIENT_ID=\"0\" KFSR_CODE=\"" + Kfsr + "\" KVR_CODE=\"" +
               Kvr + "\"";
    }
    // Line 1 deleted (sent last), lines 2 and 3 edited, a line inserted; the task of those changes.
    void MakePlanChanges(TTestEditor& E) {
        // Deleted first on purpose: the expected task has this line at the end, so the order of
        // the lines does not follow the order of the changes.
        E.DeleteRow(1);
        SetAmount(E, 2, "Q1_AMT", "150");   // 7 -> 150
        SetAmount(E, 3, "Q2_AMT", "0.05");  // none -> 0.05
        // A new line has no backup row to subtract, so its amounts 5 and -1.5 become the deltas
        // unchanged.
        Answer(E, LineEditor(E, E.ObjName() + "_Insert",
                             LineXML(3, "0801", "611", "Q1_AMT=\"5\" Q2_AMT=\"-1.5\"")));
    }
    static String PlanChangesTask() {
        return PlanTask("<BUDGETPLANCHANGELINE " + Keys("2", "0104", "244") +
                        " Q1_DELTA=\"143\" Q2_DELTA=\"0\"/>"
                        "<BUDGETPLANCHANGELINE " +
                        Keys("3", "0702", "611") +
                        " Q1_DELTA=\"0\" Q2_DELTA=\"0.05\"/>"
                        "<BUDGETPLANCHANGELINE " +
                        Keys("3", "0801", "611") +
                        " inserted=\"True\" Q1_DELTA=\"5\" Q2_DELTA=\"-1.5\"/>"
                        "<BUDGETPLANCHANGELINE " +
                        Keys("2", "0102", "121") + " deleted=\"True\" Q1_DELTA=\"-100\" Q2_DELTA=\"-5\"/>");
    }
    // Wraps the lines in the plan task's envelope. The container has the same element name as the
    // lines inside it, so BUDGETPLANCHANGELINE appears at two nested levels.
    static String PlanTask(const String& Lines) {
        return "<TASK changed_docs_in_res=\"\"><BUDGETPLANCHANGE BUDGET_ID=\"77\" CHANGE_DATE=\"" +
               ril::DateTimeToNString(rtl::EncodeDate(2024, 3, 15)) +
               "\" action=\"change_doc_lines\"><BUDGETPLANCHANGELINE>" + Lines +
               "</BUDGETPLANCHANGELINE></BUDGETPLANCHANGE></TASK>";
    }
};

TEST_F(EditorSaveTest, ThePlanTaskCarriesKeysFlagsAndDeltasWithTheDeletedLinesLast) {
    AcceptTasks();
    TTestEditor* e = Open();
    MakePlanChanges(*e);
    // Built once before the save, which must then send the same text. This also shows that
    // building a task leaves the pending changes as they were.
    const xml::TXMLElement task = e->GetSaveTask(true);
    EXPECT_EQ(task.XML(), PlanChangesTask());

    // Taken just before the save, so that the comparison below counts the fetches the save itself
    // causes and not those of opening the editor.
    const Integer fetches = Server().FetchCount("EXPBUDGETLINES");
    e->SaveActionExecute(e->SaveAction);
    EXPECT_EQ(Server().RequestsOf("TASK", "").size(), 1u);
    EXPECT_EQ(Server().RequestsOf("TASK", "").back(), task.XML());
    EXPECT_FALSE(e->BudgetLinesChanged());
    // The provider name is empty while changes are pending, as the failing-save test shows. Its
    // return goes with the fresh fetch checked below.
    EXPECT_EQ(e->strBudget->ProviderName(), "EXPBUDGETLINES");
    EXPECT_EQ(e->InsertedRecords().Count(), 0);
    EXPECT_GT(Server().FetchCount("EXPBUDGETLINES"), fetches) << "the lines come again from the server";
}

TEST_F(EditorSaveTest, AnUntouchedLineOfDocumentsIsNotSentAndAnEditedOneGoesAsNewNeverWithItsTemporaryId) {
    AcceptTasks();
    TTestEditor* e = Open();
    // Raises the changed flag without touching a line. The task still comes out without lines, so
    // its content rests on comparing rows with the backup and not on the flag.
    e->SetBudgetLinesChanged(true);
    EXPECT_EQ(e->GetSaveTask(true).XML(), "<TASK changed_docs_in_res=\"\"/>")
        << "nothing changed: sent empty";
    // The rest of the test needs the documents' line to be the first row. The ASSERT on a negative
    // ID stops the test if the order of the rows ever changes.
    e->cds->First();
    const Int64 temporary = e->GetID();
    ASSERT_LT(temporary, 0);
    SetAmount(*e, temporary, "Q2_AMT", "10");
    const String xml = e->GetSaveTask(true).XML();
    // The line is already on screen but goes as inserted, identified by its keys alone. Its Q2
    // delta is the 10 typed by the user.
    EXPECT_EQ(xml, PlanTask("<BUDGETPLANCHANGELINE " + Keys("2", "0113", "244") +
                            " inserted=\"True\" Q1_DELTA=\"0\" Q2_DELTA=\"10\"/>"))
        << "the delta is the user's change, the documents' amounts stay theirs";
    // Pos counts from 1 and returns 0 when the text is not found.
    EXPECT_EQ(rtl::Pos(rtl::IntToStr(temporary), xml), 0);
}

TEST_F(EditorSaveTest, AmountTextThatIsNoChangeSendsNoLineAndValuesAreEscaped) {
    TTestEditor* e = Open();
    SetAmount(*e, 2, "Q2_AMT", "0");  // none before: the same amount
    EXPECT_EQ(e->GetSaveTask(true).XML(), "<TASK changed_docs_in_res=\"\"/>");
    // A key text with XML's own characters travels escaped.
    Go(*e, 2);
    // KVR_CODE is a key field. Changing it is enough to have the line sent, although both of its
    // amounts still equal the backup's.
    e->cds->Edit();
    e->cds->FieldByName("KVR_CODE")->SetAsString("<&\"");
    e->cds->Post();
    EXPECT_NE(rtl::Pos("KVR_CODE=\"&lt;&amp;&quot;\"", e->GetSaveTask(true).XML()), 0);
}

TEST_F(EditorSaveTest, InChangeModeTheDeltasComeFromTheChangeFields) {
    TTestEditor* e = MakeEditing("MODE=PLAN");
    // MakeEditing returns an editor that is not shown yet, so change mode is already on when Show
    // runs.
    e->ChangeModeButton->SetDown(true);
    e->ChangeModeActionExecute(e->ChangeModeButton);
    e->Show();
    // The answer's 25 is itself the change. Read as a new amount against the line's 7 it would
    // give a delta of 18, but the task must carry 25.
    Answer(*e, LineEditor(*e, EditName(*e, 2), LineXML(2, "0104", "244", "Q1_AMT=\"25\"")));
    EXPECT_EQ(e->GetSaveTask(true).XML(), PlanTask("<BUDGETPLANCHANGELINE " + Keys("2", "0104", "244") +
                                                   " Q1_DELTA=\"25\" Q2_DELTA=\"0\"/>"));
}

TEST_F(EditorSaveTest, TheForecastTaskSendsTheLinesIdTheTermsDeltaAndTheTerm) {
    ForecastLine(2, "400");
    // The term has to exist before Open, which takes it as the current one. Its number 2 then
    // recurs in TERM, in the field PLAN_AMT2 and in the attribute DELTA_AMT2.
    AddPlanTerm(*DM, 2, "2025-01-01", "2025 год");
    TTestEditor* e = Open("MODE=PROG");
    ASSERT_EQ(e->CurrTerm(), 2);
    SetAmount(*e, 3, "Q1_AMT", "1");         // a plan amount only: not sent
    SetAmount(*e, 5, "PLAN_AMT2", "450.5");  // 400 -> 450.5
    // Unlike a plan line, a forecast line also names its BUDGETLINE_ID and carries one delta, that
    // of the current term: 450.5 - 400 = 50.5.
    EXPECT_EQ(e->GetSaveTask(true).XML(),
              "<TASK changed_docs_in_res=\"\"><BUDGETPROGCHANGE BUDGET_ID=\"77\" CHANGE_DATE=\"" +
                  ril::DateTimeToNString(rtl::EncodeDate(2024, 3, 15)) +
                  "\" action=\"change_doc_lines\" TERM=\"2\"><BUDGETPROGCHANGELINE><BUDGETPROGCHANGELINE " +
                  Keys("3", "0801", "611") +
                  " BUDGETLINE_ID=\"5\" DELTA_AMT2=\"50.5\" BUDGCARRY_ID=\"1\"/>"
                  "</BUDGETPROGCHANGELINE></BUDGETPROGCHANGE></TASK>");
}

TEST_F(EditorSaveTest, AForecastSaveWithoutATermIsRefusedBeforeAnythingIsSent) {
    TTestEditor* e = Open("MODE=PROG");  // no terms
    // Gives the save something to send, so the refusal comes from the missing term and not from an
    // empty set of changes.
    e->DeleteRow(1);
    // Counts requests of every kind, not just TASK, so a fetch made before the refusal would fail
    // the test too.
    const std::size_t requests = Server().Requests().size();
    try {
        e->SaveActionExecute(e->SaveAction);
        ADD_FAILURE() << "no error";
    } catch (const rtl::Exception& error) {
        EXPECT_EQ(error.Message(), "Не выбран текущий период планирования: сохранение невозможно.");
    }
    EXPECT_EQ(Server().Requests().size(), requests);
    EXPECT_TRUE(e->BudgetLinesChanged());
}

TEST_F(EditorSaveTest, AFailingSaveKeepsEveryChangeAndARepeatedSaveSucceeds) {
    Server().OnError("TASK", "", 9001, "Строка заблокирована другим пользователем", 1);
    AcceptTasks();
    // Must come after AcceptTasks to take precedence over it. It answers the first TASK, and the
    // repeated one then gets the accepting answer.
    Server().OnError("TASK", "", 9001, "Строка заблокирована другим пользователем", 1);  // the latest first
    TTestEditor* e = Open();
    e->DeleteRow(1);
    SetAmount(*e, 2, "Q1_AMT", "150");
    // Kept from before the failure, so that both requests can be compared with it: a failed save
    // must alter neither the deltas nor the order of the lines.
    const String task = e->GetSaveTask(true).XML();
    try {
        e->SaveActionExecute(e->SaveAction);
        ADD_FAILURE() << "no error";
    } catch (const ril::ENError& error) {
        EXPECT_EQ(error.Message(), "Строка заблокирована другим пользователем");
    }
    EXPECT_TRUE(e->BudgetLinesChanged());
    EXPECT_TRUE(e->IsDeletedRecord("1"));
    EXPECT_EQ(Text(*e, 2, "Q1_AMT"), "150");
    EXPECT_EQ(e->strBudget->ProviderName(), "") << "still nothing fetches over the changes";
    // The action's enabled state is recomputed here, so the check that follows sees the state
    // after the failure.
    e->UpdateActions();
    EXPECT_TRUE(e->SaveAction->Enabled());
    // A documents-changed notice is handled again (not locked by the failed save).
    UI().Answer(vcl::IDCANCEL);
    bool processed = false;
    // Cancel in the question comes out as EAbort. During a running save the same notice returns
    // without asking, so the exception proves that the failed save has ended that state.
    EXPECT_THROW(e->NotifyEvent(nullptr, 8, rtl::Variant(String("0")), processed), rtl::EAbort);

    // The same task again, accepted now.
    UI().Answer(vcl::IDYES);
    // The second attempt takes another route, the question answered with Yes, and must send the
    // same text as the save action did.
    e->SaveChangesPrompt(String());
    const auto tasks = Server().RequestsOf("TASK", "");
    ASSERT_EQ(tasks.size(), 2u);
    EXPECT_EQ(tasks[0], task);
    EXPECT_EQ(tasks[1], task);
    EXPECT_FALSE(e->BudgetLinesChanged());
}

TEST_F(EditorSaveTest, DocumentsChangedByTheEditorsOwnSaveAreNotAskedAbout) {
    TTestEditor* e = Open();
    // The handler runs while the editor waits for its TASK answer, so the notice arrives in the
    // middle of the save. The reply has no CHANGED_DOCS, and the save still counts as successful.
    Server().On("TASK", "", [&](const xml::TXMLElement&) {
        bool processed = false;
        e->NotifyEvent(nullptr, 8, rtl::Variant(String("0")), processed);  // nothing: the save runs
        return String("<TASK/>");
    });
    SetAmount(*e, 2, "Q1_AMT", "150");
    e->SaveActionExecute(e->SaveAction);
    EXPECT_TRUE(UI().Questions().empty());
    EXPECT_FALSE(e->BudgetLinesChanged());
}

TEST_F(EditorSaveTest, AMissingFieldIsReportedBeforeAnythingIsSent) {
    // Derived just to reach FKeyFields. The bad key is added after Show, so the editor opens with
    // its normal fields and the building of the task is the first to report it.
    class TMissing : public TTestEditor {
    public:
        using TTestEditor::TTestEditor;
        void AddKey() { FKeyFields->Add("NO_SUCH"); }
    };
    auto* e = vcl::Create<TMissing>(vcl::Application);
    e->InitEditor(Host, "MODE=PLAN");
    e->Show();
    e->AddKey();
    e->DeleteRow(1);
    try {
        e->GetSaveTask(true);
        ADD_FAILURE() << "no error";
    } catch (const rtl::Exception& error) {
        EXPECT_EQ(error.Message(), "Field \"NO_SUCH\" was not found in DataStore \"strLines\".");
    }
}

// A descendant's SetSaveLineParams sees the rows as they stand: the backup copy's row and the line's
// with every field, no old row for a new line, neither for a deleted one (whose element carries TMPID).
TEST_F(EditorSaveTest, ADescendantsLineHookSeesTheBackupAndTheLineWithEveryField) {
    class THooked : public TQuarterEditor {
    public:
        using TQuarterEditor::TQuarterEditor;
        // What one hook call saw, kept as text because the checks run after the whole task has
        // been built.
        struct TSeen {
            String Old, New, TmpId;
            bool NewLine, DeletedLine;
        };
        std::vector<TSeen> Seen;
        bool SetSaveLineParams(mub2::TStdEditMode Mode, const mub2::TSaveLineRow& OldRow,
                               const mub2::TSaveLineRow& NewRow, const xml::TXMLElement& Element,
                               bool NewLine, bool DeletedLine) override {
            const auto amounts = [](const mub2::TSaveLineRow& Row) {
                if (!Row.Exists()) return Row.Element().XML();
                return Row.Element().GetAttribute("ID") + ":" + Row.Element().GetAttribute("Q1_AMT") + "/" +
                       Row.Element().GetAttribute("Q2_AMT");
            };
            Seen.push_back(
                {amounts(OldRow), amounts(NewRow), Element.GetAttribute("TMPID"), NewLine, DeletedLine});
            if (NewRow.Exists()) {
                // One attribute for each field, so a descendant can also read fields that the task
                // itself does not send.
                EXPECT_EQ(NewRow.Element().AttributeCount(), strLines->FieldCount());
                if (OldRow.Exists()) {
                    EXPECT_EQ(OldRow.Element().AttributeCount(), BackUp->FieldCount());
                }
            }
            // The base call fills the element. Returning its result keeps the task equal to
            // PlanChangesTask, which is checked below.
            return TQuarterEditor::SetSaveLineParams(Mode, OldRow, NewRow, Element, NewLine, DeletedLine);
        }
    };
    auto* made = vcl::Create<THooked>(vcl::Application);
    made->InitEditor(Host, "MODE=PLAN");
    THooked* e = Shown(made);
    MakePlanChanges(*e);
    EXPECT_EQ(e->GetSaveTask(true).XML(), PlanChangesTask()) << "the base operation's task";
    ASSERT_EQ(e->Seen.size(), 4u);
    EXPECT_EQ(e->Seen[0].Old, "2:7/");
    EXPECT_EQ(e->Seen[0].New, "2:150/");
    EXPECT_FALSE(e->Seen[0].NewLine);
    EXPECT_EQ(e->Seen[1].Old, "3:1000/");
    EXPECT_EQ(e->Seen[1].New, "3:1000/0.05");
    EXPECT_EQ(e->Seen[2].Old, "<ROW/>");
    const String inserted = e->Seen[2].New;
    // The temporary ID's digits are cut out, as their value is not fixed: "-3:5/-1.5" would become
    // "-:5/-1.5". The kept minus sign still shows that the ID is negative.
    EXPECT_EQ(inserted.substr(0, 1) + inserted.substr(inserted.find(':')), "-:5/-1.5")
        << "a temporary id: " << inserted;
    EXPECT_TRUE(e->Seen[2].NewLine);
    EXPECT_EQ(e->Seen[3].Old, "<ROW/>");
    EXPECT_EQ(e->Seen[3].New, "<ROW/>");
    // With both rows absent, TMPID is how the hook learns which line was deleted.
    EXPECT_EQ(e->Seen[3].TmpId, "1");
    EXPECT_TRUE(e->Seen[3].DeletedLine);
}

TEST(SaveTaskNamesTest, DeltaNamesAndTheComparison) {
    EXPECT_EQ(mub2::PlanDeltaName("Q1_AMT"), "Q1_DELTA");
    // One "_AMT" is replaced, the first, and the later one stays. A name without it, such as QX,
    // comes back as it was.
    EXPECT_EQ(mub2::PlanDeltaName("M_AMT_AMT"), "M_DELTA_AMT");
    EXPECT_EQ(mub2::PlanDeltaName("QX"), "QX");
    EXPECT_EQ(mub2::ProgDeltaName("PLAN_AMT3"), "DELTA_AMT3");
    xml::TXMLDocument doc;
    doc.LoadXML(
        "<R><ROW Q1_AMT=\"\" PLAN_AMT1=\"5\" KVR_CODE=\"121\"/><ROW Q1_AMT=\"0.00\" PLAN_AMT1=\"5\" "
        "KVR_CODE=\"121\"/></R>");
    const auto rows = doc.DocumentElement().ChildElements();
    rtl::TStringList amounts;
    amounts.SetCommaText("Q1_AMT");
    // The list passed last names the fields compared as amounts, here Q1_AMT alone.
    EXPECT_TRUE(mub2::CompareLineWithBackUp(rows[0], rows[1], amounts).Empty())
        << "empty and 0 are one amount";
    // PLAN_AMT1 is not in that list; its change is reported as miLimits and leaves miBudgetLine
    // out.
    rows[1].SetAttribute("PLAN_AMT1", "6");
    EXPECT_TRUE(mub2::CompareLineWithBackUp(rows[0], rows[1], amounts).Contains(mub2::miLimits));
    EXPECT_FALSE(mub2::CompareLineWithBackUp(rows[0], rows[1], amounts).Contains(mub2::miBudgetLine));
    // The 6 set above is still there, so this comparison has two differences; the key's is the one
    // that brings in miBudgetLine.
    rows[1].SetAttribute("KVR_CODE", "129");
    EXPECT_TRUE(mub2::CompareLineWithBackUp(rows[0], rows[1], amounts).Contains(mub2::miBudgetLine));
}

}  // namespace
}  // namespace editortest
