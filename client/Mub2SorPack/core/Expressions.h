// Expressions: one way to read and write named values whatever holds them (value accessors), small
// expression trees that compute a value from named values, and calculated fields that write an
// expression's result into a field.
//
// Value accessors. GetValue(Name) and SetValue(Name, Value) over
//   TXMLValueAccessor          an XML element's attributes (absent: empty);
//   TReferenceValueAccessor    the current row of a host reference (read only: "Not supported");
//   TDataSetValueAccessor      the fields of a data set's current record, named FieldPrefix + Name
//                              (absent: empty, a write does nothing); a write puts the data set into
//                              edit unless it is editing or inserting;
//   TDataSetProtectedFieldAccessor
//                              as TDataSetValueAccessor, but writing its own calculated field does
//                              not put the data set into edit, so that it serves inside the data set's
//                              calculation event; a write to a field the data set lacks raises;
//   TDataStoreValueAccessor    the items of one data-store row, taken when the accessor is made
//                              (read only: "Not supported"); a name that is no column raises
//                              rtl::EAssertionFailed "Не найдена колонка <Name>";
//   TDataStoreRowAccessor      a copy of one data-store row, written in the copy; Save writes the
//                              copy back into the store;
//   TDataStoreParamsAccessor   a data store's parameters (absent: empty, a write does nothing);
//   TConstValueAccessor        one constant for every name;
//   TStringValueAccessor       a name=value list read from delimited text (rtl::TStringList's
//                              reading, which also splits at blanks outside quotes); writing the
//                              empty text removes the entry.
// All values travel as text, and a value gives the same text whatever holds it: numbers with ".",
// dates in the server's form ("2026-03-15", "2026-03-15T10:30:00"), not the display formats (the
// screen form of a date stays the field's DisplayText). So values copied from a data set, a store
// row or a reference into XML, requests or profile keys read as the server writes them, and a row
// accessor's copy reads back into its store. A date field of a data set takes the server's date
// text as well as the screen form. Field and column names compare ignoring ASCII case.
//
// Expressions. Evaluate(Accessor, RowID) answers a Variant. Amounts are read from the text of an
// operand's result through rtl::StrToCurrDef: text that is no number (the empty text and Null
// included) counts as 0, and "." is the decimal separator whatever the locale; results of amount
// operations are the text of the amount (rtl::CurrToStr: "1.5", "-1", "0"). Truth values are the
// amounts 1 and 0; OR and AND take only exactly 1 as true.
//
// Ownership. An expression is made with an owner list (TExpressionList, or none) and adds itself to
// it; the list frees what it holds when it is cleared or destroyed, the last added first. An
// expression freed on its own, or one whose construction fails, leaves its owner list. Binary nodes,
// cached expressions and calculators only refer to their sub-expressions, which must outlive them.
//
// Calculated fields. TCalcField evaluates its expression and writes the result as text through the
// accessor, into the field of its name. TAutoCalcField adds a calculated text field to a data set
// (which must be closed) and computes it in the data set's OnCalcFields, then runs the handler that
// was installed before it; several of them on one data set form a chain, the last made running
// first. A TAutoCalcField that is destroyed takes itself out of that chain and gives the data set
// back what it chained, so no handler is left pointing at it; when the data set goes first, nothing
// is touched.
//
// TCachedExpression keeps its inner expression's last value for one row id; it follows a data store
// set with SetDataStore: the store's change event (code 0) makes the next evaluation compute again,
// its going away (code 3) detaches it. A Null value is never kept.
#pragma once

#include <memory>
#include <vector>

#include "hostapi/HostIntf.h"
#include "rilpack/NDataSet.h"
#include "rilpack/NDataStore.h"
#include "rtl/Classes.h"
#include "rtl/Currency.h"
#include "rtl/Types.h"
#include "rtl/Variant.h"
#include "vcl/DB.h"
#include "xml/XMLDoc.h"

namespace mub2 {

using rtl::Currency;
using rtl::Int64;
using rtl::Integer;
using rtl::String;
using rtl::Variant;

class TExpression;

// The owner of expressions and calculated fields: it frees the objects it holds.
class TExpressionList {
public:
    TExpressionList() = default;
    TExpressionList(const TExpressionList&) = delete;
    TExpressionList& operator=(const TExpressionList&) = delete;
    ~TExpressionList();

    Integer Count() const { return static_cast<Integer>(FItems.size()); }
    // vcl::EListError outside 0 .. Count() - 1.
    rtl::TObject* Items(Integer Index) const;
    // -1 when the object is not held.
    Integer IndexOf(const rtl::TObject* AObject) const;
    // Takes the object over (nothing for nullptr or an object already held); answers its index.
    Integer Add(rtl::TObject* AObject);
    // Hands the object back without freeing it; nothing when it is not held.
    void Extract(rtl::TObject* AObject);
    // Frees every object, the last added first.
    void Clear();

private:
    std::vector<rtl::TObject*> FItems;
};

// ---------------------------------------------------------------------------------------------
// Value accessors

class TAbstractValueAccessor : public rtl::TObject {
public:
    virtual String GetValue(const String& Name) = 0;
    virtual void SetValue(const String& Name, const String& Value) = 0;
    // GetValue of each name, in order; a source that reads several values faster at once says so.
    virtual rtl::TStringDynArray GetValues(const rtl::TStringDynArray& Names);
};

class TXMLValueAccessor : public TAbstractValueAccessor {
public:
    explicit TXMLValueAccessor(xml::TXMLElement AElement) : Element(std::move(AElement)) {}
    String GetValue(const String& Name) override;
    rtl::TStringDynArray GetValues(const rtl::TStringDynArray& Names) override;
    void SetValue(const String& Name, const String& Value) override;

    xml::TXMLElement Element;
};

class TReferenceValueAccessor : public TAbstractValueAccessor {
public:
    explicit TReferenceValueAccessor(hostapi::IReferencePtr AReference) : FReference(std::move(AReference)) {}
    // The field of the reference's current row as text (Null: empty).
    String GetValue(const String& Name) override;
    // rtl::Exception "Not supported".
    void SetValue(const String& Name, const String& Value) override;

protected:
    hostapi::IReferencePtr FReference;
};

class TDataSetValueAccessor : public TAbstractValueAccessor {
public:
    TDataSetValueAccessor(vcl::TDataSet* ADataSet, const String& FieldPrefix = String())
        : DataSet(ADataSet), FFieldPrefix(FieldPrefix) {}
    String GetValue(const String& Name) override;
    void SetValue(const String& Name, const String& Value) override;

    vcl::TDataSet* DataSet;

protected:
    // Puts the data set into edit unless it is editing or inserting.
    void EnsureEditing();

    String FFieldPrefix;
};

class TDataSetProtectedFieldAccessor : public TDataSetValueAccessor {
public:
    TDataSetProtectedFieldAccessor(vcl::TDataSet* ADataSet, const String& AFieldName)
        : TDataSetValueAccessor(ADataSet), FFieldName(AFieldName) {}
    // The field Name (EDatabaseError "Field 'Name' not found" when the data set has none) takes
    // Value; any field but FFieldName puts the data set into edit first.
    void SetValue(const String& Name, const String& Value) override;

protected:
    String FFieldName;
};

class TDataStoreValueAccessor : public TAbstractValueAccessor {
public:
    // Takes the row at ARecordIndex at once (vcl::EListError for a position that is no row).
    TDataStoreValueAccessor(ril::TNDataStore* ADataStore, Integer ARecordIndex);
    // The item in column Name as wire text; rtl::EAssertionFailed "Не найдена колонка <Name>" when
    // the store has no such column.
    String GetValue(const String& Name) override;
    // rtl::Exception "Not supported".
    void SetValue(const String& Name, const String& Value) override;

    ril::TNDataStore* DataStore;
    ril::TNRowItems Row;
    Integer RecordIndex;

protected:
    // Makes the accessor without taking a row: a descendant takes it through its own GetRow.
    struct TNoRow {};
    TDataStoreValueAccessor(ril::TNDataStore* ADataStore, Integer ARecordIndex, TNoRow);
    // The row as the accessor keeps it.
    virtual ril::TNRowItems GetRow(Integer Index) const;
    // Position of the column; rtl::EAssertionFailed "Не найдена колонка <Name>" when absent.
    Integer ColumnIndex(const String& Name) const;
};

class TDataStoreRowAccessor : public TDataStoreValueAccessor {
public:
    TDataStoreRowAccessor(ril::TNDataStore* ADataStore, Integer ARecordIndex);
    // Sets the item of column Name in the accessor's copy of the row; a name that is no column
    // raises rtl::EAssertionFailed "Не найдена колонка <Name>".
    void SetValue(const String& Name, const String& Value) override;
    // Writes the copy back with the store's UpdateRow (which converts the texts to the field types
    // and raises, leaving the store row as it was, when one does not convert).
    void Save();

protected:
    // The store's safe copy of the row.
    ril::TNRowItems GetRow(Integer Index) const override;
};

class TDataStoreParamsAccessor : public TAbstractValueAccessor {
public:
    explicit TDataStoreParamsAccessor(ril::TNDataStore* DataStore) : FDataStore(DataStore) {}
    String GetValue(const String& Name) override;
    // Sets an existing parameter; a missing one is not created.
    void SetValue(const String& Name, const String& Value) override;

protected:
    ril::TNDataStore* FDataStore;
};

class TConstValueAccessor : public TAbstractValueAccessor {
public:
    explicit TConstValueAccessor(String AValue) : Value(std::move(AValue)) {}
    String GetValue(const String& Name) override;
    void SetValue(const String& Name, const String& AValue) override;

    String Value;
};

class TStringValueAccessor : public TAbstractValueAccessor {
public:
    TStringValueAccessor(const String& Values, char Delimiter);
    String GetValue(const String& Name) override;
    void SetValue(const String& Name, const String& Value) override;

    const rtl::TStringList& Values() const { return *FValues; }

protected:
    std::unique_ptr<rtl::TStringList> FValues;
};

// ---------------------------------------------------------------------------------------------
// Expressions

class TExpression : public rtl::TObject {
public:
    explicit TExpression(TExpressionList* Owner);
    ~TExpression() override;

    virtual Variant Evaluate(TAbstractValueAccessor& Accessor, Int64 RowID) = 0;

    // The owner list; none once the list has handed the expression back.
    TExpressionList* Owner() const { return FOwner; }

private:
    friend class TExpressionList;
    TExpressionList* FOwner;
};

class TValueExpression : public TExpression {
public:
    TValueExpression(TExpressionList* Owner, Variant AValue) : TExpression(Owner), Value(std::move(AValue)) {}
    Variant Evaluate(TAbstractValueAccessor& Accessor, Int64 RowID) override;

    Variant Value;
};

class TFieldValueExpression : public TExpression {
public:
    // ril::ENError "Не указано имя поля" (code -1) for an empty name.
    TFieldValueExpression(TExpressionList* Owner, const String& AFieldName);
    // The accessor's value of FieldName, as a text Variant.
    Variant Evaluate(TAbstractValueAccessor& Accessor, Int64 RowID) override;

    String FieldName;
};

// 1, 0 or -1 (an Integer Variant): the sign of the value read as an amount.
class TFieldValueSignExpression : public TFieldValueExpression {
public:
    using TFieldValueExpression::TFieldValueExpression;
    Variant Evaluate(TAbstractValueAccessor& Accessor, Int64 RowID) override;
};

// 1 when the value read as an amount is not 0, else 0 (an Integer Variant).
class TFieldNotZeroExpression : public TFieldValueExpression {
public:
    using TFieldValueExpression::TFieldValueExpression;
    Variant Evaluate(TAbstractValueAccessor& Accessor, Int64 RowID) override;
};

// The reference's AKeyField row of the field's value gives its ALookupField; a value the reference
// does not hold is answered itself.
class TReferenceLookupExpression : public TFieldValueExpression {
public:
    TReferenceLookupExpression(TExpressionList* AOwner, const String& AFieldName, const String& AKeyField,
                               const String& ALookupField, hostapi::IReferencePtr AReference);
    Variant Evaluate(TAbstractValueAccessor& Accessor, Int64 RowID) override;

protected:
    hostapi::IReferencePtr FReference;
    String FKeyField;
    String FLookupField;
};

class TCachedExpression : public TExpression {
public:
    TCachedExpression(TExpressionList* Owner, TExpression* AExpression);
    // Leaves its store.
    ~TCachedExpression() override;

    // The kept value when RowID is the row it was computed for; otherwise the inner expression's
    // value, kept for RowID unless it is Null. A failed evaluation keeps nothing.
    Variant Evaluate(TAbstractValueAccessor& Accessor, Int64 RowID) override;
    // Follows another store (none: no store); forgets the kept value.
    void SetDataStore(ril::TNDataStore* DataStore);
    ril::TNDataStore* DataStore() const { return FDataStore; }

protected:
    Variant FValue;
    ril::TNDataStore* FDataStore = nullptr;
    Int64 FRowID = -1;
    TExpression* FExpression;
    Integer FStoreEventHandle = 0;

private:
    void StoreEvent(Integer Code);
    void Reset();
};

class TBinaryExpression : public TExpression {
public:
    TBinaryExpression(TExpressionList* Owner, TExpression* ALeftExpression, TExpression* ARightExpression)
        : TExpression(Owner), LeftExpression(ALeftExpression), RightExpression(ARightExpression) {}

    TExpression* LeftExpression;
    TExpression* RightExpression;
};

// Evaluates the left, then the right operand, reads both as amounts and answers the text of
// Operate's amount.
class TCurrencyBinaryExpression : public TBinaryExpression {
public:
    using TBinaryExpression::TBinaryExpression;
    Variant Evaluate(TAbstractValueAccessor& Accessor, Int64 RowID) override;
    virtual Currency Operate(Currency Value1, Currency Value2) = 0;
};

// Value1 + Value2 (rtl::EOverflow beyond the range of amounts).
class TCurrAdditionExpression : public TCurrencyBinaryExpression {
public:
    using TCurrencyBinaryExpression::TCurrencyBinaryExpression;
    Currency Operate(Currency Value1, Currency Value2) override;
};

// Value1 - Value2 (rtl::EOverflow beyond the range of amounts).
class TCurrSubstractionExpression : public TCurrencyBinaryExpression {
public:
    using TCurrencyBinaryExpression::TCurrencyBinaryExpression;
    Currency Operate(Currency Value1, Currency Value2) override;
};

// 1 when Value1 > Value2, 0 when equal, -1 when below.
class TCurrencyCompareExpression : public TCurrencyBinaryExpression {
public:
    using TCurrencyBinaryExpression::TCurrencyBinaryExpression;
    Currency Operate(Currency Value1, Currency Value2) override;
};

// 1 when either value is exactly 1, else 0.
class TBooleanORExpression : public TCurrencyBinaryExpression {
public:
    using TCurrencyBinaryExpression::TCurrencyBinaryExpression;
    Currency Operate(Currency Value1, Currency Value2) override;
};

// 1 when both values are exactly 1, else 0.
class TBooleanANDExpression : public TCurrencyBinaryExpression {
public:
    using TCurrencyBinaryExpression::TCurrencyBinaryExpression;
    Currency Operate(Currency Value1, Currency Value2) override;
};

// Both operands as text (Null: empty), Operate's text as a text Variant.
class TStringBinaryExpression : public TBinaryExpression {
public:
    using TBinaryExpression::TBinaryExpression;
    Variant Evaluate(TAbstractValueAccessor& Accessor, Int64 RowID) override;
    virtual String Operate(const String& A, const String& B) = 0;
};

// A followed by B.
class TStringAdditionExpression : public TStringBinaryExpression {
public:
    using TStringBinaryExpression::TStringBinaryExpression;
    String Operate(const String& A, const String& B) override;
};

// ---------------------------------------------------------------------------------------------
// Calculated fields

class TCalcField;

class TCalculator : public rtl::TObject {
public:
    explicit TCalculator(TExpression* AExpression) : Expression(AExpression) {}
    // Evaluates the expression and writes its text (Null: empty) into the accessor's value named
    // after the field.
    void Evaluate(TCalcField& Field, TAbstractValueAccessor& Accessor, Int64 RowID);

    TExpression* Expression;
};

class TCalcField : public rtl::TObject {
public:
    TCalcField(const String& AFieldName, const String& AFieldCaption, TExpression* AExpression);
    void Evaluate(TAbstractValueAccessor& Accessor, Int64 RowID);

    TCalculator* Calculator() const { return FCalculator.get(); }

    String FieldName;
    String Fieldcaption;

private:
    std::unique_ptr<TCalculator> FCalculator;
};

class TAutoCalcField : public TCalcField {
public:
    // Adds the calculated text field AFieldName (255 characters, labelled AFieldCaption) to the data
    // set, which must be closed (EDatabaseError otherwise, and for a name the data set already has),
    // and installs itself as the data set's OnCalcFields in front of the handler it had.
    TAutoCalcField(ril::TNDataSet* DataSet, const String& AFieldName, const String& AFieldCaption,
                   TExpression* AExpression);
    // Takes itself out of the data set's chain of calculation handlers.
    ~TAutoCalcField() override;

    // Computes the field for the record the data set calculates, then runs the previous handler.
    void OnCalcFields(vcl::TDataSet* DataSet);

    // The data set; none once it has gone.
    ril::TNDataSet* DataSet() const { return FDataSet; }

protected:
    vcl::TDataSetNotifyEvent FOnCalcFields;

private:
    struct TChainLink;
    class TDataSetWatch;
    friend class TDataSetWatch;

    ril::TNDataSet* FDataSet;
    std::unique_ptr<TDataSetWatch> FWatch;
};

}  // namespace mub2
