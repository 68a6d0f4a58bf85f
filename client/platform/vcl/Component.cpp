/*
 * Keeps an ownership tree of components, with their names, loading state and teardown. Two kinds
 * of links are held at both ends and changed together: FComponents with FOwner, and the mutual
 * FFreeNotifies lists. InitComponent reads the resource and lets the outermost loading component
 * finish those below it. Free runs the destroy hooks down the tree before deleting; the destructor
 * then notifies linked components, frees the owned ones and leaves the owner last.
 */
#include "vcl/Component.h"

#include <algorithm>

#include "rtl/SysUtils.h"

namespace vcl {

namespace {

bool IsIdentStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsIdentChar(char c) {
    return IsIdentStart(c) || (c >= '0' && c <= '9');
}

bool IsValidIdent(const String& s) {
    if (s.empty() || !IsIdentStart(s[0])) return false;
    // A one-character name passes, since the remaining range is empty; "Edit1" passes, "1Edit"
    // fails on its first character.
    return std::all_of(s.begin() + 1, s.end(), IsIdentChar);
}

}  // namespace

void EListError::IndexError(Integer Index) {
    throw EListError(rtl::Format("List index out of bounds (%d)", Index));
}

TComponent::TComponent(TComponent* AOwner) {
    if (AOwner) {
        // What is created while its owner reads its resource is part of that load.
        if (AOwner->IsLoading()) FComponentState.Include(csLoading);
        AOwner->InsertComponent(this);
    }
}

TComponent::~TComponent() {
    Destroying();
    // Both ends of the link go before the call, and the list is read afresh each round, because
    // Notification may change it.
    while (!FFreeNotifies.empty()) {
        TComponent* other = FFreeNotifies.back();
        FFreeNotifies.pop_back();
        EraseOne(other->FFreeNotifies, this);
        other->Notification(this, opRemove);
    }
    DestroyComponents();
    if (FOwner) FOwner->RemoveComponent(this);
}

void TComponent::Free() {
    try {
        RunDestroyHooks();
    } catch (...) {
        delete this;
        throw;
    }
    delete this;
}

void TComponent::RunDestroyHooks() {
    if (FHooksRun) return;
    // Set before any hook runs, so that a nested call cannot run the hooks twice.
    FHooksRun = true;
    Destroying();
    BeforeDestruction();
    for (Integer i = ComponentCount() - 1; i >= 0; --i) {
        // A hook may free siblings, so the index is checked again against the current count.
        if (i < ComponentCount()) FComponents[i]->RunDestroyHooks();
    }
}

void TComponent::Destroying() {
    if (IsDestroying()) return;
    FComponentState.Include(csDestroying);
    for (TComponent* c : FComponents) c->Destroying();
}

void TComponent::DestroyComponents() {
    while (!FComponents.empty()) {
        TComponent* c = FComponents.back();
        // Detaching first clears FOwner, so the child's destructor does not call back into this
        // list.
        Remove(c);
        delete c;
    }
}

void TComponent::InitComponent() {
    // Created under an owner that is reading its resource: that owner's load finishes this one.
    const bool nested = IsLoading();
    FComponentState.Include(csLoading);
    ReadResource();
    // A nested component stays csLoading until the outer FinishLoading reaches it.
    if (!nested) FinishLoading();
    AfterConstruction();
}

void TComponent::FinishLoading() {
    if (IsLoading()) {
        Loaded();
        FComponentState.Exclude(csLoading);
    }
    // Goes by index because Loaded may add components, which would invalidate iterators.
    for (std::size_t i = 0; i < FComponents.size(); ++i) FComponents[i]->FinishLoading();
}

void TComponent::Loaded() {
    FComponentState.Exclude(csLoading);
}

TComponent* TComponent::Components(Integer Index) const {
    if (Index < 0 || Index >= ComponentCount()) EListError::IndexError(Index);
    return FComponents[static_cast<std::size_t>(Index)];
}

Integer TComponent::ComponentIndex() const {
    if (!FOwner) return -1;
    auto& list = FOwner->FComponents;
    return static_cast<Integer>(std::find(list.begin(), list.end(), this) - list.begin());
}

TComponent* TComponent::FindComponent(const String& AName) const {
    // Unnamed components would otherwise match an empty name.
    if (AName.empty()) return nullptr;
    for (TComponent* c : FComponents) {
        if (rtl::SameText(c->FName, AName)) return c;
    }
    return nullptr;
}

void TComponent::SetName(const String& NewName) {
    if (FName == NewName) return;
    if (!NewName.empty() && !IsValidIdent(NewName))
        throw EComponentError(rtl::Format("'%s' is not a valid component name", NewName));
    if (FOwner) FOwner->ValidateRename(this, NewName);
    FName = NewName;
}

void TComponent::ValidateRename(TComponent* AComponent, const String& NewName) const {
    if (NewName.empty()) return;
    TComponent* other = FindComponent(NewName);
    // A component may match itself: renaming "edit1" to "Edit1" is allowed.
    if (other && other != AComponent)
        throw EComponentError(rtl::Format("A component named %s already exists", NewName));
}

void TComponent::InsertComponent(TComponent* AComponent) {
    if (!AComponent || AComponent->FOwner == this) return;
    // Checked before the old owner lets go, so a duplicate name leaves the ownership as it was.
    ValidateRename(AComponent, AComponent->FName);
    if (AComponent->FOwner) AComponent->FOwner->RemoveComponent(AComponent);
    Insert(AComponent);
    Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent) {
    if (!AComponent || AComponent->FOwner != this) return;
    // Taken out first, so the notice goes only to the components that remain.
    Remove(AComponent);
    if (!IsDestroying()) Notification(AComponent, opRemove);
}

void TComponent::Insert(TComponent* AComponent) {
    FComponents.push_back(AComponent);
    AComponent->FOwner = this;
}

void TComponent::Remove(TComponent* AComponent) {
    EraseOne(FComponents, AComponent);
    AComponent->FOwner = nullptr;
}

void TComponent::FreeNotification(TComponent* AComponent) {
    if (!AComponent || AComponent == this) return;
    if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent) == FFreeNotifies.end())
        FFreeNotifies.push_back(AComponent);
    auto& theirs = AComponent->FFreeNotifies;
    if (std::find(theirs.begin(), theirs.end(), this) == theirs.end()) theirs.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* AComponent) {
    if (!AComponent) return;
    EraseOne(FFreeNotifies, AComponent);
    EraseOne(AComponent->FFreeNotifies, this);
}

void TComponent::Notification(TComponent* AComponent, TOperation Operation) {
    if (Operation == opRemove && AComponent) RemoveFreeNotification(AComponent);
    for (Integer i = ComponentCount() - 1; i >= 0; --i) {
        // A handler may free several components. If five shrink to two during the call for index
        // 4, i drops to 3 and is then set to 1; with none left it becomes -1 and the loop ends.
        if (i >= ComponentCount()) i = ComponentCount() - 1;
        if (i < 0) break;
        FComponents[static_cast<std::size_t>(i)]->Notification(AComponent, Operation);
    }
}

// ParentOfClass relies on this refusal to raise its error; nullptr is accepted and does nothing.
void TComponent::SetParentComponent(TComponent* Value) {
    if (Value)
        throw EComponentError(rtl::Format("%s cannot be placed in %s", ClassName(), Value->ClassName()));
}

}  // namespace vcl
