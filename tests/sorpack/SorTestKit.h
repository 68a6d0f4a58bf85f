// Small fixtures shared by the sorpack tests: a scripted server installed behind Servintf and a system
// module installed as SysDM. The fetches the server received: ScriptedServer::Fetches.
#pragma once

#include <memory>
#include <vector>

#include "rilpack/Servintf.h"
#include "sorpack/SysDM.h"
#include "testkit/ScriptedServer.h"

namespace sortest {

using rtl::String;

// Installs a scripted server as the transport of Servintf for its lifetime.
class ServerScope {
public:
    ServerScope() : FServer(std::make_shared<testkit::ScriptedServer>()) {
        FPrevious = ril::Servintf->SetTransport(FServer);
    }
    ~ServerScope() { ril::Servintf->SetTransport(FPrevious); }
    ServerScope(const ServerScope&) = delete;
    ServerScope& operator=(const ServerScope&) = delete;

    testkit::ScriptedServer& Server() const { return *FServer; }

private:
    std::shared_ptr<testkit::ScriptedServer> FServer;
    std::shared_ptr<ril::IServerTransport> FPrevious;
};

// A system module installed as SysDM for its lifetime (not loaded: its stores stay closed unless a
// test loads them).
class SysDMScope {
public:
    SysDMScope() : FModule(vcl::Create<sor::TSysDM>(nullptr)), FPrevious(sor::SysDM) { sor::SysDM = FModule; }
    ~SysDMScope() {
        sor::SysDM = FPrevious;
        delete FModule;
    }
    SysDMScope(const SysDMScope&) = delete;
    SysDMScope& operator=(const SysDMScope&) = delete;

    sor::TSysDM& Module() const { return *FModule; }

private:
    sor::TSysDM* FModule;
    sor::TSysDM* FPrevious;
};

}  // namespace sortest
