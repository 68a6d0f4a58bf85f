// The budget-line editor's drill-down to the documents behind an amount: the parameter list that
// describes the line(s), the column and the context, the host's document-list objects, the actions'
// availability and captions, and the grid's context menus.
#include <gtest/gtest.h>

#include "EditorTestKit.h"
#include "Mub2SorPack/budget_editor/StdBudgetEditor_DrillDown.h"
#include "Mub2SorPack/core/Mub2Sys_DM.h"
#include "sorpack/SysDM.h"

namespace {

using editortest::TTestEditor;
using rtl::Integer;
using rtl::String;

// The editor with the drill-down's fields a test sets.
class TDrillEditor : public TTestEditor {
public:
    // These values return in the expected lists below: the provider as PROVIDER, the classes as
    // DOCUMENTCLASS_ID_LIST, and the object's class name in the search for the list made last.
    explicit TDrillEditor(vcl::TComponent* AOwner) : TTestEditor(AOwner) {
        FLineDocListObject = "ExpBudgetLineDocList";
        FBlineProvider = "BUDGETLINES";
        FDocClasses = "112";
    }
    void SetDocClasses(const String& Value) { FDocClasses = Value; }
    void SetCustomAmtFields(const String& Value) { FCustomAmtFields = Value; }
};

class EditorDrillDownTest : public editortest::EditorTest {
protected:
    // The lines and documents are put on the server before a test makes its editor, since the
    // editor loads them from there.
    void SetUp() override {
        EditorTest::SetUp();
        ServeTree();
        Lines().AddRow(Line(1, 2, "0102", "121", "100.10", "5"));
        Lines().AddRow(Line(345, 2, "0104", "244", "7"));
        // A document of a key without a line: a new line whose recipient is empty.
        editortest::TRow doc = Line(12, 2, "0113", "244", "30000");
        for (auto& field : doc)
            if (field.first == "RECIPIENT_ID") field.second = "";
        // No budget line has the key 0113, 244, so the editor shows this document as a line with a
        // negative ID. The empty recipient lets a test see how a null coordinate is sent.
        Docs().AddRow(doc);
    }

    // Prepare runs before InitEditor, so it can set what has to be in place when the editor reads
    // its parameters. The editor belongs to Application; a test that needs it gone earlier frees
    // it itself.
    TDrillEditor* MakeDrill(const String& Params, const std::function<void(TDrillEditor&)>& Prepare = {}) {
        auto* editor = vcl::Create<TDrillEditor>(vcl::Application);
        if (Prepare) Prepare(*editor);
        editor->InitEditor(Host, Params);
        editor->Show();
        return editor;
    }
    // Puts the cursor on the line of that ID and in the column of that field.
    static void Focus(mub2::TStdBudgetEditorForm& E, const String& Id, const String& Field) {
        // A failed ASSERT leaves only this helper and not the calling test, which then goes on
        // with the old cursor and column.
        ASSERT_TRUE(E.cds->Locate("ID", rtl::Variant(rtl::StrToInt64(Id)), {})) << Id;
        ril::TNColumn* column = E.Grid->ColumnByNameWithoutException(Field);
        ASSERT_NE(column, nullptr) << Field;
        E.Grid->SetSelectedIndex(column->Index());
    }
    // The ID of the line only in documents.
    static String NewLineID(mub2::TStdBudgetEditorForm& E) {
        // Walks the dataset and leaves the cursor on the line found, or at the end with an empty
        // result if there is none. A caller has to call Focus before it relies on the cursor
        // again.
        for (E.cds->First(); !E.cds->Eof(); E.cds->Next())
            if (E.cdsID->AsLargeInt() < 0) return E.cdsID->AsString();
        return String();
    }
    // The parameter text of the document list the drill-down made last.
    String LastListParams() const {
        String params;
        // The last match wins, so this relies on new children being added at the end. When an open
        // list is reused no child is added, and the result is the list created last, not the one
        // shown last.
        for (const auto& child : Host->Children())
            if (child->ClassName() == "ExpBudgetLineDocList") params = child->Params();
        return params;
    }
};

// Each case is compared as one text, so the order of the entries and repeated ones matter as well
// as their values.
TEST_F(EditorDrillDownTest, TheListDescribesTheLineTheColumnAndTheContext) {
    struct TCase {
        const char* What;
        bool OneLine;
        bool Documents;
        const char* Line;  // "new": the line only in documents
        const char* Field;
        std::vector<String> Expected;  // "{common}" stands for the entries every list has
    };
    // These entries come in the middle of each list, after those that name the lines and before
    // those that describe the column.
    const std::vector<String> common = {"PROVIDER=BUDGETLINES", "ORIGIN_PROVIDER=EXPBUDGETLINES",
                                        "DOCUMENTCLASS_ID_LIST=112", "ARM_MODE=0", "BUDGET_ID=77"};
    const TCase cases[] = {
        {"a saved line by its ID",
         true,
         true,
         "345",
         "Q2_AMT",
         {"ONEBLINE=1", "GROUP=0", "BUDGETLINE_ID=345", "{common}", "FIELDNAME=Q2_AMT", "CAPTION=Планы",
          "PARENT_DOC=3", "NegativeAmtColor=-16777208"}},
        {"a new line by its key, a null recipient as 0",
         true,
         true,
         "new",
         "Q1_AMT",
         {"ONEBLINE=1", "GROUP=0", "ESTIMATE_ID=2", "RECIPIENT_ID=0", "KFSR_CODE=0113", "KVR_CODE=244",
          "{common}", "FIELDNAME=Q1_AMT", "CAPTION=Планы", "PARENT_DOC=3", "NegativeAmtColor=-16777208"}},
        {"postings send no PARENT_DOC",
         true,
         false,
         "345",
         "Q1_AMT",
         {"ONEBLINE=1", "GROUP=0", "BUDGETLINE_ID=345", "{common}", "FIELDNAME=Q1_AMT", "CAPTION=Планы",
          "NegativeAmtColor=-16777208"}},
        // The node's keys are set, the session's budget added after them: BUDGET_ID twice.
        {"all lines: the filter's entries and the node's keys, no ONEBLINE",
         false,
         true,
         "345",
         "DQ1_AMT",
         {"BUDGET_ID=77", "ESTIMATE_ID=2", "{common}", "FIELDNAME=DQ1_AMT", "CAPTION=I квартал (изм)",
          "PARENT_DOC=3", "NegativeAmtColor=-16777208"}},
    };
    TDrillEditor* e = MakeDrill("MODE=PLAN");
    e->GroupTree->ExpandNode(e->GroupTree->FirstNode());
    // The case for all lines takes ESTIMATE_ID=2 from this node. The cases for one line name the
    // line itself and hold none of the node's keys, apart from a new line, whose own key has that
    // field.
    e->GroupTree->SelectNode(Node(*e, 1, "2"));
    // Looked up once, after the node is selected; the ID of a new line is not known in advance.
    const String newID = NewLineID(*e);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        Focus(*e, String(c.Line) == "new" ? newID : String(c.Line), c.Field);
        e->ShowOneBLineDoc(c.OneLine, c.Documents);
        // A string list keeps repeated entries, which the BUDGET_ID sent twice needs, and
        // CommaText puts quotes around entries with blanks.
        rtl::TStringList expected;
        for (const String& entry : c.Expected)
            if (entry == "{common}")
                for (const String& x : common) expected.Add(x);
            else
                expected.Add(entry);
        EXPECT_EQ(LastListParams(), expected.CommaText());
        const auto& made = Host->Children().back();
        // The object's name contains the entire parameter text. Two requests with equal parameters
        // therefore find the same object, and any difference gives another one.
        EXPECT_EQ(made->Name(), "BdgtLineDocList" + expected.CommaText());
        EXPECT_EQ(made->Caller(), Host) << "its answers reach the editor";
        EXPECT_EQ(made->ShowCount(), 1);
    }
    // The expected text went through CommaText as well, so the quotes are checked here against a
    // literal.
    EXPECT_NE(LastListParams().find("\"CAPTION=I квартал (изм)\""), String::npos)
        << "an entry with blanks is quoted: " << LastListParams();
}

TEST_F(EditorDrillDownTest, TheContextDecidesArmModeCaptionAndParentDoc) {
    struct TCase {
        const char* What;
        const char* DocClasses;
        bool Viewer;
        bool ChangeMode;
        const char* Field;
        const char* ArmMode;  // "" for none
        const char* Caption;
        const char* ParentDoc;
    };
    // ARM_MODE depends on the exact text of the class list: "112,162" gives 2, while the reversed
    // order or a blank after the comma gives no entry. PARENT_DOC is 3 in a plain editor and 1 for
    // a viewer. In change mode it is 1 for DQ1_AMT but still 3 for Q1_AMT, so the mode alone does
    // not decide it.
    const TCase cases[] = {
        {"plan editor", "112", false, false, "Q1_AMT", "0", "Планы", "3"},
        {"income classes", "162", false, false, "Q1_AMT", "1", "Планы", "3"},
        {"both classes exactly", "112,162", false, false, "Q1_AMT", "2", "Планы", "3"},
        {"the other order", "162,112", false, false, "Q1_AMT", "", "Планы", "3"},
        {"a blank", "112, 162", false, false, "Q1_AMT", "", "Планы", "3"},
        {"a viewer", "112", true, false, "Q1_AMT", "0", "Планы", "1"},
        {"change mode on a current amount", "112", false, true, "DQ1_AMT", "0", "I квартал (изм)", "1"},
        {"change mode on a plain amount", "112", false, true, "Q1_AMT", "0", "Планы", "3"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        // The classes and the viewer flag are set before initialisation; change mode is switched
        // on later through its button, as it needs a running editor.
        TDrillEditor* e = MakeDrill("MODE=PLAN", [&](TDrillEditor& t) {
            t.SetDocClasses(c.DocClasses);
            t.SetViewer(c.Viewer);
        });
        if (c.ChangeMode) {
            e->ChangeModeButton->SetDown(true);
            e->ChangeModeActionExecute(e->ChangeModeButton);
        }
        Focus(*e, "345", c.Field);
        e->ShowOneBLineDoc(true, true);
        rtl::TStringList params;
        params.SetCommaText(LastListParams());
        // An absent ARM_MODE reads as an empty string, which is how the cases write it.
        EXPECT_EQ(params.IndexOfName("ARM_MODE") >= 0 ? params.Values("ARM_MODE") : String(), c.ArmMode);
        EXPECT_EQ(params.Values("CAPTION"), c.Caption);
        EXPECT_EQ(params.Values("PARENT_DOC"), c.ParentDoc);
        EXPECT_EQ(params.Values("DOCUMENTCLASS_ID_LIST"), c.DocClasses);
        // The lists go with their editor. The first and the last case ask for the same parameters,
        // so a list left over could be reused and spoil a later case.
        e->Free();
    }
}

TEST_F(EditorDrillDownTest, MultiBudgetSendsTheFiscalYearAndTheNegativeColourIsTheSetupsOwn) {
    TDrillEditor* e = MakeDrill("MODE=PLAN,MULTIBUDGET=1");
    e->LoadLines();  // the tree has no fiscal years here
    // Set after the editor is shown, so the colour has to be read when the list is requested. It
    // travels as a decimal number.
    e->EditorSetup()->SetNegativeAmtColor(vcl::clRed);
    Focus(*e, "345", "Q1_AMT");
    e->ShowOneBLineDoc(true, false);
    rtl::TStringList params;
    params.SetCommaText(LastListParams());
    EXPECT_EQ(params.Values("FIN_YEAR"), rtl::IntToStr(editortest::cFinYear));
    // FIN_YEAR takes the place of BUDGET_ID, since lines of several budgets have no single budget
    // to send.
    EXPECT_EQ(params.IndexOfName("BUDGET_ID"), -1);
    EXPECT_EQ(params.Values("NegativeAmtColor"), rtl::IntToStr(vcl::clRed));
}

TEST_F(EditorDrillDownTest, TheSameListTwiceNotifiesTheOpenObjectAndTheEditorReleasesItsListsWhenItGoes) {
    TDrillEditor* e = MakeDrill("MODE=PLAN");
    Focus(*e, "345", "Q1_AMT");
    e->ShowOneBLineDoc(true, true);
    // Kept before the second call, because the expected log is built from the name and parameters
    // of the first object.
    const String name = Host->Children().back()->Name();
    const String params = LastListParams();
    Kernel().ClearLog();
    e->ShowOneBLineDoc(true, true);
    // The full log of the second call: the open object is found by name, told the parameters with
    // code 4, shown, and given the editor's object as caller again. No create operation appears in
    // it.
    EXPECT_EQ(
        Kernel().Log(),
        (std::vector<String>{
            "\\EXPBUDGETEDITOR.FindChild(\"" + name + "\") -> \\EXPBUDGETEDITOR\\" + name,
            "\\EXPBUDGETEDITOR\\" + name + ".Notify(\\EXPBUDGETEDITOR\\" + name + ", 4, \"" + params + "\")",
            "\\EXPBUDGETEDITOR\\" + name + ".Show()",
            "\\EXPBUDGETEDITOR\\" + name + ".SetCaller(\\EXPBUDGETEDITOR)",
        }));
    Focus(*e, "1", "Q1_AMT");
    e->ShowOneBLineDoc(true, true);
    EXPECT_EQ(Host->Children().size(), 2u) << "one object per distinct list";
    e->Free();
    EXPECT_TRUE(Host->Children().empty()) << "the editor's lists go with it";
}

TEST_F(EditorDrillDownTest, ANewListObjectIsMadeByTheKernelsSecondCreateOperation) {
    TDrillEditor* e = MakeDrill("MODE=PLAN");
    Focus(*e, "345", "Q1_AMT");
    Kernel().ClearLog();
    e->ShowOneBLineDoc(true, true);
    const std::vector<String> made = Kernel().LogOf("kernel.CreateObject");
    // The text searched for is also the beginning of CreateObjectEx, so a single entry shows that
    // the plain create operation was not used besides it.
    ASSERT_EQ(made.size(), 1u);
    // rfind with position 0 can match only at the start, so this tests the beginning of the entry.
    // The rest of the name holds the parameters and is not compared.
    EXPECT_EQ(made[0].rfind(
                  "kernel.CreateObjectEx(\"ExpBudgetLineDocList\", \\EXPBUDGETEDITOR, \"BdgtLineDocList", 0),
              0u)
        << made[0];
}

TEST_F(EditorDrillDownTest, TheActionsAreOfferedForColumnsWithDocumentsAndPostingsForMarkedOnes) {
    TDrillEditor* e = MakeDrill("MODE=PLAN");
    // A column of postings and one without documents.
    e->Grid->ColumnByNameWithoutException("Q2_AMT")->SetTag(1);
    auto& version = ril::AddColumn(*e->Grid, "VERSION", ehlib::fvtNon, String());
    (void)version;
    struct TCase {
        const char* Field;
        bool Documents;
        bool Postings;
    };
    const TCase cases[] = {
        {"Q1_AMT", true, false}, {"Q2_AMT", true, true}, {"DQ1_AMT", true, false}, {"VERSION", false, false}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Field);
        Focus(*e, "345", c.Field);
        // Enabled is worked out in the actions' update handlers, so each action is updated after
        // the focus moves; otherwise the state of the previous column would be read.
        e->ShowOneBLineDocAction->Update();
        e->ShowAllDocumentsAction->Update();
        e->ShowOneBLineMemAction->Update();
        e->ShowAllBLineMemAction->Update();
        EXPECT_EQ(e->ShowOneBLineDocAction->Enabled(), c.Documents);
        EXPECT_EQ(e->ShowAllDocumentsAction->Enabled(), c.Documents);
        EXPECT_EQ(e->ShowOneBLineMemAction->Enabled(), c.Postings);
        EXPECT_EQ(e->ShowAllBLineMemAction->Enabled(), c.Postings);
    }
    e->SetIsOpen(false);
    e->ShowOneBLineDocAction->Update();
    EXPECT_FALSE(e->ShowOneBLineDocAction->Enabled()) << "no lines loaded";
}

TEST_F(EditorDrillDownTest, AvailabilityUsesThePlainNameAndPartsOfTheFieldName) {
    TDrillEditor* e = MakeDrill("MODE=PLAN", [](TDrillEditor& t) { t.SetCustomAmtFields("OWN_SUM"); });
    struct TCase {
        const char* Field;
        bool Available;
    };
    // YEAR_AMT is accepted but DYEAR_AMT is not, so that name has to match as a whole. DPLAN_AMT3
    // passes although letters surround PLAN_AMT, so there a part of the name is enough. OWN_SUM
    // passes because it was set as a custom amount field.
    const TCase cases[] = {{"Q3_AMT", true},
                           {"YEAR_AMT", true},
                           {"DPLAN_AMT3", true},
                           {"FACT_AMT", true},
                           {"EXT_ENROLMENT_AMT", true},
                           {"OWN_SUM", true},
                           {"INCOME_ACCOUNTING_AMT", true},
                           {"DYEAR_AMT", false},
                           {"VERSION", false}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Field);
        // The column is made on the spot and gets nothing but a field name, so the name decides
        // the result.
        ehlib::TColumnEh& column = e->Grid->Columns().Add();
        column.SetFieldName(c.Field);
        EXPECT_EQ(e->IsShowBLineDocAvailable(&column), c.Available);
    }
    EXPECT_FALSE(e->IsShowBLineDocAvailable(nullptr));
}

TEST(ShowDocCaptionsTest, TheFirstKnownPartOfTheFieldNameNamesTheKind) {
    struct TCase {
        const char* Field;
        const char* Kind;
    };
    // The order of the comparisons matters. EXT_ENROLMENT_AMT and INT_ENROLMENT_AMT both contain
    // ENROLMENT_AMT, so the longer parts have to be tried first, or both would be called
    // "Зачислено". Q1_AMT has no known part and gets the default "Планы".
    const TCase cases[] = {
        {"SOURCE_AMT", "Бюджетные назначения"},
        {"INCOME_AMT", "Бюджетные назначения"},
        {"CASH_AMT", "Кассовые планы"},
        {"DPLAN_AMT3", "Прогнозы"},
        {"FACT_AMT", "Исполнение"},
        {"RASPR_AMT", "Перераспределение"},
        {"EXT_ENROLMENT_AMT", "Внешнее зачисление"},
        {"INT_ENROLMENT_AMT", "Внутреннее зачисление"},
        {"ENROLMENT_AMT", "Зачислено"},
        {"CHARGE_AMT", "Начислено"},
        {"REST_YEAR_AMT", "Планы"},  // it holds no REST_AMT
        {"REST_AMT", "Остаток"},
        {"ASSIGN_SBR_25N", "Ассигнования СБР (БУ)"},
        {"ASSIGN_25N", "Ассигнования (БУ)"},
        {"UNKNOWN_EARNINGS_LY_AMT", "Невыясненные поступления прошлых лет"},
        {"INCOME_ACCOUNTING_AMT", "Бюджетные назначения (бух.уч.)"},
        {"Q1_AMT", "Планы"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Field);
        EXPECT_EQ(mub2::ShowDocAmountKind(c.Field), c.Kind);
    }
}

TEST_F(EditorDrillDownTest, ThePopupSetsTheCaptionsOfTheColumnAndTheTitleRowHasTheSetupMenu) {
    TDrillEditor* e = MakeDrill("MODE=PLAN");
    e->SetBounds(0, 0, 930, 554);
    Focus(*e, "345", "Q1_AMT");
    e->Grid->SetFocus();
    const vcl::TPoint origin = e->Grid->ClientOrigin();
    // Over the second data row, then over the titles.
    vcl::Mouse().SetCursorPos(vcl::Point(origin.X + 5, origin.Y + e->Grid->DefaultRowHeight() * 2 + 3));
    // The point passed is the same (5, 3) in both calls; the menu is chosen by the mouse position.
    // The titles take the first row height, so two heights plus 3 pixels lie in the second data
    // row.
    e->Grid->UserContextPopup(vcl::Point(5, 3));
    // The captions are set while the menu opens and take the amount kind of the focused column,
    // here the default for Q1_AMT.
    EXPECT_EQ(e->ShowOneBLineDocAction->Caption(), "Список документов по строке (Планы)");
    EXPECT_EQ(e->ShowAllDocumentsAction->Caption(), "Список документов по всем строкам (Планы)");
    EXPECT_EQ(e->mnuShowDoc->PopupY(), origin.Y + e->Grid->DefaultRowHeight() * 2 + 3);
    vcl::Mouse().SetCursorPos(vcl::Point(origin.X + 5, origin.Y + 3));
    e->Grid->UserContextPopup(vcl::Point(5, 3));
    // Above the first row height the pointer is over the titles, so the setup menu opens there.
    EXPECT_EQ(e->mnuSetup->PopupY(), origin.Y + 3);
}

}  // namespace
