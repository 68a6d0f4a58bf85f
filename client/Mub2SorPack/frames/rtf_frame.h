// rtf_frame: Tfr_RTF, an embeddable rich-text editor (a rich edit with a tool bar, a popup menu that
// inserts named placeholders, and a status bar) and the conversion of its content to and from four
// forms: the package's FORMATEDTEXT XML (XML), that XML escaped as an attribute value (PlainXML),
// RTF, and plain text (Text; also the frame's Caption). Every conversion goes through the hidden rich
// edit redtBuffer: the content is copied into it (as RTF) before it is read, and copied back after it
// is written; the buffer's content matters only during a conversion.
//
// FORMATEDTEXT XML: the root FORMATEDTEXT; one LINE per line of the buffer, in order, with ALIGN "L",
// "R" or "C"; in each LINE one CHARS per run of characters of equal colour, font name, size and
// style, with FN (the name), FSIZE (points), FCI (the colour as red + 256 * green + 65536 * blue,
// system colours resolved), FST (the style: bold 1, italic 2, underline 4, strike-out 8) and TEXT,
// in this order. An empty line has no CHARS. The text has no XML declaration.
// Reading (SetXML) takes every LINE below the root, at any depth; a line's text is the TEXT of all
// its child elements, whatever their names, and each child formats its part: FN when not empty,
// FCI (0 when missing or no number), FSIZE (12 when missing or no number), FST (0 likewise); ALIGN
// "R" is right, "C" centre, anything else left. A text that does not parse, or whose root is another
// element, leaves the editor empty; a child of a LINE that is not an element (text in a LINE) raises
// xml::EXMLError "Interface not supported" and leaves the editor as it was. Outside text reaches the
// content only through the XML layer (which refuses document type declarations and entities) or the
// RTF reader.
//
// PlainXML reads a text that begins with "&lt;" (in any case) as the escaped XML, when it is a
// proper attribute value (no '"', no '<'); anything else that begins so changes nothing, and a text
// that does not begin so is taken as plain text.
//
// The tool bar's state follows the selection (UpdateState): the style buttons, the font name, size
// and colour, the alignment, word wrap; status panel 0 shows the caret's line and column, panel 1
// "Изменено" while the editor is modified. While UpdateState runs, the tool-bar and format handlers
// do nothing.
//
// Placeholders: the names in AddedItem are offered as items of the popup menu (named "mniAddedItem"
// and their index); a click inserts "%" + the name + "%" at the caret.
//
// Dropped files: the embedding form that accepts dropped files hands them to WMDropFiles, which
// opens the first with PerformFileOpen. Files are read as RTF when they are RTF, else as text in
// UTF-8, or Windows-1251 when they are no valid UTF-8.
//
// Fonts: the font box lists the screen's fonts (vcl::FontEnumerator) of the ANSI, symbol, Cyrillic
// and OEM character sets whose names do not begin with "@", each once, sorted.
#pragma once

#include <memory>
#include <vector>

#include "rtl/Classes.h"
#include "vcl/ActnList.h"
#include "vcl/ComCtrls.h"
#include "vcl/Dialogs.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/ImgList.h"
#include "vcl/Menus.h"
#include "vcl/RichEdit.h"
#include "vcl/StdCtrls.h"

namespace mub2 {

using rtl::Integer;
using rtl::String;

class Tfr_RTF : public vcl::TFrame {
public:
    explicit Tfr_RTF(vcl::TComponent* AOwner);
    ~Tfr_RTF() override;

    // ---- Published components (the resource) ----
    vcl::TRichEdit* Editor = nullptr;
    vcl::TRichEdit* redtBuffer = nullptr;
    vcl::TStatusBar* StatusBar = nullptr;
    vcl::TToolBar* StandardToolBar = nullptr;
    vcl::TToolButton* btnFileNew = nullptr;
    vcl::TToolButton* sep1 = nullptr;
    vcl::TToolButton* btnEditCut = nullptr;
    vcl::TToolButton* btnEditCopy = nullptr;
    vcl::TToolButton* btnEditPaste = nullptr;
    vcl::TToolButton* btnEditUndo = nullptr;
    vcl::TToolButton* sep2 = nullptr;
    vcl::TComboBox* cbbFontName = nullptr;
    vcl::TToolButton* sep3 = nullptr;
    vcl::TEdit* edtFontSize = nullptr;
    vcl::TUpDown* udFontSize = nullptr;
    vcl::TToolButton* sep4 = nullptr;
    vcl::TColorBox* edtFontColor = nullptr;
    vcl::TToolButton* sep5 = nullptr;
    vcl::TToolButton* btnFormatBold = nullptr;
    vcl::TToolButton* btnFormatItalic = nullptr;
    vcl::TToolButton* btnFormatUnderline = nullptr;
    vcl::TToolButton* sep6 = nullptr;
    vcl::TToolButton* btnAlignLeft = nullptr;
    vcl::TToolButton* btnAlignCenter = nullptr;
    vcl::TToolButton* btnAlignRight = nullptr;
    vcl::TToolButton* sep7 = nullptr;
    vcl::TToolButton* btnWordWrap = nullptr;
    vcl::TFontDialog* dlgFont = nullptr;
    vcl::TImageList* ilToolbar = nullptr;
    vcl::TActionList* alRTF = nullptr;
    vcl::TAction* actFileNew = nullptr;
    vcl::TAction* actEditUndo = nullptr;
    vcl::TAction* actEditCut = nullptr;
    vcl::TAction* actEditCopy = nullptr;
    vcl::TAction* actEditPaste = nullptr;
    vcl::TAction* actEditFont = nullptr;
    vcl::TAction* actFormatBold = nullptr;
    vcl::TAction* actFormatItalic = nullptr;
    vcl::TAction* actFormatUnderline = nullptr;
    vcl::TAction* actAlignLeft = nullptr;
    vcl::TAction* actAlignCenter = nullptr;
    vcl::TAction* actAlignRight = nullptr;
    vcl::TAction* actWordWrap = nullptr;
    vcl::TPopupMenu* pmEditor = nullptr;
    vcl::TMenuItem* mniFileNew = nullptr;
    vcl::TMenuItem* mniN1 = nullptr;
    vcl::TMenuItem* mniEditCut = nullptr;
    vcl::TMenuItem* mniEditCopy = nullptr;
    vcl::TMenuItem* mniEditPaste = nullptr;
    vcl::TMenuItem* mniN2 = nullptr;

    // ---- Defaults of a cleared editor ----
    vcl::TAlignment DefaultAlignment() const { return FDefaultAlignment; }
    void SetDefaultAlignment(vcl::TAlignment Value) { FDefaultAlignment = Value; }
    vcl::TColor DefaultFontColor() const { return FDefaultFontColor; }
    void SetDefaultFontColor(vcl::TColor Value) { FDefaultFontColor = Value; }
    const String& DefaultFontName() const { return FDefaultFontName; }
    void SetDefaultFontName(const String& Value) { FDefaultFontName = Value; }
    Integer DefaultFontSize() const { return FDefaultFontSize; }
    void SetDefaultFontSize(Integer Value) { FDefaultFontSize = Value; }
    vcl::TFontStyles DefaultFontStyles() const { return FDefaultFontStyles; }
    void SetDefaultFontStyles(vcl::TFontStyles Value) { FDefaultFontStyles = Value; }

    // The names offered as placeholders; every change rebuilds the popup menu's placeholder items.
    rtl::TStringList& AddedItem() { return *FAddedItem; }

    // ---- The content in its four forms ----
    String GetXML() const;
    void SetXML(const String& Value);
    String GetPlainXML() const;
    void SetPlainXML(const String& Value);
    String GetRTF() const;
    void SetRTF(const String& Value);
    String GetText() const override;
    void SetText(const String& Value) override;

    // Empties the editor in the default format and alignment, not modified, and updates the tool bar.
    void Clear();
    // The selection attributes: the target of every format command.
    vcl::TTextAttributes& CurrText() { return Editor->SelAttributes(); }
    // Loads the file into the editor (RTF or text), focuses the editor when it can take the focus,
    // not modified.
    void PerformFileOpen(const String& FileName);
    // The files dropped on the frame: the first is opened. Answers 0, as the message is answered.
    Integer WMDropFiles(const std::vector<String>& FileNames);
    // Fills the font box with the screen's fonts.
    void GetFontNames();
    void UpdateState();
    void UpdateCursorPos();
    void SetModified(bool Value);

    // ---- Handlers (bound by the resource) ----
    void actFileNewExecute(rtl::TObject* Sender);
    void actEditUndoExecute(rtl::TObject* Sender);
    void actEditCutExecute(rtl::TObject* Sender);
    void actEditCopyExecute(rtl::TObject* Sender);
    void actEditPasteExecute(rtl::TObject* Sender);
    void actEditFontExecute(rtl::TObject* Sender);
    void actFormatBoldExecute(rtl::TObject* Sender);
    void actFormatItalicExecute(rtl::TObject* Sender);
    void actFormatUnderlineExecute(rtl::TObject* Sender);
    // The paragraph alignment becomes the sender's tag (0 left, 1 right, 2 centre).
    void actAlignExecute(rtl::TObject* Sender);
    void actWordWrapExecute(rtl::TObject* Sender);
    void cbbFontNameChange(rtl::TObject* Sender);
    // rtl::EConvertError for a size that is no integer.
    void edtFontSizeChange(rtl::TObject* Sender);
    void edtFontColorChange(rtl::TObject* Sender);
    void EditorChange(rtl::TObject* Sender);
    void EditorSelectionChange(rtl::TObject* Sender);
    void FrameResize(rtl::TObject* Sender);
    // Cut while there is a selection, copy with it; undo and paste as the editor can.
    void alRTFUpdate(vcl::TBasicAction* Action, bool& Handled);
    void OnPopupMenuAddedItemClick(rtl::TObject* Sender);

protected:
    void ReadResource() override;
    void AfterConstruction() override;

private:
    void ClearEditor();
    // The buffer's content into the editor, and the editor's into the buffer, as RTF.
    void GetBuffer();
    void PutBuffer() const;
    void SetEditRect();
    void AddedItemChange(rtl::TObject* Sender);
    void ToggleStyle(vcl::TFontStyle Style, const vcl::TAction& Action);

    bool FUpdating = false;
    vcl::TAlignment FDefaultAlignment = vcl::taLeftJustify;
    vcl::TColor FDefaultFontColor = vcl::clBlack;
    String FDefaultFontName = "Times New Roman";
    Integer FDefaultFontSize = 12;
    vcl::TFontStyles FDefaultFontStyles;
    std::unique_ptr<rtl::TStringList> FAddedItem;
};

void Tfr_RTF_Resource(Tfr_RTF& Self);

}  // namespace mub2
