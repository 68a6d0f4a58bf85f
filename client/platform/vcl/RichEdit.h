// Rich edits: multi-line edits whose characters each have a format (font name, size, colour,
// style) and whose paragraphs each have an alignment. The content is a vcl::TRichText (RichText.h);
// positions (SelStart, LineIndex ...) count its characters, a paragraph break as one.
//
// Selection and formats. SelStart and SelLength select a part of the text (setting SelStart empties
// the selection). SelAttributes are the format commands' target: with a selection, reading gives the
// format of its first character and setting changes that one attribute of every character of the
// selection (its marks included, and the last mark when the selection reaches the end); without
// one, they are the format of the caret, which text typed or inserted there takes: whenever the
// selection is set it becomes the format at the caret (the character before it; at a paragraph's
// start its first character, in an empty paragraph its mark), and setting SelAttributes changes it
// until the caret moves. Text that replaces a selection takes the format of its first character.
// DefAttributes are the format of text that comes without one: what Text, Clear and plain text
// loaded from a stream take. They follow the control's Font. Paragraph.Alignment is the alignment of
// the paragraph of SelStart; setting it aligns every paragraph the selection touches.
//
// Lines. With WordWrap and a formatting rectangle of some width, each paragraph is broken into lines
// that fit its width (at blanks, inside a word only when the word alone is too wide; the text
// measurer gives the widths); otherwise each paragraph is one line. LineFromChar and LineIndex work
// on these lines; Lines() is the list view of them, which, as the class library's, leaves out an
// empty last line: an empty edit has no lines, and adding a line adds it with a break after it.
// Lines().SaveToStream writes the content as RTF (as plain text in PlainText mode);
// LoadFromStream and LoadFromFile read RTF when the data is RTF (and the edit is not in PlainText
// mode), else plain text (UTF-8 when valid, Windows-1251 otherwise).
//
// Changes. Every change of the content, from code or by the user (text, formats of characters,
// alignment), sets Modified and runs OnChange; replacing the whole content (Text, Clear, loading
// from a stream) clears Modified and the undo steps, and runs OnChange too. OnSelectionChange runs
// when SelStart or SelLength end up other than they were. Undo takes back the last change (up to
// UndoLimit of them, characters typed one after another counting as one) and selects what it
// restored. ReadOnly keeps the user from changing the content (typing, cut, paste, undo); code may.
// Cut, copy and paste go through the clipboard (Clipbrd.h): the selection as plain text and RTF;
// paste takes RTF when the clipboard has it (not in PlainText mode), else its text.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "rtl/Classes.h"
#include "vcl/RichText.h"
#include "vcl/StdCtrls.h"

namespace vcl {

class TCustomRichEdit;

// A file that cannot be opened.
class EFOpenError : public rtl::Exception {
public:
    using Exception::Exception;
};

// The bytes of the file; EFOpenError "Cannot open file "<name>". <reason>" for a file that cannot
// be read.
std::string ReadFileData(const String& FileName);

enum TAttributeType { atSelected, atDefaultText };

class TTextAttributes {
public:
    TTextAttributes(const TTextAttributes&) = delete;
    TTextAttributes& operator=(const TTextAttributes&) = delete;

    String Name() const { return Format().Name; }
    void SetName(const String& Value);
    // Points, kept within MinFontSize .. MaxFontSize.
    Integer Size() const { return Format().Size; }
    void SetSize(Integer Value);
    TColor Color() const { return Format().Color; }
    void SetColor(TColor Value);
    TFontStyles Style() const { return Format().Style; }
    void SetStyle(TFontStyles Value);

    TCharFormat Format() const;
    // Takes name, size, colour and style at once.
    void Assign(const TFont& Font);
    void Assign(const TTextAttributes& Source);
    void AssignTo(TFont& Font) const;

private:
    friend class TCustomRichEdit;
    TTextAttributes(TCustomRichEdit& RichEdit, TAttributeType Type) : FRichEdit(RichEdit), FType(Type) {}
    void Change(const std::function<void(TCharFormat&)>& Setter);

    TCustomRichEdit& FRichEdit;
    TAttributeType FType;
};

class TParaAttributes {
public:
    TParaAttributes(const TParaAttributes&) = delete;
    TParaAttributes& operator=(const TParaAttributes&) = delete;

    TAlignment Alignment() const;
    void SetAlignment(TAlignment Value);

private:
    friend class TCustomRichEdit;
    explicit TParaAttributes(TCustomRichEdit& RichEdit) : FRichEdit(RichEdit) {}
    TCustomRichEdit& FRichEdit;
};

class TRichEditStrings : public rtl::TStrings {
public:
    Integer Count() const override;
    // Index 0 .. Count(): the text and a break go in before line Index, or, after the last line
    // when that one is not empty, a break and the text.
    void InsertObject(Integer Index, const String& S, TObject* AObject) override;
    // Takes out the line with the break after it.
    void Delete(Integer Index) override;
    void Clear() override;

    void SaveToStream(std::ostream& Stream) const;
    void LoadFromStream(std::istream& Stream);
    void SaveToFile(const String& FileName) const;
    // EFOpenError for a file that cannot be read (ReadFileData).
    void LoadFromFile(const String& FileName);

protected:
    const String& Get(Integer Index) const override;
    TObject* GetObject(Integer) const override { return nullptr; }
    // Replaces the text of the line (not its break).
    void Put(Integer Index, const String& S) override;
    void PutObject(Integer, TObject*) override {}

private:
    friend class TCustomRichEdit;
    explicit TRichEditStrings(TCustomRichEdit& RichEdit) : FRichEdit(RichEdit) {}
    void Load(const std::string& Data);

    TCustomRichEdit& FRichEdit;
    mutable std::vector<String> FTexts;
    mutable bool FTextsValid = false;
};

class TCustomRichEdit : public TWinControl {
public:
    static constexpr Integer UndoLimit = 100;

    explicit TCustomRichEdit(TComponent* AOwner);
    ~TCustomRichEdit() override;

    TRichEditStrings& Lines() { return *FLines; }
    const TRichEditStrings& Lines() const { return *FLines; }
    const TRichText& RichText() const { return FText; }
    // The whole content as a stream loads it: Modified cleared, no undo, caret at the start.
    void SetRichText(const TRichText& Value);

    TTextAttributes& SelAttributes() { return *FSelAttributes; }
    TTextAttributes& DefAttributes() { return *FDefAttributes; }
    TParaAttributes& Paragraph() { return *FParagraph; }

    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value) { FReadOnly = Value; }
    bool Modified() const { return FModified; }
    void SetModified(bool Value) { FModified = Value; }
    bool PlainText() const { return FPlainText; }
    void SetPlainText(bool Value) { FPlainText = Value; }
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value);
    TScrollStyle ScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle Value) { FScrollBars = Value; }
    bool WantReturns() const { return FWantReturns; }
    void SetWantReturns(bool Value) { FWantReturns = Value; }
    bool WantTabs() const { return FWantTabs; }
    void SetWantTabs(bool Value) { FWantTabs = Value; }
    bool HideSelection() const { return FHideSelection; }
    void SetHideSelection(bool Value) { FHideSelection = Value; }

    // The rectangle the text is laid out in: the client area until one is set.
    TRect FormattingRect() const;
    void SetFormattingRect(const TRect& Value);

    Integer GetTextLen() const { return FText.Length(); }
    Integer SelStart() const { return FSelStart; }
    void SetSelStart(Integer Value);
    Integer SelLength() const { return FSelLength; }
    void SetSelLength(Integer Value);
    // Both at once (start clamped to the text, length to what follows it).
    void SetSelection(Integer Start, Integer Length);
    // The selection as plain text, paragraph breaks as rtl::sLineBreak.
    String SelText() const;
    // Replaces the selection (line breaks in Value become paragraph breaks) and puts the caret after.
    void SetSelText(const String& Value);
    void SelectAll() { SetSelection(0, GetTextLen()); }
    void ClearSelection() { SetSelText(String()); }
    // Empties the edit: one empty left-aligned paragraph in DefAttributes.
    void Clear();

    // The line that holds the character position (the last line for one past the end).
    Integer LineFromChar(Integer CharIndex) const;
    // The position of the line's first character; Line -1 is the line of the caret; -1 for a line
    // that does not exist.
    Integer LineIndex(Integer Line) const;
    // The number of characters of the line that holds the position (its break not counted).
    Integer LineLength(Integer CharIndex) const;
    // The lines, an empty last one included (1 at least).
    Integer LineCount() const;

    bool CanUndo() const { return !FUndo.empty(); }
    void Undo();
    void ClearUndo();
    bool CanPaste() const;
    void CutToClipboard();
    void CopyToClipboard();
    void PasteFromClipboard();

    // A typed character: OnKeyPress, then, unless the key was dropped or the edit is read-only, it
    // replaces the selection; backspace deletes the selection or the character before the caret,
    // Enter breaks the paragraph (with WantReturns) and Tab is a tab (with WantTabs); other control
    // characters are not text.
    void KeyPress(char32_t& Key) override;
    // Types the text character by character ("\n" as Enter), as the user would; nothing on an edit
    // the user cannot reach.
    void TypeText(const String& Text);

    void SetText(const String& Value) override;

    TNotifyEvent OnChange;
    TNotifyEvent OnSelectionChange;

protected:
    String GetText() const override;
    void FontChanged() override;
    void BoundsChanged(Integer OldWidth, Integer OldHeight) override;
    virtual void Change();
    virtual void SelectionChange();

private:
    friend class TTextAttributes;
    friend class TParaAttributes;
    friend class TRichEditStrings;

    struct TUndoStep;
    struct TLine {
        Integer Start;
        Integer Length;
    };

    // Replaces Count characters from Start by Source as one change; the caret goes after it.
    void Edit(Integer Start, Integer Count, const TRichText& Source, bool Typing = false);
    // Plain text for the place: the format given, the alignment of the paragraph at Start.
    TRichText PlainAt(Integer Start, const String& Text, const TCharFormat& Format) const;
    // The format text typed in place of the selection takes.
    TCharFormat InsertFormat() const;
    void ChangeSelFormat(const std::function<void(TCharFormat&)>& Setter);
    void SetSelAlignment(TAlignment Value);
    void ReplaceContent(TRichText Value);
    void PushUndo(TUndoStep Step);
    void ContentChanged();
    // Sets the selection; runs OnSelectionChange when it differs from Old.
    void Select(Integer Start, Integer Length, Integer OldStart, Integer OldLength);
    const std::vector<TLine>& Layout() const;
    Integer WrapWidth() const;

    TRichText FText;
    TCharFormat FDefFormat;
    TCharFormat FCaretFormat;
    Integer FSelStart = 0;
    Integer FSelLength = 0;
    bool FReadOnly = false;
    bool FModified = false;
    bool FPlainText = false;
    bool FWordWrap = true;
    TScrollStyle FScrollBars = ssNone;
    bool FWantReturns = true;
    bool FWantTabs = false;
    bool FHideSelection = true;
    TRect FFormattingRect;
    bool FFormattingRectSet = false;
    std::vector<TUndoStep> FUndo;
    bool FTyping = false;
    mutable std::vector<TLine> FLayout;
    mutable bool FLayoutValid = false;
    std::unique_ptr<TRichEditStrings> FLines;
    std::unique_ptr<TTextAttributes> FSelAttributes;
    std::unique_ptr<TTextAttributes> FDefAttributes;
    std::unique_ptr<TParaAttributes> FParagraph;
};

class TRichEdit : public TCustomRichEdit {
public:
    explicit TRichEdit(TComponent* AOwner) : TCustomRichEdit(AOwner) {}
};

}  // namespace vcl
