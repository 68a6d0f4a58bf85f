// Standard controls: labels, edits, memos, buttons, check boxes, combo boxes, list boxes, group
// boxes.
//
// Change events follow what the controls tell of themselves:
//  - an edit's OnChange runs whenever its text changes, from code or from the user;
//  - a check box's OnClick runs whenever its state changes, from code or from the user, except
//    while its clicks are disabled (ClicksDisabled, protected) and when SetStateWithoutClick sets it;
//  - a combo box runs OnClick and OnChange when the user picks an item and OnChange when the user
//    enters text; setting ItemIndex or Text from code runs neither;
//  - a list box runs OnClick when the user picks an item, not when ItemIndex is set from code.
//
// Edits keep one level of undo: the text before the last change made by the user or through
// SetSelText; setting Text from code clears it, and so does ClearUndo. Text positions (SelStart,
// SelLength) count characters (code points).
#pragma once

#include <memory>
#include <vector>

#include "rtl/Classes.h"
#include "vcl/Controls.h"

namespace vcl {

class TCustomLabel : public TGraphicControl {
public:
    explicit TCustomLabel(TComponent* AOwner) : TGraphicControl(AOwner) {}

    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    // An auto-sized label without word wrap takes the size of its caption (the caption of an empty
    // label is measured as one blank; a right-justified label keeps its right edge).
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value);
    // "&" marks the accelerator character and is not shown ("&&" shows "&").
    bool ShowAccelChar() const { return FShowAccelChar; }
    void SetShowAccelChar(bool Value);
    // The control that an accelerator of the label focuses.
    TWinControl* FocusControl() const { return FFocusControl; }
    void SetFocusControl(TWinControl* Value);

protected:
    void TextChanged() override { AdjustBounds(); }
    void FontChanged() override { AdjustBounds(); }
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void AdjustBounds();

private:
    TAlignment FAlignment = taLeftJustify;
    bool FAutoSize = true;
    bool FWordWrap = false;
    bool FShowAccelChar = true;
    TWinControl* FFocusControl = nullptr;
};

class TLabel : public TCustomLabel {
public:
    explicit TLabel(TComponent* AOwner) : TCustomLabel(AOwner) {}
};

class TCustomEdit : public TWinControl {
public:
    explicit TCustomEdit(TComponent* AOwner);

    // Blocks the user's typing; text set from code is taken.
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value) { FReadOnly = Value; }
    // The most characters the user can enter; 0 is no limit. Text set from code is not cut.
    Integer MaxLength() const { return FMaxLength; }
    void SetMaxLength(Integer Value) { FMaxLength = Value; }
    // Set by the user's changes, cleared when Text is set from code.
    bool Modified() const { return FModified; }
    void SetModified(bool Value) { FModified = Value; }

    Integer SelStart() const { return FSelStart; }
    void SetSelStart(Integer Value);
    Integer SelLength() const { return FSelLength; }
    void SetSelLength(Integer Value);
    String SelText() const;
    // Replaces the selection (an undoable change, limited by MaxLength) and puts the caret after it.
    void SetSelText(const String& Value);
    void SelectAll();
    void Clear() { SetText(String()); }

    bool CanUndo() const { return FCanUndo; }
    // Goes back to the text before the last change; a second Undo redoes it.
    void Undo();
    void ClearUndo();

    // A typed character: OnKeyPress, then, unless the key was dropped (0) or the edit is read-only,
    // it replaces the selection; backspace (8) deletes the selection or the character before the
    // caret; other control characters are not text (a memo takes Enter as a line break).
    void KeyPress(char32_t& Key) override;
    // Types Text character by character at the caret, as the user would; nothing on an edit the
    // user cannot reach.
    void TypeText(const String& Text);

    TNotifyEvent OnChange;

protected:
    void TextChanged() override;
    virtual void Change();
    // Control characters the edit takes as text.
    virtual bool AcceptsControlChar(char32_t) const { return false; }

private:
    void ReplaceSel(const String& Value);

    bool FReadOnly = false;
    Integer FMaxLength = 0;
    bool FModified = false;
    Integer FSelStart = 0;
    Integer FSelLength = 0;
    String FUndoText;
    bool FCanUndo = false;
};

class TEdit : public TCustomEdit {
public:
    explicit TEdit(TComponent* AOwner) : TCustomEdit(AOwner) {}
};

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

// A multi-line edit. Its Lines are a view of its text: lines end at "\r\n", "\n" or "\r", and
// lines written through Lines end with rtl::sLineBreak.
class TMemo : public TCustomEdit {
public:
    explicit TMemo(TComponent* AOwner);
    ~TMemo() override;

    rtl::TStrings& Lines() { return *FLines; }
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value) { FWordWrap = Value; }
    TScrollStyle ScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle Value) { FScrollBars = Value; }
    bool WantReturns() const { return FWantReturns; }
    void SetWantReturns(bool Value) { FWantReturns = Value; }
    bool WantTabs() const { return FWantTabs; }
    void SetWantTabs(bool Value) { FWantTabs = Value; }

protected:
    bool AcceptsControlChar(char32_t Key) const override {
        return (Key == '\r' && FWantReturns) || (Key == '\t' && FWantTabs);
    }

private:
    std::unique_ptr<rtl::TStrings> FLines;
    bool FWordWrap = true;
    TScrollStyle FScrollBars = ssNone;
    bool FWantReturns = true;
    bool FWantTabs = false;
};

class TButtonControl : public TWinControl {
public:
    explicit TButtonControl(TComponent* AOwner);

protected:
    // While set, changes of a check box's state run no OnClick.
    bool ClicksDisabled() const { return FClicksDisabled; }
    void SetClicksDisabled(bool Value) { FClicksDisabled = Value; }

private:
    bool FClicksDisabled = false;
};

class TButton : public TButtonControl {
public:
    explicit TButton(TComponent* AOwner) : TButtonControl(AOwner) {}

    // A click gives the button's form this modal result (mrNone too), then runs as any click.
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult Value) { FModalResult = Value; }
    // The button of Enter and of Escape.
    bool Default() const { return FDefault; }
    void SetDefault(bool Value) { FDefault = Value; }
    bool Cancel() const { return FCancel; }
    void SetCancel(bool Value) { FCancel = Value; }

    void Click() override;

private:
    TModalResult FModalResult = mrNone;
    bool FDefault = false;
    bool FCancel = false;
};

enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };

class TCheckBox : public TButtonControl {
public:
    explicit TCheckBox(TComponent* AOwner) : TButtonControl(AOwner) {}

    TCheckBoxState State() const { return FState; }
    // A new state runs OnClick (or the linked action) unless clicks are disabled.
    void SetState(TCheckBoxState Value);
    bool Checked() const { return FState == cbChecked; }
    void SetChecked(bool Value) { SetState(Value ? cbChecked : cbUnchecked); }
    // Takes the state with clicks disabled, so that no OnClick runs; the clicks-disabled flag is
    // put back afterwards, also when the change fails.
    void SetStateWithoutClick(TCheckBoxState Value);
    bool AllowGrayed() const { return FAllowGrayed; }
    void SetAllowGrayed(bool Value) { FAllowGrayed = Value; }

    // The next state: unchecked to checked (to grayed when AllowGrayed), checked to unchecked,
    // grayed to checked.
    void Toggle();
    // The user's click toggles the box.
    void UserClick() override;

protected:
    bool GetActionChecked() const override { return Checked(); }
    // The action's checked state is taken without running the click (which would run the action).
    void SetActionChecked(bool Value) override;

private:
    TCheckBoxState FState = cbUnchecked;
    bool FAllowGrayed = false;
};

enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };

class TComboBox : public TWinControl {
public:
    explicit TComboBox(TComponent* AOwner);
    ~TComboBox() override;

    rtl::TStringList& Items() { return FItems; }
    const rtl::TStringList& Items() const { return FItems; }
    // -1 when no item is selected (also when the selected item is gone).
    Integer ItemIndex() const;
    // An index outside the items selects none. The edit part shows the item's text.
    void SetItemIndex(Integer Value);
    TComboBoxStyle Style() const { return FStyle; }
    void SetStyle(TComboBoxStyle Value) { FStyle = Value; }
    Integer DropDownCount() const { return FDropDownCount; }
    void SetDropDownCount(Integer Value) { FDropDownCount = Value; }
    bool Sorted() const { return FItems.Sorted(); }
    void SetSorted(bool Value) { FItems.SetSorted(Value); }
    // A drop-down list selects the item of that text (ignoring case) and keeps its selection when
    // none has it; the other styles take the text as it is and keep the selection.
    void SetText(const String& Value) override;
    // Removes every item (numbered ones too) and the selection.
    void Clear();

    // Items that carry a number, as lists of kinds or directions keep their codes: the number rides
    // in the item's object slot (an object the combo box owns until Clear or its end). AddItem
    // answers the new item's index; ItemTag the number of an item, 0 for one added without
    // (vcl::EListError outside the items).
    Integer AddItem(const String& Text, Integer Tag);
    Integer ItemTag(Integer Index) const;

    // The user picks item Index: ItemIndex, then OnClick and OnChange.
    void SelectItem(Integer Index);
    // The user enters Text into the edit part (not in a drop-down list): the selection becomes the
    // item of exactly that text, if any; then OnChange.
    void EnterText(const String& Text);

    TNotifyEvent OnChange;

protected:
    String GetText() const override;
    virtual void Change();

private:
    class TItemTag;

    rtl::TStringList FItems;
    Integer FItemIndex = -1;
    TComboBoxStyle FStyle = csDropDown;
    Integer FDropDownCount = 8;
    std::vector<std::unique_ptr<TItemTag>> FTags;
};

class TListBox : public TWinControl {
public:
    explicit TListBox(TComponent* AOwner);

    rtl::TStringList& Items() { return FItems; }
    const rtl::TStringList& Items() const { return FItems; }
    Integer Count() const { return FItems.Count(); }
    // -1 when no item is selected (also when the selected item is gone).
    Integer ItemIndex() const;
    // An index outside the items selects none.
    void SetItemIndex(Integer Value);
    bool Sorted() const { return FItems.Sorted(); }
    void SetSorted(bool Value) { FItems.SetSorted(Value); }
    void Clear();

    // Whether several items may be selected at once. Off, the one selected item is ItemIndex's.
    // On, each item has its own selection flag, kept by position (changing the items does not move
    // the flags; Clear and switching MultiSelect drop them), and ItemIndex is only the focused item.
    bool MultiSelect() const { return FMultiSelect; }
    void SetMultiSelect(bool Value);
    // Whether item Index is selected; vcl::EListError outside 0 .. Count() - 1. Without MultiSelect,
    // selecting an item makes it ItemIndex and unselecting ItemIndex leaves none selected.
    bool Selected(Integer Index) const;
    void SetSelected(Integer Index, bool Value);

    // The user picks item Index: ItemIndex (with MultiSelect, it becomes the only item selected),
    // then OnClick.
    void SelectItem(Integer Index);

private:
    void CheckIndex(Integer Index) const;

    rtl::TStringList FItems;
    Integer FItemIndex = -1;
    bool FMultiSelect = false;
    std::vector<bool> FSelected;  // with MultiSelect, by position
};

class TGroupBox : public TWinControl {
public:
    explicit TGroupBox(TComponent* AOwner) : TWinControl(AOwner) {}
};

}  // namespace vcl
