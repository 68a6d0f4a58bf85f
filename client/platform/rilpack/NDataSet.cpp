/*
 * Presents the rows of a store as the records of a data set. A view lists the store's row numbers
 * in the order, range and filter in force, and a record index is a position in that view. Records
 * are remembered by row id, because row numbers move; store events and the data set's own writes
 * rebuild the view, after which the position is found again by id. Searches first try integer keys
 * taken from the view, then a store index, then a scan of the view. What they cache depends on the
 * view, the fields or the index definitions, and is checked or dropped when these change.
 */
#include "rilpack/NDataSet.h"

#include <algorithm>
#include <limits>

#include "rtl/SysUtils.h"

namespace ril {

using vcl::TBookmark;
using vcl::TField;

namespace {

// Sets a flag for the duration of a store call.
class TStoreCall {
public:
    // The old value is saved rather than assumed false, so the flag stays set until the outermost
    // of nested calls ends. The destructor restores it also when the store call raises.
    explicit TStoreCall(bool& Flag) : FFlag(Flag), FSaved(Flag) { FFlag = true; }
    ~TStoreCall() { FFlag = FSaved; }
    TStoreCall(const TStoreCall&) = delete;
    TStoreCall& operator=(const TStoreCall&) = delete;

private:
    bool& FFlag;
    bool FSaved;
};

bool IsTextType(TNDataType Type) {
    Type = NormalizeDataType(Type);
    return Type == ndtString || Type == ndtMemo;
}

// Used for key fields that have no column in the store, where only the field itself can tell its
// type.
bool IsTextField(const TField* Field) {
    return Field->DataType() == vcl::ftString || Field->DataType() == vcl::ftWideString ||
           Field->DataType() == vcl::ftMemo;
}

bool SameItem(const Variant& A, const Variant& B) {
    // Null equals null and nothing else, so a null key finds the null items. Nulls are settled
    // here and never reach the comparison of values.
    if (A.IsNull() || B.IsNull()) return A.IsNull() && B.IsNull();
    return rtl::VarCompareValue(A, B) == rtl::vrEqual;
}

// Position counts and letter case does not: "A;B" equals "a;b" but not "B;A".
bool SameNames(const rtl::TStringDynArray& A, const rtl::TStringDynArray& B) {
    if (A.size() != B.size()) return false;
    for (std::size_t i = 0; i < A.size(); ++i) {
        if (!rtl::SameText(A[i], B[i])) return false;
    }
    return true;
}

}  // namespace

TNDataSet::TNDataSet(vcl::TComponent* AOwner) : vcl::TDataSet(AOwner) {}

// Closing happens here and not in the base destructor, where virtual calls would no longer reach
// this class. The event is deleted as well, because its handler holds this object's address.
TNDataSet::~TNDataSet() {
    Destroying();
    CloseForDestruction();
    if (FDataStore && FEventHandle) FDataStore->DeleteEvent(FEventHandle);
}

TNDataStore& TNDataSet::Store() const {
    if (!FDataStore) vcl::DatabaseError("Missing DataStore property", this);
    return *FDataStore;
}

// Setting the same store again is allowed even while open; a real change needs a closed data set.
// The cached index choice goes too, as it points to index definitions of the old store.
void TNDataSet::SetDataStore(TNDataStore* Value) {
    if (Value == FDataStore) return;
    CheckInactive();
    if (FDataStore && FEventHandle) FDataStore->DeleteEvent(FEventHandle);
    FDataStore = Value;
    FEventHandle = 0;
    FIndexChoice = TIndexChoice();
    if (Value) {
        FEventHandle = Value->AddEvent([this](TNDataStore* Store, Integer Code,
                                              const std::vector<Integer>&) { StoreEvent(Store, Code); },
                                       0);
    }
}

void TNDataSet::StoreEvent(TNDataStore* Store, Integer Code) {
    if (Store != FDataStore) return;
    if (Code == sdeDestroying) {
        // The store is on its way out, so the pointer is cleared before Close. Whatever closing
        // still reads then finds no store: CurrentRow and ReadRow answer -1 without touching it.
        FDataStore->DeleteEvent(FEventHandle);
        FEventHandle = 0;
        FDataStore = nullptr;
        if (Active()) Close();
        return;
    }
    if (Code != sdeChanged || !Active()) return;
    BuildView();
    // A change that this data set made itself is followed up by the operation that made it.
    if (FInStoreCall) return;
    // The position is kept by row id. When a row above the current one is deleted, the row numbers
    // shift, but the id still names the same record.
    Resync(FCurrentRowID >= 0 ? TBookmark(FCurrentRowID) : TBookmark());
}

// ---- Opening ------------------------------------------------------------------------------------------

vcl::TField* CreateFieldForStoreField(const TNFieldDef& Def, vcl::TComponent* Owner) {
    TField* field = nullptr;
    switch (NormalizeDataType(Def.DataType())) {
        case ndtInteger:
        case ndtLargeInt:
            field = vcl::Create<vcl::TLargeintField>(Owner);
            break;
        case ndtCurrency:
            field = vcl::Create<vcl::TCurrencyField>(Owner);
            break;
        case ndtBCD:
            field = vcl::Create<vcl::TBCDField>(Owner);
            break;
        case ndtBinary:
            field = vcl::Create<vcl::TBlobField>(Owner);
            break;
        case ndtDateTime:
            field = vcl::Create<vcl::TDateTimeField>(Owner);
            break;
        case ndtMemo:
            field = vcl::Create<vcl::TMemoField>(Owner);
            break;
        default:
            // Types not listed above, plain strings among them, become wide text. This is the one
            // branch that takes the field's size from the store's definition.
            field = vcl::Create<vcl::TWideStringField>(Owner);
            field->SetSize(Def.Size());
            break;
    }
    field->SetFieldName(Def.Name());
    return field;
}

void TNDataSet::CreateDefaultFields() {
    const TNFieldDefs& defs = Store().FieldDefs();
    for (Integer i = 0; i < defs.Count(); ++i) CreateFieldForStoreField(defs[i], this)->SetDataSet(this);
    MarkDefaultFields();
}

void TNDataSet::InternalOpen() {
    TNDataStore& store = Store();
    // A closed store is opened on demand. InternalClose does not close it again, so it stays open
    // after the data set is closed.
    if (!store.Active()) store.SetActive(true);
    if (Fields().Count() == 0) CreateDefaultFields();
    for (TField* f : Fields()) {
        if (f->FieldKind() != vcl::fkData) {
            SetFieldNo(f, 0);
            continue;
        }
        Integer index = store.GetFieldIndex(f->FieldName());
        if (index < 0) vcl::DatabaseError(rtl::Format("Field '%s' not found", f->FieldName()), this);
        // Field numbers are the store's indexes plus one: store column 0 gets number 1. That
        // leaves 0 for fields without a column, and readers subtract one before asking the store.
        SetFieldNo(f, index + 1);
    }
}

// Drops everything taken from the store or pointing to fields and index definitions. The index
// fields and the range are settings, not state of the open view, and apply again at the next
// opening.
void TNDataSet::InternalClose() {
    FView.clear();
    FRowToView.clear();
    FKeySlots.clear();
    FSought = TFound();
    FCurrentRow = FCurrentRowID = -1;
    FReadRow = FReadRowID = -1;
    FKeyCache = TFieldListCache();
    FResultCache = TFieldListCache();
    FIndexChoice = TIndexChoice();
}

// ---- The records shown ---------------------------------------------------------------------------------

TNIndexDef* TNDataSet::OrderIndex() const {
    rtl::TStringDynArray names = vcl::SplitFieldNames(FIndexFields);
    // No index fields means the store's row order, which BuildView recognises by the nullptr.
    if (names.empty()) return nullptr;
    TNDataStore& store = Store();
    for (const String& name : names) store.FieldIndexByName(name);
    return store.IndexDefs().FindKey(FIndexFields, true);
}

bool TNDataSet::FilterRow(Integer Row) {
    TOtherRecord other(*this);
    const Integer savedRow = FReadRow;
    const Integer savedID = FReadRowID;
    // Field values are read through FReadRow and FReadRowID, so pointing both at the candidate
    // shows its values to the filter without moving the current record. The restorer puts the old
    // pair back even when the filter raises.
    FReadRow = Row;
    FReadRowID = FDataStore->GetRowID(Row);
    struct TRestoreRead {
        TNDataSet& Self;
        Integer Row, ID;
        ~TRestoreRead() {
            Self.FReadRow = Row;
            Self.FReadRowID = ID;
        }
    } restore{*this, savedRow, savedID};
    return FilterRecord();
}

void TNDataSet::BuildView() {
    // Collected in a local list and moved into FView at the end: a filter that raises leaves the
    // previous view whole, and code run by the filter still sees that view.
    std::vector<Integer> view;
    if (!FDataStore) {
        FView.clear();
        FRowToView.clear();
        FViewIsSlice = false;
        FViewKeyField = -1;
        FKeySlots.clear();
        return;
    }
    const Integer rows = FDataStore->RowCount();
    const TNIndexDef* index = OrderIndex();
    Integer lo = 0;
    // The range narrows the half-open span lo to hi of index positions, and a side without values
    // stays open. With 10 entries, a lower bound of 2 and an upper bound of 6 give positions 2 to
    // 5, four records. When hi is not above lo, the view is empty.
    Integer hi = index ? index->Count() : rows;
    if (FRangeActive && index) {
        if (!FRangeLow.empty()) lo = index->LowerBound(FRangeLow);
        if (!FRangeHigh.empty()) hi = index->UpperBound(FRangeHigh);
    }
    const bool filter = FilterActive();
    if (hi > lo) view.reserve(static_cast<std::size_t>(hi - lo));
    for (Integer p = lo; p < hi; ++p) {
        Integer row = index ? index->Get(p) : p;
        if (filter && !FilterRow(row)) continue;
        view.push_back(row);
    }
    FView = std::move(view);
    // Without a filter the view is an unbroken run of the index, so a record's place is its index
    // position less FSliceStart: with a start of 2, index position 5 is record 3. A filter leaves
    // gaps, and the sum no longer holds.
    FViewIsSlice = !filter;
    FSliceIndexed = index != nullptr;
    FSliceStart = lo;
    // Searches compare this stamp with the store's to learn whether rows changed since the view
    // was taken. The key slots were built from the previous view and cannot be used with the new
    // one.
    FViewStamp = FDataStore->ChangeStamp();
    FKeySlots.clear();
    FViewKeyField = -1;
    if (index) {
        // The view is sorted by the first index field, so when that field holds integers its keys
        // can be taken in view order without sorting. ViewKeys and FindRecord prefer this field
        // for that reason.
        const Integer first = FDataStore->GetFieldIndex(index->FieldNames().front());
        const TNDataType type = NormalizeDataType(FDataStore->FieldDefs()[first].DataType());
        if (type == ndtInteger || type == ndtLargeInt) FViewKeyField = first;
    }
    // The reverse of FView, with one entry for each store row and -1 for rows not shown. For five
    // rows and a view of 3, 0, 4 it becomes 1, -1, -1, 0, 2.
    FRowToView.assign(static_cast<std::size_t>(rows), -1);
    for (std::size_t i = 0; i < FView.size(); ++i)
        FRowToView[static_cast<std::size_t>(FView[i])] = static_cast<Integer>(i);
}

Integer TNDataSet::ViewIndexOfRow(Integer Row) const {
    // Rows added after the view was taken lie beyond the map and count as not shown.
    if (Row < 0 || static_cast<std::size_t>(Row) >= FRowToView.size()) return -1;
    return FRowToView[static_cast<std::size_t>(Row)];
}

void TNDataSet::CatchUp() {
    // FRowToView has as many entries as the store had rows at the last build, so another size
    // means that rows came or went without this view following. A change that keeps the count is
    // not noticed here; ViewKeysCurrent compares the stamp for that.
    if (!FDataStore || static_cast<std::size_t>(FDataStore->RowCount()) == FRowToView.size()) return;
    BuildView();
    Resync(FCurrentRowID >= 0 ? TBookmark(FCurrentRowID) : TBookmark());
}

void TNDataSet::InternalSetToRecord(Integer Index) {
    // Taken and cleared at once, so that a search result serves a single positioning and cannot be
    // applied to a later one.
    const TFound sought = FSought;
    FSought = TFound();
    FCurrentRow = FCurrentRowID = -1;
    // The shortcut needs the same index, a known row id and an unchanged store. A result from
    // FoundAt has id -1 and takes the way through the view below. An index outside the view leaves
    // no current record.
    if (Index >= 0 && sought.View == Index && sought.RowID >= 0 && FDataStore &&
        FViewStamp == FDataStore->ChangeStamp()) {
        // Found by a search over the rows as the view took them.
        FCurrentRow = sought.Row;
        FCurrentRowID = sought.RowID;
    } else if (Index >= 0 && static_cast<std::size_t>(Index) < FView.size()) {
        const Integer row = FView[static_cast<std::size_t>(Index)];
        if (row < FDataStore->RowCount()) {  // else a row gone while the store's events are held back
            FCurrentRow = row;
            FCurrentRowID = FDataStore->GetRowID(row);
        }
    }
    FReadRow = FCurrentRow;
    FReadRowID = FCurrentRowID;
}

Integer TNDataSet::CurrentRow() const {
    if (FCurrentRowID < 0 || !FDataStore) return -1;
    // The remembered row number is only a hint: it counts while that row still carries the
    // remembered id. Otherwise the store is asked for the id.
    if (FCurrentRow >= 0 && FCurrentRow < FDataStore->RowCount() &&
        FDataStore->GetRowID(FCurrentRow) == FCurrentRowID)
        return FCurrentRow;
    return FDataStore->IndexOfRowID(FCurrentRowID);
}

// Checks the hint as CurrentRow does, but keeps the row it finds, since reading a field's value
// comes through here each time.
Integer TNDataSet::ReadRow() const {
    if (FReadRowID < 0 || !FDataStore) return -1;
    if (FReadRow >= 0 && FReadRow < FDataStore->RowCount() && FDataStore->GetRowID(FReadRow) == FReadRowID)
        return FReadRow;
    // The store's rows moved while its change events were held back.
    FReadRow = FDataStore->IndexOfRowID(FReadRowID);
    return FReadRow;
}

Variant TNDataSet::InternalGetFieldData(const TField* Field) const {
    Integer row = ReadRow();
    if (row < 0) return rtl::Null();
    return FDataStore->GetItem(row, Field->FieldNo() - 1);
}

TBookmark TNDataSet::InternalGetBookmark(Integer Index) const {
    // Index must lie inside the view. The bookmark holds the row id and not the index, so it stays
    // usable when the view is rebuilt in another order.
    const Integer row = FView[static_cast<std::size_t>(Index)];
    return row < FDataStore->RowCount() ? TBookmark(FDataStore->GetRowID(row)) : TBookmark();
}

Integer TNDataSet::InternalBookmarkIndex(const TBookmark& Bookmark) const {
    // The range is checked before the value is narrowed to Integer, because a larger value could
    // otherwise turn into the id of a different row. A row that exists but is not shown also gives
    // -1.
    if (!FDataStore || !Bookmark.Assigned() || Bookmark.Value() < 0 ||
        Bookmark.Value() > std::numeric_limits<Integer>::max())
        return -1;
    return ViewIndexOfRow(FDataStore->IndexOfRowID(static_cast<Integer>(Bookmark.Value())));
}

Integer TNDataSet::GetRowID() const {
    if (!Active() || ReadingNewRecord()) return -1;
    // ReadRow comes first because it checks that the row still exists; the id alone would outlive
    // a deleted row.
    return ReadRow() < 0 ? -1 : FReadRowID;
}

Integer TNDataSet::BookmarkToRowID(const TBookmark& Bookmark) {
    if (!Bookmark.Assigned() || Bookmark.Value() < 0 ||
        Bookmark.Value() > std::numeric_limits<Integer>::max())
        return -1;
    return static_cast<Integer>(Bookmark.Value());
}

bool TNDataSet::LocateByRowID(Integer RowID) {
    CheckActive();
    CheckBrowseMode();
    CatchUp();
    DoEvent(BeforeScroll);
    // A row that is in the store but left out by the filter or the range has no view index, and
    // the answer is false.
    Integer index = ViewIndexOfRow(FDataStore->IndexOfRowID(RowID));
    if (index < 0) return false;
    ScrollToRecord(index);
    return true;
}

// ---- Writing ----------------------------------------------------------------------------------------------

TBookmark TNDataSet::InternalPost(bool Inserting, const std::vector<Variant>& Buffer) {
    TNDataStore& store = Store();
    TNRowItems items;
    Integer row = -1;
    if (Inserting) {
        items.assign(static_cast<std::size_t>(store.FieldCount()), rtl::Null());
    } else {
        row = CurrentRow();
        if (row < 0) vcl::DatabaseError("Record not found", this);
        // An edit starts from the whole stored row, so columns for which this data set has no
        // field keep their values. An insert starts with nulls, and such columns stay null.
        items = store.GetSafeRow(row);
    }
    // The two lists count differently: Buffer by the field's place in the data set, items by store
    // column. A field at place 0 with field number 3 puts Buffer[0] into items[2].
    for (const TField* f : Fields()) {
        if (f->FieldKind() == vcl::fkData && f->FieldNo() > 0)
            items[static_cast<std::size_t>(f->FieldNo() - 1)] = Buffer[static_cast<std::size_t>(f->Index())];
    }
    Integer rowID = FCurrentRowID;
    {
        TStoreCall call(FInStoreCall);
        if (Inserting) {
            rowID = store.GetRowID(store.AddRow(items));
        } else {
            store.UpdateRow(row, items);
        }
    }
    // Needed although StoreEvent rebuilds too: a store that holds its events back has not sent one
    // yet. The bookmark returned may name a row that the filter or range does not show.
    BuildView();
    return TBookmark(rowID);
}

void TNDataSet::InternalDelete() {
    TNDataStore& store = Store();
    // Looked up by id at this moment, so that rows moved in the meantime do not make the delete
    // hit a neighbour.
    Integer row = CurrentRow();
    if (row < 0) vcl::DatabaseError("Record not found", this);
    {
        TStoreCall call(FInStoreCall);
        store.DeleteRow(row);
    }
    BuildView();
}

// ---- Order, range, refresh ------------------------------------------------------------------------------

void TNDataSet::SetIndexFields(const String& Value) {
    // While closed the names are only stored; OrderIndex looks at them when the view is built. A
    // range is dropped with the old order, since its values belong to the old index fields.
    if (!Active()) {
        FIndexFields = Value;
        FRangeActive = false;
        FRangeLow.clear();
        FRangeHigh.clear();
        return;
    }
    CheckBrowseMode();
    TBookmark keep = GetBookmark();
    const String oldFields = FIndexFields;
    const bool oldRange = FRangeActive;
    FIndexFields = Value;
    FRangeActive = false;
    try {
        BuildView();
    } catch (...) {
        // When the new order cannot be built, the old one is put back with its range and the view
        // is built again before the error goes on. The range values can still be used here because
        // they are cleared only after success.
        FIndexFields = oldFields;
        FRangeActive = oldRange;
        BuildView();
        throw;
    }
    FRangeLow.clear();
    FRangeHigh.clear();
    Resync(keep);
}

void TNDataSet::SetRange(const std::vector<Variant>& Low, const std::vector<Variant>& High) {
    if (Low.empty() && High.empty()) {
        CancelRange();
        return;
    }
    // Values pair with the index fields from the left, and fewer are allowed. For "A;B" a single
    // low value bounds A alone, while three values raise. The check runs before anything is
    // stored, so a refused range leaves the old one in force.
    const std::size_t fields = vcl::SplitFieldNames(FIndexFields).size();
    if (fields == 0) vcl::DatabaseError("A range needs index fields", this);
    if (Low.size() > fields || High.size() > fields)
        vcl::DatabaseError(rtl::Format("Too many range values for the index fields '%s'", FIndexFields),
                           this);
    if (Active()) CheckBrowseMode();
    FRangeLow = Low;
    FRangeHigh = High;
    FRangeActive = true;
    if (!Active()) return;
    BuildView();
    // A new range starts at its first record, whereas CancelRange and a new order try to stay on
    // the current one.
    First();
}

void TNDataSet::CancelRange() {
    if (!FRangeActive) return;
    if (Active()) CheckBrowseMode();
    FRangeActive = false;
    FRangeLow.clear();
    FRangeHigh.clear();
    if (!Active()) return;
    // Taken before the rebuild, while the current position still belongs to the view it indexes.
    TBookmark keep = GetBookmark();
    BuildView();
    Resync(keep);
}

// Takes the rows, filter and order again from what the store already holds. Refresh does the same
// after having the store refresh itself.
void TNDataSet::SoftRefresh() {
    CheckActive();
    CheckBrowseMode();
    TBookmark keep = GetBookmark();
    BuildView();
    Resync(keep);
}

void TNDataSet::Refresh() {
    CheckActive();
    CheckBrowseMode();
    TNDataStore& store = Store();
    TBookmark keep = GetBookmark();
    // The key of the current row, to find it again when a fetch gives the rows new ids.
    String keyText;
    std::vector<Variant> keyValues;
    Integer row = CurrentRow();
    if (row >= 0) {
        // The store's key fields are preferred, its index fields are the substitute. Names the
        // store does not know are skipped together with their values, so that keyText and
        // keyValues stay in step.
        String keys = !store.KeyFields().empty() ? store.KeyFields() : store.IndexFields();
        for (const String& name : vcl::SplitFieldNames(keys)) {
            Integer index = store.GetFieldIndex(name);
            if (index < 0) continue;
            keyText += (keyText.empty() ? "" : ";") + name;
            keyValues.push_back(store.GetItem(row, index));
        }
    }
    {
        TStoreCall call(FInStoreCall);
        store.Refresh();
    }
    BuildView();
    // The key is used only when the old id is no longer in the view. If the record with key 7 had
    // id 12 and returns with id 40, the bookmark is moved to 40. A match that is not shown leaves
    // the bookmark as it was.
    if (keep.Assigned() && InternalBookmarkIndex(keep) < 0 && !keyValues.empty()) {
        Integer found = store.FindFirstRow(keyText, keyValues);
        if (ViewIndexOfRow(found) >= 0) keep = TBookmark(store.GetRowID(found));
    }
    Resync(keep);
}

// ---- Locate and Lookup -----------------------------------------------------------------------------------

const std::vector<TField*>& TNDataSet::ResolveFields(const String& Names, TFieldListCache& Cache) const {
    if (Cache.Valid && Cache.Generation == FieldsGeneration() && Cache.Text == Names) return Cache.Fields;
    // Filled apart from the cache, so an unknown name raises and leaves the cached list intact.
    // The reference returned is good only until the next call with the same cache, which is why
    // Lookup copies a list of several fields.
    std::vector<TField*> fields;
    rtl::TStringDynArray names = vcl::SplitFieldNames(Names);
    if (names.empty()) FieldByName(Names);  // raises "Field '' not found"
    for (const String& name : names) fields.push_back(FieldByName(name));
    Cache.Fields = std::move(fields);
    Cache.Text = Names;
    Cache.Generation = FieldsGeneration();
    Cache.Valid = true;
    return Cache.Fields;
}

// Turns the caller's values into one prepared key for each field. False means that a value cannot
// be converted to its field's type, so no record can match; a wrong number of values raises
// instead.
bool TNDataSet::PrepareKeys(const String& KeyFields, const Variant& KeyValues, vcl::TLocateOptions Options,
                            std::vector<TKeyMatch>& Keys) {
    const std::vector<TField*>& fields = ResolveFields(KeyFields, FKeyCache);
    const std::size_t n = fields.size();
    if (n > 1 && (!KeyValues.IsArray() || static_cast<std::size_t>(KeyValues.ArrayLength()) != n))
        vcl::DatabaseError(rtl::Format("%d key values expected for '%s'", static_cast<Integer>(n), KeyFields),
                           this);
    if (n == 1 && KeyValues.IsArray() && KeyValues.ArrayLength() != 1)
        vcl::DatabaseError(rtl::Format("%d key values expected for '%s'", 1, KeyFields), this);
    const bool textOptions = Options.Contains(vcl::loCaseInsensitive) || Options.Contains(vcl::loPartialKey);
    // Keys may be a buffer with leftovers of an earlier search. Text is set only for keys compared
    // as text and Item only for the others, so ByText decides which of the two may be read.
    Keys.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        TKeyMatch& key = Keys[i];
        const Variant& value = KeyValues.IsArray() ? KeyValues[static_cast<Integer>(i)] : KeyValues;
        key.Field = fields[i];
        key.StoreField = key.Field->FieldKind() == vcl::fkData ? key.Field->FieldNo() - 1 : -1;
        if (key.StoreField >= 0) {
            const TNDataType type = NormalizeDataType(FDataStore->FieldDefs()[key.StoreField].DataType());
            // The options matter for text alone; an integer key stays exact even when they are
            // given. Without options a text key is also compared as an item and can use an index.
            key.ByText = textOptions && IsTextType(type);
            key.IntegerKey = type == ndtInteger || type == ndtLargeInt;
        } else {
            key.ByText = textOptions && IsTextField(key.Field);
            key.IntegerKey = false;
        }
        key.CaseInsensitive = Options.Contains(vcl::loCaseInsensitive);
        key.Partial = Options.Contains(vcl::loPartialKey);
        key.NullKey = value.IsNull() || value.IsEmpty();
        if (key.ByText) {
            key.Text = key.NullKey ? String() : value.AsString();
            continue;
        }
        if (key.StoreField >= 0) {
            if (!FDataStore->TryConvertValue(key.StoreField, value, key.Item)) return false;
        } else {
            try {
                key.Item = key.Field->ToFieldValue(value);
            } catch (const rtl::Exception&) {
                return false;  // a value the field cannot take matches nothing
            }
        }
    }
    return true;
}

// Chooses the index whose leading fields cover the most exact keys and remembers it for the next
// search of the same shape. Exact has a bit for each key that may be looked up in an index.
const TNDataSet::TIndexChoice& TNDataSet::ChooseIndex(const String& KeyFields,
                                                      const std::vector<TKeyMatch>& Keys, unsigned Exact) {
    const TNIndexDefs& defs = FDataStore->IndexDefs();
    TIndexChoice& c = FIndexChoice;
    // The cached choice holds pointers to definitions, so it counts only if each definition is
    // still the same object with the same fields. An index added, removed or redefined leads to a
    // new choice.
    if (c.Valid && c.ExactMask == Exact && c.Generation == FieldsGeneration() && c.KeyText == KeyFields &&
        c.OrderFields == FIndexFields && static_cast<Integer>(c.Defs.size()) == defs.Count()) {
        bool same = true;
        for (std::size_t i = 0; same && i < c.Defs.size(); ++i)
            same = &defs.Items(static_cast<Integer>(i)) == c.Defs[i] &&
                   defs.Items(static_cast<Integer>(i)).Fields() == c.DefFields[i];
        if (same) return c;
    }
    c = TIndexChoice();
    c.KeyText = KeyFields;
    c.ExactMask = Exact;
    c.Generation = FieldsGeneration();
    c.OrderFields = FIndexFields;
    const rtl::TStringDynArray orderNames = vcl::SplitFieldNames(FIndexFields);
    std::size_t bestCount = 0;
    bool bestSame = false;
    for (Integer i = 0; i < defs.Count(); ++i) {
        const TNIndexDef& def = defs.Items(i);
        // Every definition is recorded, usable or not, because the check above compares the full
        // list.
        c.Defs.push_back(&def);
        c.DefFields.push_back(def.Fields());
        std::vector<std::size_t> order;
        std::vector<char> used(Keys.size(), 0);
        for (const String& name : def.FieldNames()) {
            Integer storeField = FDataStore->GetFieldIndex(name);
            std::size_t k = 0;
            // Matches the next index field with an unused exact key and stops at the first field
            // without one, as only leading fields can be searched. For keys A and B, index "B;C"
            // covers one key and "B;A" covers both, with the order 1, 0.
            while (k < Keys.size() &&
                   (used[k] || !(Exact & (1u << k)) || Keys[k].StoreField != storeField || storeField < 0))
                ++k;
            if (k == Keys.size()) break;
            used[k] = 1;
            order.push_back(k);
        }
        if (order.empty()) continue;
        const bool same = orderNames.empty() || SameNames(def.FieldNames(), orderNames);
        // More covered keys win. On a tie an index in the data set's own order is preferred,
        // because its first match is already the first record shown.
        if (order.size() > bestCount || (order.size() == bestCount && same && !bestSame)) {
            bestCount = order.size();
            bestSame = same;
            c.Chosen = &def;
            c.Order = std::move(order);
            c.SameOrder = same;
        }
    }
    c.Valid = true;
    return c;
}

bool TNDataSet::KeyMatches(const TKeyMatch& Key, const Variant& Value) const {
    if (!Key.ByText) return SameItem(Key.Item, Value);
    // A null key matches null values only, but a null value is read as empty text below, so a key
    // of empty text matches it too.
    if (Key.NullKey) return Value.IsNull();
    const String text = Value.IsNull() ? String() : Value.AsString();
    if (Key.CaseInsensitive)
        return Key.Partial ? rtl::StartsText(Key.Text, text) : rtl::AnsiSameText(Key.Text, text);
    return Key.Partial ? rtl::StartsStr(Key.Text, text) : Key.Text == text;
}

// Answers the sorted keys of a store column, or nullptr when they do not exist yet and the caller
// must search another way. The pointer leads into FKeySlots and is good only until the slots
// change.
const std::shared_ptr<TNViewKeys>* TNDataSet::ViewKeys(Integer StoreField) {
    TKeySlot* slot = nullptr;
    for (TKeySlot& s : FKeySlots) {
        if (s.Field == StoreField) slot = &s;
    }
    if (!slot) {
        // The order's own field always has its place.
        if (StoreField != FViewKeyField && FKeySlots.size() >= cKeyFields) return nullptr;
        FKeySlots.push_back(TKeySlot{StoreField, 0, nullptr});
        slot = &FKeySlots.back();
    }
    if (!slot->Keys) {
        // The order's own keys need no sorting; another field's pay for theirs after as many
        // searches as a sixteenth of the records.
        const bool inViewOrder = StoreField == FViewKeyField;
        // With 16000 records and a smaller cKeySearches, the first 1000 searches are counted and
        // sent elsewhere, and the next one builds the keys. A rebuilt view clears the slots and
        // the count starts again.
        const std::size_t needed = inViewOrder ? 0 : std::max<std::size_t>(cKeySearches, FView.size() / 16);
        if (static_cast<std::size_t>(slot->Searches) < needed) {
            ++slot->Searches;
            return nullptr;
        }
        auto keys = std::make_shared<TNViewKeys>();
        keys->Build(*FDataStore, StoreField, FView, inViewOrder);
        slot->Keys = std::move(keys);
    }
    return &slot->Keys;
}

// Does not count a search on another field whose keys are missing. FindRecord goes on to ViewKeys
// in that case, and the search would otherwise count twice.
TNViewKeys* TNDataSet::ReadyViewKeys(Integer StoreField) {
    for (const TKeySlot& s : FKeySlots) {
        if (s.Field == StoreField && s.Keys) return s.Keys.get();
    }
    // The order's own keys are built at its first search.
    const std::shared_ptr<TNViewKeys>* own = StoreField == FViewKeyField ? ViewKeys(StoreField) : nullptr;
    return own ? own->get() : nullptr;
}

// The row id stays -1, so that InternalSetToRecord reads it from the store itself.
TNDataSet::TFound TNDataSet::FoundAt(Integer ViewIndex) const {
    if (ViewIndex < 0) return TFound();
    return {ViewIndex, FView[static_cast<std::size_t>(ViewIndex)], -1};
}

Variant TNDataSet::ItemValue(const TField* Field, const TNRowItem& Item) {
    return Item.IsNull() ? Item : Field->ToFieldValue(Item);
}

Variant TNDataSet::RowValue(Integer Row, const TField* Field) {
    if (Field->FieldKind() == vcl::fkData)
        return ItemValue(Field, FDataStore->GetItem(Row, Field->FieldNo() - 1));
    // A calculated value is computed from the record being read, so this row is made that record
    // for the moment. Both ways out restore the previous one.
    TOtherRecord other(*this);
    const Integer savedRow = FReadRow;
    const Integer savedID = FReadRowID;
    FReadRow = Row;
    FReadRowID = FDataStore->GetRowID(Row);
    try {
        Variant value = CalcValueOfRecord(Field);
        FReadRow = savedRow;
        FReadRowID = savedID;
        return value;
    } catch (...) {
        FReadRow = savedRow;
        FReadRowID = savedID;
        throw;
    }
}

bool TNDataSet::ViewKeysCurrent() const {
    return FViewStamp == FDataStore->ChangeStamp() &&
           static_cast<std::size_t>(FDataStore->RowCount()) == FRowToView.size();
}

template <class TRest>
TNDataSet::TFound TNDataSet::FirstWithKey(TNViewKeys& Keys, bool NullKey, Int64 Key, Integer ResultField,
                                          bool Held, const TRest& Rest) {
    const std::vector<TNRowItem>* beside = ResultField >= 0 ? Keys.TakenColumn(ResultField) : nullptr;
    for (std::size_t i = Keys.LowerBound(NullKey, Key, beside);
         i < Keys.Count() && Keys.Holds(i, NullKey, Key); ++i) {
        const TNViewKeys::TRecord& r = Keys.Record(i);
        // Held keys may be owned by nothing but the caller's local pointer, so their address is
        // not passed on with the result.
        if (Rest(r.Row)) return {r.View, r.Row, r.RowID, Held ? nullptr : &Keys, i};
    }
    return TFound();
}

// False means that this quick way does not apply and the general search must run. True with a
// negative Found.View means that it did apply and no record has the key.
bool TNDataSet::FindByIntegerKey(const String& KeyFields, const Variant& KeyValues, Integer ResultField,
                                 TFound& Found) {
    const rtl::TVarType type = KeyValues.VarType();
    if ((type != rtl::varInt64 && type != rtl::varInteger) || !ViewKeysCurrent()) return false;
    const std::vector<TField*>& fields = ResolveFields(KeyFields, FKeyCache);
    if (fields.size() != 1 || fields[0]->FieldKind() != vcl::fkData) return false;
    const Integer storeField = fields[0]->FieldNo() - 1;
    const TNDataType stored = NormalizeDataType(FDataStore->FieldDefs()[storeField].DataType());
    if (stored != ndtInteger && stored != ndtLargeInt) return false;
    TNViewKeys* keys = ReadyViewKeys(storeField);
    if (!keys) return false;
    Found = FirstWithKey(*keys, false, KeyValues.AsInt64(), ResultField, false, [](Integer) { return true; });
    return true;
}

// Finds the first matching record in the order shown and leaves the choice of moving there to the
// caller. ResultField is the store column a Lookup will want next, or -1.
TNDataSet::TFound TNDataSet::FindRecord(const String& KeyFields, const Variant& KeyValues,
                                        vcl::TLocateOptions Options, Integer ResultField) {
    CheckActive();
    CatchUp();
    // An integer key is the field's item as it stands: no key to convert or to check again.
    if (TFound found; FindByIntegerKey(KeyFields, KeyValues, ResultField, found)) return found;
    struct TDepth {
        Integer& Depth;
        explicit TDepth(Integer& D) : Depth(D) { ++Depth; }
        ~TDepth() { --Depth; }
    } depth(FSearchDepth);
    std::vector<TKeyMatch> ownKeys;
    std::vector<Variant> ownPrefix;
    // Computing a calculated field may search this data set again in the middle of a search. Only
    // the outermost search uses the shared buffers; inner ones have their own, so they cannot
    // overwrite its keys.
    std::vector<TKeyMatch>& keys = FSearchDepth == 1 ? FKeysBuffer : ownKeys;
    std::vector<Variant>& prefix = FSearchDepth == 1 ? FPrefixBuffer : ownPrefix;
    if (!PrepareKeys(KeyFields, KeyValues, Options, keys)) return TFound();
    // Checks the keys not settled by the way the row was found. With three keys and covered at
    // binary 101, only the middle one is compared. Keys from the 33rd on have no bit and are
    // checked each time.
    auto rest = [&](Integer row, unsigned covered) {
        for (std::size_t k = 0; k < keys.size(); ++k) {
            if (k < 32 && (covered & (1u << k))) continue;
            const TKeyMatch& key = keys[k];
            if (!KeyMatches(key, key.StoreField >= 0 ? FDataStore->GetItem(row, key.StoreField)
                                                     : RowValue(row, key.Field)))
                return false;
        }
        return true;
    };
    unsigned exact = 0;
    bool calculated = false;
    for (std::size_t k = 0; k < keys.size(); ++k) {
        if (keys[k].StoreField < 0) calculated = true;
        if (k < 32 && keys[k].StoreField >= 0 && !keys[k].ByText) exact |= 1u << k;
    }
    // An integer key searched exactly, while the store's rows stand as the view took them: a binary
    // search of the view's own keys of its field (the order's first field before any other), which
    // also gives the first match in the data set's order; the other keys are checked on the rows
    // found. Rows changed with their events held back are searched through the store's indexes,
    // which follow every change.
    if (ViewKeysCurrent()) {
        auto searched = [&](std::size_t k, bool own) {
            return k < 32 && (exact & (1u << k)) && keys[k].IntegerKey &&
                   (!own || keys[k].StoreField == FViewKeyField);
        };
        std::size_t k = 0;
        while (k < keys.size() && !searched(k, true)) ++k;
        if (k == keys.size()) {
            k = 0;
            while (k < keys.size() && !searched(k, false)) ++k;
        }
        const std::shared_ptr<TNViewKeys>* slot = k < keys.size() ? ViewKeys(keys[k].StoreField) : nullptr;
        if (slot) {
            // Computing a calculated key may take the rows again and drop the slot.
            std::shared_ptr<TNViewKeys> held;
            if (calculated) held = *slot;
            // The 0 for a null key is only a filler; the separate flag keeps it apart from a real
            // key of 0.
            const bool nullKey = keys[k].Item.IsNull();
            const Int64 key = nullKey ? 0 : keys[k].Item.AsInt64();
            return FirstWithKey(**slot, nullKey, key, ResultField, held != nullptr,
                                [&](Integer row) { return keys.size() == 1 || rest(row, 1u << k); });
        }
    }
    const TIndexChoice& choice = ChooseIndex(KeyFields, keys, exact);
    if (!choice.Chosen) {
        // No index helps, so the records are tried in the order shown and the first match is the
        // answer.
        for (std::size_t i = 0; i < FView.size(); ++i) {
            if (rest(FView[i], 0)) return FoundAt(static_cast<Integer>(i));
        }
        return TFound();
    }
    const TNIndexDef& index = *choice.Chosen;
    const bool sameOrder = choice.SameOrder;
    // Computing a calculated key may search this data set again and replace the cached choice.
    std::vector<std::size_t> orderCopy;
    if (calculated) orderCopy = choice.Order;
    const std::vector<std::size_t>& order = calculated ? orderCopy : choice.Order;
    prefix.clear();
    unsigned covered = 0;
    for (std::size_t k : order) {
        prefix.push_back(keys[k].Item);
        covered |= 1u << k;
    }
    Integer best = -1;
    // The end of the key's block, when the index knows it without reading the rows.
    Integer end = -1;
    const Integer first = index.LowerBound(prefix, end);
    const Integer count = end >= 0 ? end : index.Count();
    for (Integer p = first; p < count; ++p) {
        const Integer row = index.Get(p);
        bool inBlock = true;
        // When the index gave no end, the block of equal keys ends at the first row whose items
        // differ from the prefix.
        for (std::size_t j = 0; end < 0 && inBlock && j < order.size(); ++j)
            inBlock = SameItem(keys[order[j]].Item, FDataStore->GetItem(row, keys[order[j]].StoreField));
        if (!inBlock) break;
        // Where the row stands in the view when the view is that index's slice (or row order).
        const Integer at = FSliceIndexed ? p - FSliceStart : row;
        // With FSliceStart 2, index position 5 should be record 3. The row found there is compared
        // before it is accepted, and if it differs the map from rows to view gives the place.
        const Integer viewIndex = sameOrder && FViewIsSlice && at >= 0 &&
                                          static_cast<std::size_t>(at) < FView.size() &&
                                          FView[static_cast<std::size_t>(at)] == row
                                      ? at
                                      : ViewIndexOfRow(row);
        // An index in another order meets the matches out of sequence, so the whole block is read
        // and the smallest place kept: 8, 3, 5 gives 3. The remaining keys are tested last, only
        // for rows that could still win.
        if (viewIndex < 0 || (best >= 0 && viewIndex > best) || !rest(row, covered)) continue;
        best = viewIndex;
        if (sameOrder) break;  // equal keys keep row order: the first one shown is the data set's first
    }
    return FoundAt(best);
}

bool TNDataSet::Locate(const String& KeyFields, const Variant& KeyValues, vcl::TLocateOptions Options) {
    CheckActive();
    CheckBrowseMode();
    DoEvent(BeforeScroll);
    const TFound found = FindRecord(KeyFields, KeyValues, Options);
    if (found.View < 0) return false;
    // Handed to InternalSetToRecord, which can then take over row and id without reading them
    // again.
    FSought = found;
    ScrollToRecord(found.View);
    return true;
}

// Reads values from a matching record without scrolling to it. One result field gives its value,
// several give an array in the order of the names, and no match gives null.
Variant TNDataSet::Lookup(const String& KeyFields, const Variant& KeyValues, const String& ResultFields) {
    CheckActive();
    // The result field as the last Lookup resolved it (resolving it now could raise where a Lookup
    // that finds nothing does not).
    const bool resolved = FResultCache.Valid && FResultCache.Generation == FieldsGeneration() &&
                          FResultCache.Text == ResultFields && FResultCache.Fields.size() == 1 &&
                          FResultCache.Fields[0]->FieldKind() == vcl::fkData;
    TFound found =
        FindRecord(KeyFields, KeyValues, {}, resolved ? FResultCache.Fields[0]->FieldNo() - 1 : -1);
    // The handler gets one chance to act and ask for a second search, for example after adding the
    // missing row. If that finds nothing either, the result is null.
    if (found.View < 0 && OnLookupNotFoound) {
        bool again = false;
        OnLookupNotFoound(this, KeyFields, again);
        if (again) found = FindRecord(KeyFields, KeyValues, {});
    }
    if (found.View < 0) return rtl::Null();
    const Integer row = found.Row;
    const std::vector<TField*>& cached = ResolveFields(ResultFields, FResultCache);
    if (cached.size() == 1) {
        const TField* field = cached[0];
        // Pos is the place among the sorted keys, not in the view, and the column is read by that
        // same place. Results without Keys read the row from the store.
        if (found.Keys && field->FieldKind() == vcl::fkData) {
            // Found over the rows as they stand: the field's column beside the keys, once taken.
            if (const std::vector<TNRowItem>* column = found.Keys->Column(*FDataStore, field->FieldNo() - 1))
                return ItemValue(field, (*column)[found.Pos]);
        }
        return RowValue(row, field);
    }
    // Computing a calculated result may look up again and replace the cached list.
    const std::vector<TField*> fields = cached;
    std::vector<Variant> values;
    values.reserve(fields.size());
    for (const TField* f : fields) values.push_back(RowValue(row, f));
    return rtl::VarArrayOf(std::move(values));
}

}  // namespace ril
