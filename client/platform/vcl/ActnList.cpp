/*
 * Keeps actions, their client links and their lists in step. Link and action point at each other,
 * as do action and list, and whichever side goes first detaches itself from the other. A property
 * change travels from the action through its links to the clients. Running goes from a link or a
 * short-cut to the action's Execute, which refreshes the state, then offers the call to the list's
 * handler and lastly to the action's own.
 */
#include "vcl/ActnList.h"

#include <algorithm>

#include "vcl/ImgList.h"

namespace vcl {

// ---- TActionLink ----

TActionLink::~TActionLink() {
    if (FAction) EraseOne(FAction->FLinks, this);
}

void TActionLink::SetAction(TBasicAction* Value) {
    if (Value == FAction) return;
    if (FAction) EraseOne(FAction->FLinks, this);
    FAction = Value;
    if (!FAction) return;
    FAction->FLinks.push_back(this);
    // Only a TCustomAction has properties to hand over; a plain TBasicAction is linked without
    // touching the client.
    if (auto* action = dynamic_cast<TCustomAction*>(FAction)) AssignFrom(*action);
}

// Overwrites the client's values unconditionally. That makes them equal to the action's, which is
// the condition Follow later checks before passing a change on.
void TActionLink::AssignFrom(const TCustomAction& Action) {
    SetCaption(Action.Caption());
    SetHint(Action.Hint());
    SetEnabled(Action.Enabled());
    SetVisible(Action.Visible());
    SetChecked(Action.Checked());
    SetShortCut(Action.ShortCut());
}

bool TActionLink::Execute(TComponent* Client) {
    if (!FAction) return false;
    FAction->SetActionComponent(Client);
    // A destructor does the reset so that ActionComponent is cleared on an exception too. It reads
    // the link's action again because the handler may have unlinked it meanwhile.
    struct TReset {
        TActionLink* Link;
        ~TReset() {
            if (Link->FAction) Link->FAction->SetActionComponent(nullptr);
        }
    } reset{this};
    return FAction->Execute();
}

// ---- TBasicAction ----

TBasicAction::~TBasicAction() {
    Destroying();
    // Clears the back pointers so that a link outliving the action neither runs it nor tries to
    // remove itself from FLinks.
    for (TActionLink* link : FLinks) link->FAction = nullptr;
    FLinks.clear();
}

bool TBasicAction::Execute() {
    if (!EventsAllowed() || !OnExecute) return false;
    OnExecute(this);
    return true;
}

bool TBasicAction::Update() {
    if (!EventsAllowed() || !OnUpdate) return false;
    OnUpdate(this);
    return true;
}

// ---- TContainedAction ----

TContainedAction::~TContainedAction() {
    Destroying();
    if (FActionList) EraseOne(FActionList->FActions, this);
    FActionList = nullptr;
}

void TContainedAction::SetActionList(TCustomActionList* Value) {
    if (Value == FActionList) return;
    if (FActionList) EraseOne(FActionList->FActions, this);
    FActionList = Value;
    if (FActionList) FActionList->FActions.push_back(this);
}

// Compares by pointer. SetActionList keeps FActionList and the list's FActions in agreement, so an
// action with a list is found there.
Integer TContainedAction::Index() const {
    if (!FActionList) return -1;
    auto& list = FActionList->FActions;
    return static_cast<Integer>(std::find(list.begin(), list.end(), this) - list.begin());
}

TComponent* TContainedAction::GetParentComponent() const {
    return FActionList;
}

void TContainedAction::SetParentComponent(TComponent* Value) {
    SetActionList(ParentOfClass<TCustomActionList>(Value));
}

bool TContainedAction::Execute() {
    if (!EventsAllowed()) return false;
    if (FActionList && FActionList->OnExecute) {
        // Stays false unless the list's handler sets it, so a handler that merely observes lets
        // the action's own OnExecute run as well.
        bool handled = false;
        FActionList->OnExecute(this, handled);
        if (handled) return true;
    }
    return TBasicAction::Execute();
}

bool TContainedAction::Update() {
    if (!EventsAllowed()) return false;
    if (FActionList && FActionList->OnUpdate) {
        bool handled = false;
        FActionList->OnUpdate(this, handled);
        if (handled) return true;
    }
    return TBasicAction::Update();
}

// ---- TCustomAction ----

namespace {

// Applies a change of the action's property to each client whose own value still equals the
// action's old one.
template <class V, class Get, class Set>
void Follow(const std::vector<TActionLink*>& Links, const V& Old, const V& New, Get get, Set set) {
    const std::vector<TActionLink*> links = Links;  // a client may unlink meanwhile
    for (TActionLink* link : links) {
        if (get(*link) == Old) set(*link, New);
    }
}

}  // namespace

void TCustomAction::SetCaption(const String& Value) {
    if (Value == FCaption) return;
    Follow(
        Links(), FCaption, Value, [](const TActionLink& l) { return l.GetCaption(); },
        [](TActionLink& l, const String& v) { l.SetCaption(v); });
    FCaption = Value;
}

void TCustomAction::SetHint(const String& Value) {
    if (Value == FHint) return;
    Follow(
        Links(), FHint, Value, [](const TActionLink& l) { return l.GetHint(); },
        [](TActionLink& l, const String& v) { l.SetHint(v); });
    FHint = Value;
}

void TCustomAction::SetEnabled(bool Value) {
    if (Value == FEnabled) return;
    Follow(
        Links(), FEnabled, Value, [](const TActionLink& l) { return l.GetEnabled(); },
        [](TActionLink& l, bool v) { l.SetEnabled(v); });
    FEnabled = Value;
}

void TCustomAction::SetVisible(bool Value) {
    if (Value == FVisible) return;
    Follow(
        Links(), FVisible, Value, [](const TActionLink& l) { return l.GetVisible(); },
        [](TActionLink& l, bool v) { l.SetVisible(v); });
    FVisible = Value;
}

void TCustomAction::SetShortCut(TShortCut Value) {
    if (Value == FShortCut) return;
    Follow(
        Links(), FShortCut, Value, [](const TActionLink& l) { return l.GetShortCut(); },
        [](TActionLink& l, TShortCut v) { l.SetShortCut(v); });
    FShortCut = Value;
}

void TCustomAction::SetChecked(bool Value) {
    // FChecked still holds the old value while the clients are told, so the equality test alone
    // would not stop a client that reports its change back to the action. FChecking turns such a
    // nested call into a no-op.
    if (FChecking || Value == FChecked) return;
    FChecking = true;
    struct TGuard {
        bool& Flag;
        ~TGuard() { Flag = false; }
    } guard{FChecking};
    Follow(
        Links(), FChecked, Value, [](const TActionLink& l) { return l.GetChecked(); },
        [](TActionLink& l, bool v) { l.SetChecked(v); });
    FChecked = Value;
    // Needs FChecked already stored, since UncheckGroup does nothing for an unchecked action.
    UncheckGroup();
}

void TCustomAction::SetGroupIndex(Integer Value) {
    if (Value == FGroupIndex) return;
    FGroupIndex = Value;
    UncheckGroup();
}

void TCustomAction::UncheckGroup() {
    if (!FChecked || FGroupIndex <= 0 || !ActionList()) return;
    TCustomActionList* list = ActionList();
    for (Integer i = 0; i < list->ActionCount(); ++i) {
        auto* other = dynamic_cast<TCustomAction*>(list->Actions(i));
        // The nested SetChecked(false) ends its own UncheckGroup at once, as that action is then
        // unchecked, so the calls don't bounce between group members.
        if (other && other != this && other->FGroupIndex == FGroupIndex) other->SetChecked(false);
    }
}

bool TCustomAction::Execute() {
    if (!EventsAllowed()) return false;
    // Runs before the enabled test so that OnUpdate can still disable the action, or enable it,
    // for this very call.
    Update();
    if (!FEnabled) return false;
    // In group 0 each run flips the state. In group 2 an unchecked action becomes checked, and
    // running it again leaves it checked. The change comes before the handlers, so they see the
    // new state.
    if (FAutoCheck && (!FChecked || FGroupIndex == 0)) SetChecked(!FChecked);
    return TContainedAction::Execute();
}

// ---- TCustomActionList ----

TCustomActionList::~TCustomActionList() {
    Destroying();
    // Each action is taken out and loses its list pointer before it is deleted, so its destructor
    // doesn't erase from FActions. The loop looks at the back afresh each time because a deletion
    // may remove further actions.
    while (!FActions.empty()) {
        TContainedAction* action = FActions.back();
        FActions.pop_back();
        action->FActionList = nullptr;
        delete action;
    }
}

TContainedAction* TCustomActionList::Actions(Integer Index) const {
    if (Index < 0 || Index >= ActionCount()) EListError::IndexError(Index);
    return FActions[static_cast<std::size_t>(Index)];
}

void TCustomActionList::SetImages(TCustomImageList* Value) {
    SetReference(FImages, Value);
}

void TCustomActionList::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    // Forgets an image list that is being removed, so Images() doesn't return a dangling pointer.
    if (Operation == opRemove && AComponent == FImages) FImages = nullptr;
}

void TCustomActionList::UpdateActions() {
    for (Integer i = 0; i < ActionCount(); ++i) FActions[static_cast<std::size_t>(i)]->Update();
}

bool TCustomActionList::IsShortCut(TShortCut ShortCut) {
    // 0 is the value of an action without a short-cut, so it must not match.
    if (ShortCut == 0) return false;
    for (Integer i = 0; i < ActionCount(); ++i) {
        auto* action = dynamic_cast<TCustomAction*>(FActions[static_cast<std::size_t>(i)]);
        if (!action) continue;
        const auto& more = action->SecondaryShortCuts();
        // The first match ends the search even if it doesn't run: when two actions share a key and
        // the first is disabled, the second isn't tried and the result is false.
        if (action->ShortCut() == ShortCut || std::find(more.begin(), more.end(), ShortCut) != more.end())
            return action->HandleShortCut();
    }
    return false;
}

}  // namespace vcl
