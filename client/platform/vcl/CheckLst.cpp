/*
 * Keeps text, object and check state of an item in one record, so every move of an item in the
 * list carries all three. The string list does the ordering: AddObject and Put find a place with
 * SortedPosition, which relies on SetSorted having sorted the items. The box checks the index and
 * passes state changes on to the list, and ClickCheck is its only method that runs an event.
 */
#include "vcl/CheckLst.h"

#include <algorithm>

namespace vcl {

// ---- TCheckListBoxStrings ----

const String& TCheckListBoxStrings::Get(Integer Index) const {
    CheckIndex(Index);
    return FItems[static_cast<std::size_t>(Index)].FString;
}

TObject* TCheckListBoxStrings::GetObject(Integer Index) const {
    CheckIndex(Index);
    return FItems[static_cast<std::size_t>(Index)].FObject;
}

void TCheckListBoxStrings::PutObject(Integer Index, TObject* AObject) {
    CheckIndex(Index);
    FItems[static_cast<std::size_t>(Index)].FObject = AObject;
}

// A binary search in which the items before lo are not above S and those from hi on are. For S =
// "b" in a, b, b, c: mid 2 is equal, so lo becomes 3; mid 3 is above, so hi becomes 3, and the
// answer is 3.
Integer TCheckListBoxStrings::SortedPosition(const String& S) const {
    // After the items equal to S: the first item that compares above it.
    Integer lo = 0, hi = Count();
    while (lo < hi) {
        const Integer mid = lo + (hi - lo) / 2;
        if (CompareStrings(FItems[static_cast<std::size_t>(mid)].FString, S) <= 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

void TCheckListBoxStrings::InsertItem(Integer Index, TItem Item) {
    FItems.insert(FItems.begin() + Index, std::move(Item));
}

Integer TCheckListBoxStrings::AddObject(const String& S, TObject* AObject) {
    const Integer index = FSorted ? SortedPosition(S) : Count();
    InsertItem(index, TItem{S, AObject, cbUnchecked});
    return index;
}

void TCheckListBoxStrings::InsertObject(Integer Index, const String& S, TObject* AObject) {
    if (FSorted) ListError("Operation not allowed on sorted list");
    // Index may equal Count, which appends; CheckIndex is not used here because an insertion has
    // one more valid position than the list has items.
    if (Index < 0 || Index > Count()) ListError(rtl::Format("List index out of bounds (%d)", Index));
    InsertItem(Index, TItem{S, AObject, cbUnchecked});
}

void TCheckListBoxStrings::Put(Integer Index, const String& S) {
    CheckIndex(Index);
    TItem item = FItems[static_cast<std::size_t>(Index)];
    item.FString = S;
    if (!FSorted) {
        FItems[static_cast<std::size_t>(Index)] = std::move(item);
        return;
    }
    FItems.erase(FItems.begin() + Index);
    // The search runs after the erase, so the old text does not take part and the remaining items
    // are in order.
    InsertItem(SortedPosition(S), std::move(item));
}

void TCheckListBoxStrings::Delete(Integer Index) {
    CheckIndex(Index);
    FItems.erase(FItems.begin() + Index);
}

void TCheckListBoxStrings::Clear() {
    FItems.clear();
}

void TCheckListBoxStrings::Exchange(Integer Index1, Integer Index2) {
    if (FSorted) ListError("Operation not allowed on sorted list");
    CheckIndex(Index1);
    CheckIndex(Index2);
    std::swap(FItems[static_cast<std::size_t>(Index1)], FItems[static_cast<std::size_t>(Index2)]);
}

void TCheckListBoxStrings::SetSorted(bool Value) {
    if (Value == FSorted) return;
    FSorted = Value;
    if (!FSorted) return;
    // Equal items keep their present order. Switching sorting off returns earlier and leaves the
    // items where they stand.
    std::stable_sort(FItems.begin(), FItems.end(), [this](const TItem& A, const TItem& B) {
        return CompareStrings(A.FString, B.FString) < 0;
    });
}

TCheckBoxState TCheckListBoxStrings::State(Integer Index) const {
    CheckIndex(Index);
    return FItems[static_cast<std::size_t>(Index)].FState;
}

void TCheckListBoxStrings::SetState(Integer Index, TCheckBoxState Value) {
    CheckIndex(Index);
    FItems[static_cast<std::size_t>(Index)].FState = Value;
}

// ---- TCheckListBox ----

TCheckListBox::TCheckListBox(TComponent* AOwner) : TWinControl(AOwner) {
    SetTabStop(true);
    SetColor(clWindow);
}

void TCheckListBox::CheckItemIndex(Integer Index) const {
    if (Index < 0 || Index >= FItems.Count()) EListError::IndexError(Index);
}

bool TCheckListBox::Checked(Integer Index) const {
    return State(Index) == cbChecked;
}

void TCheckListBox::SetChecked(Integer Index, bool Value) {
    SetState(Index, Value ? cbChecked : cbUnchecked);
}

TCheckBoxState TCheckListBox::State(Integer Index) const {
    CheckItemIndex(Index);
    return FItems.State(Index);
}

void TCheckListBox::SetState(Integer Index, TCheckBoxState Value) {
    CheckItemIndex(Index);
    FItems.SetState(Index, Value);
}

void TCheckListBox::ClickCheck(Integer Index) {
    if (!CanInteract() || Index < 0 || Index >= FItems.Count()) return;
    // The state changes before the event, so the handler already reads the new one.
    FItems.SetState(Index, FItems.State(Index) == cbChecked ? cbUnchecked : cbChecked);
    if (EventsAllowed() && OnClickCheck) OnClickCheck(this);
}

}  // namespace vcl
