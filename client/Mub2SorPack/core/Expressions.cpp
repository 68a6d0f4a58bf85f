/*
 * Turns named values from different sources into text, computes on them with small expression
 * trees and writes the results back as text. A caller hands one accessor to the root expression;
 * each node passes it down to its operands, and the leaves read from it by name. Amount nodes
 * parse their operands' text and answer text again, so any node can serve as the operand of
 * another. A calculator then writes the root's result through the same accessor. Auto-calculated
 * fields run this inside the data set's calculation event, where each one keeps and calls the
 * handler it displaced.
 */
#include "Mub2SorPack/core/Expressions.h"

#include <algorithm>

#include "rilpack/NError.h"
#include "rilpack/Utils.h"
#include "rtl/SysUtils.h"
#include "vcl/DBFields.h"

namespace mub2 {

namespace {

const char* const sNotSupported = "Not supported";
const char* const sColumnNotFound = "Не найдена колонка ";
const char* const sNoFieldName = "Не указано имя поля";

// Text that is no amount counts as 0.
Currency TextToAmount(const String& Text) {
    return rtl::StrToCurrDef(Text, Currency(0));
}

// The text a value travels as between accessors, whatever holds it: a date in the server's form
// ("2026-03-15"), Null empty, anything else as VarToStr (numbers with "."). A store reads it back.
String ValueText(const Variant& Value) {
    // Dates branch off first because stores and date fields read back the server's form, which
    // VarToStr does not promise.
    if (Value.VarType() == rtl::varDate) return ril::DateTimeToNString(Value.AsDateTime());
    return rtl::VarToStr(Value);
}

// Goes through text even for numeric Variants, so every operand follows one rule: Integer 1
// becomes "1" and then 1, while a date such as "2026-03-15" is no number and counts as 0.
Currency ValueToAmount(const Variant& Value) {
    return TextToAmount(ValueText(Value));
}

// Writes a value's text to a field: a date field takes the server's date text, which is what the
// accessors read, as well as the screen form.
void SetFieldText(vcl::TField& Field, const String& Value) {
    rtl::TDateTime date = 0;
    // The parse is tried for date fields only; text it rejects falls through to SetAsString, which
    // handles the screen form.
    if (Field.DataType() == vcl::ftDateTime && ril::TryNStringToDateTime(Value, date))
        Field.SetAsDateTime(date);
    else
        Field.SetAsString(Value);
}

// A calculated text field of Size characters, labelled DisplayLabel, owned by the data set.
vcl::TField* AddCalculableField(vcl::TDataSet* DataSet, const String& FieldName, const String& DisplayLabel,
                                Integer Size) {
    auto* field = vcl::NewField<vcl::TWideStringField>(DataSet, nullptr, FieldName);
    try {
        field->SetFieldKind(vcl::fkCalculated);
        field->SetSize(Size);
        field->SetDisplayLabel(DisplayLabel);
        // Attached last, so the data set receives a field whose kind, size and label are already
        // set.
        field->SetDataSet(DataSet);
    } catch (...) {
        // Nobody else has the pointer yet, so a field that could not be set up or attached is
        // freed here.
        delete field;
        throw;
    }
    return field;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TExpressionList

TExpressionList::~TExpressionList() {
    Clear();
}

rtl::TObject* TExpressionList::Items(Integer Index) const {
    // Tested while still signed: cast to size_t, -1 would become a huge position.
    if (Index < 0 || Index >= Count()) vcl::EListError::IndexError(Index);
    return FItems[static_cast<std::size_t>(Index)];
}

Integer TExpressionList::IndexOf(const rtl::TObject* AObject) const {
    auto it = std::find(FItems.begin(), FItems.end(), AObject);
    return it == FItems.end() ? -1 : static_cast<Integer>(it - FItems.begin());
}

// A second entry for the same object would make Clear free it twice. Add does not set an
// expression's FOwner, only the expression's constructor does; one added later by hand must be
// extracted before it is freed elsewhere.
Integer TExpressionList::Add(rtl::TObject* AObject) {
    if (!AObject) return -1;
    const Integer index = IndexOf(AObject);
    if (index >= 0) return index;
    FItems.push_back(AObject);
    return Count() - 1;
}

void TExpressionList::Extract(rtl::TObject* AObject) {
    const Integer index = IndexOf(AObject);
    if (index < 0) return;
    // Later objects move down one place, so indexes answered by Add go stale: after taking out 1
    // of 0, 1, 2, the object at 2 is found at 1.
    FItems.erase(FItems.begin() + index);
    // The cast also succeeds when called from ~TExpression, since the object is still a
    // TExpression there. Other held objects have no back pointer to clear.
    if (auto* expression = dynamic_cast<TExpression*>(AObject)) expression->FOwner = nullptr;
}

void TExpressionList::Clear() {
    // Each object is out of the list before it is freed, so that its destructor finds nothing to
    // take out.
    while (!FItems.empty()) {
        // The end is read afresh on each pass, so a destructor that takes further objects out of
        // the list does no harm.
        rtl::TObject* object = FItems.back();
        FItems.pop_back();
        delete object;
    }
}

// ---------------------------------------------------------------------------------------------
// Value accessors

rtl::TStringDynArray TAbstractValueAccessor::GetValues(const rtl::TStringDynArray& Names) {
    rtl::TStringDynArray values;
    values.reserve(Names.size());
    for (const String& name : Names) values.push_back(GetValue(name));
    return values;
}

String TXMLValueAccessor::GetValue(const String& Name) {
    return Element.GetAttribute(Name);
}

rtl::TStringDynArray TXMLValueAccessor::GetValues(const rtl::TStringDynArray& Names) {
    return Element.GetAttributes(Names);
}

void TXMLValueAccessor::SetValue(const String& Name, const String& Value) {
    Element.SetAttribute(Name, Value);
}

// Reads the row the reference stands on at this moment. A TReferenceLookupExpression sharing the
// reference moves that row with its Locate.
String TReferenceValueAccessor::GetValue(const String& Name) {
    return ValueText(FReference->GetFieldValue(Name));
}

void TReferenceValueAccessor::SetValue(const String&, const String&) {
    throw rtl::Exception(sNotSupported);
}

String TDataSetValueAccessor::GetValue(const String& Name) {
    vcl::TField* field = DataSet->FindField(FFieldPrefix + Name);
    return field ? ValueText(field->Value()) : String();
}

void TDataSetValueAccessor::SetValue(const String& Name, const String& Value) {
    vcl::TField* field = DataSet->FindField(FFieldPrefix + Name);
    // Left before EnsureEditing, so an unknown name does not change the data set's state.
    if (!field) return;
    EnsureEditing();
    SetFieldText(*field, Value);
}

void TDataSetValueAccessor::EnsureEditing() {
    const vcl::TDataSetState state = DataSet->State();
    // Every other state leads to Edit, the calculating one included; that is why the protected
    // accessor bypasses this for its own field.
    if (state != vcl::dsEdit && state != vcl::dsInsert) DataSet->Edit();
}

void TDataSetProtectedFieldAccessor::SetValue(const String& Name, const String& Value) {
    // Raises instead of answering nullptr, so the dereference below needs no test.
    vcl::TField* field = DataSet->FieldByName(Name);
    if (!rtl::SameText(Name, FFieldName)) EnsureEditing();
    SetFieldText(*field, Value);
}

TDataStoreValueAccessor::TDataStoreValueAccessor(ril::TNDataStore* ADataStore, Integer ARecordIndex)
    : DataStore(ADataStore), RecordIndex(ARecordIndex) {
    // A virtual call in a constructor never reaches a descendant's override; the qualified name
    // makes that plain. Descendants with their own GetRow use the TNoRow constructor instead.
    Row = TDataStoreValueAccessor::GetRow(ARecordIndex);
}

TDataStoreValueAccessor::TDataStoreValueAccessor(ril::TNDataStore* ADataStore, Integer ARecordIndex, TNoRow)
    : DataStore(ADataStore), RecordIndex(ARecordIndex) {}

ril::TNRowItems TDataStoreValueAccessor::GetRow(Integer Index) const {
    const auto row = DataStore->GetRow(Index);
    return ril::TNRowItems(row.begin(), row.end());
}

Integer TDataStoreValueAccessor::ColumnIndex(const String& Name) const {
    const Integer index = DataStore->GetFieldIndex(Name);
    // The bound is the row taken, not the store's present columns: a column beyond the items held
    // is reported as missing rather than read past the end. The sign is tested before the cast.
    rtl::Assert(index >= 0 && static_cast<std::size_t>(index) < Row.size(), sColumnNotFound + Name);
    return index;
}

String TDataStoreValueAccessor::GetValue(const String& Name) {
    return ValueText(Row[static_cast<std::size_t>(ColumnIndex(Name))]);
}

void TDataStoreValueAccessor::SetValue(const String&, const String&) {
    throw rtl::Exception(sNotSupported);
}

TDataStoreRowAccessor::TDataStoreRowAccessor(ril::TNDataStore* ADataStore, Integer ARecordIndex)
    : TDataStoreValueAccessor(ADataStore, ARecordIndex, TNoRow()) {
    // By now the object is a TDataStoreRowAccessor, so this call reaches its own GetRow and the
    // safe copy.
    Row = GetRow(ARecordIndex);
}

ril::TNRowItems TDataStoreRowAccessor::GetRow(Integer Index) const {
    return DataStore->GetSafeRow(Index);
}

void TDataStoreRowAccessor::SetValue(const String& Name, const String& Value) {
    // Kept as text whatever the column's type. GetValue answers that text at once, but text that
    // does not fit the column is noticed only in Save.
    Row[static_cast<std::size_t>(ColumnIndex(Name))] = Variant(Value);
}

void TDataStoreRowAccessor::Save() {
    // Hands over the whole row, not just the items written, at the position given to the
    // constructor. The store's rows must not have moved in between.
    DataStore->UpdateRow(RecordIndex, Row);
}

String TDataStoreParamsAccessor::GetValue(const String& Name) {
    const ril::TNParam* param = FDataStore->Params().Find(Name);
    return param ? param->AsString() : String();
}

void TDataStoreParamsAccessor::SetValue(const String& Name, const String& Value) {
    if (ril::TNParam* param = FDataStore->Params().Find(Name)) param->SetAsString(Value);
}

String TConstValueAccessor::GetValue(const String&) {
    return Value;
}

void TConstValueAccessor::SetValue(const String&, const String& AValue) {
    Value = AValue;
}

TStringValueAccessor::TStringValueAccessor(const String& Values, char Delimiter)
    : FValues(std::make_unique<rtl::TStringList>()) {
    // The delimiter must be set before the text is split: with ';', "A=1;B=2" gives two entries
    // and GetValue("B") answers "2".
    FValues->SetDelimiter(Delimiter);
    FValues->SetDelimitedText(Values);
}

String TStringValueAccessor::GetValue(const String& Name) {
    return FValues->Values(Name);
}

void TStringValueAccessor::SetValue(const String& Name, const String& Value) {
    FValues->SetValues(Name, Value);
}

// ---------------------------------------------------------------------------------------------
// Expressions

TExpression::TExpression(TExpressionList* Owner) : FOwner(Owner) {
    // The derived part is not built yet, so the list may only store the pointer here, not call
    // Evaluate.
    if (FOwner) FOwner->Add(this);
}

TExpression::~TExpression() {
    if (FOwner) FOwner->Extract(this);
}

Variant TValueExpression::Evaluate(TAbstractValueAccessor&, Int64) {
    return Value;
}

TFieldValueExpression::TFieldValueExpression(TExpressionList* Owner, const String& AFieldName)
    : TExpression(Owner), FieldName(AFieldName) {
    // The base has joined the owner list; raising here runs its destructor, which leaves it again.
    if (FieldName.empty()) throw ril::ENError(sNoFieldName, -1);
}

Variant TFieldValueExpression::Evaluate(TAbstractValueAccessor& Accessor, Int64) {
    // A Null field arrives as empty text, which is not a Null Variant, so a TCachedExpression
    // around this node does keep it.
    return Variant(Accessor.GetValue(FieldName));
}

Variant TFieldValueSignExpression::Evaluate(TAbstractValueAccessor& Accessor, Int64 RowID) {
    // "-2.50" gives -1; "abc" reads as 0 and gives 0.
    return Variant(
        static_cast<Integer>(ValueToAmount(TFieldValueExpression::Evaluate(Accessor, RowID)).Sign()));
}

Variant TFieldNotZeroExpression::Evaluate(TAbstractValueAccessor& Accessor, Int64 RowID) {
    const Currency amount = ValueToAmount(TFieldValueExpression::Evaluate(Accessor, RowID));
    return Variant(static_cast<Integer>(amount != Currency(0) ? 1 : 0));
}

TReferenceLookupExpression::TReferenceLookupExpression(TExpressionList* AOwner, const String& AFieldName,
                                                       const String& AKeyField, const String& ALookupField,
                                                       hostapi::IReferencePtr AReference)
    : TFieldValueExpression(AOwner, AFieldName),
      FReference(std::move(AReference)),
      FKeyField(AKeyField),
      FLookupField(ALookupField) {}

Variant TReferenceLookupExpression::Evaluate(TAbstractValueAccessor& Accessor, Int64 RowID) {
    Variant value = TFieldValueExpression::Evaluate(Accessor, RowID);
    // Answers the lookup field in its own type, Null included: a row that is found but has no
    // value does not fall back to the key.
    if (FReference->Locate(FKeyField, value)) return FReference->GetFieldValue(FLookupField);
    return value;
}

TCachedExpression::TCachedExpression(TExpressionList* Owner, TExpression* AExpression)
    : TExpression(Owner), FValue(rtl::Null()), FExpression(AExpression) {}

TCachedExpression::~TCachedExpression() {
    // The store's handler captures this object and must not outlive it. FDataStore is already
    // nullptr if the store went first.
    if (FDataStore) FDataStore->DeleteEvent(FStoreEventHandle);
}

Variant TCachedExpression::Evaluate(TAbstractValueAccessor& Accessor, Int64 RowID) {
    // The Null test matters beside the row id: after Reset FRowID is -1, and a caller may pass -1
    // too. The accessor is not compared, so another accessor with the same RowID gets the kept
    // value.
    if (RowID == FRowID && !FValue.IsNull()) return FValue;
    // Computed before anything is kept: a failure leaves no value standing for this row.
    Variant value = FExpression->Evaluate(Accessor, RowID);
    FRowID = RowID;
    FValue = value;
    return value;
}

void TCachedExpression::SetDataStore(ril::TNDataStore* DataStore) {
    if (DataStore == FDataStore) return;
    if (FDataStore) {
        // Also reached from inside the store's own destroying event, through StoreEvent.
        FDataStore->DeleteEvent(FStoreEventHandle);
        FStoreEventHandle = 0;
        FDataStore = nullptr;
    }
    if (DataStore) {
        FStoreEventHandle = DataStore->AddEvent(
            [this](ril::TNDataStore*, Integer Code, const std::vector<Integer>&) { StoreEvent(Code); }, 5);
        // Set only after AddEvent has succeeded; if it raises, the destructor finds no store and
        // removes no event that was never added.
        FDataStore = DataStore;
    }
    // Row ids of two stores may coincide, so a value from the former store must not answer for the
    // new one.
    Reset();
}

void TCachedExpression::StoreEvent(Integer Code) {
    if (Code == ril::sdeChanged)
        Reset();
    else if (Code == ril::sdeDestroying)
        SetDataStore(nullptr);
}

void TCachedExpression::Reset() {
    FRowID = -1;
    FValue = rtl::Null();
}

Variant TCurrencyBinaryExpression::Evaluate(TAbstractValueAccessor& Accessor, Int64 RowID) {
    const Currency left = ValueToAmount(LeftExpression->Evaluate(Accessor, RowID));
    const Currency right = ValueToAmount(RightExpression->Evaluate(Accessor, RowID));
    // For an addition, "1.5" and empty text give 1.5 + 0, answered as "1.5". Both operands are
    // evaluated before Operate, so OR and AND do not short-circuit.
    return Variant(rtl::CurrToStr(Operate(left, right)));
}

Currency TCurrAdditionExpression::Operate(Currency Value1, Currency Value2) {
    return Value1 + Value2;
}

Currency TCurrSubstractionExpression::Operate(Currency Value1, Currency Value2) {
    return Value1 - Value2;
}

Currency TCurrencyCompareExpression::Operate(Currency Value1, Currency Value2) {
    // The -1 for "below" is not true to OR and AND: comparing 2 with 5 gives -1, which both read
    // as false.
    return Currency(Value1 > Value2 ? 1 : (Value1 < Value2 ? -1 : 0));
}

Currency TBooleanORExpression::Operate(Currency Value1, Currency Value2) {
    // A sum of truth values is no longer one: 1 + 1 = 2 counts as false here.
    return Currency(Value1 == Currency(1) || Value2 == Currency(1) ? 1 : 0);
}

Currency TBooleanANDExpression::Operate(Currency Value1, Currency Value2) {
    return Currency(Value1 == Currency(1) && Value2 == Currency(1) ? 1 : 0);
}

Variant TStringBinaryExpression::Evaluate(TAbstractValueAccessor& Accessor, Int64 RowID) {
    const String left = ValueText(LeftExpression->Evaluate(Accessor, RowID));
    const String right = ValueText(RightExpression->Evaluate(Accessor, RowID));
    // Operands are not read as amounts: adding "1" and "2" as strings gives "12", and "1.50" keeps
    // its last zero.
    return Variant(Operate(left, right));
}

String TStringAdditionExpression::Operate(const String& A, const String& B) {
    return A + B;
}

// ---------------------------------------------------------------------------------------------
// Calculated fields

void TCalculator::Evaluate(TCalcField& Field, TAbstractValueAccessor& Accessor, Int64 RowID) {
    // The expression finishes before SetValue starts, so one that raises leaves the target as it
    // was.
    Accessor.SetValue(Field.FieldName, ValueText(Expression->Evaluate(Accessor, RowID)));
}

TCalcField::TCalcField(const String& AFieldName, const String& AFieldCaption, TExpression* AExpression)
    : FieldName(AFieldName),
      Fieldcaption(AFieldCaption),
      FCalculator(std::make_unique<TCalculator>(AExpression)) {}

void TCalcField::Evaluate(TAbstractValueAccessor& Accessor, Int64 RowID) {
    FCalculator->Evaluate(*this, Accessor, RowID);
}

// The handler a TAutoCalcField installs: recognisable, so that the chain can be walked.
struct TAutoCalcField::TChainLink {
    TAutoCalcField* Field;
    void operator()(vcl::TDataSet* DataSet) const { Field->OnCalcFields(DataSet); }
};

// Hears of the data set's destruction, so that the field never touches a data set that has gone.
class TAutoCalcField::TDataSetWatch : public vcl::TComponent {
public:
    TDataSetWatch(TAutoCalcField* Field, vcl::TDataSet* DataSet)
        : vcl::TComponent(nullptr), FField(Field), FDataSet(DataSet) {
        FDataSet->FreeNotification(this);
    }
    ~TDataSetWatch() override {
        if (FDataSet) RemoveFreeNotification(FDataSet);
    }

protected:
    void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override {
        vcl::TComponent::Notification(AComponent, Operation);
        if (Operation == vcl::opRemove && AComponent == FDataSet) {
            // Both pointers go: this one so that the watch's destructor does not unsubscribe from
            // a dying data set, the field's so that its destructor leaves the chain alone.
            FDataSet = nullptr;
            FField->FDataSet = nullptr;
        }
    }

private:
    TAutoCalcField* FField;
    vcl::TDataSet* FDataSet;
};

TAutoCalcField::TAutoCalcField(ril::TNDataSet* DataSet, const String& AFieldName, const String& AFieldCaption,
                               TExpression* AExpression)
    : TCalcField(AFieldName, AFieldCaption, AExpression), FDataSet(DataSet) {
    // Comes first because it raises for an open data set or a duplicate name, when no handler has
    // been replaced yet.
    AddCalculableField(DataSet, AFieldName, AFieldCaption, 255);
    FWatch = std::make_unique<TDataSetWatch>(this, DataSet);
    // With handler H, then fields A and B added in turn, the data set calls B, B holds A and A
    // holds H.
    FOnCalcFields = std::move(DataSet->OnCalcFields);
    DataSet->OnCalcFields = TChainLink{this};
}

TAutoCalcField::~TAutoCalcField() {
    // The calculated field itself stays with the data set, which owns it; only the handler is
    // taken out below.
    if (!FDataSet) return;
    // Walk the chain from the data set's handler: the link that calls this field takes what this
    // field chained. A handler that is no link ends the walk (it is not ours to change).
    vcl::TDataSetNotifyEvent* slot = &FDataSet->OnCalcFields;
    // slot is the place holding a handler, so the head and the middle of the chain are treated
    // alike. Taking A out of B, A, H: the first link is B, slot moves to B's FOnCalcFields, finds
    // A there and receives H, leaving B, H.
    while (*slot) {
        const TChainLink* link = slot->target<TChainLink>();
        if (!link) break;
        if (link->Field == this) {
            *slot = std::move(FOnCalcFields);
            // The assignment has destroyed the handler that link pointed into, so link must not be
            // read again.
            break;
        }
        slot = &link->Field->FOnCalcFields;
    }
}

void TAutoCalcField::OnCalcFields(vcl::TDataSet* DataSet) {
    {
        TDataSetProtectedFieldAccessor accessor(DataSet, FieldName);
        // Without a data set the row id is -1, which a freshly reset cache does not mistake for a
        // kept row.
        Evaluate(accessor, FDataSet ? FDataSet->GetRowID() : -1);
    }
    // Runs after this field is written, so older handlers can read its value. In turn, this
    // field's expression reads fields of older links before those have run for the record, and if
    // it raises they do not run.
    if (FOnCalcFields) FOnCalcFields(DataSet);
}

}  // namespace mub2
