// The RTF reader of the rich edit: a tolerant reader of ordinary RTF into a rich text. It never
// fails: whatever the input, it answers the text it could make of it.
//
// What it reads:
//  - groups and their state: character format (\f, \fs, \cf, \b, \i, \ul and its kinds, \strike,
//    \striked, \plain), paragraph alignment (\ql, \qc, \qr; \qj and \qd read as left; \pard), the
//    fallback count \uc;
//  - the font table (names, \fcharset, \cpg, \deff) and the colour table (an entry without colour
//    words is the automatic colour, clWindowText);
//  - text: characters, \'hh bytes decoded in the code page of the current font's character set
//    (\fcharset0 Windows-1252, 204 Windows-1251 ...; or its \cpg), and for a font without one, or
//    with the default or symbol set (1, 2), in the document's code page (\ansicpg, or the page of
//    \ansi, \mac, \pc, \pca; Windows-1252 by default); \uN (negative N for codes above
//    32767, surrogate pairs joined) with the \ucN fallback characters after it skipped; \par,
//    \line, \page, \sect and \row as paragraph breaks, and so a carriage return or line feed that
//    comes as a character (\'0d, \u10), \tab and \cell as tabs; the named special
//    characters (\emdash, \lquote, \~ ...). Bytes above 0x7F standing in the text itself are taken
//    as UTF-8 when the whole input is valid UTF-8, else as bytes of the code page.
// What it skips: unknown control words, groups that begin with \*, the destinations that hold no
// text of the document (style sheet, document information, pictures, objects, headers, footers,
// footnotes, annotations, field instructions ...), binary data (\binN).
// Malformed input: a brace that closes nothing is ignored, groups left open close at the end, text
// after the document's group is ignored, groups nested deeper than MaxRTFDepth are taken as part of
// the group that holds them.
//
// Paragraphs take the alignment in force at their break, the last one that in force at the end;
// a paragraph's mark takes the character format at its break. A break at the very end of the
// document ends the last paragraph and starts no empty one. Sizes are half points: \fsN is N / 2
// points (cut), limited to MinFontSize .. MaxFontSize; text before any \fs is 12 points. Text in no
// font of the table takes the name of the default format given.
#pragma once

#include "vcl/RichText.h"

namespace vcl {

inline constexpr Integer MaxRTFDepth = 1000;

// True when the data is RTF: "{\rtf" at its start (after a byte-order mark and blanks).
bool IsRTF(const String& Data);

TRichText ReadRTF(const String& Data, const TCharFormat& Default);

}  // namespace vcl
