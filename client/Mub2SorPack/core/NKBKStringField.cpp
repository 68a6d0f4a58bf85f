/*
 * Computes the text of calculated code fields from another field of the same record.
 * CalcLookupValue is the entry point and hands over to the virtual Calculate; each override reads
 * SourceText and stores the result with SetAsString. An empty source is stored as it is, so no
 * mask or padding turns a missing code into zeros.
 */
#include "Mub2SorPack/core/NKBKStringField.h"

#include "Mub2SorPack/core/BudgetCodeEdits.h"
#include "Mub2SorPack/core/BudgetCodeUtils.h"
#include "Mub2SorPack/core/Expense_DM.h"
#include "sorpack/SysDM.h"
#include "vcl/TypInfo.h"

namespace mub2 {

namespace {

void RegisterNKBKStringFieldProps() {
    vcl::RegisterPropInfo(vcl::StringProp<TNKBKStringFieldBase>(
        "CodeName", [](TNKBKStringFieldBase& f) { return f.CodeName(); },
        [](TNKBKStringFieldBase& f, const String& v) { f.SetCodeName(v); }));
}

// The budget of the record: its BUDGET_ID, the current budget when that is 0 or missing.
rtl::Int64 RecordBudget(const vcl::TDataSet& DataSet) {
    // FindField gives nullptr for an absent field, where FieldByName would raise; absence and 0
    // both lead to the current budget.
    const vcl::TField* field = DataSet.FindField("BUDGET_ID");
    const rtl::Int64 budget = field ? field->AsLargeInt() : 0;
    if (budget != 0) return budget;
    return sor::SysDM ? sor::SysDM->CurBudgetID() : 0;
}

}  // namespace

TNKBKStringFieldBase::TNKBKStringFieldBase(vcl::TComponent* AOwner) : vcl::TWideStringField(AOwner) {
    // The static initialiser registers CodeName once, when the first field of whichever derived
    // class is constructed; later constructions skip it.
    static const bool registered = (RegisterNKBKStringFieldProps(), true);
    (void)registered;
}

void TNKBKStringFieldBase::Bind(bool) {}

void TNKBKStringFieldBase::CalcLookupValue() {
    Calculate();
}

String TNKBKStringFieldBase::SourceText() const {
    return DataSet()->FieldByName(KeyFields())->AsString();
}

void TNKBKStringField::Calculate() {
    const String code = SourceText();
    SetAsString(code.empty() ? code : GetFormattedCode(CodeName(), code));
}

void TNKBKStringFieldEx::Calculate() {
    const String code = SourceText();
    SetAsString(code.empty() ? code : FormatCodeField(CodeName() + "_CODE", code));
}

void TNKBKStringFieldBudgetEx::Calculate() {
    const String code = SourceText();
    if (code.empty()) {
        SetAsString(code);
        return;
    }
    const String mask =
        ExpenseDM ? ExpenseDM->GetBudgetMask(RecordBudget(*DataSet()), CodeTypeOfCodeLookupField(FieldName()))
                  : String();
    SetAsString(FormatCode(mask, code, U'0', true));
}

}  // namespace mub2
