// The host's kernel that the scenario steps configure: objects found and made along paths, the log
// a step shows, notifications handed to a form, answers to the caller, windows and pick lists.
#include "mub2host/HostObjects.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "rtl/SysUtils.h"
#include "vcl/Forms.h"

namespace {

using mub2host::THostKernel;
using mub2host::THostObject;
using rtl::String;
using testing::ElementsAre;

// A form that records what it was notified of and answers as processed.
class RecordingHandler final : public hostapi::INotifyHandler {
public:
    // Declared by hand because the deleted copy constructor below would otherwise leave the class
    // without a default one.
    RecordingHandler() = default;
    RecordingHandler(const RecordingHandler&) = delete;
    RecordingHandler& operator=(const RecordingHandler&) = delete;
    virtual ~RecordingHandler() = default;
    // Writes one notification as "code sender data", for example "5 ядро ID=5", with "-" for a
    // missing sender. Setting Processed is what turns the sender's result into 1 in the tests
    // below.
    void NotifyEvent(const hostapi::IClientObjectPtr& Sender, hostapi::TOleEnum EventCode,
                     const rtl::Variant& Data, bool& Processed) override {
        Events.push_back(rtl::IntToStr(static_cast<rtl::Integer>(EventCode)) + " " +
                         (Sender ? Sender->GetName() : String("-")) + " " + rtl::VarToStr(Data));
        Processed = true;
    }
    // Kept in order of arrival, so a test can compare the whole sequence and notice an extra or a
    // missing event.
    std::vector<String> Events;
};

TEST(HostKernelTest, ObjectsAreMadeUnderTheirParentsFoundByPathAndLogged) {
    const auto kernel = THostKernel::Create();
    // With no parent given the log says "родитель нет", yet GetParent answers the kernel, which
    // holds the top objects.
    const auto top = kernel->CreateObject("BUDGET", nullptr, "EDITOR", "BUDGET_ID=1");
    const auto child = kernel->CreateObjectEx("LINE", top, "LINE_7", "ID=7");
    EXPECT_EQ(kernel->FindObject("\\EDITOR\\LINE_7"), child);
    EXPECT_EQ(kernel->FindObject("EDITOR"), top);
    // The first component of a path is looked up among the kernel's own children; deeper levels
    // are not searched for it.
    EXPECT_EQ(kernel->FindObject("\\LINE_7"), nullptr) << "a child is found only under its parent";
    EXPECT_EQ(child->GetParent(), top);
    EXPECT_EQ(top->GetParent(), kernel);
    EXPECT_EQ(kernel->GetParent(), nullptr);
    EXPECT_EQ(child->GetLocalKernel(), kernel);
    EXPECT_EQ(kernel->GetObjectNames(), "EDITOR");
    // ElementsAre compares the whole log, so this check must stand before the last FindObject,
    // which would add a line. The three searches are logged; the questions about parents and names
    // are not.
    EXPECT_THAT(kernel->Log(),
                ElementsAre("создан объект \\EDITOR: класс BUDGET, родитель нет, параметры «BUDGET_ID=1»",
                            "открыто окно \\EDITOR\\LINE_7: класс LINE, родитель \\EDITOR, параметры «ID=7»",
                            "поиск «\\EDITOR\\LINE_7»: \\EDITOR\\LINE_7", "поиск «EDITOR»: \\EDITOR",
                            "поиск «\\LINE_7»: нет такого окна"));
    // The test still holds the child through its own pointer, so the failed search that follows
    // shows that the parent let go of the name, not that the object died.
    top->ReleaseChild("LINE_7", 0);
    EXPECT_EQ(kernel->FindObject("\\EDITOR\\LINE_7"), nullptr);
}

TEST(HostKernelTest, RegisteredClassesMakeTheirObjectsAndOpenMakesAPathSilently) {
    const auto kernel = THostKernel::Create();
    // The factory adds "_made" to the name it is given, which proves that the object came from it
    // and not from the kernel's default.
    kernel->RegisterClass("LIST", [](const String& Class, const String& Name, const String& Params) {
        return std::make_shared<THostObject>(Class, Name + "_made", Params);
    });
    EXPECT_EQ(kernel->CreateObject("LIST", nullptr, "L", "")->GetName(), "L_made");
    // A class that nobody registered still gets an object, one that carries the class name it was
    // asked for.
    EXPECT_EQ(kernel->CreateObject("OTHER", nullptr, "O", "")->GetTextProperty("ClassName"), "OTHER");
    // Taken after the two CreateObject calls, which do log, so that the comparison below concerns
    // the Open calls alone.
    const std::size_t logged = kernel->Log().size();
    // Both A and B are made on the way. The leading backslash is optional, so the next call
    // reaches the same object.
    const auto opened = kernel->Open("\\A\\B");
    EXPECT_EQ(opened->Path(), "\\A\\B");
    EXPECT_EQ(kernel->Open("A\\B"), opened) << "an object already there is taken";
    EXPECT_EQ(kernel->Log().size(), logged);
}

TEST(HostKernelTest, NotificationsReachTheFormAndAnAnswerReachesTheCaller) {
    const auto kernel = THostKernel::Create();
    const auto editor = kernel->AddTopObject("EDITOR", "EDITOR");
    const auto list =
        std::dynamic_pointer_cast<THostObject>(kernel->CreateObject("LIST", editor, "LIST", "A=1"));
    RecordingHandler form;
    // The form is handed over by address, so it must stay alive for as long as notifications are
    // sent to the editor.
    editor->SetForm(&form);

    // Starts at a value that is neither 0 nor 1, so the 0 expected below must have been written by
    // Notify.
    rtl::Word result = 7;
    list->Notify(editor, hostapi::neShowParams, "A=2", result);
    EXPECT_EQ(list->Params(), "A=2") << "code 4 gives the object its new parameters";
    EXPECT_EQ(result, 0) << "an object without a form processes nothing";

    list->SetXMLData("<ROW ID=\"5\"/>");
    list->Answer();  // no caller: the parent hears it
    list->SetCaller(kernel);
    list->Answer();  // the kernel has no form
    editor->Notify(kernel, hostapi::neSelect, "ID=5", result);
    EXPECT_EQ(result, 1);
    // Two events out of three sends: the first Answer reached the parent with code 0 and the XML,
    // the second went to the kernel and so is not here, and neSelect came with code 5.
    EXPECT_THAT(form.Events, ElementsAre("0 LIST <ROW ID=\"5\"/>", "5 ядро ID=5"));
    EXPECT_THAT(kernel->Log(),
                testing::Contains("\\EDITOR\\LIST: уведомление 4 от \\EDITOR, параметры «A=2»"));
}

TEST(HostKernelTest, ACommandIsTakenByWritingItToTheLog) {
    const auto kernel = THostKernel::Create();
    const auto object = kernel->Open("\\REPORTS");
    rtl::Variant data;
    // The empty result means that the command is only recorded. The log then holds this one line,
    // as Open adds none.
    EXPECT_TRUE(object->ExecCommand("RefreshReport", "<REFRESH/>", "", data).IsEmpty());
    EXPECT_THAT(kernel->Log(), ElementsAre("\\REPORTS: команда RefreshReport «<REFRESH/>»"));
}

// A window that says when it goes.
class GoingForm : public vcl::TForm {
public:
    // Gone is kept by reference and written in the destructor, so the flag must outlive the form.
    GoingForm(vcl::TComponent* AOwner, bool& Gone) : vcl::TForm(AOwner), FGone(Gone) {}
    ~GoingForm() override { FGone = true; }

private:
    bool& FGone;
};

TEST(HostKernelTest, AWindowObjectOffersItsFormAndFreesItWhenItGoes) {
    // Declared outside the inner block because the form sets it while the kernel scope is being
    // left.
    bool gone = false;
    {
        const mub2host::THostKernelScope scope;
        EXPECT_EQ(hostapi::LocalKernel.get(), &scope.Kernel());
        // The form is made without an owner, so only the window object can free it; the check
        // after the block proves that it does.
        scope.Kernel().RegisterWindow("COORDS", [&gone] { return new GoingForm(nullptr, gone); });
        const auto object = hostapi::LocalKernel->CreateObject("COORDS", nullptr, "pnl", "");
        // The form is reached through a second interface of the same object; null would mean that
        // the kernel made a plain object instead of a window.
        auto* source = dynamic_cast<vcl::IFormSource*>(object.get());
        ASSERT_NE(source, nullptr);
        EXPECT_NE(dynamic_cast<GoingForm*>(source->GetForm()), nullptr);
        EXPECT_FALSE(gone);
    }
    EXPECT_TRUE(gone) << "the kernel went with its objects";
    EXPECT_EQ(hostapi::LocalKernel, nullptr) << "the scope put back what was there";
}

TEST(HostKernelTest, APickListSelectsByItsParameterAndConfirmsTheScriptedChoice) {
    const auto kernel = THostKernel::Create();
    const auto row = [](rtl::Int64 ID, const char* Name, rtl::Int64 Org) {
        return mub2host::THostRow{
            {"ID", rtl::Variant(ID)}, {"FIO", rtl::Variant(String(Name))}, {"ORG_ID", rtl::Variant(Org)}};
    };
    // The second member names the column that the opening parameter is compared with: "4" leaves
    // Белова and Зуева, while Громова belongs to organisation 5.
    kernel->RegisterPickList("RESPPERSON",
                             {{row(1, "Белова", 4), row(2, "Зуева", 4), row(3, "Громова", 5)}, "ORG_ID"});

    const struct {
        const char* Name;
        const char* Params;
        const char* Choice;
        rtl::Integer Result;
        const char* Current;
    } cases[] = {
        {"the organisation's persons", "4", "Зуева", 1, "2"},
        {"another organisation's person is not offered", "4", "Громова", 2, ""},
        {"no number: every person", "", "Громова", 1, "3"},
        {"zero: every person", "0", "Белова", 1, "1"},
        {"no choice left: a refusal", "4", nullptr, 2, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const hostapi::IReferencePtr list = kernel->OpenReference("RESPPERSON", nullptr, "ref", c.Params);
        // The kernel is shared by the cases, so a choice left over from an earlier one must not
        // answer this dialog.
        kernel->Choices().clear();
        if (c.Choice) kernel->Choices().push_back(c.Choice);
        // The result is 1 for a confirmed choice and 2 for a refusal, which also leaves the list
        // without a current row, so that ID reads as empty text.
        EXPECT_EQ(list->ShowModal(), c.Result);
        EXPECT_EQ(rtl::VarToStr(list->GetFieldValue("ID")), c.Current);
        ASSERT_FALSE(kernel->Picks().empty());
        EXPECT_EQ(kernel->Picks().back().ClassName, "RESPPERSON");
        EXPECT_EQ(kernel->Picks().back().Params, c.Params);
        // A refusal records the name that was looked for. With no choice scripted the quotes are
        // empty: "отказ: «» нет в списке".
        EXPECT_EQ(kernel->Picks().back().Picked,
                  c.Result == 1 ? String(c.Choice)
                                : "отказ: «" + String(c.Choice ? c.Choice : "") + "» нет в списке");
    }
    const hostapi::IReferencePtr list = kernel->OpenReference("RESPPERSON", nullptr, "ref", "4");
    EXPECT_TRUE(list->Locate("FIO", rtl::Variant(String("Зуева"))));
    EXPECT_EQ(rtl::VarToStr(list->GetFieldValue("ID")), "2");
    // Locate stands on the second and last offered row. The third registered row is filtered out,
    // so Next has nowhere to go.
    EXPECT_FALSE(list->Next()) << "two rows of organisation 4";
    // Unlike CreateObject, which makes a plain object for an unknown class, opening an
    // unregistered pick list throws.
    EXPECT_THROW(kernel->OpenReference("KFSR", nullptr, "ref", ""), hostapi::EHostError);
}

}  // namespace
