// The openers of the host's income and source windows, on the fake host kernel, and the copy of an
// income classification from a reference into a data set.
#include "Mub2SorPack/core/IncBudget.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "Mub2SorPack/core/Source_DM.h"
#include "rilpack/NDataSet.h"
#include "testkit/PackageFixture.h"
#include "testkit/StoreFixtures.h"
#include "vcl/Cursor.h"
#include "vcl/Forms.h"

namespace {

using rtl::String;
using rtl::Variant;
using TLog = std::vector<String>;

// Fixture for the tests that watch the screen cursor as well as the host calls. The cursor is
// global state, so it is put into a known shape before each test and reset afterwards.
class HostOpenersTest : public testkit::PackageFixture {
protected:
    // An arrow rather than crDefault: an opener that reset the cursor to the default instead of
    // putting back the previous one would then fail the arrow checks.
    void SetUp() override { vcl::SetScreenCursor(vcl::crArrow); }
    void TearDown() override {
        // Without this the arrow would stay on the screen for whatever test runs next.
        vcl::SetScreenCursor(vcl::crDefault);
        testkit::PackageFixture::TearDown();
    }
};

// An editor or viewer opener: what it looks up and what it creates.
struct TEditorCase {
    // Used only in SCOPED_TRACE, so that a failure inside a loop tells which case it belongs to.
    const char* Name;
    // The arguments are bound inside the lambda, which lets one loop run openers with different
    // signatures.
    std::function<void()> Open;
    // Written without the leading backslash, as the opener passes it; the tests add the backslash
    // where they need the object's full path.
    const char* Path;    // looked up at
    const char* Class;   // created as (also its name)
    // Expected both on creation and on notification, so it holds the final text with any MODE
    // prefix, not the argument that Open passes.
    const char* Params;  // the parameter text that reaches the window
};

// The table is built on the first call and shared by the tests for a missing and for an existing
// editor. Path and Class differ only where an opener takes a suffix: "SRCX" with "_1" is looked up
// as SRCX_1 but created as SRCX. An empty text still gets its prefix, so the result keeps the
// trailing comma in "MODE=PROG,".
const std::vector<TEditorCase>& EditorCases() {
    static const std::vector<TEditorCase> cases = {
        {"ShowSrcBudgetEditor", [] { mub2::ShowSrcBudgetEditor("SRCX", "_1", "A=1"); }, "SRCX_1", "SRCX",
         "A=1"},
        {"ShowSrcBudgetPlanEditor", [] { mub2::ShowSrcBudgetPlanEditor("A=1"); }, "SRCBUDGETPLAN",
         "SRCBUDGETPLAN", "MODE=PLAN,A=1"},
        {"ShowSrcBudgetViewer", [] { mub2::ShowSrcBudgetViewer("A=1"); }, "SRCBUDGETVIEWER",
         "SRCBUDGETVIEWER", "A=1"},
        {"ShowInDocEditor", [] { mub2::ShowInDocEditor("A=1"); }, "INDOCEDITOR", "INDOCEDITOR",
         "MODE=PLAN,A=1"},
        {"ShowIncBudgetPlanEditor", [] { mub2::ShowIncBudgetPlanEditor("A=1"); }, "INCBUDGETPLAN",
         "INCBUDGETPLAN", "MODE=PLAN,A=1"},
        {"ShowIncBudgetProgEditor", [] { mub2::ShowIncBudgetProgEditor("A=1,B=2"); }, "INCBUDGETPROG",
         "INCBUDGETPROG", "MODE=PROG,A=1,B=2"},
        {"ShowIncBudgetProgEditor, empty text", [] { mub2::ShowIncBudgetProgEditor(""); }, "INCBUDGETPROG",
         "INCBUDGETPROG", "MODE=PROG,"},
        {"ShowIncBudgetViewer", [] { mub2::ShowIncBudgetViewer("A=1"); }, "INCBUDGETVIEWER",
         "INCBUDGETVIEWER", "A=1"},
        {"ShowIncBudgetViewerFilter", [] { mub2::ShowIncBudgetViewerFilter("_7", "A=1"); },
         "INCBUDGETVIEWER_FILTER_7", "INCBUDGETVIEWER_FILTER", "A=1"},
        {"ShowIncBudgetViewerFilter, no suffix", [] { mub2::ShowIncBudgetViewerFilter("", "A=1"); },
         "INCBUDGETVIEWER_FILTER", "INCBUDGETVIEWER_FILTER", "A=1"},
    };
    return cases;
}

// Puts text in the form in which the fake kernel logs string arguments. Nothing is escaped, so the
// text itself must hold no quotes.
String Quoted(const String& Text) {
    return "\"" + Text + "\"";
}

TEST_F(HostOpenersTest, AMissingEditorIsCreatedAtTheTopNamedByItsClassAndShownWithoutANotification) {
    for (const TEditorCase& c : EditorCases()) {
        SCOPED_TRACE(c.Name);
        // A new host for each case: INCBUDGETPROG and INCBUDGETVIEWER_FILTER occur twice in the
        // table, and a window left by the first case would be found by the second instead of being
        // created.
        testkit::FakeHostScope host;
        c.Open();
        // The new object's path comes from its name, which is the class, and not from the path
        // looked up: the first case searches for SRCX_1 and ends with \SRCX.
        const String created = String("\\") + c.Class;
        // The whole log is compared, so an extra call such as Notify, or a different order, fails
        // the test.
        EXPECT_EQ(host.Kernel().Log(),
                  (TLog{"kernel.FindObject(" + Quoted(c.Path) + ") -> nil",
                        "kernel.CreateObject(" + Quoted(c.Class) + ", kernel, " + Quoted(c.Class) + ", " +
                            Quoted(c.Params) + ") -> " + created,
                        created + ".Show()"}));
        EXPECT_EQ(vcl::ScreenCursor(), vcl::crArrow);
    }
}

TEST_F(HostOpenersTest, AnEditorThatExistsIsToldToSelectAndShown) {
    for (const TEditorCase& c : EditorCases()) {
        SCOPED_TRACE(c.Name);
        testkit::FakeHostScope host;
        // Registered under the lookup path, suffix included, because that is what the opener
        // searches for; under the class name alone SRCX_1 would not be found.
        host.Kernel().Register(String("\\") + c.Path, c.Class);
        const String path = String("\\") + c.Path;
        c.Open();
        // The window gets the parameters through Notify, with itself as the first argument, and is
        // shown only after that. No CreateObject may appear in the log.
        EXPECT_EQ(host.Kernel().Log(),
                  (TLog{"kernel.FindObject(" + Quoted(c.Path) + ") -> " + path,
                        path + ".Notify(" + path + ", 5, " + Quoted(c.Params) + ")", path + ".Show()"}));
    }
}

TEST_F(HostOpenersTest, TheHourglassShowsWhileTheHostWorksAndTheCursorComesBackOnFailure) {
    auto& kernel = Kernel();
    // Registered in advance so that ShowIncBudgetPlanEditor finds a window whose Show can be made
    // to fail. INCBUDGETPROG is left out, which sends the other opener through creation.
    auto obj = kernel.Register("\\INCBUDGETPLAN", "INCBUDGETPLAN");
    // Starts as neither the arrow nor the hourglass, so the check below also fails if the creation
    // callback never runs.
    vcl::TCursor during = vcl::crDefault;
    // The callback runs while the kernel creates the object, which makes it a probe of the cursor
    // in the middle of the opener's work.
    kernel.AddObjectClass("INCBUDGETPROG", [&](testkit::FakeClientObject&) { during = vcl::ScreenCursor(); });
    mub2::ShowIncBudgetProgEditor("A=1");
    EXPECT_EQ(during, vcl::crHourGlass);
    EXPECT_EQ(vcl::ScreenCursor(), vcl::crArrow);

    obj->FailNext("Show", "окно закрыто");
    // Caught by hand rather than with EXPECT_THROW because the text matters too: the host's
    // message must reach the caller unchanged.
    try {
        mub2::ShowIncBudgetPlanEditor("A=1");
        FAIL() << "no error";
    } catch (const hostapi::EHostError& e) {
        EXPECT_STREQ(e.what(), "окно закрыто");
    }
    EXPECT_EQ(vcl::ScreenCursor(), vcl::crArrow);
    kernel.ClearLog();

    // Here the failure comes one step earlier, in Notify before Show, and in a line-information
    // opener, so the cursor must be restored on that path as well.
    kernel.Register("\\SRCBUDGETLINEINFO_M\\SrcBudgetLineInfo")->FailNext("Notify");
    EXPECT_THROW(mub2::ShowSrcBudgetLineInfo("A=1"), hostapi::EHostError);
    EXPECT_EQ(vcl::ScreenCursor(), vcl::crArrow);
}

TEST_F(HostOpenersTest, WithoutAKernelTheOpenersFailAndRestoreTheCursor) {
    testkit::FakeHostScope host;
    // Empties the global kernel pointer that the openers work through; they must then raise an
    // assertion error rather than use a null pointer.
    hostapi::LocalKernel.reset();
    EXPECT_THROW(mub2::ShowSrcBudgetViewer("A=1"), rtl::EAssertionFailed);
    EXPECT_THROW(mub2::ShowIncBudgetLineInfo("A=1"), rtl::EAssertionFailed);
    // One check after both calls is enough: an hourglass left by the first opener would be what
    // the second one saves and puts back.
    EXPECT_EQ(vcl::ScreenCursor(), vcl::crArrow);
}

// A line-information opener and what it names.
struct TLineInfoCase {
    const char* Name;
    std::function<void()> Open;
    // Looked up only when the window itself is not found.
    const char* Parent;
    const char* Class;
    // Unlike the editors, the object's name differs from its class, here in letter case, and it is
    // the name that forms the path, as in \SRCBUDGETLINEINFO_M\SrcBudgetLineInfo.
    const char* ObjName;
    const char* Params;
};

// Leaving the flag out gives the same result as false: the text passes unchanged. With the flag
// on, PURPOSEFULGRANT_ID becomes PURPOSEFULGRANTI_ID for source lines and PURPOSEFULGRANTD_ID for
// income lines. The replacement covers every occurrence, even one that stands as a value, as
// "X=PURPOSEFULGRANT_ID" shows.
const std::vector<TLineInfoCase>& LineInfoCases() {
    static const std::vector<TLineInfoCase> cases = {
        {"source, one argument", [] { mub2::ShowSrcBudgetLineInfo("PURPOSEFULGRANT_ID=3,ID=1"); },
         "SRCBUDGETLINEINFO_M", "SRCBUDGETLINEINFO", "SrcBudgetLineInfo", "PURPOSEFULGRANT_ID=3,ID=1"},
        {"source, flag off", [] { mub2::ShowSrcBudgetLineInfo("PURPOSEFULGRANT_ID=3", false); },
         "SRCBUDGETLINEINFO_M", "SRCBUDGETLINEINFO", "SrcBudgetLineInfo", "PURPOSEFULGRANT_ID=3"},
        {"source, flag on",
         [] { mub2::ShowSrcBudgetLineInfo("PURPOSEFULGRANT_ID=3,X=PURPOSEFULGRANT_ID", true); },
         "SRCBUDGETLINEINFO_M", "SRCBUDGETLINEINFO", "SrcBudgetLineInfo",
         "PURPOSEFULGRANTI_ID=3,X=PURPOSEFULGRANTI_ID"},
        {"income, one argument", [] { mub2::ShowIncBudgetLineInfo("PURPOSEFULGRANT_ID=3"); },
         "INCBUDGETLINEINFO_M", "INCBUDGETLINEINFO", "IncBudgetLineInfo", "PURPOSEFULGRANT_ID=3"},
        {"income, flag on", [] { mub2::ShowIncBudgetLineInfo("PURPOSEFULGRANT_ID=3", true); },
         "INCBUDGETLINEINFO_M", "INCBUDGETLINEINFO", "IncBudgetLineInfo", "PURPOSEFULGRANTD_ID=3"},
    };
    return cases;
}

TEST_F(HostOpenersTest, LineInformationWindowsAreCreatedUnderTheirParentOrToldToSelect) {
    for (const TLineInfoCase& c : LineInfoCases()) {
        SCOPED_TRACE(c.Name);
        const String parent = String("\\") + c.Parent;
        const String path = parent + "\\" + c.ObjName;
        // The first call is the same in all three situations below; each adds its own result to
        // this prefix.
        const String find = "kernel.FindObject(" + Quoted(path) + ")";
        {
            SCOPED_TRACE("missing, under its parent");
            testkit::FakeHostScope host;
            host.Kernel().Register(parent);
            c.Open();
            EXPECT_EQ(host.Kernel().Log(),
                      (TLog{find + " -> nil", "kernel.FindObject(" + Quoted(c.Parent) + ") -> " + parent,
                            "kernel.CreateObjectEx(" + Quoted(c.Class) + ", " + parent + ", " +
                                Quoted(c.ObjName) + ", " + Quoted(c.Params) + ") -> " + path,
                            path + ".Show()"}));
        }
        {
            // A missing parent does not stop the opener: it passes nil to CreateObjectEx, and the
            // window lands at the root, as \SrcBudgetLineInfo.
            SCOPED_TRACE("missing, no parent");
            testkit::FakeHostScope host;
            c.Open();
            const String created = String("\\") + c.ObjName;
            EXPECT_EQ(host.Kernel().Log(),
                      (TLog{find + " -> nil", "kernel.FindObject(" + Quoted(c.Parent) + ") -> nil",
                            "kernel.CreateObjectEx(" + Quoted(c.Class) + ", nil, " + Quoted(c.ObjName) +
                                ", " + Quoted(c.Params) + ") -> " + created,
                            created + ".Show()"}));
        }
        {
            SCOPED_TRACE("there");
            testkit::FakeHostScope host;
            // Only the window's own path is registered, and the expected log has no lookup of the
            // parent, since an existing window makes that step needless.
            host.Kernel().Register(path);
            c.Open();
            EXPECT_EQ(host.Kernel().Log(),
                      (TLog{find + " -> " + path, path + ".Notify(" + path + ", 5, " + Quoted(c.Params) + ")",
                            path + ".Show()"}));
        }
    }
}

// ---- SetIncBudgetFields ----

class SetIncBudgetFieldsTest : public testkit::PackageFixture {
protected:
    void SetUp() override {
        // Each value to be copied starts out different from the one the reference will supply, so
        // a field that was skipped shows up. NOTE exists on both sides to prove that only the
        // named fields are taken.
        ril::TNDataStore* store = testkit::NewStore(
            vcl::Application,
            {"ID", "PAYER_ID", "RECEIVER_ID", "TERRITORY_ID", "KD_CODE", "KDD_CODE", "KDT_CODE", "NOTE"},
            {{"1", "10", "20", "30", "old", "old", "old", "keep"}},
            {"ID", "PAYER_ID", "RECEIVER_ID", "TERRITORY_ID"});
        DataSet = vcl::Create<ril::TNDataSet>(vcl::Application);
        DataSet->SetDataStore(store);
        DataSet->Open();
        Ref = Kernel().RegisterReference("\\KD_REF", "KD");
    }

    ril::TNDataSet* DataSet = nullptr;
    std::shared_ptr<testkit::FakeReference> Ref;
};

TEST_F(SetIncBudgetFieldsTest, CopiesTheSixFieldsAndLeavesTheRecordInEdit) {
    Ref->AddRow({{"PAYER_ID", Variant("11")},
                 {"RECEIVER_ID", Variant("21")},
                 {"TERRITORY_ID", rtl::Null()},
                 {"KD_CODE", Variant("18210102010011000110")},
                 {"KDD_CODE", Variant("000")},
                 {"KDT_CODE", Variant("010100")},
                 {"NOTE", Variant("not copied")}});
    Kernel().ClearLog();
    mub2::SetIncBudgetFields(Ref, DataSet);
    // The test never calls Edit itself: SetIncBudgetFields opens the record for editing and leaves
    // posting or cancelling to its caller.
    EXPECT_EQ(DataSet->State(), vcl::dsEdit);
    EXPECT_EQ(DataSet->FieldByName("PAYER_ID")->AsLargeInt(), 11);
    EXPECT_EQ(DataSet->FieldByName("RECEIVER_ID")->AsLargeInt(), 21);
    // A null in the reference must overwrite the old 30, not be passed over as if there were
    // nothing to copy.
    EXPECT_TRUE(DataSet->FieldByName("TERRITORY_ID")->IsNull());
    EXPECT_EQ(DataSet->FieldByName("KD_CODE")->AsString(), "18210102010011000110");
    EXPECT_EQ(DataSet->FieldByName("KDD_CODE")->AsString(), "000");
    EXPECT_EQ(DataSet->FieldByName("KDT_CODE")->AsString(), "010100");
    EXPECT_EQ(DataSet->FieldByName("NOTE")->AsString(), "keep");
    // Read in this order from the reference's current row.
    std::vector<String> reads;
    for (const String& line : Kernel().FullLog())
        if (line.find("GetFieldValue") != String::npos) reads.push_back(line.substr(0, line.find(')') + 1));
    EXPECT_EQ(reads, (TLog{"\\KD_REF.GetFieldValue(\"PAYER_ID\")", "\\KD_REF.GetFieldValue(\"RECEIVER_ID\")",
                           "\\KD_REF.GetFieldValue(\"TERRITORY_ID\")", "\\KD_REF.GetFieldValue(\"KD_CODE\")",
                           "\\KD_REF.GetFieldValue(\"KDD_CODE\")", "\\KD_REF.GetFieldValue(\"KDT_CODE\")"}));
    // The caller decides: cancelling brings the old values back.
    DataSet->Cancel();
    EXPECT_EQ(DataSet->FieldByName("PAYER_ID")->AsLargeInt(), 10);
}

// TERRITORY_ID comes third in the copy order, so PAYER_ID and RECEIVER_ID are already written when
// the error is raised.
TEST_F(SetIncBudgetFieldsTest, AFieldTheDataSetLacksStopsTheCopyThere) {
    Ref->AddRow({{"PAYER_ID", Variant("11")}, {"RECEIVER_ID", Variant("21")}});
    ril::TNDataStore* store = testkit::NewStore(vcl::Application, {"ID", "PAYER_ID", "RECEIVER_ID"},
                                                {{"1", "10", "20"}}, {"ID", "PAYER_ID", "RECEIVER_ID"});
    auto* ds = vcl::Create<ril::TNDataSet>(vcl::Application);
    ds->SetDataStore(store);
    ds->Open();
    EXPECT_THROW(mub2::SetIncBudgetFields(Ref, ds), rtl::Exception);
    // Nothing is rolled back on failure: the record stays in edit with the new 21 in place of 20,
    // and the caller has to cancel it.
    EXPECT_EQ(ds->State(), vcl::dsEdit);
    EXPECT_EQ(ds->FieldByName("RECEIVER_ID")->AsLargeInt(), 21);
}

}  // namespace
