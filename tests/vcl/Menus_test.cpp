/*
 * Checks short-cut text, the item tree of a pop-up menu, and what a click or a pop-up sets off.
 * Items have two ties: the form owns them, and a parent item or the menu's root holds them in
 * order. The tests keep these apart, because taking an item out of its parent leaves it with its
 * owner, while freeing an item, its parent or the menu removes it from both.
 */
#include "vcl/Menus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

namespace {

using namespace vcl;

TEST(ShortCuts, TextAndKeysGoBothWays) {
    struct TCase {
        const char* Text;
        TShortCut Value;
    };
    // These spellings are the ones ShortCutToText produces, with modifiers in the order Shift,
    // Ctrl, Alt, so each survives the round trip. Function keys count up from VK_F1, which makes
    // F9 VK_F1 + 8.
    const TCase cases[] = {
        {"Ctrl+N", static_cast<TShortCut>('N' | scCtrl)},
        {"F9", VK_F1 + 8},
        {"Ctrl+F9", static_cast<TShortCut>((VK_F1 + 8) | scCtrl)},
        {"Shift+Del", static_cast<TShortCut>(VK_DELETE | scShift)},
        {"Ctrl+Ins", static_cast<TShortCut>(VK_INSERT | scCtrl)},
        {"Shift+Ctrl+Alt+Enter", static_cast<TShortCut>(VK_RETURN | scShift | scCtrl | scAlt)},
        {"F12", VK_F12},
        {"Esc", VK_ESCAPE},
        {"Ctrl+0", static_cast<TShortCut>('0' | scCtrl)},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(TextToShortCut(c.Text), c.Value) << c.Text;
        EXPECT_EQ(ShortCutToText(c.Value), c.Text) << c.Text;
    }
    // Reading is looser than writing: letter case and the order of the modifiers do not matter.
    EXPECT_EQ(TextToShortCut("ctrl+n"), TextToShortCut("Ctrl+N"));
    EXPECT_EQ(TextToShortCut("Alt+Shift+X"), static_cast<TShortCut>('X' | scAlt | scShift));
    // Text that names no key gives 0 as a whole: a modifier without a key, two letters, an unknown
    // modifier, or a function key past F12.
    for (const char* bad : {"", "Ctrl+", "Ctrl+NN", "Hyper+N", "F13"})
        EXPECT_EQ(TextToShortCut(bad), 0) << bad;
    EXPECT_EQ(ShortCutToText(0), "");
    EXPECT_EQ(ShortCut('S', {ssCtrl, ssShift}), static_cast<TShortCut>('S' | scCtrl | scShift));
    rtl::Word key = 0;
    TShiftState shift;
    ShortCutToKey(TextToShortCut("Alt+Left"), key, shift);
    EXPECT_EQ(key, VK_LEFT);
    EXPECT_TRUE(shift == TShiftState{ssAlt});
}

// The form owns the menu and the items, so deleting it cleans up whatever a test leaves behind.
// Form must stay declared before Menu, whose initializer uses it. A test may delete the menu or an
// item itself, since a freed component leaves its owner's list and is not freed twice.
struct TMenuFixture : ::testing::Test {
    TForm* Form = new TForm(nullptr);
    TPopupMenu* Menu = new TPopupMenu(Form);
    // Without a Parent the item goes to the end of the menu's top level.
    TMenuItem* Item(const std::string& Name, const std::string& Caption, TMenuItem* Parent = nullptr) {
        auto* item = new TMenuItem(Form);
        item->SetName(Name);
        item->SetCaption(Caption);
        (Parent ? Parent : Menu->Items())->Add(item);
        return item;
    }
    ~TMenuFixture() override { delete Form; }
};

TEST_F(TMenuFixture, ItemsFormATreeUnderTheMenu) {
    TMenuItem* fileNew = Item("mniFileNew", "Новый");
    TMenuItem* line = Item("mniN1", "-");
    TMenuItem* edit = Item("mniEdit", "Правка");
    TMenuItem* cut = Item("mniEditCut", "Вырезать", edit);
    ASSERT_EQ(Menu->Items()->Count(), 3);
    EXPECT_TRUE(line->IsLine());
    EXPECT_EQ(cut->Parent(), edit);
    EXPECT_EQ(cut->GetParentMenu(), Menu);
    // A top-level item reports the menu as its parent component, not the root item that really
    // holds it.
    EXPECT_EQ(fileNew->GetParentComponent(), Menu);
    EXPECT_EQ(cut->GetParentComponent(), edit);
    EXPECT_EQ(edit->MenuIndex(), 2);
    edit->SetMenuIndex(0);
    EXPECT_EQ(Menu->Items()->Items(0), edit);
    auto* copy = new TMenuItem(Form);
    Menu->Items()->Insert(1, copy);
    EXPECT_EQ(copy->MenuIndex(), 1);
    EXPECT_THROW(edit->Add(copy), EComponentError);  // already in the menu
    EXPECT_THROW(cut->Add(edit), EComponentError);   // into its own sub-item
    // The top level has four items by now, so 9 is out of range. The rejected item still belongs
    // to the form and goes with it.
    EXPECT_THROW(Menu->Items()->Insert(9, new TMenuItem(Form)), EListError);
}

TEST_F(TMenuFixture, FreeingItemsTakesThemOutWithTheirSubItems) {
    TMenuItem* edit = Item("mniEdit", "Правка");
    Item("mniEditCut", "Вырезать", edit);
    Item("mniEditCopy", "Копировать", edit);
    TMenuItem* other = Item("mniOther", "Другое");
    delete edit;
    // The sub-items are owned by the form, yet they go with the item that holds them.
    EXPECT_EQ(Menu->Items()->Count(), 1);
    EXPECT_EQ(Form->FindComponent("mniEditCut"), nullptr);
    EXPECT_EQ(Form->FindComponent("mniEditCopy"), nullptr);
    // Removing every added item, last to first, as the rich-text frame does with its placeholders.
    for (int i = 0; i < 3; ++i) Item("mniAddedItem" + std::to_string(i), "ph");
    // Freeing an item moves those after it down by one, so counting from the end keeps the indexes
    // still to be visited valid.
    for (int i = Menu->Items()->Count() - 1; i >= 0; --i) {
        TMenuItem* item = Menu->Items()->Items(i);
        // rfind with position 0 can match only at the start, which makes this a prefix test.
        if (item->Name().rfind("mniAddedItem", 0) == 0) item->Free();
    }
    EXPECT_EQ(Menu->Items()->Count(), 1);
    EXPECT_EQ(Menu->Items()->Items(0), other);
    // Delete and Remove take an item out without freeing it.
    Menu->Items()->Remove(other);
    EXPECT_EQ(other->Parent(), nullptr);
    EXPECT_EQ(Form->FindComponent("mniOther"), other);
    EXPECT_THROW(Menu->Items()->Remove(other), EComponentError);
    Menu->Items()->Add(other);
    Menu->Items()->Clear();
    // Unlike Remove, Clear frees the items it takes out.
    EXPECT_EQ(Form->FindComponent("mniOther"), nullptr);
}

TEST_F(TMenuFixture, FreeingTheMenuFreesItsItems) {
    Item("a", "A");
    // The inner call runs first: c goes to the top level and b under it, so the menu must free a
    // nested item as well.
    Item("b", "B", Item("c", "C"));
    delete Menu;
    // The menu and all three items were the form's only components.
    EXPECT_EQ(Form->ComponentCount(), 0);
}

TEST_F(TMenuFixture, ClickChecksRadioItemsAndRunsTheHandler) {
    TMenuItem* a = Item("a", "A");
    TMenuItem* b = Item("b", "B");
    TMenuItem* c = Item("c", "C");
    for (TMenuItem* i : {a, b, c}) {
        i->SetRadioItem(true);
        i->SetAutoCheck(true);
    }
    // Moves c out of the group that a and b share, so checking b clears a and leaves c alone.
    c->SetGroupIndex(2);
    std::vector<std::string> clicked;
    // The item is captured by value because the loop variable changes; the log is shared by
    // reference.
    for (TMenuItem* i : {a, b, c}) i->OnClick = [&clicked, i](TObject*) { clicked.push_back(i->Name()); };
    a->Click();
    c->Click();
    b->Click();
    EXPECT_FALSE(a->Checked());
    EXPECT_TRUE(b->Checked());
    EXPECT_TRUE(c->Checked());
    b->SetEnabled(false);
    // A click on a disabled item does not reach the handler, so "b" is logged only once.
    b->Click();
    EXPECT_EQ(clicked, (std::vector<std::string>{"a", "c", "b"}));
}

TEST_F(TMenuFixture, PopupRunsOnPopupAndUpdatesTheItemsActions) {
    auto* list = new TActionList(Form);
    auto* action = new TAction(Form);
    action->SetActionList(list);
    action->SetCaption("Документы по строке");
    bool canShow = false;
    action->OnUpdate = [&](TObject*) { action->SetEnabled(canShow); };
    TMenuItem* item = Item("MenuItem4", "");
    item->SetAction(action);
    EXPECT_EQ(item->Caption(), "Документы по строке");
    auto* grid = new TEdit(Form);
    std::vector<std::string> log;
    Menu->OnPopup = [&](TObject* Sender) {
        canShow = static_cast<TPopupMenu*>(Sender)->PopupComponent() == grid;
        log.push_back(canShow ? "popup for grid" : "popup");
    };
    // No pop-up component is set yet, so OnPopup leaves canShow false and the action's update
    // disables the item.
    Menu->Popup(1, 2);
    EXPECT_FALSE(item->Enabled());
    Menu->SetPopupComponent(grid);
    // OnPopup has to run before the actions are updated: it turns canShow on, and OnUpdate then
    // passes that through the action to the item in the same call. In the other order the item
    // would still be disabled here.
    Menu->Popup(10, 20);
    EXPECT_EQ(log, (std::vector<std::string>{"popup", "popup for grid"}));
    EXPECT_TRUE(item->Enabled());
    EXPECT_EQ(Menu->PopupX(), 10);
    // The menu only refers to the control, so it must drop the pointer when the control is freed.
    delete grid;
    EXPECT_EQ(Menu->PopupComponent(), nullptr);
    // A control's pop-up menu is forgotten when the menu goes.
    auto* edit = new TEdit(Form);
    edit->SetPopupMenu(Menu);
    delete Menu;
    EXPECT_EQ(edit->PopupMenu(), nullptr);
}

}  // namespace
