// The host's session with the package: what the desktop host does for the package when it starts
// and when it ends.
//
// Start, in this order:
//   1. the seams: the settings store (a file, ril::TFileSettingsStore: the config's SettingsFile,
//      or the one under the user's config folder; the lines of it that cannot be read become
//      Warnings), the user interface (the console: what the package shows or asks is written to
//      the session's console and answered as a user who declines), and the sample server over its
//      database (TSampleServer::Open of the config's DatabasePath and Reset, its session in the
//      sample's budget) as the transport of ril::Servintf;
//   2. the application object (vcl::InitApplication), then the package (mub2::InitializePackage);
//   3. the package's client parameters (mub2::InitClientParams), before any module loads, since
//      the code types format their codes as DisplayDotInCodes says while they are registered;
//   4. the data modules, owned by the application object and registered with the session's cache
//      manager in load order: the system module (mub2::TMub2SysDM, set as sor::SysDM and
//      mub2::Mub2SysDM, with the sample's session: user 1, budget 1, fiscal year 2026, working date
//      16.03.2026), the profile module (mub2::BudgetDM), the organisation module
//      (mub2::TMUB2StdDM, set as sor::StdDM and mub2::MUB2StdDM: the expense and client modules'
//      account data sets show its account store), the expense module (mub2::ExpenseDM), then the
//      client module (mub2::ClientDM, after the expense module, whose catalogue its code types are
//      registered from), then the income and source modules (mub2::IncomeDM, mub2::SourceDM,
//      whose line lookupers format codes of the client module's types), the analysis and
//      spreadsheet modules (mub2::AnalysisDM, mub2::SpreadSheetDM) and the bridge of the unified
//      analytical reports (mub2::UniAnalyticalReportsDM, not a cached module); then the manager
//      loads the cached ones.
// A step that fails ends Start: what the steps before it did is taken down again (Shutdown) and
// the error passes to the caller.
//
// Shutdown takes everything down in the reverse order: the package is unloaded while the modules
// still exist (its units leave their stores), the modules are freed, then the application object
// (when this session made it), the client parameters and shortcuts; the seams are put back as they
// were before Start. Every step runs, also when one before it raised; the first error passes to
// the caller.
//
// One session at a time per process: the package and the seams are the process's own.
#pragma once

#include <iosfwd>
#include <memory>
#include <vector>

#include "rtl/DateUtils.h"
#include "rtl/Types.h"
#include "sorpack/StdCachedDM.h"

namespace ril {
class IServerTransport;
class ISettingsStore;
}  // namespace ril
namespace vcl {
class IUserInterface;
}
namespace sample {
class TSampleServer;
}
namespace mub2 {
class TMub2SysDM;
class TBudgetDM;
class TExpenseDM;
class TMUB2StdDM;
class TClientDM;
class TIncomeDM;
class TSourceDM;
class TAnalysisDM;
class TSpreadSheetDM;
class TUniAnalyticalReportsDM;
}  // namespace mub2

namespace mub2host {

using rtl::Int64;
using rtl::Integer;
using rtl::String;

// The session of the sample: who works, in which budget and year.
inline constexpr Int64 cSampleUserID = 1;
inline constexpr Int64 cSampleBudgetID = 1;
inline constexpr Integer cSampleFinYear = 2026;
// The working date of the sample's session.
rtl::TDateTime SampleWorkDate();

struct THostConfig {
    // The sample database file; empty: TSampleServer::DefaultDatabasePath().
    String DatabasePath;
    // Build the database anew from the sample files.
    bool Reset = false;
    // The settings file; empty: ril::TFileSettingsStore::DefaultFileName().
    String SettingsFile;
};

class THostSession {
public:
    // Console: where the user interface writes what the package shows.
    explicit THostSession(std::ostream& Console);
    // Shuts down when Shutdown was not called; an error of that is dropped (call Shutdown to see it).
    ~THostSession();
    THostSession(const THostSession&) = delete;
    THostSession& operator=(const THostSession&) = delete;

    // See above. rtl::Exception when the session has been started already.
    void Start(const THostConfig& Config);
    // See above. Nothing when the session is not started.
    void Shutdown();
    bool Started() const { return FStarted; }

    // The parts of a started session (rtl::EAssertionFailed otherwise).
    sample::TSampleServer& Server() const;
    mub2::TMub2SysDM& Sys() const;
    mub2::TBudgetDM& Budget() const;
    mub2::TExpenseDM& Expense() const;
    mub2::TMUB2StdDM& Org() const;
    mub2::TClientDM& Client() const;
    mub2::TIncomeDM& Income() const;
    mub2::TSourceDM& Source() const;
    mub2::TUniAnalyticalReportsDM& Reports() const;
    sor::TCacheManager& CacheManager() { return FManager; }
    const String& SettingsFile() const { return FSettingsFile; }
    // What the last Start found amiss without failing (lines of the settings file it could not
    // read, with their numbers), in Russian; kept after Shutdown and after a failed Start.
    const std::vector<String>& Warnings() const { return FWarnings; }
    // The data modules, in load order.
    std::vector<sor::TStdCachedDM*> Modules() const;

private:
    void StartSteps(const THostConfig& Config);

    std::ostream& FConsole;
    bool FStarted = false;
    String FSettingsFile;
    std::vector<String> FWarnings;

    // What Start installed, and what was there before.
    std::shared_ptr<sample::TSampleServer> FServer;
    std::shared_ptr<ril::ISettingsStore> FPreviousSettings;
    std::shared_ptr<vcl::IUserInterface> FPreviousUI;
    std::shared_ptr<ril::IServerTransport> FPreviousTransport;
    bool FSettingsInstalled = false;
    bool FUIInstalled = false;
    bool FTransportInstalled = false;
    bool FOwnsApplication = false;
    bool FPackageLoaded = false;
    bool FClientParamsInstalled = false;

    sor::TCacheManager FManager;
    mub2::TMub2SysDM* FSys = nullptr;
    mub2::TBudgetDM* FBudget = nullptr;
    mub2::TExpenseDM* FExpense = nullptr;
    mub2::TMUB2StdDM* FOrg = nullptr;
    mub2::TClientDM* FClient = nullptr;
    mub2::TIncomeDM* FIncome = nullptr;
    mub2::TSourceDM* FSource = nullptr;
    mub2::TAnalysisDM* FAnalysis = nullptr;
    mub2::TSpreadSheetDM* FSpreadSheet = nullptr;
    mub2::TUniAnalyticalReportsDM* FReports = nullptr;
};

}  // namespace mub2host
