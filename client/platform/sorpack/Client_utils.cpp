/*
 * Small helpers that set up fields and edits, the field ones working on objects the caller owns.
 */
#include "sorpack/Client_utils.h"

#include "vcl/Buttons.h"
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

vcl::TSpeedButton* AddButtonToEditExt(vcl::TWinControl* Edit, TEditButtonGlyph Glyph) {
    if (!Edit) return nullptr;
    auto* button = vcl::Create<vcl::TSpeedButton>(Edit->Owner());
    button->SetParent(Edit->Parent());
    // The edit's height serves as both sides: an edit at left 10, 100 wide and 21 high gets a 21
    // by 21 button at left 110.
    button->SetBounds(Edit->Left() + Edit->Width(), Edit->Top(), Edit->Height(), Edit->Height());
    button->SetFlat(true);
    button->SetTag(Glyph);
    return button;
}

}  // namespace sor
