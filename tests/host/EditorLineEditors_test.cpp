// The budget-line editor opening the host's line editors: the host calls in order (found, made,
// new line, missing parent), the XML handed over in each mode, the double click, the technical
// information of a line, and an answer of an editor opened so.
#include <gtest/gtest.h>

#include "EditorTestKit.h"
#include "sorpack/XMLDocument_Form.h"

namespace {

using editortest::TTestEditor;
using rtl::Integer;
using rtl::String;
using rtl::Variant;

class TLineEditor : public TTestEditor {
public:
    explicit TLineEditor(vcl::TComponent* AOwner) : TTestEditor(AOwner) {}
    // Has to be called from Prepare, before InitEditor, for the list of custom amounts to count
    // when the editor sets up its amount fields.
    void SetCustomAmtFields(const String& Value) { FCustomAmtFields = Value; }
    String ParentName;  // empty: the base's
    String GetParentObjName() override {
        return ParentName.empty() ? TTestEditor::GetParentObjName() : ParentName;
    }
    std::vector<String> Hooked;

protected:
    // Both hooks store the element's text as it is at that moment, so a test can compare what a
    // descendant sees with what the host is handed later.
    void AfterGetNewRecordXML(const xml::TXMLElement& Element) override { Hooked.push_back(Element.XML()); }
    void AfterEditRecordXML(const xml::TXMLElement& Element) override { Hooked.push_back(Element.XML()); }
};

class EditorLineEditorsTest : public editortest::EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        ServeTree();
        Lines().AddRow(Line(1, 2, "0102", "121", "100.10", "5"));
        Lines().AddRow(Line(345, 2, "0104", "244", "7"));
    }
    TLineEditor* MakeLines(const String& Params, const std::function<void(TLineEditor&)>& Prepare = {}) {
        auto* editor = vcl::Create<TLineEditor>(vcl::Application);
        // Prepare comes before InitEditor, so fields added to strLines and flags such as SetViewer
        // are in place by the time the editor loads.
        if (Prepare) Prepare(*editor);
        editor->InitEditor(Host, Params);
        editor->SetBounds(0, 0, 930, 554);
        editor->Show();
        Host->SetForm(editor);
        return editor;
    }
    // Selects the estimate 2 of the tree (full key 77, 2).
    static void SelectEstimate(mub2::TStdBudgetEditorForm& E) {
        // The estimate is a child of the root node, so the root is expanded before the child at
        // level 1 is looked up and selected.
        E.GroupTree->ExpandNode(E.GroupTree->FirstNode());
        E.GroupTree->SelectNode(Node(E, 1, "2"));
    }
    // Besides returning the row ID, this makes the line current, and the edit action works on the
    // current line. The row ID is the store's own number for the row, not the line's ID; it
    // becomes part of the line editor's name, and GetByRowID turns it back into a row index.
    static String RowID(mub2::TStdBudgetEditorForm& E, Integer Id) {
        EXPECT_TRUE(E.cds->Locate("ID", Variant(Id), {}));
        return rtl::IntToStr(E.cds->GetRowID());
    }
};

TEST_F(EditorLineEditorsTest, ANewLineEditorIsMadeWithTheTermAndTheTreeKeysAndWithoutParentWhenThereIsNone) {
    TLineEditor* e = MakeLines("MODE=PLAN");
    SelectEstimate(*e);
    // Selecting in the tree may call the host as well, so the log is emptied just before the
    // action whose calls are compared.
    Kernel().ClearLog();
    e->NewActionExecute(e->NewAction);
    // The two keys at the end come from the full key of the selected node, 77 and then 2. With
    // another node selected, the new line would start with that node's keys.
    const String xmlText =
        "<LINE DocAction=\"Insert\" action=\"insertinc\" TERM=\"-1\" TERMNAME=\"\" "
        "BUDGET_ID=\"77\" ESTIMATE_ID=\"2\"/>";
    // The search goes from the narrow to the wide: under the parent, then the parent itself, then
    // the bare name at the root. The parent is looked up once more for the creation, and since it
    // is not there the editor is made at the root with nil. The data is set before Show, so the
    // editor opens filled.
    EXPECT_EQ(Kernel().Log(),
              (std::vector<String>{
                  "kernel.FindObject(\"EXPBUDGETLINESPLAN\\EXPBUDGETLINESPLAN_Insert\") -> nil",
                  "kernel.FindObject(\"EXPBUDGETLINESPLAN\") -> nil",
                  "kernel.FindObject(\"EXPBUDGETLINESPLAN_Insert\") -> nil",
                  "kernel.FindObject(\"EXPBUDGETLINESPLAN\") -> nil",
                  "kernel.CreateObject(\"EXPBUDGETLINESPLAN\", nil, \"EXPBUDGETLINESPLAN_Insert\", \"\") -> "
                  "\\EXPBUDGETLINESPLAN_Insert",
                  "\\EXPBUDGETLINESPLAN_Insert.SetXMLData(\"" + xmlText + "\")",
                  "\\EXPBUDGETLINESPLAN_Insert.Show()",
                  "\\EXPBUDGETLINESPLAN_Insert.SetCaller(\\EXPBUDGETEDITOR)",
              }));
    ASSERT_EQ(e->Hooked.size(), 1u);
    EXPECT_EQ(e->Hooked[0],
              "<LINE DocAction=\"Insert\" action=\"insertinc\" TERM=\"-1\" TERMNAME=\"\" BUDGET_ID=\"77\" "
              "ESTIMATE_ID=\"2\"/>")
        << "the hook sees the element before its text is taken";
    // Open already: it gets a ROW and is shown again; no second object.
    Kernel().ClearLog();
    e->NewActionExecute(e->NewAction);
    // The third lookup now succeeds, so the creation and the second search for the parent fall
    // away. The element is named ROW and has no DocAction, but it carries the same term and tree
    // keys.
    EXPECT_EQ(Kernel().Log(),
              (std::vector<String>{
                  "kernel.FindObject(\"EXPBUDGETLINESPLAN\\EXPBUDGETLINESPLAN_Insert\") -> nil",
                  "kernel.FindObject(\"EXPBUDGETLINESPLAN\") -> nil",
                  "kernel.FindObject(\"EXPBUDGETLINESPLAN_Insert\") -> \\EXPBUDGETLINESPLAN_Insert",
                  "\\EXPBUDGETLINESPLAN_Insert.SetXMLData(\"<ROW action=\"insertinc\" TERM=\"-1\" "
                  "TERMNAME=\"\" BUDGET_ID=\"77\" ESTIMATE_ID=\"2\"/>\")",
                  "\\EXPBUDGETLINESPLAN_Insert.Show()",
                  "\\EXPBUDGETLINESPLAN_Insert.SetCaller(\\EXPBUDGETEDITOR)",
              }));
}

TEST_F(EditorLineEditorsTest, AnEditorOfALineIsMadeUnderTheParentWithTheLineAndOnlyShownWhenOpen) {
    // With the parent present, the line editor is created beneath it, and its full path gets the
    // parent's name in front. Without this line it would be made at the root, as in the test of
    // the new line.
    Kernel().Register("\\EXPBUDGETLINESPLAN", "EXPBUDGETLINES");
    TLineEditor* e = MakeLines("MODE=PLAN");
    const String row = RowID(*e, 345);
    // The row ID in the name gives a line an editor of its own, and it is how a second request for
    // the same line finds the one already open.
    const String name = "EXPBUDGETLINESPLAN_Edit_" + row;
    Kernel().ClearLog();
    e->EditActionExecute(e->EditAction);
    const std::vector<String> log = Kernel().Log();
    // The asserted size protects the indexed reads below. Entry 4, the SetXMLData call, is not
    // compared as text; its content is parsed and checked further down.
    ASSERT_EQ(log.size(), 7u);
    EXPECT_EQ(log[0], "kernel.FindObject(\"EXPBUDGETLINESPLAN\\" + name + "\") -> nil");
    EXPECT_EQ(log[1], "kernel.FindObject(\"EXPBUDGETLINESPLAN\") -> \\EXPBUDGETLINESPLAN");
    EXPECT_EQ(log[2], log[1]) << "the parent, found again to make the editor under it";
    EXPECT_EQ(log[3], "kernel.CreateObject(\"EXPBUDGETLINESPLAN\", \\EXPBUDGETLINESPLAN, \"" + name +
                          "\", \"\") -> \\EXPBUDGETLINESPLAN\\" + name);
    EXPECT_EQ(log[5], "\\EXPBUDGETLINESPLAN\\" + name + ".Show()");
    EXPECT_EQ(log[6], "\\EXPBUDGETLINESPLAN\\" + name + ".SetCaller(\\EXPBUDGETEDITOR)");
    const auto editor = Kernel().Find("\\EXPBUDGETLINESPLAN\\" + name);
    const xml::TXMLElement line = xml::TXMLDocument::Parse(editor->XMLData()).DocumentElement();
    EXPECT_EQ(line.TagName(), "LINE");
    const std::vector<xml::TXMLAttribute> attributes = line.Attributes();
    // The first four attributes are checked by position, because the editor writes its own values
    // ahead of the line's fields. The fields after them are checked by name, so a new field in the
    // store does not break the test.
    ASSERT_GE(attributes.size(), 4u);
    EXPECT_EQ(attributes[0].Name + "=" + attributes[0].Value, "action=insertinc");
    EXPECT_EQ(attributes[1].Name + "=" + attributes[1].Value, "TERM=-1");
    EXPECT_EQ(attributes[2].Name + "=" + attributes[2].Value, "VERTREE_ID=") << "no VERTREE_ID in the filter";
    EXPECT_EQ(attributes[3].Name + "=" + attributes[3].Value, "ID=345");
    EXPECT_EQ(line.GetAttribute("KFSR_CODE"), "0104");
    EXPECT_EQ(line.GetAttribute("Q1_AMT"), "7");
    // Open: shown and called again, its content left as the user has it.
    editor->PutXMLData("<LINE typed=\"1\"/>");
    Kernel().ClearLog();
    e->EditActionExecute(e->EditAction);
    EXPECT_EQ(Kernel().Log(),
              (std::vector<String>{
                  "kernel.FindObject(\"EXPBUDGETLINESPLAN\\" + name + "\") -> \\EXPBUDGETLINESPLAN\\" + name,
                  "\\EXPBUDGETLINESPLAN\\" + name + ".Show()",
                  "\\EXPBUDGETLINESPLAN\\" + name + ".SetCaller(\\EXPBUDGETEDITOR)",
              }));
    EXPECT_EQ(editor->XMLData(), "<LINE typed=\"1\"/>");
}

TEST_F(EditorLineEditorsTest, InChangeModeTheEditorSeesTheChangesUnderThePlainNames) {
    struct TCase {
        const char* What;
        const char* Custom;
        std::vector<std::pair<const char*, const char*>> Expected;  // attribute, value ("-": absent)
    };
    // In the first case DQ1_AMT is 3, so the line editor gets Q1_AMT="3" and no DQ1_AMT at all: it
    // can work with plain names and need not know of change mode. DQ2_AMT was not set, so Q2_AMT
    // goes out empty and does not show the plan's 5.
    const TCase cases[] = {
        {"plan amounts", "", {{"Q1_AMT", "3"}, {"DQ1_AMT", "-"}, {"Q2_AMT", ""}, {"DQ2_AMT", "-"}}},
        // The change field DX_AMT of a custom list has no "DDX_AMT": it keeps its value.
        {"custom amounts", "X_AMT", {{"DX_AMT", "3"}, {"X_AMT", "5"}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        TLineEditor* e = MakeLines("MODE=PLAN", [&](TLineEditor& t) {
            t.SetCustomAmtFields(c.Custom);
            // Both fields are added in both cases, so the cases differ in the custom list alone.
            // They must exist before the editor loads, since values are written into them below.
            t.strLines->AddCurrencyFieldDef("X_AMT", false);
            t.strLines->AddCurrencyFieldDef("DX_AMT", false);
        });
        e->ChangeModeButton->SetDown(true);
        e->ChangeModeActionExecute(e->ChangeModeButton);
        const String row = RowID(*e, 1);
        Integer r = -1;
        // Turns the row ID into the index that SetValue and GetEditRecordXML work with. It is
        // asserted because r would otherwise stay at -1.
        ASSERT_TRUE(e->strLines->GetByRowID(rtl::StrToInt(row), r));
        const String change = String(c.Custom).empty() ? "DQ1_AMT" : "DX_AMT";
        // The values go straight into the store, not through the dataset, so the XML is seen to be
        // built from the store's row.
        e->strLines->SetValue(r, e->strLines->FieldIndexByName(change), Variant(rtl::StrToCurr("3")));
        e->strLines->SetValue(r, e->strLines->FieldIndexByName("X_AMT"), Variant(rtl::StrToCurr("5")));
        const xml::TXMLElement line = xml::TXMLDocument::Parse(e->GetEditRecordXML(r)).DocumentElement();
        for (const auto& [name, value] : c.Expected) {
            SCOPED_TRACE(name);
            // An absent attribute and an empty one are different expectations here: a dash stands
            // for the first, an empty string for the second.
            if (String(value) == "-")
                EXPECT_FALSE(line.HasAttribute(name));
            else
                EXPECT_EQ(line.GetAttribute(name), value);
        }
        e->Free();
    }
}

TEST_F(EditorLineEditorsTest, TheEditorsOwnTermAndVersionTreeAreNotReplacedByFieldsOfTheSameName) {
    TLineEditor* e = MakeLines("MODE=PLAN", [](TLineEditor& t) {
        // The store gets fields with the same names as two values the editor writes itself.
        // Copying the fields must not overwrite those: TERM stays -1 and VERTREE_ID stays 9, the
        // value from the filter.
        t.strLines->AddFieldDef("TERM", ril::ndtLargeInt);
        t.strLines->AddFieldDef("VERTREE_ID", ril::ndtLargeInt);
    });
    // The filter supplies the version tree when the XML is built, so it is enough to add it after
    // the editor was shown.
    e->GetFilter().Add("VERTREE_ID=9");
    const String row = RowID(*e, 1);
    Integer r = -1;
    ASSERT_TRUE(e->strLines->GetByRowID(rtl::StrToInt(row), r));
    const xml::TXMLElement line = xml::TXMLDocument::Parse(e->GetEditRecordXML(r)).DocumentElement();
    EXPECT_EQ(line.GetAttribute("TERM"), "-1");
    EXPECT_EQ(line.GetAttribute("VERTREE_ID"), "9");
    EXPECT_EQ(line.GetAttribute("ID"), "1");
}

TEST_F(EditorLineEditorsTest, AReadOnlyEditorOpensNoEditorAndAnEmptyListNothingToEdit) {
    TLineEditor* viewer = MakeLines("MODE=PLAN", [](TLineEditor& t) { t.SetViewer(true); });
    Kernel().ClearLog();
    // The action handlers and the methods behind them are tried separately, since a descendant may
    // call the methods directly. The log must be empty: the refusal comes before the host is asked
    // for anything.
    EXPECT_THROW(viewer->NewActionExecute(viewer->NewAction), rtl::EAbort);
    EXPECT_THROW(viewer->NewRecord(), rtl::EAbort);
    EXPECT_THROW(viewer->EditActionExecute(viewer->EditAction), rtl::EAbort);
    EXPECT_THROW(viewer->EditRecord(), rtl::EAbort);
    EXPECT_TRUE(Kernel().Log().empty());
    // The lines are removed before the second editor is made, so it loads an empty list. This
    // editor may edit, so the action ends quietly where the viewer's raised EAbort.
    Lines().Clear();
    TLineEditor* e = MakeLines("MODE=PLAN");
    EXPECT_TRUE(e->cds->IsEmpty());
    e->EditActionExecute(e->EditAction);
    EXPECT_TRUE(Kernel().LogOf("kernel.").empty());
}

TEST_F(EditorLineEditorsTest, DoubleClickLoadsFirstThenEditsOrChoosesOnDataRowsOnly) {
    TLineEditor* e = MakeLines("MODE=PLAN");
    const vcl::TPoint origin = e->Grid->ClientOrigin();
    const Integer height = e->Grid->DefaultRowHeight();
    // DblClick takes no coordinates, so the mouse is placed first. Row 0 is the title and row 1
    // the first data row; 5 and 3 pixels move the point inside the cell and off its border.
    auto clickAt = [&](Integer Row) {
        vcl::Mouse().SetCursorPos(vcl::Point(origin.X + 5, origin.Y + Row * height + 3));
        e->Grid->DblClick();
    };
    // Starting with a closed list separates the two uses of the double click: this one loads the
    // lines and must not also open an editor for a line the user has not yet seen.
    e->SetIsOpen(false);
    Kernel().ClearLog();
    clickAt(1);
    EXPECT_TRUE(e->GetIsOpen()) << "the first double click loads";
    EXPECT_TRUE(Kernel().LogOf("kernel.CreateObject(\"EXPBUDGETLINESPLAN\"").empty());
    clickAt(0);
    EXPECT_TRUE(Kernel().LogOf("kernel.CreateObject(\"EXPBUDGETLINESPLAN\"").empty()) << "the title row";
    // Puts the dataset into edit state, in which a double click belongs to the cell. Cancel below
    // ends that state, and the same click on the same row then opens one editor.
    e->cds->Edit();
    clickAt(1);
    EXPECT_TRUE(Kernel().LogOf("kernel.CreateObject(\"EXPBUDGETLINESPLAN\"").empty())
        << "a cell is being edited";
    e->cds->Cancel();
    clickAt(1);
    EXPECT_EQ(Kernel().LogOf("kernel.CreateObject(\"EXPBUDGETLINESPLAN\"").size(), 1u);
    TLineEditor* pick = MakeLines("MODE=PLAN", [](TLineEditor& t) { t.SetReference(true); });
    Integer chosen = 0;
    pick->actReferenceSelect->OnExecute = [&](rtl::TObject*) { ++chosen; };
    // The position is worked out anew for the pick list, because clickAt is bound to the first
    // editor's grid.
    vcl::Mouse().SetCursorPos(
        vcl::Point(pick->Grid->ClientOrigin().X + 5, pick->Grid->ClientOrigin().Y + height + 3));
    pick->Grid->DblClick();
    EXPECT_EQ(chosen, 1);
}

TEST_F(EditorLineEditorsTest, TheAnswerOfAnOpenedEditorReachesTheLine) {
    TLineEditor* e = MakeLines("MODE=PLAN");
    // No parent is registered in this test, so the line editor is found at the root under its bare
    // name.
    const String row = RowID(*e, 345);
    e->EditActionExecute(e->EditAction);
    const auto editor = Kernel().Find("\\EXPBUDGETLINESPLAN_Edit_" + row);
    ASSERT_NE(editor, nullptr);
    // The answer repeats the line's ID and codes and changes the first-quarter amount from 7 to 8.
    // The ID ties it to the line, which is located again before the check because taking in an
    // answer may move the current record.
    editor->Answer(
        "<LINE ID=\"345\" VERSION=\"1\" BUDGET_ID=\"77\" ESTIMATE_ID=\"2\" RECIPIENT_ID=\"0\" "
        "KFSR_CODE=\"0104\" KVR_CODE=\"244\" Q1_AMT=\"8\"/>");
    ASSERT_TRUE(e->cds->Locate("ID", Variant(Integer(345)), {}));
    EXPECT_EQ(e->cds->FieldByName("Q1_AMT")->AsString(), "8");
    // The answer alters the list in memory, so the editor must afterwards report changes that are
    // not yet saved.
    EXPECT_TRUE(e->BudgetLinesChanged());
}

TEST_F(EditorLineEditorsTest, TheTechnicalInformationShowsTheCurrentLineAsXML) {
    TLineEditor* e = MakeLines("MODE=PLAN");
    ASSERT_TRUE(e->cds->Locate("ID", Variant(Integer(345)), {}));
    String shown;
    // The answer is prepared before the action runs, because the action does not return until its
    // modal form is closed. The cast to a reference throws if some other form is shown, so a wrong
    // form cannot pass unnoticed.
    UI().AnswerModal([&](vcl::TCustomForm& Form) {
        shown = dynamic_cast<sor::TXMLDocumentForm&>(Form).XML();
        return vcl::mrOk;
    });
    e->XMLLineAction->Execute();
    const xml::TXMLElement line = xml::TXMLDocument::Parse(shown).DocumentElement();
    EXPECT_EQ(line.TagName(), "LINE");
    EXPECT_EQ(line.GetAttribute("ID"), "345");
    EXPECT_EQ(line.GetAttribute("Q1_AMT"), "7");
    EXPECT_EQ(UI().ModalForms(), (std::vector<String>{"TXMLDocumentForm"}));
    // Without loaded lines there is no current line to show. The count of modal forms is a running
    // total, so it has to remain 1.
    e->SetIsOpen(false);
    e->XMLLineAction->Execute();
    EXPECT_EQ(UI().ModalForms().size(), 1u) << "nothing for a closed list";
}

}  // namespace
