/*
 * Implements the state and event behaviour of labels, edits, memos, buttons, check boxes, combo
 * boxes and list boxes. Methods that act as the user, such as TypeText, UserClick and SelectItem,
 * first ask CanInteract and then go through the controls' ordinary state changes, which lead to
 * Click or Change. An edit keeps a selection and one undo text beside its text, and a memo shows
 * that text as lines through a cached split. The lists check a stored item index against the item
 * count when it is read, because items can go without the index being updated.
 */
#include "vcl/StdCtrls.h"

#include <algorithm>

#include "rtl/SysUtils.h"
#include "vcl/Forms.h"

namespace vcl {

// ---- TCustomLabel ----

namespace {

// The caption as shown: "&" marks the next character, "&&" stands for "&".
String ShownCaption(const String& Caption) {
    // A single "&" is dropped and the next character is taken on the following pass; the second
    // "&" of a pair is skipped so that it marks nothing. "&Save && E&xit" gives "Save & Exit", and
    // a lone "&" at the end disappears.
    String result;
    for (std::size_t i = 0; i < Caption.size(); ++i) {
        if (Caption[i] == '&') {
            if (i + 1 < Caption.size() && Caption[i + 1] == '&') {
                result += '&';
                ++i;
            }
            continue;
        }
        result += Caption[i];
    }
    return result;
}

}  // namespace

void TCustomLabel::SetAlignment(TAlignment Value) {
    FAlignment = Value;
}

void TCustomLabel::SetAutoSize(bool Value) {
    if (Value == FAutoSize) return;
    FAutoSize = Value;
    AdjustBounds();
}

void TCustomLabel::SetWordWrap(bool Value) {
    if (Value == FWordWrap) return;
    FWordWrap = Value;
    AdjustBounds();
}

void TCustomLabel::SetShowAccelChar(bool Value) {
    if (Value == FShowAccelChar) return;
    FShowAccelChar = Value;
    AdjustBounds();
}

void TCustomLabel::SetFocusControl(TWinControl* Value) {
    SetReference(FFocusControl, Value);
}

void TCustomLabel::Notification(TComponent* AComponent, TOperation Operation) {
    TGraphicControl::Notification(AComponent, Operation);
    // Forgets the control when it is removed, so that no dangling pointer is left.
    if (Operation == opRemove && AComponent == FFocusControl) FFocusControl = nullptr;
}

void TCustomLabel::Loaded() {
    TGraphicControl::Loaded();
    // Setters called during loading got no new bounds, as AdjustBounds returns while IsLoading;
    // this call makes up for them.
    AdjustBounds();
}

void TCustomLabel::AdjustBounds() {
    if (!FAutoSize || FWordWrap || IsLoading() || IsDestroying()) return;
    String shown = FShowAccelChar ? ShownCaption(Caption()) : Caption();
    // An empty caption is measured as a space, so the label keeps the height of a line.
    if (shown.empty()) shown = " ";
    const TFont& font = Font();
    const Integer width = TextMeasurer().TextWidth(font, shown);
    const Integer height = TextMeasurer().TextHeight(font, shown);
    // A right-justified label keeps its right edge: with left 10, width 50 and a new width of 30,
    // left becomes 30. Other labels keep their left edge.
    const Integer left = FAlignment == taRightJustify ? Left() + Width() - width : Left();
    SetBounds(left, Top(), width, height);
}

// ---- TCustomEdit ----

TCustomEdit::TCustomEdit(TComponent* AOwner) : TWinControl(AOwner) {
    SetTabStop(true);
    SetColor(clWindow);
}

// Collapses the selection, so SetSelLength has to come after it. Together they keep the selection
// inside the text: with 5 characters and a start of 3, a length of 9 is cut to 2.
void TCustomEdit::SetSelStart(Integer Value) {
    FSelStart = std::clamp(Value, 0, rtl::Length(Text()));
    FSelLength = 0;
}

void TCustomEdit::SetSelLength(Integer Value) {
    FSelLength = std::clamp(Value, 0, rtl::Length(Text()) - FSelStart);
}

String TCustomEdit::SelText() const {
    // FSelStart counts from 0, rtl::Copy from 1.
    return rtl::Copy(Text(), FSelStart + 1, FSelLength);
}

void TCustomEdit::SetSelText(const String& Value) {
    ReplaceSel(Value);
}

void TCustomEdit::SelectAll() {
    FSelStart = 0;
    FSelLength = rtl::Length(Text());
}

// Typing, Backspace and SetSelText end up here, so the length limit, undo and notification are
// handled in one place.
void TCustomEdit::ReplaceSel(const String& Value) {
    const String text = Text();
    const Integer length = rtl::Length(text);
    const Integer start = std::min(FSelStart, length);
    const Integer count = std::min(FSelLength, length - start);
    String inserted = Value;
    if (FMaxLength > 0) {
        // The selected characters are about to go, so their room counts as free: a limit of 10, a
        // text of 8 and a selection of 3 leave 5. Only the insertion is cut; a text already over
        // the limit just gets no room. An FMaxLength of 0 means no limit.
        const Integer room = std::max(FMaxLength - (length - count), 0);
        if (rtl::Length(inserted) > room) inserted = rtl::Copy(inserted, 1, room);
    }
    const String changed = rtl::Copy(text, 1, start) + inserted + rtl::Copy(text, start + count + 1);
    FSelStart = start + rtl::Length(inserted);
    FSelLength = 0;
    // Replacing a selection by the same text moves the caret but leaves undo, FModified and
    // OnChange alone.
    if (changed == text) return;
    // Caret and undo are set before StoreText and have to survive it; TextChanged would reset
    // both. FModified is set before Change so that a handler sees it.
    FUndoText = text;
    FCanUndo = true;
    StoreText(changed);
    FModified = true;
    Change();
}

void TCustomEdit::Undo() {
    if (!FCanUndo) return;
    const String current = Text();
    StoreText(FUndoText);
    // The replaced text becomes the new undo text and FCanUndo stays true, so a second Undo brings
    // the edit back. The former caret is not kept, hence the move to the end.
    FUndoText = current;
    FSelStart = rtl::Length(Text());
    FSelLength = 0;
    FModified = true;
    Change();
}

void TCustomEdit::ClearUndo() {
    FCanUndo = false;
    FUndoText.clear();
}

void TCustomEdit::KeyPress(char32_t& Key) {
    // The inherited call gets the key first and, as Key is a reference, can set it to 0 to stop
    // the handling here.
    TWinControl::KeyPress(Key);
    if (Key == 0 || FReadOnly) return;
    if (Key == 8) {
        // Without a selection, Backspace selects the character before the caret, so both cases
        // delete through ReplaceSel. At position 0 nothing happens.
        if (FSelLength == 0 && FSelStart > 0) {
            --FSelStart;
            FSelLength = 1;
        }
        if (FSelLength > 0) ReplaceSel(String());
        return;
    }
    if (Key < 32 && !AcceptsControlChar(Key)) return;
    ReplaceSel(Key == '\r' ? String(rtl::sLineBreak) : rtl::FromCodePoint(Key));
}

// Each code point that alters the text makes its own Change and its own undo text, so one Undo
// after typing "abc" takes back only the "c".
void TCustomEdit::TypeText(const String& Text) {
    if (!CanInteract()) return;
    for (char32_t c : rtl::ToCodePoints(Text)) {
        char32_t key = c;
        KeyPress(key);
    }
}

// Caret, selection and undo belong to the former text, so they are reset, and before Change, so
// that a handler meets the new state.
void TCustomEdit::TextChanged() {
    FSelStart = 0;
    FSelLength = 0;
    FModified = false;
    ClearUndo();
    Change();
}

void TCustomEdit::Change() {
    if (EventsAllowed() && OnChange) OnChange(this);
}

// ---- TMemo ----

namespace {

// The memo's lines, kept as its text. During an update block the lines are collected and the
// text is written once at its end.
class TMemoStrings : public rtl::TStrings {
public:
    explicit TMemoStrings(TMemo& Memo) : FMemo(Memo) {}

    Integer Count() const override { return static_cast<Integer>(Lines().size()); }
    void InsertObject(Integer Index, const String& S, TObject*) override {
        // Works on a copy, because Lines returns FLines itself and Write replaces it. An Index
        // equal to the count appends. The object is not kept; GetObject answers nullptr.
        std::vector<String> lines = Lines();
        if (Index < 0 || Index > static_cast<Integer>(lines.size()))
            ListError(rtl::Format("List index out of bounds (%d)", Index));
        lines.insert(lines.begin() + Index, S);
        Write(std::move(lines));
    }
    void Delete(Integer Index) override {
        CheckIndex(Index);
        std::vector<String> lines = Lines();
        lines.erase(lines.begin() + Index);
        Write(std::move(lines));
    }
    void Clear() override { Write({}); }

protected:
    const String& Get(Integer Index) const override {
        CheckIndex(Index);
        return Lines()[static_cast<std::size_t>(Index)];
    }
    TObject* GetObject(Integer Index) const override {
        CheckIndex(Index);
        return nullptr;
    }
    void PutObject(Integer Index, TObject*) override { CheckIndex(Index); }
    void Put(Integer Index, const String& S) override {
        CheckIndex(Index);
        std::vector<String> lines = Lines();
        lines[static_cast<std::size_t>(Index)] = S;
        Write(std::move(lines));
    }
    void SetUpdateState(bool Updating) override {
        FUpdating = Updating;
        // FPending is cleared before Store so that lines read during SetText come from the memo's
        // text again. A block without writes stores nothing.
        if (!Updating && FPending) {
            FPending = false;
            Store();
        }
    }

private:
    // While a write is pending, FLines is newer than the memo's text and is used as it is.
    // Otherwise the text is split again only when it differs from the one last split or stored,
    // which catches changes made to the memo directly. The reference holds until the next split or
    // write.
    const std::vector<String>& Lines() const {
        if (FPending) return FLines;
        const String text = FMemo.Text();
        if (!FValid || text != FLinesOf) {
            rtl::TStringList split;
            split.SetText(text);
            FLines = split.ToStringArray();
            FLinesOf = text;
            FValid = true;
        }
        return FLines;
    }
    void Write(std::vector<String> Lines) {
        FLines = std::move(Lines);
        // Outside an update block each write sets the whole text anew: 100 added lines mean 100
        // calls of SetText, inside a block just one.
        if (FUpdating) {
            FPending = true;
            return;
        }
        Store();
    }
    void Store() {
        String text;
        for (const String& line : FLines) text += line + rtl::sLineBreak;
        FMemo.SetText(text);
        // Reads the text back because Lines compares with what the memo returns, which need not
        // equal the string passed in.
        FLinesOf = FMemo.Text();
        FValid = true;
    }

    TMemo& FMemo;
    mutable std::vector<String> FLines;
    mutable String FLinesOf;
    mutable bool FValid = false;
    bool FUpdating = false;
    bool FPending = false;
};

}  // namespace

// The memo is still under construction when it is handed over, so the TMemoStrings constructor may
// only keep the reference.
TMemo::TMemo(TComponent* AOwner) : TCustomEdit(AOwner), FLines(std::make_unique<TMemoStrings>(*this)) {}

TMemo::~TMemo() = default;

// ---- TButtonControl, TButton ----

TButtonControl::TButtonControl(TComponent* AOwner) : TWinControl(AOwner) {
    SetTabStop(true);
}

void TButton::Click() {
    if (!EventsAllowed()) return;
    // Set before the inherited Click, so code run from there finds the result in place and can
    // still replace it.
    if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(FModalResult);
    TButtonControl::Click();
}

// ---- TCheckBox ----

void TCheckBox::SetState(TCheckBoxState Value) {
    if (Value == FState) return;
    FState = Value;
    // A change made by code clicks too, unless clicks are disabled; setting the present state does
    // nothing.
    if (!ClicksDisabled()) Click();
}

void TCheckBox::Toggle() {
    switch (FState) {
        case cbUnchecked:
            // With FAllowGrayed the cycle is unchecked, grayed, checked; without it grayed is
            // never entered from here, though a box already grayed still goes on to checked.
            SetState(FAllowGrayed ? cbGrayed : cbChecked);
            break;
        case cbChecked:
            SetState(cbUnchecked);
            break;
        case cbGrayed:
            SetState(cbChecked);
            break;
    }
}

void TCheckBox::UserClick() {
    if (CanInteract()) Toggle();
}

void TCheckBox::SetStateWithoutClick(TCheckBoxState Value) {
    // Puts the earlier setting back on leaving, even through an exception, and leaves clicks
    // disabled if the caller had disabled them.
    struct TRestore {
        TCheckBox& Box;
        bool Disabled;
        ~TRestore() { Box.SetClicksDisabled(Disabled); }
    } restore{*this, ClicksDisabled()};
    SetClicksDisabled(true);
    SetState(Value);
}

void TCheckBox::SetActionChecked(bool Value) {
    SetStateWithoutClick(Value ? cbChecked : cbUnchecked);
}

// ---- TComboBox ----

// The number an item carries.
class TComboBox::TItemTag : public rtl::TObject {
public:
    explicit TItemTag(Integer AValue) : Value(AValue) {}
    Integer Value;
};

TComboBox::TComboBox(TComponent* AOwner) : TWinControl(AOwner) {
    SetTabStop(true);
    SetColor(clWindow);
}

TComboBox::~TComboBox() {
    // The items go before the numbers they point at.
    FItems.Clear();
}

Integer TComboBox::AddItem(const String& Text, Integer Tag) {
    // FTags owns the numbers while FItems holds plain pointers to them. When the vector grows, the
    // unique_ptrs move but the tags stay where they are.
    FTags.push_back(std::make_unique<TItemTag>(Tag));
    return FItems.AddObject(Text, FTags.back().get());
}

Integer TComboBox::ItemTag(Integer Index) const {
    if (Index < 0 || Index >= FItems.Count()) EListError::IndexError(Index);
    const auto* tag = dynamic_cast<const TItemTag*>(FItems.Objects(Index));
    // An item without a TItemTag answers 0, the same as an item tagged 0.
    return tag ? tag->Value : 0;
}

Integer TComboBox::ItemIndex() const {
    // A stored index left beyond the end after items went reads as no selection.
    return FItemIndex < FItems.Count() ? FItemIndex : -1;
}

void TComboBox::SetItemIndex(Integer Value) {
    if (Value < -1 || Value >= FItems.Count()) Value = -1;
    FItemIndex = Value;
    // In csDropDownList GetText takes the text from the item; in the other styles the control's
    // own text has to follow the choice.
    if (FStyle != csDropDownList) StoreText(Value >= 0 ? FItems[Value] : String());
}

String TComboBox::GetText() const {
    if (FStyle != csDropDownList) return TWinControl::GetText();
    const Integer index = ItemIndex();
    return index >= 0 ? FItems[index] : String();
}

void TComboBox::SetText(const String& Value) {
    if (FStyle == csDropDownList) {
        // Here Value can only select an item with that text; without a match the selection stays.
        const Integer index = FItems.IndexOf(Value);
        if (index >= 0) FItemIndex = index;
        return;
    }
    TWinControl::SetText(Value);
}

void TComboBox::Clear() {
    // The items go first because they point at the tags freed next.
    FItems.Clear();
    FTags.clear();
    FItemIndex = -1;
    StoreText(String());
}

void TComboBox::SelectItem(Integer Index) {
    // An index out of range is ignored, where SetItemIndex would clear the selection. Picking the
    // item already selected still leads to Click and Change.
    if (!CanInteract() || Index < 0 || Index >= FItems.Count()) return;
    SetItemIndex(Index);
    Click();
    Change();
}

void TComboBox::EnterText(const String& Text) {
    if (!CanInteract() || FStyle == csDropDownList) return;
    StoreText(Text);
    // Set directly, since SetItemIndex(-1) would replace the text just entered by an empty one.
    // Among equal items the first is taken.
    FItemIndex = -1;
    for (Integer i = 0; i < FItems.Count(); ++i) {
        if (FItems[i] == Text) {
            FItemIndex = i;
            break;
        }
    }
    Change();
}

void TComboBox::Change() {
    if (EventsAllowed() && OnChange) OnChange(this);
}

// ---- TListBox ----

TListBox::TListBox(TComponent* AOwner) : TWinControl(AOwner) {
    SetTabStop(true);
    SetColor(clWindow);
}

Integer TListBox::ItemIndex() const {
    return FItemIndex < FItems.Count() ? FItemIndex : -1;
}

void TListBox::SetItemIndex(Integer Value) {
    if (Value < -1 || Value >= FItems.Count()) Value = -1;
    FItemIndex = Value;
}

void TListBox::Clear() {
    FItems.Clear();
    FItemIndex = -1;
    FSelected.clear();
}

void TListBox::SetMultiSelect(bool Value) {
    FMultiSelect = Value;
    FSelected.clear();
}

void TListBox::CheckIndex(Integer Index) const {
    if (Index < 0 || Index >= FItems.Count()) EListError::IndexError(Index);
}

bool TListBox::Selected(Integer Index) const {
    CheckIndex(Index);
    if (!FMultiSelect) return ItemIndex() == Index;
    const auto i = static_cast<std::size_t>(Index);
    // FSelected can be shorter than the list, as SetSelected grows it only as far as needed; an
    // index past its end counts as not selected.
    return i < FSelected.size() && FSelected[i];
}

void TListBox::SetSelected(Integer Index, bool Value) {
    CheckIndex(Index);
    if (!FMultiSelect) {
        // With single selection, true moves the selection here and false clears it only if this
        // item holds it.
        if (Value)
            FItemIndex = Index;
        else if (ItemIndex() == Index)
            FItemIndex = -1;
        return;
    }
    const auto i = static_cast<std::size_t>(Index);
    if (FSelected.size() <= i) FSelected.resize(i + 1, false);
    FSelected[i] = Value;
}

void TListBox::SelectItem(Integer Index) {
    if (!CanInteract() || Index < 0 || Index >= FItems.Count()) return;
    SetItemIndex(Index);
    if (FMultiSelect) {
        // A pick unmarks the other items. Sizing the marks to the item count also makes the
        // checked Index valid in the next line.
        FSelected.assign(static_cast<std::size_t>(FItems.Count()), false);
        FSelected[static_cast<std::size_t>(Index)] = true;
    }
    Click();
}

}  // namespace vcl
