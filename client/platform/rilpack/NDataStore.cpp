// The data store: field and parameter definitions, rows and their values, XML rows, searches and
// change events. Its indexes are in NDataStoreIndex.cpp, its fetches in NDataStoreFetch.cpp.
#include "rilpack/NDataStore.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "rilpack/NDataStoreImpl.h"
#include "rilpack/Utils.h"
#include "rtl/SysUtils.h"
#include "vcl/DB.h"

namespace ril {

// =============================================================================================
// Items

namespace detail {

void RaiseFieldNotFound(const String& field, const TNDataStore& store) {
    throw ENError("Field " + Quoted(field) + " was not found in DataStore " + Quoted(store.DisplayName()) +
                  ".");
}

// Text that is no plain integer gets a second chance as a currency amount, accepted when it has no
// fraction: 12.00 gives 12, while 12.50 leaves a remainder against Currency::Scale and fails.
bool TextToInt64(const String& s, Int64& v) {
    if (rtl::TryStrToInt64(s, v)) return true;
    Currency c;
    if (rtl::TryStrToCurr(s, c) && c.Raw() % Currency::Scale == 0) {
        v = c.Trunc();
        return true;
    }
    return false;
}

// Dates and booleans take the store's own text forms instead of those of VarToStr, so that
// parameters and text fields written from such values agree with each other.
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

namespace {

bool WholeCurrency(Currency c, Int64& v) {
    if (c.Raw() % Currency::Scale != 0) return false;
    v = c.Trunc();
    return true;
}

// The bounds lie just inside the Int64 range, which ends near 9.22e18, so the cast cannot
// overflow. NaN and the infinities are turned away before the comparison with floor.
bool WholeDouble(double d, Int64& v) {
    if (!std::isfinite(d) || d != std::floor(d) || d < -9.2e18 || d > 9.2e18) return false;
    v = static_cast<Int64>(d);
    return true;
}

}  // namespace

// Converts a value to the form a field of type t stores. False means the value does not fit the
// type, and item is then left as it was. Null, unassigned and empty text all succeed and give
// null.
bool ConvertItem(TNDataType t, const Variant& v, TNRowItem& item) {
    if (v.IsNull() || v.IsEmpty() || v.IsArray()) {
        // An array is never the value of one field; it is refused here so that it does not turn
        // into null with the others.
        if (v.IsArray()) return false;
        item = rtl::Null();
        return true;
    }
    const rtl::TVarType vt = v.VarType();
    if (vt == rtl::varUString) {
        String s = v.AsString();
        // Empty text means null for text fields as well as for numbers and dates, so a text field
        // gets no empty string by this way.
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
            // Text, memo and binary fields keep the string as it is, without trimming or checking.
            default:
                item = Variant(std::move(s));
                return true;
        }
    }
    // A value that is no text.
    switch (t) {
        // Numbers with a fraction are refused and not rounded: 3.0 is stored as 3, 3.5 returns
        // false. A boolean counts as 1 or 0.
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
            // AsCurrency may raise for a number that does not fit; the exception becomes False, so
            // that callers such as FindRows see one kind of failure.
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
            // A number is taken as a date-time in days with the time of day as its fraction, the
            // usual TDateTime form, so 1.5 is noon of day 1.
            if (vt == rtl::varDate || vt == rtl::varDouble || vt == rtl::varInteger || vt == rtl::varInt64) {
                const double d = v.AsDouble();
                if (!std::isfinite(d)) return false;
                item = rtl::VarFromDateTime(d);
                return true;
            }
            return false;
        // A number, date or boolean given to a text field is stored as its ValueText.
        default:
            item = Variant(ValueText(v));
            return true;
    }
}

}  // namespace detail

using namespace detail;

namespace {

[[noreturn]] void RaiseNotActive(const TNDataStore& store) {
    throw rtl::EAssertionFailed("DataStore " + store.DisplayName() + " should not be active.");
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

// Raw bytes cannot stand in an XML attribute, so binary items are written as Base64, which
// ReadXMLRow decodes again. A null of any type becomes empty text.
String XmlText(TNDataType t, const TNRowItem& item) {
    if (t == ndtBinary && !item.IsNull()) return EncodeBase64(item.AsString());
    return ItemText(t, item);
}

String Upper(const String& s) {
    return rtl::UpperCase(s);
}

}  // namespace

// A type outside the range from ndtString to ndtMemo counts as ndtString. The test relies on the
// order of the enumeration: a new type must be placed between these two or it is stored as text.
TNDataType NormalizeDataType(TNDataType Type) {
    return Type >= ndtString && Type <= ndtMemo ? Type : ndtString;
}

// =============================================================================================
// Field definitions

void TNFieldDef::AssignFlags(const TNFieldDef& Source) {
    // Name, type, size and position are left out, because Add has already set them for the new
    // definition.
    FScale = Source.FScale;
    FRequired = Source.FRequired;
    FFetchRequired = Source.FFetchRequired;
    FUtilized = Source.FUtilized;
    FClientOnly = Source.FClientOnly;
}

// The map is keyed by the upper-case name, which makes the search ignore case. Add must enter
// names through the same Upper, or they are not found here.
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

// Adds a field at the end of the list while the store is inactive. The name is trimmed and must be
// new, regardless of case. The definition is held by pointer, so the reference returned stays good
// when more fields are added.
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
    // Count is read before the definition joins the list, so it is the position the new field will
    // have.
    def->FIndex = Count();
    FByName[Upper(name)] = def->FIndex;
    FItems.push_back(std::move(def));
    // The store is told last, because FieldAdded takes the new row width from the number of
    // fields.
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

// Parameters hold their value as text and convert it on reading. An empty value reads as zero;
// other text that is no number raises EConvertError.
Currency TNParam::AsCurrency() const {
    if (FValue.empty()) return Currency();
    Currency c;
    if (!rtl::TryStrToCurr(FValue, c)) RaiseParamNotNumber(*this);
    return c;
}

void TNParam::SetAsCurrency(Currency Value) {
    FValue = rtl::CurrToStr(Value);
}

// Follows TextToInt64, so the text of a whole currency amount is read as an integer too, while one
// with a fraction raises.
Int64 TNParam::AsInt64() const {
    if (FValue.empty()) return 0;
    Int64 v = 0;
    if (!TextToInt64(FValue, v)) RaiseParamNotNumber(*this);
    return v;
}

void TNParam::SetAsInt64(Int64 Value) {
    FValue = rtl::IntToStr(Value);
}

// A value that fits Int64 but not 32 bits raises instead of being cut: 2147483647 is returned,
// 2147483648 is not.
Integer TNParam::AsInteger() const {
    const Int64 v = AsInt64();
    if (v < INT32_MIN || v > INT32_MAX) RaiseParamNotNumber(*this);
    return static_cast<Integer>(v);
}

void TNParam::SetAsInteger(Integer Value) {
    FValue = rtl::IntToStr(Value);
}

// Null and unassigned values clear the text, so they read back as zero through the number getters.
// Currency is written the same way as by SetAsCurrency.
void TNParam::SetValue(const Variant& Value) {
    if (Value.IsNull() || Value.IsEmpty())
        FValue.clear();
    else if (Value.VarType() == rtl::varCurrency)
        FValue = rtl::CurrToStr(Value.AsCurrency());
    else
        FValue = ValueText(Value);
}

// Searches the list from the front, ignoring case; -1 when the name is unknown.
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

// Follows the rules of TNFieldDefs::Add for names and for the inactive store, but has no rows to
// widen, so no listener hears of it.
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

// Empties the values and keeps the parameters themselves.
void TNParams::ClearValues() {
    for (auto& p : FItems) p->Clear();
}

// =============================================================================================
// The store

TNDataStore::TNDataStore(vcl::TComponent* AOwner)
    : vcl::TComponent(AOwner), FFieldDefs(this), FParams(this), FIndexDefs(this) {}

// The listeners are told while the fields, rows and indexes still exist, since members are
// destroyed only after this body. A data set uses this event to close and forget the store.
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

// Guards changes of the field and parameter lists, which are allowed only while the store is not
// active.
void TNDataStore::CheckInactive() const {
    if (FActive) RaiseNotActive(*this);
}

void TNDataStore::CheckRow(Integer Row) const {
    if (Row < 0 || Row >= FRowCount) vcl::EListError::IndexError(Row);
}

void TNDataStore::CheckField(Integer Field) const {
    if (Field < 0 || Field >= FieldCount()) vcl::EListError::IndexError(Field);
}

// Zero and negative sizes are all kept as -1, so a size of 0 does not read back as 0.
void TNDataStore::SetPacketSize(Integer Value) {
    FPacketSize = Value > 0 ? Value : -1;
}

Integer TNDataStore::FieldIndexByName(const String& Name) const {
    const Integer i = GetFieldIndex(Name);
    if (i < 0) RaiseFieldNotFound(Name, *this);
    return i;
}

// Rows lie one after another in FItems, FStride items each, so a new field means laying out the
// rows again. With two rows going from 3 to 4 fields, field 2 of row 1 moves from item 1*3+2=5 to
// item 1*4+2=6, and the last item of each row stays null.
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
    // The old width is needed until the items have moved, so FStride changes only here. It is set
    // without rows as well, for the rows to come.
    FStride = newStride;
    if (FRowCount > 0) ChangedAll();
}

// To be called when rows change wholesale, in place of the per-row calls on the index orders; an
// order is brought up to date again when a search uses it.
void TNDataStore::InvalidateIndexes() {
    for (auto& idx : FIndexDefs.FItems) idx->FOrder->Invalidate();
}

// ---- Headers ----

void TNDataStore::AddHeaderDef(const String& Name, TNDataType DataType) {
    // A header already declared, regardless of case, only takes the new type; its name and place
    // stay.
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

// The default stands for a missing header, a null or empty one, and one that is no whole number,
// so callers cannot tell these apart.
Int64 TNDataStore::GetHeaderAsInt64(const String& Name, Int64 Default) const {
    const Variant v = GetHeaderValue(Name);
    if (v.IsNull()) return Default;
    TNRowItem item;
    if (ConvertItem(ndtLargeInt, v, item) && !item.IsNull()) return item.AsInt64();
    return Default;
}

// While rows are still to be fetched, the total from the RECORD_COUNT header is given if it is
// believable. With 100 rows held, a header of 2500 gives 2500, but 40, or no header at all (-1),
// gives 100. Loops over rows must therefore be bound by the rows held, not by this count.
Integer TNDataStore::RecordCount() const {
    if (!FAllFetched) {
        const Int64 total = GetHeaderAsInt64("RECORD_COUNT", -1);
        if (total >= FRowCount && total <= INT32_MAX) return static_cast<Integer>(total);
    }
    return FRowCount;
}

// ---- Row access ----

const TNRowItem& TNDataStore::GetItem(Integer Row, Integer Field) const {
    // The reference points into FItems: adding or deleting rows, or adding a field, may leave it
    // dangling. The same goes for the span from GetRow.
    CheckRow(Row);
    CheckField(Field);
    return RowPtr(Row)[Field];
}

std::span<const TNRowItem> TNDataStore::GetRow(Integer Row) const {
    CheckRow(Row);
    return {RowPtr(Row), FStride};
}

// Copies the items, so the result outlasts later changes of the store and can be edited before it
// is written back.
TNRowItems TNDataStore::GetSafeRow(Integer Row) const {
    const auto row = GetRow(Row);
    return TNRowItems(row.begin(), row.end());
}

String TNDataStore::GetAsString(Integer Row, Integer Field) const {
    return ItemText(FFieldDefs.Items(Field).DataType(), GetItem(Row, Field));
}

// Null reads as 0. A currency field drops its fraction, so 12.75 gives 12, but a text field
// holding 12.75 raises, because text must be a whole number.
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

// Null reads as zero. Integer and currency items convert directly; the other types go through
// their text and raise when it is no number.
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

// One text per field in field order; null gives empty text, as with GetAsString.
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

// The binary search needs the ids in ascending order. They are, because AppendConverted hands them
// out from a growing counter and adds at the end, and deleting keeps the order of the rest. Code
// that inserts or sorts rows would break this.
Integer TNDataStore::IndexOfRowID(Integer RowID) const {
    const auto it = std::lower_bound(FRowIDs.begin(), FRowIDs.end(), RowID);
    return it != FRowIDs.end() && *it == RowID ? static_cast<Integer>(it - FRowIDs.begin()) : -1;
}

// When the id is gone, Row is set to -1, not left as it was.
bool TNDataStore::GetByRowID(Integer RowID, Integer& Row) const {
    Row = IndexOfRowID(RowID);
    return Row >= 0;
}

// ---- Conversion ----

bool TNDataStore::TryConvertValue(Integer Field, const Variant& Value, TNRowItem& Item) const {
    CheckField(Field);
    return ConvertItem(FFieldDefs.Items(Field).DataType(), Value, Item);
}

// The raising form of TryConvertValue, used wherever a value is about to be stored.
TNRowItem TNDataStore::ConvertValue(Integer Field, const Variant& Value) const {
    TNRowItem item;
    if (!TryConvertValue(Field, Value, item)) {
        String text;
        // A value that has no text form is named in the message by its type, so that the ENError
        // is raised and not the conversion's own exception.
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

// A short row is filled up with nulls: 3 items for 5 fields leave the last two null. A longer one
// is refused, since its extra items belong to no field.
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
    // Items must hold exactly FStride converted items, or the rows after it would shift. The
    // indexes are told after the items, id and count are in place, so they can read the new row.
    // No event is sent here; the caller does that.
    FItems.insert(FItems.end(), std::make_move_iterator(Items.begin()), std::make_move_iterator(Items.end()));
    FRowIDs.push_back(FNextRowID++);
    const Integer row = FRowCount++;
    for (auto& idx : FIndexDefs.FItems) idx->FOrder->RowAppended(row);
    return row;
}

void TNDataStore::ReplaceConverted(Integer Row, TNRowItems&& Items) {
    // Only the indexes whose key the new items change move the row.
    std::vector<TNIndexOrder*> moved;
    // KeyChanges compares the new items with those stored, so it has to run before the row is
    // overwritten.
    for (auto& idx : FIndexDefs.FItems)
        if (idx->FOrder->KeyChanges(Row, Items)) moved.push_back(idx->FOrder.get());
    // The index orders hear of the change on both sides of the overwrite: RowUpdating while the
    // old key can still be read, to find the row's place, and RowUpdated once the new key stands.
    for (TNIndexOrder* idx : moved) idx->RowUpdating(Row);
    std::move(Items.begin(), Items.end(), RowPtr(Row));
    for (TNIndexOrder* idx : moved) idx->RowUpdated(Row);
}

// The whole row is converted before the store is touched, so an unsuitable value raises and leaves
// rows, indexes and listeners as they were. Returns the new row's position.
Integer TNDataStore::AddRow(const TNRowItems& Items) {
    const Integer row = AppendConverted(ConvertRow(Items));
    Changed({FRowIDs[static_cast<std::size_t>(row)]});
    return row;
}

// Replaces the whole row: fields beyond the items given become null, because ConvertRow fills them
// up. To change one field and keep the others, use SetValue.
void TNDataStore::UpdateRow(Integer Row, const TNRowItems& Items) {
    CheckRow(Row);
    ReplaceConverted(Row, ConvertRow(Items));
    Changed({FRowIDs[static_cast<std::size_t>(Row)]});
}

void TNDataStore::SetValue(Integer Row, Integer Field, const Variant& Value) {
    CheckRow(Row);
    CheckField(Field);
    // Works on a copy, as ReplaceConverted must compare the new items with the old ones still in
    // the store.
    TNRowItems items = GetSafeRow(Row);
    items[static_cast<std::size_t>(Field)] = ConvertValue(Field, Value);
    ReplaceConverted(Row, std::move(items));
    Changed({FRowIDs[static_cast<std::size_t>(Row)]});
}

// Rows after the deleted one move up by one position but keep their ids, so a position held across
// this call may mean another row, while an id does not.
void TNDataStore::DeleteRow(Integer Row) {
    CheckRow(Row);
    // The indexes are told first, while the row's items and position still exist.
    for (auto& idx : FIndexDefs.FItems) idx->FOrder->RowDeleting(Row);
    // With 4 fields, row 2 takes the items 8 to 11.
    const auto first = FItems.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(Row) * FStride);
    FItems.erase(first, first + static_cast<std::ptrdiff_t>(FStride));
    // The id is kept aside before it is erased, because the change event names the row by it.
    const Integer id = FRowIDs[static_cast<std::size_t>(Row)];
    FRowIDs.erase(FRowIDs.begin() + Row);
    --FRowCount;
    Changed({id});
}

// Drops the rows and keeps the fields. With FAllFetched set, RecordCount gives 0 and no longer the
// total of an earlier fetch. The id counter runs on, so rows added next do not take the ids of
// those dropped.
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
    // Writes one attribute for each field, null ones as empty text, which ReadXMLRow turns back
    // into null.
    CheckRow(Row);
    const TNRowItem* r = RowPtr(Row);
    // An element without attributes takes the fields (whose names are unique) without a search.
    const bool empty = Element.AttributeCount() == 0;
    for (std::size_t f = 0; f < FStride; ++f) {
        const TNFieldDef& def = *FFieldDefs.FItems[f];
        if (empty)
            Element.AppendAttribute(def.Name(), XmlText(def.DataType(), r[f]));
        else
            Element.SetAttribute(def.Name(), XmlText(def.DataType(), r[f]));
    }
}

void TNDataStore::GetXMLRowLocal(Integer Row, const xml::TXMLElement& Element) const {
    GetXMLRow(Row, Element);
}

// Sets only the items whose fields the element names and leaves the others, so the caller decides
// what they hold: nulls for a new row, the present values for an update. Items must already have
// one place per field.
void TNDataStore::ReadXMLRow(const xml::TXMLElement& Element, TNRowItems& Items) const {
    if (Element.IsNull()) throw ENError("DataStore " + Quoted(DisplayName()) + ": no row element was given.");
    for (const xml::TXMLAttribute& a : Element.Attributes()) {
        const Integer f = GetFieldIndex(a.Name);
        // Attributes that match no field are passed over without an error.
        if (f < 0) continue;
        const TNFieldDef& def = FFieldDefs.Items(f);
        if (def.DataType() == ndtBinary) {
            String bytes;
            if (!DecodeBase64(a.Value, bytes))
                throw ENError("Invalid value " + Quoted(a.Value) + " for field " + Quoted(def.Name()) +
                              " of DataStore " + Quoted(DisplayName()) + ".");
            // Empty bytes count as null, the same rule ConvertItem has for empty text.
            Items[static_cast<std::size_t>(f)] = bytes.empty() ? rtl::Null() : Variant(std::move(bytes));
        } else {
            Items[static_cast<std::size_t>(f)] = ConvertValue(f, Variant(a.Value));
        }
    }
}

Integer TNDataStore::AddXMLRow(const xml::TXMLElement& Element, bool ANotifyRow) {
    TNRowItems items(FStride, rtl::Null());
    ReadXMLRow(Element, items);
    // The items come converted from ReadXMLRow, so they are appended without going through
    // ConvertRow again.
    const Integer row = AppendConverted(std::move(items));
    if (ANotifyRow)
        Changed({FRowIDs[static_cast<std::size_t>(row)]});
    else
        ChangedAll();
    return row;
}

void TNDataStore::UpdateXMLRow(Integer Row, const xml::TXMLElement& Element, bool ANotifyRow) {
    // Starts from the present values, so a field without an attribute keeps its value, unlike in
    // UpdateRow. An attribute that is there but empty sets its field to null.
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

// Gives the rows as a document of their own, with one element per row under a ROWS root.
String TNDataStore::GetXMLData(const String& ARowName) const {
    xml::TXMLDocument doc;
    const xml::TXMLElement root = doc.AppendChild(doc.CreateElement("ROWS"));
    GetXMLData(root, ARowName);
    return doc.XML();
}

// ---- Searches ----

std::vector<Variant> TNDataStore::KeyValues(const Variant& Values) {
    // A single value becomes a list of one, so callers can treat keys of one field and of several
    // alike.
    if (!Values.IsArray()) return {Values};
    std::vector<Variant> list;
    for (Integer i = 0; i < Values.ArrayLength(); ++i) list.push_back(Values[i]);
    return list;
}

// Returns the positions of all matching rows, in ascending order whichever way they are found. The
// number of values must equal the number of fields. Rows come from an index where one fits the
// keys, otherwise from a scan with matches.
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
        // The options reach only text and memo fields; a key of another type is compared exactly
        // even when they are set.
        p.Loose =
            (Options.CaseInsensitive || Options.PartialKey) && (p.Type == ndtString || p.Type == ndtMemo);
        if (p.Loose) {
            if (Values[k].IsArray()) return {};
            p.Text = Values[k].IsNull() || Values[k].IsEmpty() ? String() : ValueText(Values[k]);
        } else if (!ConvertItem(p.Type, Values[k], p.Item)) {
            // A key that cannot be converted, such as abc for an integer field, can equal no
            // stored item, so the answer is no rows instead of an error.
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
            // Null compares as empty text here, so an empty partial key matches rows with null as
            // well.
            const String text = item.IsNull() ? String() : item.AsString();
            bool ok = false;
            // PartialKey decides first. The whole-text comparison below is reached only with
            // CaseInsensitive, since a part is loose only under one of the two options.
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
    const TNIndexOrder* use = nullptr;
    std::vector<std::size_t> order;  // key part of each of the index's first fields
    // Ignoring case rules out an index, because byte order does not keep upper-case and lower-case
    // forms of a text together.
    if (!Options.CaseInsensitive && !parts.empty()) {
        for (const auto& idx : FIndexDefs.FItems) {
            const auto& own = idx->FieldNames();
            if (own.size() < parts.size()) continue;
            std::vector<std::size_t> ord;
            // Pairs the index's first fields with the keys. Keys B;A on an index A;B;C give the
            // order 1, 0, so key part 1 is the leading one.
            for (std::size_t i = 0; i < parts.size(); ++i) {
                const Integer f = GetFieldIndex(own[i]);
                std::size_t found = parts.size();
                for (std::size_t k = 0; k < parts.size(); ++k)
                    if (parts[k].Field == f) found = k;
                // An index field that is no key, or whose key is taken already, ends the pairing.
                // The list then stays short and this index is not used. Keys that name one field
                // twice thus end up in the scan.
                if (found == parts.size() || std::find(ord.begin(), ord.end(), found) != ord.end()) break;
                if (parts[found].Loose && i + 1 != parts.size()) break;
                ord.push_back(found);
            }
            if (ord.size() == parts.size()) {
                use = idx->FOrder.get();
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
        // An empty prefix restricts nothing, so it is left unassigned and the walk starts at the
        // first row with the exact leading values, nulls of the loose field included.
        const TNRowItem prefix = loose && !loose->Text.empty() ? Variant(loose->Text) : Variant();
        std::vector<const TNRowItem*> start;
        // The pointers refer to the elements of lead, which must not grow from here on.
        for (const TNRowItem& item : lead) start.push_back(&item);
        // Counts the exact values alone. The prefix after them helps to find the starting row, but
        // must not take part in the comparison that ends the walk, or longer texts with that
        // prefix would end it.
        const auto leading = static_cast<std::ptrdiff_t>(start.size());
        if (!prefix.IsEmpty()) start.push_back(&prefix);
        const Integer first = use->KeyBound(start, false);  // brings the index up to date first
        const std::vector<Integer>& ordered = use->Order();
        for (auto it = ordered.begin() + first; it != ordered.end(); ++it) {
            if (use->CompareKeyRow({start.begin(), start.begin() + leading}, *it) != 0) break;
            if (loose) {
                const TNRowItem& item = RowPtr(*it)[loose->Field];
                const String text = item.IsNull() ? String() : item.AsString();
                if (!rtl::StartsStr(loose->Text, text)) {
                    // A greater text that lacks the prefix lies behind the block of matches: for
                    // the prefix ab, the walk passes abz and stops at ac. A smaller one is only
                    // skipped.
                    if (text > loose->Text) break;
                    continue;
                }
            }
            rows.push_back(*it);
        }
        // The rows were gathered in index order; sorting by position gives the same result as the
        // scan, and FindFirstRow relies on it.
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    // Without key fields there is nothing to compare, so every row matches.
    for (Integer r = 0; r < FRowCount; ++r)
        if (matches(r)) rows.push_back(r);
    return rows;
}

// Gives the lowest matching position, -1 for none. It gathers all matches first, so it costs as
// much as FindRows.
Integer TNDataStore::FindFirstRow(const String& Fields, const std::vector<Variant>& Values,
                                  TNLocateOptions Options) const {
    const std::vector<Integer> rows = FindRows(Fields, Values, Options);
    return rows.empty() ? -1 : rows.front();
}

// ---- Events ----

Integer TNDataStore::AddEvent(TNDataStoreEvent Handler, Integer Priority) {
    const Integer handle = FNextHandle++;
    // Lower priorities are called first, and equal ones in the order they were added, because
    // upper_bound places a new listener behind its equals: adding a 0 to 0, 5 gives 0, 0, 5.
    auto it = std::upper_bound(FListeners.begin(), FListeners.end(), Priority,
                               [](Integer p, const TListener& l) { return p < l.Priority; });
    FListeners.insert(it, TListener{handle, Priority, std::move(Handler)});
    return handle;
}

// A handle that is unknown or already deleted has no effect. This may be called from within a
// handler.
void TNDataStore::DeleteEvent(Integer Handle) {
    std::erase_if(FListeners, [Handle](const TListener& l) { return l.Handle == Handle; });
}

void TNDataStore::Send(Integer Code, const std::vector<Integer>& RowIDs) {
    // Handlers may add or delete listeners while they run, which would spoil an iterator over
    // FListeners. So the handles are noted first and each is looked up again before its call: one
    // deleted meanwhile is skipped, and one added meanwhile waits for the next event.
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
    // The store's own notification comes after the listeners and only for changes, so data sets
    // have already taken the rows again when it runs.
    if (Code == sdeChanged && OnDataStoreChange) {
        const vcl::TNotifyEvent notify = OnDataStoreChange;
        notify(this);
    }
}

void TNDataStore::Changed(std::vector<Integer> RowIDs) {
    // The stamp moves even while events are held back. A data set compares it with the stamp of
    // its view and so notices changes it has not been told of.
    ++FChangeStamp;
    if (FUpdateCount > 0) {
        FPendingChange = true;
        // An empty list means that all rows may have changed. Once that is pending, single ids add
        // nothing and are no longer collected.
        if (RowIDs.empty())
            FPendingAll = true;
        else if (!FPendingAll)
            FPendingRows.insert(FPendingRows.end(), RowIDs.begin(), RowIDs.end());
        return;
    }
    Send(sdeChanged, RowIDs);
}

// Calls may be nested; each needs its own EndUpdate, on the error path too, or change events stay
// held back.
void TNDataStore::BeginUpdate() {
    ++FUpdateCount;
}

void TNDataStore::EndUpdate() {
    // A call without a matching BeginUpdate is ignored, so the count does not go below zero.
    if (FUpdateCount == 0) return;
    // Only the outermost call sends, and only if something changed. Changes to the rows 7, 3 and 7
    // give one event with the ids 3 and 7; an empty list again stands for all rows.
    if (--FUpdateCount > 0 || !FPendingChange) return;
    std::vector<Integer> rows;
    if (!FPendingAll) {
        rows = std::move(FPendingRows);
        std::sort(rows.begin(), rows.end());
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    }
    // The pending state is cleared before sending, because a listener may change the store or open
    // an update of its own, whose changes must not mix with those being reported.
    FPendingChange = false;
    FPendingAll = false;
    FPendingRows.clear();
    Send(sdeChanged, rows);
}

}  // namespace ril
