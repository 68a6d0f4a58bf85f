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
//     the mask asks for, nothing is inserted. A value shorter than the mask is filled up from the
//     mask: a literal where the mask has one, a blank " " in a position (so the empty value shows
//     the literals and blanks alone, "  .  .    " under "99.99.9999;1;_").
//   - An empty mask gives the value unchanged.
// The case directives apply to the characters that fill positions after them.
#pragma once

#include <vector>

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

enum TMaskCase { mcAsIs, mcUpper, mcLower };

// One character place of a masked text: a position (Char is its mask letter) or a literal (Char is
// the literal), with the case the mask asks for there.
struct TMaskSlot {
    bool Position = false;
    char32_t Char = 0;
    TMaskCase Case = mcAsIs;
};

// The places of the mask field of EditMask, left to right (directives take none).
std::vector<TMaskSlot> EditMaskSlots(const String& EditMask);
// Whether a position of mask letter MaskChar takes the character C: L l letters, A a letters and
// digits, 0 9 digits, # digits and signs, C c anything; the optional letters (l a 9 # c) also take
// a blank.
bool MaskSlotAccepts(char32_t MaskChar, char32_t C);
// C in the case the slot asks for.
String MaskSlotCased(const TMaskSlot& Slot, char32_t C);

}  // namespace vcl
