// The indexes of a data store: TNIndexDef, its order and searches (TNIndexOrder), TNIndexDefs.
#include <algorithm>
#include <cstring>
#include <functional>
#include <string_view>

#include "rilpack/NDataStore.h"
#include "rilpack/NDataStoreImpl.h"
#include "rtl/SysUtils.h"
#include "vcl/DB.h"

namespace ril {

using namespace detail;

// =============================================================================================
// The definition

TNIndexDef::TNIndexDef(TNDataStore* Store, const String& Fields)
    : FOrder(std::make_unique<TNIndexOrder>(*Store, *this)) {
    // FOrder must exist before this call, since SetFields reaches through it. The field names are
    // not checked here; Resolve looks them up when the index is first used.
    SetFields(Fields);
}

// Defaulted here because the unique_ptr needs the complete TNIndexOrder to delete it, and
// NDataStore.h is read before that class is defined.
TNIndexDef::~TNIndexDef() = default;

// Replaces the field list and marks both the resolved fields and the order stale. Nothing is
// sorted here: the next search or Count pays for the rebuild, and an unknown field name is raised
// there.
void TNIndexDef::SetFields(const String& Fields) {
    FFields = Fields;
    FFieldNames = vcl::SplitFieldNames(Fields);
    FOrder->FieldsChanged();
}

// Goes through Order(), so a mere count may sort the whole store or place waiting rows first.
Integer TNIndexDef::Count() const {
    return static_cast<Integer>(FOrder->Order().size());
}

// Turns an index position into a store position. The result holds until rows are deleted or the
// order moves.
Integer TNIndexDef::Get(Integer Pos) const {
    const std::vector<Integer>& order = FOrder->Order();
    if (Pos < 0 || Pos >= static_cast<Integer>(order.size())) vcl::EListError::IndexError(Pos);
    return order[static_cast<std::size_t>(Pos)];
}

// Gives the lower bound, not proof of a match: with keys 10, 20, 30 a search for 25 returns 2, and
// one for 40 returns 3, which equals Count(). -1 means that a value did not convert.
Integer TNIndexDef::FindByKey(const std::vector<Variant>& Values) const {
    Integer pos = 0;
    return FOrder->Bound(Values, false, pos) ? pos : -1;
}

// Unlike FindByKey, returns -1 as well when the row at the bound has another key. Found is read
// after Bound has returned True, and a miss in the hash table leaves it False.
Integer TNIndexDef::FindByKeyWithCheck(const std::vector<Variant>& Values) const {
    Integer pos = 0;
    bool found = false;
    return FOrder->Bound(Values, false, pos, &found) && found ? pos : -1;
}

// Returns -1 when no row has the key but -2 when the table cannot answer, so callers must treat -2
// as "search another way". These calls do not count towards making the table.
Integer TNIndexDef::FindByKeyTexts(std::span<const std::string_view> Texts) const {
    return FOrder->FindWholeTexts(Texts);
}

// A value that does not convert gives 0 here, where FindByKey gives -1.
Integer TNIndexDef::LowerBound(const std::vector<Variant>& Values) const {
    Integer pos = 0;
    return FOrder->Bound(Values, false, pos) ? pos : 0;
}

// End receives the upper bound when a single value is searched on an integer or currency first
// field. Otherwise it stays -1 and the caller has to ask UpperBound.
Integer TNIndexDef::LowerBound(const std::vector<Variant>& Values, Integer& End) const {
    Integer pos = 0;
    End = -1;
    return FOrder->Bound(Values, false, pos, nullptr, &End) ? pos : 0;
}

// Gives 0 when a value does not convert, as LowerBound does, so the two then enclose an empty
// range.
Integer TNIndexDef::UpperBound(const std::vector<Variant>& Values) const {
    Integer pos = 0;
    return FOrder->Bound(Values, true, pos) ? pos : 0;
}

// Needs the fields but not the order, so it sorts nothing. Fewer values than fields test a key
// prefix, and no values at all match every row. A value that does not convert matches none.
bool TNIndexDef::RowMatches(Integer Row, const std::vector<Variant>& Values) const {
    FOrder->FStore->CheckRow(Row);
    std::vector<const TNRowItem*> key;
    std::vector<TNRowItem> converted;
    if (!FOrder->MakeKey(Values, key, converted)) return false;
    return FOrder->CompareKeyRow(key, Row) == 0;
}

Integer TNIndexDef::CompareRows(Integer Row1, Integer Row2) const {
    return FOrder->CompareRows(Row1, Row2);
}

// =============================================================================================
// The order

void TNIndexOrder::Resolve() const {
    if (FResolved) return;
    // Collected in locals first: if a name is not found, the raise leaves FFieldIdx and
    // FFieldTypes as they were and FResolved False, so the next use tries again.
    std::vector<Integer> idx;
    std::vector<TNDataType> types;
    for (const String& name : FDef->FieldNames()) {
        const Integer i = FStore->GetFieldIndex(name);
        if (i < 0) RaiseFieldNotFound(name, *FStore);
        idx.push_back(i);
        types.push_back(FStore->FFieldDefs.Items(i).DataType());
    }
    FFieldIdx = std::move(idx);
    FFieldTypes = std::move(types);
    // Decides whether FFirstKeys is kept beside FOrder; OrderInsert, OrderErase, Ensure and
    // KeyBound all branch on it.
    FTypedFirst = !FFieldTypes.empty() && (IsIntType(FFieldTypes[0]) || IsCurrencyType(FFieldTypes[0]));
    FResolved = true;
}

// The first field that differs decides; later fields are read only on a tie. Returns 0 for equal
// keys, whatever the store positions.
Integer TNIndexOrder::CompareRows(Integer Row1, Integer Row2) const {
    Resolve();
    const TNRowItem* a = FStore->RowPtr(Row1);
    const TNRowItem* b = FStore->RowPtr(Row2);
    for (std::size_t k = 0; k < FFieldIdx.size(); ++k) {
        const auto f = static_cast<std::size_t>(FFieldIdx[k]);
        const Integer c = CompareItems(FFieldTypes[k], a[f], b[f]);
        if (c != 0) return c;
    }
    return 0;
}

// Ties go to the lower store position. No two different rows are therefore equal, which lets
// RowUpdating find one exact row by binary search among many with the same key.
bool TNIndexOrder::LessRows(Integer A, Integer B) const {
    const Integer c = CompareRows(A, B);
    return c != 0 ? c < 0 : A < B;
}

namespace {
// The key of an integer or currency item as the typed first keys hold it; False for Null.
inline bool TypedKey(TNDataType t, const TNRowItem& item, Int64& key) {
    // Leaves key untouched for Null, so callers set it to 0 beforehand.
    if (item.IsNull() || item.IsEmpty()) return false;
    key = IsIntType(t) ? item.AsInt64() : item.AsCurrency().Raw();
    return true;
}
}  // namespace

bool TNIndexOrder::FirstKeyOf(Integer Row, Int64& Key) const {
    return TypedKey(FFieldTypes[0], FStore->RowPtr(Row)[FFieldIdx[0]], Key);
}

// The table goes first because its slots hold index positions, and those after Pos are about to
// shift. FFirstKeys gets its entry at the same Pos to stay parallel to FOrder.
void TNIndexOrder::OrderInsert(std::size_t Pos, Integer Row) const {
    DropWhole();
    FOrder.insert(FOrder.begin() + static_cast<std::ptrdiff_t>(Pos), Row);
    if (!FTypedFirst) return;
    Int64 key = 0;
    const bool null = !FirstKeyOf(Row, key);
    FFirstKeys.insert(FFirstKeys.begin() + static_cast<std::ptrdiff_t>(Pos), key);
    if (null) ++FFirstNulls;
}

void TNIndexOrder::OrderErase(std::size_t Pos) const {
    DropWhole();
    FOrder.erase(FOrder.begin() + static_cast<std::ptrdiff_t>(Pos));
    if (!FTypedFirst) return;
    FFirstKeys.erase(FFirstKeys.begin() + static_cast<std::ptrdiff_t>(Pos));
    // Null keys fill positions 0 to FFirstNulls - 1, so the position alone tells whether a Null
    // was removed; the row need not be read.
    if (Pos < FFirstNulls) --FFirstNulls;
}

void TNIndexOrder::TakeFirstKeys() const {
    FFirstKeys.clear();
    FFirstNulls = 0;
    if (!FTypedFirst) return;
    // Resizing after the clear fills the entries with 0, and a Null key leaves its entry that way.
    FFirstKeys.resize(FOrder.size());
    for (std::size_t i = 0; i < FOrder.size(); ++i)
        if (!FirstKeyOf(FOrder[i], FFirstKeys[i])) ++FFirstNulls;
}

void TNIndexOrder::FlushPending() const {
    if (FPending.empty()) return;
    DropWhole();
    auto less = [this](Integer a, Integer b) { return LessRows(a, b); };
    // A few rows are inserted one by one, each shifting the tail of the vectors. Beyond eight, a
    // single sort and merge costs less than repeated shifting.
    if (FPending.size() <= 8) {
        for (Integer row : FPending)
            OrderInsert(static_cast<std::size_t>(std::upper_bound(FOrder.begin(), FOrder.end(), row, less) -
                                                 FOrder.begin()),
                        row);
    } else {
        // Both halves must be sorted by the same rule before inplace_merge can join them.
        // FFirstKeys is read anew afterwards, as the merge moves FOrder alone.
        std::sort(FPending.begin(), FPending.end(), less);
        const auto middle = static_cast<std::ptrdiff_t>(FOrder.size());
        FOrder.insert(FOrder.end(), FPending.begin(), FPending.end());
        std::inplace_merge(FOrder.begin(), FOrder.begin() + middle, FOrder.end(), less);
        TakeFirstKeys();
    }
    FPending.clear();
}

void TNIndexOrder::Ensure() const {
    Resolve();
    // Each use of the order restarts the count, so CountChange measures the changes made since the
    // last search.
    FChanges = 0;
    if (FValid) {
        FlushPending();
        return;
    }
    DropWhole();
    const auto rows = static_cast<std::size_t>(FStore->RowCount());
    FOrder.resize(rows);
    for (std::size_t i = 0; i < rows; ++i) FOrder[i] = static_cast<Integer>(i);
    if (FTypedFirst) {
        // Sorted by the typed first keys; the further fields and row order only where they are equal.
        struct TEntry {
            bool NotNull;
            Int64 Key;
            Integer Row;
        };
        // Each row's first key is read once into an array that sits together, so the sort's
        // comparisons mostly stay off the rows.
        std::vector<TEntry> entries(rows);
        for (std::size_t i = 0; i < rows; ++i) {
            TEntry& e = entries[i];
            e.Row = static_cast<Integer>(i);
            e.Key = 0;
            e.NotNull = FirstKeyOf(e.Row, e.Key);
        }
        const bool more = FFieldIdx.size() > 1;
        std::sort(entries.begin(), entries.end(), [&](const TEntry& a, const TEntry& b) {
            // When just one of the two is Null, a goes first exactly if b is the one with a value.
            // Two Nulls both have Key 0 and fall through to the tie rules.
            if (a.NotNull != b.NotNull) return b.NotNull;
            if (a.Key != b.Key) return a.Key < b.Key;
            // With a single field, equal first keys are equal whole keys, so the store position
            // settles it without reading the rows.
            return more ? LessRows(a.Row, b.Row) : a.Row < b.Row;
        });
        FFirstKeys.resize(rows);
        FFirstNulls = 0;
        for (std::size_t i = 0; i < rows; ++i) {
            FOrder[i] = entries[i].Row;
            FFirstKeys[i] = entries[i].Key;
            if (!entries[i].NotNull) ++FFirstNulls;
        }
    } else if (IsTextType(FFieldTypes[0])) {
        SortByTextPrefix();
        TakeFirstKeys();
    } else {
        std::sort(FOrder.begin(), FOrder.end(), [this](Integer a, Integer b) { return LessRows(a, b); });
        TakeFirstKeys();
    }
    FPending.clear();
    FValid = true;
}

namespace {
// The first 16 bytes of a text as two numbers that compare as the bytes do (unsigned, shorter
// texts padded with zero bytes): texts whose numbers differ compare as their numbers.
struct TTextPrefix {
    std::uint64_t High = 0;
    std::uint64_t Low = 0;
};
TTextPrefix PrefixOf(const String& s) {
    // Unsigned bytes are needed: as signed char, bytes from 0x80 up would sort before ASCII,
    // against std::string's own comparison.
    unsigned char bytes[16] = {};
    std::memcpy(bytes, s.data(), std::min<std::size_t>(s.size(), sizeof bytes));
    TTextPrefix p;
    // The first byte lands in the highest place, so comparing numbers compares texts from the
    // left: "AB" gives High 0x4142000000000000, below "B" with 0x4200000000000000.
    for (int i = 0; i < 8; ++i) p.High = (p.High << 8) | bytes[i];
    for (int i = 8; i < 16; ++i) p.Low = (p.Low << 8) | bytes[i];
    return p;
}
}  // namespace

void TNIndexOrder::SortByTextPrefix() const {
    // The rows' first keys read once, into entries that sit together: most comparisons are
    // settled by the prefixes without reaching the rows; equal prefixes (and rows whose first item
    // holds no text) compare the rows as LessRows does.
    struct TEntry {
        TTextPrefix Prefix;
        bool Text;
        Integer Row;
    };
    // Only the first field gets a prefix; the further fields are compared through LessRows.
    const auto field = static_cast<std::size_t>(FFieldIdx[0]);
    std::vector<TEntry> entries(FOrder.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        TEntry& e = entries[i];
        e.Row = FOrder[i];
        const String* text = FStore->RowPtr(e.Row)[field].StringPtr();
        e.Text = text != nullptr;
        if (text) e.Prefix = PrefixOf(*text);
    }
    std::sort(entries.begin(), entries.end(), [this](const TEntry& a, const TEntry& b) {
        // Equal prefixes do not prove equal texts: they may differ after byte 16, or one may end
        // in zero bytes that look like padding. Both cases go on to LessRows.
        if (a.Text && b.Text) {
            if (a.Prefix.High != b.Prefix.High) return a.Prefix.High < b.Prefix.High;
            if (a.Prefix.Low != b.Prefix.Low) return a.Prefix.Low < b.Prefix.Low;
        }
        return LessRows(a.Row, b.Row);
    });
    for (std::size_t i = 0; i < entries.size(); ++i) FOrder[i] = entries[i].Row;
}

// The row is only queued, so a run of appends costs no search. An order that is not valid needs no
// note, since its rebuild reads all rows.
void TNIndexOrder::RowAppended(Integer Row) {
    if (FValid) FPending.push_back(Row);
}

// Compares the stored row with Items, so it must be asked while the row still holds its old
// values. False for an invalid order, which has nothing to keep up.
bool TNIndexOrder::KeyChanges(Integer Row, const TNRowItems& Items) const {
    if (!FValid) return false;
    const TNRowItem* old = FStore->RowPtr(Row);
    for (std::size_t k = 0; k < FFieldIdx.size(); ++k) {
        const auto f = static_cast<std::size_t>(FFieldIdx[k]);
        if (CompareItems(FFieldTypes[k], old[f], Items[f]) != 0) return true;
    }
    return false;
}

// With cKeptChanges at 16, changes 1 to 16 since the last use are kept, and the 17th drops the
// order and returns False; the caller must then leave the order alone. Deletions count too, as
// they pass through RowUpdating.
bool TNIndexOrder::CountChange() {
    // Many changes with no search in between (a loop over the rows): the index is built again
    // when it is next used instead of being kept at every step.
    if (++FChanges <= cKeptChanges) return true;
    Invalidate();
    return false;
}

// Takes the row out of the order while the store still holds its old key, because the binary
// search compares the stored rows. RowUpdated puts it back under the new key.
void TNIndexOrder::RowUpdating(Integer Row) {
    if (!FValid || !CountChange()) return;
    // The row may itself still be waiting in FPending; it has to be placed before it can be found
    // and removed.
    FlushPending();
    const auto it = std::lower_bound(FOrder.begin(), FOrder.end(), Row,
                                     [this](Integer a, Integer b) { return LessRows(a, b); });
    if (it != FOrder.end() && *it == Row)
        OrderErase(static_cast<std::size_t>(it - FOrder.begin()));
    else
        FValid = false;  // cannot happen while the order is kept; rebuild to be safe
}

// Runs once the new values are in the store. The row is absent from FOrder at this point, and the
// bound is where its new key belongs. If RowUpdating dropped the order, there is nothing to do.
void TNIndexOrder::RowUpdated(Integer Row) {
    if (!FValid) return;
    const auto it = std::lower_bound(FOrder.begin(), FOrder.end(), Row,
                                     [this](Integer a, Integer b) { return LessRows(a, b); });
    OrderInsert(static_cast<std::size_t>(it - FOrder.begin()), Row);
}

// Must run before the store removes the row: RowUpdating still reads its key, and flushes FPending
// so that no waiting position is left to renumber.
void TNIndexOrder::RowDeleting(Integer Row) {
    if (!FValid) return;
    RowUpdating(Row);
    if (!FValid) return;
    DropWhole();
    // Rows behind the deleted one move up by one in the store. Deleting row 0 from the order 2, 0,
    // 3, 1 leaves 2, 3, 1, which becomes 1, 2, 0. Relative order is unchanged, so no sort is
    // needed.
    for (Integer& r : FOrder)
        if (r > Row) --r;
}

namespace {
// True when v is an item of a field of type t as ConvertItem would make it.
bool InFieldForm(TNDataType t, const Variant& v) {
    // Null and empty values serve as a Null key for a field of any type.
    if (v.IsNull() || v.IsEmpty()) return true;
    const String* s = v.StringPtr();
    // An empty text, or any text for a number or date field, is left to ConvertItem.
    return s && !s->empty() && IsTextType(t);
}
}  // namespace

// Key ends up pointing into Values and Converted, so both must outlive it. On False, Key is only
// partly filled and must not be used.
bool TNIndexOrder::MakeKey(const std::vector<Variant>& Values, std::vector<const TNRowItem*>& Key,
                           std::vector<TNRowItem>& Converted) const {
    Resolve();
    // Fewer values than fields are allowed and make a key prefix; more are an error.
    if (Values.size() > FFieldIdx.size())
        throw ENError(rtl::Format("Index \"%s\" of DataStore \"%s\" has %d fields; %d key values were given.",
                                  FDef->Fields(), FStore->DisplayName(),
                                  static_cast<Integer>(FFieldIdx.size()),
                                  static_cast<Integer>(Values.size())));
    std::size_t converted = 0;
    for (std::size_t k = 0; k < Values.size(); ++k)
        if (!InFieldForm(FFieldTypes[k], Values[k])) ++converted;
    Converted.clear();
    Converted.reserve(converted);  // the items stay where they are while Key points at them
    Key.resize(Values.size());
    for (std::size_t k = 0; k < Values.size(); ++k) {
        if (InFieldForm(FFieldTypes[k], Values[k])) {
            Key[k] = &Values[k];
            continue;
        }
        if (!ConvertItem(FFieldTypes[k], Values[k], Converted.emplace_back())) return false;
        Key[k] = &Converted.back();
    }
    return true;
}

// Compares just the fields that Key has, so a prefix equals every row that begins with it.
// Positive means that the key is above the row.
Integer TNIndexOrder::CompareKeyRow(TKey Key, Integer Row) const {
    const TNRowItem* r = FStore->RowPtr(Row);
    for (std::size_t k = 0; k < Key.size(); ++k) {
        const Integer c = CompareItems(FFieldTypes[k], *Key[k], r[FFieldIdx[k]]);
        if (c != 0) return c;
    }
    return 0;
}

namespace {
// std::partition_point over Order[First, Last) that has Touch called, at each step, with the two
// entries the next step may look at: a search over rows spread in memory waits on loading them, so
// they are asked for one step ahead.
template <class TBelow, class TTouch>
std::size_t PartitionOrder(const Integer* Order, std::size_t First, std::size_t Last, TBelow&& Below,
                           TTouch&& Touch) {
    // For a length of 7, mid is First + 3 and the entries touched are First + 1 and First + 5, the
    // two possible next middles.
    std::size_t len = Last - First;
    while (len > 0) {
        const std::size_t half = len / 2;
        const std::size_t mid = First + half;
        const std::size_t above = len - half - 1;  // the length of the part after mid
        if (half > 0) Touch(Order[First + half / 2]);
        if (above > 0) Touch(Order[mid + 1 + above / 2]);
        if (Below(Order[mid])) {
            First = mid + 1;
            len = above;
        } else {
            len = half;
        }
    }
    return First;
}
}  // namespace

// With first keys Null, Null, 3, 5, 5, 8 a search for 5 gives 3, or 5 for Upper; a Null key gives
// 0, or 2 for Upper. A longer key narrows to positions 3 to 5 first and then compares whole rows
// inside that block.
Integer TNIndexOrder::KeyBound(TKey Key, bool Upper) const {
    Ensure();
    auto first = FOrder.begin();
    auto last = FOrder.end();
    if (FTypedFirst && !Key.empty()) {
        // The block of the first key, from the typed keys; the further fields inside it.
        const auto keys = FFirstKeys.begin();
        // The block of the Nulls, kept when the first key is Null.
        std::size_t lo = 0, hi = FFirstNulls;
        Int64 key = 0;
        if (TypedKey(FFieldTypes[0], *Key[0], key)) {
            // The search starts behind the Nulls: their entries hold 0 and would break the sorted
            // order in front of negative keys.
            const auto from = keys + static_cast<std::ptrdiff_t>(FFirstNulls);
            lo = static_cast<std::size_t>(std::lower_bound(from, FFirstKeys.end(), key) - keys);
            if (Key.size() == 1 && !Upper) return static_cast<Integer>(lo);
            hi = static_cast<std::size_t>(
                std::upper_bound(keys + static_cast<std::ptrdiff_t>(lo), FFirstKeys.end(), key) - keys);
        }
        if (Key.size() == 1) return static_cast<Integer>(Upper ? hi : lo);
        first = FOrder.begin() + static_cast<std::ptrdiff_t>(lo);
        last = FOrder.begin() + static_cast<std::ptrdiff_t>(hi);
    }
    // An empty key equals every row, so its bounds are the two ends of the order.
    if (Key.empty()) return Upper ? static_cast<Integer>(last - FOrder.begin()) : 0;
    const auto field = static_cast<std::size_t>(FFieldIdx[0]);
    const std::size_t pos = PartitionOrder(
        FOrder.data(), static_cast<std::size_t>(first - FOrder.begin()),
        static_cast<std::size_t>(last - FOrder.begin()),
        [&](Integer row) {
            // A lower bound passes the rows below the key; an upper bound passes those equal to it
            // as well.
            const Integer c = CompareKeyRow(Key, row);
            return Upper ? c >= 0 : c > 0;
        },
        [&](Integer row) { __builtin_prefetch(FStore->RowPtr(row) + field); });
    return static_cast<Integer>(pos);
}

bool TNIndexOrder::Bound(const std::vector<Variant>& Values, bool Upper, Integer& Pos, bool* Found,
                         Integer* End) const {
    Resolve();
    // item, list and converted own what key points at, so they are declared out here to live
    // through the searches below.
    TNRowItem item;
    const TNRowItem* one = &item;
    std::vector<const TNRowItem*> list;
    std::vector<TNRowItem> converted;
    TKey key;
    if (Values.size() == 1 && !FFieldIdx.empty()) {
        // One value, the usual search: no key list to make.
        if (InFieldForm(FFieldTypes[0], Values[0]))
            one = &Values[0];
        else if (!ConvertItem(FFieldTypes[0], Values[0], item))
            return false;
        key = {&one, 1};
    } else {
        if (!MakeKey(Values, list, converted)) return false;
        key = list;
    }
    // The table answers exact matches alone, so it is asked when the caller wants Found and gave a
    // value for every field. A prefix or an upper bound needs the order itself.
    if (Found && !Upper && !key.empty() && key.size() == FFieldIdx.size()) {
        const Integer whole = FindWhole(key);
        // Any answer but -2 is final: -1 becomes Found False, with Pos also -1.
        if (whole != -2) {
            *Found = whole >= 0;
            Pos = whole;
            return true;
        }
    }
    Pos = KeyBound(key, Upper);
    if (End && FTypedFirst && key.size() == 1) *End = KeyBound(key, true);
    // The bound may lie behind the last row, so the size is tested before the row is read.
    if (Found)
        *Found = Pos < static_cast<Integer>(FOrder.size()) &&
                 CompareKeyRow(key, FOrder[static_cast<std::size_t>(Pos)]) == 0;
    return true;
}

namespace {
// Depends on the order of the calls, so the same values in swapped fields usually hash
// differently. HashKey, HashRow and FindWholeTexts must all mix from 0 in field order, or searches
// would miss existing keys.
inline std::size_t MixHash(std::size_t Seed, std::size_t Value) {
    return Seed ^ (Value + 0x9e3779b97f4a7c15ULL + (Seed << 6) + (Seed >> 2));
}

// The hash of a text item's text.
inline std::size_t HashText(std::string_view Text) {
    return std::hash<std::string_view>()(Text);
}

// The hash of an item as CompareItems tells items apart: items it finds equal hash alike.
std::size_t HashItem(TNDataType t, const TNRowItem& item) {
    if (IsTextType(t)) {
        if (const String* s = item.StringPtr()) return HashText(*s);
        if (item.IsNull() || item.IsEmpty()) return 0x51ed27;
        return HashText(item.AsString());
    }
    // Dates must not reach this point, as they would be read as currency; FindWhole makes no table
    // for an index with a date field.
    if (item.IsNull() || item.IsEmpty()) return 0x51ed27;
    const Int64 v = IsIntType(t) ? item.AsInt64() : item.AsCurrency().Raw();
    // std::hash may return an integer unchanged, leaving the upper half of a small key empty; the
    // multiplication spreads it into the bits that TagOf reads.
    return std::hash<Int64>()(v) * 0xff51afd7ed558ccdULL;
}

// Uses the upper half of the hash while HomeSlot uses the lower, so keys that share a slot seldom
// share a tag.
inline std::uint32_t TagOf(std::size_t Hash) {
    return static_cast<std::uint32_t>(Hash >> 32) | 1u;  // 0 marks a free slot
}
}  // namespace

std::size_t TNIndexOrder::HashKey(TKey Key) const {
    std::size_t h = 0;
    for (std::size_t k = 0; k < Key.size(); ++k) h = MixHash(h, HashItem(FFieldTypes[k], *Key[k]));
    return h;
}

std::size_t TNIndexOrder::HashRow(Integer Row) const {
    const TNRowItem* r = FStore->RowPtr(Row);
    std::size_t h = 0;
    for (std::size_t k = 0; k < FFieldIdx.size(); ++k)
        h = MixHash(h, HashItem(FFieldTypes[k], r[static_cast<std::size_t>(FFieldIdx[k])]));
    return h;
}

namespace {
// The slot a hash is first looked for in, of a table of Size slots: its low 32 bits scaled.
inline std::size_t HomeSlot(std::size_t Hash, std::size_t Size) {
    // The product shifted down lies in 0 to Size - 1 without a division: with Size 126, low bits
    // of 0x80000000 give slot 63.
    return static_cast<std::size_t>((static_cast<std::uint64_t>(static_cast<std::uint32_t>(Hash)) * Size) >>
                                    32);
}
}  // namespace

void TNIndexOrder::MakeWhole() const {
    // For 100 rows this makes 126 slots, leaving 26 free even if all keys differ. Free slots are
    // what ends a probe; an empty order still gets 16, so its table can answer -1.
    const std::size_t size = std::max<std::size_t>(16, FOrder.size() + FOrder.size() / 4 + 1);
    FWhole.assign(size, TWholeSlot());
    for (std::size_t pos = 0; pos < FOrder.size(); ++pos) {
        // Equal keys stand together: only the first of them goes in.
        if (pos > 0 && CompareRows(FOrder[pos - 1], FOrder[pos]) == 0) continue;
        const std::size_t h = HashRow(FOrder[pos]);
        std::size_t slot = HomeSlot(h, size);
        while (FWhole[slot].Tag != 0) slot = slot + 1 == size ? 0 : slot + 1;
        FWhole[slot] = {TagOf(h), static_cast<Integer>(pos), FOrder[pos], 0};
    }
    if (!KeepWholeTexts()) FWholeTexts = {};
}

bool TNIndexOrder::KeepWholeTexts() const {
    // One number, currency or date field rules the texts out; searches then compare the rows
    // themselves.
    for (const TNDataType t : FFieldTypes)
        if (!IsTextType(t)) return false;
    FWholeTexts.clear();
    for (TWholeSlot& s : FWhole) {
        if (s.Tag == 0) continue;
        // Checked before each key, so that its start fits the 32 bits of Texts.
        if (FWholeTexts.size() > 0xFFFFFFFFu - 0x10000u * FFieldIdx.size()) return false;
        s.Texts = static_cast<std::uint32_t>(FWholeTexts.size());
        const TNRowItem* items = FStore->RowPtr(s.Row);
        for (const Integer f : FFieldIdx) {
            const TNRowItem& item = items[f];
            const String* text = item.StringPtr();
            const String other = text || item.IsNull() || item.IsEmpty() ? String() : item.AsString();
            const String& t = text ? *text : other;
            if (t.size() > 0xFFFF) return false;
            // Low byte first: a text of 300 bytes is stored as 0x2C, 0x01, and FindWholeTexts puts
            // them together the same way. Longer than 0xFFFF does not fit, and MakeWhole then
            // drops all the texts.
            FWholeTexts.push_back(static_cast<char>(t.size() & 0xFF));
            FWholeTexts.push_back(static_cast<char>(t.size() >> 8));
            FWholeTexts.append(t);
        }
    }
    return true;
}

void TNIndexOrder::PrefetchKey(Integer Row) const {
    // The row's key items are asked for at once: the comparison then waits on memory only once.
    const TNRowItem* items = FStore->RowPtr(Row);
    for (const Integer f : FFieldIdx) __builtin_prefetch(items + f);
}

template <class TSame>
Integer TNIndexOrder::ProbeWhole(std::size_t Hash, TSame&& Same) const {
    const std::uint32_t tag = TagOf(Hash);
    const std::size_t size = FWhole.size();
    // Walks on from the home slot, wrapping at the end, as MakeWhole did when filling. A free slot
    // proves the key absent, since it would have been put there.
    for (std::size_t slot = HomeSlot(Hash, size); FWhole[slot].Tag != 0;
         slot = slot + 1 == size ? 0 : slot + 1) {
        const TWholeSlot& s = FWhole[slot];
        // Different tags rule a key out cheaply; equal tags may still be chance, so Same compares
        // the key itself.
        if (s.Tag != tag) continue;
        if (Same(s)) return s.Pos;
    }
    return -1;
}

Integer TNIndexOrder::FindWhole(TKey Key) const {
    Ensure();  // places appended rows (and drops the table when that moves the order)
    if (FWhole.empty()) {
        // One integer or currency field is searched over its typed keys as fast.
        if (FTypedFirst && FFieldTypes.size() == 1) return -2;
        for (const TNDataType t : FFieldTypes)
            if (t == ndtDateTime) return -2;
        // With 500 rows the table is made on the 64th search, with 1600 on the 100th; that search
        // is already answered from it.
        const auto wanted = std::max<std::size_t>(cWholeSearches, FOrder.size() / 16);
        if (static_cast<std::size_t>(++FWholeSearches) < wanted) return -2;
        MakeWhole();
    }
    return ProbeWhole(HashKey(Key), [&](const TWholeSlot& Slot) {
        PrefetchKey(Slot.Row);
        return CompareKeyRow(Key, Slot.Row) == 0;
    });
}

Integer TNIndexOrder::FindWholeTexts(std::span<const std::string_view> Texts) const {
    Ensure();  // as FindWhole: the table stands only while the order does
    // A table exists only after FindWhole has made one, so this also covers indexes with date
    // fields, which get none.
    if (FWhole.empty() || Texts.size() != FFieldIdx.size()) return -2;
    std::size_t h = 0;
    for (std::size_t k = 0; k < Texts.size(); ++k) {
        // Empty texts are turned away, so a Null item, kept as no bytes, cannot be taken for a
        // match.
        if (!IsTextType(FFieldTypes[k]) || Texts[k].empty()) return -2;
        h = MixHash(h, HashText(Texts[k]));
    }
    if (!FWholeTexts.empty())
        return ProbeWhole(h, [&](const TWholeSlot& Slot) {
            const char* p = FWholeTexts.data() + Slot.Texts;
            for (const std::string_view text : Texts) {
                const std::size_t size = static_cast<unsigned char>(p[0]) |
                                         static_cast<std::size_t>(static_cast<unsigned char>(p[1])) << 8;
                // The size is compared first, which keeps memcmp within both texts. p then steps
                // over the two count bytes and the text to the next field.
                if (size != text.size() || std::memcmp(p + 2, text.data(), size) != 0) return false;
                p += 2 + size;
            }
            return true;
        });
    return ProbeWhole(h, [&](const TWholeSlot& Slot) {
        PrefetchKey(Slot.Row);
        const TNRowItem* items = FStore->RowPtr(Slot.Row);
        std::size_t k = 0;
        while (k < Texts.size() && ItemHoldsText(items[FFieldIdx[k]], Texts[k])) ++k;
        return k == Texts.size();
    });
}

namespace {
// Compares the first count names in order, so the same fields in another order are a different
// index.
bool SameNames(const rtl::TStringDynArray& a, const rtl::TStringDynArray& b, std::size_t count) {
    if (a.size() < count || b.size() < count) return false;
    for (std::size_t i = 0; i < count; ++i)
        if (!rtl::SameText(a[i], b[i])) return false;
    return true;
}
}  // namespace

// =============================================================================================
// The list

TNIndexDef& TNIndexDefs::Add(const String& Fields) {
    // Asks for an exact match without creating, so adding the same fields twice gives the same
    // definition.
    if (TNIndexDef* existing = FindKey(Fields, false, false)) return *existing;
    FItems.push_back(std::unique_ptr<TNIndexDef>(new TNIndexDef(FStore, Fields)));
    return *FItems.back();
}

// An exact match wins at once, even after a longer candidate was noted. With APrefix, the
// candidate with the fewest fields is taken, the earlier one on a tie: for A, indexes on A, B, C
// and on A, B give the latter.
TNIndexDef* TNIndexDefs::FindKey(const String& Fields, bool ACreateIfMissing, bool APrefix) {
    const rtl::TStringDynArray names = vcl::SplitFieldNames(Fields);
    TNIndexDef* best = nullptr;
    for (auto& idx : FItems) {
        const auto& own = idx->FieldNames();
        if (own.size() == names.size() && SameNames(own, names, names.size())) return idx.get();
        if (APrefix && own.size() > names.size() && SameNames(own, names, names.size()) &&
            (!best || own.size() < best->FieldNames().size()))
            best = idx.get();
    }
    if (best) return best;
    // Reached when nothing fits; an empty field list creates no index.
    if (!ACreateIfMissing || names.empty()) return nullptr;
    // The list holds pointers, so its growth does not move definitions that callers already refer
    // to.
    FItems.push_back(std::unique_ptr<TNIndexDef>(new TNIndexDef(FStore, Fields)));
    return FItems.back().get();
}

// Destroys the definition along with its order, so references from Add and pointers from FindKey
// to it end here. Later definitions move down one index.
void TNIndexDefs::Delete(Integer Index) {
    if (Index < 0 || Index >= Count()) vcl::EListError::IndexError(Index);
    FItems.erase(FItems.begin() + Index);
}

void TNIndexDefs::Clear() {
    FItems.clear();
}

}  // namespace ril
