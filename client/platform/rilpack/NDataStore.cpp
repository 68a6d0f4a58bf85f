#include "rilpack/NDataStore.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <pugixml.hpp>
#include <string_view>

#include "rilpack/Servintf.h"
#include "rilpack/Utils.h"
#include "rtl/SysUtils.h"
#include "vcl/DB.h"

namespace ril {

namespace {

bool IsIntType(TNDataType t) {
    return t == ndtInteger || t == ndtLargeInt;
}
bool IsCurrencyType(TNDataType t) {
    return t == ndtCurrency || t == ndtBCD;
}
// The types whose items hold text (ndtBinary its raw bytes): all but numbers and dates.
bool IsTextType(TNDataType t) {
    return !IsIntType(t) && !IsCurrencyType(t) && t != ndtDateTime;
}

String Quoted(const String& s) {
    return "\"" + s + "\"";
}

[[noreturn]] void RaiseNotActive(const TNDataStore& store) {
    throw rtl::EAssertionFailed("DataStore " + store.DisplayName() + " should not be active.");
}

[[noreturn]] void RaiseFieldNotFound(const String& field, const TNDataStore& store) {
    throw ENError("Field " + Quoted(field) + " was not found in DataStore " + Quoted(store.DisplayName()) +
                  ".");
}

// Integer text; a whole decimal ("5.0000") is accepted too.
bool TextToInt64(const String& s, Int64& v) {
    if (rtl::TryStrToInt64(s, v)) return true;
    Currency c;
    if (rtl::TryStrToCurr(s, c) && c.Raw() % Currency::Scale == 0) {
        v = c.Trunc();
        return true;
    }
    return false;
}

bool WholeCurrency(Currency c, Int64& v) {
    if (c.Raw() % Currency::Scale != 0) return false;
    v = c.Trunc();
    return true;
}

bool WholeDouble(double d, Int64& v) {
    if (!std::isfinite(d) || d != std::floor(d) || d < -9.2e18 || d > 9.2e18) return false;
    v = static_cast<Int64>(d);
    return true;
}

// The wire text of an item of a field of type t (binary: the raw bytes).
String ItemText(TNDataType t, const TNRowItem& item) {
    if (item.IsNull() || item.IsEmpty()) return {};
    switch (t) {
        case ndtInteger:
        case ndtLargeInt:
            return rtl::IntToStr(item.AsInt64());
        case ndtCurrency:
        case ndtBCD:
            return rtl::CurrToStr(item.AsCurrency());
        case ndtDateTime:
            return DateTimeToNString(item.AsDateTime());
        default:
            return item.AsString();
    }
}

String XmlText(TNDataType t, const TNRowItem& item) {
    if (t == ndtBinary && !item.IsNull()) return EncodeBase64(item.AsString());
    return ItemText(t, item);
}

// Text of any value for a text field: dates in the server's form, Booleans "1"/"0".
String ValueText(const Variant& v) {
    switch (v.VarType()) {
        case rtl::varDate:
            return DateTimeToNString(v.AsDateTime());
        case rtl::varBoolean:
            return BoolTo01Str(v.AsBoolean());
        default:
            return rtl::VarToStr(v);
    }
}

bool ConvertItem(TNDataType t, const Variant& v, TNRowItem& item) {
    if (v.IsNull() || v.IsEmpty() || v.IsArray()) {
        if (v.IsArray()) return false;
        item = rtl::Null();
        return true;
    }
    const rtl::TVarType vt = v.VarType();
    if (vt == rtl::varUString) {
        String s = v.AsString();
        if (s.empty()) {
            item = rtl::Null();
            return true;
        }
        switch (t) {
            case ndtInteger:
            case ndtLargeInt: {
                Int64 i = 0;
                if (!TextToInt64(s, i)) return false;
                item = Variant(i);
                return true;
            }
            case ndtCurrency:
            case ndtBCD: {
                Currency c;
                if (!rtl::TryStrToCurr(s, c)) return false;
                item = Variant(c);
                return true;
            }
            case ndtDateTime: {
                TDateTime d = 0;
                if (!TryNStringToDateTime(s, d)) return false;
                item = rtl::VarFromDateTime(d);
                return true;
            }
            default:
                item = Variant(std::move(s));
                return true;
        }
    }
    // A value that is no text.
    switch (t) {
        case ndtInteger:
        case ndtLargeInt: {
            Int64 i = 0;
            switch (vt) {
                case rtl::varBoolean:
                    i = v.AsBoolean() ? 1 : 0;
                    break;
                case rtl::varInteger:
                case rtl::varInt64:
                    i = v.AsInt64();
                    break;
                case rtl::varCurrency:
                    if (!WholeCurrency(v.AsCurrency(), i)) return false;
                    break;
                case rtl::varDouble:
                    if (!WholeDouble(v.AsDouble(), i)) return false;
                    break;
                default:
                    return false;
            }
            item = Variant(i);
            return true;
        }
        case ndtCurrency:
        case ndtBCD:
            try {
                if (vt == rtl::varBoolean)
                    item = Variant(Currency(v.AsBoolean() ? 1 : 0));
                else if (vt == rtl::varInteger || vt == rtl::varInt64 || vt == rtl::varCurrency ||
                         vt == rtl::varDouble)
                    item = Variant(v.AsCurrency());
                else
                    return false;
            } catch (const rtl::Exception&) {
                return false;
            }
            return true;
        case ndtDateTime:
            if (vt == rtl::varDate || vt == rtl::varDouble || vt == rtl::varInteger || vt == rtl::varInt64) {
                const double d = v.AsDouble();
                if (!std::isfinite(d)) return false;
                item = rtl::VarFromDateTime(d);
                return true;
            }
            return false;
        default:
            item = Variant(ValueText(v));
            return true;
    }
}

// Typed comparison of two items of one field type: Null first.
Integer CompareItems(TNDataType t, const TNRowItem& a, const TNRowItem& b) {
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

String Upper(const String& s) {
    return rtl::UpperCase(s);
}

}  // namespace

TNDataType NormalizeDataType(TNDataType Type) {
    return Type >= ndtString && Type <= ndtMemo ? Type : ndtString;
}

// =============================================================================================
// Field definitions

void TNFieldDef::AssignFlags(const TNFieldDef& Source) {
    FScale = Source.FScale;
    FRequired = Source.FRequired;
    FFetchRequired = Source.FFetchRequired;
    FUtilized = Source.FUtilized;
    FClientOnly = Source.FClientOnly;
}

Integer TNFieldDefs::IndexOf(const String& Name) const {
    const auto it = FByName.find(Upper(Name));
    return it == FByName.end() ? -1 : it->second;
}

TNFieldDef* TNFieldDefs::Find(const String& Name) {
    const Integer i = IndexOf(Name);
    return i < 0 ? nullptr : FItems[static_cast<std::size_t>(i)].get();
}

const TNFieldDef* TNFieldDefs::Find(const String& Name) const {
    const Integer i = IndexOf(Name);
    return i < 0 ? nullptr : FItems[static_cast<std::size_t>(i)].get();
}

TNFieldDef& TNFieldDefs::Add(const String& Name, TNDataType DataType, Integer Size) {
    FStore->CheckInactive();
    const String name = rtl::Trim(Name);
    if (name.empty()) throw ENError("DataStore " + Quoted(FStore->DisplayName()) + ": a field needs a name.");
    if (IndexOf(name) >= 0)
        throw ENError("Field " + Quoted(name) + " already exists in DataStore " +
                      Quoted(FStore->DisplayName()) + ".");
    auto def = std::make_unique<TNFieldDef>();
    def->FName = name;
    def->FDataType = NormalizeDataType(DataType);
    def->FSize = Size;
    def->FIndex = Count();
    FByName[Upper(name)] = def->FIndex;
    FItems.push_back(std::move(def));
    FStore->FieldAdded();
    return *FItems.back();
}

TNFieldDef& TNFieldDefs::AddCurrency(const String& Name, bool ClientOnly) {
    TNFieldDef& def = Add(Name, ndtCurrency, 0);
    def.SetClientOnly(ClientOnly);
    return def;
}

TNFieldDef& TNFieldDefs::AddCopy(const TNFieldDef& Source) {
    const TNFieldDef copy = Source;  // the source may belong to this very list
    TNFieldDef& def = Add(copy.Name(), copy.DataType(), copy.Size());
    def.AssignFlags(copy);
    return def;
}

rtl::TStringDynArray TNFieldDefs::Names() const {
    rtl::TStringDynArray names;
    names.reserve(FItems.size());
    for (const auto& f : FItems) names.push_back(f->FName);
    return names;
}

// =============================================================================================
// Parameters

namespace {
[[noreturn]] void RaiseParamNotNumber(const TNParam& p) {
    throw rtl::EConvertError("Parameter " + Quoted(p.Name()) + " value " + Quoted(p.AsString()) +
                             " is not a number");
}
}  // namespace

Currency TNParam::AsCurrency() const {
    if (FValue.empty()) return Currency();
    Currency c;
    if (!rtl::TryStrToCurr(FValue, c)) RaiseParamNotNumber(*this);
    return c;
}

void TNParam::SetAsCurrency(Currency Value) {
    FValue = rtl::CurrToStr(Value);
}

Int64 TNParam::AsInt64() const {
    if (FValue.empty()) return 0;
    Int64 v = 0;
    if (!TextToInt64(FValue, v)) RaiseParamNotNumber(*this);
    return v;
}

void TNParam::SetAsInt64(Int64 Value) {
    FValue = rtl::IntToStr(Value);
}

Integer TNParam::AsInteger() const {
    const Int64 v = AsInt64();
    if (v < INT32_MIN || v > INT32_MAX) RaiseParamNotNumber(*this);
    return static_cast<Integer>(v);
}

void TNParam::SetAsInteger(Integer Value) {
    FValue = rtl::IntToStr(Value);
}

void TNParam::SetValue(const Variant& Value) {
    if (Value.IsNull() || Value.IsEmpty())
        FValue.clear();
    else if (Value.VarType() == rtl::varCurrency)
        FValue = rtl::CurrToStr(Value.AsCurrency());
    else
        FValue = ValueText(Value);
}

Integer TNParams::IndexOf(const String& Name) const {
    for (std::size_t i = 0; i < FItems.size(); ++i)
        if (rtl::SameText(FItems[i]->FName, Name)) return static_cast<Integer>(i);
    return -1;
}

TNParam* TNParams::Find(const String& Name) {
    const Integer i = IndexOf(Name);
    return i < 0 ? nullptr : FItems[static_cast<std::size_t>(i)].get();
}

TNParam& TNParams::ParamByName(const String& Name) {
    TNParam* p = Find(Name);
    if (!p) throw rtl::Exception("Parameter " + Quoted(Name) + " not found.");
    return *p;
}

TNParam& TNParams::Add(const String& Name, TNDataType DataType, Integer Size) {
    FStore->CheckInactive();
    const String name = rtl::Trim(Name);
    if (name.empty())
        throw ENError("DataStore " + Quoted(FStore->DisplayName()) + ": a parameter needs a name.");
    if (IndexOf(name) >= 0)
        throw ENError("Parameter " + Quoted(name) + " already exists in DataStore " +
                      Quoted(FStore->DisplayName()) + ".");
    auto p = std::make_unique<TNParam>();
    p->FName = name;
    p->FDataType = NormalizeDataType(DataType);
    p->FSize = Size;
    FItems.push_back(std::move(p));
    return *FItems.back();
}

void TNParams::ClearValues() {
    for (auto& p : FItems) p->Clear();
}

// =============================================================================================
// Indexes

TNIndexDef::TNIndexDef(TNDataStore* Store, const String& Fields) : FStore(Store) {
    SetFields(Fields);
}

void TNIndexDef::SetFields(const String& Fields) {
    FFields = Fields;
    FFieldNames = vcl::SplitFieldNames(Fields);
    FResolved = false;
    Invalidate();
}

void TNIndexDef::Resolve() const {
    if (FResolved) return;
    std::vector<Integer> idx;
    std::vector<TNDataType> types;
    for (const String& name : FFieldNames) {
        const Integer i = FStore->GetFieldIndex(name);
        if (i < 0) RaiseFieldNotFound(name, *FStore);
        idx.push_back(i);
        types.push_back(FStore->FFieldDefs.Items(i).DataType());
    }
    FFieldIdx = std::move(idx);
    FFieldTypes = std::move(types);
    FTypedFirst = !FFieldTypes.empty() && (IsIntType(FFieldTypes[0]) || IsCurrencyType(FFieldTypes[0]));
    FResolved = true;
}

Integer TNIndexDef::CompareRows(Integer Row1, Integer Row2) const {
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

bool TNIndexDef::LessRows(Integer A, Integer B) const {
    const Integer c = CompareRows(A, B);
    return c != 0 ? c < 0 : A < B;
}

namespace {
// The key of an integer or currency item as the typed first keys hold it; False for Null.
inline bool TypedKey(TNDataType t, const TNRowItem& item, Int64& key) {
    if (item.IsNull() || item.IsEmpty()) return false;
    key = IsIntType(t) ? item.AsInt64() : item.AsCurrency().Raw();
    return true;
}
}  // namespace

bool TNIndexDef::FirstKeyOf(Integer Row, Int64& Key) const {
    return TypedKey(FFieldTypes[0], FStore->RowPtr(Row)[FFieldIdx[0]], Key);
}

void TNIndexDef::OrderInsert(std::size_t Pos, Integer Row) const {
    DropWhole();
    FOrder.insert(FOrder.begin() + static_cast<std::ptrdiff_t>(Pos), Row);
    if (!FTypedFirst) return;
    Int64 key = 0;
    const bool null = !FirstKeyOf(Row, key);
    FFirstKeys.insert(FFirstKeys.begin() + static_cast<std::ptrdiff_t>(Pos), key);
    if (null) ++FFirstNulls;
}

void TNIndexDef::OrderErase(std::size_t Pos) const {
    DropWhole();
    FOrder.erase(FOrder.begin() + static_cast<std::ptrdiff_t>(Pos));
    if (!FTypedFirst) return;
    FFirstKeys.erase(FFirstKeys.begin() + static_cast<std::ptrdiff_t>(Pos));
    if (Pos < FFirstNulls) --FFirstNulls;
}

void TNIndexDef::TakeFirstKeys() const {
    FFirstKeys.clear();
    FFirstNulls = 0;
    if (!FTypedFirst) return;
    FFirstKeys.resize(FOrder.size());
    for (std::size_t i = 0; i < FOrder.size(); ++i)
        if (!FirstKeyOf(FOrder[i], FFirstKeys[i])) ++FFirstNulls;
}

void TNIndexDef::FlushPending() const {
    if (FPending.empty()) return;
    DropWhole();
    auto less = [this](Integer a, Integer b) { return LessRows(a, b); };
    if (FPending.size() <= 8) {
        for (Integer row : FPending)
            OrderInsert(static_cast<std::size_t>(std::upper_bound(FOrder.begin(), FOrder.end(), row, less) -
                                                 FOrder.begin()),
                        row);
    } else {
        std::sort(FPending.begin(), FPending.end(), less);
        const auto middle = static_cast<std::ptrdiff_t>(FOrder.size());
        FOrder.insert(FOrder.end(), FPending.begin(), FPending.end());
        std::inplace_merge(FOrder.begin(), FOrder.begin() + middle, FOrder.end(), less);
        TakeFirstKeys();
    }
    FPending.clear();
}

void TNIndexDef::Ensure() const {
    Resolve();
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
        std::vector<TEntry> entries(rows);
        for (std::size_t i = 0; i < rows; ++i) {
            TEntry& e = entries[i];
            e.Row = static_cast<Integer>(i);
            e.Key = 0;
            e.NotNull = FirstKeyOf(e.Row, e.Key);
        }
        const bool more = FFieldIdx.size() > 1;
        std::sort(entries.begin(), entries.end(), [&](const TEntry& a, const TEntry& b) {
            if (a.NotNull != b.NotNull) return b.NotNull;
            if (a.Key != b.Key) return a.Key < b.Key;
            return more ? LessRows(a.Row, b.Row) : a.Row < b.Row;
        });
        FFirstKeys.resize(rows);
        FFirstNulls = 0;
        for (std::size_t i = 0; i < rows; ++i) {
            FOrder[i] = entries[i].Row;
            FFirstKeys[i] = entries[i].Key;
            if (!entries[i].NotNull) ++FFirstNulls;
        }
    } else {
        std::sort(FOrder.begin(), FOrder.end(), [this](Integer a, Integer b) { return LessRows(a, b); });
        TakeFirstKeys();
    }
    FPending.clear();
    FValid = true;
}

void TNIndexDef::RowAppended(Integer Row) {
    if (FValid) FPending.push_back(Row);
}

bool TNIndexDef::KeyChanges(Integer Row, const TNRowItems& Items) const {
    if (!FValid) return false;
    const TNRowItem* old = FStore->RowPtr(Row);
    for (std::size_t k = 0; k < FFieldIdx.size(); ++k) {
        const auto f = static_cast<std::size_t>(FFieldIdx[k]);
        if (CompareItems(FFieldTypes[k], old[f], Items[f]) != 0) return true;
    }
    return false;
}

bool TNIndexDef::CountChange() {
    // Many changes with no search in between (a loop over the rows): the index is built again
    // when it is next used instead of being kept at every step.
    if (++FChanges <= cKeptChanges) return true;
    Invalidate();
    return false;
}

void TNIndexDef::RowUpdating(Integer Row) {
    if (!FValid || !CountChange()) return;
    FlushPending();
    const auto it = std::lower_bound(FOrder.begin(), FOrder.end(), Row,
                                     [this](Integer a, Integer b) { return LessRows(a, b); });
    if (it != FOrder.end() && *it == Row)
        OrderErase(static_cast<std::size_t>(it - FOrder.begin()));
    else
        FValid = false;  // cannot happen while the order is kept; rebuild to be safe
}

void TNIndexDef::RowUpdated(Integer Row) {
    if (!FValid) return;
    const auto it = std::lower_bound(FOrder.begin(), FOrder.end(), Row,
                                     [this](Integer a, Integer b) { return LessRows(a, b); });
    OrderInsert(static_cast<std::size_t>(it - FOrder.begin()), Row);
}

void TNIndexDef::RowDeleting(Integer Row) {
    if (!FValid) return;
    RowUpdating(Row);
    if (!FValid) return;
    DropWhole();
    for (Integer& r : FOrder)
        if (r > Row) --r;
}

Integer TNIndexDef::Count() const {
    Ensure();
    return static_cast<Integer>(FOrder.size());
}

Integer TNIndexDef::Get(Integer Pos) const {
    Ensure();
    if (Pos < 0 || Pos >= static_cast<Integer>(FOrder.size())) vcl::EListError::IndexError(Pos);
    return FOrder[static_cast<std::size_t>(Pos)];
}

namespace {
// True when v is an item of a field of type t as ConvertItem would make it.
bool InFieldForm(TNDataType t, const Variant& v) {
    if (v.IsNull() || v.IsEmpty()) return true;
    const String* s = v.StringPtr();
    return s && !s->empty() && IsTextType(t);
}
}  // namespace

bool TNIndexDef::MakeKey(const std::vector<Variant>& Values, std::vector<const TNRowItem*>& Key,
                         std::vector<TNRowItem>& Converted) const {
    Resolve();
    if (Values.size() > FFieldIdx.size())
        throw ENError(rtl::Format("Index \"%s\" of DataStore \"%s\" has %d fields; %d key values were given.",
                                  FFields, FStore->DisplayName(), static_cast<Integer>(FFieldIdx.size()),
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

Integer TNIndexDef::CompareKeyRow(TKey Key, Integer Row) const {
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

Integer TNIndexDef::KeyBound(TKey Key, bool Upper) const {
    Ensure();
    auto first = FOrder.begin();
    auto last = FOrder.end();
    if (FTypedFirst && !Key.empty()) {
        // The block of the first key, from the typed keys; the further fields inside it.
        const auto keys = FFirstKeys.begin();
        std::size_t lo = 0, hi = FFirstNulls;
        Int64 key = 0;
        if (TypedKey(FFieldTypes[0], *Key[0], key)) {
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
    if (Key.empty()) return Upper ? static_cast<Integer>(last - FOrder.begin()) : 0;
    const auto field = static_cast<std::size_t>(FFieldIdx[0]);
    const std::size_t pos = PartitionOrder(
        FOrder.data(), static_cast<std::size_t>(first - FOrder.begin()),
        static_cast<std::size_t>(last - FOrder.begin()),
        [&](Integer row) {
            const Integer c = CompareKeyRow(Key, row);
            return Upper ? c >= 0 : c > 0;
        },
        [&](Integer row) { __builtin_prefetch(FStore->RowPtr(row) + field); });
    return static_cast<Integer>(pos);
}

bool TNIndexDef::Bound(const std::vector<Variant>& Values, bool Upper, Integer& Pos, bool* Found) const {
    Resolve();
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
    if (Found && !Upper && !key.empty() && key.size() == FFieldIdx.size()) {
        const Integer whole = FindWhole(key);
        if (whole != -2) {
            *Found = whole >= 0;
            Pos = whole;
            return true;
        }
    }
    Pos = KeyBound(key, Upper);
    if (Found)
        *Found = Pos < static_cast<Integer>(FOrder.size()) &&
                 CompareKeyRow(key, FOrder[static_cast<std::size_t>(Pos)]) == 0;
    return true;
}

Integer TNIndexDef::LowerBound(const std::vector<Variant>& Values) const {
    Integer pos = 0;
    return Bound(Values, false, pos) ? pos : 0;
}

Integer TNIndexDef::UpperBound(const std::vector<Variant>& Values) const {
    Integer pos = 0;
    return Bound(Values, true, pos) ? pos : 0;
}

Integer TNIndexDef::FindByKey(const std::vector<Variant>& Values) const {
    Integer pos = 0;
    return Bound(Values, false, pos) ? pos : -1;
}

Integer TNIndexDef::FindByKeyWithCheck(const std::vector<Variant>& Values) const {
    Integer pos = 0;
    bool found = false;
    return Bound(Values, false, pos, &found) && found ? pos : -1;
}

namespace {
inline std::size_t MixHash(std::size_t Seed, std::size_t Value) {
    return Seed ^ (Value + 0x9e3779b97f4a7c15ULL + (Seed << 6) + (Seed >> 2));
}

// The hash of an item as CompareItems tells items apart: items it finds equal hash alike.
std::size_t HashItem(TNDataType t, const TNRowItem& item) {
    if (IsTextType(t)) {
        if (const String* s = item.StringPtr()) return std::hash<std::string_view>()(*s);
        if (item.IsNull() || item.IsEmpty()) return 0x51ed27;
        return std::hash<std::string_view>()(item.AsString());
    }
    if (item.IsNull() || item.IsEmpty()) return 0x51ed27;
    const Int64 v = IsIntType(t) ? item.AsInt64() : item.AsCurrency().Raw();
    return std::hash<Int64>()(v) * 0xff51afd7ed558ccdULL;
}

inline std::uint32_t TagOf(std::size_t Hash) {
    return static_cast<std::uint32_t>(Hash >> 32) | 1u;  // 0 marks a free slot
}
}  // namespace

std::size_t TNIndexDef::HashKey(TKey Key) const {
    std::size_t h = 0;
    for (std::size_t k = 0; k < Key.size(); ++k) h = MixHash(h, HashItem(FFieldTypes[k], *Key[k]));
    return h;
}

std::size_t TNIndexDef::HashRow(Integer Row) const {
    const TNRowItem* r = FStore->RowPtr(Row);
    std::size_t h = 0;
    for (std::size_t k = 0; k < FFieldIdx.size(); ++k)
        h = MixHash(h, HashItem(FFieldTypes[k], r[static_cast<std::size_t>(FFieldIdx[k])]));
    return h;
}

void TNIndexDef::MakeWhole() const {
    std::size_t size = 16;
    while (size < FOrder.size() * 2) size *= 2;
    FWhole.assign(size, TWholeSlot());
    const std::size_t mask = size - 1;
    for (std::size_t pos = 0; pos < FOrder.size(); ++pos) {
        // Equal keys stand together: only the first of them goes in.
        if (pos > 0 && CompareRows(FOrder[pos - 1], FOrder[pos]) == 0) continue;
        const std::size_t h = HashRow(FOrder[pos]);
        std::size_t slot = h & mask;
        while (FWhole[slot].Tag != 0) slot = (slot + 1) & mask;
        FWhole[slot] = {TagOf(h), static_cast<Integer>(pos)};
    }
}

Integer TNIndexDef::FindWhole(TKey Key) const {
    Ensure();  // places appended rows (and drops the table when that moves the order)
    if (FWhole.empty()) {
        // One integer or currency field is searched over its typed keys as fast.
        if (FTypedFirst && FFieldTypes.size() == 1) return -2;
        for (const TNDataType t : FFieldTypes)
            if (t == ndtDateTime) return -2;
        const auto wanted = std::max<std::size_t>(cWholeSearches, FOrder.size() / 16);
        if (static_cast<std::size_t>(++FWholeSearches) < wanted) return -2;
        MakeWhole();
    }
    const std::size_t h = HashKey(Key);
    const std::uint32_t tag = TagOf(h);
    const std::size_t mask = FWhole.size() - 1;
    for (std::size_t slot = h & mask; FWhole[slot].Tag != 0; slot = (slot + 1) & mask) {
        const TWholeSlot& s = FWhole[slot];
        if (s.Tag != tag) continue;
        const Integer row = FOrder[static_cast<std::size_t>(s.Pos)];
        // The row's key items are asked for at once: the comparison then waits on memory only once.
        const TNRowItem* items = FStore->RowPtr(row);
        for (const Integer f : FFieldIdx) __builtin_prefetch(items + f);
        if (CompareKeyRow(Key, row) == 0) return s.Pos;
    }
    return -1;
}

bool TNIndexDef::RowMatches(Integer Row, const std::vector<Variant>& Values) const {
    FStore->CheckRow(Row);
    std::vector<const TNRowItem*> key;
    std::vector<TNRowItem> converted;
    if (!MakeKey(Values, key, converted)) return false;
    return CompareKeyRow(key, Row) == 0;
}

namespace {
bool SameNames(const rtl::TStringDynArray& a, const rtl::TStringDynArray& b, std::size_t count) {
    if (a.size() < count || b.size() < count) return false;
    for (std::size_t i = 0; i < count; ++i)
        if (!rtl::SameText(a[i], b[i])) return false;
    return true;
}
}  // namespace

TNIndexDef& TNIndexDefs::Add(const String& Fields) {
    if (TNIndexDef* existing = FindKey(Fields, false, false)) return *existing;
    FItems.push_back(std::unique_ptr<TNIndexDef>(new TNIndexDef(FStore, Fields)));
    return *FItems.back();
}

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
    if (!ACreateIfMissing || names.empty()) return nullptr;
    FItems.push_back(std::unique_ptr<TNIndexDef>(new TNIndexDef(FStore, Fields)));
    return FItems.back().get();
}

void TNIndexDefs::Delete(Integer Index) {
    if (Index < 0 || Index >= Count()) vcl::EListError::IndexError(Index);
    FItems.erase(FItems.begin() + Index);
}

void TNIndexDefs::Clear() {
    FItems.clear();
}

// =============================================================================================
// The store

TNDataStore::TNDataStore(vcl::TComponent* AOwner)
    : vcl::TComponent(AOwner), FFieldDefs(this), FParams(this), FIndexDefs(this) {}

TNDataStore::~TNDataStore() {
    try {
        Send(sdeDestroying, {});
    } catch (...) {
        // A listener's failure must not escape a destructor.
    }
}

String TNDataStore::DisplayName() const {
    return Name().empty() ? ClassName() : Name();
}

void TNDataStore::CheckInactive() const {
    if (FActive) RaiseNotActive(*this);
}

void TNDataStore::CheckRow(Integer Row) const {
    if (Row < 0 || Row >= FRowCount) vcl::EListError::IndexError(Row);
}

void TNDataStore::CheckField(Integer Field) const {
    if (Field < 0 || Field >= FieldCount()) vcl::EListError::IndexError(Field);
}

void TNDataStore::SetPacketSize(Integer Value) {
    FPacketSize = Value > 0 ? Value : -1;
}

Integer TNDataStore::FieldIndexByName(const String& Name) const {
    const Integer i = GetFieldIndex(Name);
    if (i < 0) RaiseFieldNotFound(Name, *this);
    return i;
}

void TNDataStore::FieldAdded() {
    const std::size_t newStride = static_cast<std::size_t>(FieldCount());
    if (FRowCount > 0) {
        std::vector<TNRowItem> items(static_cast<std::size_t>(FRowCount) * newStride, rtl::Null());
        for (Integer r = 0; r < FRowCount; ++r)
            for (std::size_t f = 0; f < FStride; ++f)
                items[static_cast<std::size_t>(r) * newStride + f] =
                    std::move(FItems[static_cast<std::size_t>(r) * FStride + f]);
        FItems = std::move(items);
    }
    FStride = newStride;
    if (FRowCount > 0) ChangedAll();
}

void TNDataStore::InvalidateIndexes() {
    for (auto& idx : FIndexDefs.FItems) idx->Invalidate();
}

// ---- Headers ----

void TNDataStore::AddHeaderDef(const String& Name, TNDataType DataType) {
    for (auto& h : FHeaderDefs)
        if (rtl::SameText(h.first, Name)) {
            h.second = NormalizeDataType(DataType);
            return;
        }
    FHeaderDefs.emplace_back(rtl::Trim(Name), NormalizeDataType(DataType));
}

Variant TNDataStore::GetHeaderValue(const String& Name) const {
    for (const auto& h : FHeaders)
        if (rtl::SameText(h.first, Name)) return h.second;
    return rtl::Null();
}

Int64 TNDataStore::GetHeaderAsInt64(const String& Name, Int64 Default) const {
    const Variant v = GetHeaderValue(Name);
    if (v.IsNull()) return Default;
    TNRowItem item;
    if (ConvertItem(ndtLargeInt, v, item) && !item.IsNull()) return item.AsInt64();
    return Default;
}

Integer TNDataStore::RecordCount() const {
    if (!FAllFetched) {
        const Int64 total = GetHeaderAsInt64("RECORD_COUNT", -1);
        if (total >= FRowCount && total <= INT32_MAX) return static_cast<Integer>(total);
    }
    return FRowCount;
}

// ---- Row access ----

const TNRowItem& TNDataStore::GetItem(Integer Row, Integer Field) const {
    CheckRow(Row);
    CheckField(Field);
    return RowPtr(Row)[Field];
}

std::span<const TNRowItem> TNDataStore::GetRow(Integer Row) const {
    CheckRow(Row);
    return {RowPtr(Row), FStride};
}

TNRowItems TNDataStore::GetSafeRow(Integer Row) const {
    const auto row = GetRow(Row);
    return TNRowItems(row.begin(), row.end());
}

String TNDataStore::GetAsString(Integer Row, Integer Field) const {
    return ItemText(FFieldDefs.Items(Field).DataType(), GetItem(Row, Field));
}

Int64 TNDataStore::GetAsLong(Integer Row, Integer Field) const {
    const TNRowItem& item = GetItem(Row, Field);
    if (item.IsNull()) return 0;
    const TNDataType t = FFieldDefs.Items(Field).DataType();
    if (IsIntType(t)) return item.AsInt64();
    if (IsCurrencyType(t)) return item.AsCurrency().Trunc();
    Int64 v = 0;
    const String text = ItemText(t, item);
    if (!TextToInt64(text, v))
        throw rtl::EConvertError("Field " + Quoted(FFieldDefs.Items(Field).Name()) + " value " +
                                 Quoted(text) + " is not an integer");
    return v;
}

Currency TNDataStore::GetAsCurrency(Integer Row, Integer Field) const {
    const TNRowItem& item = GetItem(Row, Field);
    if (item.IsNull()) return Currency();
    const TNDataType t = FFieldDefs.Items(Field).DataType();
    if (IsIntType(t) || IsCurrencyType(t)) return item.AsCurrency();
    Currency c;
    const String text = ItemText(t, item);
    if (!rtl::TryStrToCurr(text, c))
        throw rtl::EConvertError("Field " + Quoted(FFieldDefs.Items(Field).Name()) + " value " +
                                 Quoted(text) + " is not a number");
    return c;
}

rtl::TStringDynArray TNDataStore::GetRowStrings(Integer Row) const {
    CheckRow(Row);
    rtl::TStringDynArray result;
    result.reserve(FStride);
    const TNRowItem* r = RowPtr(Row);
    for (std::size_t f = 0; f < FStride; ++f)
        result.push_back(ItemText(FFieldDefs.FItems[f]->DataType(), r[f]));
    return result;
}

Integer TNDataStore::GetRowID(Integer Row) const {
    CheckRow(Row);
    return FRowIDs[static_cast<std::size_t>(Row)];
}

Integer TNDataStore::IndexOfRowID(Integer RowID) const {
    const auto it = std::lower_bound(FRowIDs.begin(), FRowIDs.end(), RowID);
    return it != FRowIDs.end() && *it == RowID ? static_cast<Integer>(it - FRowIDs.begin()) : -1;
}

bool TNDataStore::GetByRowID(Integer RowID, Integer& Row) const {
    Row = IndexOfRowID(RowID);
    return Row >= 0;
}

// ---- Conversion ----

bool TNDataStore::TryConvertValue(Integer Field, const Variant& Value, TNRowItem& Item) const {
    CheckField(Field);
    return ConvertItem(FFieldDefs.Items(Field).DataType(), Value, Item);
}

TNRowItem TNDataStore::ConvertValue(Integer Field, const Variant& Value) const {
    TNRowItem item;
    if (!TryConvertValue(Field, Value, item)) {
        String text;
        try {
            text = rtl::VarToStr(Value);
        } catch (const rtl::Exception&) {
            text = rtl::VarTypeAsText(Value.VarType());
        }
        throw ENError("Invalid value " + Quoted(text) + " for field " +
                      Quoted(FFieldDefs.Items(Field).Name()) + " of DataStore " + Quoted(DisplayName()) +
                      ".");
    }
    return item;
}

TNRowItems TNDataStore::ConvertRow(const TNRowItems& Items) const {
    if (Items.size() > FStride)
        throw ENError(rtl::Format("DataStore \"%s\" has %d fields; a row of %d items was given.",
                                  DisplayName(), FieldCount(), static_cast<Integer>(Items.size())));
    TNRowItems row(FStride, rtl::Null());
    for (std::size_t f = 0; f < Items.size(); ++f) row[f] = ConvertValue(static_cast<Integer>(f), Items[f]);
    return row;
}

// ---- Row changes ----

Integer TNDataStore::AppendConverted(TNRowItems&& Items) {
    FItems.insert(FItems.end(), std::make_move_iterator(Items.begin()), std::make_move_iterator(Items.end()));
    FRowIDs.push_back(FNextRowID++);
    const Integer row = FRowCount++;
    for (auto& idx : FIndexDefs.FItems) idx->RowAppended(row);
    return row;
}

void TNDataStore::ReplaceConverted(Integer Row, TNRowItems&& Items) {
    // Only the indexes whose key the new items change move the row.
    std::vector<TNIndexDef*> moved;
    for (auto& idx : FIndexDefs.FItems)
        if (idx->KeyChanges(Row, Items)) moved.push_back(idx.get());
    for (TNIndexDef* idx : moved) idx->RowUpdating(Row);
    std::move(Items.begin(), Items.end(), RowPtr(Row));
    for (TNIndexDef* idx : moved) idx->RowUpdated(Row);
}

Integer TNDataStore::AddRow(const TNRowItems& Items) {
    const Integer row = AppendConverted(ConvertRow(Items));
    Changed({FRowIDs[static_cast<std::size_t>(row)]});
    return row;
}

void TNDataStore::UpdateRow(Integer Row, const TNRowItems& Items) {
    CheckRow(Row);
    ReplaceConverted(Row, ConvertRow(Items));
    Changed({FRowIDs[static_cast<std::size_t>(Row)]});
}

void TNDataStore::SetValue(Integer Row, Integer Field, const Variant& Value) {
    CheckRow(Row);
    CheckField(Field);
    TNRowItems items = GetSafeRow(Row);
    items[static_cast<std::size_t>(Field)] = ConvertValue(Field, Value);
    ReplaceConverted(Row, std::move(items));
    Changed({FRowIDs[static_cast<std::size_t>(Row)]});
}

void TNDataStore::DeleteRow(Integer Row) {
    CheckRow(Row);
    for (auto& idx : FIndexDefs.FItems) idx->RowDeleting(Row);
    const auto first = FItems.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(Row) * FStride);
    FItems.erase(first, first + static_cast<std::ptrdiff_t>(FStride));
    const Integer id = FRowIDs[static_cast<std::size_t>(Row)];
    FRowIDs.erase(FRowIDs.begin() + Row);
    --FRowCount;
    Changed({id});
}

void TNDataStore::Clear() {
    FItems.clear();
    FRowIDs.clear();
    FRowCount = 0;
    FAllFetched = true;
    InvalidateIndexes();
    ChangedAll();
}

// ---- XML rows ----

void TNDataStore::GetXMLRow(Integer Row, const xml::TXMLElement& Element) const {
    CheckRow(Row);
    const TNRowItem* r = RowPtr(Row);
    for (std::size_t f = 0; f < FStride; ++f) {
        const TNFieldDef& def = *FFieldDefs.FItems[f];
        Element.SetAttribute(def.Name(), XmlText(def.DataType(), r[f]));
    }
}

void TNDataStore::GetXMLRowLocal(Integer Row, const xml::TXMLElement& Element) const {
    GetXMLRow(Row, Element);
}

void TNDataStore::ReadXMLRow(const xml::TXMLElement& Element, TNRowItems& Items) const {
    if (Element.IsNull()) throw ENError("DataStore " + Quoted(DisplayName()) + ": no row element was given.");
    for (const xml::TXMLAttribute& a : Element.Attributes()) {
        const Integer f = GetFieldIndex(a.Name);
        if (f < 0) continue;
        const TNFieldDef& def = FFieldDefs.Items(f);
        if (def.DataType() == ndtBinary) {
            String bytes;
            if (!DecodeBase64(a.Value, bytes))
                throw ENError("Invalid value " + Quoted(a.Value) + " for field " + Quoted(def.Name()) +
                              " of DataStore " + Quoted(DisplayName()) + ".");
            Items[static_cast<std::size_t>(f)] = bytes.empty() ? rtl::Null() : Variant(std::move(bytes));
        } else {
            Items[static_cast<std::size_t>(f)] = ConvertValue(f, Variant(a.Value));
        }
    }
}

Integer TNDataStore::AddXMLRow(const xml::TXMLElement& Element, bool ANotifyRow) {
    TNRowItems items(FStride, rtl::Null());
    ReadXMLRow(Element, items);
    const Integer row = AppendConverted(std::move(items));
    if (ANotifyRow)
        Changed({FRowIDs[static_cast<std::size_t>(row)]});
    else
        ChangedAll();
    return row;
}

void TNDataStore::UpdateXMLRow(Integer Row, const xml::TXMLElement& Element, bool ANotifyRow) {
    TNRowItems items = GetSafeRow(Row);
    ReadXMLRow(Element, items);
    ReplaceConverted(Row, std::move(items));
    if (ANotifyRow)
        Changed({FRowIDs[static_cast<std::size_t>(Row)]});
    else
        ChangedAll();
}

void TNDataStore::GetXMLData(const xml::TXMLElement& Parent, const String& ARowName) const {
    for (Integer r = 0; r < FRowCount; ++r) GetXMLRow(r, Parent.AppendElement(ARowName));
}

String TNDataStore::GetXMLData(const String& ARowName) const {
    xml::TXMLDocument doc;
    const xml::TXMLElement root = doc.AppendChild(doc.CreateElement("ROWS"));
    GetXMLData(root, ARowName);
    return doc.XML();
}

// ---- Searches ----

std::vector<Variant> TNDataStore::KeyValues(const Variant& Values) {
    if (!Values.IsArray()) return {Values};
    std::vector<Variant> list;
    for (Integer i = 0; i < Values.ArrayLength(); ++i) list.push_back(Values[i]);
    return list;
}

std::vector<Integer> TNDataStore::FindRows(const String& Fields, const std::vector<Variant>& Values,
                                           TNLocateOptions Options) const {
    const rtl::TStringDynArray names = vcl::SplitFieldNames(Fields);
    if (names.size() != Values.size())
        throw ENError(rtl::Format("DataStore \"%s\": %d key values were given for the fields \"%s\".",
                                  DisplayName(), static_cast<Integer>(Values.size()), Fields));
    struct TKeyPart {
        Integer Field;
        TNDataType Type;
        bool Loose;  // compared as text with the options
        TNRowItem Item;
        String Text;
    };
    std::vector<TKeyPart> parts;
    for (std::size_t k = 0; k < names.size(); ++k) {
        TKeyPart p;
        p.Field = FieldIndexByName(names[k]);
        p.Type = FFieldDefs.Items(p.Field).DataType();
        p.Loose =
            (Options.CaseInsensitive || Options.PartialKey) && (p.Type == ndtString || p.Type == ndtMemo);
        if (p.Loose) {
            if (Values[k].IsArray()) return {};
            p.Text = Values[k].IsNull() || Values[k].IsEmpty() ? String() : ValueText(Values[k]);
        } else if (!ConvertItem(p.Type, Values[k], p.Item)) {
            return {};
        }
        parts.push_back(std::move(p));
    }
    auto matches = [&](Integer row) {
        const TNRowItem* r = RowPtr(row);
        for (const TKeyPart& p : parts) {
            const TNRowItem& item = r[p.Field];
            if (!p.Loose) {
                if (CompareItems(p.Type, p.Item, item) != 0) return false;
                continue;
            }
            const String text = item.IsNull() ? String() : item.AsString();
            bool ok = false;
            if (Options.PartialKey)
                ok = Options.CaseInsensitive ? rtl::StartsText(p.Text, text) : rtl::StartsStr(p.Text, text);
            else
                ok = rtl::AnsiSameText(p.Text, text);
            if (!ok) return false;
        }
        return true;
    };

    std::vector<Integer> rows;
    // An index whose first fields are the key fields (in any order) narrows the rows; a loose part
    // can use it only as its last field and only for a case-sensitive prefix.
    const TNIndexDef* use = nullptr;
    std::vector<std::size_t> order;  // key part of each of the index's first fields
    if (!Options.CaseInsensitive && !parts.empty()) {
        for (const auto& idx : FIndexDefs.FItems) {
            const auto& own = idx->FieldNames();
            if (own.size() < parts.size()) continue;
            std::vector<std::size_t> ord;
            for (std::size_t i = 0; i < parts.size(); ++i) {
                const Integer f = GetFieldIndex(own[i]);
                std::size_t found = parts.size();
                for (std::size_t k = 0; k < parts.size(); ++k)
                    if (parts[k].Field == f) found = k;
                if (found == parts.size() || std::find(ord.begin(), ord.end(), found) != ord.end()) break;
                if (parts[found].Loose && i + 1 != parts.size()) break;
                ord.push_back(found);
            }
            if (ord.size() == parts.size()) {
                use = idx.get();
                order = std::move(ord);
                break;
            }
        }
    }
    if (use) {
        // The exact leading values, then the prefix of a loose last part (rows that begin with it
        // follow one another in byte order).
        std::vector<TNRowItem> lead;
        const TKeyPart* loose = nullptr;
        for (std::size_t i = 0; i < order.size(); ++i) {
            const TKeyPart& p = parts[order[i]];
            if (p.Loose)
                loose = &p;
            else
                lead.push_back(p.Item);
        }
        const TNRowItem prefix = loose && !loose->Text.empty() ? Variant(loose->Text) : Variant();
        std::vector<const TNRowItem*> start;
        for (const TNRowItem& item : lead) start.push_back(&item);
        const auto leading = static_cast<std::ptrdiff_t>(start.size());
        if (!prefix.IsEmpty()) start.push_back(&prefix);
        const Integer first = use->KeyBound(start, false);  // brings the index up to date first
        for (auto it = use->FOrder.begin() + first; it != use->FOrder.end(); ++it) {
            if (use->CompareKeyRow({start.begin(), start.begin() + leading}, *it) != 0) break;
            if (loose) {
                const TNRowItem& item = RowPtr(*it)[loose->Field];
                const String text = item.IsNull() ? String() : item.AsString();
                if (!rtl::StartsStr(loose->Text, text)) {
                    if (text > loose->Text) break;
                    continue;
                }
            }
            rows.push_back(*it);
        }
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    for (Integer r = 0; r < FRowCount; ++r)
        if (matches(r)) rows.push_back(r);
    return rows;
}

Integer TNDataStore::FindFirstRow(const String& Fields, const std::vector<Variant>& Values,
                                  TNLocateOptions Options) const {
    const std::vector<Integer> rows = FindRows(Fields, Values, Options);
    return rows.empty() ? -1 : rows.front();
}

// ---- Events ----

Integer TNDataStore::AddEvent(TNDataStoreEvent Handler, Integer Priority) {
    const Integer handle = FNextHandle++;
    auto it = std::upper_bound(FListeners.begin(), FListeners.end(), Priority,
                               [](Integer p, const TListener& l) { return p < l.Priority; });
    FListeners.insert(it, TListener{handle, Priority, std::move(Handler)});
    return handle;
}

void TNDataStore::DeleteEvent(Integer Handle) {
    std::erase_if(FListeners, [Handle](const TListener& l) { return l.Handle == Handle; });
}

void TNDataStore::Send(Integer Code, const std::vector<Integer>& RowIDs) {
    std::vector<Integer> handles;
    handles.reserve(FListeners.size());
    for (const auto& l : FListeners) handles.push_back(l.Handle);
    for (Integer h : handles) {
        const auto it = std::find_if(FListeners.begin(), FListeners.end(),
                                     [h](const TListener& l) { return l.Handle == h; });
        if (it == FListeners.end() || !it->Handler) continue;
        const TNDataStoreEvent handler = it->Handler;  // the listener may remove itself
        handler(this, Code, RowIDs);
    }
    if (Code == sdeChanged && OnDataStoreChange) {
        const vcl::TNotifyEvent notify = OnDataStoreChange;
        notify(this);
    }
}

void TNDataStore::Changed(std::vector<Integer> RowIDs) {
    if (FUpdateCount > 0) {
        FPendingChange = true;
        if (RowIDs.empty())
            FPendingAll = true;
        else if (!FPendingAll)
            FPendingRows.insert(FPendingRows.end(), RowIDs.begin(), RowIDs.end());
        return;
    }
    Send(sdeChanged, RowIDs);
}

void TNDataStore::BeginUpdate() {
    ++FUpdateCount;
}

void TNDataStore::EndUpdate() {
    if (FUpdateCount == 0) return;
    if (--FUpdateCount > 0 || !FPendingChange) return;
    std::vector<Integer> rows;
    if (!FPendingAll) {
        rows = std::move(FPendingRows);
        std::sort(rows.begin(), rows.end());
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    }
    FPendingChange = false;
    FPendingAll = false;
    FPendingRows.clear();
    Send(sdeChanged, rows);
}

// ---- Fetching ----

struct TNDataStore::TFetchResult {
    std::vector<TNRowItem> Items;
    Integer Rows = 0;
    std::vector<std::pair<String, Variant>> Headers;
};

String TNDataStore::BuildFetchRequest(Integer From, Integer Count) const {
    xml::TXMLDocument doc;
    const xml::TXMLElement root = doc.AppendChild(doc.CreateElement("DATASTORE"));
    root.SetAttribute("action", "fetch");
    root.SetAttribute("provider", FProviderName);
    root.SetAttribute("from", rtl::IntToStr(From));
    root.SetAttribute("packet", rtl::IntToStr(Count));
    for (Integer i = 0; i < FParams.Count(); ++i) {
        const TNParam& p = FParams.Items(i);
        if (!p.Utilized()) continue;
        const xml::TXMLElement e = root.AppendElement("PARAM");
        e.SetAttribute("name", p.Name());
        e.SetAttribute("type", rtl::IntToStr(static_cast<Integer>(p.DataType())));
        e.SetAttribute("value", p.AsString());
    }
    for (const auto& f : FFieldDefs.FItems) {
        if (!f->Fetched()) continue;
        const xml::TXMLElement e = root.AppendElement("FIELD");
        e.SetAttribute("name", f->Name());
        if (f->FetchRequired()) e.SetAttribute("required", "1");
    }
    return doc.XML();
}

namespace {

// The answer's parse options: those of the XML layer (its document type declarations are parsed
// only to be refused, top-level text only to be refused).
const unsigned cAnswerParse = pugi::parse_default | pugi::parse_doctype | pugi::parse_fragment;

// Readers of value text in its plain forms; anything else goes to the general readers.

// Whole decimal numbers.
bool FastInt64(const char* p, std::size_t n, Int64& v) {
    const char* end = p + n;
    const bool neg = p < end && *p == '-';
    if (neg) ++p;
    if (p == end || end - p > 18) return false;
    Int64 acc = 0;
    for (; p < end; ++p) {
        if (*p < '0' || *p > '9') return false;
        acc = acc * 10 + (*p - '0');
    }
    v = neg ? -acc : acc;
    return true;
}

// Amounts "-123.45" with up to four decimals.
bool FastCurrency(const char* p, std::size_t n, Currency& c) {
    const char* end = p + n;
    const bool neg = p < end && *p == '-';
    if (neg) ++p;
    Int64 whole = 0;
    int digits = 0;
    for (; p < end && *p >= '0' && *p <= '9'; ++p, ++digits) whole = whole * 10 + (*p - '0');
    if (digits == 0 || digits > 14) return false;
    Int64 frac = 0;
    int decimals = 0;
    if (p < end && *p == '.') {
        ++p;
        for (; p < end && *p >= '0' && *p <= '9' && decimals < 4; ++p, ++decimals)
            frac = frac * 10 + (*p - '0');
        if (decimals == 0) return false;
    }
    if (p != end) return false;
    for (int d = decimals; d < 4; ++d) frac *= 10;
    const Int64 raw = whole * Currency::Scale + frac;
    c = Currency::FromRaw(neg ? -raw : raw);
    return true;
}

// Dates "yyyy-mm-dd" without time.
bool FastDate(const char* p, std::size_t n, TDateTime& d) {
    if (n != 10) return false;
    for (int i = 0; i < 10; ++i)
        if (i == 4 || i == 7 ? p[i] != '-' : p[i] < '0' || p[i] > '9') return false;
    const int y = (p[0] - '0') * 1000 + (p[1] - '0') * 100 + (p[2] - '0') * 10 + (p[3] - '0');
    const int m = (p[5] - '0') * 10 + (p[6] - '0');
    const int day = (p[8] - '0') * 10 + (p[9] - '0');
    if (y < 1 || m < 1 || m > 12 || day < 1) return false;
    static const int cDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = y % 4 == 0 && (y % 100 != 0 || y % 400 == 0);
    if (day > cDays[m - 1] + (m == 2 && leap ? 1 : 0)) return false;
    // Days from the civil date (years beginning in March), counted from 1970-01-01, then from
    // 1899-12-30.
    const int yy = m <= 2 ? y - 1 : y;
    const int era = yy / 400;
    const int yoe = yy - era * 400;
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const long long days = static_cast<long long>(era) * 146097 + doe - 719468;
    d = static_cast<TDateTime>(days + 25569);
    return true;
}

// Appends the item of an answer value (not empty); False (nothing appended) when the text is no
// value of the type.
inline bool AppendAnswerItem(TNDataType t, const char* text, std::size_t n, std::vector<TNRowItem>& out) {
    switch (t) {
        case ndtString:
        case ndtMemo:
            out.emplace_back(String(text, n));
            return true;
        case ndtInteger:
        case ndtLargeInt: {
            Int64 v = 0;
            if (!FastInt64(text, n, v) && !TextToInt64(String(text, n), v)) return false;
            out.emplace_back(v);
            return true;
        }
        case ndtCurrency:
        case ndtBCD: {
            Currency c;
            if (!FastCurrency(text, n, c) && !rtl::TryStrToCurr(String(text, n), c)) return false;
            out.emplace_back(c);
            return true;
        }
        case ndtDateTime: {
            TDateTime d = 0;
            if (!FastDate(text, n, d) && !TryNStringToDateTime(String(text, n), d)) return false;
            out.push_back(rtl::VarFromDateTime(d));
            return true;
        }
        case ndtBinary: {
            String bytes;
            if (!DecodeBase64(String(text, n), bytes)) return false;
            if (bytes.empty())
                out.emplace_back(rtl::Null());
            else
                out.emplace_back(std::move(bytes));
            return true;
        }
        default: {
            TNRowItem item;
            if (!ConvertItem(t, Variant(String(text, n)), item)) return false;
            out.push_back(std::move(item));
            return true;
        }
    }
}

String NodeName(const pugi::xml_node& n) {
    switch (n.type()) {
        case pugi::node_element:
            return n.name();
        case pugi::node_cdata:
            return "#cdata-section";
        default:
            return "#text";
    }
}

inline bool IsXmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
inline bool IsNameStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':';
}
inline bool IsNameChar(char c) {
    return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

void AppendUtf8(String& s, unsigned cp) {
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | cp >> 6);
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += static_cast<char>(0xE0 | cp >> 12);
        s += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | cp >> 18);
        s += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
        s += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

// Takes the header values and rows of an answer, attribute by attribute, whichever way the text is
// read. Rows are built item by item in field order; an attribute that comes after the fields that
// follow it is written into its place instead.
class TNDataStore::TAnswerReader {
public:
    TAnswerReader(const TNDataStore& Store, TFetchResult& Result, std::size_t TextSize)
        : FStore(Store), FResult(Result), FTextSize(TextSize), FStride(Store.FStride) {
        for (const auto& f : Store.FFieldDefs.FItems) {
            FNames.push_back(f->Name().c_str());
            FNameSizes.push_back(f->Name().size());
            FTypes.push_back(f->DataType());
            if (f->FetchRequired() && !f->ClientOnly()) FRequired.push_back(FNames.size() - 1);
        }
        FSeen.assign(FStride, 0);
    }

    // Starts again (the answer is read once more another way).
    void Reset() {
        FResult.Items.clear();
        FResult.Headers.clear();
        FResult.Rows = 0;
        FSeen.assign(FStride, 0);
        FRow = 0;
    }

    void Header(const char* Name, std::size_t NameSize, const char* Value, std::size_t ValueSize) {
        if (!FStore.FHeadersUtilized) return;
        const String name(Name, NameSize);
        Variant value{String(Value, ValueSize)};
        for (const auto& h : FStore.FHeaderDefs)
            if (rtl::SameText(h.first, name)) {
                TNRowItem item;
                if (!ConvertItem(h.second, value, item))
                    throw ENError(Who() + ": invalid value " + Quoted(value.AsString()) + " of the header " +
                                  Quoted(name) + ".");
                value = item;
            }
        FResult.Headers.emplace_back(name, std::move(value));
    }

    // The headers are read: room for the rows that RECORD_COUNT announces (never more than the text
    // can hold).
    void StartRows(const char* RecordCount, std::size_t Size) {
        Int64 announced = 0;
        if (!FastInt64(RecordCount, Size, announced) || announced < 0) announced = 0;
        announced = std::min<Int64>(announced, static_cast<Int64>(FTextSize / 8));
        FResult.Items.reserve(static_cast<std::size_t>(announced) * FStride);
    }

    void BeginRow() {
        ++FRow;
        FBase = FResult.Items.size();
        FNext = 0;
        FAttr = 0;
    }

    void Attribute(const char* Name, std::size_t NameSize, const char* Value, std::size_t ValueSize) {
        if (FAttr == FHint.size()) FHint.push_back(-1);
        Integer f = FHint[FAttr++];
        if (f < 0 || FNameSizes[static_cast<std::size_t>(f)] != NameSize ||
            std::memcmp(FNames[static_cast<std::size_t>(f)], Name, NameSize) != 0) {
            const String name(Name, NameSize);
            f = FStore.GetFieldIndex(name);
            if (f < 0)
                throw ENError("Field " + Quoted(name) + " of the server answer was not found in DataStore " +
                              Quoted(FStore.DisplayName()) + ".");
            FHint[FAttr - 1] = f;
        }
        const auto field = static_cast<std::size_t>(f);
        FSeen[field] = FRow;
        std::vector<TNRowItem>& items = FResult.Items;
        bool ok = true;
        if (field >= FNext) {
            for (; FNext < field; ++FNext) items.emplace_back(rtl::Null());
            if (ValueSize == 0)
                items.emplace_back(rtl::Null());
            else
                ok = AppendAnswerItem(FTypes[field], Value, ValueSize, items);
            ++FNext;
        } else if (ValueSize == 0) {
            items[FBase + field] = rtl::Null();
        } else {
            ok = AppendAnswerItem(FTypes[field], Value, ValueSize, items);
            if (ok) {
                items[FBase + field] = std::move(items.back());
                items.pop_back();
            }
        }
        if (!ok)
            throw ENError(
                rtl::Format("Invalid value \"%s\" for field \"%s\" of DataStore \"%s\" (answer row %d).",
                            String(Value, ValueSize), String(FNames[field]), FStore.DisplayName(), FRow));
    }

    void EndRow() {
        for (; FNext < FStride; ++FNext) FResult.Items.emplace_back(rtl::Null());
        for (std::size_t f : FRequired)
            if (FSeen[f] != FRow)
                throw ENError(rtl::Format(
                    "The answer row %d has no value for the required field \"%s\" of DataStore \"%s\".", FRow,
                    String(FNames[f]), FStore.DisplayName()));
        FResult.Rows = FRow;
    }

    String Who() const { return "DataStore " + Quoted(FStore.DisplayName()); }

private:
    const TNDataStore& FStore;
    TFetchResult& FResult;
    std::size_t FTextSize;
    std::size_t FStride;
    std::vector<const char*> FNames;
    std::vector<std::size_t> FNameSizes;
    std::vector<TNDataType> FTypes;
    std::vector<std::size_t> FRequired;
    std::vector<Integer> FSeen;  // the last row that carried the field
    std::vector<Integer> FHint;  // the field of each attribute position in the row before
    Integer FRow = 0;
    std::size_t FBase = 0, FNext = 0, FAttr = 0;
};

namespace {

// Reads an answer in its plain form: optional blanks, <ROWS attributes> with <ROW attributes/>
// children separated by blanks, </ROWS> (or <ROWS attributes/>), optional blanks; attribute values
// in double or single quotes, with the predefined entities and character references, blanks in
// them read as spaces (a CR LF as one), as every XML parser reads attribute values. This is what
// servers send; it is read in one pass without building a tree. False as soon as the text leaves
// that form (a comment, a declaration, other elements or text, anything unusual): the caller then
// reads it the general way, which gives the same values or tells what is wrong.
class TPlainAnswer {
public:
    TPlainAnswer(const String& Text, TNDataStore::TAnswerReader& Reader)
        : p(Text.data()), end(Text.data() + Text.size()), r(Reader) {}

    bool Read() {
        SkipSpace();
        if (!Tag("<ROWS")) return false;
        const int rows = Attributes(true);
        if (rows < 0) return false;
        r.StartRows(FRecordCount.data(), FRecordCount.size());
        if (rows == 0) {
            while (true) {
                SkipSpace();
                if (end - p >= 2 && p[0] == '<' && p[1] == '/') break;
                if (!Tag("<ROW")) return false;
                r.BeginRow();
                if (Attributes(false) != 1) return false;
                r.EndRow();
            }
            p += 2;
            if (end - p < 4 || std::memcmp(p, "ROWS", 4) != 0) return false;
            p += 4;
            SkipSpace();
            if (p == end || *p != '>') return false;
            ++p;
        }
        SkipSpace();
        return p == end;
    }

private:
    void SkipSpace() {
        while (p < end && IsXmlSpace(*p)) ++p;
    }

    // The start of an element of that name, followed by a blank, "/" or ">".
    bool Tag(const char* open) {
        const std::size_t n = std::strlen(open);
        if (static_cast<std::size_t>(end - p) <= n || std::memcmp(p, open, n) != 0) return false;
        const char c = p[n];
        if (!IsXmlSpace(c) && c != '/' && c != '>') return false;
        p += n;
        return true;
    }

    // Attributes up to ">" (0) or "/>" (1); -1 when the text leaves the plain form.
    int Attributes(bool header) {
        while (true) {
            const char* before = p;
            SkipSpace();
            if (p == end) return -1;
            if (*p == '/') {
                if (end - p < 2 || p[1] != '>') return -1;
                p += 2;
                return 1;
            }
            if (*p == '>') {
                ++p;
                return 0;
            }
            if (p == before || !IsNameStart(*p)) return -1;
            const char* name = p;
            while (p < end && IsNameChar(*p)) ++p;
            const std::size_t nameSize = static_cast<std::size_t>(p - name);
            if (p < end && static_cast<unsigned char>(*p) >= 0x80) return -1;
            SkipSpace();
            if (p == end || *p != '=') return -1;
            ++p;
            SkipSpace();
            if (p == end || (*p != '"' && *p != '\'')) return -1;
            const char quote = *p++;
            const char* value = p;
            while (p < end && *p != quote && *p != '&' && *p != '\t' && *p != '\n' && *p != '\r') ++p;
            if (p == end) return -1;
            const char* text = value;
            std::size_t size = static_cast<std::size_t>(p - value);
            if (*p != quote) {
                if (!Decode(value, quote)) return -1;
                text = FValue.data();
                size = FValue.size();
            }
            ++p;  // the closing quote
            if (header) {
                if (nameSize == 12 && std::memcmp(name, "RECORD_COUNT", 12) == 0)
                    FRecordCount.assign(text, size);
                r.Header(name, nameSize, text, size);
            } else {
                r.Attribute(name, nameSize, text, size);
            }
        }
    }

    // A value with entities or blanks, from its start to the closing quote (p is left on it).
    bool Decode(const char* value, char quote) {
        FValue.assign(value, p);
        while (true) {
            if (p == end) return false;
            const char c = *p;
            if (c == quote) return true;
            if (c == '\t' || c == '\n') {
                FValue += ' ';
                ++p;
            } else if (c == '\r') {
                FValue += ' ';
                ++p;
                if (p < end && *p == '\n') ++p;
            } else if (c == '&') {
                if (!Entity()) return false;
            } else {
                FValue += c;
                ++p;
            }
        }
    }

    // A predefined entity or a character reference at p.
    bool Entity() {
        static const struct {
            const char* Text;
            char Value;
        } cNamed[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
        for (const auto& e : cNamed) {
            const std::size_t n = std::strlen(e.Text);
            if (static_cast<std::size_t>(end - p) >= n && std::memcmp(p, e.Text, n) == 0) {
                FValue += e.Value;
                p += n;
                return true;
            }
        }
        if (end - p < 4 || p[1] != '#') return false;
        const char* q = p + 2;
        const bool hex = *q == 'x';
        if (hex) ++q;
        unsigned cp = 0;
        int digits = 0;
        for (; q < end && *q != ';'; ++q, ++digits) {
            const char c = *q;
            unsigned d = 0;
            if (c >= '0' && c <= '9')
                d = static_cast<unsigned>(c - '0');
            else if (hex && c >= 'a' && c <= 'f')
                d = static_cast<unsigned>(c - 'a' + 10);
            else if (hex && c >= 'A' && c <= 'F')
                d = static_cast<unsigned>(c - 'A' + 10);
            else
                return false;
            if (digits >= 6) return false;
            cp = cp * (hex ? 16 : 10) + d;
        }
        if (q == end || digits == 0 || cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        AppendUtf8(FValue, cp);
        p = q + 1;
        return true;
    }

    const char* p;
    const char* end;
    TNDataStore::TAnswerReader& r;
    String FValue;
    String FRecordCount;
};

}  // namespace

void TNDataStore::ReadAnswer(const String& Answer, TFetchResult& Result) const {
    TAnswerReader reader(*this, Result, Answer.size());
    const String who = reader.Who();
    // A character 0 is refused, as the XML layer refuses it.
    if (std::memchr(Answer.data(), 0, Answer.size()) != nullptr)
        throw ENError(who + ": the server answer is not valid XML: a character 0.");
    // A fetch answer is the largest text the client reads: its plain form is read in one pass.
    if (TPlainAnswer(Answer, reader).Read()) return;
    reader.Reset();

    // Any other form through the parser's tree. What the XML layer refuses is refused here too: a
    // document type declaration, text outside the root element, a second root.
    const std::size_t size = Answer.size();
    String reason;
    pugi::xml_document doc;
    pugi::xml_node root;
    const pugi::xml_parse_result parsed =
        doc.load_buffer(Answer.data(), size, cAnswerParse, pugi::encoding_utf8);
    if (!parsed)
        reason = rtl::Format("%s at byte %d", String(parsed.description()),
                             static_cast<Integer>(std::min<std::ptrdiff_t>(parsed.offset, INT32_MAX)));
    for (pugi::xml_node n = doc.first_child(); reason.empty() && n; n = n.next_sibling()) {
        if (n.type() == pugi::node_doctype)
            reason = "a document type declaration";
        else if (n.type() != pugi::node_element)
            reason = "text outside the root element";
        else if (root)
            reason = "a second root element";
        else
            root = n;
    }
    if (reason.empty() && !root) reason = "no root element";
    if (!reason.empty()) throw ENError(who + ": the server answer is not valid XML: " + reason + ".");
    if (std::strcmp(root.name(), "ERROR") == 0)
        TServintf::RaiseErrorAnswer(root.attribute("code").value(), root.attribute("message").value());
    if (std::strcmp(root.name(), "ROWS") != 0)
        throw ENError(who + ": unexpected answer element <" + String(root.name()) + ">.");

    for (pugi::xml_attribute a = root.first_attribute(); a; a = a.next_attribute())
        reader.Header(a.name(), std::strlen(a.name()), a.value(), std::strlen(a.value()));
    const char* count = root.attribute("RECORD_COUNT").value();
    reader.StartRows(count, std::strlen(count));
    for (pugi::xml_node n = root.first_child(); n; n = n.next_sibling()) {
        if (n.type() != pugi::node_element || std::strcmp(n.name(), "ROW") != 0)
            throw ENError(who + ": unexpected answer content " + Quoted(NodeName(n)) + ".");
        reader.BeginRow();
        for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute())
            reader.Attribute(a.name(), std::strlen(a.name()), a.value(), std::strlen(a.value()));
        reader.EndRow();
    }
}

void TNDataStore::Fetch(bool Append, bool All) {
    if (OnBeforeFetch) OnBeforeFetch(this);
    const Integer from = Append ? FFetchedCount : 0;
    const Integer count = All ? -1 : FPacketSize;
    const String request = BuildFetchRequest(from, count);
    TFetchResult result;
    try {
        ReadAnswer(Servintf->Send(request), result);
    } catch (const rtl::EAbort&) {
        throw;
    } catch (const ENError& e) {
        if (rtl::Pos(Quoted(DisplayName()), e.Message()) > 0) throw;
        throw ENError(e.Message() + " (DataStore " + Quoted(DisplayName()) + ", provider " +
                          Quoted(FProviderName) + ")",
                      e.Code());
    } catch (const rtl::Exception& e) {
        throw ENError(e.Message() + " (DataStore " + Quoted(DisplayName()) + ", provider " +
                      Quoted(FProviderName) + ")");
    }

    // The answer is taken: nothing below fails.
    bool complete = count < 0 || result.Rows < count;
    if (Append) {
        FItems.reserve(FItems.size() + result.Items.size());
        for (Integer r = 0; r < result.Rows; ++r) {
            const auto first =
                result.Items.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(r) * FStride);
            AppendConverted(
                TNRowItems(std::make_move_iterator(first),
                           std::make_move_iterator(first + static_cast<std::ptrdiff_t>(FStride))));
        }
        FFetchedCount += result.Rows;
    } else {
        FItems = std::move(result.Items);
        FRowCount = result.Rows;
        FRowIDs.resize(static_cast<std::size_t>(result.Rows));
        for (auto& id : FRowIDs) id = FNextRowID++;
        FFetchedCount = result.Rows;
        InvalidateIndexes();
    }
    FHeaders = std::move(result.Headers);
    if (!complete) {
        const Int64 total = GetHeaderAsInt64("RECORD_COUNT", -1);
        if (total >= 0 && FFetchedCount >= total) complete = true;
    }
    FAllFetched = complete;
    FActive = true;
    ChangedAll();
}

void TNDataStore::SetActive(bool Value) {
    if (Value == FActive) return;
    if (Value) {
        if (!FProviderName.empty()) {
            Fetch(false, false);
            return;
        }
        FActive = true;
        FAllFetched = true;
        ChangedAll();
        return;
    }
    FActive = false;
    FItems.clear();
    FRowIDs.clear();
    FRowCount = 0;
    FFetchedCount = 0;
    FAllFetched = true;
    FHeaders.clear();
    InvalidateIndexes();
    ChangedAll();
}

void TNDataStore::Refetch() {
    if (!FActive) {
        SetActive(true);
        return;
    }
    if (FProviderName.empty()) {
        ChangedAll();
        return;
    }
    Fetch(false, false);
}

void TNDataStore::Refresh() {
    if (FActive) Refetch();
}

bool TNDataStore::FetchNextPacket(bool AFetchAll) {
    if (!FActive || FAllFetched || FProviderName.empty()) return false;
    const Integer before = FRowCount;
    Fetch(true, AFetchAll);
    return FRowCount > before;
}

}  // namespace ril
