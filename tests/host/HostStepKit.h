// Runs one step of the host's scenario in a session over a fresh sample database.
#pragma once

#include <sstream>

#include "SampleTestKit.h"
#include "mub2host/HostSession.h"

namespace sampletest {

// The output of Step in a started session of the host over the database and settings file of
// Folder; the session is shut down afterwards.
inline String RunHostStep(const TempFolder& Folder, void (*Step)(mub2host::THostSession&, std::ostream&)) {
    std::ostringstream console, out;
    mub2host::THostSession session(console);
    mub2host::THostConfig config;
    config.DatabasePath = Folder.File("sample.db");
    config.SettingsFile = Folder.File("settings.ini");
    session.Start(config);
    Step(session, out);
    session.Shutdown();
    return out.str();
}

}  // namespace sampletest
