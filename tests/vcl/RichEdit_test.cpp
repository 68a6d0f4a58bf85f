// The rich edit: its lines view, selection and caret formats, alignment, lines and word wrap,
// changes and their events, undo, the clipboard, streams and files, and typing.
#include "vcl/RichEdit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "RichTextKit.h"
#include "vcl/Clipbrd.h"
#include "vcl/RTFWriter.h"

namespace {

using namespace vcl;
using richtest::Describe;
using richtest::FormatText;
using rtl::String;

// Both counters run from the end of the constructor, so a test can compare them with plain
// numbers.
struct RichEditTest : ::testing::Test {
    TRichEdit Edit{nullptr};
    // SetClipboard returns the clipboard it takes out of use. The destructor hands it back, so
    // what one test copies does not reach the next.
    std::shared_ptr<TClipboard> SavedClipboard = SetClipboard(nullptr);
    Integer Changes = 0;
    Integer SelectionChanges = 0;

    // The font gets fixed values because the expected strings spell them out. Clear follows the
    // font so that the content starts from it, and the handlers come last so that none of this is
    // counted.
    RichEditTest() {
        Edit.Font().SetName("Times New Roman");
        Edit.Font().SetSize(12);
        Edit.Font().SetColor(clBlack);
        Edit.Clear();
        Edit.OnChange = [this](TObject*) { ++Changes; };
        Edit.OnSelectionChange = [this](TObject*) { ++SelectionChanges; };
    }
    ~RichEditTest() override { SetClipboard(SavedClipboard); }

    std::vector<String> Lines() const {
        std::vector<String> lines;
        for (Integer i = 0; i < Edit.Lines().Count(); ++i) lines.push_back(Edit.Lines()[i]);
        return lines;
    }
    // Leaves the part selected. SetStyle replaces the whole style set, so an italic part would
    // lose its italics here.
    void Bold(Integer Start, Integer Length) {
        Edit.SetSelection(Start, Length);
        Edit.SelAttributes().SetStyle({fsBold});
    }
};

// The fixture's font as FormatText writes it: clBlack is 0 and an empty style adds no letters. A
// change to the font in the constructor has to be made here too.
const String cPlain = "Times New Roman 12 0";

TEST_F(RichEditTest, TheLinesViewLeavesOutAnEmptyLastLine) {
    EXPECT_EQ(Edit.Lines().Count(), 0);
    EXPECT_EQ(Edit.LineCount(), 1);
    Edit.Lines().Add("один");
    Edit.Lines().Add("два");
    EXPECT_EQ(Edit.Text(), "один\nдва\n");
    EXPECT_EQ(Lines(), (std::vector<String>{"один", "два"}));
    EXPECT_EQ(Edit.LineCount(), 3);
    // Positions count characters, not UTF-8 bytes: 4 + 1 for "один" and its break, then 3 + 1 for
    // "два", make 9.
    EXPECT_EQ(Edit.SelStart(), 9);  // after what was added

    Edit.Lines().Insert(0, "ноль");
    Edit.Lines().Delete(1);
    Edit.Lines().SetStrings(1, "ДВА");
    EXPECT_EQ(Edit.Text(), "ноль\nДВА\n");

    Edit.SetText("p\nq");
    EXPECT_EQ(Lines(), (std::vector<String>{"p", "q"}));
    Edit.Lines().Add("r");  // after a last line that is not empty: a break, then the text
    EXPECT_EQ(Edit.Text(), "p\nq\nr");
    // Takes out "r" but not the break before it, so the text now ends in an empty line that the
    // view does not count.
    Edit.Lines().Delete(2);
    EXPECT_EQ(Edit.Text(), "p\nq\n");
    EXPECT_THROW(Edit.Lines().Insert(5, "x"), rtl::EStringListError);
    EXPECT_THROW(Edit.Lines().Delete(2), rtl::EStringListError);

    // A text set through the view gets a break after its last line, where Edit.SetText("p\nq")
    // added none.
    Edit.Lines().SetText("x\r\ny");
    EXPECT_EQ(Edit.Text(), "x\ny\n");
    Edit.Lines().Clear();
    EXPECT_EQ(Edit.Lines().Count(), 0);
}

TEST_F(RichEditTest, SelectionAttributesFormatTheSelectionOrTheCaret) {
    Edit.SetText("abcd");
    Bold(1, 2);
    EXPECT_EQ(Describe(Edit.RichText()),
              (std::vector<String>{"L:a{" + cPlain + "}bc{" + cPlain + " B}d{" + cPlain + "}"}));
    struct TCase {
        Integer Pos;
        bool Bold;
    };
    // The caret takes the format before it, at the start that of the first character.
    for (const TCase c :
         {TCase{0, false}, TCase{1, false}, TCase{2, true}, TCase{3, true}, TCase{4, false}}) {
        SCOPED_TRACE(c.Pos);
        Edit.SetSelStart(c.Pos);
        EXPECT_EQ(Edit.SelAttributes().Style().Contains(fsBold), c.Bold);
    }
    // A selection reads as its first character.
    Edit.SetSelection(2, 2);
    // The selection is "cd": c is bold and d is not.
    EXPECT_TRUE(Edit.SelAttributes().Style().Contains(fsBold));

    // Without a selection the caret's format changes, and typed text takes it, until the caret moves.
    Edit.SetModified(false);
    Edit.SetSelStart(4);
    // With nothing selected, the size and colour wait at the caret and the content stays as it is,
    // so Modified stays false. "XY" then takes both, with clRed written as 255.
    Edit.SelAttributes().SetSize(20);
    Edit.SelAttributes().SetColor(clRed);
    EXPECT_EQ(Describe(Edit.RichText()).size(), 1u);
    EXPECT_FALSE(Edit.Modified());
    Edit.SetSelText("XY");
    EXPECT_EQ(Describe(Edit.RichText()).back(),
              "L:a{" + cPlain + "}bc{" + cPlain + " B}d{" + cPlain + "}XY{Times New Roman 20 255}");
    Edit.SetSelStart(1);
    Edit.SelAttributes().SetSize(30);
    // Moving the caret drops the size 30 set at position 1, so "z" takes the format of the "b"
    // before it.
    Edit.SetSelStart(2);
    Edit.SetSelText("z");
    EXPECT_EQ(FormatText(Edit.RichText().CharFormat(2)), cPlain + " B");

    // Text that replaces a selection takes the format of its first character.
    Edit.SetSelection(1, 3);
    Edit.SetSelText("Q");
    EXPECT_EQ(FormatText(Edit.RichText().CharFormat(1)), cPlain + " B");
    EXPECT_EQ(Edit.SelAttributes().Size(), 12);
    // Sizes stay within the model's limits.
    Edit.SelectAll();
    Edit.SelAttributes().SetSize(-5);
    EXPECT_EQ(Edit.RichText().CharFormat(0).Size, MinFontSize);
    Edit.SelAttributes().SetSize(100000);
    EXPECT_EQ(Edit.RichText().CharFormat(0).Size, MaxFontSize);
}

TEST_F(RichEditTest, AlignmentAppliesToTheParagraphsTheSelectionTouches) {
    // Positions count the breaks: a is 0, b 2, c 4 and d 6.
    Edit.SetText("a\nb\nc\nd");
    Edit.SetSelection(2, 3);  // "b\nc"
    Edit.Paragraph().SetAlignment(taCenter);
    EXPECT_EQ(Edit.RichText().Alignments(0, 3),
              (std::vector<TAlignment>{taLeftJustify, taCenter, taCenter, taLeftJustify}));
    // An empty selection still touches the paragraph that holds the caret, here "d".
    Edit.SetSelection(6, 0);
    Edit.Paragraph().SetAlignment(taRightJustify);
    EXPECT_EQ(Edit.Paragraph().Alignment(), taRightJustify);
    EXPECT_EQ(Edit.RichText().Alignments(3, 3), (std::vector<TAlignment>{taRightJustify}));
    Edit.SetSelStart(3);
    EXPECT_EQ(Edit.Paragraph().Alignment(), taCenter);
    // Each SetAlignment is an undo step of its own: the first Undo takes back the right alignment,
    // the second the centring.
    Edit.Undo();
    Edit.Undo();
    EXPECT_EQ(Edit.RichText().Alignments(0, 3), std::vector<TAlignment>(4, taLeftJustify));
}

TEST_F(RichEditTest, LinesFollowWordWrapInTheFormattingRectangle) {
    Edit.SetText("aaaa bbbb cccc dddddddddddddd\nend");
    EXPECT_EQ(Lines(), (std::vector<String>{"aaaa bbbb cccc dddddddddddddd", "end"}));
    Edit.SetWordWrap(true);
    Edit.SetFormattingRect(Rect(6, 0, 86, 100));  // 80 pixels: ten characters of the fixed-pitch measurer
    // "aaaa bbbb " fills ten characters with its space, "cccc " stands alone because the next word
    // does not fit, and that word of 14 is cut into 10 and 4. The lines start at 0, 10, 15, 25 and
    // 30.
    EXPECT_EQ(Lines(), (std::vector<String>{"aaaa bbbb ", "cccc ", "dddddddddd", "dddd", "end"}));
    EXPECT_EQ(Edit.LineFromChar(12), 1);
    EXPECT_EQ(Edit.LineFromChar(15), 2);
    EXPECT_EQ(Edit.LineFromChar(29), 3);  // the paragraph's end
    EXPECT_EQ(Edit.LineFromChar(30), 4);
    // A position past the end gives the last line, but a line number past the last gives -1 below.
    EXPECT_EQ(Edit.LineFromChar(999), 4);
    EXPECT_EQ(Edit.LineIndex(2), 15);
    EXPECT_EQ(Edit.LineIndex(5), -1);
    // LineLength takes a character position, not a line number: 16 lies in the line that starts at
    // 15.
    EXPECT_EQ(Edit.LineLength(16), 10);
    Edit.SetSelStart(17);
    // -1 asks for the line of the caret, which stands at 17.
    EXPECT_EQ(Edit.LineIndex(-1), 15);
    Edit.SetWordWrap(false);
    EXPECT_EQ(Edit.LineFromChar(17), 0);
    EXPECT_EQ(Edit.LineIndex(1), 30);
    // Without a formatting rectangle of its own the edit wraps in its client area.
    Edit.SetWordWrap(true);
    TRichEdit other(nullptr);
    other.SetBounds(0, 0, 40, 40);
    other.SetText("abcdefgh");
    // At 8 pixels a character the text needs 64: a width of 40 breaks it in two, and 64 just holds
    // it.
    EXPECT_EQ(other.LineCount(), 2);
    other.SetWidth(64);
    EXPECT_EQ(other.LineCount(), 1);
}

TEST_F(RichEditTest, ChangesSetModifiedAndRunTheirEvents) {
    // Setting the text from code runs OnChange but does not count as a modification by the user.
    Edit.SetText("abc");
    EXPECT_EQ(Changes, 1);
    EXPECT_FALSE(Edit.Modified());
    Edit.SetSelStart(3);
    EXPECT_EQ(SelectionChanges, 1);
    Edit.SetSelStart(3);
    EXPECT_EQ(SelectionChanges, 1);
    // One insertion runs both events: the content changes, and the caret moves from 3 to 4.
    Edit.SetSelText("d");
    EXPECT_EQ(Changes, 2);
    EXPECT_EQ(SelectionChanges, 2);
    EXPECT_TRUE(Edit.Modified());
    Edit.SetModified(false);
    // A change of format alone counts as a change too.
    Bold(0, 2);
    EXPECT_EQ(Changes, 3);
    EXPECT_TRUE(Edit.Modified());
    Edit.SelAttributes().SetStyle({fsBold});  // nothing changes
    Edit.Paragraph().SetAlignment(taLeftJustify);
    EXPECT_EQ(Changes, 3);
    Edit.Clear();
    EXPECT_EQ(Changes, 4);
    EXPECT_FALSE(Edit.Modified());
    EXPECT_FALSE(Edit.CanUndo());
    EXPECT_EQ(Edit.SelStart(), 0);
}

TEST_F(RichEditTest, UndoTakesBackTheLastChanges) {
    // This test starts with three undo steps: the typed run, the "!" and the italics. Consecutive
    // typed characters share a step, while SetSelText begins its own.
    Edit.TypeText("abc");
    EXPECT_EQ(Edit.Text(), "abc");
    Edit.SetSelText("!");
    Edit.SetSelection(0, 1);
    Edit.SelAttributes().SetStyle({fsItalic});
    Edit.Undo();  // the format
    EXPECT_EQ(Edit.RichText().CharFormat(0).Style, TFontStyles());
    // An undo also restores the selection as it was before the change.
    EXPECT_EQ(Edit.SelStart(), 0);
    EXPECT_EQ(Edit.SelLength(), 1);
    Edit.Undo();  // "!"
    EXPECT_EQ(Edit.Text(), "abc");
    Edit.Undo();  // the three typed characters at once
    EXPECT_EQ(Edit.Text(), "");
    EXPECT_FALSE(Edit.CanUndo());
    // Undoing everything does not reset Modified.
    EXPECT_TRUE(Edit.Modified());

    Edit.SetText("x");
    // With five insertions more than UndoLimit, the five oldest steps are dropped and cannot be
    // undone, so five "y" stay in front of the "x".
    for (Integer i = 0; i < TCustomRichEdit::UndoLimit + 5; ++i) {
        Edit.SetSelStart(0);
        Edit.SetSelText("y");
    }
    Integer undone = 0;
    while (Edit.CanUndo()) {
        Edit.Undo();
        ++undone;
    }
    EXPECT_EQ(undone, TCustomRichEdit::UndoLimit);
    EXPECT_EQ(Edit.Text(), String(5, 'y') + "x");

    // Undo restores a paragraph break with its paragraph's alignment.
    Edit.SetText("ab\ncd");
    Edit.SetSelStart(3);
    Edit.Paragraph().SetAlignment(taCenter);
    // Deleting "b", the break and "c" joins two paragraphs of different alignment; the undo has to
    // split them and give each its own back.
    Edit.SetSelection(1, 3);
    Edit.ClearSelection();
    EXPECT_EQ(Edit.Text(), "ad");
    Edit.Undo();
    EXPECT_EQ(Edit.Text(), "ab\ncd");
    EXPECT_EQ(Edit.RichText().Alignments(0, 1), (std::vector<TAlignment>{taLeftJustify, taCenter}));
    EXPECT_EQ(Edit.SelText(), "b\nc");
}

TEST_F(RichEditTest, CutCopyAndPasteCarryTheFormats) {
    Edit.SetText("plain bold");
    Bold(6, 4);
    EXPECT_FALSE(Edit.CanPaste());
    // The copy goes out both as text and as RTF. The paste below uses the RTF, so "bold" stays
    // bold in front of plain text.
    Edit.CopyToClipboard();
    EXPECT_EQ(Clipboard().AsText(), "bold");
    EXPECT_TRUE(Clipboard().HasFormat(CF_RTF));
    EXPECT_TRUE(Edit.CanPaste());
    Edit.SetSelStart(0);
    Edit.PasteFromClipboard();
    EXPECT_EQ(Describe(Edit.RichText()),
              (std::vector<String>{"L:bold{" + cPlain + " B}plain {" + cPlain + "}bold{" + cPlain + " B}"}));
    EXPECT_EQ(Edit.SelStart(), 4);

    Edit.SetSelection(4, 6);
    Edit.CutToClipboard();
    EXPECT_EQ(Edit.Text(), "boldbold");
    EXPECT_EQ(Clipboard().AsText(), "plain ");

    // Text alone, with a line break, splits the paragraph.
    Clipboard().SetAsText("1\n2");
    Edit.SetSelStart(4);
    Edit.PasteFromClipboard();
    EXPECT_EQ(Edit.Text(), "bold1\n2bold");

    // Read-only: the user cannot change the content.
    Edit.SetReadOnly(true);
    // With everything selected, the cut, the paste and the key would each alter the text if they
    // were let through. Undo is refused as well.
    Edit.SelectAll();
    Edit.CutToClipboard();
    Edit.PasteFromClipboard();
    char32_t key = 'x';
    Edit.KeyPress(key);
    Edit.Undo();
    EXPECT_EQ(Edit.Text(), "bold1\n2bold");
    Edit.SetReadOnly(false);

    // In plain-text mode only text is copied, and pasted.
    Edit.SetPlainText(true);
    Edit.SetSelection(0, 4);
    Edit.CopyToClipboard();
    EXPECT_FALSE(Clipboard().HasFormat(CF_RTF));
    // The two formats hold different texts to show which one is read.
    Clipboard().SetContent({{CF_TEXT, "T"}, {CF_RTF, "{\\rtf1 R}"}});
    Edit.PasteFromClipboard();
    EXPECT_EQ(Edit.Text(), "T1\n2bold");
}

TEST_F(RichEditTest, StreamsCarryRTFOrPlainText) {
    Edit.SetText("Счёт\nитого");
    Bold(0, 4);
    Edit.SetSelStart(6);
    Edit.Paragraph().SetAlignment(taRightJustify);
    std::stringstream stream;
    Edit.Lines().SaveToStream(stream);
    EXPECT_EQ(stream.str(), WriteRTF(Edit.RichText()));

    TRichEdit copy(nullptr);
    stream.seekg(0);
    copy.Lines().LoadFromStream(stream);
    // With Marks set, the formats of the paragraph marks are compared too.
    EXPECT_EQ(Describe(copy.RichText(), true), Describe(Edit.RichText(), true));
    EXPECT_FALSE(copy.Modified());

    std::istringstream text("one\ntwo");
    copy.Lines().LoadFromStream(text);
    // This edit's font was not set as the fixture sets its own, so the expected strings come from
    // its default attributes and not from cPlain.
    EXPECT_EQ(Describe(copy.RichText()),
              (std::vector<String>{"L:one{" + FormatText(copy.DefAttributes().Format()) + "}",
                                   "L:two{" + FormatText(copy.DefAttributes().Format()) + "}"}));

    // Plain-text mode writes and reads text, RTF included.
    copy.SetPlainText(true);
    std::istringstream rtf("{\\rtf1 x}");
    copy.Lines().LoadFromStream(rtf);
    EXPECT_EQ(copy.Text(), "{\\rtf1 x}");
    std::ostringstream out;
    Edit.SetPlainText(true);
    Edit.Lines().SaveToStream(out);
    EXPECT_EQ(out.str(), "Счёт\nитого");
}

TEST_F(RichEditTest, FilesAreReadAsRTFOrTextInUTF8OrWindows1251) {
    const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "richedit-files";
    std::filesystem::create_directories(folder);
    // Binary mode keeps the bytes as given. The temporary stream closes at the end of its
    // statement, so the file is complete before its path is returned.
    const auto write = [&](const String& Name, const std::string& Data) {
        std::ofstream((folder / Name).string(), std::ios::binary) << Data;
        return (folder / Name).string();
    };
    Edit.Lines().LoadFromFile(write("utf8.txt", "Счёт"));
    EXPECT_EQ(Edit.Text(), "Счёт");
    // D1 opens a two-byte UTF-8 character and F7 cannot continue it, so these bytes are not UTF-8
    // and are read as Windows-1251.
    Edit.Lines().LoadFromFile(write("cp1251.txt", "\xD1\xF7\xB8\xF2"));
    EXPECT_EQ(Edit.Text(), "Счёт");
    Edit.Lines().LoadFromFile(write("doc.rtf", "{\\rtf1\\ansi\\ansicpg1251 {\\b \\'d1\\'f7\\'b8\\'f2}}"));
    EXPECT_EQ(Edit.Text(), "Счёт");
    EXPECT_TRUE(Edit.RichText().CharFormat(0).Style.Contains(fsBold));
    Edit.Lines().SaveToFile((folder / "saved.rtf").string());
    TRichEdit copy(nullptr);
    copy.Lines().LoadFromFile((folder / "saved.rtf").string());
    EXPECT_EQ(Describe(copy.RichText(), true), Describe(Edit.RichText(), true));
    try {
        Edit.Lines().LoadFromFile((folder / "missing.txt").string());
        FAIL() << "no error";
    } catch (const EFOpenError& e) {
        // rfind from position 0 can match at the start alone: the beginning of the message is
        // checked and the reason after it is left open.
        EXPECT_EQ(e.Message().rfind("Cannot open file \"" + (folder / "missing.txt").string() + "\". ", 0),
                  0u)
            << e.Message();
    }
    // A failed load leaves the earlier content in place.
    EXPECT_EQ(Edit.Text(), "Счёт");
    std::filesystem::remove_all(folder);
}

TEST_F(RichEditTest, TypingBreaksJoinsAndTabs) {
    Edit.TypeText("ab\ncd");
    EXPECT_EQ(Edit.Text(), "ab\ncd");
    // Position 3 is the start of "cd", so the backspace removes the break and leaves the caret at
    // 2.
    Edit.SetSelStart(3);
    char32_t backspace = 8;
    Edit.KeyPress(backspace);
    EXPECT_EQ(Edit.Text(), "abcd");
    Edit.TypeText("\t");
    EXPECT_EQ(Edit.Text(), "abcd");
    Edit.SetWantTabs(true);
    Edit.SetWantReturns(false);
    // The tab now goes in at the caret, while the break is dropped because WantReturns is off.
    Edit.TypeText("\t\n");
    EXPECT_EQ(Edit.Text(), "ab\tcd");
    // A handler that sets the key to 0 swallows it, so "xyx" leaves just "y".
    Edit.OnKeyPress = [](TObject*, char32_t& Key) {
        if (Key == 'x') Key = 0;
    };
    Edit.TypeText("xyx");
    EXPECT_EQ(Edit.Text(), "ab\tycd");
    // A hidden edit takes no typed text.
    Edit.SetVisible(false);
    Edit.TypeText("z");
    EXPECT_EQ(Edit.Text(), "ab\tycd");
}

TEST_F(RichEditTest, DefaultAttributesFollowTheFont) {
    Edit.Font().SetName("Arial");
    Edit.Font().SetStyle({fsItalic});
    EXPECT_EQ(Edit.DefAttributes().Name(), "Arial");
    EXPECT_TRUE(Edit.DefAttributes().Style().Contains(fsItalic));
    Edit.DefAttributes().SetSize(16);
    Edit.SetText("x");
    // Name and style come from the font, the size from DefAttributes, and the colour 0 from the
    // fixture's clBlack.
    EXPECT_EQ(FormatText(Edit.RichText().CharFormat(0)), "Arial 16 0 I");
    TFont font;
    Edit.SelectAll();
    Edit.SelAttributes().AssignTo(font);
    EXPECT_EQ(font.Name(), "Arial");
    EXPECT_EQ(font.Size(), 16);
    font.SetName("Verdana");
    Edit.SelAttributes().Assign(font);
    EXPECT_EQ(Edit.RichText().CharFormat(0).Name, "Verdana");
}

}  // namespace
