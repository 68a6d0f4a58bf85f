// The content of a rich edit, apart from the control: paragraphs of characters, each character with
// its format (font name, size, colour, style), each paragraph with its alignment.
//
// Positions. A text is a sequence of characters counted from 0: the characters of the paragraphs in
// order, with one paragraph mark between two paragraphs, which counts as one character. Every
// paragraph has a mark that holds its alignment and a format of its own (the format of an empty
// paragraph); the mark of the last paragraph stands after the end of the text and is not counted.
// A text has one paragraph at least: the empty text is one empty paragraph. Length() is the number
// of characters; positions run from 0 to Length().
//
// Formats are kept once per text in a table and the characters refer to them by their number there;
// numbers stay valid as long as the text lives (the table only grows).
//
// Parts. Copy gives a part of a text as a text of its own: its paragraphs are the pieces of the
// paragraphs the part touches, the marks inside the part included, and its last paragraph carries
// the alignment and mark format of the paragraph the part ends in. Replace puts a text in the place
// of a part: the first paragraph of the new text joins the characters before the part, its last
// paragraph those after it (keeping the mark of the paragraph that held them), and the paragraphs
// between come with their marks. Replace answers the part it took out, so that putting that back in
// place of what came in restores the text as it was (the undo of an edit).
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "vcl/Controls.h"
#include "vcl/Graphics.h"

namespace vcl {

// The smallest and the largest font size, in points, of a character.
inline constexpr Integer MinFontSize = 1;
inline constexpr Integer MaxFontSize = 1638;

struct TCharFormat {
    String Name = "MS Sans Serif";
    Integer Size = 8;
    TColor Color = clWindowText;
    TFontStyles Style;

    friend bool operator==(const TCharFormat& A, const TCharFormat& B) {
        return A.Name == B.Name && A.Size == B.Size && A.Color == B.Color && A.Style == B.Style;
    }
    friend bool operator<(const TCharFormat& A, const TCharFormat& B);
};

// The format of a font (name, size, colour, style), and the font of a format.
TCharFormat CharFormatOf(const TFont& Font);
void AssignCharFormat(TFont& Font, const TCharFormat& Format);

struct TRichChar {
    char32_t Code = 0;
    Integer Format = 0;
};

struct TRichParagraph {
    std::vector<TRichChar> Chars;
    Integer MarkFormat = 0;
    TAlignment Alignment = taLeftJustify;
};

class TRichText {
public:
    // One empty paragraph, its mark of Format, left-aligned.
    explicit TRichText(const TCharFormat& Format = TCharFormat());

    // Plain text: one paragraph per line (lines end at "\r\n", "\n" or "\r"; a break at the very
    // end starts an empty last paragraph), every character and mark of Format, every paragraph of
    // Alignment. Zero characters are no text and are left out.
    static TRichText FromPlainText(const String& Text, const TCharFormat& Format,
                                   TAlignment Alignment = taLeftJustify);

    // ---- Formats ----
    Integer FormatCount() const { return static_cast<Integer>(FFormats.size()); }
    const TCharFormat& Format(Integer Index) const;
    // The number of the format in the table, added when it is not there yet.
    Integer AddFormat(const TCharFormat& Format);

    // ---- Paragraphs and positions ----
    Integer ParagraphCount() const { return static_cast<Integer>(FParagraphs.size()); }
    const TRichParagraph& Paragraph(Integer Index) const;
    Integer ParagraphLength(Integer Index) const {
        return static_cast<Integer>(Paragraph(Index).Chars.size());
    }
    // Position of the paragraph's first character.
    Integer ParagraphStart(Integer Index) const;
    Integer Length() const;
    bool IsEmpty() const { return FParagraphs.size() == 1 && FParagraphs.front().Chars.empty(); }
    // The paragraph that holds the position (clamped to 0 .. Length()) and the offset in it: the
    // position of a mark is the end of its paragraph.
    void Locate(Integer Pos, Integer& ParagraphIndex, Integer& Offset) const;
    // The paragraph of the position.
    Integer ParagraphAt(Integer Pos) const;

    // The character at the position: its code (0x0D for a mark, 0 at the end).
    char32_t CharAt(Integer Pos) const;
    // The format of the character at the position (of the mark at a paragraph's end, of the last
    // mark at the end of the text).
    const TCharFormat& CharFormat(Integer Pos) const;
    Integer CharFormatIndex(Integer Pos) const;
    // The format text typed at the position takes: that of the character before it; at the start of
    // a paragraph that of its first character, and in an empty paragraph that of its mark.
    const TCharFormat& CaretFormat(Integer Pos) const;

    // The characters from Start on (Count of them, cut at the end), marks written as Break.
    String PlainText(Integer Start, Integer Count, const String& Break) const;
    String PlainText(const String& Break) const { return PlainText(0, Length(), Break); }

    // ---- Parts ----
    TRichText Copy(Integer Start, Integer Count) const;
    // Puts Source in place of the Count characters from Start (both clamped to the text); answers
    // the part taken out.
    TRichText Replace(Integer Start, Integer Count, const TRichText& Source);

    // ---- Formatting ----
    // The format slots of a part: its characters and marks, and the mark of the last paragraph when
    // the part reaches the end of the text (formatting all of a text formats its last mark too).
    Integer FormatSlotCount(Integer Start, Integer Count) const;
    // The format numbers of the slots.
    std::vector<Integer> FormatIndexes(Integer Start, Integer Count) const;
    // Gives each slot the format Change makes of its own; answers whether any slot changed.
    bool ChangeFormats(Integer Start, Integer Count,
                       const std::function<TCharFormat(const TCharFormat&)>& Change);
    // Gives the slots from Start on the format numbers (one per slot, as FormatIndexes gave them).
    void SetFormatIndexes(Integer Start, const std::vector<Integer>& Indexes);

    // Alignment of the paragraphs First .. Last (clamped); SetAlignments answers the old ones.
    std::vector<TAlignment> Alignments(Integer First, Integer Last) const;
    std::vector<TAlignment> SetAlignment(Integer First, Integer Last, TAlignment Value);
    void SetAlignments(Integer First, const std::vector<TAlignment>& Values);

    // ---- Building (readers) ----
    // Appends a character of the format to the last paragraph.
    void AppendChar(char32_t Code, Integer Format);
    // Ends the last paragraph with a mark of the format and alignment and starts a new one, which
    // takes the same mark and alignment until it is ended in turn.
    void AppendParagraph(Integer MarkFormat, TAlignment Alignment);
    // The mark format and alignment of the last paragraph.
    void SetLastParagraph(Integer MarkFormat, TAlignment Alignment);

private:
    // The format numbers of Source, in the table of this text.
    std::vector<Integer> ImportFormats(const TRichText& Source);
    void Changed() { FStartsValid = false; }
    void CheckStarts() const;
    // Calls Visit(paragraph, offset) for each format slot of the part, a mark as offset = length.
    void ForEachSlot(Integer Start, Integer Count,
                     const std::function<void(std::size_t, std::size_t)>& Visit) const;

    std::vector<TCharFormat> FFormats;
    std::map<TCharFormat, Integer> FFormatIndex;
    std::vector<TRichParagraph> FParagraphs;
    mutable std::vector<Integer> FStarts;
    mutable bool FStartsValid = false;
};

}  // namespace vcl
