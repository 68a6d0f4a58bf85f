// Small fixtures shared by the sorpack tests: a scripted server installed behind Servintf, a system
// module installed as SysDM, and the reading of store fetch requests.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "rilpack/Servintf.h"
#include "sorpack/SysDM.h"
#include "testkit/ScriptedServer.h"
#include "xml/XMLDoc.h"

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

// A store fetch as the server received it.
struct Fetch {
    String Provider;
    std::map<String, String> Params;  // PARAM name -> value
};

inline std::vector<Fetch> FetchesOf(const testkit::ScriptedServer& Server) {
    std::vector<Fetch> result;
    for (const String& text : Server.RequestsOf("DATASTORE", "fetch")) {
        const xml::TXMLDocument doc = xml::TXMLDocument::Parse(text);
        const xml::TXMLElement root = doc.DocumentElement();
        Fetch f;
        f.Provider = root.GetAttribute("provider");
        for (const xml::TXMLElement& p : root.ChildElements("PARAM"))
            f.Params[p.GetAttribute("name")] = p.GetAttribute("value");
        result.push_back(std::move(f));
    }
    return result;
}

inline std::vector<String> ProvidersOf(const std::vector<Fetch>& Fetches) {
    std::vector<String> result;
    for (const Fetch& f : Fetches) result.push_back(f.Provider);
    return result;
}

}  // namespace sortest
