/*
 * An edit control over a rich text, with its attribute objects and its list of lines. Edit
 * replaces a part of the text, ChangeSelFormat and SetSelAlignment alter formats and alignments,
 * and each records an undo step; ReplaceContent swaps the whole text and drops the steps. After
 * altering FText they call ContentChanged, so that data derived from the old text is not used, and
 * then Change; where the caret has to move, Select follows last. Layout breaks the paragraphs into
 * lines, on which the list and the line queries work. Clipboard and keyboard code picks positions
 * and formats and leaves the change to Edit.
 */
#include "vcl/RichEdit.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "rtl/CodePages.h"
#include "rtl/SysUtils.h"
#include "vcl/Clipbrd.h"
#include "vcl/RTFReader.h"
#include "vcl/RTFWriter.h"

namespace vcl {

// One change that Undo takes back: a replaced part, formats of a part, or alignments of paragraphs;
// and the selection before it.
struct TCustomRichEdit::TUndoStep {
    enum TKind { ukReplace, ukFormat, ukAlignment };
    TKind Kind = ukReplace;
    // A character position, but for ukAlignment the number of the first paragraph.
    Integer Start = 0;
    TRichText Removed;
    // The length of what now stands in place of Removed; it grows while typed characters are
    // merged into the step.
    Integer InsertedLength = 0;
    // Indexes into the format table of the text they were read from, so they mean nothing once
    // ReplaceContent has put another text in its place.
    std::vector<Integer> Formats;
    std::vector<TAlignment> Alignments;
    Integer SelStart = 0;
    Integer SelLength = 0;
};

std::string ReadFileData(const String& FileName) {
    std::error_code ec;
    // On some platforms a directory can be opened like a file and fails only when read, so it is
    // refused beforehand.
    if (std::filesystem::is_directory(FileName, ec))
        throw EFOpenError(rtl::Format("Cannot open file \"%s\". %s", FileName, std::strerror(EISDIR)));
    // Cleared so that the reason in the message is not left over from an earlier call.
    errno = 0;
    std::ifstream in(FileName, std::ios::binary);
    std::string data;
    if (in) data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in.is_open() || in.bad())
        throw EFOpenError(rtl::Format("Cannot open file \"%s\". %s", FileName, std::strerror(errno)));
    return data;
}

// ---- TTextAttributes ----

TCharFormat TTextAttributes::Format() const {
    if (FType == atDefaultText) return FRichEdit.FDefFormat;
    const TCustomRichEdit& e = FRichEdit;
    return e.FSelLength > 0 ? e.FText.CharFormat(e.FSelStart) : e.FCaretFormat;
}

void TTextAttributes::Change(const std::function<void(TCharFormat&)>& Setter) {
    // For the default text only FDefFormat changes: text already in the edit keeps its formats,
    // and there is no undo step and no event.
    if (FType == atDefaultText)
        Setter(FRichEdit.FDefFormat);
    else
        FRichEdit.ChangeSelFormat(Setter);
}

void TTextAttributes::SetName(const String& Value) {
    Change([&](TCharFormat& f) { f.Name = Value; });
}

void TTextAttributes::SetSize(Integer Value) {
    Change([&](TCharFormat& f) { f.Size = std::clamp(Value, MinFontSize, MaxFontSize); });
}

void TTextAttributes::SetColor(TColor Value) {
    Change([&](TCharFormat& f) { f.Color = Value; });
}

void TTextAttributes::SetStyle(TFontStyles Value) {
    Change([&](TCharFormat& f) { f.Style = Value; });
}

void TTextAttributes::Assign(const TFont& Font) {
    const TCharFormat format = CharFormatOf(Font);
    Change([&](TCharFormat& f) { f = format; });
}

void TTextAttributes::Assign(const TTextAttributes& Source) {
    // Copied before anything changes, since Source may belong to this very edit.
    const TCharFormat format = Source.Format();
    Change([&](TCharFormat& f) { f = format; });
}

void TTextAttributes::AssignTo(TFont& Font) const {
    AssignCharFormat(Font, Format());
}

// ---- TParaAttributes ----

TAlignment TParaAttributes::Alignment() const {
    const TRichText& text = FRichEdit.FText;
    return text.Paragraph(text.ParagraphAt(FRichEdit.FSelStart)).Alignment;
}

void TParaAttributes::SetAlignment(TAlignment Value) {
    FRichEdit.SetSelAlignment(Value);
}

// ---- TRichEditStrings ----

Integer TRichEditStrings::Count() const {
    // There is a line for every paragraph, an empty one too, so back() has something to return. An
    // empty edit has a single line of length 0 and counts 0.
    const auto& layout = FRichEdit.Layout();
    return static_cast<Integer>(layout.size()) - (layout.back().Length == 0 ? 1 : 0);
}

// The reference points into FTexts and holds until a Get after a change of the content fills the
// list anew.
const String& TRichEditStrings::Get(Integer Index) const {
    CheckIndex(Index);
    if (!FTextsValid) {
        FTexts.clear();
        for (const auto& line : FRichEdit.Layout())
            FTexts.push_back(FRichEdit.FText.PlainText(line.Start, line.Length, ""));
        FTextsValid = true;
    }
    return FTexts[static_cast<std::size_t>(Index)];
}

void TRichEditStrings::Put(Integer Index, const String& S) {
    CheckIndex(Index);
    const auto& line = FRichEdit.Layout()[static_cast<std::size_t>(Index)];
    const Integer start = line.Start;
    const Integer length = line.Length;
    const TRichText& text = FRichEdit.FText;
    // An empty line has no first character to take the format from, so the format of a caret there
    // serves. The break after the line lies outside length and stays.
    const TCharFormat format = length > 0 ? text.CharFormat(start) : text.CaretFormat(start);
    FRichEdit.Edit(start, length, FRichEdit.PlainAt(start, S, format));
}

void TRichEditStrings::InsertObject(Integer Index, const String& S, TObject*) {
    if (Index < 0 || Index > Count()) ListError(rtl::Format("List index out of bounds (%d)", Index));
    TCustomRichEdit& e = FRichEdit;
    const Integer pos = e.LineIndex(Index);
    if (pos >= 0) {
        e.Edit(pos, 0, e.PlainAt(pos, S + rtl::sLineBreak, e.FText.CaretFormat(pos)));
    } else {
        const Integer end = e.GetTextLen();
        e.Edit(end, 0, e.PlainAt(end, rtl::sLineBreak + S, e.FText.CaretFormat(end)));
    }
}

void TRichEditStrings::Delete(Integer Index) {
    CheckIndex(Index);
    TCustomRichEdit& e = FRichEdit;
    const Integer start = e.LineIndex(Index);
    // Reaching to the start of the next line takes in the paragraph break when there is one; a
    // line ended by wrapping has none to remove. The last line has no next one and ends with its
    // own characters.
    Integer end = e.LineIndex(Index + 1);
    if (end < 0) end = start + e.LineLength(start);
    e.Edit(start, end - start, TRichText(e.FText.CaretFormat(start)));
}

void TRichEditStrings::Clear() {
    FRichEdit.Clear();
}

void TRichEditStrings::SaveToStream(std::ostream& Stream) const {
    const TRichText& text = FRichEdit.FText;
    Stream << (FRichEdit.FPlainText ? text.PlainText(rtl::sLineBreak) : WriteRTF(text));
}

void TRichEditStrings::LoadFromStream(std::istream& Stream) {
    Load(std::string(std::istreambuf_iterator<char>(Stream), std::istreambuf_iterator<char>()));
}

void TRichEditStrings::SaveToFile(const String& FileName) const {
    std::ofstream out(FileName, std::ios::binary);
    if (!out) throw EFOpenError(rtl::Format("Cannot create file \"%s\". %s", FileName, std::strerror(errno)));
    SaveToStream(out);
}

void TRichEditStrings::LoadFromFile(const String& FileName) {
    // The file is read in full first, so one that cannot be read leaves the content as it was.
    Load(ReadFileData(FileName));
}

void TRichEditStrings::Load(const std::string& Data) {
    const TCharFormat& format = FRichEdit.FDefFormat;
    if (!FRichEdit.FPlainText && IsRTF(Data))
        FRichEdit.ReplaceContent(ReadRTF(Data, format));
    else
        FRichEdit.ReplaceContent(TRichText::FromPlainText(rtl::DecodeText(Data), format));
}

// ---- TCustomRichEdit ----

TCustomRichEdit::TCustomRichEdit(TComponent* AOwner)
    : TWinControl(AOwner),
      FLines(new TRichEditStrings(*this)),
      FSelAttributes(new TTextAttributes(*this, atSelected)),
      FDefAttributes(new TTextAttributes(*this, atDefaultText)),
      FParagraph(new TParaAttributes(*this)) {
    SetTabStop(true);
    SetColor(clWindow);
    // The default format has to be set first: the empty text and the caret format are made from
    // it.
    FDefFormat = CharFormatOf(Font());
    FText = TRichText(FDefFormat);
    FCaretFormat = FDefFormat;
}

// Defined here because the header only declares TUndoStep, and destroying FUndo needs the complete
// type.
TCustomRichEdit::~TCustomRichEdit() = default;

void TCustomRichEdit::SetRichText(const TRichText& Value) {
    ReplaceContent(Value);
}

void TCustomRichEdit::SetWordWrap(bool Value) {
    if (Value == FWordWrap) return;
    FWordWrap = Value;
    // Only the lines change, not the text, so Modified and OnChange are left alone.
    ContentChanged();
}

TRect TCustomRichEdit::FormattingRect() const {
    return FFormattingRectSet ? FFormattingRect : Rect(0, 0, ClientWidth(), ClientHeight());
}

void TCustomRichEdit::SetFormattingRect(const TRect& Value) {
    FFormattingRect = Value;
    FFormattingRectSet = true;
    ContentChanged();
}

void TCustomRichEdit::BoundsChanged(Integer OldWidth, Integer OldHeight) {
    TWinControl::BoundsChanged(OldWidth, OldHeight);
    // A rectangle that was set does not follow the client area, so the lines stay as they are.
    if (!FFormattingRectSet) ContentChanged();
}

void TCustomRichEdit::FontChanged() {
    TWinControl::FontChanged();
    // Text already in the edit and the caret format are not touched; the new font is taken by what
    // comes in through FDefFormat later.
    FDefFormat = CharFormatOf(Font());
}

String TCustomRichEdit::GetText() const {
    return FText.PlainText(rtl::sLineBreak);
}

void TCustomRichEdit::SetText(const String& Value) {
    ReplaceContent(TRichText::FromPlainText(Value, FDefFormat));
}

void TCustomRichEdit::Clear() {
    ReplaceContent(TRichText(FDefFormat));
}

// Value is taken by value, so a caller may pass the edit's own text. The undo steps go because
// their positions and format indexes belong to the old text. The selection is emptied before
// OnChange runs, so that a handler does not meet positions beyond the end of a shorter text; the
// old one is kept aside for Select to compare with.
void TCustomRichEdit::ReplaceContent(TRichText Value) {
    const Integer oldStart = FSelStart;
    const Integer oldLength = FSelLength;
    FText = std::move(Value);
    FUndo.clear();
    FTyping = false;
    FModified = false;
    FSelStart = 0;
    FSelLength = 0;
    ContentChanged();
    Change();
    Select(0, 0, oldStart, oldLength);
}

// ---- Selection ----

void TCustomRichEdit::Select(Integer Start, Integer Length, Integer OldStart, Integer OldLength) {
    const Integer textLength = FText.Length();
    FSelStart = std::clamp(Start, 0, textLength);
    // Limited by what follows the clamped start: in a text of 10, start 8 and length 5 select 2
    // characters.
    FSelLength = std::clamp(Length, 0, textLength - FSelStart);
    // Done even when the selection stays where it is, so a format set for the caret alone lasts
    // only until the next Select.
    FCaretFormat = FText.CaretFormat(FSelStart);
    // The old values come from the caller, because ReplaceContent has overwritten the fields by
    // this point.
    if (FSelStart != OldStart || FSelLength != OldLength) {
        // Moving the caret ends the run of typed characters, so the next one starts an undo step
        // of its own.
        FTyping = false;
        SelectionChange();
    }
}

void TCustomRichEdit::SetSelStart(Integer Value) {
    Select(Value, 0, FSelStart, FSelLength);
}

void TCustomRichEdit::SetSelLength(Integer Value) {
    Select(FSelStart, Value, FSelStart, FSelLength);
}

void TCustomRichEdit::SetSelection(Integer Start, Integer Length) {
    Select(Start, Length, FSelStart, FSelLength);
}

String TCustomRichEdit::SelText() const {
    return FText.PlainText(FSelStart, FSelLength, rtl::sLineBreak);
}

TCharFormat TCustomRichEdit::InsertFormat() const {
    return FSelLength > 0 ? FText.CharFormat(FSelStart) : FCaretFormat;
}

TRichText TCustomRichEdit::PlainAt(Integer Start, const String& Text, const TCharFormat& Format) const {
    return TRichText::FromPlainText(Text, Format, FText.Paragraph(FText.ParagraphAt(Start)).Alignment);
}

void TCustomRichEdit::SetSelText(const String& Value) {
    Edit(FSelStart, FSelLength, PlainAt(FSelStart, Value, InsertFormat()));
}

// ---- Changes ----

void TCustomRichEdit::ContentChanged() {
    // Has to be called after every change of FText, of the wrapping or of the rectangle; otherwise
    // Lines() would go on giving out the texts of the old lines.
    FLayoutValid = false;
    FLines->FTextsValid = false;
}

void TCustomRichEdit::Change() {
    if (EventsAllowed() && OnChange) OnChange(this);
}

void TCustomRichEdit::SelectionChange() {
    if (EventsAllowed() && OnSelectionChange) OnSelectionChange(this);
}

void TCustomRichEdit::PushUndo(TUndoStep Step) {
    FUndo.push_back(std::move(Step));
    // The oldest step makes room: the 101st pushes out the first.
    if (FUndo.size() > static_cast<std::size_t>(UndoLimit)) FUndo.erase(FUndo.begin());
}

void TCustomRichEdit::Edit(Integer Start, Integer Count, const TRichText& Source, bool Typing) {
    const Integer oldStart = FSelStart;
    const Integer oldLength = FSelLength;
    const Integer length = FText.Length();
    Start = std::clamp(Start, 0, length);
    Count = std::clamp(Count, 0, length - Start);
    const Integer inserted = Source.Length();
    // Nothing to remove and nothing to insert: the caret moves, but there is no undo step,
    // Modified stays and OnChange does not run.
    if (Count == 0 && inserted == 0 && Source.ParagraphCount() == 1) {
        Select(Start, 0, oldStart, oldLength);
        return;
    }
    TRichText removed = FText.Replace(Start, Count, Source);
    TUndoStep* last = FUndo.empty() ? nullptr : &FUndo.back();
    // A character typed right behind the last one joins its step: "a" typed at 5 makes a step with
    // Start 5 and length 1, "b" at 6 meets 5 + 1 and makes the length 2. What the first character
    // replaced stays in Removed, so one Undo brings it back. FUndo may be empty even while FTyping
    // is set, hence the test of last.
    if (Typing && FTyping && Count == 0 && last && last->Kind == TUndoStep::ukReplace &&
        last->Start + last->InsertedLength == Start) {
        last->InsertedLength += inserted;
    } else {
        TUndoStep step;
        step.Kind = TUndoStep::ukReplace;
        step.Start = Start;
        step.Removed = std::move(removed);
        step.InsertedLength = inserted;
        step.SelStart = oldStart;
        step.SelLength = oldLength;
        PushUndo(std::move(step));
    }
    FModified = true;
    ContentChanged();
    Change();
    Select(Start + inserted, 0, oldStart, oldLength);
    // Set after Select, which clears it whenever the caret moves, as it does for each typed
    // character.
    FTyping = Typing;
}

void TCustomRichEdit::ChangeSelFormat(const std::function<void(TCharFormat&)>& Setter) {
    if (FSelLength == 0) {
        // With no selection there is nothing to change in the text; the format waits in
        // FCaretFormat for the next insertion, without an undo step or an event.
        Setter(FCaretFormat);
        return;
    }
    TUndoStep step;
    step.Kind = TUndoStep::ukFormat;
    step.Start = FSelStart;
    // Read before ChangeFormats replaces them; the step is thrown away if no format turns out
    // different.
    step.Formats = FText.FormatIndexes(FSelStart, FSelLength);
    step.SelStart = FSelStart;
    step.SelLength = FSelLength;
    const bool changed = FText.ChangeFormats(FSelStart, FSelLength, [&](const TCharFormat& Old) {
        TCharFormat f = Old;
        Setter(f);
        return f;
    });
    if (!changed) return;
    PushUndo(std::move(step));
    FTyping = false;
    FModified = true;
    // Another font or size gives other widths, so the lines may break elsewhere.
    ContentChanged();
    Change();
}

void TCustomRichEdit::SetSelAlignment(TAlignment Value) {
    const Integer first = FText.ParagraphAt(FSelStart);
    // The last selected character decides, not the position after it. In "ab", break, "cd" a
    // selection of 3 from 0 ends with the break at 2, so only the first paragraph is aligned.
    const Integer last = FText.ParagraphAt(FSelLength > 0 ? FSelStart + FSelLength - 1 : FSelStart);
    const std::vector<TAlignment> old = FText.Alignments(first, last);
    // Without this an alignment already in place would still add an undo step and set Modified.
    if (std::all_of(old.begin(), old.end(), [&](TAlignment a) { return a == Value; })) return;
    TUndoStep step;
    step.Kind = TUndoStep::ukAlignment;
    step.Start = first;
    step.Alignments = FText.SetAlignment(first, last, Value);
    step.SelStart = FSelStart;
    step.SelLength = FSelLength;
    PushUndo(std::move(step));
    FTyping = false;
    FModified = true;
    ContentChanged();
    Change();
}

void TCustomRichEdit::Undo() {
    if (FUndo.empty() || FReadOnly) return;
    TUndoStep step = std::move(FUndo.back());
    // The step is gone before OnChange runs, so a handler sees the right CanUndo. Nothing is
    // pushed in its place, so an undo cannot itself be undone.
    FUndo.pop_back();
    const Integer oldStart = FSelStart;
    const Integer oldLength = FSelLength;
    Integer selStart = step.SelStart;
    Integer selLength = step.SelLength;
    switch (step.Kind) {
        case TUndoStep::ukReplace:
            FText.Replace(step.Start, step.InsertedLength, step.Removed);
            // For "ab" typed at 5 over "xyz", the 2 characters give way to the 3 removed ones, and
            // 5 to 8 becomes the selection. The other kinds return to the selection saved in the
            // step.
            selStart = step.Start;
            selLength = step.Removed.Length();
            break;
        case TUndoStep::ukFormat:
            FText.SetFormatIndexes(step.Start, step.Formats);
            break;
        case TUndoStep::ukAlignment:
            FText.SetAlignments(step.Start, step.Alignments);
            break;
    }
    FTyping = false;
    FModified = true;
    ContentChanged();
    Change();
    Select(selStart, selLength, oldStart, oldLength);
}

void TCustomRichEdit::ClearUndo() {
    FUndo.clear();
    FTyping = false;
}

// ---- Clipboard ----

bool TCustomRichEdit::CanPaste() const {
    return Clipboard().HasFormat(CF_TEXT) || Clipboard().HasFormat(CF_RTF);
}

void TCustomRichEdit::CopyToClipboard() {
    // An empty selection leaves the clipboard with what it has.
    if (FSelLength == 0) return;
    std::map<TClipboardFormat, String> data = {{CF_TEXT, SelText()}};
    if (!FPlainText) data[CF_RTF] = WriteRTF(FText.Copy(FSelStart, FSelLength));
    Clipboard().SetContent(data);
}

void TCustomRichEdit::CutToClipboard() {
    if (FReadOnly || FSelLength == 0) return;
    // The copy comes first, since the next call removes the text it is made from.
    CopyToClipboard();
    ClearSelection();
}

void TCustomRichEdit::PasteFromClipboard() {
    if (FReadOnly) return;
    const TClipboard& clipboard = Clipboard();
    // Data offered as RTF that does not pass IsRTF falls through to the plain text, if there is
    // any.
    if (!FPlainText && clipboard.HasFormat(CF_RTF) && IsRTF(clipboard.GetFormat(CF_RTF))) {
        Edit(FSelStart, FSelLength, ReadRTF(clipboard.GetFormat(CF_RTF), InsertFormat()));
    } else if (clipboard.HasFormat(CF_TEXT)) {
        SetSelText(clipboard.AsText());
    }
}

// ---- Typing ----

void TCustomRichEdit::KeyPress(char32_t& Key) {
    TWinControl::KeyPress(Key);
    // The inherited call lets a handler drop the key by setting it to 0.
    if (Key == 0 || FReadOnly) return;
    // At the start of a paragraph the character before the caret is the break, so backspace joins
    // it to the one before; at position 0 nothing happens. These edits do not count as typing, so
    // a backspace also ends the run that one Undo takes back.
    if (Key == 8) {
        if (FSelLength > 0)
            Edit(FSelStart, FSelLength, TRichText(InsertFormat()));
        else if (FSelStart > 0)
            Edit(FSelStart - 1, 1, TRichText(FText.CaretFormat(FSelStart - 1)));
        return;
    }
    const bool text = Key >= 32 || (Key == '\r' && FWantReturns) || (Key == '\t' && FWantTabs);
    if (!text) return;
    Edit(FSelStart, FSelLength, PlainAt(FSelStart, rtl::FromCodePoint(Key), InsertFormat()), true);
}

void TCustomRichEdit::TypeText(const String& Text) {
    if (!CanInteract()) return;
    for (const char32_t c : rtl::ToCodePoints(Text)) {
        // A copy, as KeyPress takes the key by reference and may change it; Enter reaches it as a
        // carriage return.
        char32_t key = c == '\n' ? U'\r' : c;
        KeyPress(key);
    }
}

// ---- Lines ----

Integer TCustomRichEdit::WrapWidth() const {
    // 0 tells Layout not to wrap.
    return FWordWrap ? FormattingRect().Width() : 0;
}

const std::vector<TCustomRichEdit::TLine>& TCustomRichEdit::Layout() const {
    if (FLayoutValid) return FLayout;
    FLayout.clear();
    const Integer width = WrapWidth();
    // One font for each format index, so that it is not built again for every character.
    std::map<Integer, std::unique_ptr<TFont>> fonts;
    const auto charWidth = [&](const TRichChar& C) {
        auto& font = fonts[C.Format];
        if (!font) {
            font = std::make_unique<TFont>();
            AssignCharFormat(*font, FText.Format(C.Format));
        }
        return TextMeasurer().TextWidth(*font, rtl::FromCodePoint(C.Code));
    };
    for (Integer p = 0; p < FText.ParagraphCount(); ++p) {
        const Integer start = FText.ParagraphStart(p);
        const std::vector<TRichChar>& chars = FText.Paragraph(p).Chars;
        const auto count = static_cast<Integer>(chars.size());
        // Without a width the paragraph stays whole. An empty one still gets a line of length 0,
        // so that the caret there has a line to be on.
        if (width <= 0 || count == 0) {
            FLayout.push_back({start, count});
            continue;
        }
        Integer lineStart = 0;
        Integer breakAt = -1;  // the line may end before this character (after a blank)
        Integer x = 0;
        std::vector<Integer> widths(chars.size());
        for (Integer i = 0; i < count; ++i) {
            const TRichChar& c = chars[static_cast<std::size_t>(i)];
            const Integer w = widths[static_cast<std::size_t>(i)] = charWidth(c);
            const bool blank = c.Code == ' ' || c.Code == '\t';
            // A blank never starts a new line: it may hang over the edge, and the break falls
            // before the next character that is not one. The test against lineStart gives each
            // line at least one character, even where the width is less than that character's.
            if (!blank && i > lineStart && x + w > width) {
                // With characters 10 wide and a width of 50, "ab cdefg" overflows at "e" (index
                // 5): breakAt is 3, so the line is "ab " and "cd" moves down with x at 20.
                // "abcdefg" has no blank, so it is cut before "f", the character that no longer
                // fits.
                const Integer end = breakAt > lineStart ? breakAt : i;
                FLayout.push_back({start + lineStart, end - lineStart});
                lineStart = end;
                x = 0;
                for (Integer k = end; k < i; ++k) x += widths[static_cast<std::size_t>(k)];
                breakAt = -1;
            }
            x += w;
            if (blank) breakAt = i + 1;
        }
        // What is left after the last break; it holds at least the paragraph's last character.
        FLayout.push_back({start + lineStart, count - lineStart});
    }
    return FLayout;
}

Integer TCustomRichEdit::LineCount() const {
    return static_cast<Integer>(Layout().size());
}

Integer TCustomRichEdit::LineFromChar(Integer CharIndex) const {
    const auto& layout = Layout();
    const auto it = std::upper_bound(layout.begin(), layout.end(), CharIndex,
                                     [](Integer Pos, const TLine& Line) { return Pos < Line.Start; });
    return it == layout.begin() ? 0 : static_cast<Integer>(it - layout.begin()) - 1;
}

Integer TCustomRichEdit::LineIndex(Integer Line) const {
    // Only -1 stands for the caret's line; other negative numbers count as lines that do not
    // exist.
    if (Line == -1) Line = LineFromChar(FSelStart);
    const auto& layout = Layout();
    if (Line < 0 || Line >= static_cast<Integer>(layout.size())) return -1;
    return layout[static_cast<std::size_t>(Line)].Start;
}

Integer TCustomRichEdit::LineLength(Integer CharIndex) const {
    return Layout()[static_cast<std::size_t>(LineFromChar(CharIndex))].Length;
}

}  // namespace vcl
