#include "sorpack/Client_utils.h"

#include "vcl/DB.h"

namespace sor {

void RequireField(vcl::TField* Field, bool Value) {
    if (Field) Field->SetRequired(Value);
}

void SetField(vcl::TDataSet* DataSet, const rtl::String& FieldName, const rtl::Variant& Value) {
    vcl::TField* field = DataSet->FieldByName(FieldName);
    if (Value.IsNull() || Value.IsEmpty())
        field->Clear();
    else
        field->SetValue(Value);
}

}  // namespace sor
