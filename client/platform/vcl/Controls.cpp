/*
 * Keeps the tree of visual controls consistent: who sits in whom, where each one lies, and which
 * can be reached or focused. SetParent is the way in and out of a parent, and InsertControl and
 * RemoveControl keep the parent's two child lists, its tab list and the child's FParent in step. A
 * change of size passes through SetBounds, which applies the constraints, asks the parent to lay
 * out again and then lets a window control move its own children. Layout and anchoring call
 * SetBounds on the children in turn, so FAligning and FAlignDisabled hold back nested layouts.
 */
#include "vcl/Controls.h"

#include <algorithm>

#include "rtl/SysUtils.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"

namespace vcl {

namespace {

// The index is the position after the item has been taken out, and it is cut to the shortened
// list. Moving A in A B C to index 3 leaves B C, so 3 becomes 2 and the result is B C A.
template <class T>
void MoveTo(std::vector<T*>& list, T* item, std::size_t index) {
    EraseOne(list, item);
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(std::min(index, list.size())), item);
}

}  // namespace

// ---- TSizeConstraints ----

void TSizeConstraints::SetMinWidth(Integer Value) {
    FMinWidth = Value;
    Changed();
}

void TSizeConstraints::SetMinHeight(Integer Value) {
    FMinHeight = Value;
    Changed();
}

void TSizeConstraints::SetMaxWidth(Integer Value) {
    FMaxWidth = Value;
    Changed();
}

void TSizeConstraints::SetMaxHeight(Integer Value) {
    FMaxHeight = Value;
    Changed();
}

// The minimum is applied after the maximum and so wins when the two conflict: with a maximum of 50
// and a minimum of 80, a width of 60 becomes 50 and then 80. Limits of zero or below are ignored.
void TSizeConstraints::Constrain(Integer& Width, Integer& Height) const {
    if (FMaxWidth > 0 && Width > FMaxWidth) Width = FMaxWidth;
    if (FMinWidth > 0 && Width < FMinWidth) Width = FMinWidth;
    if (FMaxHeight > 0 && Height > FMaxHeight) Height = FMaxHeight;
    if (FMinHeight > 0 && Height < FMinHeight) Height = FMinHeight;
}

// Setting the present bounds again makes SetBounds apply the new limits; if the size already fits,
// nothing happens. Lifting a limit does not bring back an earlier size.
void TSizeConstraints::Changed() {
    FControl.SetBounds(FControl.Left(), FControl.Top(), FControl.Width(), FControl.Height());
}

// ---- TControl ----

class TControl::TControlActionLink : public TClientActionLink<TControl> {
public:
    using TClientActionLink::TClientActionLink;

protected:
    bool GetChecked() const override { return FClient.GetActionChecked(); }
    void SetChecked(bool Value) override { FClient.SetActionChecked(Value); }
};

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {
    FFont.OnChange = [this](TObject*) { FontChanged(); };
}

TControl::~TControl() {
    Destroying();
    FActionLink.reset();
    // Reached with a parent only by controls without a window, because the destructor of
    // TWinControl has already left the parent and cleared FParent.
    if (FParent) FParent->RemoveControl(this);
}

void TControl::SetParent(TWinControl* AParent) {
    if (AParent == FParent) return;
    if (AParent) {
        auto* self = dynamic_cast<TWinControl*>(this);
        // Checked before the old parent is left, so a refused move changes nothing. Without it the
        // parent chain could form a ring, and the loops that climb it would not end.
        if (static_cast<TControl*>(AParent) == this || (self && self->ContainsControl(AParent)))
            throw EInvalidOperation("A control cannot have itself as its parent");
    }
    if (FParent) FParent->RemoveControl(this);
    if (AParent) AParent->InsertControl(this);
}

TComponent* TControl::GetParentComponent() const {
    return FParent;
}

void TControl::SetParentComponent(TComponent* Value) {
    SetParent(ParentOfClass<TWinControl>(Value));
}

void TControl::SetVisible(bool Value) {
    if (Value == FVisible) return;
    FVisible = Value;
    VisibleChanged();
    RequestParentAlign();
}

void TControl::SetEnabled(bool Value) {
    if (Value == FEnabled) return;
    FEnabled = Value;
    EnabledChanged();
}

void TControl::SetText(const String& Value) {
    if (GetText() == Value) return;
    StoreText(Value);
    TextChanged();
}

// A control at 10, 20 in a panel at 5, 5 on a form at 100, 100 has its origin at 115, 125.
TPoint TControl::ClientOrigin() const {
    TPoint origin{FLeft, FTop};
    for (const TControl* parent = FParent; parent; parent = parent->FParent) {
        origin.X += parent->FLeft;
        origin.Y += parent->FTop;
    }
    return origin;
}

TPoint TControl::ScreenToClient(const TPoint& Point) const {
    const TPoint origin = ClientOrigin();
    return TPoint{Point.X - origin.X, Point.Y - origin.Y};
}

TPoint TControl::ClientToScreen(const TPoint& Point) const {
    const TPoint origin = ClientOrigin();
    return TPoint{Point.X + origin.X, Point.Y + origin.Y};
}

void TControl::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
    // Limiting comes before the comparison, so asking for a size that is cut back to the present
    // one counts as no change.
    FConstraints.Constrain(AWidth, AHeight);
    if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
    const Integer oldWidth = FWidth;
    const Integer oldHeight = FHeight;
    FLeft = ALeft;
    FTop = ATop;
    FWidth = AWidth;
    FHeight = AHeight;
    // The new bounds must be stored by now, since the parent's layout reads them. That layout may
    // call SetBounds on this control again, which is why the test before Resize looks at the size
    // that came out of it.
    RequestParentAlign();
    BoundsChanged(oldWidth, oldHeight);
    if (FWidth != oldWidth || FHeight != oldHeight) Resize();
}

void TControl::SetAlign(TAlign Value) {
    if (Value == FAlign) return;
    FAlign = Value;
    // RequestParentAlign would not do here: it skips alNone, yet a control that has just become
    // alNone frees space its siblings must fill.
    if (FParent) FParent->Realign();
}

void TControl::RequestParentAlign() {
    if (FParent && FAlign != alNone) FParent->Realign();
}

void TControl::Resize() {
    if (EventsAllowed() && OnResize) OnResize(this);
}

TBasicAction* TControl::Action() const {
    return FActionLink ? FActionLink->Action() : nullptr;
}

void TControl::SetAction(TBasicAction* Value) {
    if (!Value) {
        FActionLink.reset();
        return;
    }
    if (!FActionLink) FActionLink = std::make_unique<TControlActionLink>(*this);
    FActionLink->SetAction(Value);
}

void TControl::SetPopupMenu(TPopupMenu* Value) {
    SetReference(FPopupMenu, Value);
}

void TControl::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    // Forgets a menu that is going away, so that UserContextPopup does not use a dangling pointer.
    if (Operation == opRemove && AComponent == FPopupMenu) FPopupMenu = nullptr;
}

void TControl::BringToFront() {
    if (!FParent) return;
    // A control moves only within its own list, so a graphic control brought to the front still
    // comes before the window controls in Controls(). FTabList is left alone, and the tab order
    // stays as it was.
    if (FWindowed)
        MoveTo(FParent->FWinControls, static_cast<TWinControl*>(this), FParent->FWinControls.size());
    else
        MoveTo(FParent->FControls, this, FParent->FControls.size());
}

void TControl::SendToBack() {
    if (!FParent) return;
    if (FWindowed)
        MoveTo(FParent->FWinControls, static_cast<TWinControl*>(this), 0);
    else
        MoveTo(FParent->FControls, this, 0);
}

void TControl::Click() {
    if (!EventsAllowed()) return;
    if (OnClick)
        OnClick(this);
    else if (FActionLink && FActionLink->Action())
        FActionLink->Execute(this);
}

void TControl::UserClick() {
    if (CanInteract()) Click();
}

bool TControl::CanInteract() const {
    // The top-level window (the form) counts by its enabled state: headless forms need not be shown.
    const TControl* c = this;
    for (; c->Parent(); c = c->Parent()) {
        if (!c->Visible() || !c->Enabled()) return false;
    }
    // c is still this only when the control has no parent; then its own visibility counts, unless
    // it is a form. A visible, enabled button on a hidden but enabled form can therefore be
    // reached.
    if (c == this && !c->Visible() && !dynamic_cast<const TCustomForm*>(c)) return false;
    return c->Enabled();
}

void TControl::DblClick() {
    if (EventsAllowed() && OnDblClick) OnDblClick(this);
}

void TControl::UserContextPopup(TPoint MousePos) {
    if (!EventsAllowed() || !CanInteract()) return;
    bool handled = false;
    if (OnContextPopup) OnContextPopup(this, MousePos, handled);
    // The menu is read after the handler has run, so OnContextPopup may assign the menu that then
    // pops up.
    if (handled || !FPopupMenu) return;
    const TPoint screen = ClientToScreen(MousePos);
    FPopupMenu->SetPopupComponent(this);
    FPopupMenu->Popup(screen.X, screen.Y);
}

TMouse& Mouse() {
    static TMouse mouse;
    return mouse;
}

// ---- TWinControl ----

TWinControl::~TWinControl() {
    Destroying();
    // Each child is detached before it is deleted, so its destructor finds no parent and leaves
    // these lists alone. The count is read afresh each time because deleting one child may take
    // others with it.
    while (ControlCount() > 0) {
        TControl* child = Controls(ControlCount() - 1);
        RemoveControl(child);
        delete child;
    }
    // Done here and not left to TControl, because RemoveControl uses the control as a TWinControl,
    // and that part is gone once this destructor ends.
    if (Parent()) Parent()->RemoveControl(this);
}

Integer TWinControl::ControlCount() const {
    return static_cast<Integer>(FControls.size() + FWinControls.size());
}

TControl* TWinControl::Controls(Integer Index) const {
    if (Index < 0 || Index >= ControlCount()) EListError::IndexError(Index);
    const auto i = static_cast<std::size_t>(Index);
    // With two controls in FControls and three in FWinControls, index 3 is FWinControls[1].
    return i < FControls.size() ? FControls[i] : FWinControls[i - FControls.size()];
}

bool TWinControl::ContainsControl(const TControl* Control) const {
    for (const TControl* c = Control; c; c = c->Parent()) {
        if (c == this) return true;
    }
    return false;
}

TControl* TWinControl::FindChildControl(const String& ControlName) const {
    for (Integer i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        if (!c->Name().empty() && rtl::SameText(c->Name(), ControlName)) return c;
    }
    return nullptr;
}

// Does not take the control out of an earlier parent; SetParent does that first. A new window
// control goes last in the tab order.
void TWinControl::InsertControl(TControl* Control) {
    Control->FParent = this;
    if (Control->FWindowed) {
        auto* w = static_cast<TWinControl*>(Control);
        FWinControls.push_back(w);
        FTabList.push_back(w);
    } else {
        FControls.push_back(Control);
    }
    if (Control->Align() != alNone) Realign();
}

void TWinControl::RemoveControl(TControl* Control) {
    if (Control->FWindowed) {
        auto* w = static_cast<TWinControl*>(Control);
        // Runs while the control is still linked to its parent, so the form can still tell whether
        // its active control lies inside it.
        if (TCustomForm* form = GetParentForm(this)) form->DefocusControl(w);
        EraseOne(FWinControls, w);
        EraseOne(FTabList, w);
    } else {
        EraseOne(FControls, Control);
    }
    Control->FParent = nullptr;
    if (Control->Align() != alNone) Realign();
}

Integer TWinControl::TabOrder() const {
    if (!Parent()) return -1;
    auto& list = Parent()->FTabList;
    return static_cast<Integer>(std::find(list.begin(), list.end(), this) - list.begin());
}

void TWinControl::SetTabOrder(Integer Value) {
    // Positions given while loading are taken up again once all siblings exist.
    if (IsLoading()) FLoadingTabOrder = Value;
    if (!Parent()) return;
    auto& list = Parent()->FTabList;
    const auto count = static_cast<Integer>(list.size());
    // Positions out of range mean last: among three siblings, both -1 and 7 become 2.
    if (Value < 0 || Value >= count) Value = count - 1;
    MoveTo(list, this, static_cast<std::size_t>(Value));
}

bool TWinControl::CanFocus() const {
    const TCustomForm* form = GetParentForm(this);
    if (!form) return false;
    // The walk stops short of the form, so a hidden or disabled form does not count here, whereas
    // CanInteract does require the form to be enabled.
    for (const TControl* c = this; c && c != form; c = c->Parent()) {
        if (!c->Visible() || !c->Enabled()) return false;
    }
    return true;
}

void TWinControl::SetFocus() {
    TCustomForm* form = GetParentForm(this);
    if (!form) throw EInvalidOperation(rtl::Format("Control '%s' has no parent window", Name()));
    form->FocusControl(this);
}

bool TWinControl::Focused() const {
    const TCustomForm* form = GetParentForm(this);
    return form && form->ActiveControl() == this;
}

void TWinControl::EnableAlign() {
    // Calls nest, and only the one that brings the count back to zero lays out; a surplus call is
    // ignored.
    if (FAlignDisabled > 0 && --FAlignDisabled == 0) Realign();
}

void TWinControl::Realign() {
    // AlignControls calls SetBounds on aligned children, which asks this parent to lay out again;
    // FAligning stops that recursion. Such requests are dropped, not queued.
    if (FAlignDisabled > 0 || FAligning || !EventsAllowed()) return;
    FAligning = true;
    struct TGuard {
        bool& Flag;
        ~TGuard() { Flag = false; }
    } guard{FAligning};
    AlignControls();
}

// Each side takes its strip from the rectangle that remains, in a fixed order. In 200 by 100, an
// alTop child of height 20 gets the full width, an alLeft child of width 50 then gets 0, 20 with
// height 80, and an alClient child gets 50, 20 with 150 by 80.
void TWinControl::AlignControls() {
    Integer left = 0;
    Integer top = 0;
    Integer right = ClientWidth();
    Integer bottom = ClientHeight();
    auto extent = [](Integer from, Integer to) { return std::max(to - from, 0); };
    for (TAlign align : {alTop, alBottom, alLeft, alRight, alClient}) {
        std::vector<TControl*> list;
        for (Integer i = 0; i < ControlCount(); ++i) {
            TControl* c = Controls(i);
            if (c->Visible() && c->Align() == align) list.push_back(c);
        }
        // Controls of one side keep their order on that side, outermost first.
        std::stable_sort(list.begin(), list.end(), [align](const TControl* a, const TControl* b) {
            switch (align) {
                case alTop:
                    return a->Top() < b->Top();
                case alBottom:
                    return a->Top() + a->Height() > b->Top() + b->Height();
                case alLeft:
                    return a->Left() < b->Left();
                case alRight:
                    return a->Left() + a->Width() > b->Left() + b->Width();
                default:
                    return false;
            }
        });
        for (TControl* c : list) {
            switch (align) {
                case alTop:
                    c->SetBounds(left, top, extent(left, right), c->Height());
                    // Read again after SetBounds, because an OnResize handler may have changed the
                    // height.
                    top += c->Height();
                    break;
                case alBottom:
                    c->SetBounds(left, bottom - c->Height(), extent(left, right), c->Height());
                    bottom -= c->Height();
                    break;
                case alLeft:
                    c->SetBounds(left, top, c->Width(), extent(top, bottom));
                    left += c->Width();
                    break;
                case alRight:
                    c->SetBounds(right - c->Width(), top, c->Width(), extent(top, bottom));
                    right -= c->Width();
                    break;
                default:
                    // Takes nothing from the remaining rectangle, so several alClient children
                    // cover the same area.
                    c->SetBounds(left, top, extent(left, right), extent(top, bottom));
                    break;
            }
        }
    }
}

void TWinControl::BoundsChanged(Integer OldWidth, Integer OldHeight) {
    const Integer dx = Width() - OldWidth;
    const Integer dy = Height() - OldHeight;
    if ((dx == 0 && dy == 0) || !EventsAllowed()) return;
    {
        // Anchored children follow the edges they are anchored to; the layout runs once afterwards.
        ++FAlignDisabled;
        // Lowers the count directly, also on an exception, since EnableAlign would start a layout
        // from within the destructor.
        struct TGuard {
            Integer& Count;
            ~TGuard() { --Count; }
        } guard{FAlignDisabled};
        for (Integer i = 0; i < ControlCount(); ++i) {
            TControl* c = Controls(i);
            if (c->Align() != alNone) continue;
            const TAnchors a = c->Anchors();
            Integer l = c->Left(), t = c->Top(), w = c->Width(), h = c->Height();
            // Anchored to both edges the child stretches, to the right alone it moves. When the
            // parent grows from 200 to 250, a child at 140 of width 50 gets width 100 in the first
            // case and Left 190 in the second.
            if (a.Contains(akRight)) (a.Contains(akLeft) ? w : l) += dx;
            if (a.Contains(akBottom)) (a.Contains(akTop) ? h : t) += dy;
            c->SetBounds(l, t, w, h);
        }
    }
    Realign();
}

void TWinControl::Loaded() {
    TControl::Loaded();
    if (FLoadingTabOrder >= 0) {
        const Integer order = FLoadingTabOrder;
        FLoadingTabOrder = -1;
        SetTabOrder(order);
    }
    Realign();
}

void TWinControl::VisibleChanged() {
    if (Visible()) return;
    // A form that is itself hidden keeps its active control; only controls inside it give up the
    // focus.
    if (TCustomForm* form = GetParentForm(this); form && form != this) form->DefocusControl(this);
}

void TWinControl::EnabledChanged() {
    if (Enabled()) return;
    if (TCustomForm* form = GetParentForm(this); form && form != this) form->DefocusControl(this);
}

void TWinControl::KeyDown(rtl::Word& Key, TShiftState Shift) {
    if (EventsAllowed() && OnKeyDown) OnKeyDown(this, Key, Shift);
}

void TWinControl::KeyPress(char32_t& Key) {
    if (EventsAllowed() && OnKeyPress) OnKeyPress(this, Key);
}

void TWinControl::DoEnter() {
    if (EventsAllowed() && OnEnter) OnEnter(this);
}

void TWinControl::DoExit() {
    if (EventsAllowed() && OnExit) OnExit(this);
}

// Only the top-most parent is tested, so the result is null while the control sits in a tree not
// yet placed on a form. It is also null once a form's destruction has reached TWinControl, because
// the object is then no longer a TCustomForm to dynamic_cast.
TCustomForm* GetParentForm(const TControl* Control) {
    if (!Control) return nullptr;
    while (Control->Parent()) Control = Control->Parent();
    return const_cast<TCustomForm*>(dynamic_cast<const TCustomForm*>(Control));
}

}  // namespace vcl
