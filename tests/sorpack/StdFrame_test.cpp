/*
 * Checks a frame that serves as the notification sink of host references, from registration to its
 * own destruction. Setting the frame as a reference's sink puts that reference into Producers();
 * clearing the sink, or a closing notification, takes it out again. The test subclass logs its
 * overridden calls before handing them to the base, so the tests see the state before the base
 * acts. Whether the frame ends through Free, through its owner or through a plain delete, the
 * references must no longer point at it.
 */
#include "sorpack/StdFrame.h"

#include <gtest/gtest.h>

#include "rtl/SysUtils.h"
#include "testkit/FakeHost.h"

namespace {

using rtl::String;

// A frame that does work before it is freed and hears notifications.
class TSavingFrame : public sor::TStdFrame {
public:
    TSavingFrame(vcl::TComponent* AOwner, std::vector<String>* Log) : TStdFrame(AOwner), FLog(Log) {}

    void SetReadOnly(bool Value) override {
        // The old state is read before the base call, so setting true twice logs "SetReadOnly 1
        // was 0" and then "SetReadOnly 1 was 1".
        FLog->push_back(String("SetReadOnly ") + (Value ? "1" : "0") + " was " + (GetReadOnly() ? "1" : "0"));
        TStdFrame::SetReadOnly(Value);
    }
    void NotifyEvent(const hostapi::IClientObjectPtr& Sender, hostapi::TOleEnum EventCode,
                     const rtl::Variant& Param, rtl::Word& Result) override {
        FLog->push_back("NotifyEvent " + rtl::IntToStr(static_cast<rtl::Integer>(EventCode)) + " " +
                        rtl::VarToStr(Param));
        // Set before the base call so a test can tell whether the base overwrites it; for
        // neClosing the 7 is expected to survive.
        Result = 7;
        TStdFrame::NotifyEvent(Sender, EventCode, Param, Result);
    }

protected:
    void BeforeDestruction() override {
        // Counted before the base hook runs, so the number shows whether the references are still
        // registered while a descendant saves its work.
        FLog->push_back("save, producers " + rtl::IntToStr(static_cast<rtl::Integer>(Producers().size())));
        TStdFrame::BeforeDestruction();
    }

private:
    // Borrowed from the fixture, so the vector must outlive the frame, whose last entry is written
    // during destruction.
    std::vector<String>* FLog;
};

class StdFrameTest : public ::testing::Test {
protected:
    testkit::FakeHostScope Host;
    std::vector<String> Log;
};

TEST_F(StdFrameTest, ReadOnlyIsTheStateLastSet) {
    auto* frame = vcl::Create<TSavingFrame>(nullptr, &Log);
    EXPECT_FALSE(frame->GetReadOnly());
    frame->SetReadOnly(true);
    frame->SetReadOnly(true);
    EXPECT_TRUE(frame->GetReadOnly());
    frame->SetReadOnly(false);
    EXPECT_FALSE(frame->GetReadOnly());
    EXPECT_EQ(Log,
              (std::vector<String>{"SetReadOnly 1 was 0", "SetReadOnly 1 was 1", "SetReadOnly 0 was 1"}));
    frame->Free();
}

TEST_F(StdFrameTest, ItIsTheSinkOfItsReferencesAndTakesItselfAwayBeforeItIsFreed) {
    auto form = std::unique_ptr<vcl::TForm>(vcl::Create<vcl::TForm>(nullptr));
    auto* frame = vcl::Create<TSavingFrame>(form.get(), &Log);
    auto ref1 = Host.Kernel().RegisterReference("\\REF1");
    auto ref2 = Host.Kernel().RegisterReference("\\REF2");
    ref1->SetNotifySink(frame);
    ref2->SetNotifySink(frame);
    ref2->SetNotifySink(frame);  // registers once
    ASSERT_EQ(frame->Producers().size(), 2u);

    ref1->AddRow({{"ID", rtl::Variant(5)}});
    ref1->Pick(0);
    // Code 0 is the pick, and its parameter is the reference's XML text.
    EXPECT_EQ(Log.back(), "NotifyEvent 0 " + ref1->XMLData());

    // The form owns the frame, so freeing it destroys the frame too. The pointer is released first
    // because the unique_ptr would otherwise delete the form instead of calling Free.
    form.release()->Free();  // the frame's pre-destroy hook runs with everything whole
    EXPECT_EQ(Log.back(), "save, producers 2");
    EXPECT_EQ(ref1->NotifySink(), nullptr);
    EXPECT_EQ(ref2->NotifySink(), nullptr);
}

TEST_F(StdFrameTest, AFrameDeletedWithoutFreeStillTakesItselfAway) {
    auto* frame = vcl::Create<TSavingFrame>(nullptr, &Log);
    auto ref = Host.Kernel().RegisterReference("\\REF");
    ref->SetNotifySink(frame);
    // Delete goes straight to the destructor, so detaching from the references cannot depend on
    // BeforeDestruction alone.
    delete frame;
    EXPECT_TRUE(Log.empty());  // no pre-destroy hook without Free
    EXPECT_EQ(ref->NotifySink(), nullptr);
}

TEST_F(StdFrameTest, TheDestructorPassesAFailingHostCallOver) {
    auto* frame = vcl::Create<TSavingFrame>(nullptr, &Log);
    auto ref = Host.Kernel().RegisterReference("\\REF");
    ref->SetNotifySink(frame);
    // Arms one failure, which the destructor's own SetNotifySink(nullptr) then meets. The log
    // check below proves the call was attempted and its error swallowed.
    ref->FailNext("SetNotifySink");
    EXPECT_NO_THROW(delete frame);
    EXPECT_EQ(Host.Kernel().LogOf("\\REF.SetNotifySink(nil) -> error").size(), 1u);
}

TEST_F(StdFrameTest, AProducerThatGoesAwayIsForgotten) {
    auto* frame = vcl::Create<TSavingFrame>(nullptr, &Log);
    auto ref = Host.Kernel().RegisterReference("\\REF");
    auto other = Host.Kernel().RegisterReference("\\OTHER");
    ref->SetNotifySink(frame);
    other->SetNotifySink(frame);
    other->SetNotifySink(nullptr);  // unregisters
    ASSERT_EQ(frame->Producers().size(), 1u);

    rtl::Word result = 0;
    // A closing producer is dropped from the list without a call back to it, and that is why the
    // cleared log stays empty through Free.
    frame->NotifyEvent(ref, hostapi::neClosing, rtl::Variant(), result);
    EXPECT_EQ(result, 7);
    EXPECT_TRUE(frame->Producers().empty());
    Host.Kernel().ClearLog();
    frame->Free();
    // Nothing was asked of the references any more.
    EXPECT_TRUE(Host.Kernel().LogOf("\\REF.").empty());
    EXPECT_TRUE(Host.Kernel().LogOf("\\OTHER.").empty());
}

TEST_F(StdFrameTest, OneFailingReferenceDoesNotKeepTheOthersAndTheFailurePasses) {
    auto* frame = vcl::Create<TSavingFrame>(nullptr, &Log);
    auto ref1 = Host.Kernel().RegisterReference("\\REF1");
    auto ref2 = Host.Kernel().RegisterReference("\\REF2");
    ref1->SetNotifySink(frame);
    ref2->SetNotifySink(frame);
    // Through Free the error reaches the caller, unlike with a plain delete, but by then the other
    // reference has been released as well.
    ref1->FailNext("SetNotifySink", "host down");
    try {
        frame->Free();
        FAIL() << "no error";
    } catch (const hostapi::EHostError& e) {
        EXPECT_EQ(e.Message(), "host down");
    }
    EXPECT_EQ(ref2->NotifySink(), nullptr);
}

}  // namespace
