// Client_utils: helpers of the base package for the client's forms and data sets.
#pragma once

#include "rtl/Variant.h"

namespace vcl {
class TField;
class TDataSet;
class TWinControl;
class TSpeedButton;
}  // namespace vcl

namespace sor {

// Marks the field as required (Value True) or as optional again (Value False): a data set that
// checks its required fields (ValidateRequiredFields) then refuses to post the record while the
// field is empty. Nothing for no field.
void RequireField(vcl::TField* Field, bool Value);

// The data set's field FieldName takes Value; a Null or unassigned value clears it. The data set
// must be editing or inserting, as for any change of a field; a field it lacks raises
// EDatabaseError "Field '...' not found".
void SetField(vcl::TDataSet* DataSet, const rtl::String& FieldName, const rtl::Variant& Value);

// Glyph kinds of the buttons that AddButtonToEditExt puts on an edit: the first is the ellipsis.
enum TEditButtonGlyph : rtl::Integer { ebgEllipsis = 0, ebgPlus = 1, ebgMacros = 2 };

// A new button on the edit: a flat speed button owned by the edit's owner, with the edit's parent,
// placed right of the edit at its top and height (square), and the glyph kind as its Tag. The
// caller sets its caption, hint and click handler. Nothing (nullptr) for no edit.
vcl::TSpeedButton* AddButtonToEditExt(vcl::TWinControl* Edit, TEditButtonGlyph Glyph);

}  // namespace sor
