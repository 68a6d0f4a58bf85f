// NKBKStringField: calculated code fields. Each shows the code held by another field of its data
// set, the one its KeyFields names, formatted by a code type's mask. The profile code makes them as
// lookup fields named after a coordinate's data field F with the suffix "_LU", KeyFields F and
// CodeName the coordinate's name; the data set computes them with its calculated values, without a
// lookup data set.
//
// The value is empty when the source field's text is; otherwise:
//   TNKBKStringField          GetFormattedCode(CodeName, code): the registry's formatted code;
//   TNKBKStringFieldEx        FormatCodeField(CodeName + "_CODE", code): the registered type's mask
//                             with the current dot setting;
//   TNKBKStringFieldBudgetEx  the code formatted (FormatCode, fill "0" padded on the left) by the
//                             mask that the expense module gives the record's budget for the code
//                             type (ExpenseDM->GetBudgetMask): the code type is the field's name
//                             without its last eight characters (KFSR_CODE_LU: KFSR), the budget the
//                             data set's BUDGET_ID, or the system module's current budget when that
//                             is 0 or the data set has no BUDGET_ID; without an expense module the
//                             mask is empty and the code shows without dots.
//
// Published property: CodeName.
#pragma once

#include "vcl/DBFields.h"

namespace mub2 {

using rtl::String;

class TNKBKStringFieldBase : public vcl::TWideStringField {
public:
    explicit TNKBKStringFieldBase(vcl::TComponent* AOwner);

    // The code-type name the field formats by.
    const String& CodeName() const { return FCodeName; }
    void SetCodeName(const String& Value) { FCodeName = Value; }

    // The field needs no lookup data set: binding does nothing.
    void Bind(bool Binding) override;
    // Computes the value (Calculate).
    void CalcLookupValue() override;
    // Sets the field's value from its source field.
    virtual void Calculate() = 0;

protected:
    // The text of the source field (KeyFields) of the record computed; EDatabaseError when the data
    // set has no such field.
    String SourceText() const;

private:
    String FCodeName;
};

class TNKBKStringField : public TNKBKStringFieldBase {
public:
    using TNKBKStringFieldBase::TNKBKStringFieldBase;
    void Calculate() override;
};

class TNKBKStringFieldEx : public TNKBKStringFieldBase {
public:
    using TNKBKStringFieldBase::TNKBKStringFieldBase;
    void Calculate() override;
};

class TNKBKStringFieldBudgetEx : public TNKBKStringFieldBase {
public:
    using TNKBKStringFieldBase::TNKBKStringFieldBase;
    void Calculate() override;
};

}  // namespace mub2
