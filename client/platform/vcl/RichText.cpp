/*
 * Holds and edits text as a list of paragraphs whose characters carry numbers into one table of
 * formats. Locate turns a position into a paragraph and an offset by searching a table of
 * paragraph starts that is rebuilt on demand; an edit that alters a paragraph's length or the
 * paragraph list must call Changed, or that table goes stale. Copy and Replace carry content
 * between texts by translating format numbers from one table to the other. The formatting methods
 * walk characters and marks in one common order, so numbers read by FormatIndexes can later be
 * handed back to SetFormatIndexes.
 */
#include "vcl/RichText.h"

#include <algorithm>
#include <tuple>

#include "rtl/SysUtils.h"

namespace vcl {

// Gives the strict order that the map in FFormatIndex needs. Neither of two formats is less than
// the other just when all four fields match, in agreement with operator==. The style set has no
// order of its own, so its bit value decides once the other fields tie.
bool operator<(const TCharFormat& A, const TCharFormat& B) {
    return std::tie(A.Name, A.Size, A.Color) < std::tie(B.Name, B.Size, B.Color) ||
           (std::tie(A.Name, A.Size, A.Color) == std::tie(B.Name, B.Size, B.Color) &&
            A.Style.Bits() < B.Style.Bits());
}

TCharFormat CharFormatOf(const TFont& Font) {
    TCharFormat f;
    f.Name = Font.Name();
    // A font size outside the range is brought to the nearest limit, so a size of 0 gives a format
    // of size 1.
    f.Size = std::clamp(Font.Size(), MinFontSize, MaxFontSize);
    f.Color = Font.Color();
    f.Style = Font.Style();
    return f;
}

void AssignCharFormat(TFont& Font, const TCharFormat& Format) {
    Font.SetName(Format.Name);
    Font.SetSize(Format.Size);
    Font.SetColor(Format.Color);
    Font.SetStyle(Format.Style);
}

// Sets up two rules the other methods lean on: there is at least one paragraph, so front() and
// back() are valid, and the table holds Format as number 0.
TRichText::TRichText(const TCharFormat& Format) {
    FParagraphs.emplace_back();
    FParagraphs.back().MarkFormat = AddFormat(Format);
}

// Passes format number 0 throughout, since the constructor has just entered Format there.
// "a\r\nb\n" gives three paragraphs: "a", "b" and an empty one.
TRichText TRichText::FromPlainText(const String& Text, const TCharFormat& Format, TAlignment Alignment) {
    TRichText text(Format);
    text.FParagraphs.back().Alignment = Alignment;
    const std::u32string chars = rtl::ToCodePoints(Text);
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const char32_t c = chars[i];
        if (c == '\r' || c == '\n') {
            // A "\r\n" pair is one break; without this skip the "\n" would open a further, empty
            // paragraph.
            if (c == '\r' && i + 1 < chars.size() && chars[i + 1] == '\n') ++i;
            text.AppendParagraph(0, Alignment);
        } else if (c != 0) {
            text.AppendChar(c, 0);
        }
    }
    return text;
}

// ---- Formats ----

const TCharFormat& TRichText::Format(Integer Index) const {
    // The access below is unchecked, so it depends on IndexError not returning.
    if (Index < 0 || Index >= FormatCount()) EListError::IndexError(Index);
    return FFormats[static_cast<std::size_t>(Index)];
}

// Keeps FFormats (number to format) and FFormatIndex (format to number) in step. The new number is
// the count taken before the push, and an equal format gets its existing number back, so the table
// holds no duplicates.
Integer TRichText::AddFormat(const TCharFormat& Format) {
    const auto found = FFormatIndex.find(Format);
    if (found != FFormatIndex.end()) return found->second;
    const Integer index = FormatCount();
    FFormats.push_back(Format);
    FFormatIndex.emplace(Format, index);
    return index;
}

// The result is indexed by Source's format number and gives the number here. If Source has A, B
// and this table has only B, A is added as 1 and the result is {1, 0}. When Source is this same
// text, each format is found and the vector does not grow under the loop.
std::vector<Integer> TRichText::ImportFormats(const TRichText& Source) {
    std::vector<Integer> map;
    map.reserve(Source.FFormats.size());
    for (const TCharFormat& f : Source.FFormats) map.push_back(AddFormat(f));
    return map;
}

// ---- Paragraphs and positions ----

const TRichParagraph& TRichText::Paragraph(Integer Index) const {
    if (Index < 0 || Index >= ParagraphCount()) EListError::IndexError(Index);
    return FParagraphs[static_cast<std::size_t>(Index)];
}

// Adds 1 per paragraph for its mark: "ab", "" and "c" start at 0, 3 and 4. The cache is mutable so
// that const readers can fill it, which means a const call may write to the object.
void TRichText::CheckStarts() const {
    if (FStartsValid) return;
    FStarts.resize(FParagraphs.size());
    Integer start = 0;
    for (std::size_t i = 0; i < FParagraphs.size(); ++i) {
        FStarts[i] = start;
        start += static_cast<Integer>(FParagraphs[i].Chars.size()) + 1;
    }
    FStartsValid = true;
}

Integer TRichText::ParagraphStart(Integer Index) const {
    if (Index < 0 || Index >= ParagraphCount()) EListError::IndexError(Index);
    CheckStarts();
    return FStarts[static_cast<std::size_t>(Index)];
}

// The last start already counts the marks before it, so only the final mark is left out: "ab" and
// "c" give 3 + 1 = 4.
Integer TRichText::Length() const {
    CheckStarts();
    return FStarts.back() + static_cast<Integer>(FParagraphs.back().Chars.size());
}

void TRichText::Locate(Integer Pos, Integer& ParagraphIndex, Integer& Offset) const {
    CheckStarts();
    Pos = std::clamp(Pos, 0, Length());
    // Finds the first paragraph starting after Pos; the one before it holds Pos, and exists
    // because the first start is 0. With "ab" and "c" (starts 0 and 3), position 2 gives paragraph
    // 0, offset 2, its mark, and position 3 gives paragraph 1, offset 0.
    const auto it = std::upper_bound(FStarts.begin(), FStarts.end(), Pos);
    const auto index = static_cast<std::size_t>(it - FStarts.begin()) - 1;
    ParagraphIndex = static_cast<Integer>(index);
    Offset = Pos - FStarts[index];
}

Integer TRichText::ParagraphAt(Integer Pos) const {
    Integer p, o;
    Locate(Pos, p, o);
    return p;
}

char32_t TRichText::CharAt(Integer Pos) const {
    // With the end of the text ruled out here, an offset equal to the paragraph's length below can
    // only be a mark between two paragraphs.
    if (Pos < 0 || Pos >= Length()) return 0;
    Integer p, o;
    Locate(Pos, p, o);
    const TRichParagraph& para = FParagraphs[static_cast<std::size_t>(p)];
    return o < static_cast<Integer>(para.Chars.size()) ? para.Chars[static_cast<std::size_t>(o)].Code : U'\r';
}

Integer TRichText::CharFormatIndex(Integer Pos) const {
    Integer p, o;
    Locate(Pos, p, o);
    const TRichParagraph& para = FParagraphs[static_cast<std::size_t>(p)];
    return o < static_cast<Integer>(para.Chars.size()) ? para.Chars[static_cast<std::size_t>(o)].Format
                                                       : para.MarkFormat;
}

const TCharFormat& TRichText::CharFormat(Integer Pos) const {
    return FFormats[static_cast<std::size_t>(CharFormatIndex(Pos))];
}

const TCharFormat& TRichText::CaretFormat(Integer Pos) const {
    Integer p, o;
    Locate(Pos, p, o);
    const TRichParagraph& para = FParagraphs[static_cast<std::size_t>(p)];
    Integer format = para.MarkFormat;
    if (o > 0)
        format = para.Chars[static_cast<std::size_t>(o - 1)].Format;
    else if (!para.Chars.empty())
        format = para.Chars.front().Format;
    return FFormats[static_cast<std::size_t>(format)];
}

String TRichText::PlainText(Integer Start, Integer Count, const String& Break) const {
    const Integer length = Length();
    Start = std::clamp(Start, 0, length);
    Count = std::clamp(Count, 0, length - Start);
    String out;
    if (Count == 0) return out;
    Integer p, o;
    Locate(Start, p, o);
    // Locating once and stepping avoids a search per character. Count stops at the end of the
    // text, where the last mark is not counted, so p never passes the last paragraph.
    for (Integer n = 0; n < Count; ++n) {
        const TRichParagraph& para = FParagraphs[static_cast<std::size_t>(p)];
        if (o < static_cast<Integer>(para.Chars.size())) {
            out += rtl::FromCodePoint(para.Chars[static_cast<std::size_t>(o)].Code);
            ++o;
        } else {
            out += Break;
            ++p;
            o = 0;
        }
    }
    return out;
}

// ---- Parts ----

TRichText TRichText::Copy(Integer Start, Integer Count) const {
    const Integer length = Length();
    Start = std::clamp(Start, 0, length);
    Count = std::clamp(Count, 0, length - Start);
    Integer p1, o1, p2, o2;
    Locate(Start, p1, o1);
    Locate(Start + Count, p2, o2);
    const TRichParagraph& last = FParagraphs[static_cast<std::size_t>(p2)];
    // The constructor wants a format; this one is needed for the part's last mark in any case, so
    // it adds no unused entry to the table.
    TRichText part(FFormats[static_cast<std::size_t>(last.MarkFormat)]);
    // Remembers each translated number, -1 meaning not met yet. Only formats the part uses reach
    // its table, each looked up once.
    std::vector<Integer> map(FFormats.size(), -1);
    const auto mapped = [&](Integer Index) {
        Integer& m = map[static_cast<std::size_t>(Index)];
        if (m < 0) m = part.AddFormat(FFormats[static_cast<std::size_t>(Index)]);
        return m;
    };
    // Drops the constructor's empty paragraph. The loop adds at least one, since p1 <= p2, so the
    // part still keeps the rule of one paragraph or more.
    part.FParagraphs.clear();
    for (Integer p = p1; p <= p2; ++p) {
        const TRichParagraph& para = FParagraphs[static_cast<std::size_t>(p)];
        TRichParagraph piece;
        // Only the first and last paragraphs are cut. When they are the same, the piece runs from
        // o1 to o2; with a Count of 0 it has no characters but still takes the mark format and
        // alignment.
        const auto from = static_cast<std::size_t>(p == p1 ? o1 : 0);
        const auto to = p == p2 ? static_cast<std::size_t>(o2) : para.Chars.size();
        piece.Chars.reserve(to - from);
        for (std::size_t i = from; i < to; ++i)
            piece.Chars.push_back({para.Chars[i].Code, mapped(para.Chars[i].Format)});
        piece.MarkFormat = mapped(para.MarkFormat);
        piece.Alignment = para.Alignment;
        part.FParagraphs.push_back(std::move(piece));
    }
    part.Changed();
    return part;
}

// Copies the old part out, builds the new paragraphs aside, then swaps them for paragraphs p1 ..
// p2. In "abc" / "def", replacing 4 characters from 1 by "X" cuts at paragraph 0, offset 1 and
// paragraph 1, offset 1, and leaves the single paragraph "aXef".
TRichText TRichText::Replace(Integer Start, Integer Count, const TRichText& Source) {
    const Integer length = Length();
    Start = std::clamp(Start, 0, length);
    Count = std::clamp(Count, 0, length - Start);
    TRichText removed = Copy(Start, Count);
    Integer p1, o1, p2, o2;
    Locate(Start, p1, o1);
    Locate(Start + Count, p2, o2);
    const std::vector<Integer> map = ImportFormats(Source);
    const auto imported = [&](const TRichParagraph& Para) {
        TRichParagraph copy;
        copy.Chars.reserve(Para.Chars.size());
        for (const TRichChar& c : Para.Chars)
            copy.Chars.push_back({c.Code, map[static_cast<std::size_t>(c.Format)]});
        copy.MarkFormat = map[static_cast<std::size_t>(Para.MarkFormat)];
        copy.Alignment = Para.Alignment;
        return copy;
    };

    TRichParagraph& first = FParagraphs[static_cast<std::size_t>(p1)];
    TRichParagraph& end = FParagraphs[static_cast<std::size_t>(p2)];
    // These are copies because first and end refer into FParagraphs and become invalid at the
    // erase below.
    std::vector<TRichChar> head(first.Chars.begin(), first.Chars.begin() + o1);
    std::vector<TRichChar> tail(end.Chars.begin() + o2, end.Chars.end());
    const Integer tailMark = end.MarkFormat;
    const TAlignment tailAlignment = end.Alignment;

    // Importing before the erase also lets Source be this same text.
    std::vector<TRichParagraph> paragraphs;
    paragraphs.reserve(Source.FParagraphs.size());
    for (const TRichParagraph& para : Source.FParagraphs) paragraphs.push_back(imported(para));
    TRichParagraph& newFirst = paragraphs.front();
    newFirst.Chars.insert(newFirst.Chars.begin(), head.begin(), head.end());
    // With a Source of one paragraph, newFirst and newLast are the same object: head goes in
    // front, tail behind.
    TRichParagraph& newLast = paragraphs.back();
    newLast.Chars.insert(newLast.Chars.end(), tail.begin(), tail.end());
    newLast.MarkFormat = tailMark;
    newLast.Alignment = tailAlignment;

    const auto from = FParagraphs.begin() + p1;
    FParagraphs.erase(from, FParagraphs.begin() + p2 + 1);
    FParagraphs.insert(FParagraphs.begin() + p1, std::make_move_iterator(paragraphs.begin()),
                       std::make_move_iterator(paragraphs.end()));
    Changed();
    return removed;
}

// ---- Formatting ----

Integer TRichText::FormatSlotCount(Integer Start, Integer Count) const {
    const Integer length = Length();
    Start = std::clamp(Start, 0, length);
    Count = std::clamp(Count, 0, length - Start);
    // Reaching the end adds a slot for the uncounted last mark. In a text of length 5, (0, 3) has
    // 3 slots, (0, 5) has 6 and (5, 0) has 1.
    return Count + (Start + Count == length ? 1 : 0);
}

void TRichText::ForEachSlot(Integer Start, Integer Count,
                            const std::function<void(std::size_t, std::size_t)>& Visit) const {
    // Start needs no clamping here, as FormatSlotCount and Locate each clamp it in the same way.
    const Integer slots = FormatSlotCount(Start, Count);
    Integer p, o;
    Locate(Start, p, o);
    auto para = static_cast<std::size_t>(p);
    auto offset = static_cast<std::size_t>(o);
    for (Integer n = 0; n < slots && para < FParagraphs.size(); ++n) {
        Visit(para, offset);
        if (offset < FParagraphs[para].Chars.size()) {
            ++offset;
        } else {
            ++para;
            offset = 0;
        }
    }
}

std::vector<Integer> TRichText::FormatIndexes(Integer Start, Integer Count) const {
    std::vector<Integer> indexes;
    ForEachSlot(Start, Count, [&](std::size_t p, std::size_t o) {
        const TRichParagraph& para = FParagraphs[p];
        indexes.push_back(o < para.Chars.size() ? para.Chars[o].Format : para.MarkFormat);
    });
    return indexes;
}

// Asks Change once per distinct format number and reuses the answer, so Change must depend only on
// the format it is given. Equal formats share a number, so comparing numbers is enough to tell
// whether a slot changed. Lengths stay the same, so Changed is not called.
bool TRichText::ChangeFormats(Integer Start, Integer Count,
                              const std::function<TCharFormat(const TCharFormat&)>& Change) {
    std::map<Integer, Integer> changed;
    bool any = false;
    ForEachSlot(Start, Count, [&](std::size_t p, std::size_t o) {
        TRichParagraph& para = FParagraphs[p];
        Integer& slot = o < para.Chars.size() ? para.Chars[o].Format : para.MarkFormat;
        auto it = changed.find(slot);
        if (it == changed.end())
            it = changed.emplace(slot, AddFormat(Change(FFormats[static_cast<std::size_t>(slot)]))).first;
        if (it->second != slot) any = true;
        slot = it->second;
    });
    return any;
}

// Steps in the order of ForEachSlot, with the size of Indexes as the slot count; entries beyond
// the last mark are ignored.
void TRichText::SetFormatIndexes(Integer Start, const std::vector<Integer>& Indexes) {
    Integer p, o;
    Locate(Start, p, o);
    auto para = static_cast<std::size_t>(p);
    auto offset = static_cast<std::size_t>(o);
    for (std::size_t n = 0; n < Indexes.size() && para < FParagraphs.size(); ++n) {
        const Integer index = Indexes[n];
        if (index < 0 || index >= FormatCount()) EListError::IndexError(index);
        TRichParagraph& paragraph = FParagraphs[para];
        if (offset < paragraph.Chars.size()) {
            paragraph.Chars[offset++].Format = index;
        } else {
            paragraph.MarkFormat = index;
            ++para;
            offset = 0;
        }
    }
}

std::vector<TAlignment> TRichText::Alignments(Integer First, Integer Last) const {
    First = std::clamp(First, 0, ParagraphCount() - 1);
    // Last is limited by the clamped First, so even an outlying or reversed range gives one
    // paragraph: with 3 paragraphs, (5, 9) becomes (2, 2).
    Last = std::clamp(Last, First, ParagraphCount() - 1);
    std::vector<TAlignment> values;
    for (Integer i = First; i <= Last; ++i)
        values.push_back(FParagraphs[static_cast<std::size_t>(i)].Alignment);
    return values;
}

std::vector<TAlignment> TRichText::SetAlignment(Integer First, Integer Last, TAlignment Value) {
    std::vector<TAlignment> old = Alignments(First, Last);
    // Repeats the clamping of Alignments so that old[i] belongs to paragraph First + i; the size
    // of old takes the place of Last.
    First = std::clamp(First, 0, ParagraphCount() - 1);
    for (std::size_t i = 0; i < old.size(); ++i)
        FParagraphs[static_cast<std::size_t>(First) + i].Alignment = Value;
    return old;
}

void TRichText::SetAlignments(Integer First, const std::vector<TAlignment>& Values) {
    for (std::size_t i = 0; i < Values.size(); ++i) {
        const auto index = static_cast<std::size_t>(First) + i;
        // First itself is tested because a negative one turns into a huge unsigned index that
        // would wrap to small values as i grows.
        if (First < 0 || index >= FParagraphs.size()) break;
        FParagraphs[index].Alignment = Values[i];
    }
}

// ---- Building ----

void TRichText::AppendChar(char32_t Code, Integer Format) {
    if (Format < 0 || Format >= FormatCount()) EListError::IndexError(Format);
    FParagraphs.back().Chars.push_back({Code, Format});
    Changed();
}

void TRichText::AppendParagraph(Integer MarkFormat, TAlignment Alignment) {
    // Comes first because it checks MarkFormat, so a bad number is reported before a paragraph is
    // added.
    SetLastParagraph(MarkFormat, Alignment);
    FParagraphs.emplace_back();
    FParagraphs.back().MarkFormat = MarkFormat;
    FParagraphs.back().Alignment = Alignment;
    Changed();
}

// Needs no Changed call, since mark format and alignment have no effect on the paragraph starts.
void TRichText::SetLastParagraph(Integer MarkFormat, TAlignment Alignment) {
    if (MarkFormat < 0 || MarkFormat >= FormatCount()) EListError::IndexError(MarkFormat);
    FParagraphs.back().MarkFormat = MarkFormat;
    FParagraphs.back().Alignment = Alignment;
}

}  // namespace vcl
