// Controls: the visual components, headless. A control sits in a parent window control, which
// lists its child controls and frees them with itself; it has a text (its caption), bounds, an
// alignment in its parent, visibility, an enabled state, a font and a colour, and may be linked to an
// action whose caption and states it then follows.
//
// Layout: a window control places its aligned children (alTop, alBottom, alLeft, alRight, then
// alClient) in its client area whenever its size or their size, alignment or visibility changes,
// and moves or stretches its unaligned children anchored to the right or bottom by the change of its
// own size. The client area is the whole control: headless controls have no borders.
//
// Focus: each form has one active control (ActiveControl). A window control can take the focus when
// it and every parent up to its form are visible and enabled; SetFocus on one that cannot raises
// "Cannot focus a disabled or invisible window". Moving the focus runs OnExit of the controls that
// lose it (innermost first; a raising OnExit keeps the focus where it was) and then OnEnter of those
// that gain it (outermost first). Hiding, disabling, removing or freeing the active control (or a
// parent of it) leaves the form without an active control, without events.
//
// Screen coordinates: a control without a parent (a form) has its Left and Top on the screen; a
// control inside a parent has them in its parent's client area.
//
// Simulated input: UserClick() is what a click of the user does (a check box toggles, a check-style
// button goes down), Click() only runs the click (OnClick, or the linked action when OnClick is not
// set); KeyPress and KeyDown take the user's keys.
#pragma once

#include <memory>
#include <vector>

#include "vcl/ActnList.h"
#include "vcl/Component.h"
#include "vcl/Graphics.h"

namespace vcl {

class TWinControl;
class TCustomForm;
class TPopupMenu;

using TModalResult = Integer;
inline constexpr TModalResult mrNone = 0;
inline constexpr TModalResult mrOk = 1;
inline constexpr TModalResult mrCancel = 2;
inline constexpr TModalResult mrAbort = 3;
inline constexpr TModalResult mrRetry = 4;
inline constexpr TModalResult mrIgnore = 5;
inline constexpr TModalResult mrYes = 6;
inline constexpr TModalResult mrNo = 7;
inline constexpr TModalResult mrAll = 8;
inline constexpr TModalResult mrNoToAll = 9;
inline constexpr TModalResult mrYesToAll = 10;

// Virtual key codes; letters and digits are their upper-case characters ('A', '0').
inline constexpr rtl::Word VK_BACK = 0x08;
inline constexpr rtl::Word VK_TAB = 0x09;
inline constexpr rtl::Word VK_RETURN = 0x0D;
inline constexpr rtl::Word VK_SHIFT = 0x10;
inline constexpr rtl::Word VK_CONTROL = 0x11;
inline constexpr rtl::Word VK_MENU = 0x12;
inline constexpr rtl::Word VK_ESCAPE = 0x1B;
inline constexpr rtl::Word VK_SPACE = 0x20;
inline constexpr rtl::Word VK_PRIOR = 0x21;
inline constexpr rtl::Word VK_NEXT = 0x22;
inline constexpr rtl::Word VK_END = 0x23;
inline constexpr rtl::Word VK_HOME = 0x24;
inline constexpr rtl::Word VK_LEFT = 0x25;
inline constexpr rtl::Word VK_UP = 0x26;
inline constexpr rtl::Word VK_RIGHT = 0x27;
inline constexpr rtl::Word VK_DOWN = 0x28;
inline constexpr rtl::Word VK_INSERT = 0x2D;
inline constexpr rtl::Word VK_DELETE = 0x2E;
inline constexpr rtl::Word VK_F1 = 0x70;
inline constexpr rtl::Word VK_F12 = 0x7B;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
enum TAnchorKind { akLeft, akTop, akRight, akBottom };
using TAnchors = TSet<TAnchorKind>;
enum TAlignment { taLeftJustify, taRightJustify, taCenter };

// A point in pixels: on the screen, or in a control's client area.
struct TPoint {
    Integer X = 0;
    Integer Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

inline TPoint Point(Integer X, Integer Y) {
    return TPoint{X, Y};
}

// A rectangle in pixels: Left and Top inside it, Right and Bottom just outside.
struct TRect {
    Integer Left = 0;
    Integer Top = 0;
    Integer Right = 0;
    Integer Bottom = 0;
    Integer Width() const { return Right - Left; }
    Integer Height() const { return Bottom - Top; }
    friend bool operator==(const TRect&, const TRect&) = default;
};

inline TRect Rect(Integer Left, Integer Top, Integer Right, Integer Bottom) {
    return TRect{Left, Top, Right, Bottom};
}

using TKeyEvent = std::function<void(TObject* Sender, rtl::Word& Key, TShiftState Shift)>;
// MousePos: the point in the control's client area where the menu was asked for. A handler that
// shows a menu itself sets Handled.
using TContextPopupEvent = std::function<void(TObject* Sender, TPoint MousePos, bool& Handled)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char32_t& Key)>;

class TControl;

// Smallest and largest size of a control; 0 is no limit.
class TSizeConstraints {
public:
    explicit TSizeConstraints(TControl& Control) : FControl(Control) {}
    Integer MinWidth() const { return FMinWidth; }
    Integer MinHeight() const { return FMinHeight; }
    Integer MaxWidth() const { return FMaxWidth; }
    Integer MaxHeight() const { return FMaxHeight; }
    void SetMinWidth(Integer Value);
    void SetMinHeight(Integer Value);
    void SetMaxWidth(Integer Value);
    void SetMaxHeight(Integer Value);
    // The size limited by these constraints.
    void Constrain(Integer& Width, Integer& Height) const;

private:
    void Changed();
    TControl& FControl;
    Integer FMinWidth = 0;
    Integer FMinHeight = 0;
    Integer FMaxWidth = 0;
    Integer FMaxHeight = 0;
};

class TControl : public TComponent {
public:
    explicit TControl(TComponent* AOwner);
    ~TControl() override;

    TWinControl* Parent() const { return FParent; }
    // Moves the control into AParent (nullptr takes it out). A control cannot be its own parent
    // or be put into a control inside it.
    virtual void SetParent(TWinControl* AParent);
    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override;
    // The parent must be a window control.
    void SetParentComponent(TComponent* Value) override;

    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);

    // Caption and Text are one text.
    String Caption() const { return GetText(); }
    void SetCaption(const String& Value) { SetText(Value); }
    String Text() const { return GetText(); }
    virtual void SetText(const String& Value);
    const String& Hint() const { return FHint; }
    void SetHint(const String& Value) { FHint = Value; }
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool Value) { FShowHint = Value; }

    Integer Left() const { return FLeft; }
    Integer Top() const { return FTop; }
    Integer Width() const { return FWidth; }
    Integer Height() const { return FHeight; }
    void SetLeft(Integer Value) { SetBounds(Value, FTop, FWidth, FHeight); }
    void SetTop(Integer Value) { SetBounds(FLeft, Value, FWidth, FHeight); }
    void SetWidth(Integer Value) { SetBounds(FLeft, FTop, Value, FHeight); }
    void SetHeight(Integer Value) { SetBounds(FLeft, FTop, FWidth, Value); }
    // The size is limited by Constraints.
    void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight);
    // The screen point of the top-left corner of the client area: Left and Top added up through
    // the parents.
    TPoint ClientOrigin() const;
    // A screen point in the client area's coordinates, and back.
    TPoint ScreenToClient(const TPoint& Point) const;
    TPoint ClientToScreen(const TPoint& Point) const;
    Integer ClientWidth() const { return FWidth; }
    Integer ClientHeight() const { return FHeight; }
    void SetClientWidth(Integer Value) { SetWidth(Value); }
    void SetClientHeight(Integer Value) { SetHeight(Value); }
    TAlign Align() const { return FAlign; }
    void SetAlign(TAlign Value);
    TAnchors Anchors() const { return FAnchors; }
    void SetAnchors(TAnchors Value) { FAnchors = Value; }
    TSizeConstraints& Constraints() { return FConstraints; }
    const TSizeConstraints& Constraints() const { return FConstraints; }

    TColor Color() const { return FColor; }
    void SetColor(TColor Value) { FColor = Value; }
    TFont& Font() { return FFont; }
    const TFont& Font() const { return FFont; }

    // The linked action, nullptr when none; linking takes over its caption, hint and states.
    TBasicAction* Action() const;
    void SetAction(TBasicAction* Value);
    TPopupMenu* PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(TPopupMenu* Value);

    // Moves the control to the end (front) or start (back) of its parent's controls.
    void BringToFront();
    void SendToBack();

    // Runs the click: OnClick, or else the linked action.
    virtual void Click();
    virtual void DblClick();
    // The user asks for the context menu at the point of the client area: OnContextPopup, then,
    // unless the handler showed a menu itself (Handled), the control's PopupMenu pops up there (in
    // screen coordinates). Nothing on a control the user cannot reach.
    void UserContextPopup(TPoint MousePos);
    // What a click of the user does; nothing on a control the user cannot reach (CanInteract).
    virtual void UserClick();
    // Visible and enabled, and so is every parent up to the form (whose enabled state counts): the
    // user can reach it.
    bool CanInteract() const;

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TNotifyEvent OnResize;
    TContextPopupEvent OnContextPopup;

protected:
    // Sets the visibility at creation, without any notice.
    void InitVisible(bool Value) { FVisible = Value; }
    virtual String GetText() const { return FText; }
    // Stores the text; SetText calls it only when the text differs, then TextChanged.
    void StoreText(const String& Value) { FText = Value; }
    virtual void TextChanged() {}
    virtual void VisibleChanged() {}
    virtual void EnabledChanged() {}
    virtual void FontChanged() {}
    // The size changed: OnResize.
    virtual void Resize();
    // The bounds changed (from a size of OldWidth by OldHeight); window controls lay out their
    // children.
    virtual void BoundsChanged(Integer OldWidth, Integer OldHeight) {
        (void)OldWidth;
        (void)OldHeight;
    }
    // The checked state that a linked action drives; controls without one keep the default.
    virtual bool GetActionChecked() const { return false; }
    virtual void SetActionChecked(bool) {}
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // Asks the parent to lay out again when this control takes part in its layout.
    void RequestParentAlign();

private:
    friend class TWinControl;
    friend class TSizeConstraints;
    class TControlActionLink;

    TWinControl* FParent = nullptr;
    bool FWindowed = false;  // a TWinControl, known also while its destructors run
    bool FVisible = true;
    bool FEnabled = true;
    String FText;
    String FHint;
    bool FShowHint = false;
    Integer FLeft = 0;
    Integer FTop = 0;
    Integer FWidth = 0;
    Integer FHeight = 0;
    TAlign FAlign = alNone;
    TAnchors FAnchors{akLeft, akTop};
    TSizeConstraints FConstraints{*this};
    TColor FColor = clBtnFace;
    TFont FFont;
    TPopupMenu* FPopupMenu = nullptr;
    std::unique_ptr<TControlActionLink> FActionLink;
};

// A control with a window: it holds child controls, takes the focus and the keyboard.
class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* AOwner) : TControl(AOwner) { FWindowed = true; }
    // Frees the child controls, whoever owns them.
    ~TWinControl() override;

    // Child controls: those without a window first, then the window controls, each in the order
    // they were put in.
    Integer ControlCount() const;
    TControl* Controls(Integer Index) const;
    // True for this control and every control inside it, at any depth.
    bool ContainsControl(const TControl* Control) const;
    // The direct child control of that name (ASCII case ignored), nullptr when none.
    TControl* FindChildControl(const String& ControlName) const;

    // Position among the parent's window controls in tab order.
    Integer TabOrder() const;
    void SetTabOrder(Integer Value);
    bool TabStop() const { return FTabStop; }
    void SetTabStop(bool Value) { FTabStop = Value; }

    bool CanFocus() const;
    // Makes the control its form's active control; raises when it has no form or cannot focus.
    virtual void SetFocus();
    bool Focused() const;

    // Layout is held back between DisableAlign and the matching EnableAlign.
    void DisableAlign() { ++FAlignDisabled; }
    void EnableAlign();
    void Realign();

    // The user's keys: OnKeyDown, OnKeyPress (which may change or drop the key by setting it to 0).
    virtual void KeyDown(rtl::Word& Key, TShiftState Shift);
    virtual void KeyPress(char32_t& Key);

    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;

protected:
    virtual void AlignControls();
    virtual void DoEnter();
    virtual void DoExit();
    void Loaded() override;
    void BoundsChanged(Integer OldWidth, Integer OldHeight) override;
    void VisibleChanged() override;
    void EnabledChanged() override;

private:
    friend class TControl;
    friend class TCustomForm;
    void InsertControl(TControl* Control);
    void RemoveControl(TControl* Control);

    std::vector<TControl*> FControls;
    std::vector<TWinControl*> FWinControls;
    std::vector<TWinControl*> FTabList;
    bool FTabStop = false;
    Integer FLoadingTabOrder = -1;
    Integer FAlignDisabled = 0;
    bool FAligning = false;
};

// A control without a window (labels, bevels, speed buttons).
class TGraphicControl : public TControl {
public:
    explicit TGraphicControl(TComponent* AOwner) : TControl(AOwner) {}
    TCanvas& Canvas() { return FCanvas; }

private:
    TCanvas FCanvas;
};

// A window control that draws itself (grids).
class TCustomControl : public TWinControl {
public:
    explicit TCustomControl(TComponent* AOwner) : TWinControl(AOwner) {}
    TCanvas& Canvas() { return FCanvas; }

private:
    TCanvas FCanvas;
};

// The mouse: where its pointer stands on the screen. Headless, it stands where it was last put
// (the host's scripted input and tests put it before they click); at 0, 0 at start.
class TMouse {
public:
    TPoint CursorPos() const { return FCursorPos; }
    void SetCursorPos(TPoint Value) { FCursorPos = Value; }

private:
    TPoint FCursorPos;
};
TMouse& Mouse();

// The form the control is on (its top-most parent, when that is a form); nullptr when none.
TCustomForm* GetParentForm(const TControl* Control);

}  // namespace vcl
