// The budget-line editor's grid: which columns may be edited, the footers, the fonts and colours of
// cells, the keys, the sort field of lookup columns, copying the table and the small handlers.
#include <gtest/gtest.h>

#include "EditorTestKit.h"
#include "vcl/Clipbrd.h"
#include "vcl/DBFields.h"

namespace {

using editortest::TTestEditor;
using rtl::Integer;
using rtl::String;
using rtl::Variant;

class TGridEditor : public TTestEditor {
public:
    explicit TGridEditor(vcl::TComponent* AOwner) : TTestEditor(AOwner) {}
    // Writes straight into the editor's own list of inserted records, so a test can have a line
    // painted as inserted without saving anything. The list holds IDs as text, hence "1" and not
    // 1.
    void MarkInserted(const String& Id) { FInsertedRecords->Add(Id); }
};

class EditorGridTest : public editortest::EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        ServeTree();
        // Two saved lines and one line known only from documents. The document line has no saved
        // counterpart, so the editor loads it under a temporary negative ID, which NewID looks
        // for. The amounts -7 and 30000 are chosen so that the footers show both a subtraction and
        // a value from documents.
        Lines().AddRow(Line(1, 2, "0102", "121", "100.10", "5"));
        Lines().AddRow(Line(345, 2, "0104", "244", "-7"));
        Docs().AddRow(Line(12, 2, "0113", "244", "30000"));
    }
    TGridEditor* MakeGrid(const String& Params, const std::function<void(TGridEditor&)>& Prepare = {}) {
        auto* editor = vcl::Create<TGridEditor>(vcl::Application);
        // Prepare has to run before InitEditor: flags such as SetViewer and SetReference must
        // already be set when the editor sets up its grid and actions.
        if (Prepare) Prepare(*editor);
        editor->InitEditor(Host, Params);
        editor->SetBounds(0, 0, 930, 554);
        editor->Show();
        return editor;
    }
    static ril::TNColumn* Column(mub2::TStdBudgetEditorForm& E, const String& Field) {
        return E.Grid->ColumnByNameWithoutException(Field);
    }
    // The paint of the cell of the line with that ID (its data row) in the column.
    static ehlib::TGridCellPaint Paint(mub2::TStdBudgetEditorForm& E, rtl::Int64 Id, const String& Field) {
        // Turns an ID into a data row counted from 1. The loop ends at the first match, because a
        // row other than 0 stops it; with the three lines of SetUp the document line is row 1 and
        // ID 345 is row 3. An unknown ID leaves 0, which is no data row, so callers pass IDs they
        // know to be loaded.
        Integer row = 0;
        for (Integer r = 1; r <= E.cds->RecordCount() && !row; ++r)
            E.cds->ReadRecord(r, [&] {
                if (E.cdsID->AsLargeInt() == Id) row = r;
            });
        return E.Grid->PaintCell(row, Column(E, Field));
    }
    static rtl::Int64 NewID(mub2::TStdBudgetEditorForm& E) {
        // Stays 0 when no line has a negative ID; a caller therefore asserts that the result is
        // below 0 before painting with it. With several such lines the last one would win, but
        // SetUp supplies one.
        rtl::Int64 id = 0;
        for (Integer r = 1; r <= E.cds->RecordCount(); ++r)
            E.cds->ReadRecord(r, [&] {
                if (E.cdsID->AsLargeInt() < 0) id = E.cdsID->AsLargeInt();
            });
        return id;
    }
};

TEST_F(EditorGridTest, ExactlyTheCurrentAmountColumnsAreEditable) {
    struct TCase {
        const char* What;
        bool ChangeMode;
        std::vector<const char*> Editable;
    };
    const TCase cases[] = {{"plans", false, {"Q1_AMT", "Q2_AMT"}}, {"changes", true, {"DQ1_AMT", "DQ2_AMT"}}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        TGridEditor* e = MakeGrid("MODE=PLAN");
        if (c.ChangeMode) {
            // The handler is called directly, not through a click, so the button is put into its
            // pressed state first, as a click would leave it.
            e->ChangeModeButton->SetDown(true);
            e->ChangeModeActionExecute(e->ChangeModeButton);
        }
        std::vector<const char*> editable;
        for (Integer i = 0; i < e->Grid->Columns().Count(); ++i)
            if (!e->Grid->Column(i)->ReadOnly()) editable.push_back(e->Grid->Column(i)->FieldName().c_str());
        // Both sides are turned into String because comparing const char* elements would compare
        // addresses, not names. The comparison is also one of order: the editable columns must
        // come in the grid's column order, Q1 before Q2.
        std::vector<String> got(editable.begin(), editable.end());
        EXPECT_EQ(got, std::vector<String>(c.Editable.begin(), c.Editable.end()));
        // The case's editor is freed here so that change mode is not carried into another case.
        e->Free();
    }
}

TEST_F(EditorGridTest, FootersSumTheShownLinesWithTwoDecimals) {
    TGridEditor* e = MakeGrid("MODE=PLAN");
    auto& year = ril::AddColumn(*e->Grid, "DYEAR_AMT", ehlib::fvtNon, String());
    // A footer of static text shows its own value and is not summed, which keeps a dash under a
    // column whose total is not wanted.
    year.Footer().SetValue("-");
    year.Footer().SetValueType(ehlib::fvtStaticText);
    // This column is added without a footer kind and its field is not in the store. Its footer
    // must still come out as a zero with two decimals and must not raise an error.
    auto& fact = ril::AddColumn(*e->Grid, "FACT_AMT", ehlib::fvtNon, String());
    (void)fact;
    EXPECT_EQ(e->Grid->FooterText(Column(*e, "Q1_AMT")), "30093.10") << "100.10 - 7 + 30000";
    EXPECT_EQ(e->Grid->FooterText(Column(*e, "Q2_AMT")), "5.00");
    EXPECT_EQ(e->Grid->FooterText(Column(*e, "DQ1_AMT")), "0.00");
    EXPECT_EQ(e->Grid->FooterText(Column(*e, "DYEAR_AMT")), "-") << "no sum of the year's change";
    EXPECT_EQ(e->Grid->FooterText(Column(*e, "FACT_AMT")), "0.00") << "a field the store lacks";
    EXPECT_EQ(e->Grid->FooterText(Column(*e, "KFSR_CODE_LU")), "");
    // The sum must follow the deletion at once, with no reload in between: without the -7 it rises
    // from 30093.10 to 30100.10.
    e->DeleteRow(345);
    EXPECT_EQ(e->Grid->FooterText(Column(*e, "Q1_AMT")), "30100.10")
        << "a line marked deleted is not counted";
}

TEST_F(EditorGridTest, InsertedLinesAreBoldAndNegativeAmountsTakeTheSetupsColour) {
    TGridEditor* e = MakeGrid("MODE=PLAN");
    // The mark is set after the grid is shown, so boldness has to be decided when a cell is
    // painted, not when the lines are loaded.
    e->MarkInserted("1");
    EXPECT_TRUE(Paint(*e, 1, "KFSR_CODE_LU").Style.Contains(vcl::fsBold)) << "inserted: bold in any column";
    EXPECT_FALSE(Paint(*e, 345, "KFSR_CODE_LU").Style.Contains(vcl::fsBold));
    struct TCase {
        const char* What;
        vcl::TColor Negative;
        bool Selected;
        vcl::TColor Expected;
    };
    // The selected line swaps the default text colour for the window colour, so that it stands out
    // from the highlight. A colour chosen in the setup is kept even there, as the last two cases
    // show.
    const TCase cases[] = {
        {"default colour", vcl::clWindowText, false, vcl::clWindowText},
        {"default colour, selected", vcl::clWindowText, true, vcl::clWindow},
        {"own colour", vcl::clRed, false, vcl::clRed},
        {"own colour, selected", vcl::clRed, true, vcl::clRed},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        e->EditorSetup()->SetNegativeAmtColor(c.Negative);
        // Selection is simply the current record here: going to 345 selects the line that is
        // painted, and going to 1 leaves it unselected. The painted cell is the same in each case.
        ASSERT_TRUE(e->cds->Locate("ID", Variant(Integer(c.Selected ? 345 : 1)), {}));
        EXPECT_EQ(Paint(*e, 345, "Q1_AMT").FontColor, c.Expected);
    }
    e->EditorSetup()->SetNegativeAmtColor(vcl::clRed);
    EXPECT_EQ(Paint(*e, 1, "Q1_AMT").FontColor, vcl::clWindowText) << "a positive amount";
}

TEST_F(EditorGridTest, LinesWithATemporaryIDAreBoldInEditableColumnsAndBlueWhenTheyCameFromTheServer) {
    TGridEditor* e = MakeGrid("MODE=PLAN");
    // This is the line that came from documents. The assertion guards the paints below, which
    // would otherwise ask for a row that does not exist.
    const rtl::Int64 id = NewID(*e);
    ASSERT_LT(id, 0);
    EXPECT_TRUE(Paint(*e, id, "Q1_AMT").Style.Contains(vcl::fsBold));
    EXPECT_EQ(Paint(*e, id, "Q1_AMT").FontColor, vcl::clBlue) << "VERSION filled, an amount of the mode";
    EXPECT_FALSE(Paint(*e, id, "KFSR_CODE_LU").Style.Contains(vcl::fsBold))
        << "read-only columns draw themselves";
    EXPECT_FALSE(Paint(*e, 1, "Q1_AMT").Style.Contains(vcl::fsBold));
    // The focused cell keeps its colour.
    ASSERT_TRUE(e->cds->Locate("ID", Variant(id), {}));
    // A cell counts as focused when its record is current, its column is selected and the grid has
    // the focus. The steps set up these conditions one after another; the blue seen above must
    // then give way to the normal text colour.
    e->Grid->SetSelectedIndex(Column(*e, "Q1_AMT")->Index());
    e->Grid->SetFocus();
    EXPECT_EQ(Paint(*e, id, "Q1_AMT").FontColor, vcl::clWindowText);
}

TEST_F(EditorGridTest, EnterOpensTheLineEditsTheNextCellOrChoosesInAPickList) {
    TGridEditor* e = MakeGrid("MODE=PLAN");
    // Counts the editors made so far, from a log that this test does not clear. An Enter that
    // opens nothing therefore shows as an unchanged total, 1, and not as 0.
    auto edits = [&] { return Kernel().LogOf("kernel.CreateObject(\"EXPBUDGETLINESPLAN\"").size(); };
    ASSERT_TRUE(e->cds->Locate("ID", Variant(Integer(1)), {}));
    // The key is passed by reference, and the handler sets it to 0 to keep anyone else from acting
    // on it. That is why it is assigned again before later presses.
    rtl::Word key = vcl::VK_RETURN;
    e->Grid->KeyDown(key, {});
    EXPECT_EQ(key, 0) << "the key is consumed";
    EXPECT_EQ(edits(), 1u) << "the line's editor is opened";
    // Editing Q1_AMT: Enter posts and goes on to Q2_AMT.
    e->Grid->SetSelectedIndex(Column(*e, "Q1_AMT")->Index());
    // Two separate states are needed: the grid showing its cell editor, and the dataset in edit
    // state with a changed value. Enter must end the second by posting, which the return to
    // dsBrowse proves, before it moves to the next column.
    e->Grid->ShowEditor();
    ASSERT_TRUE(e->Grid->EditorMode());
    e->cds->Edit();
    e->cds->FieldByName("Q1_AMT")->SetAsString("1");
    key = vcl::VK_RETURN;
    e->Grid->KeyDown(key, {});
    EXPECT_EQ(e->cds->State(), vcl::dsBrowse);
    EXPECT_EQ(e->Grid->SelectedColumn()->FieldName(), "Q2_AMT");
    EXPECT_EQ(edits(), 1u);
    key = 'A';
    e->Grid->KeyDown(key, {});
    EXPECT_EQ(key, 'A') << "other keys pass";
    // A pick list chooses.
    TGridEditor* pick = MakeGrid("MODE=PLAN", [](TGridEditor& t) { t.SetReference(true); });
    Integer chosen = 0;
    pick->actReferenceSelect->OnExecute = [&](rtl::TObject*) { ++chosen; };
    key = vcl::VK_RETURN;
    pick->Grid->KeyDown(key, {});
    EXPECT_EQ(chosen, 1);
}

TEST_F(EditorGridTest, CloseFirstLeavesTheCellEditorAndEscapeClosesTheForm) {
    TGridEditor* e = MakeGrid("MODE=PLAN");
    e->Grid->SetSelectedIndex(Column(*e, "Q1_AMT")->Index());
    e->Grid->SetFocus();
    e->Grid->ShowEditor();
    // The same action does two things in turn. While a cell is being edited it ends the editing
    // and leaves the form open; the second call finds no cell editor and hides the form.
    e->actClose->Execute();
    EXPECT_FALSE(e->Grid->EditorMode());
    EXPECT_TRUE(e->Visible());
    e->actClose->Execute();
    EXPECT_FALSE(e->Visible());
    // Closing has hidden the form without destroying it, so the same editor can be shown again for
    // the Escape check.
    e->Show();
    rtl::Word key = vcl::VK_ESCAPE;
    e->FormKeyDown(e, key, {});
    EXPECT_FALSE(e->Visible());
}

TEST_F(EditorGridTest, CopyingPutsTheShownTableOnTheClipboardWhileLinesAreLoaded) {
    TGridEditor* e = MakeGrid("MODE=PLAN");
    // The earlier clipboard is kept and put back before the first ASSERT. A failed ASSERT returns
    // from the test at once and would leave the replacement in place for later tests.
    auto clipboard = vcl::SetClipboard(nullptr);
    e->actCopyGrid->Update();
    EXPECT_TRUE(e->actCopyGrid->Enabled());
    e->actCopyGrid->Execute();
    const String text = vcl::Clipboard().AsText();
    vcl::SetClipboard(clipboard);
    rtl::TStringList lines;
    lines.SetText(text);
    ASSERT_EQ(lines.Count(), 5) << text;  // titles, three lines, footers
    EXPECT_NE(lines[0].find("I квартал\tII квартал"), String::npos) << lines[0];
    EXPECT_NE(lines[1].find("\t30000.00\t"), String::npos) << lines[1];
    EXPECT_NE(lines[3].find("\t-7.00\t"), String::npos) << lines[3];
    EXPECT_NE(lines[4].find("30093.10\t5.00"), String::npos) << lines[4];
    // Closing the list takes the lines away. Enabled is read after Update, since that is where the
    // action works out its state.
    e->SetIsOpen(false);
    e->actCopyGrid->Update();
    EXPECT_FALSE(e->actCopyGrid->Enabled());
}

TEST_F(EditorGridTest, LookupColumnsSortByTheirKeyFieldWhenTheGridSaysSo) {
    TGridEditor* e = MakeGrid("MODE=PLAN");
    vcl::TComponent owner(nullptr);
    // The field is made outside the editor's dataset and belongs to the local owner, which
    // destroys it at the end of the test. The handler needs no more than its kind and its key
    // field.
    auto* lookup = vcl::NewField<vcl::TWideStringField>(&owner, nullptr, "KFSR_NAME");
    lookup->SetFieldKind(vcl::fkLookup);
    lookup->SetKeyFields("KFSR_CODE");
    vcl::TField* field = lookup;
    // The field is passed by reference, so the handler answers by replacing it or by leaving it as
    // it is. With lookup sorting on, KFSR_NAME is exchanged for KFSR_CODE of the editor's own
    // dataset.
    e->GridGetSortField(e->Grid, field);
    EXPECT_EQ(field, lookup) << "lookup sorting is off";
    e->Grid->SetLookupSorting(true);
    e->GridGetSortField(e->Grid, field);
    EXPECT_EQ(field, e->cds->FieldByName("KFSR_CODE"));
    // Lookup sorting is still on here, so this shows that an ordinary field is left alone because
    // of its kind.
    vcl::TField* plain = e->cds->FieldByName("KVR_CODE");
    e->GridGetSortField(e->Grid, plain);
    EXPECT_EQ(plain, e->cds->FieldByName("KVR_CODE"));
}

TEST_F(EditorGridTest, TheGridLooksReadOnlyForAViewerAndTheTreeLeavesTheGridItsMinimum) {
    TGridEditor* viewer = MakeGrid("MODE=PLAN", [](TGridEditor& t) { t.SetViewer(true); });
    EXPECT_EQ(viewer->Grid->Color(), vcl::clBtnFace);
    EXPECT_FALSE(viewer->Grid->Options().Contains(ehlib::dgEditing));
    TGridEditor* e = MakeGrid("MODE=PLAN");
    EXPECT_EQ(e->Grid->Color(), vcl::clWindow);
    e->SetWidth(800);
    // The tree's limit follows the form's width: 800 - 750 leaves 50 pixels for the grid, however
    // far the splitter is dragged.
    EXPECT_EQ(e->GroupTree->Constraints().MaxWidth(), 750);
}

TEST_F(EditorGridTest, TheGroupButtonSwitchesGroupModeOnlyWhenItDiffers) {
    TGridEditor* viewer = MakeGrid("MODE=PLAN", [](TGridEditor& t) { t.SetViewer(true); });
    // Grouping needs fields to group by, so one is named before the button is used. The editor is
    // a viewer, which shows that grouping is open to a read-only user too.
    viewer->EditorSetup()->GroupFields().SetDelimitedText("KFSR_CODE");
    viewer->GroupButton->SetDown(true);
    viewer->GroupButtonClick(viewer->GroupButton);
    EXPECT_TRUE(viewer->GetGroupMode());
    EXPECT_EQ(viewer->GroupButton->Hint(), "Разгруппировать");
    // The button is still down and group mode is already on. The handler must compare the two and
    // not simply toggle, or this second call would switch grouping off.
    viewer->GroupButtonClick(viewer->GroupButton);
    EXPECT_TRUE(viewer->GetGroupMode()) << "the same state: nothing changes";
    viewer->GroupButton->SetDown(false);
    viewer->GroupButtonClick(viewer->GroupButton);
    EXPECT_FALSE(viewer->GetGroupMode());
}

}  // namespace
