// The host and the rich-text frame: the scenario step that shows a formatted order in every form,
// and the conversion of files between the forms.
#include "mub2host/RTFScenario.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "HostStepKit.h"
#include "SampleTestKit.h"
#include "mub2host/Commands.h"
#include "mub2host/Console.h"
#include "mub2host/HostSession.h"
#include "vcl/RichEdit.h"

namespace {

using rtl::String;
using testing::HasSubstr;

// Converts a formatted order between XML, plain XML, RTF and plain text, and checks that wording
// and formatting survive. Write puts bytes into the temporary folder and returns the path, which
// Convert hands to the host, so the result of one conversion can be written out and fed to the
// next. The first test reads the printout of the scenario step instead, and the last goes through
// RunHost to cover the command line with its exit status and error text.
class RTFScenarioTest : public testing::Test {
protected:
    String Write(const String& Name, const std::string& Data) {
        // The unnamed stream is destroyed at the end of this statement, so the file is flushed and
        // closed before its path is returned.
        std::ofstream(Folder.File(Name), std::ios::binary) << Data;
        return Folder.File(Name);
    }
    String Convert(const String& File, const String& Form) {
        std::ostringstream out;
        mub2host::ConvertRichText(File, Form, out);
        return out.str();
    }

    sampletest::TempFolder Folder;
};

// No blanks or line breaks stand between the elements, because conversions back to XML are
// compared with this text character for character. The third LINE has no CHARS: it is an empty
// paragraph and gives the blank line in the plain text.
const String cOrderXML =
    "<FORMATEDTEXT><LINE ALIGN=\"C\"><CHARS FN=\"Times New Roman\" FSIZE=\"14\" FCI=\"0\" FST=\"1\" "
    "TEXT=\"Распоряжение № 17\"/></LINE><LINE ALIGN=\"L\"><CHARS FN=\"Times New Roman\" FSIZE=\"12\" "
    "FCI=\"0\" "
    "FST=\"0\" TEXT=\"о ремонте школы № 3\"/></LINE><LINE ALIGN=\"L\"/><LINE ALIGN=\"L\"><CHARS FN=\"Times "
    "New "
    "Roman\" FSIZE=\"12\" FCI=\"0\" FST=\"0\" TEXT=\"Сумма: \"/><CHARS FN=\"Times New Roman\" FSIZE=\"12\" "
    "FCI=\"255\" FST=\"2\" TEXT=\"125 000,00 руб.\"/><CHARS FN=\"Times New Roman\" FSIZE=\"12\" FCI=\"0\" "
    "FST=\"0\" TEXT=\" (КБК 0702)\"/></LINE><LINE ALIGN=\"R\"><CHARS FN=\"Times New Roman\" FSIZE=\"12\" "
    "FCI=\"0\" FST=\"0\" TEXT=\"Главный бухгалтер И. П. Петрова\"/></LINE></FORMATEDTEXT>";

TEST_F(RTFScenarioTest, TheStepShowsTheOrderInEveryForm) {
    const String out = sampletest::RunHostStep(Folder, mub2host::WriteFormattedText);
    EXPECT_THAT(out, HasSubstr("== Форматированный текст (рамка Tfr_RTF) =="));
    // The runs: the title bold and centred, the amount red and italic, the signature to the right.
    using testing::ContainsRegex;
    EXPECT_THAT(out,
                ContainsRegex("1 +по центру +Распоряжение № 17 +Times New Roman +14 +#000000 +полужирный"));
    EXPECT_THAT(out, ContainsRegex("3 +влево +\\(пустая строка\\)"));
    // The colour number keeps red in its lowest byte, so FCI 255 is shown as #FF0000.
    EXPECT_THAT(out, ContainsRegex("4 +влево +125 000,00 руб. +Times New Roman +12 +#FF0000 +курсив"));
    EXPECT_THAT(out, ContainsRegex("5 +вправо +Главный бухгалтер И. П. Петрова +Times New Roman"));
    EXPECT_THAT(
        out, HasSubstr("<CHARS FN=\"Times New Roman\" FSIZE=\"14\" FCI=\"0\" FST=\"1\" TEXT=\"Распоряжение"));
    EXPECT_THAT(out, HasSubstr("&lt;FORMATEDTEXT>&lt;LINE ALIGN=&quot;C&quot;>"));
    EXPECT_THAT(out, HasSubstr("{\\rtf1\\ansi\\ansicpg1251"));
    EXPECT_THAT(out, HasSubstr("    Главный бухгалтер И. П. Петрова\n"));
    // The names are used as regular expressions, hence the escaped brackets.
    for (const char* form :
         {"FORMATEDTEXT XML \\(SetXML\\)", "плоский XML \\(SetPlainXML\\)", "RTF \\(SetRTF\\)"})
        EXPECT_THAT(out, ContainsRegex(String(form) + " +[0-9]+  " + mub2host::YesNo(true)));
    std::istringstream lines(out);
    String line;
    while (std::getline(lines, line)) EXPECT_LE(rtl::Length(line), 100) << line;
}

TEST_F(RTFScenarioTest, FilesConvertBetweenTheForms) {
    // The XML of the step's order, from each form of it.
    const String xml = Write("order.xml", cOrderXML);
    const String rtf = Write("order.rtf", Convert(xml, "rtf"));
    // The plain XML goes into a .txt file and must still come back with its formatting, so the
    // form has to be told from the content and not from the extension.
    const String plain = Write("order.txt", Convert(xml, "plainxml"));
    for (const String& file : {xml, rtf, plain}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(Convert(file, "xml"), cOrderXML + "\n");
    }
    EXPECT_EQ(Convert(rtf, "text"),
              "Распоряжение № 17\nо ремонте школы № 3\n\nСумма: 125 000,00 руб. (КБК 0702)\n"
              "Главный бухгалтер И. П. Петрова\n");

    // Plain text, in UTF-8 or Windows-1251.
    const String cp1251 = Write("note.txt", "\xD1\xF7\xB8\xF2 \xB9 5\r\n\xE8\xF2\xEE\xE3\xEE");
    // The bytes D1 F7 cannot be UTF-8, since F7 is no continuation byte, so the file is read as
    // Windows-1251. The CR LF pair comes out as a single line feed.
    EXPECT_EQ(Convert(cp1251, "text"), "Счёт № 5\nитого");
    EXPECT_THAT(Convert(cp1251, "xml"), HasSubstr("TEXT=\"Счёт № 5\"/></LINE><LINE ALIGN=\"L\"><CHARS"));
    // XML with another root is text.
    const String other = Write("other.xml", "<OTHER/>");
    EXPECT_EQ(Convert(other, "text"), "<OTHER/>");

    EXPECT_THROW(Convert(xml, "html"), rtl::Exception);
    EXPECT_THROW(Convert(Folder.File("missing.rtf"), "xml"), vcl::EFOpenError);
    // A folder is refused with the same error class as a missing file.
    EXPECT_THROW(Convert(Folder.Path(), "xml"), vcl::EFOpenError);
}

// The command line: mub2host rtf FILE --to FORM.
TEST_F(RTFScenarioTest, TheRtfCommandWritesTheFormAsked) {
    const String file = Write("order.xml", cOrderXML);
    std::ostringstream out, err;
    mub2host::THostConfig base;
    // Settings and database both lie in the test's folder, so the run does not depend on those of
    // the user.
    base.SettingsFile = Folder.File("settings.ini");
    const int status =
        mub2host::RunHost({"rtf", file, "--to", "text", "--db", Folder.File("sample.db")}, out, err, base);
    EXPECT_EQ(status, 0) << err.str();
    EXPECT_EQ(out.str(),
              "Распоряжение № 17\nо ремонте школы № 3\n\nСумма: 125 000,00 руб. (КБК 0702)\n"
              "Главный бухгалтер И. П. Петрова\n");

    struct TCase {
        std::vector<String> Args;
        String Error;
    };
    // ParseCommandLine throws for these arguments; RunHost turns the same error into status 2 and
    // a message on the error stream.
    const std::vector<TCase> wrong = {
        {{"rtf", file}, "rtf: нужно --to"},
        {{"rtf", file, "--to"}, "--to: нужна форма"},
        {{"rtf", file, "--to", "html"}, "неизвестная форма «html»"},
        {{"rtf", "--to", "xml"}, "rtf"},
        {{"codetypes", "--to", "xml"}, "--to: только для команды rtf"},
    };
    for (const TCase& c : wrong) {
        SCOPED_TRACE(c.Error);
        EXPECT_THROW(mub2host::ParseCommandLine(c.Args), mub2host::EUsageError);
        std::ostringstream o, e;
        EXPECT_EQ(mub2host::RunHost(c.Args, o, e, base), 2);
        EXPECT_THAT(e.str(), HasSubstr(c.Error));
    }
    std::ostringstream o, e;
    // Status 1, not 2: the command line is well formed and the failure comes while it is carried
    // out.
    EXPECT_EQ(
        mub2host::RunHost(
            {"rtf", Folder.File("missing.rtf"), "--to", "xml", "--db", Folder.File("sample.db")}, o, e, base),
        1);
    EXPECT_THAT(e.str(), HasSubstr("Cannot open file"));
}

}  // namespace
