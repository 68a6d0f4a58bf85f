// Interfaces that the base package's client objects speak with the forms they show.
//
// IReferenceHandler: implemented by a form that can serve as a reference (a pick list): the host
// tells it whether the pick may change anything and whether several rows may be picked, asks it to
// position itself on given key values, and reads the field names and the values of the picked row.
#pragma once

#include "rtl/Types.h"
#include "rtl/Variant.h"

namespace sor {

using rtl::String;

class IReferenceHandler {
public:
    // Nothing may be picked while read-only.
    virtual void SetRefReadOnly(bool Value) = 0;
    virtual void SetRefMultiSelect(bool Value) = 0;
    // Positions on the row whose key fields (names joined by ";") hold the values (a variant array,
    // one element per name, or one value); whether a row was found.
    virtual bool Select(const String& KeyFields, const rtl::Variant& KeyValues) = 0;
    // The names of the fields offered, joined by ";".
    virtual String GetFieldNames() = 0;
    // The value of one field of the current row, or an array of the values of a ";"-list; Null when
    // there is no row.
    virtual rtl::Variant GetFieldValues(const String& FieldNames) = 0;

protected:
    ~IReferenceHandler() = default;
};

}  // namespace sor
