/*
 * Sets up the test doubles and the package in the constructor and undoes it in Shutdown, which the
 * destructor calls as well. Both the failed start and the normal end finish in ResetGlobals, so no
 * global keeps pointing at a finished test's objects.
 */
#include "testkit/PackageFixture.h"

#include <cstdlib>
#include <iostream>

#include "Mub2SorPack/core/Mub2SorPack.h"
#include "mub_lib_rt/QvUtils.h"
#include "rilpack/Servintf.h"
#include "sorpack/ClientParams.h"
#include "sorpack/StdDM.h"
#include "sorpack/SysDM.h"
#include "vcl/Dialogs.h"
#include "vcl/Forms.h"

namespace testkit {

PackageScope::PackageScope()
    : FSettings(std::make_shared<ril::TMemorySettingsStore>()),
      FServer(std::make_shared<ScriptedServer>()),
      FUI(std::make_shared<ScriptedUI>()),
      FKernel(FakeKernel::Create()) {
    ril::SetSettingsStore(FSettings);
    ril::Servintf->SetTransport(FServer);
    vcl::SetUserInterface(FUI);
    FHost.emplace(FKernel);
    vcl::InitApplication();
    try {
        mub2::InitializePackage();
    } catch (...) {
        // No destructor runs for a constructor that throws, so the cleanup is done here, without
        // FinalizePackage.
        FShutDown = true;
        vcl::DoneApplication();
        ResetGlobals();
        throw;
    }
}

PackageScope::~PackageScope() {
    try {
        Shutdown();
    } catch (const std::exception& e) {
        std::cerr << "PackageScope: the package's finalisation failed: " << e.what() << std::endl;
        std::abort();
    }
}

void PackageScope::Shutdown() {
    if (FShutDown) return;
    // Set before the work starts, so that a Shutdown that raises is not repeated by the
    // destructor.
    FShutDown = true;
    std::exception_ptr error;
    try {
        mub2::FinalizePackage();
    } catch (...) {
        error = std::current_exception();
    }
    try {
        vcl::DoneApplication();
    } catch (...) {
        // The first error wins; one raised here after a failed finalisation is dropped.
        if (!error) error = std::current_exception();
    }
    ResetGlobals();
    if (error) std::rethrow_exception(error);
}

void PackageScope::ResetGlobals() noexcept {
    // Only cleared, not deleted: modules owned by vcl::Application are already freed by
    // DoneApplication.
    sor::SysDM = nullptr;
    sor::StdDM = nullptr;
    sor::ShortCuts.reset();
    sor::ClientParams.reset();
    qv::ResetFocusAlwaysRequest();
    ril::Servintf->SetTransport(nullptr);
    vcl::SetUserInterface(nullptr);
    ril::SetSettingsStore(nullptr);
    FHost.reset();
}

}  // namespace testkit
