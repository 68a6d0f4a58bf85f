// The base setup dialog of line editors: what the editor hands it and reads back, and the grid
// page's column visibility.
#include "sorpack/StdEditorSetup_Form.h"

#include <gtest/gtest.h>

namespace {

using rtl::String;
using sor::Tfrm_StdEditorSetup;

// Form owns the tree, the grid and the dialog, so freeing it in the destructor releases all of
// them. It must stay the first member, because members are initialised in declaration order and
// the other three take it as owner.
struct StdEditorSetupTest : ::testing::Test {
    StdEditorSetupTest()
        : Form(vcl::Create<vcl::TForm>(nullptr)),
          Tree(vcl::Create<qv::TQvCategoryTree>(Form)),
          Grid(vcl::Create<ril::TNDBGrid>(Form)),
          Dialog(vcl::Create<Tfrm_StdEditorSetup>(Form)) {}
    ~StdEditorSetupTest() override { Form->Free(); }

    vcl::TForm* Form;
    qv::TQvCategoryTree* Tree;
    ril::TNDBGrid* Grid;
    Tfrm_StdEditorSetup* Dialog;
};

TEST_F(StdEditorSetupTest, InitTakesWhatTheEditorGivesAndShowsThePagesOfItsModes) {
    // The doubled semicolon is deliberate: the empty entry is kept, so the list has four items and
    // later positions do not shift. Only two modes are passed, so the other two pages are hidden.
    Dialog->Init(Tree, Grid, "Software\\Forms\\TEditorPlan", "Q1_AMT;Q2_AMT;;PLAN_AMT1", "BUDGET_ID",
                 {sor::esmColumns, sor::esmCategories});
    EXPECT_EQ(Dialog->Tree(), Tree);
    EXPECT_EQ(Dialog->Grid(), Grid);
    EXPECT_EQ(Dialog->fr_GridSetupList->Grid(), Grid);
    EXPECT_EQ(Dialog->RegistryKey(), "Software\\Forms\\TEditorPlan");
    EXPECT_EQ(Dialog->RootCategory(), "BUDGET_ID");
    EXPECT_EQ(Dialog->FieldList().ToStringArray(),
              (rtl::TStringDynArray{"Q1_AMT", "Q2_AMT", "", "PLAN_AMT1"}));
    EXPECT_FALSE(Dialog->tbsOther->TabVisible());
    EXPECT_TRUE(Dialog->tbsGrid->TabVisible());
    EXPECT_TRUE(Dialog->tbsCategories->TabVisible());
    EXPECT_FALSE(Dialog->tbsGroupping->TabVisible());
    // Freed ahead of its owner; the form drops it from its components, so the destructor does not
    // free it twice.
    Tree->Free();
    EXPECT_EQ(Dialog->Tree(), nullptr) << "a freed tree is forgotten";
}

TEST_F(StdEditorSetupTest, TheUsersAutoLoadLevelTakesThePlaceOfTheDefault) {
    EXPECT_EQ(Dialog->AutoLoadLevel(), 0);
    Dialog->SetDefaultAutoLoadLevel(2);
    EXPECT_EQ(Dialog->AutoLoadLevel(), 2);
    // Zero is a real choice and overrides the default of 2, whereas a negative level such as -5
    // means no choice and brings the default back.
    Dialog->SetAutoLoadLevel(0);
    EXPECT_EQ(Dialog->AutoLoadLevel(), 0);
    Dialog->SetAutoLoadLevel(-5);
    EXPECT_EQ(Dialog->AutoLoadLevel(), 2);
}

TEST_F(StdEditorSetupTest, AvailableCategoriesAreACopy) {
    Tree->AddCategory("BUDGET_ID", "Бюджет", 0, 0);
    Tree->AddCategory("KFSR_CODE", "КФСР", 1, 1);
    Dialog->SetAvailableCategories(Tree->Categories());
    // Removes KFSR_CODE from the tree only; the dialog must still hold both entries.
    Tree->Categories().Delete(1);
    ASSERT_EQ(Dialog->AvailableCategories().size(), 2u);
    EXPECT_EQ(Dialog->AvailableCategories()[1].Key, "KFSR_CODE");
    EXPECT_EQ(Dialog->AvailableCategories()[1].ImageIndex, 1);
}

TEST_F(StdEditorSetupTest, ColumnVisibilityFollowsTheColumnsOwnFlagAndTheEditorsCheck) {
    ril::TNColumn& plain = Grid->AddColumn("Q1_AMT");
    ril::TNColumn& change = Grid->AddColumn("DQ1_AMT");
    ril::TNColumn& hidden = Grid->AddColumn("NOTE");
    hidden.SetColumnVisible(false);
    sor::Tfr_GridSetupList& page = *Dialog->fr_GridSetupList;
    page.SetGrid(Grid);
    EXPECT_TRUE(page.CanColumnBeVisible(&plain)) << "without handlers every column may be shown";
    EXPECT_TRUE(page.CanColumnBeInvisible(&plain));
    bool changeMode = false;
    // The handler can only turn visibility off. It captures changeMode by reference, so a later
    // change is seen the next time the page asks.
    page.OnCheckColumnVisible = [&](ril::TNColumn* Column, bool& Vis) {
        if (Column->FieldName()[0] == 'D' && !changeMode) Vis = false;
    };
    page.OnCanColumnBeInvisible = [](ril::TNColumn* Column) { return Column->FieldName() != "Q1_AMT"; };
    // A column is shown when its own flag is on and the handler does not object: Q1_AMT passes
    // both, DQ1_AMT is refused by the handler, NOTE fails on its own flag.
    page.CanVisibleChanged();
    EXPECT_TRUE(plain.Visible());
    EXPECT_FALSE(change.Visible());
    EXPECT_FALSE(hidden.Visible());
    changeMode = true;
    // Changing the mode touches no column by itself; this call makes the page ask again.
    page.CanVisibleChanged();
    EXPECT_TRUE(change.Visible());
    EXPECT_FALSE(hidden.Visible()) << "a column the user hid stays hidden";
    EXPECT_FALSE(page.CanColumnBeInvisible(&plain));
}

TEST_F(StdEditorSetupTest, GroupModeAndGroupFields) {
    EXPECT_FALSE(Dialog->GroupMode());
    Dialog->SetGroupMode(true);
    EXPECT_TRUE(Dialog->GroupMode());
    // GroupFields gives access to the dialog's own list, so text set here is still there on the
    // next call.
    Dialog->GroupFields().SetDelimitedText("KFSR_CODE;KCSR_CODE");
    EXPECT_EQ(Dialog->GroupFields().Count(), 2);
    EXPECT_EQ(Dialog->GroupFields().DelimitedText(), "KFSR_CODE;KCSR_CODE");
}

}  // namespace
