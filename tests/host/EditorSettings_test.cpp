// The budget-line editor's settings through the host's expense budget editor: its form parameters
// and their round trip through the settings store, the setup's confirmation with its effect on the
// columns, the colour and the group mode, and the restore of the settings.
#include <gtest/gtest.h>

#include "EditorTestKit.h"
#include "rilpack/Utils.h"

namespace {

using editortest::Check;
using editortest::ColumnVisible;
using editortest::EditorTest;
using editortest::TTestEditor;
using rtl::Integer;
using rtl::String;

// The tests make a host budget editor, change its settings through the controls, the settings
// store or the setup dialog, and compare the form, the grid and the server's fetches afterwards. A
// dialog or question is answered by a reply queued before the call that opens it, so the queueing
// has to come first. Reloads are seen only by their fetches: a test notes FetchCount after Show
// and compares it after the action. EditorKey gives the store key of a plan-mode TTestEditor, and
// the setup's own values lie in its Setup subkey.
String EditorKey() {
    return ril::RegRootKeyPath() + "\\Forms\\TTestEditorPlan";
}

// Returns the parameters as Name=Value lines in the order the editor wrote them, so one comparison
// covers names, values and order.
std::vector<String> FormParams(mub2::TStdBudgetEditorForm& Editor) {
    rtl::TStringList list;
    Editor.GetFormParams(list);
    return editortest::ListLines(list);
}

class EditorSettingsTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        ServeTree();
        // The line belongs to estimate 2 and has Q1 = -100 and Q2 = 5, one negative and one
        // positive amount.
        Lines().AddRow(Line(1, 2, "0102", "121", "-100", "5"));
    }
};

// These are the values of a fresh editor with nothing stored. Only the code coordinates KFSR and
// KVR have filter entries, three each; the references ESTIMATE and RECIPIENT have none.
TEST_F(EditorSettingsTest, TheEditorsParametersAreThePanelTheModesAndTheFilter) {
    TTestEditor& editor = *Make("MODE=PLAN");
    EXPECT_EQ(FormParams(editor),
              (std::vector<String>{"LeftPanelWidth=225", "ChangeMode=0", "ShowCategoryTree=False",
                                   "Filter.edKFSR=", "Filter.edKFSR.Value=", "Filter.chkKFSR=0",
                                   "Filter.edKVR=", "Filter.edKVR.Value=", "Filter.chkKVR=0"}));
}

TEST_F(EditorSettingsTest, ReadBackTheyHideTheTreeAndKeepWhatIsNoNumber) {
    const struct {
        const char* What;
        const char* Text;
        Integer Width;
        bool ChangeDown;
        // Runs opposite to the stored name: ShowCategoryTree=True gives false here.
        bool TreeShown;
    } cases[] = {
        {"all set", "LeftPanelWidth=300,ChangeMode=1,ShowCategoryTree=True", 300, true, false},
        {"a width that is no number", "LeftPanelWidth=широко,ChangeMode=0,ShowCategoryTree=False", 225, false,
         true},
        {"only 1 and True switch on", "ChangeMode=yes,ShowCategoryTree=true", 225, false, true},
        {"nothing stored", "", 225, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        TTestEditor& editor = *Make("MODE=PLAN");
        rtl::TStringList list;
        // The commas split the text into separate Name=Value lines; the empty text gives an empty
        // list, and the editor keeps its defaults.
        list.SetCommaText(c.Text);
        editor.SetFormParams(list);
        // A text that is no number falls back to 225, the width of a fresh editor, and raises no
        // error.
        EXPECT_EQ(editor.pnlTree->Width(), c.Width);
        EXPECT_EQ(editor.ChangeModeButton->Down(), c.ChangeDown);
        EXPECT_EQ(editor.pnlTree->Visible(), c.TreeShown);
        // The button is down while the tree is hidden, so it is checked against the negated
        // visibility.
        EXPECT_EQ(editor.CategoryTreeVisibleButton->Down(), !c.TreeShown);
        editor.Free();
    }
}

// The first editor is freed before the second is made, so the values can reach the second one only
// through the store.
TEST_F(EditorSettingsTest, TheSettingsGoThroughTheStoreUnderTheEditorsKeyFilterIncluded) {
    {
        TTestEditor& editor = *Make("MODE=PLAN");
        editor.pnlTree->SetWidth(310);
        editor.CategoryTreeVisibleButton->SetDown(true);
        editor.FilterFrame->chkKVR->SetChecked(true);
        editor.FilterFrame->edKVR->SetText("244");
        editor.SaveFormParams();
        editor.Free();
    }
    String value;
    // Reads the store directly, which pins the key and the text "True" apart from LoadFormParams;
    // a wrong key used for both saving and loading would pass the round trip alone.
    ASSERT_TRUE(Settings().ReadValue(EditorKey(), "ShowCategoryTree", value));
    EXPECT_EQ(value, "True");
    TTestEditor& editor = *Make("MODE=PLAN");
    editor.LoadFormParams();
    EXPECT_EQ(editor.pnlTree->Width(), 310);
    EXPECT_FALSE(editor.pnlTree->Visible()) << "a stored ShowCategoryTree=True hides the tree";
    EXPECT_TRUE(editor.FilterFrame->chkKVR->Checked());
    EXPECT_EQ(editor.FilterFrame->edKVR->Text(), "244");
    // The flag is set in the Prepare callback, which Make runs before InitEditor.
    TTestEditor& reference = *Make("MODE=PLAN", [](TTestEditor& t) { t.SetReference(true); });
    reference.LoadFormParams();
    EXPECT_TRUE(reference.pnlTree->Visible()) << "a pick list keeps its settings under its own key";
}

TEST_F(EditorSettingsTest, ConfirmingTheSetupAppliesTheDialogAndReloadsTheLines) {
    TTestEditor& editor = *Make("MODE=PLAN");
    editor.Show();
    ASSERT_TRUE(editor.GetIsOpen());
    // Taken after Show, so the first loading of the lines does not count as the reload.
    const Integer fetches = Server().FetchCount("EXPBUDGETLINES");
    UI().AnswerModal([](vcl::TCustomForm& Form) {
        // The cast to a reference throws std::bad_cast when another form opens, so a wrong dialog
        // cannot pass unnoticed.
        auto& setup = dynamic_cast<mub2::Tfrm_BudgetSetup&>(Form);
        setup.cbxNegativeAmtColor->SetSelected(vcl::clRed);
        // The coordinate's column shows the lookup field, hence KVR_CODE_LU and not KVR_CODE.
        Check(*setup.fr_GridSetupList, "KVR_CODE_LU", false);
        return vcl::mrOk;
    });
    editor.SetupAction->Execute();
    EXPECT_EQ(UI().ModalForms(), (std::vector<String>{"Tfrm_BudgetSetup"}));
    EXPECT_EQ(editor.EditorSetup()->NegativeAmtColor(), vcl::clRed);
    EXPECT_FALSE(ColumnVisible(editor, "KVR_CODE_LU"));
    EXPECT_TRUE(editor.GetIsOpen());
    EXPECT_GT(Server().FetchCount("EXPBUDGETLINES"), fetches) << "the lines are loaded again";
    EXPECT_FALSE(editor.GetGroupMode());
}

// Makes the same edits as the confirmed setup but answers mrCancel, so the colour, the column and
// the fetch count must all stay as they were.
TEST_F(EditorSettingsTest, ACancelledSetupChangesNothing) {
    TTestEditor& editor = *Make("MODE=PLAN");
    editor.Show();
    const Integer fetches = Server().FetchCount("EXPBUDGETLINES");
    UI().AnswerModal([](vcl::TCustomForm& Form) {
        auto& setup = dynamic_cast<mub2::Tfrm_BudgetSetup&>(Form);
        setup.cbxNegativeAmtColor->SetSelected(vcl::clRed);
        Check(*setup.fr_GridSetupList, "KVR_CODE_LU", false);
        return vcl::mrCancel;
    });
    editor.CallSetup();
    EXPECT_EQ(editor.EditorSetup()->NegativeAmtColor(), vcl::clWindowText);
    EXPECT_TRUE(ColumnVisible(editor, "KVR_CODE_LU"));
    EXPECT_EQ(Server().FetchCount("EXPBUDGETLINES"), fetches);
    // The next setup starts from the settings, not from what was left in the dialog.
    UI().AnswerModal([](vcl::TCustomForm& Form) {
        auto& setup = dynamic_cast<mub2::Tfrm_BudgetSetup&>(Form);
        EXPECT_EQ(setup.cbxNegativeAmtColor->Selected(), vcl::clWindowText);
        return vcl::mrCancel;
    });
    editor.CallSetup();
}

TEST_F(EditorSettingsTest, TheSetupRegroupsAViewerByTheGroupingItChose) {
    TTestEditor& viewer = *Make("MODE=PLAN", [](TTestEditor& t) { t.SetViewer(true); });
    viewer.Show();
    viewer.SetGroupMode(true);
    ASSERT_TRUE(viewer.GetGroupMode());
    UI().AnswerModal([](vcl::TCustomForm& Form) {
        auto& setup = dynamic_cast<mub2::Tfrm_BudgetSetup&>(Form);
        // The result is checked because Check returns false when the page has no such item, and
        // the grouping would then stay unchanged.
        EXPECT_TRUE(Check(*setup.fr_GrouppingSetup, "KFSR_CODE", true));
        return vcl::mrOk;
    });
    viewer.CallSetup();
    EXPECT_TRUE(viewer.GetGroupMode());
    EXPECT_TRUE(viewer.GroupButton->Down());
    // The grouping reaches the server as a fetch parameter; at() throws if the reload was sent
    // without it.
    EXPECT_EQ(LastFetch("EXPBUDGETLINES").Params.at("GROUP_FIELDS"), "KFSR_CODE");
}

TEST_F(EditorSettingsTest, AGroupModeKeptFromTheLastSessionGroupsTheNextEditor) {
    // Written before Make, because the editor takes up the group mode while it is initialised:
    // GetGroupMode is already true before Show.
    Settings().WriteValue(EditorKey() + "\\Setup", "GroupMode", "True");
    Settings().WriteValue(EditorKey() + "\\Setup", "GroupFields", "KVR_CODE");
    TTestEditor& viewer = *Make("MODE=PLAN", [](TTestEditor& t) { t.SetViewer(true); });
    EXPECT_TRUE(viewer.GetGroupMode());
    EXPECT_TRUE(viewer.GroupButton->Down());
    EXPECT_TRUE(viewer.ReadOnly());
    viewer.Show();
    EXPECT_EQ(LastFetch("EXPBUDGETLINES").Params.at("GROUP_FIELDS"), "KVR_CODE");
}

TEST_F(EditorSettingsTest, RestoringTheSettingsBringsBackTheDefaultsAndReloads) {
    TTestEditor& editor = *Make("MODE=PLAN");
    editor.Show();
    // This is the editor's own setup form, so its controls can be set without opening the dialog;
    // Apply then puts them into effect.
    mub2::Tfrm_BudgetSetup& setup = *editor.EditorSetup();
    setup.cbxNegativeAmtColor->SetSelected(vcl::clRed);
    Check(*setup.fr_GridSetupList, "KVR_CODE_LU", false);
    setup.Apply();
    // Without a hidden column to begin with, the visibility check after the restore would prove
    // nothing.
    ASSERT_FALSE(ColumnVisible(editor, "KVR_CODE_LU"));
    const Integer fetches = Server().FetchCount("EXPBUDGETLINES");
    editor.RestoreParams();
    EXPECT_EQ(setup.NegativeAmtColor(), vcl::clWindowText);
    EXPECT_TRUE(ColumnVisible(editor, "KVR_CODE_LU"));
    EXPECT_TRUE(editor.GetIsOpen());
    EXPECT_GT(Server().FetchCount("EXPBUDGETLINES"), fetches);
}

TEST_F(EditorSettingsTest, ACancelledSaveQuestionLeavesTheSettingsAndTheLinesAsTheyWere) {
    TTestEditor& editor = *Make("MODE=PLAN");
    editor.Show();
    mub2::Tfrm_BudgetSetup& setup = *editor.EditorSetup();
    setup.cbxNegativeAmtColor->SetSelected(vcl::clRed);
    setup.Apply();
    // Marks the lines as changed, which makes RestoreParams and CallSetup ask about saving first.
    editor.SetBudgetLinesChanged(true);
    const Integer fetches = Server().FetchCount("EXPBUDGETLINES");
    UI().Answer(vcl::IDCANCEL);
    // Cancelling leaves by EAbort before anything is reset, so the red colour, the open lines and
    // the changed mark all survive.
    EXPECT_THROW(editor.RestoreParams(), rtl::EAbort);
    EXPECT_EQ(UI().Questions().back().Text, "Сохранить изменения?");
    EXPECT_EQ(setup.NegativeAmtColor(), vcl::clRed);
    EXPECT_TRUE(editor.GetIsOpen());
    EXPECT_TRUE(editor.BudgetLinesChanged());
    EXPECT_EQ(Server().FetchCount("EXPBUDGETLINES"), fetches);
    // Cancelling the question of the setup ends it before the dialog opens.
    UI().Answer(vcl::IDCANCEL);
    // The lines still count as changed after the first cancel, so the question comes again.
    EXPECT_THROW(editor.CallSetup(), rtl::EAbort);
    EXPECT_TRUE(UI().ModalForms().empty());
}

}  // namespace
