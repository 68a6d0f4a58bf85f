// Runs the host over a fresh sample database: one step of its scenario in a session, a step in the
// session of a test fixture, or the host's command line.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "SampleTestKit.h"
#include "mub2host/Commands.h"
#include "mub2host/HostSession.h"

namespace sampletest {

using THostStep = void (*)(mub2host::THostSession&, std::ostream&);

// The host's configuration over the database and settings file of Folder.
inline mub2host::THostConfig HostConfig(const TempFolder& Folder) {
    mub2host::THostConfig config;
    config.DatabasePath = Folder.File("sample.db");
    config.SettingsFile = Folder.File("settings.ini");
    return config;
}

// The output of Step in a started session of the host over the database and settings file of
// Folder; the session is shut down afterwards.
inline String RunHostStep(const TempFolder& Folder, THostStep Step) {
    std::ostringstream console, out;
    mub2host::THostSession session(console);
    session.Start(HostConfig(Folder));
    Step(session, out);
    session.Shutdown();
    return out.str();
}

// A test with a session of the host over a fresh sample database, started before the test and shut
// down after it.
class HostSessionTest : public testing::Test {
protected:
    void SetUp() override { Session.Start(HostConfig(Folder)); }
    void TearDown() override { Session.Shutdown(); }

    // The output of Step in the test's session.
    String RunStep(THostStep Step) {
        std::ostringstream out;
        Step(Session, out);
        return out.str();
    }

    TempFolder Folder;
    std::ostringstream Console;
    mub2host::THostSession Session{Console};
};

// A test that runs the host's command line over a fresh sample database and its settings file.
class HostCommandTest : public testing::Test {
protected:
    struct TRun {
        int Status = -1;
        String Out;
        String Err;
    };
    // The host run with Args and --db of the test's database.
    TRun Run(std::vector<String> Args) {
        Args.push_back("--db");
        Args.push_back(Folder.File("sample.db"));
        mub2host::THostConfig base;
        base.SettingsFile = Folder.File("settings.ini");
        std::ostringstream out, err;
        TRun run;
        run.Status = mub2host::RunHost(Args, out, err, base);
        run.Out = out.str();
        run.Err = err.str();
        return run;
    }

    TempFolder Folder;
};

}  // namespace sampletest
