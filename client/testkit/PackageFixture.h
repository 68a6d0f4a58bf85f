// The package brought up over the test doubles, as the host brings it up, and taken down again so
// that the next test starts from a clean process.
//
// PackageScope, from construction to Shutdown (or destruction):
//   up:   a fresh in-memory settings store (ril::SetSettingsStore), a ScriptedServer as the
//         transport of ril::Servintf, a ScriptedUI as the user interface (vcl::SetUserInterface),
//         a fake host kernel as hostapi::LocalKernel (FakeHostScope), the application object
//         (vcl::InitApplication), then mub2::InitializePackage();
//   down: mub2::FinalizePackage(), then the application object is freed with all it owns
//         (vcl::DoneApplication: data modules and forms the test made with vcl::Application as
//         owner go here, after the package's finalisation, as in the host), then every global is
//         reset: sor::SysDM and sor::StdDM to none, sor::ShortCuts and sor::ClientParams freed,
//         the last SetFocusAlways request forgotten, no server transport, a new empty memory
//         settings store, the default user interface, and the local kernel that was there before.
// The doubles stay readable through the scope after Shutdown, so a test can look at them then.
//
// Data modules the test owns itself must be freed after Shutdown (the package's finalisation
// detaches from their stores): own them through vcl::Application, or call Shutdown first.
//
// PackageFixture is the same as a GoogleTest fixture: the scope is made with the fixture and shut
// down in TearDown, where a finalisation error, and any request or question the doubles had no
// answer for, fail the test.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "rilpack/Params.h"
#include "testkit/FakeHost.h"
#include "testkit/ScriptedServer.h"
#include "testkit/ScriptedUI.h"

namespace testkit {

class PackageScope {
public:
    // Raises what InitializePackage raises (the package is loaded already, a unit fails), after
    // putting the globals back as Shutdown does.
    PackageScope();
    // Shuts down when Shutdown was not called. A destructor cannot raise: a finalisation error is
    // then written to standard error and ends the program (std::abort), so it is never lost.
    ~PackageScope();
    PackageScope(const PackageScope&) = delete;
    PackageScope& operator=(const PackageScope&) = delete;

    // Takes the package down and resets the globals (see above). Every step runs, also when the
    // package's finalisation raises; its error then passes out at the end. Nothing the second time.
    void Shutdown();
    bool Active() const { return !FShutDown; }

    ScriptedServer& Server() const { return *FServer; }
    ScriptedUI& UI() const { return *FUI; }
    ril::TMemorySettingsStore& Settings() const { return *FSettings; }
    FakeKernel& Kernel() const { return *FKernel; }
    const std::shared_ptr<ScriptedServer>& ServerPtr() const { return FServer; }
    const std::shared_ptr<ScriptedUI>& UIPtr() const { return FUI; }
    const std::shared_ptr<ril::TMemorySettingsStore>& SettingsPtr() const { return FSettings; }
    const std::shared_ptr<FakeKernel>& KernelPtr() const { return FKernel; }

private:
    void ResetGlobals() noexcept;

    std::shared_ptr<ril::TMemorySettingsStore> FSettings;
    std::shared_ptr<ScriptedServer> FServer;
    std::shared_ptr<ScriptedUI> FUI;
    std::shared_ptr<FakeKernel> FKernel;
    std::optional<FakeHostScope> FHost;
    bool FShutDown = false;
};

class PackageFixture : public ::testing::Test {
protected:
    void TearDown() override {
        try {
            Package.Shutdown();
        } catch (const std::exception& e) {
            ADD_FAILURE() << "the package's finalisation failed: " << e.what();
        }
        EXPECT_TRUE(Package.Server().Unexpected().empty())
            << "unexpected requests, the first: " << Package.Server().Unexpected().front();
        EXPECT_TRUE(Package.UI().Unexpected().empty())
            << "unexpected questions, the first: " << Package.UI().Unexpected().front();
    }

    ScriptedServer& Server() const { return Package.Server(); }
    ScriptedUI& UI() const { return Package.UI(); }
    ril::TMemorySettingsStore& Settings() const { return Package.Settings(); }
    FakeKernel& Kernel() const { return Package.Kernel(); }

    PackageScope Package;
};

}  // namespace testkit
