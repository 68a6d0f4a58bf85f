/*
 * Runs a small rich-text editor with its toolbar, status bar, font list and placeholder menu, and
 * exchanges its content as RTF, plain text and an XML of lines and equally formatted runs. The
 * content getters and setters work on redtBuffer, not on the visible Editor: PutBuffer copies the
 * editor into the buffer before a reading, and GetBuffer copies the buffer back after a writing,
 * so even a const getter overwrites the buffer. UpdateState carries the format at the caret to the
 * toolbar, while FUpdating keeps the toolbar's handlers from taking this for a change by the user.
 */
#include "Mub2SorPack/frames/rtf_frame.h"

#include <sstream>

#include "Mub2SorPack/resources/ResStrings.h"
#include "rtl/SysUtils.h"
#include "vcl/Fonts.h"
#include "xml/XMLDoc.h"

namespace mub2 {

namespace {

const char* AlignName(vcl::TAlignment Alignment) {
    switch (Alignment) {
        case vcl::taRightJustify:
            return "R";
        case vcl::taCenter:
            return "C";
        default:
            return "L";
    }
}

// The reverse of AlignName; a missing or unknown name gives left alignment, the default there too.
vcl::TAlignment AlignmentOfName(const String& Name) {
    if (Name == "R") return vcl::taRightJustify;
    if (Name == "C") return vcl::taCenter;
    return vcl::taLeftJustify;
}

// Writes a run as the last CHARS of the line and empties it.
void WriteRun(const xml::TXMLElement& Line, String& Run, const vcl::TCharFormat& Format) {
    const xml::TXMLElement chars = Line.AppendElement(sRTFChars);
    chars.SetAttribute(sRTFFontName, Format.Name);
    chars.SetAttribute(sRTFFontSize, rtl::IntToStr(Format.Size));
    // A system colour is resolved to its RGB value, so the stored number does not depend on the
    // colour scheme of the machine that reads it.
    chars.SetAttribute(sRTFFontColor, rtl::IntToStr(vcl::ColorToRGB(Format.Color)));
    chars.SetAttribute(sRTFFontStyle, rtl::IntToStr(static_cast<Integer>(Format.Style.Bits())));
    chars.SetAttribute(sRTFText, Run);
    Run.clear();
}

// Compares the four properties that WriteRun stores, so a difference in anything else does not
// split a run.
bool SameRunFormat(const vcl::TCharFormat& A, const vcl::TCharFormat& B) {
    return A.Color == B.Color && A.Name == B.Name && A.Size == B.Size && A.Style == B.Style;
}

// The character sets whose fonts the font box offers.
bool OfferedCharSet(rtl::Byte CharSet) {
    return CharSet == vcl::ANSI_CHARSET || CharSet == vcl::SYMBOL_CHARSET ||
           CharSet == vcl::RUSSIAN_CHARSET || CharSet == vcl::OEM_CHARSET;
}

}  // namespace

Tfr_RTF::Tfr_RTF(vcl::TComponent* AOwner)
    : vcl::TFrame(AOwner), FAddedItem(std::make_unique<rtl::TStringList>()) {
    FAddedItem->OnChange = [this](rtl::TObject* Sender) { AddedItemChange(Sender); };
}

Tfr_RTF::~Tfr_RTF() {
    // Marks the frame as going first, so that AddedItemChange and GetText return early; the
    // handler is then detached before the list is released.
    Destroying();
    FAddedItem->OnChange = nullptr;
    FAddedItem.reset();
}

void Tfr_RTF::ReadResource() {
    Tfr_RTF_Resource(*this);
}

void Tfr_RTF::AfterConstruction() {
    vcl::TFrame::AfterConstruction();
    // The font list is filled before the first UpdateState, which looks up the current font's
    // index in it.
    GetFontNames();
    Clear();
    UpdateState();
}

// ---- Clearing ----

void Tfr_RTF::Clear() {
    ClearEditor();
    UpdateState();
}

void Tfr_RTF::ClearEditor() {
    Editor->Clear();
    vcl::TFont& font = Editor->Font();
    font.SetName(FDefaultFontName);
    font.SetSize(FDefaultFontSize);
    font.SetColor(FDefaultFontColor);
    font.SetStyle(FDefaultFontStyles);
    for (vcl::TTextAttributes* attributes : {&Editor->SelAttributes(), &Editor->DefAttributes()}) {
        attributes->SetName(FDefaultFontName);
        attributes->SetSize(FDefaultFontSize);
        attributes->SetColor(FDefaultFontColor);
        attributes->SetStyle(FDefaultFontStyles);
    }
    Editor->Paragraph().SetAlignment(FDefaultAlignment);
    // A cleared editor is a new text: the alignment of its empty paragraph is no change to undo.
    Editor->ClearUndo();
    // The settings above may mark the editor as changed, so its flag and the status bar panel are
    // reset last.
    Editor->SetModified(false);
    SetModified(false);
}

// ---- The buffer ----

void Tfr_RTF::GetBuffer() {
    std::stringstream stream;
    redtBuffer->Lines().SaveToStream(stream);
    stream.seekg(0);
    Editor->Lines().LoadFromStream(stream);
}

void Tfr_RTF::PutBuffer() const {
    std::stringstream stream;
    Editor->Lines().SaveToStream(stream);
    stream.seekg(0);
    redtBuffer->Lines().LoadFromStream(stream);
}

// ---- FORMATEDTEXT XML ----

String Tfr_RTF::GetXML() const {
    const xml::TXMLDocument document;
    const xml::TXMLElement root = document.CreateElement(sRTFFormatedText);
    // The walk below moves the selection at each step; doing it in the buffer leaves the user's
    // caret in Editor alone.
    PutBuffer();
    vcl::TRichEdit& buffer = *redtBuffer;
    for (Integer i = 0; i < buffer.Lines().Count(); ++i) {
        const xml::TXMLElement line = root.AppendElement(sRTFLine);
        const Integer start = buffer.LineIndex(i);
        buffer.SetSelStart(start);
        line.SetAttribute(sRTFAlign, AlignName(buffer.Paragraph().Alignment()));
        const std::u32string chars = rtl::ToCodePoints(buffer.Lines()[i]);
        vcl::TCharFormat format = buffer.SelAttributes().Format();
        String run = chars.empty() ? String() : rtl::FromCodePoint(chars.front());
        // With an empty selection the attributes are those of the character before the caret, so
        // the caret stands after character j to read it. For "abC" with a bold C, j = 2 finds the
        // format of "a" again and extends the run to "ab"; j = 3 finds bold, writes "ab" and
        // starts a run with "C", which is written after the loop.
        for (std::size_t j = 2; j <= chars.size(); ++j) {
            buffer.SetSelStart(start + static_cast<Integer>(j));
            const vcl::TCharFormat at = buffer.SelAttributes().Format();
            if (!SameRunFormat(at, format)) {
                WriteRun(line, run, format);
                format = at;
            }
            run += rtl::FromCodePoint(chars[j - 1]);
        }
        // An empty line gets no runs, but its element stays and keeps the alignment.
        if (!run.empty()) WriteRun(line, run, format);
    }
    return root.XML();
}

void Tfr_RTF::SetXML(const String& Value) {
    const xml::TXMLDocument document;
    document.LoadXML(Value);
    vcl::TRichEdit& buffer = *redtBuffer;
    // The buffer is cleared before the root is checked, so a text with another root, or with none,
    // ends as an empty editor.
    buffer.Clear();
    const xml::TXMLElement root = document.DocumentElement();
    if (root && root.TagName() == sRTFFormatedText) {
        for (const xml::TXMLElement& line : root.GetElementsByTagName(sRTFLine)) {
            std::vector<xml::TXMLElement> children;
            String text;
            for (const xml::TXMLNode& node : line.ChildNodes()) {
                children.push_back(node.AsElement());
                text += children.back().GetAttribute(sRTFText);
            }
            // Taken before the line is added, as the position where it will begin. LineIndex gives
            // a negative number when there is no such line, and the end of the text serves
            // instead.
            Integer start = buffer.LineIndex(buffer.Lines().Count());
            if (start < 0) start = buffer.GetTextLen();
            buffer.Lines().Add(text);
            buffer.SetSelStart(start);
            buffer.Paragraph().SetAlignment(AlignmentOfName(line.GetAttribute(sRTFAlign)));
            Integer position = 0;
            for (const xml::TXMLElement& child : children) {
                const rtl::TStringDynArray a =
                    child.GetAttributes({sRTFFontName, sRTFFontSize, sRTFFontColor, sRTFFontStyle, sRTFText});
                const Integer length = rtl::Length(a[4]);
                // Runs of 2 and 1 characters select start + 0 with length 2, then start + 2 with
                // length 1. This relies on the line being the run texts joined in the same order.
                buffer.SetSelection(start + position, length);
                position += length;
                vcl::TTextAttributes& attributes = buffer.SelAttributes();
                // A missing name leaves the font as it is; the other attributes fall back to
                // colour 0, size 12 and no styles.
                if (!a[0].empty()) attributes.SetName(a[0]);
                attributes.SetColor(rtl::StrToIntDef(a[2], 0));
                attributes.SetSize(rtl::StrToIntDef(a[1], 12));
                attributes.SetStyle(
                    vcl::TFontStyles::FromBits(static_cast<std::uint64_t>(rtl::StrToIntDef(a[3], 0)) & 0xF));
            }
        }
    }
    GetBuffer();
}

String Tfr_RTF::GetPlainXML() const {
    const xml::TXMLDocument document;
    const xml::TXMLElement wrapper = document.CreateElement("A");
    wrapper.SetAttribute("S", GetXML());
    const String text = wrapper.XML();  // <A S="..."/>
    // Cuts out the attribute value, still escaped: 6 characters stand before it and 3 after it,
    // hence 9. A wrapper of 10 characters leaves exactly 1.
    return text.substr(6, text.size() - 9);
}

void Tfr_RTF::SetPlainXML(const String& Value) {
    // Only a text that starts with an escaped less-than sign, in upper or lower case, is taken for
    // XML; an empty text goes to SetText too.
    if (rtl::AnsiUpperCase(rtl::Copy(Value, 1, 4)) != "&LT;") {
        SetText(Value);
        return;
    }
    // The text stands as an attribute value of its own: a quote would end it early, and "<" stands
    // in no attribute value of well-formed XML.
    if (Value.find_first_of("\"<") != String::npos) return;
    const xml::TXMLDocument document;
    // A text that does not parse leaves the editor as it was.
    if (!document.LoadXML("<A S=\"" + Value + "\"/>") || !document.DocumentElement()) return;
    SetXML(document.DocumentElement().GetAttribute("S"));
}

// ---- RTF and text ----

String Tfr_RTF::GetRTF() const {
    PutBuffer();
    // With PlainText off the lines are streamed with their RTF codes, otherwise only the bare
    // characters would go out.
    redtBuffer->SetPlainText(false);
    std::ostringstream stream;
    redtBuffer->Lines().SaveToStream(stream);
    return stream.str();
}

void Tfr_RTF::SetRTF(const String& Value) {
    std::istringstream stream(Value);
    redtBuffer->SetPlainText(false);
    redtBuffer->Lines().LoadFromStream(stream);
    GetBuffer();
}

String Tfr_RTF::GetText() const {
    // The frame's text is asked for as its caption too: nothing before its resource or while it goes.
    if (!Editor || !redtBuffer || IsDestroying()) return String();
    PutBuffer();
    return redtBuffer->Text();
}

void Tfr_RTF::SetText(const String& Value) {
    Clear();
    redtBuffer->SetText(Value);
    GetBuffer();
}

// ---- Files ----

void Tfr_RTF::PerformFileOpen(const String& FileName) {
    Editor->Lines().LoadFromFile(FileName);
    if (Editor->CanFocus()) Editor->SetFocus();
    Editor->SetModified(false);
    SetModified(false);
}

Integer Tfr_RTF::WMDropFiles(const std::vector<String>& FileNames) {
    // Of several dropped files only the first is opened.
    if (!FileNames.empty()) PerformFileOpen(FileNames.front());
    return 0;
}

// ---- Fonts ----

void Tfr_RTF::GetFontNames() {
    rtl::TStringList& items = cbbFontName->Items();
    items.BeginUpdate();
    try {
        items.Clear();
        for (const vcl::TScreenFont& font : vcl::FontEnumerator().EnumFonts()) {
            if (!OfferedCharSet(font.CharSet) || rtl::StartsStr("@", font.FaceName)) continue;
            // The same face can be enumerated once for each character set; only its first
            // occurrence is added.
            if (items.IndexOf(font.FaceName) < 0)
                items.AddObject(font.FaceName, vcl::FontTypeObject(font.FontType));
        }
        items.Sort();
    } catch (...) {
        items.EndUpdate();
        throw;
    }
    items.EndUpdate();
}

// ---- Placeholders ----

void Tfr_RTF::AddedItemChange(rtl::TObject*) {
    if (IsDestroying() || !pmEditor) return;
    vcl::TMenuItem* items = pmEditor->Items();
    // Runs backwards because freeing an item takes it out of the menu and shifts the later ones.
    // The name prefix tells these items from the rest of the menu. The old ones must be gone
    // before the next loop uses their names again, as component names are unique within an owner.
    for (Integer i = items->Count() - 1; i >= 0; --i) {
        vcl::TMenuItem* item = items->Items(i);
        if (rtl::StartsStr(sRTFAddedItem, item->Name())) item->Free();
    }
    for (Integer i = 0; i < FAddedItem->Count(); ++i) {
        auto* item = vcl::Create<vcl::TMenuItem>(this);
        item->SetCaption((*FAddedItem)[i]);
        item->SetName(sRTFAddedItem + rtl::IntToStr(i));
        item->SetTag(i);
        item->OnClick = vcl::Method(this, &Tfr_RTF::OnPopupMenuAddedItemClick);
        items->Add(item);
    }
}

void Tfr_RTF::OnPopupMenuAddedItemClick(rtl::TObject* Sender) {
    const auto* item = dynamic_cast<const vcl::TMenuItem*>(Sender);
    if (!item || item->Tag() < 0 || item->Tag() >= FAddedItem->Count()) return;
    // Collapses the selection first, so that the placeholder is inserted and replaces nothing. An
    // entry NAME goes in as %NAME%.
    Editor->SetSelLength(0);
    Editor->SetSelText("%" + (*FAddedItem)[item->Tag()] + "%");
}

// ---- State ----

void Tfr_RTF::UpdateState() {
    // Setting the controls below can fire their change handlers, which return while this flag is
    // up; the guard lowers it even when an exception leaves the method.
    FUpdating = true;
    struct TGuard {
        bool& Flag;
        ~TGuard() { Flag = false; }
    } guard{FUpdating};
    vcl::TTextAttributes& text = CurrText();
    const vcl::TFontStyles style = text.Style();
    actFormatBold->SetChecked(style.Contains(vcl::fsBold));
    actFormatItalic->SetChecked(style.Contains(vcl::fsItalic));
    actFormatUnderline->SetChecked(style.Contains(vcl::fsUnderline));
    actWordWrap->SetChecked(Editor->WordWrap());
    edtFontSize->SetText(rtl::IntToStr(text.Size()));
    // A font that is not in the list gives -1, an index that cbbFontNameChange ignores.
    cbbFontName->SetItemIndex(cbbFontName->Items().IndexOf(text.Name()));
    edtFontColor->SetSelected(text.Color());
    switch (Editor->Paragraph().Alignment()) {
        case vcl::taLeftJustify:
            actAlignLeft->SetChecked(true);
            break;
        case vcl::taRightJustify:
            actAlignRight->SetChecked(true);
            break;
        case vcl::taCenter:
            actAlignCenter->SetChecked(true);
            break;
    }
    UpdateCursorPos();
}

void Tfr_RTF::UpdateCursorPos() {
    const Integer line = Editor->LineFromChar(Editor->SelStart());
    const Integer column = Editor->SelStart() - Editor->LineIndex(line);
    // Line and column count from 0 but are shown from 1, so a caret at the very start reads as 1
    // and 1.
    StatusBar->Panels()[0].SetText(rtl::Format(sRTFCursorPos, line + 1, column + 1));
}

void Tfr_RTF::SetModified(bool Value) {
    // Touches the status bar alone; callers reset the editor's own flag separately.
    StatusBar->Panels()[1].SetText(Value ? sRTFModified : "");
}

void Tfr_RTF::SetEditRect() {
    // Keeps 6 pixels free on the left and on the right: a client width of 200 gives a text area
    // from 6 to 194.
    Editor->SetFormattingRect(vcl::Rect(6, 0, Editor->ClientWidth() - 6, Editor->ClientHeight()));
}

// ---- Handlers ----

void Tfr_RTF::actFileNewExecute(rtl::TObject*) {
    if (FUpdating) return;
    Clear();
}

void Tfr_RTF::actEditUndoExecute(rtl::TObject*) {
    if (FUpdating) return;
    Editor->Undo();
}

void Tfr_RTF::actEditCutExecute(rtl::TObject*) {
    if (FUpdating) return;
    Editor->CutToClipboard();
}

void Tfr_RTF::actEditCopyExecute(rtl::TObject*) {
    if (FUpdating) return;
    Editor->CopyToClipboard();
}

void Tfr_RTF::actEditPasteExecute(rtl::TObject*) {
    if (FUpdating) return;
    Editor->PasteFromClipboard();
}

void Tfr_RTF::actEditFontExecute(rtl::TObject*) {
    if (FUpdating) return;
    CurrText().AssignTo(dlgFont->Font());
    if (dlgFont->Execute()) CurrText().Assign(dlgFont->Font());
    UpdateState();
    if (Editor->CanFocus()) Editor->SetFocus();
}

void Tfr_RTF::ToggleStyle(vcl::TFontStyle Style, const vcl::TAction& Action) {
    if (FUpdating) return;
    vcl::TFontStyles styles = CurrText().Style();
    // The action's checked state is the wanted result; the other styles in the set stay as they
    // are.
    if (Action.Checked())
        styles.Include(Style);
    else
        styles.Exclude(Style);
    CurrText().SetStyle(styles);
}

void Tfr_RTF::actFormatBoldExecute(rtl::TObject*) {
    ToggleStyle(vcl::fsBold, *actFormatBold);
}

void Tfr_RTF::actFormatItalicExecute(rtl::TObject*) {
    ToggleStyle(vcl::fsItalic, *actFormatItalic);
}

void Tfr_RTF::actFormatUnderlineExecute(rtl::TObject*) {
    ToggleStyle(vcl::fsUnderline, *actFormatUnderline);
}

void Tfr_RTF::actAlignExecute(rtl::TObject* Sender) {
    if (FUpdating) return;
    const auto* component = dynamic_cast<const vcl::TComponent*>(Sender);
    if (!component) return;
    // One handler serves the three alignments: the sender's Tag holds the alignment value, and any
    // other tag changes nothing.
    switch (component->Tag()) {
        case vcl::taLeftJustify:
            Editor->Paragraph().SetAlignment(vcl::taLeftJustify);
            break;
        case vcl::taRightJustify:
            Editor->Paragraph().SetAlignment(vcl::taRightJustify);
            break;
        case vcl::taCenter:
            Editor->Paragraph().SetAlignment(vcl::taCenter);
            break;
        default:
            break;
    }
}

void Tfr_RTF::actWordWrapExecute(rtl::TObject*) {
    if (FUpdating) return;
    Editor->SetWordWrap(actWordWrap->Checked());
}

void Tfr_RTF::cbbFontNameChange(rtl::TObject*) {
    if (FUpdating) return;
    const Integer index = cbbFontName->ItemIndex();
    if (index >= 0) CurrText().SetName(cbbFontName->Items()[index]);
}

void Tfr_RTF::edtFontSizeChange(rtl::TObject*) {
    if (FUpdating) return;
    CurrText().SetSize(rtl::StrToInt(edtFontSize->Text()));
}

void Tfr_RTF::edtFontColorChange(rtl::TObject*) {
    if (FUpdating) return;
    CurrText().SetColor(edtFontColor->Selected());
}

void Tfr_RTF::EditorChange(rtl::TObject*) {
    SetModified(Editor->Modified());
}

void Tfr_RTF::EditorSelectionChange(rtl::TObject*) {
    UpdateState();
}

void Tfr_RTF::FrameResize(rtl::TObject*) {
    // The text area depends on the client size, so it is renewed first; new wrapping may put the
    // caret on another line, which UpdateState then shows.
    SetEditRect();
    UpdateState();
}

void Tfr_RTF::alRTFUpdate(vcl::TBasicAction*, bool&) {
    actEditCut->SetEnabled(Editor->SelLength() > 0);
    // Copy takes over the state just computed for cut, so it has to come after it.
    actEditCopy->SetEnabled(actEditCut->Enabled());
    actEditUndo->SetEnabled(Editor->CanUndo());
    actEditPaste->SetEnabled(Editor->CanPaste());
}

}  // namespace mub2
