// mub2host: the headless host of the package. It does what the desktop host does for the package
// and prints each step: installs the seams (settings store, user interface, server transport),
// makes the application object, loads the package, and takes everything down again in the reverse
// order.
#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>
#include <string_view>

#include "Mub2SorPack/core/Mub2SorPack.h"
#include "rilpack/Params.h"
#include "rilpack/Servintf.h"
#include "vcl/Dialogs.h"
#include "vcl/Forms.h"

namespace {

constexpr const char* sUsage =
    "Usage: mub2host [--help]\n"
    "\n"
    "Runs the Mub2SorPack package headless, as the desktop host runs it, and prints each step:\n"
    "  1. the settings store: a file under the user's config folder\n"
    "     ($XDG_CONFIG_HOME/mub2sorpack/settings.ini, or ~/.config/mub2sorpack/settings.ini);\n"
    "  2. the user interface: this console (messages are printed; a question is answered as a\n"
    "     user who declines);\n"
    "  3. the server transport: none yet (the embedded sample application server comes later), so\n"
    "     every server request fails with a server error;\n"
    "  4. the application object, owner of the forms and data modules;\n"
    "  5. the package loaded: InitializePackage;\n"
    "  6. the package unloaded: FinalizePackage;\n"
    "  7. the application object freed and the seams reset.\n"
    "\n"
    "Options:\n"
    "  --help   print this text and exit\n"
    "\n"
    "Exit status: 0 when every step succeeded, 1 when a step failed, 2 for a wrong command line.\n";

void Step(int Number, const std::string& Text) {
    std::cout << "[" << Number << "/7] " << Text << std::endl;
}

std::string UnitList(const std::vector<rtl::String>& Units) {
    if (Units.empty()) return "no unit has start-up work yet";
    std::string text;
    for (const auto& u : Units) text += (text.empty() ? "" : ", ") + u;
    return text;
}

// Puts every seam back to the process's default.
void ResetSeams() {
    ril::Servintf->SetTransport(nullptr);
    vcl::SetUserInterface(nullptr);
    ril::SetSettingsStore(nullptr);
}

int Run() {
    std::cout << "mub2host: the headless host of Mub2SorPack" << std::endl;

    const rtl::String settingsFile = ril::TFileSettingsStore::DefaultFileName();
    ril::SetSettingsStore(std::make_shared<ril::TFileSettingsStore>(settingsFile));
    Step(1, "settings store: " + settingsFile);

    vcl::SetUserInterface(std::make_shared<vcl::THeadlessUserInterface>(std::cout));
    Step(2, "user interface: console");

    ril::Servintf->SetTransport(nullptr);
    Step(3,
         "server transport: none - the embedded sample application server comes with a later issue, "
         "so every server request fails with a server error");

    vcl::InitApplication();
    Step(4, "application object created");

    mub2::InitializePackage();
    Step(5, "package initialised (" + UnitList(mub2::InitializedPackageUnits()) + ")");

    mub2::FinalizePackage();
    Step(6, "package finalised");

    vcl::DoneApplication();
    ResetSeams();
    Step(7, "application object freed, seams reset; done");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << sUsage;
            return 0;
        }
        std::cerr << "mub2host: unknown argument '" << arg << "' (see mub2host --help)" << std::endl;
        return 2;
    }
    try {
        return Run();
    } catch (const std::exception& e) {
        std::cerr << "mub2host: error: " << e.what() << std::endl;
        try {
            mub2::FinalizePackage();
            vcl::DoneApplication();
            ResetSeams();
        } catch (const std::exception& again) {
            std::cerr << "mub2host: error while shutting down: " << again.what() << std::endl;
        }
        return 1;
    }
}
