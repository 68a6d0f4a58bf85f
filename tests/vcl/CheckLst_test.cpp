/*
 * Checks that a check list box keeps text, object and check state together as one item, whatever
 * happens to its position. Changes go through Items(), the box's string list, while the check
 * state is read and set on the box by index. Dump flattens all three into one string per item, so
 * a whole box is compared at once. The last tests cover refused indexes and the difference between
 * setting a state from code and a user's click.
 */
#include "vcl/CheckLst.h"

#include <gtest/gtest.h>

#include <vector>

#include "rtl/Classes.h"
#include "vcl/Forms.h"

namespace {

using namespace vcl;

// Derives from rtl::TObject so that the list can carry it as an item's object and Dump can cast it
// back.
class TTag : public rtl::TObject {
public:
    explicit TTag(int V) : Value(V) {}
    int Value;
};

// "text:tag:checked" of every item, in order.
std::vector<String> Dump(const TCheckListBox& Box) {
    std::vector<String> out;
    for (Integer i = 0; i < Box.Count(); ++i) {
        // An item added without an object gives a null tag and prints "-". A grayed item prints 0,
        // the same as an unchecked one, because Checked is false for both.
        const auto* tag = dynamic_cast<const TTag*>(Box.Items().Objects(i));
        out.push_back(Box.Items()[i] + ":" + (tag ? std::to_string(tag->Value) : "-") + ":" +
                      (Box.Checked(i) ? "1" : "0"));
    }
    return out;
}

// The form owns the box and frees it, so Form must be declared before Box. The tags are plain
// members: the case loop clears the box and adds the same ones again, so the box must not free
// them.
struct CheckListBoxTest : ::testing::Test {
    CheckListBoxTest() : Form(nullptr), Box(new TCheckListBox(&Form)) { Box->SetParent(&Form); }
    TForm Form;
    TCheckListBox* Box;
    TTag A{1}, B{2}, C{3};
};

TEST_F(CheckListBoxTest, ItemsCarryTheirObjectAndStartUnchecked) {
    EXPECT_EQ(Box->Items().AddObject("Бета", &B), 0);
    EXPECT_EQ(Box->Items().AddObject("Альфа", &A), 1);
    Box->Items().Add("Гамма");
    EXPECT_EQ(Dump(*Box), (std::vector<String>{"Бета:2:0", "Альфа:1:0", "Гамма:-:0"}));
    Box->SetChecked(1, true);
    EXPECT_TRUE(Box->Checked(1));
    EXPECT_EQ(Box->State(1), cbChecked);
    Box->SetState(2, cbGrayed);
    EXPECT_FALSE(Box->Checked(2));
    Box->Clear();
    EXPECT_EQ(Box->Count(), 0);
}

TEST_F(CheckListBoxTest, TheCheckStateTravelsWithItsItem) {
    struct TCase {
        const char* What;
        std::function<void(TCheckListBox&)> Act;
        std::vector<String> Expected;
    };
    // The cases share one starting list: "Гамма:3:0", "Бета:2:1", "альфа:1:0". The sorted results
    // ignore case, since "альфа" comes before "Бета" although its small letter has the higher
    // code.
    const TCase cases[] = {
        {"sorting the items present",
         [](TCheckListBox& b) { b.SetSorted(true); },
         {"альфа:1:0", "Бета:2:1", "Гамма:3:0"}},
        {"deleting an item before it",
         [](TCheckListBox& b) { b.Items().Delete(0); },
         {"Бета:2:1", "альфа:1:0"}},
        {"inserting an item before it",
         [](TCheckListBox& b) { b.Items().Insert(0, "Дельта"); },
         {"Дельта:-:0", "Гамма:3:0", "Бета:2:1", "альфа:1:0"}},
        {"exchanging",
         [](TCheckListBox& b) { b.Items().Exchange(1, 2); },
         {"Гамма:3:0", "альфа:1:0", "Бета:2:1"}},
        {"moving", [](TCheckListBox& b) { b.Items().Move(1, 0); }, {"Бета:2:1", "Гамма:3:0", "альфа:1:0"}},
        {"renaming",
         [](TCheckListBox& b) { b.Items().SetStrings(1, "Бета2"); },
         {"Гамма:3:0", "Бета2:2:1", "альфа:1:0"}},
        {"renaming in a sorted box moves it",
         [](TCheckListBox& b) {
             b.SetSorted(true);
             // After sorting, index 1 is "Бета"; its new text belongs at the end, and tag 2 and
             // the check go there with it.
             b.Items().SetStrings(1, "Яблоко");
         },
         {"альфа:1:0", "Гамма:3:0", "Яблоко:2:1"}},
        {"adding to a sorted box after equal items",
         [](TCheckListBox& b) {
             b.SetSorted(true);
             // Equal to "Бета" apart from case, so it lands right behind it, with no object and
             // unchecked.
             b.Items().Add("бета");
         },
         {"альфа:1:0", "Бета:2:1", "бета:-:0", "Гамма:3:0"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        Box->Clear();
        // An earlier case may have left the box sorted, and then the additions below would not
        // keep their order and index 1 would not be sure to mean "Бета".
        Box->SetSorted(false);
        Box->Items().AddObject("Гамма", &C);
        Box->Items().AddObject("Бета", &B);
        Box->Items().AddObject("альфа", &A);
        Box->SetChecked(1, true);
        c.Act(*Box);
        EXPECT_EQ(Dump(*Box), c.Expected) << c.What;
    }
}

// A place given by index could break the sort order, so these calls raise and leave the list as it
// was.
TEST_F(CheckListBoxTest, ASortedBoxRefusesPlacesGivenByIndex) {
    Box->Items().Add("Б");
    Box->Items().Add("А");
    Box->SetSorted(true);
    EXPECT_THROW(Box->Items().Insert(0, "В"), rtl::EStringListError);
    EXPECT_THROW(Box->Items().Exchange(0, 1), rtl::EStringListError);
    EXPECT_THROW(Box->Items().Move(0, 1), rtl::EStringListError);
    EXPECT_EQ(Box->Count(), 2);
    EXPECT_EQ(Box->Items()[0], "А");
}

TEST_F(CheckListBoxTest, IndexesOutsideTheItemsRaise) {
    Box->Items().Add("А");
    // The box's own accessors raise EListError, while those of its string list raise
    // EStringListError.
    EXPECT_THROW(Box->Checked(1), EListError);
    EXPECT_THROW(Box->SetChecked(-1, true), EListError);
    EXPECT_THROW(Box->Items().Objects(1), rtl::EStringListError);
    EXPECT_THROW(Box->Items().Insert(3, "Б"), rtl::EStringListError);
}

TEST_F(CheckListBoxTest, TheUsersClickTogglesAndRunsOnClickCheck) {
    Box->Items().Add("А");
    Box->Items().Add("Б");
    int clicks = 0;
    Box->OnClickCheck = [&](rtl::TObject* Sender) {
        EXPECT_EQ(Sender, Box);
        ++clicks;
    };
    Box->SetChecked(0, true);
    EXPECT_EQ(clicks, 0) << "code sets the state without the event";
    Box->ClickCheck(0);
    EXPECT_FALSE(Box->Checked(0));
    Box->SetState(1, cbGrayed);
    // A click on a grayed item checks it.
    Box->ClickCheck(1);
    EXPECT_TRUE(Box->Checked(1));
    EXPECT_EQ(clicks, 2);
    // Unlike Checked, a click outside the items does not raise; it is ignored and runs no event.
    Box->ClickCheck(7);
    Box->SetEnabled(false);
    Box->ClickCheck(0);
    EXPECT_FALSE(Box->Checked(0));
    EXPECT_EQ(clicks, 2);
}

}  // namespace
