// The rich-text frame: its resource, FORMATEDTEXT XML both ways with the edge cases of its format,
// the plain XML form, RTF and text, the round trip of a Russian text through every form, the
// placeholder menu, the tool bar's state and handlers, the actions' states, the status bar, files,
// fonts and the font dialog.
#include "Mub2SorPack/frames/rtf_frame.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "testkit/ScriptedUI.h"
#include "vcl/Clipbrd.h"
#include "vcl/Fonts.h"
#include "xml/XMLDoc.h"

namespace mub2 {
namespace {

using vcl::TAlignment;

// Two runs in the default font with the second character bold.
const String cBoldSecond =
    "<FORMATEDTEXT><LINE ALIGN=\"L\">"
    "<CHARS FN=\"Times New Roman\" FSIZE=\"12\" FCI=\"0\" FST=\"0\" TEXT=\"a\"/>"
    "<CHARS FN=\"Times New Roman\" FSIZE=\"12\" FCI=\"0\" FST=\"1\" TEXT=\"b\"/></LINE></FORMATEDTEXT>";

// A Russian text: runs of every attribute, three alignments, an empty line.
const String cRussian =
    "<FORMATEDTEXT>"
    "<LINE ALIGN=\"C\">"
    "<CHARS FN=\"Arial\" FSIZE=\"16\" FCI=\"0\" FST=\"1\" TEXT=\"Распоряжение №\u00A012\"/></LINE>"
    "<LINE ALIGN=\"L\"/>"
    "<LINE ALIGN=\"L\"><CHARS FN=\"Times New Roman\" FSIZE=\"12\" FCI=\"0\" FST=\"0\" TEXT=\"Сумма: \"/>"
    "<CHARS FN=\"Times New Roman\" FSIZE=\"12\" FCI=\"255\" FST=\"3\" TEXT=\"1 000,00\"/>"
    "<CHARS FN=\"Courier New\" FSIZE=\"10\" FCI=\"8388608\" FST=\"4\" TEXT=\" руб.\"/>"
    "<CHARS FN=\"Courier New\" FSIZE=\"10\" FCI=\"8388608\" FST=\"8\" TEXT=\"ёЁ &lt;&amp;> &quot;{}\\\"/>"
    "</LINE>"
    "<LINE ALIGN=\"R\">"
    "<CHARS FN=\"Tahoma\" FSIZE=\"9\" FCI=\"32768\" FST=\"15\" TEXT=\"Глава&#09;tab\"/></LINE>"
    "</FORMATEDTEXT>";

// Gives each test a frame whose fonts, clipboard and dialogs are replaced by test objects, so
// results do not depend on the machine. These three are process-wide settings: the constructor
// keeps what it replaces and the destructor puts it back.
class RTFFrameTest : public ::testing::Test {
protected:
    RTFFrameTest() {
        // The list holds entries the font box must treat differently: Times New Roman comes twice
        // under two character sets, and the "@" name and the Greek-only font are left out of the
        // box. Tahoma is missing on purpose for the tool bar test, which expects an empty name for
        // it.
        FFonts = vcl::SetFontEnumerator(std::make_shared<vcl::TFixedFontList>(std::vector<vcl::TScreenFont>{
            {"Times New Roman", vcl::ANSI_CHARSET, vcl::TRUETYPE_FONTTYPE},
            {"Times New Roman", vcl::RUSSIAN_CHARSET, vcl::TRUETYPE_FONTTYPE},
            {"Arial", vcl::RUSSIAN_CHARSET, vcl::TRUETYPE_FONTTYPE},
            {"@Arial Unicode MS", vcl::ANSI_CHARSET, vcl::TRUETYPE_FONTTYPE},
            {"Wingdings", vcl::SYMBOL_CHARSET, vcl::TRUETYPE_FONTTYPE},
            {"Terminal", vcl::OEM_CHARSET, vcl::RASTER_FONTTYPE},
            {"Greek Only", vcl::GREEK_CHARSET, vcl::TRUETYPE_FONTTYPE},
            {"Courier New", vcl::ANSI_CHARSET, vcl::TRUETYPE_FONTTYPE},
        }));
        FClipboard = vcl::SetClipboard(nullptr);
        FUI = vcl::SetUserInterface(UI);
        // Created last, because the frame fills its font box from the enumerator while it is being
        // built.
        Frame = vcl::Create<Tfr_RTF>(nullptr);
    }
    ~RTFFrameTest() override {
        // The frame goes first, while the objects it was built with are still installed; after
        // that the three settings are restored in reverse order.
        Frame->Free();
        vcl::SetUserInterface(FUI);
        vcl::SetClipboard(FClipboard);
        vcl::SetFontEnumerator(FFonts);
    }

    vcl::TRichEdit& Editor() { return *Frame->Editor; }
    String Panel(Integer Index) { return Frame->StatusBar->Panels()[Index].Text(); }
    // The names of the popup menu's items, in order.
    std::vector<String> MenuItems() {
        std::vector<String> names;
        for (Integer i = 0; i < Frame->pmEditor->Items()->Count(); ++i)
            names.push_back(Frame->pmEditor->Items()->Items(i)->Name());
        return names;
    }
    // Brings the Enabled states of the actions up to date. VCL does this when the application is
    // idle, so a test has to ask for it.
    void UpdateActions() { Frame->alRTF->UpdateActions(); }

    // Initialised before the constructor's body runs, so it is ready to be installed there. Shared
    // ownership lets the test go on scripting the same object the frame's dialogs use.
    std::shared_ptr<testkit::ScriptedUI> UI = std::make_shared<testkit::ScriptedUI>();
    Tfr_RTF* Frame = nullptr;

private:
    std::shared_ptr<vcl::IFontEnumerator> FFonts;
    std::shared_ptr<vcl::TClipboard> FClipboard;
    std::shared_ptr<vcl::IUserInterface> FUI;
};

// ---- The resource ----

TEST_F(RTFFrameTest, ActionsHaveTheirCaptionsHintsShortCutsAndTags) {
    // ShortCut and More hold shortcuts as text, More being the first secondary one or empty. The
    // tags of the align actions are the ordinals of TAlignment, which is why right has 1 and
    // centre has 2.
    struct TRow {
        String Name, Category, Caption, Hint, ShortCut, More;
        Integer Tag;
        bool AutoCheck;
        Integer Group;
    };
    const std::vector<TRow> rows = {
        {"actFileNew", "File", "&Новый", "Создать новый", "Ctrl+N", "", 0, false, 0},
        {"actEditUndo", "Edit", "Отменить", "Отменить изменение", "Ctrl+Z", "", 0, false, 0},
        {"actEditCut", "Edit", "Вырезать", "Вырезать", "Ctrl+X", "Shift+Del", 0, false, 0},
        {"actEditCopy", "Edit", "Скопировать", "Скопировать", "Ctrl+C", "Ctrl+Ins", 0, false, 0},
        {"actEditPaste", "Edit", "Вставить", "Вставить", "Ctrl+V", "Shift+Ins", 0, false, 0},
        {"actEditFont", "Edit", "&Шрифт...", "", "", "", 0, false, 0},
        {"actFormatBold", "Format", "Полужирный", "Полужирный", "Ctrl+B", "", 0, true, 0},
        {"actFormatItalic", "Format", "Курсив", "Курсив", "Ctrl+I", "", 0, true, 0},
        {"actFormatUnderline", "Format", "Подчеркнутый", "Подчеркнутый", "Ctrl+U", "", 0, true, 0},
        {"actAlignLeft", "Align", "", "Выровнять текст по левому краю", "Ctrl+L", "", 0, false, 1},
        {"actAlignCenter", "Align", "", "По центру", "Ctrl+E", "", 2, false, 1},
        {"actAlignRight", "Align", "", "Выровнять текст по правому краю", "Ctrl+R", "", 1, false, 1},
        {"actWordWrap", "File", "Перенос по словам", "Перенос по словам", "", "", 0, true, 0},
    };
    // Rows are matched to actions by index, so the order of the table is checked too, and a wrong
    // count must stop the test before the loop.
    ASSERT_EQ(Frame->alRTF->ActionCount(), static_cast<Integer>(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TRow& r = rows[i];
        SCOPED_TRACE(r.Name);
        auto* a = dynamic_cast<vcl::TAction*>(Frame->alRTF->Actions(static_cast<Integer>(i)));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->Name(), r.Name);
        EXPECT_EQ(a->Category(), r.Category);
        EXPECT_EQ(a->Caption(), r.Caption);
        EXPECT_EQ(a->Hint(), r.Hint);
        EXPECT_EQ(vcl::ShortCutToText(a->ShortCut()), r.ShortCut);
        EXPECT_EQ(
            a->SecondaryShortCuts().empty() ? String() : vcl::ShortCutToText(a->SecondaryShortCuts()[0]),
            r.More);
        EXPECT_EQ(a->Tag(), r.Tag);
        EXPECT_EQ(a->AutoCheck(), r.AutoCheck);
        EXPECT_EQ(a->GroupIndex(), r.Group);
        EXPECT_TRUE(a->OnExecute != nullptr);
        // The tool button of the same name runs it.
        const String button = "btn" + r.Name.substr(3);
        // The button's name is the action's with "act" replaced, as in actFileNew and btnFileNew.
        // An action without such a button, like actEditFont if it has none, is simply passed over.
        if (auto* b = dynamic_cast<vcl::TToolButton*>(Frame->FindComponent(button))) {
            EXPECT_EQ(b->Action(), a);
        }
    }
    EXPECT_EQ(Frame->btnWordWrap->Hint(), "Перенос по словам (только для просмотра)");
    EXPECT_EQ(Frame->alRTF->Images(), Frame->ilToolbar);
}

TEST_F(RTFFrameTest, ComponentsAreSetUpAsTheResourceSays) {
    EXPECT_EQ(Editor().Align(), vcl::alClient);
    EXPECT_EQ(Editor().ScrollBars(), vcl::ssBoth);
    EXPECT_FALSE(Editor().WordWrap());
    EXPECT_EQ(Editor().PopupMenu(), Frame->pmEditor);
    EXPECT_FALSE(Frame->redtBuffer->Visible());
    EXPECT_FALSE(Frame->redtBuffer->WordWrap());
    EXPECT_FALSE(Frame->redtBuffer->WantReturns());
    EXPECT_FALSE(Frame->StatusBar->Visible());
    ASSERT_EQ(Frame->StatusBar->Panels().Count(), 3);
    EXPECT_EQ(Frame->StatusBar->Panels()[1].Alignment(), vcl::taCenter);
    EXPECT_TRUE(Frame->StandardToolBar->Flat());
    EXPECT_TRUE(Frame->StandardToolBar->AutoSize());
    EXPECT_TRUE(Frame->StandardToolBar->ShowHint());
    EXPECT_EQ(Frame->StandardToolBar->Images(), Frame->ilToolbar);
    EXPECT_EQ(Frame->cbbFontName->Style(), vcl::csDropDownList);
    EXPECT_EQ(Frame->cbbFontName->DropDownCount(), 10);
    // VCL splits a hint at "|": the first part is the short pop-up text, the second the long one.
    EXPECT_EQ(Frame->cbbFontName->Hint(), "Font Name|Select font name");
    EXPECT_EQ(Frame->edtFontSize->Hint(), "Font Size|Select font size");
    EXPECT_EQ(Frame->udFontSize->Position(), 12);
    EXPECT_EQ(Frame->udFontSize->Associate(), Frame->edtFontSize);
    EXPECT_EQ(Frame->edtFontColor->Style(), (vcl::TColorBoxStyle{vcl::cbStandardColors, vcl::cbExtendedColors,
                                                                 vcl::cbCustomColor, vcl::cbPrettyNames}));
    // Check style together with Grouped makes the three buttons exclusive, so pressing one
    // releases the others.
    for (vcl::TToolButton* b : {Frame->btnAlignLeft, Frame->btnAlignCenter, Frame->btnAlignRight}) {
        EXPECT_EQ(b->Style(), vcl::tbsCheck);
        EXPECT_TRUE(b->Grouped());
    }
    EXPECT_EQ(Frame->sep1->Style(), vcl::tbsDivider);
    EXPECT_EQ(Frame->sep2->Style(), vcl::tbsSeparator);
    // These six items are the fixed part of the menu. Placeholders are appended behind mniN2, so
    // the first of them has index 6.
    EXPECT_EQ(MenuItems(), (std::vector<String>{"mniFileNew", "mniN1", "mniEditCut", "mniEditCopy",
                                                "mniEditPaste", "mniN2"}));
    EXPECT_EQ(Frame->mniEditCopy->Caption(), "Скопировать");
    EXPECT_TRUE(Frame->mniN1->IsLine());
    // A new frame: empty, in the default font, not modified.
    EXPECT_EQ(Frame->GetXML(), "<FORMATEDTEXT/>");
    EXPECT_EQ(Editor().SelAttributes().Name(), "Times New Roman");
    EXPECT_EQ(Editor().SelAttributes().Size(), 12);
    EXPECT_EQ(Frame->edtFontSize->Text(), "12");
    EXPECT_EQ(Frame->cbbFontName->Text(), "Times New Roman");
    // Both numbers count from 1 and are padded with blanks to three places.
    EXPECT_EQ(Panel(0), "Линия:   1 Колонка:   1");
    EXPECT_EQ(Panel(1), "");
}

// ---- FORMATEDTEXT XML ----

TEST_F(RTFFrameTest, AnEmptyEditorIsAnEmptyFormatedText) {
    EXPECT_EQ(Frame->GetXML(), "<FORMATEDTEXT/>");
    // Text is put in first, so that the empty result below shows SetXML replacing the content.
    Editor().SetSelText("x");
    Frame->SetXML("<FORMATEDTEXT/>");
    EXPECT_EQ(Editor().Text(), "");
    EXPECT_EQ(Frame->GetXML(), "<FORMATEDTEXT/>");
}

TEST_F(RTFFrameTest, RunsSplitWhereTheFormatChanges) {
    Editor().SetSelText("ab");
    EXPECT_EQ(
        Frame->GetXML(),
        "<FORMATEDTEXT><LINE ALIGN=\"L\"><CHARS FN=\"Times New Roman\" FSIZE=\"12\" FCI=\"0\" FST=\"0\" "
        "TEXT=\"ab\"/></LINE></FORMATEDTEXT>");
    // SetSelection takes a start and a length, so (1, 1) selects only "b". Making it bold splits
    // the single run "ab" into "a" with FST 0 and "b" with FST 1.
    Editor().SetSelection(1, 1);
    Frame->CurrText().SetStyle({vcl::fsBold});
    EXPECT_EQ(Frame->GetXML(), cBoldSecond);
    // Each attribute alone splits a run.
    struct TCase {
        const char* Name;
        std::function<void(vcl::TTextAttributes&)> Change;
    };
    const std::vector<TCase> cases = {
        {"name", [](vcl::TTextAttributes& a) { a.SetName("Arial"); }},
        {"size", [](vcl::TTextAttributes& a) { a.SetSize(13); }},
        {"colour", [](vcl::TTextAttributes& a) { a.SetColor(vcl::clRed); }},
        {"style", [](vcl::TTextAttributes& a) { a.SetStyle({vcl::fsStrikeOut}); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // SetText starts each case from a single run in the default format. Only "z" is then
        // changed, so the split into "xy" and "z" comes from that one attribute.
        Frame->SetText("xyz");
        Editor().SetSelection(2, 1);
        c.Change(Frame->CurrText());
        const xml::TXMLDocument doc = xml::TXMLDocument::Parse(Frame->GetXML());
        const auto chars = doc.DocumentElement().GetElementsByTagName("CHARS");
        ASSERT_EQ(chars.size(), 2u);
        EXPECT_EQ(chars[0].GetAttribute("TEXT"), "xy");
        EXPECT_EQ(chars[1].GetAttribute("TEXT"), "z");
    }
}

TEST_F(RTFFrameTest, AnEmptyLineIsALineWithoutChars) {
    Frame->SetText("один\n\nтри");
    const String xml = Frame->GetXML();
    EXPECT_NE(xml.find("<LINE ALIGN=\"L\"/>"), String::npos) << xml;
    Frame->SetXML(xml);
    // SetXML ends each line with a break, including the last, so the text gains a final "\n" it
    // did not have before. GetXML does not count that break as a fourth line, and the XML stays
    // the same on the way back.
    EXPECT_EQ(Editor().Text(), "один\n\nтри\n");
    EXPECT_EQ(Frame->GetXML(), xml);
}

TEST_F(RTFFrameTest, ChildrenOfALineAreReadWhateverTheirNames) {
    Frame->SetXML(
        "<FORMATEDTEXT><LINE ALIGN=\"R\"><X TEXT=\"ab\" FN=\"Arial\" FSIZE=\"14\" FCI=\"255\" FST=\"3\"/>"
        "<CHARS TEXT=\"c\"/><EMPTY/></LINE></FORMATEDTEXT>");
    // The element X is read just like CHARS, and EMPTY, having no TEXT, adds no characters: "ab",
    // "c" and the line's break remain.
    EXPECT_EQ(Editor().Text(), "abc\n");
    Editor().SetSelection(0, 1);
    EXPECT_EQ(Frame->CurrText().Name(), "Arial");
    EXPECT_EQ(Frame->CurrText().Size(), 14);
    EXPECT_EQ(Frame->CurrText().Color(), vcl::clRed);
    // FST is a sum of bits: 1 bold, 2 italic, 4 underline, 8 strikeout. The 3 read here is bold
    // plus italic. FCI is the colour as a decimal number, 255 being clRed.
    EXPECT_EQ(Frame->CurrText().Style(), (vcl::TFontStyles{vcl::fsBold, vcl::fsItalic}));
    EXPECT_EQ(Editor().Paragraph().Alignment(), vcl::taRightJustify);
    Editor().SetSelection(2, 1);
    EXPECT_EQ(Frame->CurrText().Name(), "Times New Roman");  // FN missing: the buffer's font
    EXPECT_EQ(Frame->CurrText().Size(), 12);
    EXPECT_EQ(Frame->CurrText().Color(), vcl::clBlack);
}

TEST_F(RTFFrameTest, AlignAndSizeDefaults) {
    struct TCase {
        const char* Attribute;
        TAlignment Alignment;
    };
    // Only the capitals R and C are recognised. A lower-case "c", an unknown letter and a missing
    // attribute all give left alignment.
    const TCase cases[] = {{" ALIGN=\"R\"", vcl::taRightJustify}, {" ALIGN=\"C\"", vcl::taCenter},
                           {" ALIGN=\"L\"", vcl::taLeftJustify},  {" ALIGN=\"c\"", vcl::taLeftJustify},
                           {" ALIGN=\"X\"", vcl::taLeftJustify},  {"", vcl::taLeftJustify}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Attribute);
        Frame->SetXML(String("<FORMATEDTEXT><LINE") + c.Attribute +
                      "><CHARS TEXT=\"x\"/></LINE></FORMATEDTEXT>");
        EXPECT_EQ(Editor().Paragraph().Alignment(), c.Alignment);
    }
    // Numbers that cannot be read fall back to size 12, colour 0 and no style. "$FF" is accepted
    // as hexadecimal 255, and of FST 17, which is 16 + 1, only the known bit 1 counts, so the text
    // is just bold.
    Frame->SetXML(
        "<FORMATEDTEXT><LINE><CHARS TEXT=\"a\" FSIZE=\"big\" FCI=\"red\" FST=\"x\"/>"
        "<CHARS TEXT=\"b\" FSIZE=\"20\" FCI=\"$FF\" FST=\"17\"/></LINE></FORMATEDTEXT>");
    Editor().SetSelection(0, 1);
    EXPECT_EQ(Frame->CurrText().Size(), 12);
    EXPECT_EQ(Frame->CurrText().Color(), 0);
    EXPECT_TRUE(Frame->CurrText().Style().Empty());
    Editor().SetSelection(1, 1);
    EXPECT_EQ(Frame->CurrText().Size(), 20);
    EXPECT_EQ(Frame->CurrText().Color(), 255);
    EXPECT_EQ(Frame->CurrText().Style(), (vcl::TFontStyles{vcl::fsBold}));
}

TEST_F(RTFFrameTest, TextThatIsNoFormatedTextLeavesTheEditorEmpty) {
    // Five ways to hold no usable text: nothing, no markup, unclosed elements, another root, and a
    // document type with an entity. The last has the right root name and would be well formed, but
    // it is turned away, so "boom" does not reach the editor.
    const std::vector<String> texts = {
        "",
        "no xml",
        "<FORMATEDTEXT><LINE>",
        "<OTHER><LINE><CHARS TEXT=\"x\"/></LINE></OTHER>",
        "<!DOCTYPE FORMATEDTEXT [<!ENTITY e \"boom\">]><FORMATEDTEXT><LINE><CHARS "
        "TEXT=\"&e;\"/></LINE></FORMATEDTEXT>",
    };
    for (const String& text : texts) {
        SCOPED_TRACE(text);
        // Old text is loaded before each case so that an empty editor proves it was cleared. None
        // of these texts raises an error.
        Frame->SetText("old");
        Frame->SetXML(text);
        EXPECT_EQ(Editor().Text(), "");
    }
}

TEST_F(RTFFrameTest, TextInsideALineRaisesAndLeavesTheEditorAsItWas) {
    Frame->SetXML(cBoldSecond);
    // Unlike a text that cannot be parsed, this one is well-formed XML with loose text inside a
    // LINE. It raises, and the editor must keep its content, so the error has to come before
    // anything in it is replaced.
    EXPECT_THROW(Frame->SetXML("<FORMATEDTEXT><LINE><CHARS TEXT=\"x\"/>text</LINE></FORMATEDTEXT>"),
                 xml::EXMLError);
    EXPECT_EQ(Frame->GetXML(), cBoldSecond);
    // Lines at any depth count; blanks between elements are no text.
    Frame->SetXML(
        "<FORMATEDTEXT>\n  <GROUP>\n    <LINE>\n      <CHARS TEXT=\"deep\"/>\n    </LINE>\n  "
        "</GROUP>\n</FORMATEDTEXT>");
    EXPECT_EQ(Editor().Text(), "deep\n");
}

TEST_F(RTFFrameTest, PlainXMLIsTheXMLEscapedAsAnAttributeValue) {
    Frame->SetXML(cRussian);
    const String plain = Frame->GetPlainXML();
    // rfind with position 0 can match only at the start, so it serves as a "begins with" test. The
    // escape covers "<" and the quotation mark but leaves ">" as it is.
    EXPECT_EQ(plain.rfind("&lt;FORMATEDTEXT>&lt;LINE ALIGN=&quot;C&quot;>", 0), 0u) << plain;
    Frame->Clear();
    Frame->SetPlainXML(plain);
    EXPECT_EQ(Frame->GetXML(), cRussian);
    EXPECT_EQ(Frame->GetPlainXML().rfind("&lt;FORMATEDTEXT/&gt;", 0), String::npos);
    Frame->Clear();
    EXPECT_EQ(Frame->GetPlainXML(), "&lt;FORMATEDTEXT/>");

    // Any case of the escape; a text that does not begin with it is plain text.
    Frame->SetPlainXML("&LT;FORMATEDTEXT&GT;");
    // The upper-case escape is recognised, so the text is taken as XML and not shown literally.
    // Unescaped it is an unclosed element, which empties the editor as in the SetXML test.
    EXPECT_EQ(Editor().Text(), "");
    Frame->SetPlainXML("просто текст <b>");
    EXPECT_EQ(Editor().Text(), "просто текст <b>");
    // An escaped text that is no attribute value changes nothing.
    for (const String& bad : {String("&lt;FORMATEDTEXT <"), String("&lt;FORMATEDTEXT\" S=\"&lt;X/&gt;")}) {
        SCOPED_TRACE(bad);
        // The first text contains a raw "<", the second a raw quotation mark that would end the
        // attribute early. Neither can be the value of an attribute, and the earlier text stays.
        Frame->SetPlainXML(bad);
        EXPECT_EQ(Editor().Text(), "просто текст <b>");
    }
    // One that is, but holds no FORMATEDTEXT, empties the editor as SetXML does.
    Frame->SetPlainXML("&lt;&bogus;");
    EXPECT_EQ(Editor().Text(), "");
}

// ---- RTF and text ----

TEST_F(RTFFrameTest, ARussianTextKeepsEveryRunThroughEveryForm) {
    Frame->SetXML(cRussian);
    EXPECT_EQ(Frame->GetXML(), cRussian);
    const String rtf = Frame->GetRTF();
    EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi\\ansicpg1251", 0), 0u);
    EXPECT_EQ(rtf.find_first_of("\x80\xFF"), String::npos) << "RTF is ASCII";

    // A second frame starts empty, so what it holds afterwards can come only from the string it
    // was given. The wrapper frees it at the end of the scope.
    const vcl::TFreeOnExit<Tfr_RTF> other(vcl::Create<Tfr_RTF>(nullptr));
    other->SetRTF(rtf);
    EXPECT_EQ(other->GetXML(), cRussian);
    other->SetPlainXML(Frame->GetPlainXML());
    EXPECT_EQ(other->GetXML(), cRussian);

    // The plain text drops all formatting but keeps the characters: the escaped signs come out as
    // <&>, &#09; as a tab, the non-breaking space as itself, and the empty line as two breaks in a
    // row.
    EXPECT_EQ(Frame->GetText(), "Распоряжение №\u00A012\n\nСумма: 1 000,00 руб.ёЁ <&> \"{}\\\nГлава\ttab\n");
    EXPECT_EQ(Frame->Caption(), Frame->GetText());
}

TEST_F(RTFFrameTest, RTFOfAWordProcessorIsRead) {
    Frame->SetRTF(
        "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset204 "
        "Arial;}{\\f1\\froman\\fcharset204 "
        "Times New Roman;}}{\\colortbl ;\\red255\\green0\\blue0;}{\\*\\generator Msftedit 5.41;}"
        "\\viewkind4\\uc1\\pard\\qc\\b\\f0\\fs32 \\'c0\\'ea\\'f2\\b0\\par\n"
        "\\pard\\f1\\fs24 \\u1053?\\'e0 \\cf1\\i\\u1089?\\u1091?\\u1084?\\u1084?\\'f3\\cf0\\i0  \\'e2 "
        "\\'f0\\'f3\\'e1.\\par\n}");
    EXPECT_EQ(
        Frame->GetXML(),
        "<FORMATEDTEXT><LINE ALIGN=\"C\"><CHARS FN=\"Arial\" FSIZE=\"16\" FCI=\"0\" FST=\"1\" "
        "TEXT=\"Акт\"/></LINE>"
        "<LINE ALIGN=\"L\"><CHARS FN=\"Times New Roman\" FSIZE=\"12\" FCI=\"0\" FST=\"0\" TEXT=\"На \"/>"
        "<CHARS FN=\"Times New Roman\" FSIZE=\"12\" FCI=\"255\" FST=\"2\" TEXT=\"сумму\"/>"
        "<CHARS FN=\"Times New Roman\" FSIZE=\"12\" FCI=\"0\" FST=\"0\" TEXT=\" в "
        "руб.\"/></LINE></FORMATEDTEXT>");
    // A text that is no RTF loads as plain text.
    Frame->SetRTF("не RTF");
    EXPECT_EQ(Frame->GetText(), "не RTF");
}

TEST_F(RTFFrameTest, PlainTextTakesTheDefaultFormat) {
    // Changing the defaults affects text loaded or typed afterwards, so they are set before
    // SetText and Clear.
    Frame->SetDefaultFontName("Arial");
    Frame->SetDefaultFontSize(10);
    Frame->SetDefaultAlignment(vcl::taCenter);
    Frame->SetText("строка 1\r\nстрока 2");
    // The Windows line break is reduced to a single "\n", and unlike SetXML, SetText adds none at
    // the end.
    EXPECT_EQ(Frame->GetText(), "строка 1\nстрока 2");
    Frame->Clear();
    EXPECT_EQ(Editor().SelAttributes().Name(), "Arial");
    EXPECT_EQ(Editor().Paragraph().Alignment(), vcl::taCenter);
    EXPECT_TRUE(Frame->actAlignCenter->Checked());
    EXPECT_FALSE(Editor().Modified());
    // Clear leaves a fresh document: it puts back the default format, drops the undo history and
    // resets the modified flag.
    EXPECT_FALSE(Editor().CanUndo());
    Editor().TypeText("Итог");
    EXPECT_EQ(Frame->GetXML(),
              "<FORMATEDTEXT><LINE ALIGN=\"C\"><CHARS FN=\"Arial\" FSIZE=\"10\" FCI=\"0\" FST=\"0\" "
              "TEXT=\"Итог\"/></LINE></FORMATEDTEXT>");
}

// ---- Placeholders ----

TEST_F(RTFFrameTest, SettingThePlaceholdersTwiceLeavesOnlyTheSecondList) {
    rtl::TStringList first;
    first.SetCommaText("ФИО,Должность,Дата");
    Frame->AddedItem().Assign(first);
    rtl::TStringList second;
    second.SetCommaText("Сумма,Номер");
    Frame->AddedItem().Assign(second);
    // Numbering starts again at mniAddedItem0 for the second list. The items belong to the frame,
    // and VCL allows one component of a name for each owner, so the old items must be gone before
    // the new ones are named.
    EXPECT_EQ(MenuItems(), (std::vector<String>{"mniFileNew", "mniN1", "mniEditCut", "mniEditCopy",
                                                "mniEditPaste", "mniN2", "mniAddedItem0", "mniAddedItem1"}));
    // Six fixed items come first, so index 7 is the second placeholder. Its Tag is its index in
    // the list.
    vcl::TMenuItem* item = Frame->pmEditor->Items()->Items(7);
    EXPECT_EQ(item->Caption(), "Номер");
    EXPECT_EQ(item->Tag(), 1);
    EXPECT_EQ(item->Owner(), Frame);

    // A click inserts the placeholder at the caret, replacing nothing.
    Editor().SetText("Счёт  от");
    // Position 5 lies between the two blanks, and the selection covers " от". The click inserts
    // %Номер% at the start of the selection and keeps the selected text, giving "Счёт %Номер% от".
    Editor().SetSelection(5, 3);
    item->Click();
    EXPECT_EQ(Editor().Text(), "Счёт %Номер% от");
    Frame->AddedItem().Clear();
    EXPECT_EQ(MenuItems().size(), 6u);
}

// ---- The tool bar and the actions ----

TEST_F(RTFFrameTest, TheToolBarFollowsTheSelection) {
    Frame->SetXML(cRussian);
    struct TCase {
        Integer Pos;
        bool Bold, Italic, Underline;
        String Name, Size;
        vcl::TColor Color;
        vcl::TAction* Align;
        String Position;
    };
    const std::vector<TCase> cases = {
        {1, true, false, false, "Arial", "16", 0, Frame->actAlignCenter, "Линия:   1 Колонка:   2"},
        {28, true, true, false, "Times New Roman", "12", vcl::clRed, Frame->actAlignLeft,
         "Линия:   3 Колонка:  10"},
        {36, false, false, true, "Courier New", "10", vcl::clNavy, Frame->actAlignLeft,
         "Линия:   3 Колонка:  18"},
        {54, true, true, true, "", "9", vcl::clGreen, Frame->actAlignRight, "Линия:   4 Колонка:   4"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Pos);
        Editor().SetSelStart(c.Pos);
        EXPECT_EQ(Frame->actFormatBold->Checked(), c.Bold);
        EXPECT_EQ(Frame->btnFormatBold->Down(), c.Bold);
        EXPECT_EQ(Frame->actFormatItalic->Checked(), c.Italic);
        EXPECT_EQ(Frame->actFormatUnderline->Checked(), c.Underline);
        EXPECT_EQ(Frame->cbbFontName->Text(), c.Name);  // Tahoma is no screen font here
        EXPECT_EQ(Frame->edtFontSize->Text(), c.Size);
        EXPECT_EQ(Frame->edtFontColor->Selected(), c.Color);
        // Exactly one align action may be checked at a time, the one for the caret's paragraph.
        for (vcl::TAction* a : {Frame->actAlignLeft, Frame->actAlignCenter, Frame->actAlignRight}) {
            EXPECT_EQ(a->Checked(), a == c.Align) << a->Name();
        }
        EXPECT_EQ(Panel(0), c.Position);
    }
}

TEST_F(RTFFrameTest, UpdatingTheToolBarChangesNothing) {
    Editor().SetSelText("ab");
    Editor().SetSelection(1, 1);
    Frame->CurrText().SetSize(20);
    // Text put into the size box is normally applied to the selection, as the next test shows. If
    // the update of the tool bar did that too, the 12 shown for this mixed selection would
    // overwrite the 20 of "b".
    Editor().SetSelection(0, 2);  // the size box shows 12, the first character's
    EXPECT_EQ(Frame->edtFontSize->Text(), "12");
    // With nothing selected and the caret at the end, the box shows the format of the character
    // before it.
    Editor().SetSelStart(2);
    EXPECT_EQ(Frame->edtFontSize->Text(), "20");
    EXPECT_EQ(Editor().RichText().CharFormat(0).Size, 12);
    EXPECT_EQ(Editor().RichText().CharFormat(1).Size, 20);
}

TEST_F(RTFFrameTest, FormatHandlersChangeTheSelection) {
    Frame->SetText("abcd");
    // Selects "bc". The characters at 0 and 3 stay outside and are checked later to have kept
    // their font.
    Editor().SetSelection(1, 2);
    Frame->actFormatBold->Execute();
    Frame->actFormatUnderline->Execute();
    EXPECT_EQ(Frame->CurrText().Style(), (vcl::TFontStyles{vcl::fsBold, vcl::fsUnderline}));
    // The style actions toggle: a second run takes bold away and leaves the underline that was
    // added in between.
    Frame->actFormatBold->Execute();
    EXPECT_EQ(Frame->CurrText().Style(), (vcl::TFontStyles{vcl::fsUnderline}));

    Frame->cbbFontName->SelectItem(Frame->cbbFontName->Items().IndexOf("Arial"));
    EXPECT_EQ(Frame->CurrText().Name(), "Arial");
    Frame->edtFontSize->SetText("18");
    EXPECT_EQ(Frame->CurrText().Size(), 18);
    // The up-down works through its associated edit: 18 becomes 19 there, and the change reaches
    // the selection the same way as typed text.
    Frame->udFontSize->ClickButton(vcl::btNext);
    EXPECT_EQ(Frame->CurrText().Size(), 19);
    // A size that is not a number raises out of the edit's change handler instead of being
    // ignored.
    EXPECT_THROW(Frame->edtFontSize->SetText("крупно"), rtl::EConvertError);
    Frame->edtFontColor->SelectItem(Frame->edtFontColor->Items().IndexOf("Maroon"));
    EXPECT_EQ(Frame->CurrText().Color(), vcl::clMaroon);
    Frame->edtFontColor->PickCustomColor(0x102030);
    EXPECT_EQ(Frame->CurrText().Color(), 0x102030);
    EXPECT_EQ(Editor().RichText().CharFormat(0).Name, "Times New Roman");
    EXPECT_EQ(Editor().RichText().CharFormat(3).Name, "Times New Roman");

    Frame->actAlignRight->Execute();
    EXPECT_EQ(Editor().Paragraph().Alignment(), vcl::taRightJustify);
    Frame->actAlignCenter->Execute();
    EXPECT_EQ(Editor().Paragraph().Alignment(), vcl::taCenter);
    Frame->actWordWrap->Execute();
    EXPECT_TRUE(Editor().WordWrap());
    Frame->actWordWrap->Execute();
    EXPECT_FALSE(Editor().WordWrap());
    EXPECT_EQ(Panel(1), "Изменено");
    // File New also resets the modified state, which empties the second panel that said "Изменено"
    // a line before.
    Frame->actFileNew->Execute();
    EXPECT_EQ(Editor().Text(), "");
    EXPECT_EQ(Panel(1), "");
}

TEST_F(RTFFrameTest, ActionStatesFollowTheEditor) {
    // The order of these members matters, because the expected states below are written as bare
    // braces: cut, copy, undo, paste.
    struct TState {
        bool Cut, Copy, Undo, Paste;
    };
    const auto state = [&] {
        // The states are computed only on an update, so they are refreshed before being read.
        UpdateActions();
        return TState{Frame->actEditCut->Enabled(), Frame->actEditCopy->Enabled(),
                      Frame->actEditUndo->Enabled(), Frame->actEditPaste->Enabled()};
    };
    const auto expect = [&](const char* Step, TState Expected) {
        SCOPED_TRACE(Step);
        const TState s = state();
        EXPECT_EQ(s.Cut, Expected.Cut);
        EXPECT_EQ(s.Copy, Expected.Copy);
        EXPECT_EQ(s.Undo, Expected.Undo);
        EXPECT_EQ(s.Paste, Expected.Paste);
    };
    expect("new", {false, false, false, false});
    Editor().TypeText("Отчёт");
    expect("typed", {false, false, true, false});
    Editor().SetSelection(0, 3);
    // Cut and copy depend on a selection, undo on an earlier change, and paste on the clipboard,
    // which is still empty at this point.
    expect("selected", {true, true, true, false});
    Frame->actEditCopy->Execute();
    expect("copied", {true, true, true, true});
    Editor().SetSelStart(5);
    Frame->actEditPaste->Execute();
    EXPECT_EQ(Editor().Text(), "ОтчётОтч");
    // Selects the original "Отчёт" in "ОтчётОтч", so cutting leaves "Отч". The selection is gone
    // after that, which switches cut and copy off, while undo and paste stay on.
    Editor().SetSelection(0, 5);
    Frame->actEditCut->Execute();
    EXPECT_EQ(Editor().Text(), "Отч");
    expect("cut", {false, false, true, true});
    Frame->actEditUndo->Execute();
    EXPECT_EQ(Editor().Text(), "ОтчётОтч");
    Frame->actFileNew->Execute();
    // File New drops the undo history but does not touch the clipboard, so paste is the only
    // action left enabled.
    expect("cleared", {false, false, false, true});
    // Disabled actions do not run.
    Frame->actEditCut->Execute();
    EXPECT_EQ(Editor().Text(), "");
}

TEST_F(RTFFrameTest, TheStatusBarShowsTheCaretAndTheModifiedState) {
    Frame->SetText("первая\nвторая строка");
    EXPECT_EQ(Panel(1), "");
    Editor().SetSelStart(10);
    EXPECT_EQ(Panel(0), "Линия:   2 Колонка:   4");
    // Replacing the selection counts as an edit and sets the modified state, whereas loading with
    // SetText does not.
    Editor().SetSelText("!");
    EXPECT_EQ(Panel(1), "Изменено");
    EXPECT_EQ(Panel(0), "Линия:   2 Колонка:   5");
    Frame->Clear();
    EXPECT_EQ(Panel(1), "");
    EXPECT_EQ(Panel(0), "Линия:   1 Колонка:   1");
}

TEST_F(RTFFrameTest, ResizingSetsTheFormattingRectangle) {
    Frame->SetWidth(300);
    // The rectangle keeps 6 pixels free on the left and on the right, so a width of 300 leaves 288
    // for the text.
    EXPECT_EQ(Editor().FormattingRect(),
              vcl::Rect(6, 0, Editor().ClientWidth() - 6, Editor().ClientHeight()));
    EXPECT_EQ(Editor().ClientWidth(), 300);
    // Word wrap (for viewing) then breaks lines at the rectangle.
    Frame->actWordWrap->Execute();
    Frame->SetText(String(40, 'a') + " " + String(40, 'b'));
    // The 40 letters "a" break after 36, leaving 4 and the blank on the second line. The "b" word
    // starts at position 41 on the third, so position 45 is its fifth column.
    Editor().SetSelStart(45);  // 36 characters fit a line of 288 pixels
    EXPECT_EQ(Panel(0), "Линия:   3 Колонка:   5");
    // The first LINE begins at offset 14, right after the root tag. Searching from 30 can
    // therefore find only a second one, and wrapping for display must not create it.
    EXPECT_EQ(Frame->GetXML().find("<LINE", 30), String::npos) << "the conversion has no wrapped lines";
}

// ---- Files, fonts, the font dialog ----

TEST_F(RTFFrameTest, FilesOpenAsRTFOrTextAndDroppedFilesOpenTheFirst) {
    const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "rtf-frame-files";
    std::filesystem::create_directories(folder);
    // Binary mode keeps the bytes exactly as given. The stream is a temporary that closes at the
    // end of its statement, so the file is complete before its path is returned.
    const auto write = [&](const String& Name, const std::string& Data) {
        std::ofstream((folder / Name).string(), std::ios::binary) << Data;
        return (folder / Name).string();
    };
    // Six bytes in code page 1251, which must be decoded to the six letters of "Приказ".
    const String cp1251 = write("note.txt", "\xCF\xF0\xE8\xEA\xE0\xE7");
    const String rtf =
        write("note.rtf", "{\\rtf1{\\fonttbl{\\f0\\fcharset204 Arial;}}\\f0\\b \\'c0\\'ea\\'f2}");
    Editor().SetSelText("было");
    Frame->PerformFileOpen(cp1251);
    EXPECT_EQ(Frame->GetText(), "Приказ");
    EXPECT_FALSE(Editor().Modified());
    EXPECT_EQ(Panel(1), "");
    // Two files are dropped and only the first is opened: the content below is that of the RTF
    // file. It names no size, so RTF's default of 12 points applies.
    EXPECT_EQ(Frame->WMDropFiles({rtf, cp1251}), 0);
    EXPECT_EQ(Frame->GetXML(),
              "<FORMATEDTEXT><LINE ALIGN=\"L\"><CHARS FN=\"Arial\" FSIZE=\"12\" FCI=\"0\" FST=\"1\" "
              "TEXT=\"Акт\"/></LINE></FORMATEDTEXT>");
    EXPECT_EQ(Frame->WMDropFiles({}), 0);
    // An empty drop before this changed nothing, and a missing file raises. The editor still holds
    // "Акт" afterwards, so the old content is not cleared before the file has been opened.
    EXPECT_THROW(Frame->WMDropFiles({(folder / "missing.rtf").string()}), vcl::EFOpenError);
    EXPECT_EQ(Frame->GetText(), "Акт");
    std::filesystem::remove_all(folder);
}

TEST_F(RTFFrameTest, TheFontBoxListsScreenFontsOfItsCharacterSets) {
    rtl::TStringList& items = Frame->cbbFontName->Items();
    // The names come sorted and without repeats, so Times New Roman appears once. CommaText puts
    // quotation marks around names that contain blanks.
    EXPECT_EQ(items.CommaText(), "Arial,\"Courier New\",Terminal,\"Times New Roman\",Wingdings");
    // Each item carries its font type in its Objects entry, and that must stay with the name when
    // the list is sorted.
    EXPECT_EQ(vcl::FontTypeOfObject(items.Objects(items.IndexOf("Terminal"))), vcl::RASTER_FONTTYPE);
    EXPECT_EQ(vcl::FontTypeOfObject(items.Objects(items.IndexOf("Arial"))), vcl::TRUETYPE_FONTTYPE);
    vcl::SetFontEnumerator(std::make_shared<vcl::TFixedFontList>(std::vector<vcl::TScreenFont>{{"Verdana"}}));
    // Replacing the enumerator does not refresh the box by itself. GetFontNames discards the old
    // names and reads the new list.
    Frame->GetFontNames();
    EXPECT_EQ(items.CommaText(), "Verdana");
}

TEST_F(RTFFrameTest, TheFontDialogStartsFromTheSelectionAndSetsIt) {
    Frame->SetText("текст");
    Editor().SelectAll();
    // The function stands in for the user: it receives the font the dialog starts with, changes
    // it, and returns true for OK.
    UI->AnswerFont([](vcl::TFont& Font) {
        Font.SetName("Arial");
        Font.SetSize(16);
        Font.SetStyle({vcl::fsItalic});
        return true;
    });
    Frame->actEditFont->Execute();
    // The dialog was opened with the font of the selection as it was before the answer changed it.
    EXPECT_EQ(UI->FontDialogs(), (std::vector<String>{"Times New Roman 12"}));
    EXPECT_EQ(Frame->CurrText().Name(), "Arial");
    EXPECT_EQ(Frame->CurrText().Size(), 16);
    // Applying the font also brings the tool bar in line, both the italic action and the size box.
    EXPECT_TRUE(Frame->actFormatItalic->Checked());
    EXPECT_EQ(Frame->edtFontSize->Text(), "16");
    // Returning false means the dialog was cancelled. Wingdings was already set on the dialog's
    // font, so this shows that the result is not applied to the selection without OK.
    UI->AnswerFont([](vcl::TFont& Font) {
        Font.SetName("Wingdings");
        return false;
    });
    Frame->actEditFont->Execute();
    EXPECT_EQ(Frame->CurrText().Name(), "Arial");
}

}  // namespace
}  // namespace mub2
