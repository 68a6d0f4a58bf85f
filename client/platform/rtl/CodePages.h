// Code pages: text in the code pages of Windows (1251, 1252, 866, 932 ...) turned into UTF-8 and back
// through ICU's converters, and the test of UTF-8 that outside text is read by.
//
// A code page is named by its Windows number. The converter of a number is ICU's "windows-N", else
// "cpN", else "ibm-N" (10000 is the Macintosh Roman page, 20866 KOI8-R, 21866 KOI8-U, 28591 to 28605
// the ISO 8859 pages, 65001 UTF-8); a number that none of them knows reads as Windows-1252.
#pragma once

#include <string>

#include "rtl/Types.h"

namespace rtl {

inline constexpr Integer CP_WINDOWS_1251 = 1251;
inline constexpr Integer CP_WINDOWS_1252 = 1252;
inline constexpr Integer CP_UTF8 = 65001;

// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool IsValidUTF8(const std::string& Bytes);

// The bytes, written in the code page, as UTF-8. A byte sequence the code page does not map reads
// as the converter's substitute (U+FFFD, or U+001A for a cut multi-byte sequence).
String CodePageToUTF8(const std::string& Bytes, Integer CodePage);

// Appends the bytes of the character in the code page; false (and nothing appended) when the code
// page has no byte sequence for it.
bool TryCharToCodePage(char32_t Char, Integer CodePage, std::string& Bytes);

// Text read from a file or a stream: UTF-8 when the bytes are valid UTF-8 (a leading byte-order mark
// dropped), Windows-1251 otherwise.
String DecodeText(const std::string& Bytes);

}  // namespace rtl
