// TStringValueList: a name=value list. It is an rtl::TStringList, so it keeps that class's codec for
// names, values, comma text and delimited text, its sorting and its objects (owned by the list when
// it is made owning); what it adds is how values are written and read:
//  - setting a value never removes an entry: an empty value is kept as "NAME=", so that a caller
//    can write a name with nothing under it (a filter asked to write every field); an entry goes
//    only through Delete or Clear (the setters below hide those of rtl::TStrings; called through
//    a reference to rtl::TStrings, the base's rule applies);
//  - a value can be read as a 64-bit integer, with the caller's default when the name is absent or
//    its value is no integer.
// The delimited text of a list reads back as the same entries whatever the values hold (blanks,
// the delimiter, quotes, "="), since every entry that holds one of them is written quoted.
#pragma once

#include "rtl/Classes.h"

namespace qv {

using rtl::Int64;
using rtl::Integer;
using rtl::String;

class TStringValueList : public rtl::TStringList {
public:
    TStringValueList() = default;
    // An owning list frees the objects of its entries (see rtl::TStringList).
    explicit TStringValueList(bool OwnsObjects) : rtl::TStringList(OwnsObjects) {}

    // Gives the first entry named Name (names compare as the list compares items) the text
    // Name=Value, or appends Name=Value when there is none; an empty Value is written as well. In
    // a sorted list the entry goes to its place.
    void SetValues(const String& Name, const String& Value);
    // Gives the entry at Index the value, keeping its name and object; an empty Value is written.
    void SetValueFromIndex(Integer Index, const String& Value);

    // The value of Name read as a 64-bit integer (rtl::StrToInt64Def); Default when no entry has
    // that name or its value is no integer (the empty value included).
    Int64 ValueAsInt64(const String& Name, Int64 Default) const;
};

}  // namespace qv
