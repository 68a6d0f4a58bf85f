// What the parts of the data store share; included only by them (NDataStore.cpp: definitions, rows,
// XML rows, searches and events; NDataStoreIndex.cpp: indexes; NDataStoreFetch.cpp: fetches and
// their answers). Nothing outside rilpack/NDataStore*.cpp includes it.
//
// Items. An item holds its value in its field's type (see NDataStore.h): the helpers below convert
// values to items, compare items of one type and give their text, the same way for every part.
//
// TNIndexOrder is the order of an index and its search machinery: the store positions in key order,
// the typed first keys beside them, appended rows waiting to be placed and the table of whole keys.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "rilpack/NDataStore.h"

namespace ril::detail {

inline bool IsIntType(TNDataType t) {
    return t == ndtInteger || t == ndtLargeInt;
}
inline bool IsCurrencyType(TNDataType t) {
    return t == ndtCurrency || t == ndtBCD;
}
// The types whose items hold text (ndtBinary its raw bytes): all but numbers and dates.
inline bool IsTextType(TNDataType t) {
    return !IsIntType(t) && !IsCurrencyType(t) && t != ndtDateTime;
}

inline String Quoted(const String& s) {
    return "\"" + s + "\"";
}

// ENError "Field "<field>" was not found in DataStore "<store>".".
[[noreturn]] void RaiseFieldNotFound(const String& field, const TNDataStore& store);

// Integer text; a whole decimal ("5.0000") is accepted too.
bool TextToInt64(const String& s, Int64& v);

// Text of any value for a text field: dates in the server's form, Booleans "1"/"0".
String ValueText(const Variant& v);

// Converts a value to an item of a field of type t; False when it does not convert (the item is
// then undefined).
bool ConvertItem(TNDataType t, const Variant& v, TNRowItem& item);

// True when an item of a text field and a text that is not empty compare equal (CompareItems).
inline bool ItemHoldsText(const TNRowItem& Item, std::string_view Text) {
    if (const String* s = Item.StringPtr()) return *s == Text;
    if (Item.IsNull() || Item.IsEmpty()) return false;
    return Item.AsString() == Text;
}

// Typed comparison of two items of one field type: Null first (negative, 0 or positive).
inline Integer CompareItems(TNDataType t, const TNRowItem& a, const TNRowItem& b) {
    if (IsTextType(t)) {
        // Text items hold their text (or Null): compared where they stand.
        const String* sa = a.StringPtr();
        const String* sb = b.StringPtr();
        if (sa && sb) {
            const int c = sa->compare(*sb);
            return c < 0 ? -1 : (c > 0 ? 1 : 0);
        }
    }
    const bool an = a.IsNull() || a.IsEmpty();
    const bool bn = b.IsNull() || b.IsEmpty();
    if (an || bn) return an == bn ? 0 : (an ? -1 : 1);
    switch (t) {
        case ndtInteger:
        case ndtLargeInt: {
            const Int64 x = a.AsInt64(), y = b.AsInt64();
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        case ndtCurrency:
        case ndtBCD: {
            const Currency x = a.AsCurrency(), y = b.AsCurrency();
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        case ndtDateTime: {
            const double x = a.AsDateTime(), y = b.AsDateTime();
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        default: {
            const int c = a.AsString().compare(b.AsString());
            return c < 0 ? -1 : (c > 0 ? 1 : 0);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The order of an index (see "Indexes" in NDataStore.h). Built on first use; kept up to date on
// row changes through the Row* calls of the store; const operations bring it up to date first.

class TNIndexOrder {
public:
    TNIndexOrder(TNDataStore& Store, const TNIndexDef& Def) : FStore(&Store), FDef(&Def) {}
    TNIndexOrder(const TNIndexOrder&) = delete;
    TNIndexOrder& operator=(const TNIndexOrder&) = delete;

    // A search key: one item per field, in the field's type.
    using TKey = std::span<const TNRowItem* const>;

    // The index's fields changed: they are looked up again and the order rebuilt on next use.
    void FieldsChanged() {
        FResolved = false;
        Invalidate();
    }
    // The rows changed as a whole: the order is rebuilt on next use.
    void Invalidate() {
        FValid = false;
        FPending.clear();
        DropWhole();
    }

    // Row changes of the store, told before (Deleting, Updating) or after (Appended, Updated)
    // the rows move. KeyChanges: True when the new items of a row move it in this index.
    void RowAppended(Integer Row);
    void RowDeleting(Integer Row);
    bool KeyChanges(Integer Row, const TNRowItems& Items) const;
    void RowUpdating(Integer Row);
    void RowUpdated(Integer Row);

    // Compares the keys of two store rows (TNIndexDef::CompareRows).
    Integer CompareRows(Integer Row1, Integer Row2) const;
    // First index position whose key prefix is not below Key (Upper: above Key); brings the
    // order up to date first.
    Integer KeyBound(TKey Key, bool Upper) const;
    Integer CompareKeyRow(TKey Key, Integer Row) const;
    // Store positions in index order, brought up to date.
    const std::vector<Integer>& Order() const {
        Ensure();
        return FOrder;
    }

private:
    // The searches of TNIndexDef run over the order's machinery.
    friend class ril::TNIndexDef;

    void Resolve() const;
    void Ensure() const;
    // The key of Values: a value already in its field's form (a non-empty text for a text field,
    // Null) is taken where it stands, the others converted into Converted. False when a value does
    // not convert.
    bool MakeKey(const std::vector<Variant>& Values, std::vector<const TNRowItem*>& Key,
                 std::vector<TNRowItem>& Converted) const;
    // The bound of the values' key (see KeyBound); False when a value does not convert. Found: the
    // row at Pos has the key (asked for a lower bound, Pos then matters only when it has). End:
    // the upper bound when the typed first keys give it (one value on a typed first field), else -1.
    bool Bound(const std::vector<Variant>& Values, bool Upper, Integer& Pos, bool* Found = nullptr,
               Integer* End = nullptr) const;
    bool LessRows(Integer A, Integer B) const;
    // The first field's key of a row (see FFirstKeys); False for Null.
    bool FirstKeyOf(Integer Row, Int64& Key) const;
    // FOrder changes one position at a time, FFirstKeys and FFirstNulls with it.
    void OrderInsert(std::size_t Pos, Integer Row) const;
    void OrderErase(std::size_t Pos) const;
    void TakeFirstKeys() const;
    // Sorts FOrder (the rows in store order) when the first field holds text.
    void SortByTextPrefix() const;
    bool CountChange();
    void FlushPending() const;

    TNDataStore* FStore;
    const TNIndexDef* FDef;
    mutable std::vector<Integer> FFieldIdx;
    mutable std::vector<TNDataType> FFieldTypes;
    mutable bool FResolved = false;
    mutable bool FValid = false;
    mutable std::vector<Integer> FOrder;  // store positions in index order
    // When the first field is an integer or currency field, its keys in index order, beside FOrder:
    // the searches run over them without touching the rows. Int64 values, currency as its raw
    // four-decimal value; the first FFirstNulls positions hold Null (their entries are 0).
    mutable bool FTypedFirst = false;
    mutable std::vector<Int64> FFirstKeys;
    mutable std::size_t FFirstNulls = 0;
    mutable std::vector<Integer> FPending;  // appended rows not yet placed
    mutable Integer FChanges = 0;           // updates and deletions kept since the last use
    static constexpr Integer cKeptChanges = 16;

    // Searches of a whole key (a value for every field) while the order stands still are answered
    // from a hash table of the keys: each distinct key's first index position, under its hash's
    // tag. The table is made once as many such searches have run as a sixteenth of the rows (at
    // least cWholeSearches), so a loop that changes rows between searches never pays for it; any
    // change of the order drops it. Not for indexes with a date field (their keys compare as
    // numbers that may not hash alike) nor for those of one integer or currency field. A slot
    // keeps the row at its position too (the table goes whenever the order moves), so a search
    // reads the row without reading the order; at least one slot in five is free.
    // An index of text fields only keeps the texts of its keys beside the table too (FWholeTexts:
    // for each key, each field's text as its byte count in two bytes and its bytes; a Null item
    // as no bytes), so that a search of texts reads them in one place instead of in the row.
    struct TWholeSlot {
        std::uint32_t Tag = 0;
        Integer Pos = -1;
        Integer Row = -1;
        std::uint32_t Texts = 0;  // where the key's texts begin in FWholeTexts
    };
    static constexpr Integer cWholeSearches = 64;
    // The index position of the first row with the whole Key; -1 for none; -2 when no table answers.
    Integer FindWhole(TKey Key) const;
    // FindWhole of a whole key of texts, each for a text field and not empty (TNIndexDef::
    // FindByKeyTexts); -2 also when the table is not made yet.
    Integer FindWholeTexts(std::span<const std::string_view> Texts) const;
    // The position of the first slot of the table under Hash whose key Same(slot) finds the one
    // searched; -1 for none.
    template <class TSame>
    Integer ProbeWhole(std::size_t Hash, TSame&& Same) const;
    void PrefetchKey(Integer Row) const;
    std::size_t HashKey(TKey Key) const;
    std::size_t HashRow(Integer Row) const;
    void MakeWhole() const;
    void DropWhole() const {
        if (!FWhole.empty()) FWhole = {};  // its memory goes with it
        if (!FWholeTexts.empty()) FWholeTexts = {};
        FWholeSearches = 0;
    }
    // The texts of the keys for FWholeTexts; false (none kept) when a text is too long for them.
    bool KeepWholeTexts() const;
    mutable std::vector<TWholeSlot> FWhole;
    mutable std::string FWholeTexts;
    mutable Integer FWholeSearches = 0;
};

}  // namespace ril::detail
