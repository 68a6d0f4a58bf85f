/*
 * Checks that bringing up the package for a test installs the test doubles as process-wide seams,
 * and that taking it down leaves the process as it was found. The shared state is a set of
 * globals, and ExpectCleanProcess is run before, between and after scopes to prove that nothing
 * leaked. The tests cover explicit shutdown, shutdown by destructor, a start that is refused, and
 * the fixture that turns unexpected traffic into test failures. A scope needs a process with no
 * package loaded, so every test has to end clean for the next one to start.
 */
#include "testkit/PackageFixture.h"

#include <gtest/gtest-spi.h>

#include "Mub2SorPack/core/Mub2SorPack.h"
#include "mub_lib_rt/QvUtils.h"
#include "rilpack/Servintf.h"
#include "sorpack/ClientParams.h"
#include "sorpack/StdDM.h"
#include "sorpack/SysDM.h"
#include "vcl/Dialogs.h"
#include "vcl/Forms.h"

namespace testkit {
namespace {

// A data module that notes whether the package was still loaded when it went.
class TProbeDM : public vcl::TDataModule {
public:
    // Both flags are held by reference, so the caller's variables must outlive the module.
    TProbeDM(vcl::TComponent* AOwner, bool& Freed, bool& PackageLoadedAtFree)
        : vcl::TDataModule(AOwner), FFreed(Freed), FLoaded(PackageLoadedAtFree) {}
    // Samples the package state at the moment of destruction, which is the one point where the
    // order of teardown can be observed.
    ~TProbeDM() override {
        FFreed = true;
        FLoaded = mub2::PackageInitialized();
    }

private:
    bool& FFreed;
    bool& FLoaded;
};

// The globals a test may leave set; all of them must be empty between tests.
void ExpectCleanProcess(const char* When) {
    SCOPED_TRACE(When);
    EXPECT_FALSE(mub2::PackageInitialized());
    EXPECT_EQ(ril::Servintf->Transport(), nullptr);
    EXPECT_EQ(hostapi::LocalKernel, nullptr);
    EXPECT_EQ(sor::SysDM, nullptr);
    EXPECT_EQ(sor::StdDM, nullptr);
    EXPECT_EQ(sor::ClientParams, nullptr);
    EXPECT_EQ(sor::ShortCuts, nullptr);
    EXPECT_EQ(vcl::Application, nullptr);
    EXPECT_EQ(qv::LastFocusAlwaysRequest().Control, nullptr);
    EXPECT_FALSE(qv::LastFocusAlwaysRequest().Flag);
    // The accessor returns a reference, so there is no null to test for; the dynamic type shows
    // that the headless default is back in place of a scripted double.
    EXPECT_NE(dynamic_cast<vcl::THeadlessUserInterface*>(&vcl::UserInterface()), nullptr);
    EXPECT_NE(dynamic_cast<ril::TMemorySettingsStore*>(&ril::SettingsStore()), nullptr);
    // A temporary TClientParams supplies the key, so the check works while the global ClientParams
    // is empty.
    EXPECT_TRUE(ril::SettingsStore().ValueNames(sor::TClientParams().Key()).empty());
}

TEST(PackageScope, StartUpAndShutdownLeaveNoGlobalsBehind) {
    ExpectCleanProcess("before");
    // Weak pointers watch the doubles without keeping them alive; a shared pointer here would hide
    // a leaked reference.
    std::weak_ptr<ScriptedServer> server;
    std::weak_ptr<ScriptedUI> ui;
    std::weak_ptr<ril::TMemorySettingsStore> settings;
    std::weak_ptr<FakeKernel> kernel;
    // Both flags start at the opposite of the expected result, so the later checks cannot pass
    // unless the probe's destructor has run.
    bool probeFreed = false;
    bool loadedAtFree = true;
    {
        PackageScope scope;
        server = scope.ServerPtr();
        ui = scope.UIPtr();
        settings = scope.SettingsPtr();
        kernel = scope.KernelPtr();

        // Up: the doubles are the process's seams and the package is loaded.
        EXPECT_TRUE(mub2::PackageInitialized());
        EXPECT_EQ(ril::Servintf->Transport(), &scope.Server());
        EXPECT_EQ(hostapi::LocalKernel, scope.KernelPtr());
        EXPECT_EQ(&vcl::UserInterface(), &scope.UI());
        EXPECT_EQ(&ril::SettingsStore(), &scope.Settings());
        ASSERT_NE(vcl::Application, nullptr);

        // What tests do with them.
        scope.Server().On("PING", "check", "<OK/>");
        EXPECT_EQ(ril::Servintf->ExecXML("<PING action=\"check\"/>"), "<OK/>");
        scope.UI().Answer(vcl::IDYES);
        EXPECT_EQ(vcl::UserInterface().MessageBox("Сохранить изменения?", "", vcl::MB_YESNO), vcl::IDYES);
        sor::ClientParams = std::make_unique<sor::TClientParams>();
        sor::ClientParams->Load();
        sor::ClientParams->SetGridInplaceSearchTimeOut(5);
        sor::ShortCuts = std::make_unique<sor::TShortCuts>();
        // Owned by the test and not by the application, so the module outlives Shutdown and is
        // freed at the end of the block; only the raw pointer in SysDM has to be cleared.
        auto ownSysDM = std::unique_ptr<sor::TSysDM>(vcl::Create<sor::TSysDM>(nullptr));
        sor::SysDM = ownSysDM.get();
        sor::StdDM = vcl::Create<sor::TStdDM>(vcl::Application);
        // The application owns the probe, so no pointer is kept and its release during Shutdown
        // sets the flags.
        new TProbeDM(vcl::Application, probeFreed, loadedAtFree);
        qv::SetFocusAlways(nullptr, true);
        EXPECT_FALSE(scope.Settings().ValueNames(sor::ClientParams->Key()).empty());

        scope.Shutdown();
        EXPECT_FALSE(scope.Active());
        ExpectCleanProcess("after Shutdown");
        // The application's modules went after the package's finalisation; a module the test owns
        // itself is no longer named by SysDM.
        EXPECT_TRUE(probeFreed);
        EXPECT_FALSE(loadedAtFree);
        EXPECT_EQ(sor::SysDM, nullptr);
        // The doubles are still there to be read.
        EXPECT_EQ(scope.Server().Requests().size(), 1u);
        EXPECT_EQ(scope.UI().Questions().size(), 1u);

        scope.Shutdown();  // nothing the second time
        ExpectCleanProcess("after a second Shutdown");
    }
    // Nothing in the process holds on to the doubles.
    EXPECT_TRUE(server.expired());
    EXPECT_TRUE(ui.expired());
    EXPECT_TRUE(settings.expired());
    EXPECT_TRUE(kernel.expired());
}

TEST(PackageScope, TheDestructorShutsDownAndTheNextScopeStartsFresh) {
    {
        PackageScope scope;
        sor::ClientParams = std::make_unique<sor::TClientParams>();
        sor::ClientParams->SetGridInplaceSearchTimeOut(7);
        scope.Server().On("PING", "*", "<OK/>");
        ril::Servintf->ExecXML("<PING/>");
    }
    ExpectCleanProcess("after the first scope");
    PackageScope scope;
    EXPECT_TRUE(scope.Server().Requests().empty());
    EXPECT_TRUE(scope.Settings().ValueNames(sor::TClientParams().Key()).empty());
    EXPECT_TRUE(mub2::PackageInitialized());
}

TEST(PackageScope, AScopeThatCannotLoadThePackageLeavesTheGlobalsClean) {
    // The scope below must refuse to start, because a package is already loaded that it did not
    // load itself.
    mub2::InitializePackage();  // a package left loaded
    EXPECT_THROW(PackageScope(), rtl::Exception);
    // The failed constructor must not unload a package it does not own, which is why the test
    // finalises it by hand.
    EXPECT_TRUE(mub2::PackageInitialized());
    mub2::FinalizePackage();
    ExpectCleanProcess("after the refused scope");
}

// A fixture whose test body does nothing, so that the test below can run its TearDown.
struct TProbeFixture : PackageFixture {
    // The base class leaves TestBody pure virtual, so this override is what lets a test create the
    // fixture as a local object.
    void TestBody() override {}
    void RunTearDown() { TearDown(); }
};

TEST(PackageFixture, FailsATestThatMadeAnUnexpectedRequestOrQuestion) {
    EXPECT_NONFATAL_FAILURE(
        {
            TProbeFixture f;
            EXPECT_THROW(ril::Servintf->ExecXML("<ORG action=\"get_org_code\"/>"), rtl::Exception);
            f.RunTearDown();
        },
        "unexpected requests");
    EXPECT_NONFATAL_FAILURE(
        {
            TProbeFixture f;
            EXPECT_THROW(vcl::UserInterface().MessageBox("Удалить?", "", vcl::MB_YESNO), rtl::Exception);
            f.RunTearDown();
        },
        "unexpected questions");
    ExpectCleanProcess("after the probes");
}

// A separate name is needed because Google Test does not allow TEST and TEST_F in one suite, and
// PackageFixture is already used with TEST above.
class PackageFixtureTest : public PackageFixture {};

TEST_F(PackageFixtureTest, GivesTheTestTheDoublesOverALoadedPackage) {
    EXPECT_TRUE(mub2::PackageInitialized());
    Server().On("PING", "*", "<OK/>");
    EXPECT_EQ(ril::Servintf->ExecXML("<PING/>"), "<OK/>");
    Settings().WriteValue("K", "N", "V");
    String value;
    EXPECT_TRUE(ril::SettingsStore().ReadValue("K", "N", value));
    EXPECT_EQ(hostapi::LocalKernel, Package.KernelPtr());
    EXPECT_EQ(&Kernel(), Package.KernelPtr().get());
    UI().Answer(vcl::IDNO);
    EXPECT_EQ(vcl::UserInterface().MessageBox("Сохранить?", "", vcl::MB_YESNO), vcl::IDNO);
}

}  // namespace
}  // namespace testkit
