/*
 * Carries a row picked in a host reference into an edit and, for the data-aware edits, into data
 * set fields. ButtonClick opens and shows the reference, then hands the confirmed row to the
 * virtual TakeRow; each override calls its base first, so value and text are set before the key
 * field is written, and the key field before the alternative one. In the other direction,
 * DataChange reloads value and text from the fields, with the virtual FieldText choosing which
 * field is shown.
 */
#include "sorpack/RefEdit.h"

#include "vcl/TypInfo.h"

namespace sor {

namespace {

// Gives nullptr for a missing source, a source without a data set, an empty name or an unknown
// field, so callers need a single test for an unbound edit.
vcl::TField* FieldOf(const vcl::TDataSource* Source, const String& FieldName) {
    const vcl::TDataSet* dataSet = Source ? Source->DataSet() : nullptr;
    return dataSet && !FieldName.empty() ? dataSet->FindField(FieldName) : nullptr;
}

void RegisterReferenceEditProps() {
    vcl::RegisterPropInfo(vcl::StringProp<TCustomReferenceEdit>(
        "RefName", [](TCustomReferenceEdit& e) { return e.RefName(); },
        [](TCustomReferenceEdit& e, const String& v) { e.SetRefName(v); }));
    vcl::RegisterPropInfo(vcl::StringProp<TCustomReferenceEdit>(
        "RefParams", [](TCustomReferenceEdit& e) { return e.RefParams(); },
        [](TCustomReferenceEdit& e, const String& v) { e.SetRefParams(v); }));
    vcl::RegisterPropInfo(vcl::BooleanProp<TCustomReferenceEdit>(
        "RefOnly", [](TCustomReferenceEdit& e) { return e.RefOnly(); },
        [](TCustomReferenceEdit& e, bool v) { e.SetRefOnly(v); }));
    vcl::RegisterPropInfo(vcl::IntegerProp<TCustomReferenceEdit>(
        "EditMode", "Integer", [](TCustomReferenceEdit& e) { return e.EditMode(); },
        [](TCustomReferenceEdit& e, rtl::Integer v) { e.SetEditMode(v); }));
    vcl::RegisterPropInfo(vcl::StringProp<TCustomReferenceEdit>(
        "EditMask", [](TCustomReferenceEdit& e) { return e.EditMask(); },
        [](TCustomReferenceEdit& e, const String& v) { e.SetEditMask(v); }));
    vcl::RegisterPropInfo(vcl::StringProp<TCustomReferenceEdit>(
        "KeyFieldName", [](TCustomReferenceEdit& e) { return e.KeyFieldName(); },
        [](TCustomReferenceEdit& e, const String& v) { e.SetKeyFieldName(v); }));
    vcl::RegisterPropInfo(vcl::StringProp<TCustomReferenceEdit>(
        "ResultFieldName", [](TCustomReferenceEdit& e) { return e.ResultFieldName(); },
        [](TCustomReferenceEdit& e, const String& v) { e.SetResultFieldName(v); }));
}

// The value of the reference's current row in FieldName; Null for no name.
Variant RowValue(hostapi::IReference& Reference, const String& FieldName) {
    return FieldName.empty() ? rtl::Null() : Reference.GetFieldValue(FieldName);
}

// The accessors go through the setters, so assigning DataSource or DataField by name also
// refreshes what the edit shows.
void RegisterDBReferenceEditProps() {
    vcl::RegisterPropInfo(vcl::ObjectProp<TDBReferenceEdit, vcl::TDataSource>(
        "DataSource", [](TDBReferenceEdit& e) { return e.DataSource(); },
        [](TDBReferenceEdit& e, vcl::TDataSource* v) { e.SetDataSource(v); }));
    vcl::RegisterPropInfo(vcl::StringProp<TDBReferenceEdit>(
        "DataField", [](TDBReferenceEdit& e) { return e.DataField(); },
        [](TDBReferenceEdit& e, const String& v) { e.SetDataField(v); }));
}

void RegisterExDBReferenceEditProps() {
    vcl::RegisterPropInfo(vcl::ObjectProp<TExDBReferenceEdit, vcl::TDataSource>(
        "AlterDataSource", [](TExDBReferenceEdit& e) { return e.AlterDataSource(); },
        [](TExDBReferenceEdit& e, vcl::TDataSource* v) { e.SetAlterDataSource(v); }));
    vcl::RegisterPropInfo(vcl::StringProp<TExDBReferenceEdit>(
        "AlterDataField", [](TExDBReferenceEdit& e) { return e.AlterDataField(); },
        [](TExDBReferenceEdit& e, const String& v) { e.SetAlterDataField(v); }));
}

}  // namespace

// ---- TCustomReferenceEdit ----

TCustomReferenceEdit::TCustomReferenceEdit(vcl::TComponent* AOwner) : vcl::TCustomEdit(AOwner) {
    // A static local is initialised once, so the properties are registered by the first edit
    // constructed and not again by later ones.
    static const bool registered = (RegisterReferenceEditProps(), true);
    (void)registered;
}

void TCustomReferenceEdit::Clear() {
    FValue = rtl::Null();
    SetText(String());
}

void TCustomReferenceEdit::Pick(const Variant& Key, const Variant& LookupResult) {
    if (ReadOnly()) return;
    // Set before the event runs, so a handler that reads the sender's Value already sees the new
    // key.
    FValue = Key;
    // A copy, because the handler may change the variant it is given while LookupResult is const.
    Variant shown = LookupResult;
    DoRefToEdit(shown, false);
    SetText(rtl::VarToStr(shown));
}

void TCustomReferenceEdit::DoRefToEdit(Variant& Value, bool ToReference) {
    if (OnRefToEdit) OnRefToEdit(this, Value, ToReference);
}

void TCustomReferenceEdit::OpenReference() {
    // Locking the weak pointer keeps the client object alive until the call below is done.
    const hostapi::IClientObjectPtr obj = Obj();
    hostapi::ILocalKernelPtr kernel = obj ? obj->GetLocalKernel() : nullptr;
    // Covers both an edit without a client object and a client object that has no local kernel.
    if (!kernel) kernel = hostapi::LocalKernel;
    if (!kernel) throw rtl::Exception("Справочник " + FRefName + " не открыть: нет ядра хоста");
    FReference = kernel->OpenReference(FRefName, obj, Name(), FRefParams);
}

hostapi::IReferencePtr TCustomReferenceEdit::ReferenceObject() {
    // Reuses a reference that is already there, so later changes to RefName or RefParams do not
    // reach it; ButtonClick, by contrast, opens a new one each time.
    if (!FReference) OpenReference();
    return FReference;
}

void TCustomReferenceEdit::ButtonClick() {
    if (ReadOnly() || !FButtonEnabled) return;
    // Has to run before OpenReference, which reads FRefParams, so that parameters set by the
    // handler apply to this very opening.
    if (OnButtonClick) OnButtonClick(this);
    OpenReference();
    if (!FReference) return;
    // With a Null value or no key field there is no row to look for, and the reference is shown
    // where it opened.
    if (!FValue.IsNull() && !FKeyFieldName.empty()) FReference->Locate(FKeyFieldName, FValue);
    // Any other result leaves value, text and fields alone, though FReference already holds the
    // newly opened reference.
    if (FReference->ShowModal() != 1) return;
    TakeRow(*FReference);
    if (OnCloseOK) OnCloseOK(this);
}

void TCustomReferenceEdit::TakeRow(hostapi::IReference& Reference) {
    Pick(RowValue(Reference, FKeyFieldName), RowValue(Reference, FResultFieldName));
}

// ---- TDBReferenceEdit ----

TDBReferenceEdit::TDBReferenceEdit(vcl::TComponent* AOwner) : TCustomReferenceEdit(AOwner) {
    static const bool registered = (RegisterDBReferenceEditProps(), true);
    (void)registered;
}

TDBReferenceEdit::~TDBReferenceEdit() {
    // Marks the edit as being destroyed before the links are detached, so that a notification
    // caused by detaching ends at the early return in DataChange.
    Destroying();
    FDataLink.SetDataSource(nullptr);
    FAlterLink.SetDataSource(nullptr);
}

void TDBReferenceEdit::SetDataSource(vcl::TDataSource* Value) {
    // The explicit refresh also covers a null source: no field is found, so the value becomes Null
    // and the text empty.
    FDataLink.SetDataSource(Value);
    DataChange();
}

void TDBReferenceEdit::SetDataField(const String& Value) {
    FDataField = Value;
    DataChange();
}

vcl::TField* TDBReferenceEdit::Field() const {
    return FieldOf(FDataLink.DataSource(), FDataField);
}

void TDBReferenceEdit::Clear() {
    // Tested before the base Clear, which has no such test and would empty the value and text of a
    // read-only edit.
    if (ReadOnly()) return;
    TCustomReferenceEdit::Clear();
    if (vcl::TField* field = Field()) {
        FDataLink.Edit();
        field->Clear();
    }
}

void TDBReferenceEdit::TakeRow(hostapi::IReference& Reference) {
    // Read before the base call, since that runs OnRefToEdit and a handler could move the
    // reference to another row.
    const Variant key = RowValue(Reference, KeyFieldName());
    TCustomReferenceEdit::TakeRow(Reference);
    // The field is written only when the link gets the data set into edit mode.
    if (vcl::TField* field = Field(); field && FDataLink.Edit()) field->SetValue(key);
}

void TDBReferenceEdit::DataChange() {
    if (IsDestroying()) return;
    const vcl::TField* field = Field();
    // Value and text are loaded separately: a key field holding 17 beside an alternative field
    // holding a name gives the value 17 and the name as text.
    SetValue(field && !field->IsNull() ? field->Value() : rtl::Null());
    SetText(FieldText());
}

String TDBReferenceEdit::FieldText() const {
    const vcl::TField* field = Field();
    return field ? field->DisplayText() : String();
}

// ---- TExDBReferenceEdit ----

TExDBReferenceEdit::TExDBReferenceEdit(vcl::TComponent* AOwner) : TDBReferenceEdit(AOwner) {
    static const bool registered = (RegisterExDBReferenceEditProps(), true);
    (void)registered;
}

void TExDBReferenceEdit::SetAlterDataSource(vcl::TDataSource* Value) {
    FAlterLink.SetDataSource(Value);
    DataChange();
}

void TExDBReferenceEdit::SetAlterDataField(const String& Value) {
    FAlterDataField = Value;
    DataChange();
}

vcl::TField* TExDBReferenceEdit::AlterField() const {
    // The fallback depends on the source alone: once an alternative source is set, a field missing
    // from its data set gives nullptr and is not looked for in DataSource.
    const vcl::TDataSource* source = FAlterLink.DataSource() ? FAlterLink.DataSource() : DataSource();
    return FieldOf(source, FAlterDataField);
}

void TExDBReferenceEdit::TakeRow(hostapi::IReference& Reference) {
    // The row's own text, taken before OnRefToEdit can alter what is shown; this is what goes into
    // the alternative field.
    const Variant text = RowValue(Reference, ResultFieldName());
    TDBReferenceEdit::TakeRow(Reference);
    vcl::TField* field = AlterField();
    if (!field) return;
    // Makes the same choice as AlterField, so the data set put into edit is the one that owns the
    // field.
    TRefDataLink& link = FAlterLink.DataSource() ? FAlterLink : FDataLink;
    if (link.Edit()) field->SetValue(text);
}

String TExDBReferenceEdit::FieldText() const {
    if (const vcl::TField* field = AlterField()) return field->DisplayText();
    return TDBReferenceEdit::FieldText();
}

}  // namespace sor
