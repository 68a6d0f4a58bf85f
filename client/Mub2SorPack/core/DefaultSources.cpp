/*
 * Fills identifier fields of a data set's current record or of an XML element with defaults,
 * leaving alone a field that already holds a non-zero integer. The setters wrap the target in an
 * accessor, pair it with a source accessor and hand both to one copy rule, which asks the source
 * only when the target field is empty. Most sources look their value up in the client or expense
 * module at that moment, so those global modules must exist by then. The financing-source setters
 * also depend on a system parameter. The remaining helpers rename grant fields in a name=value
 * list or in a text.
 */
#include "Mub2SorPack/core/DefaultSources.h"

#include "Mub2SorPack/core/Client_DM.h"
#include "Mub2SorPack/core/Expense_DM.h"
#include "rtl/SysUtils.h"
#include "sorpack/SysDM.h"

namespace mub2 {

namespace {

const char* const cFinSourceOptionKey = "budget.finsource.setdefault";

TClientDM& Client() {
    // Raises an error that names the needed module instead of dereferencing a null pointer.
    if (!ClientDM) throw rtl::EAssertionFailed("The default grant needs the client module (ClientDM)");
    return *ClientDM;
}

TExpenseDM& Expense() {
    if (!ExpenseDM) throw rtl::EAssertionFailed("The default codes need the expense module (ExpenseDM)");
    return *ExpenseDM;
}

sor::TSysDM& Sys() {
    if (!sor::SysDM) throw rtl::EAssertionFailed("The defaults need the system module (SysDM)");
    return *sor::SysDM;
}

// The value reads as no 64-bit integer other than 0.
bool IsEmptyValue(const String& Value) {
    Int64 number = 0;
    // Text that does not parse counts as empty too: "", "0" and "abc" get overwritten, while "15"
    // and "-3" stay.
    return !rtl::TryStrToInt64(Value, number) || number == 0;
}

// The copy rule: an empty FieldName of Target takes Source's value.
void FillWhenEmpty(TAbstractValueAccessor& Target, TAbstractValueAccessor& Source, const String& FieldName) {
    if (IsEmptyValue(Target.GetValue(FieldName))) Target.SetValue(FieldName, Source.GetValue(FieldName));
}

// The copy rule from a getter into a data set's current record or an element.
template <class TGetter, class TArg>
void FillFromGetter(vcl::TDataSet* DataSet, const String& FieldName, const TArg& Arg) {
    TDataSetValueAccessor target(DataSet);
    TGetter getter(Arg);
    FillWhenEmpty(target, getter, FieldName);
}

// The first argument's type picks the overload; callers name only TGetter, and TArg is deduced.
template <class TGetter, class TArg>
void FillFromGetter(const xml::TXMLElement& Element, const String& FieldName, const TArg& Arg) {
    TXMLValueAccessor target(Element);
    TGetter getter(Arg);
    FillWhenEmpty(target, getter, FieldName);
}

// The financing-source rule with a source accessor of its own.
template <class TTarget, class TSource>
void FinSourceFrom(TTarget&& Target, TSource&& Source, const String& FieldName) {
    // Target and Source are named here, so temporaries passed by callers bind to the non-const
    // references of the accessor overload. They live until the caller's full statement ends.
    SetDefaultFinSource(Target, Source, FieldName);
}

Int64 CurBudgetID() {
    return Sys().CurBudgetID();
}

}  // namespace

// ---- Getters ----

void TDefaultValueGetter::SetValue(const String& /*Name*/, const String& /*Value*/) {}

// The name is ignored because the getter serves one value, whatever the target field is called. A
// default of 0 is written as "0", which still counts as empty, so a later call looks it up again.
String TPurposefulGrantGetter::GetValue(const String& /*Name*/) {
    return rtl::IntToStr(Client().GetDefPurposefulGrant(FBudgetID));
}

String TIndustryCodeGetter::GetValue(const String& /*Name*/) {
    return rtl::IntToStr(Expense().GetDefIndustryCode(FBudgetID));
}

String TGrantInvestmentGetter::GetValue(const String& /*Name*/) {
    return rtl::IntToStr(Expense().GetDefGrantInvestment(FBudgetID));
}

String TFinSourceGetter::GetValue(const String& /*Name*/) {
    return rtl::IntToStr(Expense().GetFinSource(FEstimate_ID));
}

// Unlike the estimate-based getter, this one asks the client module, keyed by the code text.
String TIncFinSourceGetter::GetValue(const String& /*Name*/) {
    return rtl::IntToStr(Client().GetFinSource(FKDTValue));
}

// ---- The rule ----

bool FinSourceOption() {
    // Only the exact text "1" switches the rule on.
    return Sys().GetSysParamValue(cFinSourceOptionKey, true, "0") == "1";
}

void SetDefaultFinSource(TAbstractValueAccessor& Target, TAbstractValueAccessor& Source,
                         const String& FieldName) {
    // The option is tested first, so while it is off neither accessor is read or written and the
    // getter's module is not needed.
    if (FinSourceOption()) FillWhenEmpty(Target, Source, FieldName);
}

void SetDefaultPurposefulGrant(vcl::TDataSet* DataSet, const String& FieldName, Int64 BudgetID) {
    FillFromGetter<TPurposefulGrantGetter>(DataSet, FieldName, BudgetID);
}

void SetDefaultPurposefulGrant(const xml::TXMLElement& Element, const String& FieldName, Int64 BudgetID) {
    FillFromGetter<TPurposefulGrantGetter>(Element, FieldName, BudgetID);
}

void SetDefaultIndustryCode(vcl::TDataSet* DataSet, const String& FieldName, Int64 BudgetID) {
    FillFromGetter<TIndustryCodeGetter>(DataSet, FieldName, BudgetID);
}

void SetDefaultIndustryCode(const xml::TXMLElement& Element, const String& FieldName, Int64 BudgetID) {
    FillFromGetter<TIndustryCodeGetter>(Element, FieldName, BudgetID);
}

void SetDefaultGrantInvestment(vcl::TDataSet* DataSet, const String& FieldName, Int64 BudgetID) {
    FillFromGetter<TGrantInvestmentGetter>(DataSet, FieldName, BudgetID);
}

void SetDefaultGrantInvestment(const xml::TXMLElement& Element, const String& FieldName, Int64 BudgetID) {
    FillFromGetter<TGrantInvestmentGetter>(Element, FieldName, BudgetID);
}

void ReplacePurposefulGrantInList(rtl::TStrings& List, const String& OldName, const String& NewName) {
    const Integer index = List.IndexOfName(OldName);
    if (index < 0) return;
    // The value must be read before the old entry goes, and deleting by index relies on the new
    // entry landing behind it. With "A=5", "B=7", renaming A to C leaves "B=7", "C=5". Only the
    // first match is renamed.
    List.Add(NewName + "=" + List.ValueFromIndex(index));
    List.Delete(index);
}

// ---- Expense ----

void SetDefaultFinSource(vcl::TDataSet* DataSet, Int64 Estimate_ID) {
    FinSourceFrom(TDataSetValueAccessor(DataSet), TFinSourceGetter(Estimate_ID), "FSR_ID");
}

void SetDefaultFinSource(const xml::TXMLElement& Element, Int64 Estimate_ID) {
    FinSourceFrom(TXMLValueAccessor(Element), TFinSourceGetter(Estimate_ID), "FSR_ID");
}

void SetDefaultExpPurposefulGrant(vcl::TDataSet* DataSet) {
    // The current budget is read before the field is checked, so the system module is needed even
    // when the field is already filled.
    SetDefaultPurposefulGrant(DataSet, "PURPOSEFULGRANT_ID", CurBudgetID());
}

void SetDefaultExpPurposefulGrant(const xml::TXMLElement& Element) {
    SetDefaultPurposefulGrant(Element, "PURPOSEFULGRANT_ID", CurBudgetID());
}

// ---- Income ----

void SetDefaultFinSource(vcl::TDataSet* DataSet, const String& KDTCode, const String& Prefix) {
    // The prefix goes directly before the field name: "X_" gives "X_FSD_ID", an empty prefix plain
    // "FSD_ID".
    FinSourceFrom(TDataSetValueAccessor(DataSet), TIncFinSourceGetter(KDTCode), Prefix + "FSD_ID");
}

void SetDefaultFinSource(const xml::TXMLElement& Element, const String& KDTCode, const String& Prefix) {
    FinSourceFrom(TXMLValueAccessor(Element), TIncFinSourceGetter(KDTCode), Prefix + "FSD_ID");
}

void SetDefaultIncPurposefulGrant(vcl::TDataSet* DataSet) {
    SetDefaultPurposefulGrant(DataSet, "PURPOSEFULGRANTD_ID", CurBudgetID());
}

void SetDefaultIncPurposefulGrant(const xml::TXMLElement& Element) {
    SetDefaultPurposefulGrant(Element, "PURPOSEFULGRANTD_ID", CurBudgetID());
}

String ReplaceIncPurposefulGrantName(const String& Text, const String& FieldName) {
    // This is a case-sensitive plain text replacement, so FieldName is also replaced inside longer
    // names: with "G_ID", the text "XG_ID" becomes "XPURPOSEFULGRANTD_ID".
    return rtl::StringReplace(Text, FieldName, "PURPOSEFULGRANTD_ID", {rtl::rfReplaceAll});
}

// ---- Source ----

void SetDefaultFinSource(vcl::TDataSet* DataSet) {
    // The source is built from a fixed "1", so no estimate or code is needed; the system parameter
    // still decides whether it applies.
    FinSourceFrom(TDataSetValueAccessor(DataSet), TConstValueAccessor("1"), "FSI_ID");
}

void SetDefaultFinSource(const xml::TXMLElement& Element) {
    FinSourceFrom(TXMLValueAccessor(Element), TConstValueAccessor("1"), "FSI_ID");
}

void SetDefaultSrcPurposefulGrant(vcl::TDataSet* DataSet) {
    SetDefaultPurposefulGrant(DataSet, "PURPOSEFULGRANTI_ID", CurBudgetID());
}

void SetDefaultSrcPurposefulGrant(const xml::TXMLElement& Element) {
    SetDefaultPurposefulGrant(Element, "PURPOSEFULGRANTI_ID", CurBudgetID());
}

String ReplaceSrcPurposefulGrantName(const String& Text, const String& FieldName) {
    return rtl::StringReplace(Text, FieldName, "PURPOSEFULGRANTI_ID", {rtl::rfReplaceAll});
}

}  // namespace mub2
