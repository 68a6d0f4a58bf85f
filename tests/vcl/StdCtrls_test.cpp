/*
 * Exercises the standard controls without a screen: check box, edit, memo, label, button, combo
 * box and list box. A typical test sets a control up from code, attaches handlers that count or
 * log, and then acts either as the program, through setters, or as the user, through calls such as
 * UserClick, TypeText and SelectItem. Which of the two runs an event differs by control: a check
 * box runs OnClick for both, while a combo box or list box stays silent when code sets its index.
 * Handlers are therefore attached after any setup that would itself run them.
 */
#include "vcl/StdCtrls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vcl/Builder.h"
#include "vcl/Forms.h"

namespace {

using namespace vcl;

// Reaches the protected clicks-disabled flag of a check box.
class TCrackCheckBox : public TCheckBox {
public:
    // Naming the member through the derived class gives access to it, and the resulting pointer
    // can be applied to a plain TCheckBox, so the tests need no box of a special class.
    static void SwitchClicks(TCheckBox& Box, bool Disabled) {
        (Box.*&TCrackCheckBox::SetClicksDisabled)(Disabled);
    }
};

TEST(CheckBox, OnClickRunsWhenTheStateChangesFromCodeOrUser) {
    struct TCase {
        const char* What;
        TCheckBoxState From;
        std::function<void(TCheckBox&)> Act;
        TCheckBoxState To;
        int Clicks;
    };
    // Each case acts once on a box in state From and gives the final state and the number of
    // clicks. Setting the state a box already has runs no click, and a user's click turns a grayed
    // box to checked.
    const TCase cases[] = {
        {"checked from code", cbUnchecked, [](TCheckBox& b) { b.SetChecked(true); }, cbChecked, 1},
        {"same state from code", cbChecked, [](TCheckBox& b) { b.SetChecked(true); }, cbChecked, 0},
        {"unchecked from code", cbChecked, [](TCheckBox& b) { b.SetChecked(false); }, cbUnchecked, 1},
        {"grayed from code", cbChecked, [](TCheckBox& b) { b.SetState(cbGrayed); }, cbGrayed, 1},
        {"grayed to unchecked", cbGrayed, [](TCheckBox& b) { b.SetChecked(false); }, cbUnchecked, 1},
        {"user checks", cbUnchecked, [](TCheckBox& b) { b.UserClick(); }, cbChecked, 1},
        {"user unchecks", cbChecked, [](TCheckBox& b) { b.UserClick(); }, cbUnchecked, 1},
        {"user on grayed", cbGrayed, [](TCheckBox& b) { b.UserClick(); }, cbChecked, 1},
        {"user on a disabled box", cbUnchecked,
         [](TCheckBox& b) {
             // The user's click has no effect on a disabled box, so neither the state nor the
             // count changes.
             b.SetEnabled(false);
             b.UserClick();
         },
         cbUnchecked, 0},
        {"clicks disabled", cbUnchecked,
         [](TCheckBox& b) {
             // The state still changes while clicks are disabled; just the event is held back.
             TCrackCheckBox::SwitchClicks(b, true);
             b.SetChecked(true);
             TCrackCheckBox::SwitchClicks(b, false);
         },
         cbChecked, 0},
        {"without its click", cbUnchecked, [](TCheckBox& b) { b.SetStateWithoutClick(cbGrayed); }, cbGrayed,
         0},
        {"clicks run again after a change without its click", cbUnchecked,
         [](TCheckBox& b) {
             // The silent change must not leave clicks switched off, so the SetChecked after it
             // counts as one.
             b.SetStateWithoutClick(cbChecked);
             b.SetChecked(false);
         },
         cbUnchecked, 1},
        {"clicks disabled before a change without its click stay disabled", cbUnchecked,
         [](TCheckBox& b) {
             // The reverse of the case before: SetStateWithoutClick has to leave the flag as it
             // found it. If it switched clicks on again at its end, the following SetChecked would
             // be counted.
             TCrackCheckBox::SwitchClicks(b, true);
             b.SetStateWithoutClick(cbChecked);
             b.SetChecked(false);
             TCrackCheckBox::SwitchClicks(b, false);
         },
         cbUnchecked, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        TForm form(nullptr);
        auto* box = new TCheckBox(&form);
        box->SetParent(&form);
        // Comes before OnClick is attached, so reaching the starting state is not counted.
        box->SetState(c.From);
        int clicks = 0;
        box->OnClick = [&](TObject* Sender) {
            EXPECT_EQ(Sender, box);
            ++clicks;
        };
        c.Act(*box);
        EXPECT_EQ(box->State(), c.To);
        EXPECT_EQ(clicks, c.Clicks);
    }
}

TEST(CheckBox, AllowGrayedPutsTheGrayedStateBetween) {
    TCheckBox box(nullptr);
    box.SetAllowGrayed(true);
    std::vector<TCheckBoxState> seen;
    // The handler records the state it sees, which shows that the new state is in place before the
    // event runs.
    box.OnClick = [&](TObject*) { seen.push_back(box.State()); };
    box.Toggle();
    box.Toggle();
    box.Toggle();
    EXPECT_EQ(seen, (std::vector<TCheckBoxState>{cbGrayed, cbChecked, cbUnchecked}));
}

TEST(CheckBox, NoClickWhileTheResourceIsRead) {
    // A box checked by its resource does not run the handler that the resource also binds.
    struct TBoxForm : TForm {
        explicit TBoxForm(TComponent* AOwner) : TForm(AOwner) {}
        TCheckBox* chk = nullptr;
        int Clicks = 0;
        void chkClick(TObject*) { ++Clicks; }

    protected:
        // Create runs this while it builds the form, so chk is set by the time Create returns.
        void ReadResource() override {
            TBuilder b(*this);
            b.Create<TCheckBox>(this, this, "chk", &chk, [this](TCheckBox& c) {
                // The handler is bound before the box is checked: without the suppression during
                // reading, SetChecked would raise Clicks to 1.
                c.OnClick = Method(this, &TBoxForm::chkClick);
                c.SetChecked(true);
            });
        }
    };
    TBoxForm* form = Create<TBoxForm>(nullptr);
    EXPECT_TRUE(form->chk->Checked());
    EXPECT_EQ(form->Clicks, 0);
    // Once the form is built, a change from code runs the handler again.
    form->chk->SetChecked(false);
    EXPECT_EQ(form->Clicks, 1);
    form->Free();
}

TEST(Edit, OnChangeRunsWhenTheTextChanges) {
    TEdit edit(nullptr);
    std::vector<std::string> seen;
    edit.OnChange = [&](TObject*) { seen.push_back(edit.Text()); };
    edit.SetText("abc");
    edit.SetText("abc");
    // The caption and the text of an edit are the same value, so this is a change too. The
    // repeated "abc" before it is not.
    edit.SetCaption("x");
    edit.Clear();
    EXPECT_EQ(seen, (std::vector<std::string>{"abc", "x", ""}));
}

TEST(Edit, TypingReplacesTheSelectionWithinMaxLength) {
    TEdit edit(nullptr);
    edit.SetText("0102");
    int changes = 0;
    edit.OnChange = [&](TObject*) { ++changes; };
    // Selects the third character of "0102". Positions count characters, so the two-byte "ж" that
    // replaces it moves the caret by one, to 3.
    edit.SetSelStart(2);
    edit.SetSelLength(1);
    EXPECT_EQ(edit.SelText(), "0");
    edit.TypeText("ж");
    EXPECT_EQ(edit.Text(), "01ж2");
    EXPECT_EQ(edit.SelStart(), 3);
    EXPECT_TRUE(edit.Modified());
    edit.SetMaxLength(5);
    edit.SelectAll();
    edit.SetSelLength(0);
    edit.SetSelStart(4);
    // Four characters are there and five are allowed: "7" goes in, "8" and "9" are dropped.
    edit.TypeText("789");
    EXPECT_EQ(edit.Text(), "01ж27");
    // KeyPress takes the key by reference, since a handler may change it, so a variable is needed.
    char32_t back = 8;
    edit.KeyPress(back);
    EXPECT_EQ(edit.Text(), "01ж2");
    char32_t enter = '\r';
    edit.KeyPress(enter);  // not text in a one-line edit
    EXPECT_EQ(edit.Text(), "01ж2");
    // The "ж", the "7" and the backspace; the dropped keys do not count.
    EXPECT_EQ(changes, 3);
}

TEST(Edit, ReadOnlyAndDroppedKeysLeaveTheText) {
    TEdit edit(nullptr);
    // The handler sees each key before the edit does: 0 drops it, another value takes its place.
    edit.OnKeyPress = [](TObject*, char32_t& Key) {
        if (Key == 'x') Key = 0;
        if (Key == 'a') Key = 'A';
    };
    edit.TypeText("axb");
    EXPECT_EQ(edit.Text(), "Ab");
    edit.SetReadOnly(true);
    edit.TypeText("c");
    EXPECT_EQ(edit.Text(), "Ab");
    // Read-only stops the user, not the program, and a text set by code also resets Modified.
    edit.SetText("set by code");
    EXPECT_EQ(edit.Text(), "set by code");
    EXPECT_FALSE(edit.Modified());
}

TEST(Edit, UndoGoesBackOneChangeAndCodeClearsIt) {
    TEdit edit(nullptr);
    edit.SetText("01");
    EXPECT_FALSE(edit.CanUndo());
    edit.SetSelStart(2);
    edit.TypeText("0");
    EXPECT_TRUE(edit.CanUndo());
    edit.ClearUndo();  // the accepted text becomes what an undo returns to
    // "010" is the text that ClearUndo accepted, so the undo below returns there and not to "01".
    // There is one step, which Undo swaps with the current text.
    edit.TypeText("2");
    EXPECT_EQ(edit.Text(), "0102");
    edit.Undo();
    EXPECT_EQ(edit.Text(), "010");
    edit.Undo();  // a second undo redoes
    EXPECT_EQ(edit.Text(), "0102");
    edit.SetText("reset");
    EXPECT_FALSE(edit.CanUndo());
    // With nothing to undo, the call leaves the text alone.
    edit.Undo();
    EXPECT_EQ(edit.Text(), "reset");
}

TEST(Memo, LinesAreAViewOfTheText) {
    TMemo memo(nullptr);
    int changes = 0;
    memo.OnChange = [&](TObject*) { ++changes; };
    memo.SetText("first\r\nsecond\nthird");
    ASSERT_EQ(memo.Lines().Count(), 3);
    EXPECT_EQ(memo.Lines()[1], "second");
    // "third" has no break after it, so Add puts one before the new line and another after it. A
    // rich edit differs: there a line added in this position gets no break at its end.
    memo.Lines().Add("fourth");
    EXPECT_EQ(memo.Text(), "first\nsecond\nthird\nfourth\n");
    memo.Lines().SetStrings(0, "1st");
    memo.Lines().Delete(1);
    EXPECT_EQ(memo.Text(), "1st\nthird\nfourth\n");
    changes = 0;
    memo.Lines().SetText("a\nb\nc");  // one change for a whole text
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(memo.Lines().Count(), 3);
    memo.Lines().Clear();
    EXPECT_EQ(memo.Text(), "");
    EXPECT_THROW(memo.Lines().Delete(0), rtl::EStringListError);
    memo.TypeText("x");
    // Unlike in a one-line edit, Enter is text here and starts a new line.
    char32_t enter = '\r';
    memo.KeyPress(enter);
    memo.TypeText("y");
    EXPECT_EQ(memo.Lines().Count(), 2);
    EXPECT_EQ(memo.Lines()[1], "y");
}

TEST(Label, AutoSizeFollowsTheShownCaption) {
    TLabel label(nullptr);
    label.SetLeft(100);
    label.SetCaption("&Дата:");
    // The "&" marks the access key and is not shown, so it adds no width.
    EXPECT_EQ(label.Width(), 5 * 8);  // "Дата:" in the default fixed-pitch measure
    EXPECT_EQ(label.Height(), 16);
    label.SetCaption("");
    // An empty caption still takes the width of one character.
    EXPECT_EQ(label.Width(), 8);
    label.SetAlignment(taRightJustify);
    label.SetCaption("a&&b");  // "a&b"
    EXPECT_EQ(label.Width(), 24);
    // A right-aligned label keeps its right edge at 100 + 8 = 108: growing to 24 pixels moves its
    // left side to 84.
    EXPECT_EQ(label.Left() + label.Width(), 108);
    label.SetAutoSize(false);
    label.SetCaption("much longer");
    // Without AutoSize the width stays as the last caption left it.
    EXPECT_EQ(label.Width(), 24);
}

TEST(Label, FocusControlIsClearedWhenTheControlGoes) {
    TForm form(nullptr);
    auto* label = new TLabel(&form);
    // The edit has no owner, so the form does not delete it a second time, and the label has to
    // learn of its end without their sharing an owner.
    auto* edit = new TEdit(nullptr);
    label->SetFocusControl(edit);
    delete edit;
    EXPECT_EQ(label->FocusControl(), nullptr);
}

TEST(Button, AClickGivesTheFormItsModalResult) {
    TForm form(nullptr);
    auto* ok = new TButton(&form);
    ok->SetParent(&form);
    ok->SetModalResult(mrOk);
    auto* plain = new TButton(&form);
    plain->SetParent(&form);
    ok->UserClick();
    EXPECT_EQ(form.ModalResult(), mrOk);
    // A button without a modal result of its own overwrites the earlier mrOk with mrNone.
    plain->UserClick();
    EXPECT_EQ(form.ModalResult(), mrNone);
}

TEST(ComboBox, CodeSetsSilentlyAndTheUserRunsTheEvents) {
    TForm form(nullptr);
    auto* combo = new TComboBox(&form);
    combo->SetParent(&form);
    for (const char* s : {"равен", "начинается с", "оканчивается на", "содержит"}) combo->Items().Add(s);
    std::vector<std::string> log;
    combo->OnClick = [&](TObject*) { log.push_back("click " + combo->Text()); };
    combo->OnChange = [&](TObject*) { log.push_back("change " + combo->Text()); };
    combo->SetItemIndex(0);
    EXPECT_EQ(combo->Text(), "равен");
    // There are four items, so 7 is out of range: the combo box ends up with no selection and an
    // empty text.
    combo->SetItemIndex(7);
    EXPECT_EQ(combo->ItemIndex(), -1);
    EXPECT_EQ(combo->Text(), "");
    EXPECT_TRUE(log.empty());
    // The user's choice runs OnClick first, then OnChange, and the new text is in place for both.
    combo->SelectItem(3);
    EXPECT_EQ(log, (std::vector<std::string>{"click содержит", "change содержит"}));
    log.clear();
    // Typed text that equals an item selects it, and other text selects none. Neither runs
    // OnClick.
    combo->EnterText("начинается с");
    EXPECT_EQ(combo->ItemIndex(), 1);
    combo->EnterText("другое");
    EXPECT_EQ(combo->ItemIndex(), -1);
    EXPECT_EQ(log, (std::vector<std::string>{"change начинается с", "change другое"}));
    combo->Items().Clear();
    EXPECT_EQ(combo->ItemIndex(), -1);
}

TEST(ComboBox, ADropDownListShowsOnlyItsItems) {
    TComboBox combo(nullptr);
    combo.SetStyle(csDropDownList);
    combo.Items().Add("Январь");
    combo.Items().Add("Февраль");
    // The match ignores case, Cyrillic included, and the text shown is the item's own spelling.
    combo.SetText("ФЕВРАЛЬ");
    EXPECT_EQ(combo.ItemIndex(), 1);
    EXPECT_EQ(combo.Text(), "Февраль");
    // A text that matches no item is ignored, and the selection stays.
    combo.SetText("Март");
    EXPECT_EQ(combo.ItemIndex(), 1);
    // Deleting the selected item leaves nothing to show.
    combo.Items().Delete(1);
    EXPECT_EQ(combo.Text(), "");
}

TEST(ListBox, TheUsersPickRunsOnClick) {
    TForm form(nullptr);
    auto* list = new TListBox(&form);
    list->SetParent(&form);
    list->Items().Add("Профиль 1");
    list->Items().Add("Профиль 2");
    int clicks = 0;
    list->OnClick = [&](TObject*) { ++clicks; };
    list->SetItemIndex(1);
    EXPECT_EQ(clicks, 0);
    list->SelectItem(0);
    EXPECT_EQ(list->ItemIndex(), 0);
    EXPECT_EQ(clicks, 1);
    // An index past the last item is ignored and the selection stays at 0, whereas clearing the
    // list resets it to -1.
    list->SelectItem(5);
    EXPECT_EQ(list->ItemIndex(), 0);
    list->Clear();
    EXPECT_EQ(list->ItemIndex(), -1);
}

TEST(ListBox, SelectionFollowsItemIndexUnlessSeveralItemsMayBeSelected) {
    TForm form(nullptr);
    auto* list = new TListBox(&form);
    list->SetParent(&form);
    for (const char* item : {"Январь", "Февраль", "Март"}) list->Items().Add(item);
    // One selected item: ItemIndex's.
    EXPECT_FALSE(list->Selected(0));
    list->SetItemIndex(1);
    EXPECT_TRUE(list->Selected(1));
    // With single selection, selecting an item moves ItemIndex to it and so deselects item 1.
    list->SetSelected(2, true);
    EXPECT_EQ(list->ItemIndex(), 2);
    EXPECT_FALSE(list->Selected(1));
    list->SetSelected(1, false);  // not the selected one: nothing changes
    EXPECT_EQ(list->ItemIndex(), 2);
    // Deselecting the selected item leaves none, which ItemIndex shows as -1.
    list->SetSelected(2, false);
    EXPECT_EQ(list->ItemIndex(), -1);
    // Reading or setting the selection is strict about the range, here 0 to 2, where SelectItem
    // ignores a wrong index.
    EXPECT_THROW(list->Selected(3), EListError);
    EXPECT_THROW(list->SetSelected(-1, true), EListError);

    // Several: each item its own flag; ItemIndex only focuses.
    list->SetMultiSelect(true);
    list->SetItemIndex(0);
    EXPECT_FALSE(list->Selected(0));
    list->SetSelected(0, true);
    list->SetSelected(2, true);
    EXPECT_TRUE(list->Selected(0));
    EXPECT_FALSE(list->Selected(1));
    EXPECT_TRUE(list->Selected(2));
    // Clears the flags of items 0 and 2, set from code above.
    list->SelectItem(1);  // the user's plain click selects that item alone
    EXPECT_FALSE(list->Selected(0));
    EXPECT_TRUE(list->Selected(1));
    EXPECT_FALSE(list->Selected(2));
    list->Clear();
    // An item added after Clear starts unselected.
    list->Items().Add("Апрель");
    EXPECT_FALSE(list->Selected(0));
}

}  // namespace
