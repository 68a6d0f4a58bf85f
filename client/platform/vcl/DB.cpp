/*
 * Moves data between a record store, reached through Internal* calls, and the links of visual
 * controls. A field keeps no value: it asks its data set, which answers from the edit buffer, the
 * calculated values or the store, depending on state. Changes travel the other way, from data set
 * to data sources to links, as data events. The per-field buffers run parallel to the field list,
 * so a field's index must match its slot in them. Editing fills a buffer, Post hands it to the
 * store, and a cursor move first ends a running edit.
 */
#include "vcl/DB.h"

#include <algorithm>

#include "rtl/SysUtils.h"

namespace vcl {

namespace {

// The states in which SetFieldValue takes ordinary writes. During dsCalcFields and dsFilter this
// is false even if an edit is running underneath; FEditing tells that.
bool IsEditState(TDataSetState State) {
    return State == dsEdit || State == dsInsert;
}

// Restores a member on leaving the scope.
template <class T>
class TRestore {
public:
    // The old value is copied in the initializer list, before the body overwrites it. The
    // destructor also runs when an exception leaves the scope, so a raising event handler cannot
    // leave a flag or a state behind.
    TRestore(T& Ref, T Value) : FRef(Ref), FSaved(Ref) { FRef = Value; }
    ~TRestore() { FRef = FSaved; }
    TRestore(const TRestore&) = delete;
    TRestore& operator=(const TRestore&) = delete;

private:
    T& FRef;
    T FSaved;
};

}  // namespace

void DatabaseError(const String& Message, const TComponent* Component) {
    if (Component && !Component->Name().empty()) throw EDatabaseError(Component->Name() + ": " + Message);
    throw EDatabaseError(Message);
}

// Gives the names trimmed and without empty parts: "ID; ;Name" becomes ID and Name, and an empty
// text an empty list.
rtl::TStringDynArray SplitFieldNames(const String& FieldNames) {
    rtl::TStringDynArray names;
    for (const String& part : rtl::SplitString(FieldNames, ';')) {
        String name = rtl::Trim(part);
        if (!name.empty()) names.push_back(std::move(name));
    }
    return names;
}

// ---- TField ----------------------------------------------------------------------------------------

// Follows the lookup data set of a bound lookup field through a data source of its own: when that
// data set opens, closes or changes its records, the field's data set computes its values again.
// A scroll of the lookup data set's cursor changes no lookup value and is passed over; its other
// moves come as data-set changes like any other and cost one computation that changes nothing.
class TField::TLookupLink : public TDataLink {
public:
    TLookupLink(TField& Field, TDataSet* LookupDataSet) : FField(Field), FSource(nullptr) {
        FSource.SetDataSet(LookupDataSet);
        // Attaching comes last because it already reports an open lookup data set through
        // ActiveChanged. While the field's own data set is still opening, LookupDataChanged
        // ignores that report.
        SetDataSource(&FSource);
    }
    // Letting go tells nothing: the field is unbound or going away.
    ~TLookupLink() override {
        // Set before detaching, as SetDataSource ends in UpdateState, which would call
        // ActiveChanged and so Changed.
        FDetaching = true;
        SetDataSource(nullptr);
    }

protected:
    void ActiveChanged() override { Changed(); }
    void DataSetChanged() override { Changed(); }
    void DataSetScrolled(Integer Distance) override { (void)Distance; }
    void RecordChanged(TField* Field) override {
        if (!Field) Changed();  // the record as a whole; a field being edited is not written yet
    }

private:
    void Changed() {
        if (!FDetaching && FField.FDataSet) FField.FDataSet->LookupDataChanged();
    }

    TField& FField;
    TDataSource FSource;
    bool FDetaching = false;
};

TField::TField(TComponent* AOwner, TFieldType ADataType) : TComponent(AOwner), FDataType(ADataType) {}

TField::~TField() {
    // The link holds a reference to this field, so it goes before the field leaves its data set.
    FLookupLink.reset();
    if (FDataSet) FDataSet->FFields.Remove(this);
}

void TField::CheckInactive() const {
    if (FDataSet) FDataSet->CheckInactive();
}

// Both data sets must be closed. The checks come before the field leaves its old data set, so a
// duplicate name leaves it where it was.
void TField::SetDataSet(TDataSet* Value) {
    if (Value == FDataSet) return;
    CheckInactive();
    if (Value) {
        Value->CheckInactive();
        if (!FFieldName.empty() && Value->FindField(FFieldName))
            DatabaseError(rtl::Format("Duplicate field name '%s'", FFieldName), Value);
    }
    if (FDataSet) FDataSet->FFields.Remove(this);
    if (Value) Value->FFields.Add(this);
}

void TField::SetFieldName(const String& Value) {
    if (Value == FFieldName) return;
    CheckInactive();
    if (FDataSet && !Value.empty()) {
        TField* other = FDataSet->FindField(Value);
        // Names are compared without regard to case, so changing "id" to "ID" finds this very
        // field, which is no duplicate.
        if (other && other != this) DatabaseError(rtl::Format("Duplicate field name '%s'", Value), FDataSet);
    }
    FFieldName = Value;
}

void TField::SetFieldKind(TFieldKind Value) {
    if (Value == FFieldKind) return;
    CheckInactive();
    FFieldKind = Value;
    // The kind decides whether the field counts as calculated, so the data set has to count again.
    if (FDataSet) FDataSet->FieldsChanged();
}

void TField::SetSize(Integer Value) {
    CheckInactive();
    FSize = Value;
}

Integer TField::DisplayWidth() const {
    return FDisplayWidth > 0 ? FDisplayWidth : DefaultDisplayWidth();
}

TAlignment TField::Alignment() const {
    return FAlignmentSet ? FAlignment : DefaultAlignment();
}

void TField::SetAlignment(TAlignment Value) {
    FAlignment = Value;
    // A flag of its own is needed because an alignment that was set may equal the default, and
    // must still hold if the default differs later.
    FAlignmentSet = true;
}

void TField::SetLookupDataSet(TDataSet* Value) {
    if (Value == FLookupDataSet) return;
    CheckInactive();
    // Only a direct reference to the field's own data set is refused. Two data sets that look up
    // in each other pass here; LookupDataChanged breaks that circle at run time.
    if (Value == FDataSet && Value) DatabaseError("Circular datalinks are not allowed", FDataSet);
    if (FLookupDataSet) RemoveFreeNotification(FLookupDataSet);
    FLookupDataSet = Value;
    if (Value) FreeNotification(Value);
}

void TField::Notification(TComponent* AComponent, TOperation Operation) {
    if (Operation == opRemove && AComponent == FLookupDataSet) {
        // The lookup data set is being freed. With the pointer cleared, CalcLookupValue returns
        // early and the field reads Null after the next computation.
        FLookupDataSet = nullptr;
        FLookupLink.reset();
    }
    TComponent::Notification(AComponent, Operation);
}

Variant TField::GetData() const {
    return FDataSet ? FDataSet->GetFieldValue(this) : rtl::Null();
}

void TField::SetData(const Variant& Value) {
    if (!FDataSet) DatabaseError(rtl::Format("Field '%s' has no dataset", DisplayName()));
    FDataSet->SetFieldValue(this, Value);
}

// Null, an unassigned variant and an empty string all count as no value, so storing an empty text
// in a field stores Null.
bool TField::IsNoValue(const Variant& Value) {
    const String* text = Value.StringPtr();
    return Value.IsNull() || Value.IsEmpty() || (text && text->empty());
}

Variant TField::ToFieldValue(const Variant& Value) const {
    if (IsNoValue(Value)) return rtl::Null();
    return Value;
}

Variant TField::TextToValue(const String& Text) const {
    if (Text.empty()) return rtl::Null();
    return Variant(Text);
}

Variant TField::Value() const {
    Variant data = GetData();
    // Converted on reading as well as on writing, since a value from the store has not passed
    // through SetValue.
    return data.IsNull() ? data : ToFieldValue(data);
}

// This and the conversions below turn Null into an empty or zero value, so a result of 0 does not
// tell a stored 0 from a missing value.
String TField::AsString() const {
    Variant v = Value();
    return v.IsNull() ? String() : v.AsString();
}

rtl::Integer TField::AsInteger() const {
    Variant v = Value();
    return v.IsNull() ? 0 : v.AsInteger();
}

Int64 TField::AsLargeInt() const {
    Variant v = Value();
    return v.IsNull() ? 0 : v.AsInt64();
}

Currency TField::AsCurrency() const {
    Variant v = Value();
    return v.IsNull() ? Currency() : v.AsCurrency();
}

double TField::AsFloat() const {
    Variant v = Value();
    return v.IsNull() ? 0.0 : v.AsDouble();
}

TDateTime TField::AsDateTime() const {
    Variant v = Value();
    return v.IsNull() ? 0.0 : v.AsDateTime();
}

bool TField::AsBoolean() const {
    Variant v = Value();
    return v.IsNull() ? false : v.AsBoolean();
}

void TField::SetValue(const Variant& Value) {
    SetData(ToFieldValue(Value));
}

void TField::SetAsString(const String& Value) {
    SetData(TextToValue(Value));
}

void TField::InvalidValue(const String& Text, const char* Kind) const {
    DatabaseError(
        rtl::Format("'%s' is not a valid %s value for field '%s'", Text, String(Kind), DisplayName()));
}

void TField::GetText(String& Text, bool DisplayText) const {
    (void)DisplayText;
    Text = AsString();
}

String TField::GetTextOf(bool Display) const {
    String text;
    // A handler replaces GetText altogether and starts from an empty text, so a handler that
    // leaves the text alone shows nothing.
    if (OnGetText)
        OnGetText(const_cast<TField*>(this), text, Display);
    else
        GetText(text, Display);
    return text;
}

void TField::SetText(const String& Value) {
    // A handler takes over the storing too: unless it sets the field itself, the entered text is
    // not kept.
    if (OnSetText)
        OnSetText(this, Value);
    else
        SetAsString(Value);
}

bool TField::CanModify() const {
    return !FReadOnly && FFieldKind != fkCalculated && FDataSet && FDataSet->CanModify();
}

void TField::FocusControl() {
    if (FDataSet) FDataSet->DataEvent(deFocusControl, this);
}

// Called with true on opening and with false on closing or after a failed opening. It drops the
// earlier binding first, so repeated calls do no harm. An incomplete lookup definition raises and
// so stops the opening.
void TField::Bind(bool Binding) {
    FLookupLink.reset();
    FKeyFieldList.clear();
    if (!Binding || FFieldKind != fkLookup) return;
    if (!FLookupDataSet || FKeyFields.empty() || FLookupKeyFields.empty() || FLookupResultField.empty())
        DatabaseError(rtl::Format("Lookup information for field '%s' is incomplete", DisplayName()),
                      FDataSet);
    // The key fields are resolved once here, not for every record. Their order has to match
    // FLookupKeyFields, because CalcLookupValue passes the values by position.
    for (const String& name : SplitFieldNames(FKeyFields))
        FKeyFieldList.push_back(FDataSet->FieldByName(name));
    FLookupLink = std::make_unique<TLookupLink>(*this, FLookupDataSet);
}

// Runs inside CalculateFields, which has already set this field to Null; each early return
// therefore leaves Null as the result.
void TField::CalcLookupValue() {
    if (!FLookupDataSet || !FLookupDataSet->Active() || FKeyFieldList.empty()) return;
    std::vector<Variant> keys;
    keys.reserve(FKeyFieldList.size());
    for (const TField* key : FKeyFieldList) {
        Variant v = key->Value();
        // One missing part of a key is enough to skip the search.
        if (v.IsNull()) return;
        keys.push_back(std::move(v));
    }
    Variant found = FLookupDataSet->Lookup(
        FLookupKeyFields, keys.size() == 1 ? keys[0] : rtl::VarArrayOf(keys), FLookupResultField);
    // The state is dsCalcFields here, so this lands in the calculated values and raises no change
    // event. One key of 7 was passed as plain 7, keys 7 and 2 as an array of both.
    SetData(found.IsNull() ? found : ToFieldValue(found));
}

// Takes charge of the new field until it is set up: on failure the field is deleted and the error
// goes on. The field name is set before the data set so that joining can check for duplicates.
// Without a Name, field CustNo of data set Orders is named OrdersCustNo.
TField* SetupNewField(TField* Field, TDataSet* DataSet, const String& FieldName, const String& Name) {
    try {
        Field->SetFieldName(FieldName);
        Field->SetDataSet(DataSet);
        if (!Name.empty())
            Field->SetName(Name);
        else if (DataSet && !DataSet->Name().empty())
            Field->SetName(DataSet->Name() + FieldName);
    } catch (...) {
        delete Field;
        throw;
    }
    return Field;
}

// ---- TFields ---------------------------------------------------------------------------------------

TField* TFields::Fields(Integer Index) const {
    if (Index < 0 || Index >= Count()) EListError::IndexError(Index);
    return FList[static_cast<std::size_t>(Index)];
}

// Returns null when nothing matches; FieldByName is the variant that raises.
TField* TFields::FindField(const String& FieldName) const {
    for (TField* f : FList) {
        if (rtl::SameText(f->FieldName(), FieldName)) return f;
    }
    return nullptr;
}

TField* TFields::FieldByName(const String& FieldName) const {
    TField* f = FindField(FieldName);
    if (!f) DatabaseError(rtl::Format("Field '%s' not found", FieldName), FDataSet);
    return f;
}

Integer TFields::IndexOf(const TField* Field) const {
    auto it = std::find(FList.begin(), FList.end(), Field);
    return it == FList.end() ? -1 : static_cast<Integer>(it - FList.begin());
}

// Checks nothing itself: SetDataSet has made sure that the data set is closed and the name is
// free. FieldsChanged then gives the field its index.
void TFields::Add(TField* Field) {
    FList.push_back(Field);
    Field->FDataSet = FDataSet;
    FDataSet->FieldsChanged();
}

void TFields::Remove(TField* Field) {
    Integer index = IndexOf(Field);
    if (index < 0) return;
    auto erase = [index](auto& buffer) {
        // The edit buffer is empty outside an edit, so a slot may not exist. Taking the same slot
        // from each buffer keeps the later fields on their values: with A, B, C and B removed, C
        // moves to index 1 in the list and in the buffers alike.
        if (static_cast<std::size_t>(index) < buffer.size()) buffer.erase(buffer.begin() + index);
    };
    erase(FDataSet->FBuffer);
    erase(FDataSet->FCalcBuffer);
    erase(FDataSet->FCalcOverlay);
    FList.erase(FList.begin() + index);
    Field->FDataSet = nullptr;
    Field->FIndex = -1;
    Field->FFieldNo = 0;
    FDataSet->FieldsChanged();
}

// ---- TDataSet: life cycle -------------------------------------------------------------------------

TDataSet::TDataSet(TComponent* AOwner) : TComponent(AOwner), FFields(this) {}

TDataSet::~TDataSet() {
    // Marks the object first: from here DoEvent and DataEvent pass nothing on.
    Destroying();
    FState = dsInactive;
    std::vector<TDataSource*> sources = std::move(FDataSources);
    FDataSources.clear();
    for (TDataSource* source : sources) {
        // The back pointer is cleared directly, as the source list has already been taken over.
        // The links then find no data set and turn inactive.
        source->FDataSet = nullptr;
        try {
            source->NotifyLinksState();
        } catch (...) {
            // A control failing to follow a data set that goes away cannot stop it going.
        }
    }
    for (TField* f : FFields.FList) {
        // The fields are only detached, not deleted; clearing their pointer keeps a later field
        // destructor from reaching into this object.
        f->FDataSet = nullptr;
        f->FIndex = -1;
        f->FFieldNo = 0;
    }
    FFields.FList.clear();
}

// For the destructor of a descendant, while its InternalClose can still be reached; in the base
// destructor a virtual call no longer gets there.
void TDataSet::CloseForDestruction() {
    if (!Active()) return;
    FState = dsInactive;
    FEditing = false;
    try {
        InternalClose();
        for (TField* f : FFields) f->Bind(false);
    } catch (...) {
        // Nothing is raised from a destructor.
    }
}

void TDataSet::CheckActive() const {
    if (!Active()) DatabaseError("Cannot perform this operation on a closed dataset", this);
}

void TDataSet::CheckInactive() const {
    if (Active()) DatabaseError("Cannot perform this operation on an open dataset", this);
}

void TDataSet::DoEvent(const TDataSetNotifyEvent& Event) {
    if (Event && !IsDestroying()) Event(this);
}

void TDataSet::SetActive(bool Value) {
    if (Value)
        Open();
    else
        Close();
}

void TDataSet::Open() {
    if (Active()) return;
    DoEvent(BeforeOpen);
    OpenCursor();
    DoEvent(AfterOpen);
    // An empty data set has no record to arrive at, so only AfterOpen is raised.
    if (!IsEmpty()) DoEvent(AfterScroll);
}

void TDataSet::OpenCursor() {
    try {
        // The order matters. The store opens first, then lookup fields are bound, then
        // FieldsChanged sizes the buffers. The state turns to dsBrowse before the records are
        // built, because in dsInactive every field reads Null and CalculateFields does nothing.
        InternalOpen();
        for (TField* f : FFields) f->Bind(true);
        FieldsChanged();
        FModified = false;
        FEditing = false;
        FState = dsBrowse;
        InternalBuildRecords();
        Integer count = InternalRecordCount();
        SetCursor(count > 0 ? 0 : -1);
        FBof = true;
        FEof = count == 0;
        CalculateFields();
    } catch (...) {
        // Undoes a partial opening: bindings, store, default fields and cursor end as in a closed
        // data set, and the last throw passes on the first error.
        FState = dsInactive;
        try {
            for (TField* f : FFields) f->Bind(false);
            InternalClose();
        } catch (...) {
            // The error that stopped the opening is the one to report.
        }
        DestroyDefaultFields();
        FRecNo = -1;
        throw;
    }
    // Outside the try block, so a control that fails to follow does not close a data set that
    // opened properly.
    DataEvent(deUpdateState);
}

void TDataSet::Close() {
    if (!Active()) return;
    CloseCursor();
}

void TDataSet::CloseCursor() {
    // An edit in progress is dropped here, not posted; whoever wants to keep it must post before
    // closing. The state changes first, so code called during the closing already finds the data
    // set inactive.
    FState = dsInactive;
    FEditing = false;
    FModified = false;
    FBuffer.clear();
    FRecNo = -1;
    FBof = FEof = true;
    try {
        InternalClose();
        for (TField* f : FFields) f->Bind(false);
    } catch (...) {
        DestroyDefaultFields();
        DataEvent(deUpdateState);
        throw;
    }
    // The default fields go before the controls are told, so the links that react find the final
    // field list. The error path does the same before it raises again.
    DestroyDefaultFields();
    DataEvent(deUpdateState);
}

void TDataSet::DestroyDefaultFields() {
    if (!FDefaultFields) return;
    FDefaultFields = false;
    // Collected first because deleting a field takes it out of FFields, which would upset a
    // running loop. Fields with another owner stay.
    std::vector<TField*> own;
    for (TField* f : FFields) {
        if (f->Owner() == this) own.push_back(f);
    }
    for (TField* f : own) delete f;
}

// Must follow each change to the field list or to a field's kind. It renumbers the fields and fits
// the buffers to the list; values already in the buffers are kept.
void TDataSet::FieldsChanged() {
    FCalcFieldCount = 0;
    for (std::size_t i = 0; i < FFields.FList.size(); ++i) {
        TField* f = FFields.FList[i];
        f->FIndex = static_cast<Integer>(i);
        if (f->FieldKind() != fkData) ++FCalcFieldCount;
    }
    std::size_t n = FFields.FList.size();
    FCalcBuffer.resize(n, rtl::Null());
    FCalcOverlay.resize(n, 0);
    if (FEditing) FBuffer.resize(n, rtl::Null());
    ++FFieldsGeneration;
}

Variant TDataSet::FieldValues(const String& FieldNames) const {
    rtl::TStringDynArray names = SplitFieldNames(FieldNames);
    // One name gives the bare value, any other number of names an array, in the order given.
    if (names.size() == 1) return FieldByName(names[0])->Value();
    std::vector<Variant> values;
    for (const String& name : names) values.push_back(FieldByName(name)->Value());
    return rtl::VarArrayOf(std::move(values));
}

// ---- Values -----------------------------------------------------------------------------------------

Variant TDataSet::GetFieldValue(const TField* Field) const {
    // The order of the tests is the rule of precedence. Calculated and lookup fields read their
    // computed value. A data field reads the edit buffer during an edit, unless another record is
    // being read, then a value laid over it by OnCalcFields, and last the store.
    if (FState == dsInactive) return rtl::Null();
    auto index = static_cast<std::size_t>(Field->FIndex);
    if (Field->FieldKind() != fkData) return index < FCalcBuffer.size() ? FCalcBuffer[index] : rtl::Null();
    if (FEditing && !ReadingOtherRecord()) return index < FBuffer.size() ? FBuffer[index] : rtl::Null();
    if (index < FCalcOverlay.size() && FCalcOverlay[index]) return FCalcBuffer[index];
    if (Field->FFieldNo <= 0 || (!ReadingOtherRecord() && FRecNo < 0)) return rtl::Null();
    return InternalGetFieldData(Field);
}

void TDataSet::SetFieldValue(TField* Field, const Variant& Value) {
    CheckActive();
    auto index = static_cast<std::size_t>(Field->FIndex);
    // During a calculation values are stored silently: no events, no modified mark, no check for
    // read-only fields.
    if (FState == dsCalcFields) {
        if (Field->FieldKind() == fkData && FEditing && !ReadingOtherRecord()) {
            FBuffer[index] = Value;
        } else {
            FCalcBuffer[index] = Value;
            // Outside an edit there is no buffer for a data field, so the value covers the stored
            // one until the next computation clears the mark. The store itself is not touched.
            if (Field->FieldKind() == fkData) FCalcOverlay[index] = 1;
        }
        return;
    }
    if (!IsEditState(FState)) DatabaseError("Dataset not in edit or insert mode", this);
    if (Field->ReadOnly()) DatabaseError(rtl::Format("Field '%s' cannot be modified", Field->DisplayName()));
    if (Field->FieldKind() == fkData) {
        FBuffer[index] = Value;
        // CheckBrowseMode posts or cancels by this mark; setting a calculated field does not raise
        // it.
        FModified = true;
        if (FAutoCalcFields) CalculateFields();
    } else {
        FCalcBuffer[index] = Value;
    }
    // The handler runs before the controls hear of the change, so they also show what it sets in
    // other fields.
    if (Field->OnChange) Field->OnChange(Field);
    DataEvent(deFieldChange, Field);
}

// Does nothing without a calculated or lookup field, so OnCalcFields is not raised then either.
// FCalculating stops a computation from starting another one inside itself.
void TDataSet::CalculateFields() {
    if (FCalcFieldCount == 0 || FState == dsInactive || FCalculating) return;
    for (std::size_t i = 0; i < FCalcBuffer.size(); ++i) {
        if (FFields.FList[i]->FieldKind() != fkData) FCalcBuffer[i] = rtl::Null();
        FCalcOverlay[i] = 0;
    }
    // With no record to compute from, the fields stay at the Null just given to them.
    if (!ReadingOtherRecord() && !FEditing && FRecNo < 0) return;
    TRestore<bool> calculating(FCalculating, true);
    TRestore<TDataSetState> state(FState, dsCalcFields);
    // Lookups come first, so OnCalcFields can use their results. They run in list order: a lookup
    // whose key is itself a lookup field finds a value only if that field stands earlier.
    for (TField* f : FFields) {
        if (f->FieldKind() == fkLookup) f->CalcLookupValue();
    }
    DoEvent(OnCalcFields);
}

namespace {
// The same value, Null and type included.
bool SameValue(const Variant& A, const Variant& B) {
    // The type is compared first, so an integer 1 and a floating 1 differ; Null is settled without
    // using the comparison operator.
    return A.VarType() == B.VarType() && (A.IsNull() || A.IsEmpty() || A == B);
}
}  // namespace

void TDataSet::LookupDataChanged() {
    // Not while this data set computes, reads another record or tells of a change it made itself
    // (lookups that run in a circle stop here).
    if (!Active() || FCalcFieldCount == 0 || FCalculating || FLookupChanging || ReadingOtherRecord() ||
        FState == dsFilter || IsDestroying())
        return;
    // Stays set through the event below. If A and B look up in each other, a change in B makes A
    // compute and report, B then computes and reports, and the call back into A returns at once.
    TRestore<bool> changing(FLookupChanging, true);
    const std::vector<Variant> before = FCalcBuffer;
    // OnCalcFields may write data fields into the edit buffer, so that buffer is compared too.
    const std::vector<Variant> editBefore = FEditing ? FBuffer : std::vector<Variant>();
    CalculateFields();
    bool changed = before.size() != FCalcBuffer.size();
    for (std::size_t i = 0; !changed && i < before.size(); ++i)
        changed = !SameValue(before[i], FCalcBuffer[i]);
    for (std::size_t i = 0; !changed && FEditing && i < editBefore.size() && i < FBuffer.size(); ++i)
        changed = !SameValue(editBefore[i], FBuffer[i]);
    if (changed) DataEvent(deRecordChange);
}

TDataSet::TOtherRecord::TOtherRecord(TDataSet& DataSet)
    : FDataSet(DataSet),
      FSavedCalc(std::move(DataSet.FCalcBuffer)),
      FSavedOverlay(std::move(DataSet.FCalcOverlay)) {
    // The calculated values of the current record have just been moved aside; the other record
    // gets fresh buffers, so computing it cannot overwrite them. FOtherRecord is a counter because
    // such reads can nest.
    std::size_t n = DataSet.FFields.FList.size();
    DataSet.FCalcBuffer.assign(n, rtl::Null());
    DataSet.FCalcOverlay.assign(n, 0);
    ++DataSet.FOtherRecord;
}

TDataSet::TOtherRecord::~TOtherRecord() {
    // Brings the values back without computing them again. Moving the store back to the current
    // record is up to the caller.
    --FDataSet.FOtherRecord;
    FDataSet.FCalcBuffer = std::move(FSavedCalc);
    FDataSet.FCalcOverlay = std::move(FSavedOverlay);
}

bool TDataSet::FilterRecord() {
    if (!OnFilterRecord) return true;
    // In dsFilter a handler can read fields but not set them. The computation beforehand lets it
    // test calculated and lookup fields, and without an answer from it the record is accepted.
    TRestore<TDataSetState> state(FState, dsFilter);
    CalculateFields();
    bool accept = true;
    OnFilterRecord(this, accept);
    return accept;
}

Variant TDataSet::CalcValueOfRecord(const TField* Field) {
    // Computes for the record the store stands on now; the caller has to position it first.
    CalculateFields();
    return GetFieldValue(Field);
}

// ---- Cursor -----------------------------------------------------------------------------------------

void TDataSet::SetCursor(Integer Index) {
    // The index counts from 0, with -1 for no record. Bof, Eof, calculated values and events are
    // left to the callers, which need them in different combinations.
    FRecNo = Index;
    InternalSetToRecord(Index);
}

// Tells the links only of a real change. Where FState is assigned directly, the links are told
// later or not at all.
void TDataSet::SetState(TDataSetState Value) {
    if (FState == Value) return;
    FState = Value;
    DataEvent(deUpdateState);
}

void TDataSet::Resync(const TBookmark& Keep) {
    if (!Active()) return;
    Integer count = InternalRecordCount();
    Integer index = Keep.Assigned() ? InternalBookmarkIndex(Keep) : -1;
    // Without a usable bookmark the cursor keeps its position as far as it exists: after the last
    // of 5 records is deleted, index 4 becomes 3.
    if (index < 0) index = count == 0 ? -1 : std::clamp(FRecNo, 0, count - 1);
    SetCursor(index);
    FBof = FEof = count == 0;
    CalculateFields();
    DataEvent(deDataSetChange);
}

void TDataSet::ScrollToRecord(Integer Index) {
    // The caller has raised BeforeScroll and checked the index. Both end marks are cleared even on
    // the first or last record, since they tell how the cursor got there.
    SetCursor(Index);
    FBof = FEof = false;
    CalculateFields();
    DataEvent(deDataSetChange);
    DoEvent(AfterScroll);
}

void TDataSet::First() {
    CheckActive();
    CheckBrowseMode();
    DoEvent(BeforeScroll);
    // Counted only now, because ending an edit or the BeforeScroll handler may have changed the
    // number of records.
    Integer count = InternalRecordCount();
    SetCursor(count > 0 ? 0 : -1);
    FBof = true;
    FEof = count == 0;
    CalculateFields();
    DataEvent(deDataSetChange);
    DoEvent(AfterScroll);
}

void TDataSet::Last() {
    CheckActive();
    CheckBrowseMode();
    DoEvent(BeforeScroll);
    Integer count = InternalRecordCount();
    SetCursor(count - 1);
    FBof = count == 0;
    FEof = true;
    CalculateFields();
    DataEvent(deDataSetChange);
    DoEvent(AfterScroll);
}

void TDataSet::Next() {
    MoveBy(1);
}

void TDataSet::Prior() {
    MoveBy(-1);
}

// Returns how far the cursor really moved. Eof is set by trying to pass the last record, not by
// reaching it: with 3 records, Next from index 1 gives index 2 without Eof, and a further Next
// stays there and sets it. A loop that runs until Eof thus visits the last record too.
Integer TDataSet::MoveBy(Integer Distance) {
    CheckActive();
    CheckBrowseMode();
    if (Distance == 0 || (Distance > 0 && FEof) || (Distance < 0 && FBof)) return 0;
    DoEvent(BeforeScroll);
    Integer count = InternalRecordCount();
    Integer old = FRecNo;
    Integer target = count == 0 ? -1 : std::clamp(old, 0, count - 1);
    FBof = FEof = false;
    if (count == 0) {
        FBof = FEof = true;
    } else if (Distance > 0) {
        // Added in 64 bits, as a huge Distance would overflow an Integer. From index 0 of 3
        // records a Distance of 5 stops at index 2, sets Eof and returns 2.
        if (static_cast<rtl::Int64>(target) + Distance > count - 1) {
            target = count - 1;
            FEof = true;
        } else {
            target += Distance;
        }
    } else {
        if (static_cast<rtl::Int64>(target) + Distance < 0) {
            target = 0;
            FBof = true;
        } else {
            target += Distance;
        }
    }
    SetCursor(target);
    Integer moved = target - old;
    if (moved != 0) CalculateFields();
    // Sent even when nothing moved, because Bof or Eof may have changed.
    DataEvent(deDataSetScroll, nullptr, moved);
    DoEvent(AfterScroll);
    return moved;
}

bool TDataSet::IsEmpty() const {
    // A new record being entered counts as content, even if the store has none yet.
    return !Active() || (FState != dsInsert && InternalRecordCount() == 0);
}

Integer TDataSet::RecNo() const {
    if (!Active() || FState == dsInsert || FRecNo < 0) return -1;
    return FRecNo + 1;
}

void TDataSet::SetRecNo(Integer Value) {
    CheckActive();
    CheckBrowseMode();
    Integer count = InternalRecordCount();
    if (count == 0) return;
    // Numbers from 1 become indexes from 0 and are held in range: 99 of 10 records gives index 9,
    // and 0 gives index 0.
    Integer target = std::clamp(Value, 1, count) - 1;
    if (target == FRecNo) return;
    DoEvent(BeforeScroll);
    ScrollToRecord(target);
}

Integer TDataSet::RecordCount() const {
    return Active() ? InternalRecordCount() : 0;
}

void TDataSet::ReadRecord(Integer ARecNo, const std::function<void()>& Read) {
    if (!Active() || ARecNo < 1 || ARecNo > InternalRecordCount()) DatabaseError("Record not found", this);
    const Integer index = ARecNo - 1;
    // The current record is read in place, edits included. During an insert the buffer holds the
    // new row, not the stored record at this index, so that one is read like any other. FInserting
    // may be left over from an earlier edit and counts only together with FEditing.
    if (index == FRecNo && !(FEditing && FInserting)) {
        Read();
        return;
    }
    TOtherRecord other(*this);
    // Moves only the store; FRecNo stays, and is what brings the store back on both ways out. The
    // saved calculated values return when the scope ends.
    InternalSetToRecord(index);
    try {
        CalculateFields();
        Read();
    } catch (...) {
        InternalSetToRecord(FRecNo);
        throw;
    }
    InternalSetToRecord(FRecNo);
}

// ---- Bookmarks --------------------------------------------------------------------------------------

TBookmark TDataSet::GetBookmark() const {
    if (!Active() || FState == dsInsert || FRecNo < 0) return TBookmark();
    return InternalGetBookmark(FRecNo);
}

void TDataSet::GotoBookmark(const TBookmark& Bookmark) {
    CheckActive();
    if (!Bookmark.Assigned()) return;
    CheckBrowseMode();
    // Looked up after the edit has ended, since posting can move or remove records. An unassigned
    // bookmark is ignored, one whose record is gone raises.
    Integer index = InternalBookmarkIndex(Bookmark);
    if (index < 0) DatabaseError("Record not found", this);
    DoEvent(BeforeScroll);
    ScrollToRecord(index);
}

bool TDataSet::BookmarkValid(const TBookmark& Bookmark) const {
    return Active() && Bookmark.Assigned() && InternalBookmarkIndex(Bookmark) >= 0;
}

// ---- Controls ---------------------------------------------------------------------------------------

void TDataSet::DisableControls() {
    // Calls nest, and the outermost one starts with nothing pending. Each needs its
    // EnableControls, on the error path too.
    if (FDisableCount++ == 0) FPendingState = FPendingChange = false;
}

void TDataSet::EnableControls() {
    if (FDisableCount == 0) return;
    if (--FDisableCount > 0) return;
    // Copied and cleared before sending, because a handler may disable the controls again. The
    // state goes first, since inactive links ignore data changes. A walk of 100 records ends in
    // one change event.
    bool state = FPendingState;
    bool change = FPendingChange;
    FPendingState = FPendingChange = false;
    if (state) DataEvent(deUpdateState);
    if (change) DataEvent(deDataSetChange);
}

void TDataSet::DataEvent(TDataEvent Event, TField* Field, Integer Distance) {
    if (IsDestroying()) return;
    // Lookup links of other data sets hang on the same sources, so they wait as well.
    if (ControlsDisabled()) {
        // A walk with the controls disabled moves over other records: the controls neither follow
        // nor write their pending values into them.
        if (Event == deUpdateState)
            FPendingState = true;
        else if (Event != deFocusControl && Event != deUpdateRecord)
            FPendingChange = true;
        return;
    }
    // Handlers may add or remove sources. The loop runs over a copy and checks each source against
    // the live list, so one removed meanwhile is not called.
    std::vector<TDataSource*> sources = FDataSources;
    for (TDataSource* source : sources) {
        if (std::find(FDataSources.begin(), FDataSources.end(), source) != FDataSources.end())
            source->DataEvent(Event, Field, Distance);
    }
}

void TDataSet::AddDataSource(TDataSource* Source) {
    FDataSources.push_back(Source);
}

void TDataSet::RemoveDataSource(TDataSource* Source) {
    auto it = std::find(FDataSources.begin(), FDataSources.end(), Source);
    if (it != FDataSources.end()) FDataSources.erase(it);
}

// ---- Editing ----------------------------------------------------------------------------------------

bool TDataSet::CanModify() const {
    return Active() && GetCanModify();
}

void TDataSet::Edit() {
    CheckActive();
    if (IsEditState(FState)) return;
    // With no record to change, editing means entering a new one.
    if (InternalRecordCount() == 0) {
        Append();
        return;
    }
    if (!GetCanModify()) DatabaseError("Cannot modify a read-only dataset", this);
    DoEvent(BeforeEdit);
    // Filled before FEditing is set, because after that GetFieldValue would read the very buffer
    // being built. An error on the way leaves the data set browsing.
    std::vector<Variant> buffer(FFields.FList.size());
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        const TField* f = FFields.FList[i];
        buffer[i] = f->FieldKind() == fkData ? GetFieldValue(f) : rtl::Null();
    }
    FBuffer = std::move(buffer);
    FEditing = true;
    FInserting = false;
    FModified = false;
    SetState(dsEdit);
    DoEvent(AfterEdit);
}

void TDataSet::Append() {
    BeginNew(true);
}

void TDataSet::Insert() {
    BeginNew(false);
}

void TDataSet::BeginNew(bool AppendMode) {
    CheckActive();
    CheckBrowseMode();
    if (!GetCanModify()) DatabaseError("Cannot modify a read-only dataset", this);
    DoEvent(BeforeInsert);
    DoEvent(BeforeScroll);
    Integer count = InternalRecordCount();
    // Where Cancel puts the cursor back: on the last record after Append, on the one left after
    // Insert.
    FInsertFrom = AppendMode ? count - 1 : FRecNo;
    FBuffer.assign(FFields.FList.size(), rtl::Null());
    // Written straight into the buffer, so defaults raise no change events.
    ApplyDefaultValues();
    FEditing = true;
    FInserting = true;
    FModified = false;
    SetState(dsInsert);
    try {
        CalculateFields();
        DoEvent(OnNewRecord);
    } catch (...) {
        // A failing calculation or OnNewRecord handler gives up the new row and shows the old
        // record again.
        FEditing = false;
        FBuffer.clear();
        SetState(dsBrowse);
        Resync(GetBookmark());
        throw;
    }
    // Values set in OnNewRecord do not count as user input: a new row left untouched is cancelled
    // on moving away, not posted.
    FModified = false;
    DataEvent(deDataSetChange);
    DoEvent(AfterInsert);
    DoEvent(AfterScroll);
}

void TDataSet::ApplyDefaultValues() {
    for (std::size_t i = 0; i < FFields.FList.size(); ++i) {
        const TField* f = FFields.FList[i];
        if (f->FieldKind() != fkData || f->DefaultExpression().empty()) continue;
        String text = f->DefaultExpression();
        // A quoted default is unwrapped and doubled quotes become single: 'O''Brien' gives
        // O'Brien. The length test keeps a lone quote from serving as both ends. Unquoted text
        // goes to the field as it is.
        if (text.size() >= 2 && text.front() == '\'' && text.back() == '\'')
            text = rtl::StringReplace(text.substr(1, text.size() - 2), "''", "'", {rtl::rfReplaceAll});
        FBuffer[i] = f->TextToValue(text);
    }
}

void TDataSet::UpdateRecord() {
    if (!IsEditState(FState)) DatabaseError("Dataset not in edit or insert mode", this);
    // Asks the links to write what the user has typed but not yet handed over.
    DataEvent(deUpdateRecord);
}

void TDataSet::CheckRequiredFields() {
    for (TField* f : FFields) {
        if (f->FieldKind() == fkData && f->Required() && f->IsNull()) {
            // The focus moves before the error is raised, so the user lands on the first field
            // that lacks a value.
            f->FocusControl();
            DatabaseError(rtl::Format("Field '%s' must have a value", f->DisplayName()));
        }
    }
}

void TDataSet::Post() {
    CheckActive();
    if (!IsEditState(FState)) DatabaseError("Dataset not in edit or insert mode", this);
    // Typed input arrives first, then BeforePost may fill in fields, and only then are required
    // fields checked, so values set by the handler count.
    UpdateRecord();
    DoEvent(BeforePost);
    if (FValidateRequiredFields) CheckRequiredFields();
    const TDataSetState editState = FState;
    // The record is written in dsBrowse: the store's listeners that walk this data set meanwhile
    // read stored rows, not the edit buffer.
    std::vector<Variant> buffer = std::move(FBuffer);
    FBuffer.clear();
    FEditing = false;
    // Assigned directly, so the links are not told before the writing has succeeded. If it fails,
    // buffer, flags and state return as they were and the user can correct the entry.
    FState = dsBrowse;
    TBookmark written;
    try {
        written = InternalPost(editState == dsInsert, buffer);
    } catch (...) {
        FBuffer = std::move(buffer);
        FEditing = true;
        FInserting = editState == dsInsert;
        FState = editState;
        throw;
    }
    FModified = false;
    DataEvent(deUpdateState);
    // The bookmark finds the row wherever the store has put it; if it is no longer among the
    // records, the nearest valid position is taken.
    Resync(written);
    DoEvent(AfterPost);
}

void TDataSet::Cancel() {
    if (!IsEditState(FState)) return;
    const bool inserting = FState == dsInsert;
    FBuffer.clear();
    FEditing = false;
    FModified = false;
    SetState(dsBrowse);
    if (inserting) {
        Integer count = InternalRecordCount();
        // The records may have changed since the insert began, so the remembered index is fitted
        // to the present count.
        SetCursor(count == 0 ? -1 : std::clamp(FInsertFrom, 0, count - 1));
    }
    // The record stays the same; this computes its fields again and makes the controls drop the
    // cancelled input.
    Resync(GetBookmark());
    DoEvent(AfterCancel);
}

void TDataSet::Delete() {
    CheckActive();
    if (FState == dsInsert) {
        // The new row is not in the store yet, so giving it up is all there is to delete.
        Cancel();
        return;
    }
    if (InternalRecordCount() == 0) DatabaseError("Cannot perform this operation on an empty dataset", this);
    if (!GetCanModify()) DatabaseError("Cannot modify a read-only dataset", this);
    DoEvent(BeforeDelete);
    DoEvent(BeforeScroll);
    const TDataSetState oldState = FState;
    // As in Post, the edit is set aside during the store's work and given back if the deletion
    // fails.
    std::vector<Variant> buffer = std::move(FBuffer);
    FBuffer.clear();
    FEditing = false;
    FState = dsBrowse;
    try {
        InternalDelete();
    } catch (...) {
        if (oldState == dsEdit) {
            FBuffer = std::move(buffer);
            FEditing = true;
            FInserting = false;
        }
        FState = oldState;
        throw;
    }
    FModified = false;
    if (oldState != dsBrowse) DataEvent(deUpdateState);
    // No bookmark, so the index is kept: deleting index 2 of 5 leaves the cursor on the record
    // that followed.
    Resync(TBookmark());
    DoEvent(AfterDelete);
    DoEvent(AfterScroll);
}

void TDataSet::CheckBrowseMode() {
    CheckActive();
    if (!IsEditState(FState)) return;
    // Comes before the test, because a control's pending input may be the first change and sets
    // FModified. An error from Post goes to the caller and stops its move.
    UpdateRecord();
    if (FModified)
        Post();
    else
        Cancel();
}

void TDataSet::SetFiltered(bool Value) {
    if (FFiltered == Value) return;
    if (!Active()) {
        // A closed data set only notes the wish; the next opening builds its records with it.
        FFiltered = Value;
        return;
    }
    CheckBrowseMode();
    // Taken before the records are rebuilt, so the cursor can stay on its row if the filter keeps
    // it.
    TBookmark keep = GetBookmark();
    FFiltered = Value;
    InternalBuildRecords();
    Resync(keep);
}

// ---- TDataSource ------------------------------------------------------------------------------------

TDataSource::TDataSource(TComponent* AOwner) : TComponent(AOwner) {}

TDataSource::~TDataSource() {
    Destroying();
    if (FDataSet) FDataSet->RemoveDataSource(this);
    FDataSet = nullptr;
    std::vector<TDataLink*> links = std::move(FLinks);
    FLinks.clear();
    for (TDataLink* link : links) {
        // Cleared before UpdateState, so the link finds no source and turns inactive.
        link->FDataSource = nullptr;
        try {
            link->UpdateState();
        } catch (...) {
            // A control failing to let go of its source cannot stop the source going.
        }
    }
}

void TDataSource::SetDataSet(TDataSet* Value) {
    if (Value == FDataSet) return;
    if (FDataSet) FDataSet->RemoveDataSource(this);
    FDataSet = Value;
    if (Value) Value->AddDataSource(this);
    NotifyLinksState();
    if (OnStateChange && EventsAllowed()) OnStateChange(this);
}

void TDataSource::SetEnabled(bool Value) {
    if (Value == FEnabled) return;
    FEnabled = Value;
    NotifyLinksState();
}

TDataSetState TDataSource::State() const {
    // A disabled source looks closed to its links, whatever the data set's state is.
    return FDataSet && FEnabled ? FDataSet->State() : dsInactive;
}

void TDataSource::Edit() {
    // Starts an edit from dsBrowse only; that state also implies that there is a data set.
    if (FAutoEdit && State() == dsBrowse) FDataSet->Edit();
}

void TDataSource::NotifyLinksState() {
    // A link may detach itself or others while reacting, hence the copy and the check against the
    // live list.
    std::vector<TDataLink*> links = FLinks;
    for (TDataLink* link : links) {
        if (std::find(FLinks.begin(), FLinks.end(), link) != FLinks.end()) link->UpdateState();
    }
}

void TDataSource::DataEvent(TDataEvent Event, TField* Field, Integer Distance) {
    if (!FEnabled) return;
    if (Event == deUpdateState) {
        // Goes round TDataLink::DataEvent, which drops events for inactive links; a link could
        // otherwise never learn that it has become active.
        NotifyLinksState();
        if (OnStateChange) OnStateChange(this);
        return;
    }
    // The links come before the source's own event, so its handlers find the controls up to date.
    std::vector<TDataLink*> links = FLinks;
    for (TDataLink* link : links) {
        if (std::find(FLinks.begin(), FLinks.end(), link) != FLinks.end())
            link->DataEvent(Event, Field, Distance);
    }
    switch (Event) {
        case deFieldChange:
            // One changed field is passed on by name; the wider changes below pass null.
            if (OnDataChange) OnDataChange(this, Field);
            break;
        case deRecordChange:
        case deDataSetChange:
        case deDataSetScroll:
        case deLayoutChange:
            if (OnDataChange) OnDataChange(this, nullptr);
            break;
        default:
            break;
    }
}

// ---- TDataLink --------------------------------------------------------------------------------------

TDataLink::~TDataLink() {
    // Leaves the list without UpdateState, since the overrides of a descendant are gone by now.
    if (FDataSource) {
        auto& links = FDataSource->FLinks;
        auto it = std::find(links.begin(), links.end(), this);
        if (it != links.end()) links.erase(it);
    }
}

void TDataLink::SetDataSource(TDataSource* Value) {
    if (Value == FDataSource) return;
    if (FDataSource) {
        auto& links = FDataSource->FLinks;
        auto it = std::find(links.begin(), links.end(), this);
        if (it != links.end()) links.erase(it);
    }
    FDataSource = Value;
    if (Value) Value->FLinks.push_back(this);
    UpdateState();
}

TDataSet* TDataLink::DataSet() const {
    return FDataSource ? FDataSource->FDataSet : nullptr;
}

void TDataLink::SetReadOnly(bool Value) {
    if (Value == FReadOnly) return;
    FReadOnly = Value;
    UpdateState();
}

// Compares what holds now with what was last reported and calls the handlers only on a difference,
// so extra calls cost little. Flags are set before their handler runs.
void TDataLink::UpdateState() {
    TDataSet* dataSet = DataSet();
    bool active = FDataSource && FDataSource->FEnabled && dataSet && dataSet->Active();
    if (active != FActive) {
        FActive = active;
        // On closing, the end of editing is reported before the end of activity; on opening,
        // activity comes first.
        if (!active && FEditing) {
            FEditing = false;
            EditingChanged();
        }
        ActiveChanged();
    }
    bool editing = active && !FReadOnly && IsEditState(dataSet->State());
    if (editing != FEditing) {
        FEditing = editing;
        EditingChanged();
    }
}

bool TDataLink::Edit() {
    if (!FReadOnly && FDataSource) FDataSource->Edit();
    // The data set reports its new state during the call, so FEditing is already current. It stays
    // false if the link is read-only or the source does not start edits by itself.
    return FEditing;
}

void TDataLink::UpdateRecord() {
    // UpdateData sets fields, and their events can lead back here; the inner request is passed
    // over.
    if (FUpdating) return;
    TRestore<bool> updating(FUpdating, true);
    UpdateData();
}

void TDataLink::DataEvent(TDataEvent Event, TField* Field, Integer Distance) {
    // A link without an open, enabled source has nothing to show or write.
    if (!FActive) return;
    switch (Event) {
        case deFieldChange:
            RecordChanged(Field);
            break;
        case deRecordChange:
            RecordChanged(nullptr);
            break;
        case deDataSetChange:
            DataSetChanged();
            break;
        case deDataSetScroll:
            DataSetScrolled(Distance);
            break;
        case deLayoutChange:
            LayoutChanged();
            break;
        case deUpdateRecord:
            UpdateRecord();
            break;
        case deFocusControl:
            FocusControl(Field);
            break;
        case deUpdateState:
            UpdateState();
            break;
    }
}

}  // namespace vcl
