// Change results: the marker a change request carries and what becomes of the answer, with the
// change log on and off.
#include "Mub2SorPack/core/ExpBudget_Utils.h"

#include <gtest/gtest.h>

#include <vector>

#include "Mub2SorPack/core/Mub2Client_Params.h"
#include "rilpack/Servintf.h"
#include "sorpack/DocProc.h"
#include "testkit/PackageFixture.h"

namespace mub2 {
namespace {

// Checks the two calls around a change request: SetParamsForResult marks the outgoing TASK
// element, and ProcessResult reads the answer, shows its log where the setting asks for it and
// returns whether documents changed. Both depend on the log setting in Mub2ClientParams, which
// SetLog switches between steps. Two fake kernel objects take part: Editor is passed in with the
// answer, Follower listens for changed documents, and Notices reads back what reached it.
class ChangeResults : public testkit::PackageFixture {
protected:
    ChangeResults() {
        InitClientParams();
        Editor = Kernel().Register("\\EDITOR");
        Follower = Kernel().Register("\\LIST");
        // Class 160 is the DOCUMENTCLASS_ID in cChanged; the two must agree for the expected
        // notices to arrive.
        sor::docProc->SetNotifyClassesSink(Follower, {160});
    }
    // Takes back the constructor's registration before the members are destroyed, so that
    // sor::docProc keeps no sink of a finished test.
    ~ChangeResults() override { sor::docProc->DeleteNotifySink(Follower); }

    void SetLog(bool Value) { Mub2ClientParams->SetBudgetEditorLog(Value); }
    static xml::TXMLElement Root(const String& Text) {
        return xml::TXMLDocument::Parse(Text).DocumentElement();
    }
    std::vector<String> Notices() const { return Kernel().LogOf("\\LIST.Notify"); }

    std::shared_ptr<testkit::FakeClientObject> Editor, Follower;
};

const char* const cChanged =
    "<RESULT><TASK><DOCS><CHANGED_DOCS><DOC DOCUMENTCLASS_ID=\"160\" DOC_ID=\"7\" kind=\"1\"/></CHANGED_DOCS>"
    "</DOCS></TASK><WORK_DESCRIPTION>Изменено строк: 1</WORK_DESCRIPTION></RESULT>";

TEST_F(ChangeResults, TheRequestGainsExactlyTheMarkerOfTheLogSetting) {
    for (bool log : {true, false}) {
        SetLog(log);
        xml::TXMLDocument doc;
        xml::TXMLElement task = doc.AppendChild(doc.CreateElement("TASK"));
        task.SetAttribute("action", "change_doc_lines");
        SetParamsForResult(task);
        // The whole attribute list is compared, so order counts and a second marker would fail:
        // with the log on, action is followed by work_description_in_res alone.
        EXPECT_EQ(task.Attributes(), (std::vector<xml::TXMLAttribute>{
                                         {"action", "change_doc_lines"},
                                         {log ? "work_description_in_res" : "changed_docs_in_res", ""}}))
            << "log " << log;
    }
    // Read at every call; nothing is taken away.
    xml::TXMLDocument doc;
    xml::TXMLElement task = doc.AppendChild(doc.CreateElement("TASK"));
    SetLog(true);
    SetParamsForResult(task);
    SetLog(false);
    SetParamsForResult(task);
    EXPECT_EQ(task.XML(), "<TASK work_description_in_res=\"\" changed_docs_in_res=\"\"/>");
}

TEST_F(ChangeResults, AnAnswerWithoutChangedDocsBelowTheRootIsNoChange) {
    // The third answer does hold CHANGED_DOCS, but as the root itself, and that does not count.
    // The second has a log text, which alone is no change and opens no dialog even with the log
    // on.
    const char* const answers[] = {
        "<RESULT/>",
        "<RESULT><WORK_DESCRIPTION>Нет изменений</WORK_DESCRIPTION></RESULT>",
        "<CHANGED_DOCS><DOC DOCUMENTCLASS_ID=\"160\" DOC_ID=\"7\"/></CHANGED_DOCS>",
    };
    for (bool log : {true, false}) {
        SetLog(log);
        for (const char* answer : answers)
            EXPECT_FALSE(ProcessResult(Root(answer), Editor, {sor::smDialog})) << answer << " log " << log;
    }
    EXPECT_TRUE(Notices().empty());
    EXPECT_TRUE(UI().Questions().empty());
}

TEST_F(ChangeResults, WithTheLogOnTheLogIsShownAndTheCallerTellsTheFollowers) {
    SetLog(true);
    UI().Answer(vcl::IDOK);
    EXPECT_TRUE(ProcessResult(Root(cChanged), Editor, {sor::smDialog}));
    ASSERT_EQ(UI().Questions().size(), 1u);
    EXPECT_EQ(UI().Questions()[0].Text, "Изменено строк: 1");
    // The sender is Editor here; with the log off the same answer gives nil as the sender.
    EXPECT_EQ(Notices(), (std::vector<String>{"\\LIST.Notify(\\EDITOR, 8, \"1\")"}));

    // The show methods are the caller's: none shows nothing, the followers are told all the same.
    Kernel().ClearLog();
    // ClearLog emptied the kernel's log but not the list of questions: the one question counted
    // below is still the first call's, while the one notice is new.
    EXPECT_TRUE(ProcessResult(Root(cChanged), Editor, {}));
    EXPECT_EQ(UI().Questions().size(), 1u);
    EXPECT_EQ(Notices().size(), 1u);
}

TEST_F(ChangeResults, WithTheLogOffOnlyTheChangedDocumentsAreAnnounced) {
    SetLog(false);
    EXPECT_TRUE(ProcessResult(Root(cChanged), Editor, {sor::smDialog}));
    EXPECT_TRUE(UI().Questions().empty()) << "no log shown, even when the answer has one";
    EXPECT_EQ(Notices(), (std::vector<String>{"\\LIST.Notify(nil, 8, \"1\")"}));
}

TEST_F(ChangeResults, TheSettingWhenTheAnswerArrivesDecides) {
    Server().On("TASK", "change_doc_lines", cChanged);
    xml::TXMLDocument doc;
    xml::TXMLElement task = doc.AppendChild(doc.CreateElement("TASK"));
    task.SetAttribute("action", "change_doc_lines");
    SetLog(true);
    SetParamsForResult(task);
    const String answer = ril::Servintf->ExecXML(task);
    EXPECT_NE(Server().LastRequest().find("work_description_in_res=\"\""), String::npos);

    // The request went out with the log marker, yet the setting at the time of ProcessResult wins:
    // no dialog, and nil as the sender.
    SetLog(false);
    EXPECT_TRUE(
        ProcessResult(ril::TServintf::ParseResult(answer).DocumentElement(), Editor, {sor::smDialog}));
    EXPECT_TRUE(UI().Questions().empty());
    EXPECT_EQ(Notices(), (std::vector<String>{"\\LIST.Notify(nil, 8, \"1\")"}));
}

}  // namespace
}  // namespace mub2
