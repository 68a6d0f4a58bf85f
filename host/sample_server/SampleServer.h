// The host's embedded application server: an IServerTransport that answers the client's requests
// from a SQLite database of sample data (a municipality's budget for one fiscal year).
//
// The database. Open(Path, Reset, SqlFolder) opens the database file at Path; when there is none
// (or an empty file), or Reset is set, it is built anew from the *.sql files of SqlFolder, run in
// name order in one transaction. The new database is built in a file of its own beside Path and put
// in Path's place only when every script has run, so a failed build leaves what was there before.
// The database keeps a fingerprint of the files it was built from (in its table SAMPLE_INFO):
//  - a database built from other files than SqlFolder holds now (the sample data changed since) is
//    refused with a message that asks for a reset rather than served with tables that the
//    providers may no longer find;
//  - a file that is no sample database (no SQLite database, or one without SAMPLE_INFO) is
//    refused, and Reset does not replace it: it is someone else's file;
//  - a database another process is writing is refused as busy ("занята другим процессом, повторите
//    позже"), and so is its reset; every other failure of SQLite is reported as what it is
//    (SampleDatabase.h), without advice to reset.
// Changes that requests make are committed to the file, so they are there the next time it is
// opened.
//
// The default database is the user's, one file per set of sample files (its name carries their
// fingerprint), so that hosts built from different sample data (two checkouts on different
// commits) each keep their own. The sample files are found from the running program's location
// (FindSqlFolder), so a build tree or an installation that is moved still finds its own.
//
// Requests (rilpack/Servintf.h). Each request is parsed as XML and dispatched by its root element's
// name and its "action" attribute (both exact) to a handler; each handler runs in one transaction
// that is committed when it answers and rolled back when it fails, so a failed request changes
// nothing. The server itself handles:
//     DATASTORE fetch   store fetches (SampleProviders.h)
//     EXPBUDGETTREE get_children   recipients of an estimate (EstimateTreeHandler.h)
//     BUDGETLINE check_bring_lim_ass, check_can_disable_lim, BUDGLOG check_budget_voted
//                                  budget-line checks (BudgetLineCheckHandlers.h)
//     TASK (no action)             the expense budget editor's save task (BudgetChangeHandler.h)
// and further handlers are registered with RegisterHandler. Text that is no XML, an element or
// action without a handler, and every failure of a handler are answered in the error form
// <ERROR code=".." message=".."/> (codes in SampleDatabase.h), which Servintf raises as ENError;
// Send never raises.
//
// One server serves one thread: the client's requests come from its user-interface thread.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <utility>

#include "rilpack/Servintf.h"
#include "sample_server/SampleDatabase.h"
#include "sample_server/SampleProviders.h"

namespace sample {

class TSampleServer : public ril::IServerTransport {
public:
    // Answers the request (the parsed root element) with the answer text, or raises
    // ESampleServerError (or any exception) to answer an error. The database is inside the
    // request's transaction.
    using TRequestHandler = std::function<String(const xml::TXMLElement& Request, TSampleDatabase& Database)>;

    // Opens (or, when missing or empty or when Reset is set, builds) the database; see above. An
    // empty Path is DefaultDatabasePath(SqlFolder); the folder of Path is made when missing. Raises
    // rtl::Exception with the reason when the database cannot be built or opened, is no sample
    // database, was built from other sample files, or is busy. BusyTimeoutMs: how long the
    // database waits for another process's lock.
    static std::shared_ptr<TSampleServer> Open(
        const String& Path, bool Reset, const String& SqlFolder = DefaultSqlFolder(),
        Integer BusyTimeoutMs = TSampleDatabase::cDefaultBusyTimeoutMs);

    // The sample database of the user for the sample files of SqlFolder:
    // $XDG_DATA_HOME/mub2sorpack/sample-FINGERPRINT.db (FINGERPRINT: 16 hexadecimal digits of the
    // files' names and texts; "sample.db" when the folder has no sample files), or the same below
    // ~/.local/share when XDG_DATA_HOME is unset, empty or not absolute (ril::XdgUserFolder).
    static String DefaultDatabasePath(const String& SqlFolder = DefaultSqlFolder());
    // The folder of the sample's SQL files for a program in ProgramFolder: the first of
    // ProgramFolder/../share/mub2sorpack/sample (the layout of the build tree, where the build
    // copies them, and of an installed tree: PREFIX/bin and PREFIX/share) and
    // InstallPrefix/share/mub2sorpack/sample that holds a *.sql file; when neither does, the first
    // of them (an empty ProgramFolder or InstallPrefix gives no place).
    static String FindSqlFolder(const String& ProgramFolder, const String& InstallPrefix);
    // FindSqlFolder of the running program's folder and of the prefix the build installs to.
    static String DefaultSqlFolder();

    ~TSampleServer() override;
    TSampleServer(const TSampleServer&) = delete;
    TSampleServer& operator=(const TSampleServer&) = delete;

    String Send(const String& Request) override;

    // Adds the handler of an element and action; EAssertionFailed when there is one already.
    void RegisterHandler(const String& Element, const String& Action, TRequestHandler Handler);
    bool HasHandler(const String& Element, const String& Action) const;

    const String& DatabasePath() const { return FDatabase->Path(); }
    // True when this Open built the database (it was missing, or Reset was asked for).
    bool Created() const { return FCreated; }
    TSampleDatabase& Database() const { return *FDatabase; }

    // The error answer text.
    static String ErrorAnswer(Integer Code, const String& Message);

    // The budget of the session, which the requests that name none are about (as a real server
    // knows its user's session): set by the host as the user logs in; 0 (none) until then.
    Int64 SessionBudgetID() const { return FSessionBudgetID; }
    void SetSessionBudgetID(Int64 Value) { FSessionBudgetID = Value; }
    // The user of the session (set by the host as the user logs in; 0 until then): the requests
    // that keep a user's own values (ProfileRequests.h) and the SYSPARAMS fetches are about them.
    Int64 SessionUserID() const { return FFetcher.SessionUserID(); }
    void SetSessionUserID(Int64 Value) { FFetcher.SetSessionUserID(Value); }

private:
    TSampleServer(std::unique_ptr<TSampleDatabase> Database, bool Created);
    String Dispatch(const String& Request);

    std::unique_ptr<TSampleDatabase> FDatabase;
    TSampleFetcher FFetcher;
    bool FCreated;
    Int64 FSessionBudgetID = 0;
    std::map<std::pair<String, String>, TRequestHandler> FHandlers;
};

}  // namespace sample
