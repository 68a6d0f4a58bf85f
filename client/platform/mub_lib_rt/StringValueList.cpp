/*
 * Writes each entry as a whole name=value string, so an empty value stays in the list, and reads
 * values back as integers.
 */
#include "mub_lib_rt/StringValueList.h"

#include "rtl/SysUtils.h"

namespace qv {

void TStringValueList::SetValues(const String& Name, const String& Value) {
    const String entry = Name + NameValueSeparator() + Value;
    const Integer i = IndexOfName(Name);
    if (i < 0) {
        Add(entry);
    } else {
        PutEntry(i, entry);
    }
}

void TStringValueList::SetValueFromIndex(Integer Index, const String& Value) {
    CheckIndex(Index);
    // The whole string is replaced, so the current name is read back and joined to the new value.
    PutEntry(Index, Names(Index) + NameValueSeparator() + Value);
}

Int64 TStringValueList::ValueAsInt64(const String& Name, Int64 Default) const {
    const Integer i = IndexOfName(Name);
    return i < 0 ? Default : rtl::StrToInt64Def(ValueFromIndex(i), Default);
}

}  // namespace qv
