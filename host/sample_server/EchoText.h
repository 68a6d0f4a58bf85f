// Outside text (a request's values, a command-line argument) as a message shows it: one line that
// cannot drive a terminal, of a readable length.
//
// Every control character (U+0000..U+001F, U+007F, U+0080..U+009F), the characters that turn the
// direction of the text (U+202A..U+202E, U+2066..U+2069) and every byte that is no part of valid
// UTF-8 are written escaped: "\n", "\r", "\t", "\\x1B" for a byte or an ASCII control, "\\u009B" for
// another character; a backslash stays as it is. The result is cut after MaxChars characters
// (code points of the escaped text, 0: no cut) with "…" after the last one kept.
#pragma once

#include "rtl/Types.h"

namespace sample {

using rtl::Integer;
using rtl::String;

// The length to which messages cut the input they echo.
inline constexpr Integer cEchoMaxChars = 200;

String EchoText(const String& Text, Integer MaxChars = cEchoMaxChars);

}  // namespace sample
