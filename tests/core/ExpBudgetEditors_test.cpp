// The openers of the host's expense-budget windows on the fake host kernel: what they look up, the
// order of show and notification, their texts and senders, and the hourglass.
#include "Mub2SorPack/core/ExpBudgetEditors.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "Mub2SorPack/core/MubUtils.h"
#include "testkit/PackageFixture.h"
#include "vcl/Cursor.h"

namespace {

using rtl::Int64;
using rtl::String;
using TLog = std::vector<String>;

// The host log puts quotes around texts without escaping the quotes inside them, as the expected
// SetXMLData entry of the report test shows.
String Quoted(const String& Text) {
    return "\"" + Text + "\"";
}

class ExpBudgetEditorsTest : public testkit::PackageFixture {};

// One call of an opener, with the window path it must look up and the parameter text it must pass
// on. Two tests run the same table, once with the window open and once without.
struct TOpenerCase {
    const char* Name;
    std::function<void()> Open;
    const char* Path;
    const char* Params;
};

// In the report rows the third argument only chooses the window: a text holding MULTIBUDGET in
// upper case leads to the path ending in _MB. That argument is not passed on, so the notification
// still carries just "A=1".
const std::vector<TOpenerCase>& OpenerCases() {
    static const std::vector<TOpenerCase> cases = {
        {"ShowBlankEditor", [] { mub2::ShowBlankEditor(12); }, "\\ESTIMATE", "ESTIMATE_ID=12"},
        {"ShowBlankEditor, a large id", [] { mub2::ShowBlankEditor(9000000000123LL); }, "\\ESTIMATE",
         "ESTIMATE_ID=9000000000123"},
        {"ShowExpBudgetViewer", [] { mub2::ShowExpBudgetViewer("A=1,B=2"); }, "\\EXPBUDGETVIEWER", "A=1,B=2"},
        {"ShowExpBudgetAssEditor", [] { mub2::ShowExpBudgetAssEditor("A=1"); }, "\\EXPBUDGETEDITORASS",
         "A=1"},
        {"ShowExpBudgetCashEditor", [] { mub2::ShowExpBudgetCashEditor("A=1"); }, "\\EXPCASHEDITOR", "A=1"},
        {"ShowExpBudgetLimEditor", [] { mub2::ShowExpBudgetLimEditor("A=1"); }, "\\EXPBUDGETEDITORLIM",
         "A=1"},
        {"ShowExpBudgetDistribEditor", [] { mub2::ShowExpBudgetDistribEditor("A=1"); },
         "\\EXPBUDGETEDITORDISTRIB", "A=1"},
        {"ShowContractList", [] { mub2::ShowContractList(""); }, "\\CONTRACT", ""},
        {"ShowExpBudgetReport, one budget", [] { mub2::ShowExpBudgetReport("A=1", "", "MODE=PLAN"); },
         "\\EXPBUDGETREPORT_EXPBUDGETVIEWERFORM", "A=1"},
        {"ShowExpBudgetReport, MULTIBUDGET after other parameters",
         [] { mub2::ShowExpBudgetReport("A=1", "", "MODE=PLAN,MULTIBUDGET=1"); },
         "\\EXPBUDGETREPORT_EXPBUDGETVIEWERFORM_MB", "A=1"},
        {"ShowExpBudgetReport, MULTIBUDGET alone",
         [] { mub2::ShowExpBudgetReport("A=1", "", "MULTIBUDGET"); },
         "\\EXPBUDGETREPORT_EXPBUDGETVIEWERFORM_MB", "A=1"},
        {"ShowExpBudgetReport, lower case is no match",
         [] { mub2::ShowExpBudgetReport("A=1", "", "multibudget"); }, "\\EXPBUDGETREPORT_EXPBUDGETVIEWERFORM",
         "A=1"},
    };
    return cases;
}

TEST_F(ExpBudgetEditorsTest, AnOpenWindowIsShownThenToldWithTheKernelAsSender) {
    for (const TOpenerCase& c : OpenerCases()) {
        SCOPED_TRACE(c.Name);
        // A new host for each case starts with an empty log, so the whole log can be compared
        // rather than searched.
        testkit::FakeHostScope host;
        host.Kernel().Register(c.Path)->PutXMLData("<OLD/>");
        c.Open();
        // These openers look up, show and then notify with event 4, naming the kernel as sender.
        // The line information window further down does it in another order.
        EXPECT_EQ(host.Kernel().Log(),
                  (TLog{"kernel.FindObject(" + Quoted(c.Path) + ") -> " + c.Path, String(c.Path) + ".Show()",
                        String(c.Path) + ".Notify(kernel, 4, " + Quoted(c.Params) + ")"}));
        // An empty XML text leaves the window's XML data alone.
        EXPECT_EQ(host.Kernel().Find(c.Path)->XMLData(), "<OLD/>");
        EXPECT_EQ(vcl::ScreenCursor(), vcl::crDefault);
    }
}

// For a window that is not open the lookup is the only call the host sees: these openers neither
// create the window nor raise an error.
TEST_F(ExpBudgetEditorsTest, AWindowThatIsNotOpenIsNoError) {
    for (const TOpenerCase& c : OpenerCases()) {
        SCOPED_TRACE(c.Name);
        testkit::FakeHostScope host;
        // Starting from the arrow makes the check below meaningful: an opener that never touched
        // the cursor would leave crArrow, not crDefault.
        vcl::SetScreenCursor(vcl::crArrow);
        c.Open();
        EXPECT_EQ(host.Kernel().Log(), (TLog{"kernel.FindObject(" + Quoted(c.Path) + ") -> nil"}));
        // The hourglass was on and is off again.
        EXPECT_EQ(vcl::ScreenCursor(), vcl::crDefault);
    }
}

TEST_F(ExpBudgetEditorsTest, TheReportTakesItsXMLBeforeItIsShown) {
    const String path = "\\EXPBUDGETREPORT_EXPBUDGETVIEWERFORM_MB";
    Kernel().Register(path);
    // The XML has to be set before Show, so that the window has its data when it appears; the
    // notification with the budget parameters comes last.
    mub2::ShowExpBudgetReport("BUDGET_ID=1", "<REPORT A=\"1\"/>", "X,MULTIBUDGET");
    EXPECT_EQ(Kernel().Log(), (TLog{"kernel.FindObject(" + Quoted(path) + ") -> " + path,
                                    path + ".SetXMLData(\"<REPORT A=\"1\"/>\")", path + ".Show()",
                                    path + ".Notify(kernel, 4, \"BUDGET_ID=1\")"}));
    EXPECT_EQ(Kernel().Find(path)->XMLData(), "<REPORT A=\"1\"/>");
}

// First a form notes the cursor in the middle of a call, then Show is made to fail. Both ways out
// of the opener must switch the hourglass off.
TEST_F(ExpBudgetEditorsTest, TheHourglassIsOnWhileTheHostWorksAndOffWhenItFails) {
    auto estimate = Kernel().Register("\\ESTIMATE");
    vcl::TCursor during = vcl::crDefault;
    // Stands in for the window's form. NotifyEvent runs inside the opener's call, so the cursor it
    // stores is the one the user sees while the host works.
    struct TForm final : hostapi::INotifyHandler {
        virtual ~TForm() = default;
        vcl::TCursor* During;
        void NotifyEvent(const hostapi::IClientObjectPtr&, hostapi::TOleEnum, const rtl::Variant&,
                         bool&) override {
            *During = vcl::ScreenCursor();
        }
    } form;
    form.During = &during;
    estimate->SetForm(&form);
    mub2::ShowBlankEditor(1);
    EXPECT_EQ(during, vcl::crHourGlass);
    EXPECT_EQ(vcl::ScreenCursor(), vcl::crDefault);
    // The form is a local object, so the window has to let go of it before it goes out of scope.
    estimate->SetForm(nullptr);

    // The host's error must reach the caller with its text unchanged, not be swallowed while the
    // cursor is restored.
    estimate->FailNext("Show", "окно занято");
    try {
        mub2::ShowBlankEditor(1);
        FAIL() << "no error";
    } catch (const hostapi::EHostError& e) {
        EXPECT_STREQ(e.what(), "окно занято");
    }
    EXPECT_EQ(vcl::ScreenCursor(), vcl::crDefault);
    // The hourglass count is back at zero: one more pair leaves the default cursor.
    mub2::WaitOn();
    mub2::WaitOff();
    EXPECT_EQ(vcl::ScreenCursor(), vcl::crDefault);
}

// The first call finds no window and creates it under the parent, with the parameters given at
// creation, so no notification follows. Later calls find it, notify it with event 5 and then show
// it. Here the window itself is the sender, and the notification precedes Show, the reverse of the
// other openers.
TEST_F(ExpBudgetEditorsTest, TheLineInformationWindowIsCreatedOnceThenToldToSelect) {
    const String parent = "\\EXPBUDGETLINEINFO_M";
    const String path = parent + "\\ExpBudgetLineInfo";
    Kernel().Register(parent);
    // The Int64 form builds the text "BUDGETLINE_ID=101"; the text form below passes its argument
    // on as it is.
    mub2::ShowExpBudgetLineInfo(Int64{101});
    mub2::ShowExpBudgetLineInfo(Int64{102});
    mub2::ShowExpBudgetLineInfo("BUDGETLINE_ID=103,X=1");
    EXPECT_EQ(Kernel().Log(),
              (TLog{"kernel.FindObject(" + Quoted(path) + ") -> nil",
                    "kernel.FindObject(\"EXPBUDGETLINEINFO_M\") -> " + parent,
                    "kernel.CreateObjectEx(\"EXPBUDGETLINEINFO\", " + parent +
                        ", \"ExpBudgetLineInfo\", \"BUDGETLINE_ID=101\") -> " + path,
                    path + ".Show()", "kernel.FindObject(" + Quoted(path) + ") -> " + path,
                    path + ".Notify(" + path + ", 5, \"BUDGETLINE_ID=102\")", path + ".Show()",
                    "kernel.FindObject(" + Quoted(path) + ") -> " + path,
                    path + ".Notify(" + path + ", 5, \"BUDGETLINE_ID=103,X=1\")", path + ".Show()"}));
    EXPECT_EQ(vcl::ScreenCursor(), vcl::crDefault);
}

// A missing parent is no error: the window is created with a nil parent, gets a path directly
// under the root, and is still shown once.
TEST_F(ExpBudgetEditorsTest, WithoutTheParentTheLineInformationWindowIsCreatedWithNone) {
    mub2::ShowExpBudgetLineInfo("BUDGETLINE_ID=7");
    EXPECT_EQ(Kernel().LogOf("kernel.CreateObjectEx"),
              (TLog{"kernel.CreateObjectEx(\"EXPBUDGETLINEINFO\", nil, \"ExpBudgetLineInfo\", "
                    "\"BUDGETLINE_ID=7\") -> "
                    "\\ExpBudgetLineInfo"}));
    EXPECT_EQ(Kernel().Find("\\ExpBudgetLineInfo")->ShowCount(), 1);
}

// Both kinds of opener assert when the kernel pointer is empty, and the cursor must be back to the
// default although the call ended with an exception.
TEST_F(ExpBudgetEditorsTest, WithoutAKernelTheOpenersFailAndTheHourglassGoesOff) {
    testkit::FakeHostScope host;
    hostapi::LocalKernel.reset();
    EXPECT_THROW(mub2::ShowContractList("A=1"), rtl::EAssertionFailed);
    EXPECT_THROW(mub2::ShowExpBudgetLineInfo(Int64{1}), rtl::EAssertionFailed);
    EXPECT_EQ(vcl::ScreenCursor(), vcl::crDefault);
}

}  // namespace
