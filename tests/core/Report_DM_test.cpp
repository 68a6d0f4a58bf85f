// The report module: the two settings read from the server's report configuration, the shared
// instance made on first use, and the field captions added once per report.
#include "Mub2SorPack/core/Report_DM.h"

#include <gtest/gtest.h>

#include "testkit/PackageFixture.h"
#include "vcl/Forms.h"

namespace {

using rtl::String;

// Requests are compared as whole texts, so the order of the attributes and the blanks between them
// are part of what the tests fix.
const char* const cAutoMove =
    "<REPSYSCONFIG action=\"get_param_value\" FORM_NAME=\"REPCONF_COMMON\" "
    "PARAM_NAME=\"REPORT_AUTO_MOVE_FIELDS\"/>";
const char* const cKbkMode =
    "<REPSYSCONFIG action=\"get_param_value\" FORM_NAME=\"REPCONF_COMMON\" "
    "PARAM_NAME=\"REPORT_KBK_REFERENCE_MODE\"/>";

// Scripts the server's answers and reads back the requests it received, so a test can check both
// the resulting settings and how often the module asked for them.
class ReportDMTest : public testkit::PackageFixture {
protected:
    // Answers each parameter with the PARAM_VALUE element VALUE="Value" (none for Null).
    void Answer(const String& AutoMove, const String& KbkMode) {
        // Earlier rules are removed first, so a test can call Answer again and have the new values
        // replace the old ones.
        Server().ClearRules();
        // The rule runs later, when a request arrives, so the values are captured by copy;
        // references to the parameters would dangle by then.
        Server().On("REPSYSCONFIG", "get_param_value", [=](const xml::TXMLElement& Request) {
            // Any parameter other than REPORT_AUTO_MOVE_FIELDS gets the second value. The value
            // goes into the XML unescaped, so it must not contain markup characters.
            const String value =
                Request.GetAttribute("PARAM_NAME") == "REPORT_AUTO_MOVE_FIELDS" ? AutoMove : KbkMode;
            return "<RESULT><PARAM_VALUE VALUE=\"" + value + "\"/></RESULT>";
        });
    }
    std::vector<String> Asked() const { return Server().RequestsOf("REPSYSCONFIG", "get_param_value"); }
};

TEST_F(ReportDMTest, TheModuleIsMadeOnceAndAsksBothSettingsInOrderAtCreation) {
    Answer("1", "0");
    EXPECT_EQ(mub2::ReportDM, nullptr);
    mub2::TReportDM* first = mub2::getReportDM();
    EXPECT_EQ(mub2::getReportDM(), first);
    EXPECT_EQ(mub2::ReportDM, first);
    EXPECT_EQ(first->Owner(), vcl::Application);
    EXPECT_EQ(Asked(), (std::vector<String>{cAutoMove, cKbkMode}));
    EXPECT_TRUE(mub2::getAutoMoveFields());
    EXPECT_FALSE(mub2::getKbkRefMode());
    // Still two requests after both getters: they return what was read at creation and do not ask
    // the server again.
    EXPECT_EQ(Asked().size(), 2u);
}

TEST_F(ReportDMTest, OnlyTheValue1SwitchesASettingOn) {
    // The comparison is exact, so "1 " with a blank counts as off. The first PARAM_VALUE found at
    // any depth below the root decides, while the root itself is not considered.
    const struct {
        const char* Name;
        const char* Answer;
        bool On;
    } cases[] = {
        {"1", "<R><PARAM_VALUE VALUE=\"1\"/></R>", true},
        {"deeper below the root", "<R><P><PARAM_VALUE VALUE=\"1\"/></P></R>", true},
        {"the first of two", "<R><PARAM_VALUE VALUE=\"1\"/><PARAM_VALUE VALUE=\"0\"/></R>", true},
        {"0", "<R><PARAM_VALUE VALUE=\"0\"/></R>", false},
        {"empty", "<R><PARAM_VALUE VALUE=\"\"/></R>", false},
        {"1 with a blank", "<R><PARAM_VALUE VALUE=\"1 \"/></R>", false},
        {"no VALUE", "<R><PARAM_VALUE/></R>", false},
        {"no PARAM_VALUE", "<R/>", false},
        {"the root itself is no PARAM_VALUE below it", "<PARAM_VALUE VALUE=\"1\"/>", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Server().ClearRules();
        Server().On("REPSYSCONFIG", "get_param_value", c.Answer);
        EXPECT_EQ(mub2::GetRepParamsValue("F", "P") == "1", c.On);
        mub2::TReportDM* dm = mub2::getReportDM();
        // The module made in the first case lives on through the others, so its settings have to
        // be read again explicitly; otherwise it would keep the first case's values.
        dm->UpdateSetings();
        EXPECT_EQ(dm->AutoMoveFields(), c.On);
        EXPECT_EQ(dm->KbkRefMode(), c.On);
    }
}

TEST_F(ReportDMTest, NamesReachTheServerEscapedAndUnchanged) {
    String form, param;
    // The names are captured by reference because the test compares them after the call; both
    // variables outlive the request.
    Server().On("REPSYSCONFIG", "get_param_value", [&](const xml::TXMLElement& Request) {
        form = Request.GetAttribute("FORM_NAME");
        param = Request.GetAttribute("PARAM_NAME");
        return String("<R><PARAM_VALUE VALUE=\"a&amp;b\"/></R>");
    });
    // The value arrives as a&amp;b and is returned decoded. In the other direction the quotes, &
    // and < are escaped in the request, while > may stand as it is inside an attribute.
    EXPECT_EQ(mub2::GetRepParamsValue("Форма \"A\" & B", "<P>"), "a&b");
    EXPECT_EQ(form, "Форма \"A\" & B");
    EXPECT_EQ(param, "<P>");
    EXPECT_EQ(Server().LastRequest(),
              "<REPSYSCONFIG action=\"get_param_value\" FORM_NAME=\"Форма &quot;A&quot; &amp; B\" "
              "PARAM_NAME=\"&lt;P>\"/>");
}

TEST_F(ReportDMTest, AFailedCreationLeavesNoModuleAndTheNextUseTriesAgain) {
    Server().OnError("REPSYSCONFIG", "get_param_value", 17, "нет конфигурации", 1);
    // The error is caught by hand instead of with EXPECT_THROW, because its text must be the
    // server's own message.
    try {
        mub2::getReportDM();
        FAIL() << "no error";
    } catch (const ril::ENError& e) {
        EXPECT_STREQ(e.what(), "нет конфигурации");
    }
    // The pointer must stay null after the failure, since the next use takes a null pointer as the
    // sign to create the module. Here getKbkRefMode is that next use and creates it.
    EXPECT_EQ(mub2::ReportDM, nullptr);
    Server().On("REPSYSCONFIG", "get_param_value", "<R><PARAM_VALUE VALUE=\"1\"/></R>");
    EXPECT_TRUE(mub2::getKbkRefMode());
    EXPECT_NE(mub2::ReportDM, nullptr);
}

TEST_F(ReportDMTest, NotifyEventRereadsTheCommonSettingsOfAnExistingModuleOnly) {
    const xml::TXMLDocument doc = xml::TXMLDocument::Parse("<X/>");
    Answer("1", "1");
    // Without a module there is nothing to bring up to date, so the event neither creates one nor
    // sends a request.
    mub2::NotifyEvent("REPCONF_COMMON", doc.DocumentElement());
    EXPECT_TRUE(Asked().empty());
    EXPECT_EQ(mub2::ReportDM, nullptr);
    mub2::getReportDM();
    Answer("0", "1");
    // Creating the module has already sent two requests; they are cleared so that Asked shows only
    // what the events cause.
    Server().ClearRequests();
    // The server would now answer 0, yet the setting stays True, because a change to another form
    // is ignored.
    mub2::NotifyEvent("REPCONF_OTHER", doc.DocumentElement());
    EXPECT_TRUE(Asked().empty());
    EXPECT_TRUE(mub2::getAutoMoveFields());
    mub2::NotifyEvent("REPCONF_COMMON", doc.DocumentElement());
    EXPECT_EQ(Asked(), (std::vector<String>{cAutoMove, cKbkMode}));
    EXPECT_FALSE(mub2::getAutoMoveFields());
    EXPECT_TRUE(mub2::getKbkRefMode());
}

TEST_F(ReportDMTest, AReportsFieldsAreAddedOnce) {
    Answer("0", "0");
    // KFSR names no report and takes the one passed in, whereas KCSR keeps its own REPORT_NAME.
    // NOTE is skipped because only ROW elements count, and the extra attribute does no harm.
    const xml::TXMLDocument first = xml::TXMLDocument::Parse(
        "<FIELDS><ROW NAME=\"KFSR\" CAPTION=\"Раздел\" EXTRA=\"x\"/><NOTE NAME=\"skip\"/>"
        "<ROW NAME=\"KCSR\" REPORT_NAME=\"OWN\" CAPTION=\"Статья\"/></FIELDS>");
    mub2::AddRepFields("REP1", first.DocumentElement());
    const xml::TXMLDocument second =
        xml::TXMLDocument::Parse("<FIELDS><ROW NAME=\"KVR\" CAPTION=\"Вид\"/></FIELDS>");
    // Whether a report is done goes by the name passed in, not by the content: KVR is ignored for
    // REP1 but added for REP2, and after that the first list is ignored for REP2.
    mub2::AddRepFields("REP1", second.DocumentElement());
    mub2::AddRepFields("REP2", second.DocumentElement());
    mub2::AddRepFields("REP2", first.DocumentElement());

    const ril::TNDataStore& store = *mub2::ReportDM->RepFields;
    std::vector<String> rows;
    for (rtl::Integer row = 0; row < store.RowCount(); ++row)
        rows.push_back(store.GetAsString(row, store.FieldIndexByName("REPORT_NAME")) + "/" +
                       store.GetAsString(row, store.FieldIndexByName("NAME")) + "/" +
                       store.GetAsString(row, store.FieldIndexByName("CAPTION")));
    EXPECT_EQ(rows, (std::vector<String>{"REP1/KFSR/Раздел", "OWN/KCSR/Статья", "REP2/KVR/Вид"}));
    // The data set shows them, in its index order.
    ril::TNDataSet& fields = *mub2::ReportDM->cds_RepFields;
    EXPECT_EQ(fields.RecordCount(), 3);
    fields.First();
    // The store keeps the rows as they were added, starting with REP1, while the data set sorts
    // them, so OWN comes first.
    EXPECT_EQ(mub2::ReportDM->cds_RepFieldsREPORT_NAME->AsString(), "OWN");
}

}  // namespace
