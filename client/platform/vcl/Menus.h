// Menus: trees of menu items, pop-up menus, and short-cut keys.
//
// A menu item is a component (owned, usually, by the form) and a node of its menu's item tree:
// freeing an item frees its sub-items and takes it out of its parent item. A menu's top level is
// its Items() item. Clicking an enabled item toggles Checked when AutoCheck is set (unless its
// auto-checking action does that), then runs OnClick or else the linked action. Checking a radio
// item unchecks the radio items of the same GroupIndex beside it.
//
// Short-cut text is the modifiers "Shift+", "Ctrl+", "Alt+" (in that order) and the key's name: a
// letter or digit, F1 to F12, or one of BkSp, Tab, Esc, Enter, Space, PgUp, PgDn, End, Home, Left,
// Up, Right, Down, Ins, Del.
#pragma once

#include <memory>
#include <vector>

#include "vcl/ActnList.h"
#include "vcl/Controls.h"

namespace vcl {

inline constexpr TShortCut scShift = 0x2000;
inline constexpr TShortCut scCtrl = 0x4000;
inline constexpr TShortCut scAlt = 0x8000;

TShortCut ShortCut(rtl::Word Key, TShiftState Shift);
void ShortCutToKey(TShortCut ShortCut, rtl::Word& Key, TShiftState& Shift);
// "" for 0 or a key without a name.
String ShortCutToText(TShortCut ShortCut);
// 0 for a text that names no key; letters and modifiers are read ignoring case.
TShortCut TextToShortCut(const String& Text);

class TMenu;

class TMenuItem : public TComponent {
public:
    explicit TMenuItem(TComponent* AOwner);
    ~TMenuItem() override;

    const String& Caption() const { return FCaption; }
    void SetCaption(const String& Value) { FCaption = Value; }
    // A separator: the caption "-".
    bool IsLine() const { return FCaption == "-"; }
    const String& Hint() const { return FHint; }
    void SetHint(const String& Value) { FHint = Value; }
    bool Checked() const { return FChecked; }
    void SetChecked(bool Value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value) { FEnabled = Value; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value) { FVisible = Value; }
    TShortCut ShortCut() const { return FShortCut; }
    void SetShortCut(TShortCut Value) { FShortCut = Value; }
    Integer GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(Integer Value) { FGroupIndex = Value; }
    bool RadioItem() const { return FRadioItem; }
    void SetRadioItem(bool Value) { FRadioItem = Value; }
    bool AutoCheck() const { return FAutoCheck; }
    void SetAutoCheck(bool Value) { FAutoCheck = Value; }

    TBasicAction* Action() const;
    void SetAction(TBasicAction* Value);

    // Sub-items.
    Integer Count() const { return static_cast<Integer>(FItems.size()); }
    TMenuItem* Items(Integer Index) const;
    Integer IndexOf(const TMenuItem* Item) const;
    void Add(TMenuItem* Item) { Insert(Count(), Item); }
    // Raises "Menu inserted twice" for an item that already has a parent item.
    void Insert(Integer Index, TMenuItem* Item);
    // Takes the item out of this one without freeing it.
    void Delete(Integer Index);
    // Raises "Sub-menu is not in menu" for an item that is not a sub-item of this one.
    void Remove(TMenuItem* Item);
    // Frees all sub-items.
    void Clear();

    TMenuItem* Parent() const { return FParent; }
    Integer MenuIndex() const { return FParent ? FParent->IndexOf(this) : -1; }
    void SetMenuIndex(Integer Value);
    // The menu whose tree holds this item, nullptr when none.
    TMenu* GetParentMenu() const;

    virtual void Click();
    // Updates the actions of the sub-items (before they are shown).
    void InitiateActions();

    TNotifyEvent OnClick;

    bool HasParent() const override { return true; }
    // The parent item, or the menu for an item of a menu's top level.
    TComponent* GetParentComponent() const override;
    // Value is a menu item or a menu.
    void SetParentComponent(TComponent* Value) override;

private:
    friend class TMenu;
    class TMenuActionLink;

    String FCaption;
    String FHint;
    bool FChecked = false;
    bool FEnabled = true;
    bool FVisible = true;
    TShortCut FShortCut = 0;
    Integer FGroupIndex = 0;
    bool FRadioItem = false;
    bool FAutoCheck = false;
    std::vector<TMenuItem*> FItems;
    TMenuItem* FParent = nullptr;
    TMenu* FMenu = nullptr;  // set on a menu's top-level item
    std::unique_ptr<TMenuActionLink> FActionLink;
};

class TMenu : public TComponent {
public:
    explicit TMenu(TComponent* AOwner);
    ~TMenu() override;
    // The top level of the menu; the menu owns it.
    TMenuItem* Items() const { return FItems; }

private:
    TMenuItem* FItems;
};

class TPopupMenu : public TMenu {
public:
    explicit TPopupMenu(TComponent* AOwner) : TMenu(AOwner) {}

    // Pops the menu up at X, Y: OnPopup, then the actions of the top-level items are updated.
    void Popup(Integer X, Integer Y);
    Integer PopupX() const { return FPopupX; }
    Integer PopupY() const { return FPopupY; }
    // The component the menu was popped up for.
    TComponent* PopupComponent() const { return FPopupComponent; }
    void SetPopupComponent(TComponent* Value);
    bool AutoPopup() const { return FAutoPopup; }
    void SetAutoPopup(bool Value) { FAutoPopup = Value; }

    TNotifyEvent OnPopup;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    Integer FPopupX = 0;
    Integer FPopupY = 0;
    TComponent* FPopupComponent = nullptr;
    bool FAutoPopup = true;
};

}  // namespace vcl
