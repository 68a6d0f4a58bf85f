/*
 * Implements the string lists in two layers. TStrings builds searching, name=value access and the
 * text codecs on a few virtual primitives such as Get, InsertObject and Delete; TStringList
 * supplies these over a vector and replaces some general methods by direct ones. In a sorted list,
 * additions go through InsertSorted, whose binary search relies on the items being ordered by the
 * current CompareStrings. Changes report through Changed, which stays silent while the update
 * count is above zero; the outermost EndUpdate then reports once.
 */
#include "rtl/Classes.h"

#include <algorithm>
#include <numeric>

namespace rtl {

namespace {

bool IsBlank(char c) {
    // The cast matters where char is signed: bytes of non-ASCII letters would be negative and pass
    // for blanks.
    return static_cast<unsigned char>(c) <= ' ';
}

}  // namespace

// ---- TStrings ----

void TStrings::ListError(const String& Message) {
    throw EStringListError(Message);
}

void TStrings::CheckIndex(Integer Index) const {
    if (Index < 0 || Index >= Count()) ListError(Format("List index out of bounds (%d)", Index));
}

Integer TStrings::Add(const String& S) {
    return AddObject(S, nullptr);
}

Integer TStrings::AddObject(const String& S, TObject* AObject) {
    // The index is taken before the insertion, when Count() is still the position just past the
    // end.
    const Integer index = Count();
    InsertObject(index, S, AObject);
    return index;
}

void TStrings::Put(Integer Index, const String& S) {
    // The object is fetched first because Delete removes the entry that holds it. The update block
    // makes the deletion and the insertion look like one change.
    TObject* object = GetObject(Index);
    BeginUpdate();
    Delete(Index);
    InsertObject(Index, S, object);
    EndUpdate();
}

void TStrings::Exchange(Integer Index1, Integer Index2) {
    // The texts are copied, not referenced, since the first Put overwrites one of them.
    const String s1 = Get(Index1), s2 = Get(Index2);
    TObject* o1 = GetObject(Index1);
    TObject* o2 = GetObject(Index2);
    BeginUpdate();
    Put(Index1, s2);
    PutObject(Index1, o2);
    Put(Index2, s1);
    PutObject(Index2, o1);
    EndUpdate();
}

void TStrings::Move(Integer CurIndex, Integer NewIndex) {
    if (CurIndex == NewIndex) return;
    CheckIndex(CurIndex);
    CheckIndex(NewIndex);
    BeginUpdate();
    const Integer step = NewIndex > CurIndex ? 1 : -1;
    // Swaps neighbours step by step so that the items in between keep their order: moving 0 to 2
    // in a, b, c gives b, a, c and then b, c, a.
    for (Integer i = CurIndex; i != NewIndex; i += step) Exchange(i, i + step);
    EndUpdate();
}

void TStrings::AddStrings(const TStrings& Strings) {
    // The count is fixed before the loop; a list added to itself would otherwise grow ahead of i
    // and never end.
    const Integer n = Strings.Count();
    BeginUpdate();
    for (Integer i = 0; i < n; ++i) {
        const String s = Strings.Get(i);  // a copy: Strings may be this list
        AddObject(s, Strings.GetObject(i));
    }
    EndUpdate();
}

void TStrings::AddStrings(const TStringDynArray& Strings) {
    BeginUpdate();
    for (const String& s : Strings) Add(s);
    EndUpdate();
}

void TStrings::Assign(const TStrings& Source) {
    // Without this test Clear would empty the source before it is read.
    if (&Source == this) return;
    BeginUpdate();
    Clear();
    FNameValueSeparator = Source.FNameValueSeparator;
    FDelimiter = Source.FDelimiter;
    FQuoteChar = Source.FQuoteChar;
    FStrictDelimiter = Source.FStrictDelimiter;
    AddStrings(Source);
    EndUpdate();
}

TStringDynArray TStrings::ToStringArray() const {
    TStringDynArray out;
    out.reserve(Count());
    for (Integer i = 0; i < Count(); ++i) out.push_back(Get(i));
    return out;
}

Integer TStrings::CompareStrings(const String& S1, const String& S2) const {
    return AnsiCompareText(S1, S2);
}
bool TStrings::SameStrings(const String& S1, const String& S2) const {
    return AnsiSameText(S1, S2);
}

Integer TStrings::IndexOf(const String& S) const {
    for (Integer i = 0; i < Count(); ++i)
        if (SameStrings(Get(i), S)) return i;
    return -1;
}

Integer TStrings::IndexOfName(const String& Name) const {
    for (Integer i = 0; i < Count(); ++i) {
        const String& s = Get(i);
        // Only the first separator counts: "a=b=c" has the name "a" and the value "b=c". An entry
        // without separator is skipped, even when its whole text equals Name.
        const std::size_t p = s.find(FNameValueSeparator);
        if (p != String::npos && SameStrings(s.substr(0, p), Name)) return i;
    }
    return -1;
}

Integer TStrings::IndexOfObject(const TObject* AObject) const {
    for (Integer i = 0; i < Count(); ++i)
        if (GetObject(i) == AObject) return i;
    return -1;
}

String TStrings::Names(Integer Index) const {
    const String& s = Get(Index);
    const std::size_t p = s.find(FNameValueSeparator);
    return p == String::npos ? String() : s.substr(0, p);
}

String TStrings::ValueFromIndex(Integer Index) const {
    const String& s = Get(Index);
    const std::size_t p = s.find(FNameValueSeparator);
    return p == String::npos ? String() : s.substr(p + 1);
}

void TStrings::SetValueFromIndex(Integer Index, const String& Value) {
    if (Value.empty()) {
        Delete(Index);
        return;
    }
    // Goes through PutEntry rather than Put, because a sorted list refuses Put but lets PutEntry
    // move the entry.
    PutEntry(Index, Names(Index) + FNameValueSeparator + Value);
}

String TStrings::Values(const String& Name) const {
    const Integer i = IndexOfName(Name);
    return i < 0 ? String() : ValueFromIndex(i);
}

void TStrings::SetValues(const String& Name, const String& Value) {
    const Integer i = IndexOfName(Name);
    // An empty value means removal, so an entry with an empty value cannot be made here; for a
    // name that is absent nothing happens.
    if (Value.empty()) {
        if (i >= 0) Delete(i);
    } else if (i < 0) {
        Add(Name + FNameValueSeparator + Value);
    } else {
        // The entry is rebuilt with the name as the caller spells it: in a case-insensitive list,
        // setting "KEY" to 2 turns "key=1" into "KEY=2".
        PutEntry(i, Name + FNameValueSeparator + Value);
    }
}

String TStrings::DelimitedTextWith(char Delim, char Quote) const {
    const Integer n = Count();
    // A single empty item would otherwise be written as an empty text, which reads back as no
    // items at all.
    if (n == 1 && Get(0).empty()) return String(2, Quote);
    // An estimate for the reservation only; doubled inner quotes may need more, and the string
    // then grows by itself.
    std::size_t size = n > 0 ? static_cast<std::size_t>(n - 1) : 0;
    for (Integer i = 0; i < n; ++i) size += Get(i).size() + 2;  // room for the quotes of each item
    String out;
    out.reserve(size);
    for (Integer i = 0; i < n; ++i) {
        const String& s = Get(i);
        if (i > 0) out += Delim;
        // Quotes exactly what the reader would otherwise split or misread. With strict delimiting
        // "a b" stays bare, because the strict reader does not split at blanks; reader and writer
        // must therefore use the same setting.
        const bool quote = std::any_of(s.begin(), s.end(), [&](char c) {
            return c == Quote || c == Delim || (!FStrictDelimiter && IsBlank(c));
        });
        if (quote)
            out += AnsiQuotedStr(s, Quote);
        else
            out += s;
    }
    return out;
}

// Each pass of the loop reads one item, adds it, and then steps over at most one delimiter. "a
// b,c" gives a, b and c, since without strict delimiting a blank also ends an item; "a,,b" gives
// a, an empty item and b, because the second pass starts on a delimiter and takes nothing.
void TStrings::SetDelimitedTextWith(const String& Value, char Delim, char Quote) {
    const bool strict = FStrictDelimiter;
    const std::size_t n = Value.size();
    std::size_t p = 0;
    auto skipBlanks = [&] {
        if (!strict)
            while (p < n && IsBlank(Value[p])) ++p;
    };
    BeginUpdate();
    try {
        Clear();
        skipBlanks();
        while (p < n) {
            String item;
            if (Value[p] == Quote) {
                // A quoted item: up to the closing quote, a doubled quote standing for one.
                for (++p; p < n; ++p) {
                    if (Value[p] == Quote) {
                        // Looks one character ahead to tell a doubled quote from the closing one:
                        // "a""b" in quotes yields a"b. If no closing quote comes, the item takes
                        // the rest of the text.
                        if (p + 1 < n && Value[p + 1] == Quote) {
                            item += Quote;
                            ++p;
                        } else {
                            ++p;
                            break;
                        }
                    } else {
                        item += Value[p];
                    }
                }
            } else {
                const std::size_t from = p;
                while (p < n && Value[p] != Delim && (strict || !IsBlank(Value[p]))) ++p;
                item = Value.substr(from, p - from);
            }
            Add(item);
            skipBlanks();
            if (p < n && Value[p] == Delim) {
                // Has to be decided before p moves on: the loop ends with the text and would not
                // see the empty item.
                if (p + 1 == n) Add(String());  // a delimiter that ends the text closes an empty item
                ++p;
                skipBlanks();
            }
        }
    } catch (...) {
        // Keeps the update count balanced when adding fails; a count left above zero would silence
        // change reports for good.
        EndUpdate();
        throw;
    }
    EndUpdate();
}

String TStrings::DelimitedText() const {
    return DelimitedTextWith(FDelimiter, FQuoteChar);
}
void TStrings::SetDelimitedText(const String& Value) {
    SetDelimitedTextWith(Value, FDelimiter, FQuoteChar);
}
String TStrings::CommaText() const {
    return DelimitedTextWith(',', '"');
}
void TStrings::SetCommaText(const String& Value) {
    SetDelimitedTextWith(Value, ',', '"');
}

String TStrings::Text() const {
    String out;
    for (Integer i = 0; i < Count(); ++i) out.append(Get(i)).append(sLineBreak);
    return out;
}

// Each pass takes one line and the break after it, so "a\r\n\r\nb" gives a, an empty line and b,
// while "a\n" gives just a.
void TStrings::SetText(const String& Value) {
    BeginUpdate();
    try {
        Clear();
        std::size_t p = 0;
        const std::size_t n = Value.size();
        while (p < n) {
            const std::size_t from = p;
            while (p < n && Value[p] != '\r' && Value[p] != '\n') ++p;
            Add(Value.substr(from, p - from));
            // One break: "\r\n", "\r" or "\n".
            if (p < n) p += Value[p] == '\r' && p + 1 < n && Value[p + 1] == '\n' ? 2 : 1;
        }
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TStrings::BeginUpdate() {
    // Only the outermost block switches the state; nested blocks merely count.
    if (FUpdateCount == 0) SetUpdateState(true);
    ++FUpdateCount;
}

void TStrings::EndUpdate() {
    if (FUpdateCount <= 0) return;
    // The count drops before the call, so that Changed already finds it at zero and reports.
    if (--FUpdateCount == 0) SetUpdateState(false);
}

void TStrings::SetUpdateState(bool) {}

// ---- TStringList ----

TStringList::~TStringList() {
    // Detached first, so that an object whose destructor touches the list cannot call a handler
    // during the teardown.
    OnChange = nullptr;
    if (FOwnsObjects)
        for (TStringItem& item : FItems) delete item.FObject;
}

const String& TStringList::Get(Integer Index) const {
    CheckIndex(Index);
    return FItems[Index].FString;
}

TObject* TStringList::GetObject(Integer Index) const {
    CheckIndex(Index);
    return FItems[Index].FObject;
}

void TStringList::Changed() {
    if (UpdateCount() == 0 && OnChange) OnChange(this);
}

void TStringList::SetUpdateState(bool Updating) {
    // Reports at the end of a block whether or not anything was changed inside it.
    if (!Updating) Changed();
}

void TStringList::SetCapacity(Integer Value) {
    if (Value < Count()) ListError(Format("List capacity out of bounds (%d)", Value));
    FItems.reserve(static_cast<std::size_t>(Value));
}

void TStringList::InsertItem(Integer Index, TStringItem Item) {
    FItems.insert(FItems.begin() + Index, std::move(Item));
    Changed();
}

// Relies on Find for both outcomes: index is the insertion place when the text is new and the
// first equal item when it is not. The answer under dupIgnore is an existing item, so a caller
// cannot take it as proof that its object was stored.
Integer TStringList::InsertSorted(TStringItem Item) {
    Integer index;
    if (Find(Item.FString, index)) {
        switch (FDuplicates) {
            case dupIgnore:
                return index;
            case dupError:
                // ListError does not return, so control cannot run on into the next case.
                ListError("String list does not allow duplicates");
            case dupAccept:
                // After the equal items, so that equal items keep the order they came in.
                while (index < Count() && CompareStrings(FItems[index].FString, Item.FString) == 0) ++index;
                break;
        }
    }
    InsertItem(index, std::move(Item));
    return index;
}

Integer TStringList::AddObject(const String& S, TObject* AObject) {
    if (!FSorted) {
        const Integer index = Count();
        // Appends directly instead of going through InsertObject, which a sorted list refuses.
        InsertItem(index, TStringItem{S, AObject});
        return index;
    }
    return InsertSorted(TStringItem{S, AObject});
}

void TStringList::InsertObject(Integer Index, const String& S, TObject* AObject) {
    if (FSorted) ListError("Operation not allowed on sorted list");
    // Unlike CheckIndex this admits Count() itself, which means appending.
    if (Index < 0 || Index > Count()) ListError(Format("List index out of bounds (%d)", Index));
    InsertItem(Index, TStringItem{S, AObject});
}

void TStringList::Delete(Integer Index) {
    CheckIndex(Index);
    TObject* object = FItems[Index].FObject;
    // The entry leaves the list before its object is freed, so a destructor that looks at the list
    // does not meet a dangling pointer.
    FItems.erase(FItems.begin() + Index);
    if (FOwnsObjects) delete object;
    Changed();
}

void TStringList::Clear() {
    if (FItems.empty()) return;
    std::vector<TStringItem> items;
    // Moves the items out first, so that the list is already empty while the objects are being
    // freed. An empty list returned above without reporting a change.
    items.swap(FItems);
    if (FOwnsObjects)
        for (TStringItem& item : items) delete item.FObject;
    Changed();
}

void TStringList::Put(Integer Index, const String& S) {
    if (FSorted) ListError("Operation not allowed on sorted list");
    CheckIndex(Index);
    FItems[Index].FString = S;
    Changed();
}

void TStringList::PutEntry(Integer Index, const String& S) {
    if (!FSorted) {
        Put(Index, S);
        return;
    }
    CheckIndex(Index);
    // Take the entry out and put it back where its new text sorts; on a refused duplicate it
    // returns to its old place unchanged.
    TStringItem item = std::move(FItems[Index]);
    FItems.erase(FItems.begin() + Index);
    TObject* object = item.FObject;
    const String old = std::move(item.FString);
    item.FString = S;
    // Holds back the report from the insertion until the entry has settled. The dropped duplicate,
    // where nothing is inserted, is reported by EndUpdate as well.
    BeginUpdate();
    try {
        const Integer at = InsertSorted(std::move(item));
        // An equal entry already there (dupIgnore) stands for this one; the entry is dropped.
        if (FItems[at].FObject != object && FOwnsObjects) delete object;
    } catch (...) {
        FItems.insert(FItems.begin() + Index, TStringItem{old, object});
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TStringList::PutObject(Integer Index, TObject* AObject) {
    CheckIndex(Index);
    TObject* old = FItems[Index].FObject;
    FItems[Index].FObject = AObject;
    // Setting the same pointer again must not free it, as the list still holds it.
    if (FOwnsObjects && old != AObject) delete old;
    Changed();
}

void TStringList::Exchange(Integer Index1, Integer Index2) {
    if (FSorted) ListError("Operation not allowed on sorted list");
    CheckIndex(Index1);
    CheckIndex(Index2);
    std::swap(FItems[Index1], FItems[Index2]);
    Changed();
}

Integer TStringList::CompareStrings(const String& S1, const String& S2) const {
    return FCaseSensitive ? AnsiCompareStr(S1, S2) : AnsiCompareText(S1, S2);
}

bool TStringList::SameStrings(const String& S1, const String& S2) const {
    return FCaseSensitive ? AnsiSameStr(S1, S2) : AnsiSameText(S1, S2);
}

// Keeps halving after a hit instead of stopping, which leads to the first equal item. Searching b
// in a, b, b, c tries positions 2, 1 and 0 and ends with Index 1. In a list not ordered by
// CompareStrings the answer means nothing.
bool TStringList::Find(const String& S, Integer& Index) const {
    Integer lo = 0, hi = Count();
    bool found = false;
    while (lo < hi) {
        const Integer mid = lo + (hi - lo) / 2;
        const Integer c = CompareStrings(FItems[mid].FString, S);
        if (c < 0) {
            lo = mid + 1;
        } else {
            if (c == 0) found = true;
            hi = mid;
        }
    }
    Index = lo;
    return found;
}

Integer TStringList::IndexOf(const String& S) const {
    // An unsorted list has to be scanned from the front; only a sorted one allows the binary
    // search.
    if (!FSorted) return TStrings::IndexOf(S);
    Integer index;
    return Find(S, index) ? index : -1;
}

// Sorts positions rather than items, so Less sees the list unchanged throughout. For c, a, b the
// order becomes 1, 2, 0, and only then are the items moved to their new places.
void TStringList::SortBy(const std::function<bool(Integer, Integer)>& Less) {
    if (FItems.size() < 2) return;
    std::vector<Integer> order(FItems.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), Less);
    std::vector<TStringItem> sorted;
    sorted.reserve(FItems.size());
    for (Integer i : order) sorted.push_back(std::move(FItems[i]));
    FItems.swap(sorted);
    Changed();
}

void TStringList::Sort() {
    SortBy([this](Integer a, Integer b) { return CompareStrings(FItems[a].FString, FItems[b].FString) < 0; });
}

void TStringList::CustomSort(const TStringListSortCompare& Compare) {
    // Another order would break the binary search of a sorted list.
    if (FSorted) return;
    SortBy([&](Integer a, Integer b) { return Compare(*this, a, b) < 0; });
}

void TStringList::SetSorted(bool Value) {
    if (Value == FSorted) return;
    // Puts the items in order before the flag promises it. Duplicates already present stay,
    // whatever Duplicates says; switching the flag off leaves the order as it is.
    if (Value) Sort();
    FSorted = Value;
}

void TStringList::SetCaseSensitive(bool Value) {
    if (Value == FCaseSensitive) return;
    FCaseSensitive = Value;
    // The two comparisons can order the same texts differently, so a sorted list must be sorted
    // anew before the next Find.
    if (FSorted) Sort();
}

}  // namespace rtl
