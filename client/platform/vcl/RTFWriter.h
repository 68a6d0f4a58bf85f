// The RTF writer of the rich edit: a rich text as RTF that common word processors open.
//
// The document declares the Windows-1251 code page (\ansi\ansicpg1251), a font table of the fonts
// the text uses in the order they first appear (each with the Cyrillic character set, \fcharset204)
// and a colour table of its colours (the first entry is the automatic colour, clWindowText, \cf0;
// other colours are written as their RGB value, system colours resolved). Each paragraph starts with
// \pard and its alignment (\ql, \qc, \qr) and ends with \par, the last one too (a reader takes a
// break at the very end as the end of the last paragraph). Character formats are written where they
// change: \fN, \fsN (half points), \cfN, \b, \i, \ul, \strike and their negations; a paragraph's mark
// is written in its own format. Text: ASCII characters as they are ("\", "{" and "}" escaped), a tab
// as \tab, other control characters as \'hh, and every other character as \uN (N the signed 16-bit
// code, two of them for a character beyond U+FFFF) followed by one fallback character for readers
// that do not know \u (\uc1): its Windows-1251 byte as \'hh, or "?" when the code page lacks it.
#pragma once

#include "vcl/RichText.h"

namespace vcl {

String WriteRTF(const TRichText& Text);

}  // namespace vcl
