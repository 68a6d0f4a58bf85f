// The budget-line editor's setup dialog over the host's expense budget editor: the colour of
// negative amounts and the group mode among the dialog's settings, the pages applied to the grid
// and the tree, the settings kept in the settings store, and the setting profiles of the dialog.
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

// Builds the settings-store path for an editor made with MODE=PLAN, so a test can read a kept
// value straight from the store instead of asking the dialog. The mode is part of the form's name
// in the path, after the editor's class name.
String SetupKey() {
    return ril::RegRootKeyPath() + "\\Forms\\TTestEditorPlan\\Setup";
}

// Returns the dialog's settings as the lines it would hand over for keeping, in the dialog's own
// order, which the caller below relies on.
std::vector<String> Params(mub2::Tfrm_BudgetSetup& Setup) {
    rtl::TStringList list;
    Setup.GetFormParams(list);
    return editortest::ListLines(list);
}

// A new PLAN editor gives the default values. The check goes by position: the colour is next to
// last and the group mode last, whatever settings come before them.
TEST_F(EditorTest, TheDialogsSettingsEndWithTheColourAndTheGroupMode) {
    mub2::Tfrm_BudgetSetup& setup = *Make("MODE=PLAN")->EditorSetup();
    const std::vector<String> params = Params(setup);
    // The size is unsigned, so with fewer than two lines the index size() - 2 below would wrap
    // round; ASSERT stops the test before that.
    ASSERT_GE(params.size(), 2u);
    // The colour is written as a signed decimal number. -16777208 is 0xFF000008 read as a signed
    // 32-bit value, which is clWindowText, the same default the later tests expect.
    EXPECT_EQ(params[params.size() - 2], "NegativeAmtColor=-16777208");
    EXPECT_EQ(params.back(), "GroupMode=False");
    EXPECT_EQ(setup.Caption(), "Настройка свойств");
    EXPECT_EQ(setup.TabSheetProfile->Caption(), "Профили");
}

// Feeds settings as text through SetFormParams and checks the setting and the box together. A
// colour that is missing or unreadable becomes clWindowText, and only the spelling "True" is shown
// to switch grouping on: "true" reads as false.
TEST_F(EditorTest, TheColourAndTheGroupModeReadBackAsTheirTextSays) {
    mub2::Tfrm_BudgetSetup& setup = *Make("MODE=PLAN")->EditorSetup();
    const struct {
        const char* What;
        const char* Text;
        vcl::TColor Colour;
        bool Group;
    } cases[] = {
        {"red and grouped", "NegativeAmtColor=255,GroupMode=True", vcl::clRed, true},
        {"a system colour", "NegativeAmtColor=-16777201,GroupMode=False", vcl::clBtnFace, false},
        {"no colour", "GroupMode=True", vcl::clWindowText, true},
        {"a colour that is no number", "NegativeAmtColor=red,GroupMode=true", vcl::clWindowText, false},
        {"nothing", "", vcl::clWindowText, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        // Blue is expected by no case, so a result of clWindowText proves that SetFormParams put
        // the default in and did not just leave the old colour. The group mode is not reset here:
        // the third case leaves it true, so the false of the fourth comes from reading "true".
        setup.SetNegativeAmtColor(vcl::clBlue);
        rtl::TStringList list;
        // Splits the text at its commas into Name=Value lines, so
        // "NegativeAmtColor=255,GroupMode=True" becomes two settings and the empty text gives an
        // empty list.
        list.SetCommaText(c.Text);
        setup.SetFormParams(list);
        EXPECT_EQ(setup.NegativeAmtColor(), c.Colour);
        EXPECT_EQ(setup.cbxNegativeAmtColor->Selected(), c.Colour);
        EXPECT_EQ(setup.GroupMode(), c.Group);
    }
}

// The colour lives in two places, the setting and the box. Restore copies the setting to the box,
// Apply copies the box to the setting, and RestoreDefaults resets both at once without an Apply.
TEST_F(EditorTest, ApplyTakesTheBoxesColourAndRestoreShowsTheStoredOne) {
    mub2::Tfrm_BudgetSetup& setup = *Make("MODE=PLAN")->EditorSetup();
    setup.cbxNegativeAmtColor->SetSelected(vcl::clRed);
    EXPECT_EQ(setup.NegativeAmtColor(), vcl::clWindowText) << "the box alone changes nothing";
    setup.Restore();
    EXPECT_EQ(setup.cbxNegativeAmtColor->Selected(), vcl::clWindowText);
    setup.cbxNegativeAmtColor->SetSelected(vcl::clRed);
    setup.Apply();
    EXPECT_EQ(setup.NegativeAmtColor(), vcl::clRed);
    // The box was last set to red, so the default colour seen after this call was not taken from
    // the box.
    setup.InternalLoadFromControls(false);
    EXPECT_EQ(setup.NegativeAmtColor(), vcl::clWindowText) << "whatever the argument";
    // The setting is already back at its default here; red is put in again so that RestoreDefaults
    // has something to undo.
    setup.SetNegativeAmtColor(vcl::clRed);
    setup.RestoreDefaults();
    EXPECT_EQ(setup.NegativeAmtColor(), vcl::clWindowText);
    EXPECT_EQ(setup.cbxNegativeAmtColor->Selected(), vcl::clWindowText);
}

TEST_F(EditorTest, ThePagesApplyToTheGridAndTheTreeAndTheDefaultsComeBack) {
    TTestEditor& editor = *Make("MODE=PLAN");
    mub2::Tfrm_BudgetSetup& setup = *editor.EditorSetup();
    // The column must be visible at the start, or finding it hidden after Apply would prove
    // nothing.
    ASSERT_TRUE(ColumnVisible(editor, "KVR_CODE_LU"));
    ASSERT_TRUE(Check(*setup.fr_GridSetupList, "KVR_CODE_LU", false));
    // Unticking succeeds on the page itself; the refusal shows only after Apply, when Q1_AMT is
    // still visible in the grid.
    ASSERT_TRUE(Check(*setup.fr_GridSetupList, "Q1_AMT", false)) << "an editable amount cannot be hidden";
    ASSERT_TRUE(Check(*setup.fr_TreeSetupList, "RECIPIENT_ID", true));
    ASSERT_TRUE(Check(*setup.fr_GrouppingSetup, "KFSR_CODE", true));
    setup.Apply();
    EXPECT_FALSE(ColumnVisible(editor, "KVR_CODE_LU"));
    EXPECT_TRUE(ColumnVisible(editor, "Q1_AMT"));
    // IndexOf gives -1 for a name that is not in the list, so this says the ticked field has
    // become a category of the tree.
    EXPECT_NE(editor.GroupTree->Categories().IndexOf("RECIPIENT_ID"), -1);
    EXPECT_EQ(setup.GroupFields().DelimitedText(), "KFSR_CODE");
    // Undoes the column and tree choices, with Apply carrying them to the editor before the
    // checks. The grouping fields are not among what the defaults reset.
    setup.RestoreDefaults();
    setup.Apply();
    EXPECT_TRUE(ColumnVisible(editor, "KVR_CODE_LU"));
    EXPECT_EQ(editor.GroupTree->Categories().IndexOf("RECIPIENT_ID"), -1);
    EXPECT_EQ(setup.GroupFields().DelimitedText(), "KFSR_CODE") << "the grouping stays";
}

TEST_F(EditorTest, TheDialogsSettingsAreKeptUnderTheEditorsKeyAndComeBackWithTheNextEditor) {
    {
        TTestEditor& editor = *Make("MODE=PLAN");
        mub2::Tfrm_BudgetSetup& setup = *editor.EditorSetup();
        Check(*setup.fr_GridSetupList, "KVR_CODE_LU", false);
        setup.cbxNegativeAmtColor->SetSelected(vcl::clRed);
        setup.Apply();
        // The first editor is gone before the store is read, so the values below cannot come from
        // a live dialog. Both references dangle from here on, and the block ends at once to keep
        // them out of reach.
        editor.Free();
    }
    String value;
    ASSERT_TRUE(Settings().ReadValue(SetupKey(), "NegativeAmtColor", value));
    // Red has its component in the low byte of a TColor, so clRed is kept as the decimal text 255.
    EXPECT_EQ(value, "255");
    TTestEditor& editor = *Make("MODE=PLAN");
    EXPECT_EQ(editor.EditorSetup()->NegativeAmtColor(), vcl::clRed);
    // The new editor hides the column without any call of Apply: the kept settings reach the grid
    // while the editor is being set up.
    EXPECT_FALSE(ColumnVisible(editor, "KVR_CODE_LU"));
    TTestEditor& forecast = *Make("MODE=PROG");
    EXPECT_EQ(forecast.EditorSetup()->NegativeAmtColor(), vcl::clWindowText) << "another mode, another key";
}

TEST_F(EditorTest, AProfileKeepsTheDialogsSettingsAndApplyingItBringsThemBack) {
    // Prepares the answer to the save request that closing the editor sends at the end of the
    // test.
    Server().On("PUBLIC", "save_profiles", "<PUBLIC/>");
    TTestEditor& editor = *Make("MODE=PLAN");
    mub2::Tfrm_BudgetSetup& setup = *editor.EditorSetup();
    mub2::TTfr_ProfileSetup& profiles = *setup.fr_ProfileSetup;
    EXPECT_EQ(profiles.SysParam(), "TTestEditor.profiles");
    setup.cbxNegativeAmtColor->SetSelected(vcl::clRed);
    Check(*setup.fr_GridSetupList, "KVR_CODE_LU", false);
    // The answer for the name prompt has to be in place before the action runs, since adding a
    // profile asks for it.
    UI().AnswerInput("Красный");
    profiles.actAdd->Execute();
    EXPECT_EQ(setup.NegativeAmtColor(), vcl::clRed) << "adding applies the dialog first";
    EXPECT_NE(profiles.GetParams().find("NegativeAmtColor=255"), String::npos) << profiles.GetParams();
    // Back to the defaults, then the profile again.
    setup.RestoreDefaults();
    setup.Apply();
    // Confirms that the defaults really took hold; otherwise the hidden column after actApply
    // might be left over from the first Apply.
    ASSERT_TRUE(ColumnVisible(editor, "KVR_CODE_LU"));
    profiles.actApply->Execute();
    EXPECT_EQ(setup.NegativeAmtColor(), vcl::clRed);
    EXPECT_EQ(setup.cbxNegativeAmtColor->Selected(), vcl::clRed);
    EXPECT_FALSE(ColumnVisible(editor, "KVR_CODE_LU"));
    // A profile without a colour gives the default colour.
    UI().AnswerInput("Без цвета");
    profiles.Add("GroupMode=False");
    // A double click applies the selected profile, as actApply does.
    profiles.ListBox->DblClick();
    EXPECT_EQ(setup.NegativeAmtColor(), vcl::clWindowText);
    EXPECT_FALSE(ColumnVisible(editor, "KVR_CODE_LU")) << "what the profile does not say stays";
    // Saving the selected profile replaces its settings with the dialog's.
    UI().AnswerInput("Снова красный");
    setup.cbxNegativeAmtColor->SetSelected(vcl::clRed);
    profiles.actSave->Execute();
    // The selected profile held only GroupMode=False, so this text can only have come from the
    // save, which took red from the box without an earlier Apply.
    EXPECT_NE(profiles.GetParams().find("NegativeAmtColor=255"), String::npos);
    EXPECT_TRUE(Server().RequestsOf("PUBLIC").empty()) << "nothing is written before the form closes";
    editor.Close();
    ASSERT_EQ(Server().RequestsOf("PUBLIC").size(), 1u);
    // A second Close with no change in between must send nothing more, so the count stays at one.
    editor.Close();
    EXPECT_EQ(Server().RequestsOf("PUBLIC").size(), 1u) << "written once";
}

}  // namespace
