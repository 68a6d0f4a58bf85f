// The up-down: its position shown by its associate, the user's arrows from the associate's text.
#include <gtest/gtest.h>

#include "vcl/ComCtrls.h"
#include "vcl/StdCtrls.h"

namespace {

using namespace vcl;

// SetMin(1) lifts the position to 1, which the edit shows once it is attached. 99 is then limited
// to the maximum, 20, so the edit changes three times.
TEST(UpDown, TheAssociateShowsThePosition) {
    TEdit edit(nullptr);
    std::vector<String> texts;
    edit.OnChange = [&](rtl::TObject*) { texts.push_back(edit.Text()); };
    TUpDown up(nullptr);
    up.SetMin(1);
    up.SetMax(20);
    up.SetAssociate(&edit);
    up.SetPosition(12);
    EXPECT_EQ(edit.Text(), "12");
    up.SetPosition(99);
    EXPECT_EQ(up.Position(), 20);
    EXPECT_EQ(texts, (std::vector<String>{"1", "12", "20"}));
}

TEST(UpDown, ArrowsStepFromTheAssociatesText) {
    TEdit edit(nullptr);
    TUpDown up(nullptr);
    up.SetMax(10);
    up.SetAssociate(&edit);
    up.SetPosition(5);
    // The typed 8 replaces the position 5 as the starting point, so one step gives 9, not 6.
    edit.SetText("8");
    up.ClickButton(btNext);
    EXPECT_EQ(edit.Text(), "9");
    up.ClickButton(btNext);
    up.ClickButton(btNext);
    EXPECT_EQ(up.Position(), 10);
    up.SetWrap(true);
    up.ClickButton(btNext);
    EXPECT_EQ(up.Position(), 0);
    // Text that is no number leaves the position, 0, as the starting point; one step down wraps to
    // 10.
    edit.SetText("no number");
    up.ClickButton(btPrev);
    EXPECT_EQ(up.Position(), 10);
}

TEST(UpDown, ForgetsAnAssociateThatIsFreed) {
    auto* edit = new TEdit(nullptr);
    TUpDown up(nullptr);
    up.SetAssociate(edit);
    delete edit;
    EXPECT_EQ(up.Associate(), nullptr);
    // Without an associate the arrows step from the position itself, here 0 to 1.
    up.ClickButton(btNext);
    EXPECT_EQ(up.Position(), 1);
}

}  // namespace
