// Helpers of the runtime package: attribute readers, the text forms of Booleans and dates on the
// wire, temporary row identifiers, message boxes and the settings key of the client.
#pragma once

#include <vector>

#include "rilpack/NError.h"
#include "rtl/Currency.h"
#include "rtl/DateUtils.h"
#include "vcl/Dialogs.h"
#include "xml/XMLDoc.h"

namespace ril {

using rtl::Currency;
using rtl::Int64;
using rtl::Integer;
using rtl::String;
using rtl::TDateTime;

// The attribute's text; empty when the attribute is absent (or the element is null).
String GetStrAttr(const xml::TXMLElement& Element, const String& Name);
// The attribute as integer; Default when absent, empty or no integer.
Integer GetIntAttr(const xml::TXMLElement& Element, const String& Name, Integer Default = 0);
// The attribute as 64-bit integer; Default when absent, empty or no integer.
Int64 GetInt64Attr(const xml::TXMLElement& Element, const String& Name, Int64 Default = 0);
// The attribute as currency ("." decimals); 0 when absent, empty or no number.
Currency GetCurAttr(const xml::TXMLElement& Element, const String& Name);

// A list of 64-bit integers (identifiers), in the order they were added.
class TInt64List {
public:
    Integer Count() const { return static_cast<Integer>(FItems.size()); }
    // vcl::EListError outside 0 .. Count() - 1.
    Int64 Items(Integer Index) const;
    Int64 operator[](Integer Index) const { return Items(Index); }
    // Answers the new item's index.
    Integer Add(Int64 Value);
    void Clear() { FItems.clear(); }
    // The first position of the value; -1 when absent.
    Integer IndexOf(Int64 Value) const;
    const std::vector<Int64>& Values() const { return FItems; }

private:
    std::vector<Int64> FItems;
};

// "1" for True, "0" for False.
String BoolTo01Str(bool Value);
// The text without its "." characters.
String DeleteDots(const String& Text);
// The value of a decimal digit character; EConvertError "'<c>' is not a valid digit" otherwise.
Integer CharToInt(char C);

// A new temporary identifier for a row made on the client. Identifiers are negative and below the
// 32-bit range (the first is -2147483649, then -2147483650, ...), unique in the process, so that
// they meet neither server identifiers nor each other; they need a 64-bit field.
Int64 Gen_ID();

// Dates in the server's text form: "yyyy-mm-dd" for a date without time, "yyyy-mm-ddThh:nn:ss"
// otherwise (seconds rounded to the nearest). A value that has no such text (NaN, outside
// 0001-01-01 to 9999-12-31T23:59:59 once rounded) raises EConvertError
// "'<value>' is not a valid date and time", the value as rtl::FloatToStr writes it.
String DateTimeToNString(TDateTime Value);
// Reads "yyyy-mm-dd", "yyyy-mm-ddThh:nn" or "yyyy-mm-ddThh:nn:ss" (a blank for "T" and a
// fraction of seconds ".zzz" accepted), only what DateTimeToNString can write back (a fraction that
// rounds past 9999-12-31T23:59:59 is not); EConvertError "'<text>' is not a valid date and time".
TDateTime NStringToDateTime(const String& Text);
bool TryNStringToDateTime(const String& Text, TDateTime& Value);

// Base64 (RFC 4648, with padding) of binary values on the wire. DecodeBase64 is False for text that
// is no base64 (blanks and line breaks are passed over).
String EncodeBase64(const String& Data);
bool DecodeBase64(const String& Text, String& Data);

// The settings key of the client, the path under which its per-user values are kept:
// "Software\\Mub2SorPack".
String RegRootKeyPath();

// The message-box flags and button ids are those of vcl/Dialogs.h.
using vcl::IDCANCEL;
using vcl::IDNO;
using vcl::IDOK;
using vcl::IDYES;
using vcl::MB_ICONINFORMATION;
using vcl::MB_ICONQUESTION;
using vcl::MB_ICONWARNING;
using vcl::MB_OK;
using vcl::MB_OKCANCEL;
using vcl::MB_YESNO;
using vcl::MB_YESNOCANCEL;

// Shows the text in a message box with the Windows message-box flags and answers the button id
// (1 OK, 2 Cancel, 6 Yes, 7 No), through the user interface of the process (vcl::IUserInterface).
Integer ShowMessage(const String& Text, Integer Flags = MB_OK);

}  // namespace ril
