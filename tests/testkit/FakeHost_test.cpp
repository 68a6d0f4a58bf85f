/*
 * Tests the fake host itself: a kernel that holds a tree of named objects and references, records
 * the calls made on them and can be scripted to answer or fail. Objects come into being through
 * Register or the kernel's create calls, and closing or releasing one removes it with its
 * children. Events travel two ways, directly to a reference's sink or through an object's Notify
 * to the form attached to it. The recording sink and form below note what arrives, and most tests
 * compare those notes or the kernel's log with exact lines, so the wording and order of the log
 * are part of what is fixed here.
 */
#include "testkit/FakeHost.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using hostapi::IClientObjectPtr;
using hostapi::IReferencePtr;
using rtl::String;
using testkit::FakeClientObject;
using testkit::FakeKernel;
using testkit::FakeReference;
using Lines = std::vector<String>;

// Gives a null object the name the kernel's log uses for it. GetName is itself a logged read, so
// calling this adds to FullLog() but leaves Log() alone.
String NameOf(const IClientObjectPtr& Obj) {
    return Obj ? Obj->GetName() : "nil";
}

// A sink as the package's lookupers and frames are: it remembers what it was told.
class RecordingSink final : public hostapi::INotifySink {
public:
    void NotifyEvent(const IClientObjectPtr& Sender, hostapi::TOleEnum EventCode, const rtl::Variant& Param,
                     rtl::Word&) override {
        Events.push_back("NotifyEvent " + NameOf(Sender) + " " + std::to_string(EventCode) + " " +
                         testkit::FakeHostValueText(Param));
        LastSender = Sender;
        // Runs last, so whatever the hook sets off, such as an unregistration, is recorded after
        // the event that caused it.
        if (OnEvent) OnEvent(EventCode);
    }
    void RegisterProducer(const IClientObjectPtr& Producer) override {
        Events.push_back("RegisterProducer " + NameOf(Producer));
        Producer_ = Producer.get();
    }
    void UnRegisterProducer(const IClientObjectPtr& Producer) override {
        Events.push_back("UnRegisterProducer " + NameOf(Producer));
        // The sink remembers one producer at a time and expects the one that leaves to be the one
        // registered last; it is not made for two references at once.
        EXPECT_TRUE(hostapi::SameObject(Producer.get(), Producer_));
        Producer_ = nullptr;
    }

    Lines Events;
    IClientObjectPtr LastSender;
    // Kept for comparing identity and not for calls; null means that nothing is registered.
    hostapi::IClientObject* Producer_ = nullptr;
    // Lets a test act in the middle of a notification, for example to detach the sink.
    std::function<void(hostapi::TOleEnum)> OnEvent;
};

// A form as the package's forms are: the notifications of its client object reach it.
class RecordingForm final : public hostapi::INotifyHandler {
public:
    void NotifyEvent(const IClientObjectPtr& Sender, hostapi::TOleEnum EventCode, const rtl::Variant& Data,
                     bool& Processed) override {
        Events.push_back(NameOf(Sender) + " " + std::to_string(EventCode) + " " + rtl::VarToStr(Data));
        LastSender = Sender;
        // Hands the test's choice back to the object, which turns it into the result of Notify.
        Processed = SetProcessed;
    }

    Lines Events;
    IClientObjectPtr LastSender;
    bool SetProcessed = false;
};

class FakeHostTest : public testing::Test {
protected:
    // A new kernel for each test, since the fixture is built anew. It is shared because the kernel
    // is also passed around as a client object, for instance as a parent or a sender.
    std::shared_ptr<FakeKernel> Kernel = FakeKernel::Create();
};

TEST_F(FakeHostTest, RecordsTheCallsInTheOrderTheyWereMade) {
    // Register prepares the scene without being logged, so the expected log starts with the first
    // FindObject.
    auto editor = Kernel->Register("\\EDITOR");
    Kernel->Register("\\ESTIMATE");

    // What an opener does: find, show, notify; then a form opens its own objects.
    IClientObjectPtr estimate = Kernel->FindObject("\\ESTIMATE");
    ASSERT_TRUE(estimate);
    estimate->Show();
    estimate->Notify(Kernel, hostapi::neShowParams, "ESTIMATE_ID=12");
    EXPECT_FALSE(Kernel->FindObject("\\CONTRACT"));
    EXPECT_FALSE(editor->FindChild("LineCodeChanger"));
    IClientObjectPtr changer = Kernel->CreateObject("CODECHANGER", editor, "LineCodeChanger", "");
    changer->SetXMLData("<BUDGLINE ID=\"7\"/>");
    changer->Show();
    changer->SetCaller(editor);
    // The created objects take their place under the editor at once, and the paths in the log show
    // it.
    IClientObjectPtr list = Kernel->CreateObjectEx("DOCLIST", editor, "BdgtLineDocList", "A=1,B=2");
    IReferencePtr ref = Kernel->OpenReference("ANNOUNCEMENT", editor, "AnnouncementRef", "DOCSTATUS=1");
    ref->SetNotifyObject(editor);
    EXPECT_FALSE(ref->Locate("LINE_ID", "5"));
    ref->SetReadOnly(true);
    ref->Show();
    // No modal result has been scripted, so the answer is 2, a cancel.
    EXPECT_EQ(ref->ShowModal(), 2);
    rtl::Variant data("cmd");
    editor->ExecCommand("RefreshReport", "cmd", "", data);
    editor->ReleaseChild("BdgtLineDocList", 0);

    // Objects appear by their path, the kernel as "kernel" and null as nil. Quotes inside a text
    // are not escaped, so XML shows its own quotes within the outer ones.
    EXPECT_EQ(Kernel->Log(),
              (Lines{
                  "kernel.FindObject(\"\\ESTIMATE\") -> \\ESTIMATE",
                  "\\ESTIMATE.Show()",
                  "\\ESTIMATE.Notify(kernel, 4, \"ESTIMATE_ID=12\")",
                  "kernel.FindObject(\"\\CONTRACT\") -> nil",
                  "\\EDITOR.FindChild(\"LineCodeChanger\") -> nil",
                  "kernel.CreateObject(\"CODECHANGER\", \\EDITOR, \"LineCodeChanger\", \"\") -> "
                  "\\EDITOR\\LineCodeChanger",
                  "\\EDITOR\\LineCodeChanger.SetXMLData(\"<BUDGLINE ID=\"7\"/>\")",
                  "\\EDITOR\\LineCodeChanger.Show()",
                  "\\EDITOR\\LineCodeChanger.SetCaller(\\EDITOR)",
                  "kernel.CreateObjectEx(\"DOCLIST\", \\EDITOR, \"BdgtLineDocList\", \"A=1,B=2\") -> "
                  "\\EDITOR\\BdgtLineDocList",
                  "kernel.OpenReference(\"ANNOUNCEMENT\", \\EDITOR, \"AnnouncementRef\", \"DOCSTATUS=1\") -> "
                  "\\EDITOR\\AnnouncementRef",
                  "\\EDITOR\\AnnouncementRef.SetNotifyObject(\\EDITOR)",
                  "\\EDITOR\\AnnouncementRef.Locate(\"LINE_ID\", \"5\") -> false",
                  "\\EDITOR\\AnnouncementRef.SetReadOnly(true)",
                  "\\EDITOR\\AnnouncementRef.Show()",
                  "\\EDITOR\\AnnouncementRef.ShowModal() -> 2",
                  "\\EDITOR.ExecCommand(\"RefreshReport\", \"cmd\", \"\", \"cmd\")",
                  "\\EDITOR.ReleaseChild(\"BdgtLineDocList\", 0)",
              }));
    // The dot after the path leaves the calls made on the object itself; the create line ends in
    // the same path but has no dot there.
    EXPECT_EQ(Kernel->LogOf("\\EDITOR\\LineCodeChanger."),
              (Lines{"\\EDITOR\\LineCodeChanger.SetXMLData(\"<BUDGLINE ID=\"7\"/>\")",
                     "\\EDITOR\\LineCodeChanger.Show()", "\\EDITOR\\LineCodeChanger.SetCaller(\\EDITOR)"}));

    // The objects hold what they were made and told with.
    auto fakeChanger = Kernel->Find("\\EDITOR\\LineCodeChanger");
    ASSERT_TRUE(fakeChanger);
    EXPECT_EQ(fakeChanger->ClassName(), "CODECHANGER");
    EXPECT_EQ(fakeChanger->XMLData(), "<BUDGLINE ID=\"7\"/>");
    EXPECT_EQ(fakeChanger->ShowCount(), 1);
    EXPECT_TRUE(hostapi::SameObject(fakeChanger->Caller(), editor));
    EXPECT_EQ(Kernel->FindReference("\\EDITOR\\AnnouncementRef")->Params(), "DOCSTATUS=1");
    EXPECT_TRUE(Kernel->FindReference("\\EDITOR\\AnnouncementRef")->ReadOnly());
    EXPECT_FALSE(Kernel->Find("\\EDITOR\\BdgtLineDocList"));  // released
}

TEST_F(FakeHostTest, ReadsAreInTheFullLogOnly) {
    auto obj = Kernel->Register("\\OBJ");
    // PutXMLData and the setters that follow prepare the object from outside the host interface
    // and leave no line even in the full log. SetXMLData, in contrast, is a recorded call.
    obj->PutXMLData("<ROW/>");
    obj->SetTextProperty("Caption", "Касса");
    obj->SetID(17);
    Kernel->SetCurrentDate(45000);

    EXPECT_EQ(obj->GetName(), "OBJ");
    EXPECT_EQ(obj->GetXMLData(), "<ROW/>");
    EXPECT_EQ(obj->GetTextProperty("Caption"), "Касса");
    // An unknown property reads as an empty text and is no error.
    EXPECT_EQ(obj->GetTextProperty("Missing"), "");
    EXPECT_EQ(obj->GetID(), rtl::Currency(17));
    EXPECT_TRUE(hostapi::SameObject(obj->GetParent(), Kernel));
    EXPECT_EQ(Kernel->GetCurrentDate(), 45000.0);
    obj->Show();

    // Of all the calls above, Show is the one that acts on the object, so it is the sole line in
    // the short log.
    EXPECT_EQ(Kernel->Log(), Lines{"\\OBJ.Show()"});
    EXPECT_EQ(Kernel->FullLog(), (Lines{
                                     "\\OBJ.GetName() -> \"OBJ\"",
                                     "\\OBJ.GetXMLData() -> \"<ROW/>\"",
                                     "\\OBJ.GetTextProperty(\"Caption\") -> \"Касса\"",
                                     "\\OBJ.GetTextProperty(\"Missing\") -> \"\"",
                                     "\\OBJ.GetID() -> 17",
                                     "\\OBJ.GetParent() -> kernel",
                                     "kernel.GetCurrentDate() -> 45000",
                                     "\\OBJ.Show()",
                                 }));
    Kernel->ClearLog();
    EXPECT_TRUE(Kernel->Log().empty());
    EXPECT_TRUE(Kernel->FullLog().empty());
}

TEST_F(FakeHostTest, FindsObjectsByPathsOfBackslashSeparatedNames) {
    // Registering the leaf also creates \A and \A\B on the way.
    auto c = Kernel->Register("\\A\\B\\C");
    auto b = Kernel->Find("\\A\\B");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->ClassName(), "B");  // made on the way as a plain object

    struct Case {
        String Path;
        std::shared_ptr<FakeClientObject> Expected;
    };
    // The leading backslash is optional, but a path starts at the top, so \B\C finds nothing. A
    // trailing backslash asks for an empty name and fails too, and names compare with their case.
    const Case cases[] = {
        {"\\A\\B\\C", c},    {"A\\B\\C", c},           {"\\A\\B", b},
        {"\\A\\C", nullptr}, {"\\A\\B\\C\\", nullptr}, {"\\B\\C", nullptr},
        {"", nullptr},       {"\\", nullptr},          {"\\a\\b\\c", nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Path);
        IClientObjectPtr found = Kernel->FindObject(k.Path);
        EXPECT_TRUE(hostapi::SameObject(found, k.Expected)) << k.Path;
    }

    // Created objects are found under their parent, top-level ones under the kernel.
    IClientObjectPtr x = Kernel->CreateObject("X", b, "X1", "");
    // A null parent places the object directly under the kernel, where the path without a
    // backslash finds it as well.
    IClientObjectPtr top = Kernel->CreateObject("TOP", nullptr, "Top", "");
    EXPECT_TRUE(hostapi::SameObject(Kernel->FindObject("\\A\\B\\X1"), x));
    EXPECT_TRUE(hostapi::SameObject(Kernel->FindObject("Top"), top));
    EXPECT_TRUE(hostapi::SameObject(top->GetParent(), Kernel));
    EXPECT_TRUE(hostapi::SameObject(x->GetParent(), b));
    EXPECT_TRUE(hostapi::SameObject(b->FindChild("X1"), x));
    EXPECT_EQ(Kernel->LogOf("kernel.CreateObject(\"TOP\""),
              Lines{"kernel.CreateObject(\"TOP\", nil, \"Top\", \"\") -> \\Top"});

    // Registering a path twice, or one with an empty name in it, is a mistake in the test's setup.
    // It throws a logic_error, which keeps it apart from EHostError, the failure the host reports.
    EXPECT_THROW(Kernel->Register("\\A\\B\\C"), std::logic_error);
    EXPECT_THROW(Kernel->Register("\\A\\\\C"), std::logic_error);
}

TEST_F(FakeHostTest, AnAnswerReachesTheCallersFormWithCodeZeroAndTheXMLData) {
    auto editorObj = Kernel->Register("\\EDITOR");
    RecordingForm form;
    editorObj->SetForm(&form);

    IClientObjectPtr lineEditor = Kernel->CreateObject("LINEEDITOR", Kernel, "LINEEDITOR_Edit_5", "");
    // The line editor's parent is the kernel, so an answer arriving at the editor's form can only
    // have followed the caller.
    lineEditor->SetCaller(editorObj);
    Kernel->ClearLog();

    // Answer stores the text as the object's XML data and then notifies the caller with code 0 and
    // the same text. The form can therefore use the parameter or read the data from the sender.
    Kernel->Find("\\LINEEDITOR_Edit_5")->Answer("<LINE ID=\"5\" YEAR_AMT=\"10.5\"/>");

    EXPECT_EQ(form.Events, Lines{"LINEEDITOR_Edit_5 0 <LINE ID=\"5\" YEAR_AMT=\"10.5\"/>"});
    EXPECT_TRUE(hostapi::SameObject(form.LastSender, lineEditor));
    // The form reads the answer from its sender.
    EXPECT_EQ(form.LastSender->GetXMLData(), "<LINE ID=\"5\" YEAR_AMT=\"10.5\"/>");
    // One answer leaves two lines: the Notify on the caller, and the caller passing it on to its
    // form.
    EXPECT_EQ(Kernel->Log(),
              (Lines{
                  "\\EDITOR.Notify(\\LINEEDITOR_Edit_5, 0, \"<LINE ID=\"5\" YEAR_AMT=\"10.5\"/>\")",
                  "\\EDITOR -> form.NotifyEvent(\\LINEEDITOR_Edit_5, 0, \"<LINE ID=\"5\" "
                  "YEAR_AMT=\"10.5\"/>\")",
              }));
}

TEST_F(FakeHostTest, WithoutACallerTheAnswerGoesToTheParentAndAGoneCallerHearsNothing) {
    auto editorObj = Kernel->Register("\\EDITOR");
    RecordingForm editorForm;
    editorObj->SetForm(&editorForm);
    auto changer = Kernel->Register("\\EDITOR\\LineCodeChanger");
    changer->Answer("<BUDGLINE/>");
    EXPECT_EQ(editorForm.Events, Lines{"LineCodeChanger 0 <BUDGLINE/>"});

    auto other = Kernel->Register("\\OTHER");
    RecordingForm otherForm;
    other->SetForm(&otherForm);
    // From here on the caller replaces the parent as the receiver. Once that caller is closed the
    // answer is dropped and does not fall back to the parent, so the editor's form stays at one
    // event.
    changer->SetCaller(other);
    other->Close();
    changer->Answer();
    EXPECT_TRUE(otherForm.Events.empty());
    EXPECT_EQ(editorForm.Events.size(), 1u);
}

TEST_F(FakeHostTest, ANotificationSetsTheResultFromTheForm) {
    auto obj = Kernel->Register("\\OBJ");
    RecordingForm form;
    obj->SetForm(&form);
    // Starts at a value that Notify does not produce, so the 0 below shows that the result is
    // written even when the form leaves the event unprocessed. A processed event gives 1.
    rtl::Word result = 7;
    obj->Notify(Kernel, hostapi::neSelect, "BUDGETLINE_ID=3", result);
    EXPECT_EQ(result, 0);
    form.SetProcessed = true;
    obj->Notify(Kernel, hostapi::neSelect, "BUDGETLINE_ID=4", result);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(form.Events, (Lines{"kernel 5 BUDGETLINE_ID=3", "kernel 5 BUDGETLINE_ID=4"}));
}

TEST_F(FakeHostTest, APickReachesTheSinkAndTheNotifyObjectWithCodeZero) {
    auto frameObj = Kernel->Register("\\FORM");
    RecordingForm form;
    frameObj->SetForm(&form);
    // The script fills each reference the kernel makes of this class. Registering the class as a
    // reference class is also what makes a plain CreateObject return something that supports
    // IReference.
    Kernel->AddReferenceClass("ESTIMATE", [](FakeReference& r) {
        r.PutXMLData("<ROW ESTIMATE_ID=\"12\"/>");
        r.AddRow({{"ESTIMATE_ID", rtl::Variant(11)}, {"KFSR_CODE", "0102"}});
        r.AddRow({{"ESTIMATE_ID", rtl::Variant(12)}, {"KFSR_CODE", "0103"}});
    });

    // Made through CreateObject, used as a reference, as the budget-line filter does.
    IClientObjectPtr obj = Kernel->CreateObject("ESTIMATE", frameObj, "budget_line_ref", "ESTIMATE_ID=12");
    IReferencePtr ref = hostapi::Supports<hostapi::IReference>(obj);
    ASSERT_TRUE(ref);
    RecordingSink sink;
    // Sink and notify object are both set, so one pick has to reach two receivers: the sink first,
    // then the form by way of the object's Notify.
    ref->SetNotifySink(&sink);
    ref->SetNotifyObject(frameObj);
    ref->Show();
    // Clears the kernel's log but not the sink's own notes, which is why RegisterProducer still
    // shows up below.
    Kernel->ClearLog();

    Kernel->FindReference("\\FORM\\budget_line_ref")->Pick(1);

    EXPECT_EQ(sink.Events, (Lines{"RegisterProducer budget_line_ref",
                                  "NotifyEvent budget_line_ref 0 \"<ROW ESTIMATE_ID=\"12\"/>\""}));
    EXPECT_TRUE(hostapi::SameObject(sink.LastSender, ref));
    EXPECT_EQ(form.Events, Lines{"budget_line_ref 0 <ROW ESTIMATE_ID=\"12\"/>"});
    // The sink reads the picked row.
    EXPECT_EQ(rtl::VarToStr(ref->GetFieldValue("KFSR_CODE")), "0103");
    EXPECT_EQ(Kernel->Log(),
              (Lines{
                  "\\FORM\\budget_line_ref -> sink.NotifyEvent(\\FORM\\budget_line_ref, 0, "
                  "\"<ROW ESTIMATE_ID=\"12\"/>\")",
                  "\\FORM.Notify(\\FORM\\budget_line_ref, 0, \"<ROW ESTIMATE_ID=\"12\"/>\")",
                  "\\FORM -> form.NotifyEvent(\\FORM\\budget_line_ref, 0, \"<ROW ESTIMATE_ID=\"12\"/>\")",
              }));
    // The reference has rows 0 and 1, so 2 is out of range.
    EXPECT_THROW(Kernel->FindReference("\\FORM\\budget_line_ref")->Pick(2), std::logic_error);
}

TEST_F(FakeHostTest, GoingAwayTellsTheSinkWithCodeTwoAndTheObjectIsGone) {
    IReferencePtr ref = Kernel->OpenReference("KFSR", Kernel, "ref_KFSR", "");
    RecordingSink sink;
    ref->SetNotifySink(&sink);
    EXPECT_TRUE(hostapi::SameObject(sink.Producer_, ref.get()));
    Kernel->ClearLog();

    // Closing tells the sink with code 2 and no parameter, and then unregisters it. After that the
    // object is out of the kernel's tree.
    Kernel->FindReference("\\ref_KFSR")->Close();

    EXPECT_EQ(sink.Events, (Lines{"RegisterProducer ref_KFSR", "NotifyEvent ref_KFSR 2 Unassigned",
                                  "UnRegisterProducer ref_KFSR"}));
    EXPECT_EQ(sink.Producer_, nullptr);
    EXPECT_EQ(Kernel->Log(), (Lines{"\\ref_KFSR -> sink.NotifyEvent(\\ref_KFSR, 2, Unassigned)",
                                    "\\ref_KFSR -> sink.UnRegisterProducer(\\ref_KFSR)"}));
    EXPECT_FALSE(Kernel->FindObject("\\ref_KFSR"));
    EXPECT_EQ(Kernel->GetObjectNames(), "");
    // A held interface of a gone object fails every call.
    EXPECT_THROW(ref->Show(), hostapi::EHostError);
    EXPECT_THROW(ref->GetFieldValue("ID"), hostapi::EHostError);
}

TEST_F(FakeHostTest, ASinkThatLeavesWhenToldIsUnregisteredOnce) {
    IReferencePtr ref = Kernel->OpenReference("KFSR", Kernel, "ref_KFSR", "");
    RecordingSink sink;
    // The sink detaches itself while it is being told of the closing. The closing must notice that
    // the sink has already left, or UnRegisterProducer would come twice.
    sink.OnEvent = [&](hostapi::TOleEnum code) {
        if (code == hostapi::neClosing) ref->SetNotifySink(nullptr);
    };
    ref->SetNotifySink(&sink);
    Kernel->ClearLog();

    // Releasing a child makes it go away, its children first.
    Kernel->ReleaseChild("ref_KFSR", 0);

    EXPECT_EQ(sink.Events, (Lines{"RegisterProducer ref_KFSR", "NotifyEvent ref_KFSR 2 Unassigned",
                                  "UnRegisterProducer ref_KFSR"}));
    // SetNotifySink(nil) stands between the event and the unregistration because it is called from
    // inside the event.
    EXPECT_EQ(Kernel->Log(), (Lines{
                                 "kernel.ReleaseChild(\"ref_KFSR\", 0)",
                                 "\\ref_KFSR -> sink.NotifyEvent(\\ref_KFSR, 2, Unassigned)",
                                 "\\ref_KFSR.SetNotifySink(nil)",
                                 "\\ref_KFSR -> sink.UnRegisterProducer(\\ref_KFSR)",
                             }));
    // Releasing what is not there does nothing.
    EXPECT_NO_THROW(Kernel->ReleaseChild("ref_KFSR", 0));
}

TEST_F(FakeHostTest, ChangingTheSinkUnregistersTheOldAndRegistersTheNew) {
    IReferencePtr ref = Kernel->OpenReference("KFSR", Kernel, "r", "");
    RecordingSink first, second;
    // Each sink must see exactly one registration and one unregistration; the repeated call on the
    // next line would break that if it were not ignored.
    ref->SetNotifySink(&first);
    ref->SetNotifySink(&first);  // the same sink again changes nothing
    ref->SetNotifySink(&second);
    ref->SetNotifySink(nullptr);
    EXPECT_EQ(first.Events, (Lines{"RegisterProducer r", "UnRegisterProducer r"}));
    EXPECT_EQ(second.Events, (Lines{"RegisterProducer r", "UnRegisterProducer r"}));
    EXPECT_EQ(Kernel->FindReference("\\r")->NotifySink(), nullptr);
}

TEST_F(FakeHostTest, ClosingAnObjectClosesItsChildrenFirst) {
    auto form = Kernel->Register("\\FORM");
    IReferencePtr ref = Kernel->OpenReference("LOCALORG", form, "localorgRef", "TAXCODE=1,KPP=2");
    RecordingSink sink;
    ref->SetNotifySink(&sink);
    // The sink belongs to the child, so its last event proves that closing the form closed the
    // reference too.
    form->Close();
    EXPECT_EQ(sink.Events.back(), "UnRegisterProducer localorgRef");
    EXPECT_FALSE(Kernel->FindObject("\\FORM"));
    EXPECT_THROW(form->FindChild("localorgRef"), hostapi::EHostError);
    // A closed object is refused as a parent as well.
    EXPECT_THROW(Kernel->CreateObject("X", form, "X", ""), hostapi::EHostError);
}

TEST_F(FakeHostTest, AFailureStatusBecomesEHostErrorOnce) {
    auto obj = Kernel->Register("\\OBJ");
    auto ref = Kernel->RegisterReference("\\REF");
    rtl::Variant data;
    rtl::Word result = 0;
    // Target is the object that is told to fail, Call makes the call, and Logged is the expected
    // line up to the error text.
    struct Case {
        std::shared_ptr<FakeClientObject> Target;
        String Operation;
        std::function<void()> Call;
        String Logged;
    };
    // Reads such as GetXMLData and GetCurrentDate are among the cases, so the comparison below has
    // to use the full log.
    const Case cases[] = {
        {obj, "Show", [&] { obj->Show(); }, "\\OBJ.Show()"},
        {obj, "SetXMLData", [&] { obj->SetXMLData("<A/>"); }, "\\OBJ.SetXMLData(\"<A/>\")"},
        {obj, "GetXMLData", [&] { obj->GetXMLData(); }, "\\OBJ.GetXMLData()"},
        {obj, "Notify", [&] { obj->Notify(Kernel, 4, "P", result); }, "\\OBJ.Notify(kernel, 4, \"P\")"},
        {obj, "SetCaller", [&] { obj->SetCaller(Kernel); }, "\\OBJ.SetCaller(kernel)"},
        {obj, "FindChild", [&] { obj->FindChild("C"); }, "\\OBJ.FindChild(\"C\")"},
        {obj, "GetLocalKernel", [&] { obj->GetLocalKernel(); }, "\\OBJ.GetLocalKernel()"},
        {obj, "ExecCommand", [&] { obj->ExecCommand("Op", "c", "", data); },
         "\\OBJ.ExecCommand(\"Op\", \"c\", \"\", Unassigned)"},
        {Kernel, "FindObject", [&] { Kernel->FindObject("\\OBJ"); }, "kernel.FindObject(\"\\OBJ\")"},
        {Kernel, "CreateObject", [&] { Kernel->CreateObject("C", obj, "N", "P"); },
         "kernel.CreateObject(\"C\", \\OBJ, \"N\", \"P\")"},
        {Kernel, "OpenReference", [&] { Kernel->OpenReference("C", obj, "N", ""); },
         "kernel.OpenReference(\"C\", \\OBJ, \"N\", \"\")"},
        {Kernel, "GetCurrentDate", [&] { Kernel->GetCurrentDate(); }, "kernel.GetCurrentDate()"},
        {ref, "Locate", [&] { ref->Locate("ID", "1"); }, "\\REF.Locate(\"ID\", \"1\")"},
        {ref, "ShowModal", [&] { ref->ShowModal(); }, "\\REF.ShowModal()"},
        {ref, "SetNotifySink", [&] { ref->SetNotifySink(nullptr); }, "\\REF.SetNotifySink(nil)"},
    };
    for (const Case& k : cases) {
        // Drops the line of the successful repeat from the previous case, so that exactly one line
        // is left to compare.
        Kernel->ClearLog();
        // Armed for one named operation; the next call of that name uses it up, and the repeat
        // below has to succeed.
        k.Target->FailNext(k.Operation, "Отказ хоста");
        try {
            k.Call();
            ADD_FAILURE() << k.Operation << " did not fail";
        } catch (const hostapi::EHostError& e) {
            EXPECT_EQ(e.Message(), "Отказ хоста") << k.Operation;
        }
        EXPECT_EQ(Kernel->FullLog(), Lines{k.Logged + " -> error: Отказ хоста"}) << k.Operation;
        EXPECT_NO_THROW(k.Call()) << k.Operation << " fails only once";
    }
    // A failed create makes nothing.
    Kernel->FailNext("CreateObjectEx");
    EXPECT_THROW(Kernel->CreateObjectEx("C", obj, "Failed", ""), hostapi::EHostError);
    EXPECT_FALSE(Kernel->Find("\\OBJ\\Failed"));
    // Failures queue up in order.
    obj->FailNext("Show", "first");
    obj->FailNext("Show", "second");
    EXPECT_THROW(
        {
            try {
                obj->Show();
            } catch (const hostapi::EHostError& e) {
                // Checks the message and throws again, because EXPECT_THROW looks at the type
                // alone.
                EXPECT_EQ(e.Message(), "first");
                throw;
            }
        },
        hostapi::EHostError);
    EXPECT_THROW(obj->Show(), hostapi::EHostError);
    EXPECT_NO_THROW(obj->Show());
}

TEST_F(FakeHostTest, AParentThatIsNoObjectOfTheHostFails) {
    auto otherKernel = FakeKernel::Create();
    // A living object, but of another kernel. The create must fail without adding a child to it,
    // and the refusal is logged like a scripted error.
    auto stranger = otherKernel->Register("\\STRANGER");
    EXPECT_THROW(Kernel->CreateObject("C", stranger, "N", ""), hostapi::EHostError);
    EXPECT_EQ(
        Kernel->Log().back(),
        "kernel.CreateObject(\"C\", \\STRANGER, \"N\", \"\") -> error: The parent is no object of this host");
    EXPECT_TRUE(otherKernel->Find("\\STRANGER")->Children().empty());
}

TEST_F(FakeHostTest, LocatesRowsByKeyFieldsJoinedBySemicolons) {
    auto ref = Kernel->RegisterReference("\\REF", "ESTIMATE");
    ref->AddRow({{"KFSR_CODE", "0102"}, {"FSR_ID", rtl::Variant(5)}, {"NAME", "Первая"}});
    ref->AddRow({{"KFSR_CODE", "0103"}, {"FSR_ID", rtl::Variant(5)}, {"NAME", "Вторая"}});
    ref->AddRow({{"KFSR_CODE", "0103"}, {"FSR_ID", rtl::Null()}, {"NAME", ""}});
    IReferencePtr r = ref;
    // The first row added becomes the current one.
    EXPECT_EQ(ref->CurrentRow(), 0);

    struct Case {
        String Fields;
        rtl::Variant Values;
        bool Found;
        int Row;  // current row after the call
    };
    // The order of the cases matters, because each starts from the row the previous one left: the
    // failed search for 0104 expects row 1, where the case before it ended. That case also shows
    // that the search begins at the top, since from row 2 it goes back to row 1. Values compare as
    // text, so "5" finds the number 5, and field names ignore case.
    const Case cases[] = {
        {"KFSR_CODE;FSR_ID", rtl::VarArrayOf({"0103", "5"}), true, 1},
        {"KFSR_CODE;FSR_ID", rtl::VarArrayOf({"0102", rtl::Variant(5)}), true, 0},
        {"kfsr_code;fsr_id", rtl::VarArrayOf({"0103", ""}), true, 2},  // an empty value matches Null
        {"KFSR_CODE", "0103", true, 1},
        {"KFSR_CODE;FSR_ID", rtl::VarArrayOf({"0104", "5"}), false, 1},  // not found: the row stays
        {"KFSR_CODE", rtl::VarArrayOf({"0102"}), true, 0},
        {"MISSING", "", true, 0},  // an absent field is empty
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Fields);
        EXPECT_EQ(r->Locate(k.Fields, k.Values), k.Found)
            << k.Fields << " " << testkit::FakeHostValueText(k.Values);
        EXPECT_EQ(ref->CurrentRow(), k.Row) << k.Fields << " " << testkit::FakeHostValueText(k.Values);
    }
    EXPECT_EQ(Kernel->Log().front(), "\\REF.Locate(\"KFSR_CODE;FSR_ID\", [\"0103\", \"5\"]) -> true");

    // The number of values has to match the number of fields: one for two fails, and so does three
    // for two. In the third call the counts agree, but the trailing semicolon makes an empty field
    // name, which is refused.
    EXPECT_THROW(r->Locate("KFSR_CODE;FSR_ID", "0102"), hostapi::EHostError);
    EXPECT_THROW(r->Locate("KFSR_CODE;FSR_ID", rtl::VarArrayOf({"0102", "5", "x"})), hostapi::EHostError);
    EXPECT_THROW(r->Locate("KFSR_CODE;", rtl::VarArrayOf({"0102", ""})), hostapi::EHostError);
    EXPECT_THROW(r->Locate("", ""), hostapi::EHostError);
}

TEST_F(FakeHostTest, AFieldValueIsNullWhenEmpty) {
    auto ref = Kernel->RegisterReference("\\REF");
    IReferencePtr r = ref;
    // Without rows there is no current row, and the value is Null rather than an error.
    EXPECT_TRUE(rtl::VarIsNull(r->GetFieldValue("ID")));  // no rows
    ref->AddRow({{"ID", rtl::Variant(7)}, {"NAME", ""}, {"CODE", rtl::Null()}, {"NOTE", rtl::Variant()}});
    EXPECT_EQ(r->GetFieldValue("ID").AsInteger(), 7);
    EXPECT_EQ(r->GetFieldValue("id").AsInteger(), 7);
    // An empty text, Null, an unassigned value and an unknown field all read as Null, so callers
    // need a single check.
    for (const char* field : {"NAME", "CODE", "NOTE", "ABSENT"})
        EXPECT_TRUE(rtl::VarIsNull(r->GetFieldValue(field))) << field;
}

TEST_F(FakeHostTest, AModalShowAnswersTheScriptedResultAndMovesToTheConfirmedRow) {
    Kernel->AddReferenceClass("DOCUMENTCLASS", [](FakeReference& r) {
        r.AddRow({{"ID", rtl::Variant(163)}});
        r.AddRow({{"ID", rtl::Variant(164)}});
        // The first argument is the result and the second the row to move to. Results are used up
        // in order, one per ShowModal: 1 confirms and moves to row 1, while 2 cancels and ignores
        // its row.
        r.SetModalResult(1, 1);
        r.SetModalResult(2, 0);
    });
    IReferencePtr ref =
        Kernel->OpenReference("DOCUMENTCLASS", nullptr, "DOCUMENTCLASS_GENCLASS", "\"ID_LIST=163,164\"");
    EXPECT_EQ(ref->ShowModal(), 1);
    EXPECT_EQ(rtl::VarToStr(ref->GetFieldValue("ID")), "164");
    EXPECT_EQ(ref->ShowModal(), 2);  // cancelled: the row stays
    EXPECT_EQ(rtl::VarToStr(ref->GetFieldValue("ID")), "164");
    EXPECT_EQ(ref->ShowModal(), 2);  // unscripted: the user cancels
    // The row is checked when the result is scripted, not when the dialog is shown; with two rows,
    // 5 is refused.
    EXPECT_THROW(Kernel->FindReference("\\DOCUMENTCLASS_GENCLASS")->SetModalResult(1, 5), std::logic_error);
}

TEST_F(FakeHostTest, TheKernelNamesItsObjectsAsCommaText) {
    Kernel->Register("\\ref_KFSR");
    Kernel->Register("\\ref_ORGCAPTION=Бюджетополучатели");
    Kernel->Register("\\ref_ORGA=1 B");
    // Creates ref_ORG as the parent of Child. The list below names the parent and leaves out the
    // child, because it covers the top level only.
    Kernel->Register("\\ref_ORG\\Child");
    // The names come in the order of registration. A space brings quotes around the name, an
    // equals sign does not.
    EXPECT_EQ(Kernel->GetObjectNames(), "ref_KFSR,ref_ORGCAPTION=Бюджетополучатели,\"ref_ORGA=1 B\",ref_ORG");
    EXPECT_EQ(
        Kernel->FullLog().back(),
        "kernel.GetObjectNames() -> \"ref_KFSR,ref_ORGCAPTION=Бюджетополучатели,\"ref_ORGA=1 B\",ref_ORG\"");
    // The one named is found through the kernel as a client object.
    IClientObjectPtr root = Kernel;
    // The equals sign and the space belong to the name, so it is looked up whole.
    EXPECT_TRUE(hostapi::SameObject(root->FindChild("ref_ORGA=1 B"), Kernel->Find("ref_ORGA=1 B")));
}

TEST_F(FakeHostTest, ObjectsHaveTheKernelUnlessScriptedOtherwise) {
    auto obj = Kernel->Register("\\OBJ");
    EXPECT_TRUE(hostapi::SameObject(obj->GetLocalKernel(), Kernel));
    // Scripts an object that has no kernel to offer, so that callers can be tested with a null
    // answer.
    obj->SetHasLocalKernel(false);
    EXPECT_EQ(obj->GetLocalKernel(), nullptr);
    // The kernel is the root of the tree: it has neither a local kernel nor a parent.
    EXPECT_EQ(Kernel->GetLocalKernel(), nullptr);
    EXPECT_EQ(Kernel->GetParent(), nullptr);
}

TEST_F(FakeHostTest, ObjectsGetDistinctWholeIdentifiers) {
    auto a = Kernel->Register("\\A");
    // The three ids come from three ways of making an object, Register, CreateObject and
    // OpenReference, which must not hand out the same number.
    IClientObjectPtr b = Kernel->CreateObject("B", a, "B", "");
    IClientObjectPtr c = Kernel->OpenReference("C", a, "C", "");
    rtl::Currency ids[] = {a->GetID(), b->GetID(), c->GetID()};
    // Currency holds a scaled integer, so a remainder of 0 means that the id has no fraction.
    for (const rtl::Currency& id : ids) EXPECT_EQ(id.Raw() % rtl::Currency::Scale, 0);
    EXPECT_NE(ids[0], ids[1]);
    EXPECT_NE(ids[1], ids[2]);
    EXPECT_NE(ids[0], ids[2]);
}

TEST_F(FakeHostTest, ClassScriptsSetUpTheObjectsTheKernelMakes) {
    Kernel->AddObjectClass("EXPBUDGETLINEINFO", [](FakeClientObject& o) {
        o.SetTextProperty("Text", "CASHOPERSUMMARY");
        o.PutXMLData("<INFO/>");
    });
    auto parent = Kernel->Register("\\EXPBUDGETLINEINFO_M");
    // The script runs during creation, so the text and the data are already there when the caller
    // gets the object. The parameters of the call are kept beside them.
    IClientObjectPtr info =
        Kernel->CreateObjectEx("EXPBUDGETLINEINFO", parent, "ExpBudgetLineInfo", "BUDGETLINE_ID=3");
    EXPECT_EQ(info->GetTextProperty("Text"), "CASHOPERSUMMARY");
    EXPECT_EQ(info->GetXMLData(), "<INFO/>");
    // A class added with AddObjectClass gives plain objects, in contrast to AddReferenceClass.
    EXPECT_FALSE(hostapi::Supports<hostapi::IReference>(info));
    EXPECT_EQ(Kernel->Find("\\EXPBUDGETLINEINFO_M\\ExpBudgetLineInfo")->Params(), "BUDGETLINE_ID=3");
}

}  // namespace

namespace {

TEST(FakeReferenceWalkTest, FirstAndNextMoveThroughTheRowsAndAreLogged) {
    testkit::FakeHostScope host;
    auto ref = host.Kernel().RegisterReference("\\R", "KDT");
    // An empty reference has no first row to move to, and the answer is false.
    EXPECT_FALSE(ref->First());
    ref->AddRow({{"CODE", rtl::Variant("01")}});
    ref->AddRow({{"CODE", rtl::Variant("02")}});
    // The first added row is already current, so Next goes from row 0 to row 1. At the last row it
    // answers false and stays there instead of moving past the end.
    EXPECT_TRUE(ref->Next());
    EXPECT_EQ(ref->CurrentRow(), 1);
    EXPECT_FALSE(ref->Next());
    EXPECT_EQ(ref->CurrentRow(), 1);
    EXPECT_TRUE(ref->First());
    EXPECT_EQ(ref->CurrentRow(), 0);
    // Moves are logged with their answers, the failed ones too, while CurrentRow leaves no line.
    EXPECT_EQ(host.Kernel().LogOf("\\R."), (Lines{"\\R.First() -> false", "\\R.Next() -> true",
                                                  "\\R.Next() -> false", "\\R.First() -> true"}));
}

}  // namespace
