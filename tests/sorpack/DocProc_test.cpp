// The document notifier: which followers hear of a change answer, with what sender and kinds, and
// when the work log is shown.
#include "sorpack/DocProc.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "testkit/FakeHost.h"
#include "testkit/ScriptedUI.h"
#include "vcl/Dialogs.h"

namespace {

using rtl::String;
using sor::TDocNotifier;

// Registers three host objects with a fake kernel whose call log shows who was notified, and
// replaces the user interface with a scripted one that records its questions.
class DocProcTest : public ::testing::Test {
protected:
    // Members are initialised in the order of their declaration, so UI already exists when
    // SetUserInterface receives it.
    DocProcTest() : UI(std::make_shared<testkit::ScriptedUI>()), FPreviousUI(vcl::SetUserInterface(UI)) {
        Editor = Host.Kernel().Register("\\EDITOR");
        Linker = Host.Kernel().Register("\\LINKER");
        Caller = Host.Kernel().Register("\\CALLER");
    }
    ~DocProcTest() override {
        // The notifier is a global that outlives the fixture, so followers left registered would
        // carry over into the next test. Caller needs no removal because no test registers it.
        Notifier().DeleteNotifySink(Editor);
        Notifier().DeleteNotifySink(Linker);
        vcl::SetUserInterface(FPreviousUI);
    }

    static TDocNotifier& Notifier() { return *sor::docProc; }

    // The answer's root element.
    static xml::TXMLElement Answer(const String& Text) {
        return xml::TXMLDocument::Parse(Text).DocumentElement();
    }

    // Keeps the notification lines of the kernel's log in call order, so that a comparison checks
    // number, order, sender and kind together.
    std::vector<String> Notices() const {
        std::vector<String> lines;
        for (const String& line : Host.Kernel().Log())
            if (line.find(".Notify(") != String::npos) lines.push_back(line);
        return lines;
    }

    testkit::FakeHostScope Host;
    std::shared_ptr<testkit::ScriptedUI> UI;
    std::shared_ptr<testkit::FakeClientObject> Editor, Linker, Caller;

private:
    std::shared_ptr<vcl::IUserInterface> FPreviousUI;
};

// Class 160 appears with kinds 0 and 3 and once without a kind, class 175 with kind 1. A follower
// of 160 gets two notices, for 0 and 3; the document without a kind adds no third.
const char* const cAnswer =
    "<RESULT><TASK><CHANGED_DOCS>"
    "<DOC DOCUMENTCLASS_ID=\"160\" DOC_ID=\"12\" kind=\"0\"/>"
    "<DOC DOCUMENTCLASS_ID=\"175\" DOC_ID=\"13\" kind=\"1\"/>"
    "<DOC DOCUMENTCLASS_ID=\"160\" DOC_ID=\"14\" kind=\"3\"/>"
    "<DOC DOCUMENTCLASS_ID=\"160\" DOC_ID=\"15\"/>"
    "</CHANGED_DOCS></TASK>"
    "<WORK_DESCRIPTION>Изменено строк: 2</WORK_DESCRIPTION>"
    "<WORK_DESCRIPTION>Создан документ 14</WORK_DESCRIPTION></RESULT>";

TEST_F(DocProcTest, ChangedDocsAreReadAtAnyDepthAndMalformedOnesPassedOver) {
    const auto docs = TDocNotifier::ChangedDocs(
        Answer("<R><A><B><CHANGED_DOCS><DOC DOCUMENTCLASS_ID=\"160\" DOC_ID=\"7\" kind=\"259\"/>"
               "<DOC DOC_ID=\"8\"/><DOC DOCUMENTCLASS_ID=\"x\"/><OTHER "
               "DOCUMENTCLASS_ID=\"1\"/></CHANGED_DOCS></B></A>"
               "<CHANGED_DOCS><DOC DOCUMENTCLASS_ID=\"162\" kind=\"abc\"/></CHANGED_DOCS></R>"));
    // Five elements go in and two come out: the others have no class, a class that is no number,
    // or a name other than DOC.
    ASSERT_EQ(docs.size(), 2u);
    EXPECT_EQ(docs[0].DocumentClassId, 160);
    EXPECT_EQ(docs[0].DocId, 7);
    // 259 is 0x103; its low byte is 3.
    EXPECT_EQ(docs[0].Kind, 3) << "only the low eight bits of the kind count";
    EXPECT_EQ(docs[1].DocumentClassId, 162);
    // Only the class is required. A missing DOC_ID and an unreadable kind both become 0, and the
    // document still counts.
    EXPECT_EQ(docs[1].DocId, 0);
    EXPECT_EQ(docs[1].Kind, 0);
    // The two descriptions are joined in document order with a line feed between them.
    EXPECT_EQ(TDocNotifier::WorkDescription(Answer(cAnswer)), "Изменено строк: 2\nСоздан документ 14");
}

TEST_F(DocProcTest, EachFollowerHearsOnceForEveryKindOfItsClassesWithoutSender) {
    Notifier().SetNotifyClassesSink(Editor, {160, 164});
    // The answer holds no document of class 162, so Linker must not appear among the notices.
    Notifier().SetNotifyClassesSink(Linker, {162});
    Notifier().parseChangedClasses(Answer(cAnswer));
    EXPECT_EQ(Notices(),
              (std::vector<String>{"\\EDITOR.Notify(nil, 8, \"0\")", "\\EDITOR.Notify(nil, 8, \"3\")"}));
    EXPECT_TRUE(UI->Questions().empty()) << "no log without parseLogInfo";
}

TEST_F(DocProcTest, TheLogIsShownAsAskedAndTheCallerIsTheSender) {
    Notifier().SetNotifyClassesSink(Editor, {175});
    // The reply is queued first, because parseLogInfo asks for it while the call is running.
    UI->Answer(vcl::IDOK);
    Notifier().parseLogInfo(Answer(cAnswer), Caller, {sor::smDialog}, true);
    ASSERT_EQ(UI->Questions().size(), 1u);
    EXPECT_EQ(UI->Questions()[0].Text, "Изменено строк: 2\nСоздан документ 14");
    EXPECT_EQ(UI->Questions()[0].Flags, vcl::MB_OK | vcl::MB_ICONINFORMATION);
    // Editor follows 175 here and so hears of kind 1 alone. The sender is now Caller, where
    // parseChangedClasses gives nil.
    EXPECT_EQ(Notices(), (std::vector<String>{"\\EDITOR.Notify(\\CALLER, 8, \"1\")"}));

    // Clears the notices but not the recorded questions, so the count of 1 below still stands for
    // the first message.
    Host.Kernel().ClearLog();
    Notifier().parseLogInfo(Answer(cAnswer), Caller, {}, false);
    EXPECT_EQ(UI->Questions().size(), 1u) << "the empty set shows nothing";
    EXPECT_TRUE(Notices().empty()) << "no notices without the flag";

    Notifier().parseLogInfo(Answer("<RESULT><CHANGED_DOCS/></RESULT>"), Caller, {sor::smDialog}, true);
    EXPECT_EQ(UI->Questions().size(), 1u) << "no log, no message";
}

TEST_F(DocProcTest, RegistrationsReplaceAndGo) {
    Notifier().SetNotifyClassesSink(Editor, {160});
    // A second registration replaces the class list of the first; were the two merged, notices for
    // kinds 0 and 3 would follow as well.
    Notifier().SetNotifyClassesSink(Editor, {175});
    EXPECT_EQ(Notifier().NotifyClasses(Editor), (std::vector<rtl::Int64>{175}));
    Notifier().parseChangedClasses(Answer(cAnswer));
    EXPECT_EQ(Notices(), (std::vector<String>{"\\EDITOR.Notify(nil, 8, \"1\")"}));

    Host.Kernel().ClearLog();
    Notifier().DeleteNotifySink(Editor);
    // Asking for a follower that is not registered gives an empty list, not an error.
    EXPECT_TRUE(Notifier().NotifyClasses(Editor).empty());
    Notifier().parseChangedClasses(Answer(cAnswer));
    EXPECT_TRUE(Notices().empty());
}

TEST_F(DocProcTest, AFailingFollowerDoesNotKeepTheOthersUninformedAndAGoneOneIsForgotten) {
    auto gone = Host.Kernel().Register("\\GONE");
    Notifier().SetNotifyClassesSink(gone, {160});
    Notifier().SetNotifyClassesSink(Editor, {160});
    Notifier().SetNotifyClassesSink(Linker, {160});
    gone->Close();  // every later call on it fails
    // Two followers now fail in different ways, which lets the test tell whose error comes out.
    Editor->FailNext("Notify", "Форма закрыта");
    try {
        Notifier().parseChangedClasses(Answer(cAnswer));
        FAIL() << "the follower's failure passes on";
    } catch (const hostapi::EHostError& e) {
        // The exception leaves after the round is complete and carries the closed object's text;
        // Editor's own message is not the one reported.
        EXPECT_STREQ(e.what(), "The object has gone away") << "the first failure: the closed object's";
    }
    const auto notices = Notices();
    ASSERT_FALSE(notices.empty());
    EXPECT_EQ(notices.back(), "\\LINKER.Notify(nil, 8, \"3\")") << "told after the failures";
    // A failed call does not end a registration, and the destructor does not know this object, so
    // it is removed here.
    Notifier().DeleteNotifySink(gone);

    // A follower whose object no longer exists is dropped quietly.
    {
        // The pointer dies with the block. The follower can only be found gone afterwards if the
        // notifier holds no owning reference to it.
        auto temporary = std::make_shared<testkit::FakeClientObject>("X", "TEMP", "");
        Notifier().SetNotifyClassesSink(temporary, {160});
    }
    Host.Kernel().ClearLog();
    EXPECT_NO_THROW(Notifier().parseChangedClasses(Answer(cAnswer)));
}

TEST_F(DocProcTest, AFollowerMayUnregisterWhileItIsTold) {
    // A handler that takes its own object off the list from inside the notice. A local struct
    // cannot use the test's variables, so it carries the object as a member and reaches the
    // notifier through the global.
    struct TLeavingForm final : hostapi::INotifyHandler {
        std::shared_ptr<testkit::FakeClientObject> Obj;
        int Heard = 0;
        void NotifyEvent(const hostapi::IClientObjectPtr&, hostapi::TOleEnum, const rtl::Variant&,
                         bool& Processed) override {
            ++Heard;
            sor::docProc->DeleteNotifySink(Obj);
            Processed = true;
        }
    } form;
    form.Obj = Editor;
    Editor->SetForm(&form);
    Notifier().SetNotifyClassesSink(Editor, {160});
    Notifier().SetNotifyClassesSink(Linker, {160});
    Notifier().parseChangedClasses(Answer(cAnswer));
    // The first notice already removes the registration, yet the second kind still arrives: whom
    // to tell is settled before the calls begin.
    EXPECT_EQ(form.Heard, 2) << "the announcement under way still reaches it for both kinds";
    EXPECT_TRUE(Notifier().NotifyClasses(Editor).empty());
    EXPECT_EQ(Notifier().NotifyClasses(Linker), (std::vector<rtl::Int64>{160}));
    // The form is a local variable and Editor outlives it, so the link is cut before the form is
    // destroyed.
    Editor->SetForm(nullptr);
}

}  // namespace
