/*
 * Converts key short-cuts to and from text and keeps the tree of menu items. A parent lists its
 * children in FItems and each child points back through FParent; Insert and Delete change both
 * sides together, and the other moves go through them. A menu has a hidden root item whose FMenu
 * points back to it, so an item finds its menu by climbing to the root. A click ends in the item's
 * own handler or, without one, in its action.
 */
#include "vcl/Menus.h"

#include <algorithm>
#include <utility>

#include "rtl/SysUtils.h"

namespace vcl {

// ---- Short-cuts ----

namespace {

// Both directions of the text conversion read this table through KeyName, so a key added here can
// be written and parsed.
const std::pair<rtl::Word, const char*> KeyNames[] = {
    {VK_BACK, "BkSp"},  {VK_TAB, "Tab"},     {VK_ESCAPE, "Esc"}, {VK_RETURN, "Enter"}, {VK_SPACE, "Space"},
    {VK_PRIOR, "PgUp"}, {VK_NEXT, "PgDn"},   {VK_END, "End"},    {VK_HOME, "Home"},    {VK_LEFT, "Left"},
    {VK_UP, "Up"},      {VK_RIGHT, "Right"}, {VK_DOWN, "Down"},  {VK_INSERT, "Ins"},   {VK_DELETE, "Del"},
};

String KeyName(rtl::Word Key) {
    if ((Key >= '0' && Key <= '9') || (Key >= 'A' && Key <= 'Z')) return String(1, static_cast<char>(Key));
    if (Key >= VK_F1 && Key <= VK_F12) return "F" + rtl::IntToStr(static_cast<Integer>(Key - VK_F1 + 1));
    for (const auto& [code, name] : KeyNames) {
        if (code == Key) return name;
    }
    return String();
}

// The table order is the order in the text: S with Ctrl and Shift is written "Shift+Ctrl+S".
const std::pair<TShortCut, const char*> Modifiers[] = {
    {scShift, "Shift+"}, {scCtrl, "Ctrl+"}, {scAlt, "Alt+"}};

}  // namespace

TShortCut ShortCut(rtl::Word Key, TShiftState Shift) {
    // The key must fit the low byte, which is all that ShortCutToKey reads back as the key.
    if ((Key & 0xFF00) != 0) return 0;
    TShortCut result = Key;
    if (Shift.Contains(ssShift)) result |= scShift;
    if (Shift.Contains(ssCtrl)) result |= scCtrl;
    if (Shift.Contains(ssAlt)) result |= scAlt;
    return result;
}

void ShortCutToKey(TShortCut ShortCut, rtl::Word& Key, TShiftState& Shift) {
    Key = ShortCut & 0xFF;
    Shift = TShiftState();
    if (ShortCut & scShift) Shift.Include(ssShift);
    if (ShortCut & scCtrl) Shift.Include(ssCtrl);
    if (ShortCut & scAlt) Shift.Include(ssAlt);
}

String ShortCutToText(TShortCut ShortCut) {
    const String name = KeyName(ShortCut & 0xFF);
    if (name.empty()) return String();
    String result;
    for (const auto& [flag, text] : Modifiers) {
        if (ShortCut & flag) result += text;
    }
    return result + name;
}

TShortCut TextToShortCut(const String& Text) {
    String rest = Text;
    TShortCut flags = 0;
    // Passes repeat until one finds no prefix, so modifiers may come in any order: "Alt+Shift+X"
    // loses "Alt+" in the first pass and "Shift+" in the second. The length test keeps a prefix
    // from being stripped when no key name would remain.
    for (bool found = true; found;) {
        found = false;
        for (const auto& [flag, text] : Modifiers) {
            if (rtl::StartsText(text, rest) && rest.size() > std::char_traits<char>::length(text)) {
                flags |= flag;
                rest.erase(0, std::char_traits<char>::length(text));
                found = true;
            }
        }
    }
    // The parse tries the name of every key code, so it accepts just what KeyName can produce; an
    // unknown name gives 0. The counter is a Word because it must reach 0x100 to end the loop.
    for (rtl::Word key = 1; key <= 0xFF; ++key) {
        const String name = KeyName(key);
        if (!name.empty() && rtl::SameText(name, rest)) return static_cast<TShortCut>(key | flags);
    }
    return 0;
}

// ---- TMenuItem ----

class TMenuItem::TMenuActionLink : public TClientActionLink<TMenuItem> {
public:
    using TClientActionLink::TClientActionLink;

protected:
    bool GetChecked() const override { return FClient.Checked(); }
    // Going through the item's setter lets a check that comes from the action clear the other
    // radio items of the group.
    void SetChecked(bool Value) override { FClient.SetChecked(Value); }
    TShortCut GetShortCut() const override { return FClient.ShortCut(); }
    void SetShortCut(TShortCut Value) override { FClient.SetShortCut(Value); }
};

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}

TMenuItem::~TMenuItem() {
    Destroying();
    FActionLink.reset();
    if (FParent) FParent->Remove(this);
    while (!FItems.empty()) {
        TMenuItem* item = FItems.back();
        FItems.pop_back();
        // The child is already out of FItems, so its destructor must not find a parent: Remove
        // would miss it and throw inside a destructor.
        item->FParent = nullptr;
        delete item;
    }
}

void TMenuItem::SetChecked(bool Value) {
    if (Value == FChecked) return;
    FChecked = Value;
    // Checking a radio item unchecks its siblings of the same group. The nested calls pass false
    // and stop here, and unchecking an item selects no other.
    if (FChecked && FRadioItem && FParent) {
        for (TMenuItem* item : FParent->FItems) {
            if (item != this && item->FRadioItem && item->FGroupIndex == FGroupIndex) item->SetChecked(false);
        }
    }
}

TBasicAction* TMenuItem::Action() const {
    return FActionLink ? FActionLink->Action() : nullptr;
}

void TMenuItem::SetAction(TBasicAction* Value) {
    if (!Value) {
        FActionLink.reset();
        return;
    }
    if (!FActionLink) FActionLink = std::make_unique<TMenuActionLink>(*this);
    FActionLink->SetAction(Value);
}

TMenuItem* TMenuItem::Items(Integer Index) const {
    if (Index < 0 || Index >= Count()) EListError::IndexError(Index);
    return FItems[static_cast<std::size_t>(Index)];
}

Integer TMenuItem::IndexOf(const TMenuItem* Item) const {
    auto it = std::find(FItems.begin(), FItems.end(), Item);
    return it == FItems.end() ? -1 : static_cast<Integer>(it - FItems.begin());
}

void TMenuItem::Insert(Integer Index, TMenuItem* Item) {
    if (!Item) return;
    if (Item->FParent) throw EComponentError("Menu inserted twice");
    // The climb starts at this item, so it refuses both the item itself and any of its ancestors.
    // A cycle would keep GetParentMenu from ever reaching a root.
    for (const TMenuItem* p = this; p; p = p->FParent) {
        if (p == Item) throw EComponentError("A menu item cannot be inserted into itself");
    }
    if (Index < 0 || Index > Count()) EListError::IndexError(Index);
    FItems.insert(FItems.begin() + Index, Item);
    Item->FParent = this;
}

// Only unlinks the item; it is not destroyed and can be inserted elsewhere. Items checks the index
// before anything is erased.
void TMenuItem::Delete(Integer Index) {
    TMenuItem* item = Items(Index);
    FItems.erase(FItems.begin() + Index);
    item->FParent = nullptr;
}

void TMenuItem::Remove(TMenuItem* Item) {
    const Integer index = IndexOf(Item);
    if (index < 0) throw EComponentError("Sub-menu is not in menu");
    Delete(index);
}

void TMenuItem::Clear() {
    // Freeing an item takes it out of FItems through its destructor, hence the walk from the end
    // and the fresh check of Count().
    for (Integer i = Count() - 1; i >= 0; --i) {
        if (i < Count()) Items(i)->Free();
    }
}

void TMenuItem::SetMenuIndex(Integer Value) {
    if (!FParent) return;
    TMenuItem* parent = FParent;
    const Integer count = parent->Count();
    if (Value < 0) Value = 0;
    // The limit is the count before removal: of three items, a request for 5 becomes 2, which
    // after Remove equals Count() and appends.
    if (Value >= count) Value = count - 1;
    parent->Remove(this);
    parent->Insert(Value, this);
}

TMenu* TMenuItem::GetParentMenu() const {
    const TMenuItem* item = this;
    while (item->FParent) item = item->FParent;
    return item->FMenu;
}

void TMenuItem::Click() {
    if (!EventsAllowed() || !FEnabled) return;
    auto* action = dynamic_cast<TCustomAction*>(Action());
    // The item toggles itself unless its action does its own auto-checking. This comes before
    // OnClick, so the handler sees the new state.
    if (FAutoCheck && !(action && action->AutoCheck())) SetChecked(!FChecked);
    // A handler on the item replaces the action's execution; the two do not both run from here.
    if (OnClick)
        OnClick(this);
    else if (FActionLink && FActionLink->Action())
        FActionLink->Execute(this);
}

void TMenuItem::InitiateActions() {
    // Updates the actions of direct children only, not those of deeper sub-menus.
    for (Integer i = 0; i < Count(); ++i) {
        if (TBasicAction* action = Items(i)->Action()) action->Update();
    }
}

TComponent* TMenuItem::GetParentComponent() const {
    // The root item stays hidden: top-level items name the menu as parent, and SetParentComponent
    // turns a menu back into its root.
    if (FParent && FParent->FMenu) return FParent->FMenu;
    return FParent;
}

void TMenuItem::SetParentComponent(TComponent* Value) {
    auto* menu = dynamic_cast<TMenu*>(Value);
    TMenuItem* parent = menu ? menu->Items() : ParentOfClass<TMenuItem>(Value);
    if (parent == FParent) return;
    if (FParent) FParent->Remove(this);
    if (parent) parent->Add(this);
}

// ---- TMenu ----

TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner), FItems(new TMenuItem(this)) {
    FItems->FMenu = this;
}

TMenu::~TMenu() {
    Destroying();
    // The root item still exists at this point, so its link is cut before it could point to a
    // destroyed menu.
    FItems->FMenu = nullptr;
}

// ---- TPopupMenu ----

void TPopupMenu::Popup(Integer X, Integer Y) {
    FPopupX = X;
    FPopupY = Y;
    // The handler runs first, so items it adds or changes have their actions updated too.
    if (EventsAllowed() && OnPopup) OnPopup(this);
    Items()->InitiateActions();
}

void TPopupMenu::SetPopupComponent(TComponent* Value) {
    SetReference(FPopupComponent, Value);
}

void TPopupMenu::Notification(TComponent* AComponent, TOperation Operation) {
    TMenu::Notification(AComponent, Operation);
    // Drops the pointer when the component is removed, so it never outlives its target.
    if (Operation == opRemove && AComponent == FPopupComponent) FPopupComponent = nullptr;
}

}  // namespace vcl
