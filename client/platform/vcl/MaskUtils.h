// Edit masks of masked edits and fields, and the text of a value formatted by one.
//
// An edit mask has up to three fields separated by ";": the mask itself, whether the literals are
// part of the value ("0": they are not; any other character, or no such field: they are), and the
// character the edit shows in a position not filled yet (default "_"). In the mask:
//   L l A a C c 0 9 #   a position: one character of the value (letter, letter or digit, any
//                       character, digit, digit or sign; upper case required, lower case optional);
//   !                   the text is right-aligned: optional positions left empty are the leading ones;
//   >  <  <>            what follows is upper-cased, lower-cased, or taken as it comes;
//   \x                  the character x as a literal (\. a dot, \; a semicolon, \\ a backslash);
//   any other character a literal, shown at its place.
// Directives and the backslash take no position. Characters are code points, so Cyrillic letters
// count one each.
//
// FormatMaskText(EditMask, Value): the text of a stored value as the mask shows it.
//   - Literals not stored: the value's characters fill the positions, the literals are inserted
//     between them. From the left, or, under "!", from the right (the value's last character takes
//     the last position). A position the value does not reach is a blank " ". Characters beyond the
//     mask's positions are kept, after the formatted text (from the left) or before it (under "!"),
//     so that no character of the value is lost.
//   - Literals stored: the value holds them already; each character takes the case its place in
//     the mask asks for, nothing is inserted.
//   - An empty mask gives the value unchanged.
// The case directives apply to the characters that fill positions after them.
#pragma once

#include "rtl/Types.h"

namespace vcl {

using rtl::String;

// The three fields of an edit mask.
struct TEditMaskParts {
    String Mask;               // the mask without its further fields
    bool SaveLiterals = true;  // the literals are part of the value
    char32_t Blank = U'_';     // the character shown in positions not filled
};

TEditMaskParts ParseEditMask(const String& EditMask);
String FormatMaskText(const String& EditMask, const String& Value);

}  // namespace vcl
