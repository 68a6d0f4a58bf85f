// Client_utils: helpers of the base package for the client's forms and data sets.
#pragma once

namespace vcl {
class TField;
}

namespace sor {

// Marks the field as required (Value True) or as optional again (Value False): a data set that
// checks its required fields (ValidateRequiredFields) then refuses to post the record while the
// field is empty. Nothing for no field.
void RequireField(vcl::TField* Field, bool Value);

}  // namespace sor
