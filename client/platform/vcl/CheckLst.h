// Check-list box: a list box whose items each carry a check box.
//
// The items are a string list of their own (TCheckListBoxStrings): text, the caller's object and
// the check state travel together, so that sorting, deleting or moving an item keeps its state
// with it. A new item is unchecked. A sorted box puts an added item after the items equal to it
// (texts compare as rtl::TStrings compares them: AnsiCompareText, locale-aware for Russian);
// switching Sorted on sorts the items present (stably); a sorted box refuses Insert, Exchange and
// Move, as a sorted string list does. Duplicates are kept.
//
// Setting Checked from code runs no event; the user's click on an item's check box
// (ClickCheck) toggles it and runs OnClickCheck.
#pragma once

#include <vector>

#include "rtl/Classes.h"
#include "vcl/Controls.h"
#include "vcl/StdCtrls.h"

namespace vcl {

class TCheckListBoxStrings : public rtl::TStrings {
public:
    TCheckListBoxStrings() = default;

    Integer Count() const override { return static_cast<Integer>(FItems.size()); }
    // In a sorted list the item goes to its place, after equal items.
    Integer AddObject(const String& S, TObject* AObject) override;
    // Not allowed in a sorted list.
    void InsertObject(Integer Index, const String& S, TObject* AObject) override;
    void Delete(Integer Index) override;
    void Clear() override;
    // Not allowed in a sorted list.
    void Exchange(Integer Index1, Integer Index2) override;

    bool Sorted() const { return FSorted; }
    void SetSorted(bool Value);

    TCheckBoxState State(Integer Index) const;
    void SetState(Integer Index, TCheckBoxState Value);

protected:
    const String& Get(Integer Index) const override;
    TObject* GetObject(Integer Index) const override;
    // Gives the item a new text, keeping its object and state; a sorted list moves it into place.
    void Put(Integer Index, const String& S) override;
    void PutObject(Integer Index, TObject* AObject) override;

private:
    struct TItem {
        String FString;
        TObject* FObject = nullptr;
        TCheckBoxState FState = cbUnchecked;
    };
    Integer SortedPosition(const String& S) const;
    void InsertItem(Integer Index, TItem Item);

    std::vector<TItem> FItems;
    bool FSorted = false;
};

class TCheckListBox : public TWinControl {
public:
    explicit TCheckListBox(TComponent* AOwner);

    TCheckListBoxStrings& Items() { return FItems; }
    const TCheckListBoxStrings& Items() const { return FItems; }
    Integer Count() const { return FItems.Count(); }
    bool Sorted() const { return FItems.Sorted(); }
    void SetSorted(bool Value) { FItems.SetSorted(Value); }
    void Clear() { FItems.Clear(); }

    // The check state of item Index; EListError for an index outside the items.
    bool Checked(Integer Index) const;
    void SetChecked(Integer Index, bool Value);
    TCheckBoxState State(Integer Index) const;
    void SetState(Integer Index, TCheckBoxState Value);

    // The user clicks the check box of item Index: a checked item becomes unchecked, any other
    // checked; then OnClickCheck. Nothing on a box the user cannot reach or for an index outside
    // the items.
    void ClickCheck(Integer Index);

    TNotifyEvent OnClickCheck;

private:
    void CheckItemIndex(Integer Index) const;

    TCheckListBoxStrings FItems;
};

}  // namespace vcl
