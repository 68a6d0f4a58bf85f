#include "mub2host/HostSession.h"

#include <exception>
#include <ostream>

#include "Mub2SorPack/core/Analysis_DM.h"
#include "Mub2SorPack/core/Budget_DM.h"
#include "Mub2SorPack/core/Client_DM.h"
#include "Mub2SorPack/core/Expense_DM.h"
#include "Mub2SorPack/core/Income_DM.h"
#include "Mub2SorPack/core/MUB2Std_DM.h"
#include "Mub2SorPack/core/Mub2Client_Params.h"
#include "Mub2SorPack/core/Mub2SorPack.h"
#include "Mub2SorPack/core/Mub2Sys_DM.h"
#include "Mub2SorPack/core/Source_DM.h"
#include "Mub2SorPack/core/SpreadSheet_DM.h"
#include "Mub2SorPack/core/UniAnalyticalReports_DM.h"
#include "mub2host/Console.h"
#include "rilpack/Params.h"
#include "rilpack/Servintf.h"
#include "rtl/DateUtils.h"
#include "sample_server/EchoText.h"
#include "sample_server/SampleServer.h"
#include "sorpack/ClientParams.h"
#include "sorpack/StdDM.h"
#include "sorpack/SysDM.h"
#include "vcl/Dialogs.h"
#include "vcl/Forms.h"

namespace mub2host {

namespace {

// Runs one step of the shutdown; its error is kept when it is the first.
template <class F>
void ShutdownStep(std::exception_ptr& First, F&& Step) {
    try {
        Step();
    } catch (...) {
        if (!First) First = std::current_exception();
    }
}

}  // namespace

rtl::TDateTime SampleWorkDate() {
    return rtl::EncodeDate(2026, 3, 16);
}

THostSession::THostSession(std::ostream& Console) : FConsole(Console) {}

THostSession::~THostSession() {
    try {
        Shutdown();
    } catch (...) {
        // Dropped, as the destructor cannot raise; Shutdown reports it to a caller that asks.
    }
}

void THostSession::Start(const THostConfig& Config) {
    if (FStarted) throw rtl::Exception("Сеанс хоста уже начат");
    FStarted = true;
    FWarnings.clear();
    try {
        StartSteps(Config);
    } catch (...) {
        try {
            Shutdown();
        } catch (...) {
            // The error of the start is the one to report.
        }
        throw;
    }
}

void THostSession::StartSteps(const THostConfig& Config) {
    // 1. The seams.
    FSettingsFile =
        Config.SettingsFile.empty() ? ril::TFileSettingsStore::DefaultFileName() : Config.SettingsFile;
    const auto settings = std::make_shared<ril::TFileSettingsStore>(FSettingsFile);
    for (const ril::TFileSettingsStore::TUnreadLine& line : settings->UnreadLines())
        FWarnings.push_back("файл настроек «" + FSettingsFile + "», строка " + rtl::IntToStr(line.Number) +
                            ": «" + sample::EchoText(line.Text) + "» не прочитана (" + line.Reason +
                            "); строка оставлена в файле как есть");
    FPreviousSettings = ril::SetSettingsStore(settings);
    FSettingsInstalled = true;
    FPreviousUI = vcl::SetUserInterface(std::make_shared<TConsoleUserInterface>(FConsole));
    FUIInstalled = true;
    FServer = sample::TSampleServer::Open(Config.DatabasePath, Config.Reset);
    // The user logs in to the sample's budget.
    FServer->SetSessionBudgetID(cSampleBudgetID);
    FServer->SetSessionUserID(cSampleUserID);
    FPreviousTransport = ril::Servintf->SetTransport(FServer);
    FTransportInstalled = true;

    // 2. The application object and the package.
    if (!vcl::Application) {
        vcl::InitApplication();
        FOwnsApplication = true;
    }
    mub2::InitializePackage();
    FPackageLoaded = true;

    // 3. The client parameters, before any module loads.
    mub2::InitClientParams();
    FClientParamsInstalled = true;

    // 4. The data modules, in load order. The system module comes first: the expense module's Init
    // reads the current budget and fiscal year from it.
    FSys = vcl::Create<mub2::TMub2SysDM>(vcl::Application);
    sor::SysDM = FSys;
    mub2::Mub2SysDM = FSys;
    FSys->SetUserID(cSampleUserID);
    FSys->SetCurBudgetID(cSampleBudgetID);
    FSys->SetFinYear(cSampleFinYear);
    FSys->SetCurDate(SampleWorkDate());
    // The profile module before the expense module: the expense module's CacheLoaded builds the
    // value lookuper of its line profile from the profile catalogue.
    FBudget = vcl::Create<mub2::TBudgetDM>(vcl::Application);
    mub2::BudgetDM = FBudget;
    // The organisation module before the expense module: the expense module's account data set is
    // made over the organisation module's account store, which loads first.
    FOrg = vcl::Create<mub2::TMUB2StdDM>(vcl::Application);
    sor::StdDM = FOrg;
    mub2::MUB2StdDM = FOrg;
    FExpense = vcl::Create<mub2::TExpenseDM>(vcl::Application);
    mub2::ExpenseDM = FExpense;
    // The client module after the expense module: its CacheLoaded registers code types from the
    // expense module's catalogue.
    FClient = vcl::Create<mub2::TClientDM>(vcl::Application);
    mub2::ClientDM = FClient;

    FManager.RegisterModule(*FSys);
    FManager.RegisterModule(*FBudget);
    FManager.RegisterModule(*FOrg);
    FManager.RegisterModule(*FExpense);
    // The income and source modules after the profile module, whose INCOME_LINE and SOURCE_LINE
    // profiles their lookupers show, and after the client module, whose code types (KD, KDT, KI...)
    // those profiles' code coordinates are formatted with.
    FIncome = vcl::Create<mub2::TIncomeDM>(vcl::Application);
    mub2::IncomeDM = FIncome;
    FSource = vcl::Create<mub2::TSourceDM>(vcl::Application);
    mub2::SourceDM = FSource;

    FManager.RegisterModule(*FClient);
    FManager.RegisterModule(*FIncome);
    FManager.RegisterModule(*FSource);
    // The report modules: the analysis and spreadsheet catalogues, and the bridge of the unified
    // analytical reports (no cached stores; it does nothing until it is given a client object).
    FAnalysis = vcl::Create<mub2::TAnalysisDM>(vcl::Application);
    mub2::AnalysisDM = FAnalysis;
    FSpreadSheet = vcl::Create<mub2::TSpreadSheetDM>(vcl::Application);
    mub2::SpreadSheetDM = FSpreadSheet;
    FReports = vcl::Create<mub2::TUniAnalyticalReportsDM>(vcl::Application);
    mub2::UniAnalyticalReportsDM = FReports;
    FManager.RegisterModule(*FAnalysis);
    FManager.RegisterModule(*FSpreadSheet);
    FManager.Load();
}

void THostSession::Shutdown() {
    if (!FStarted) return;
    FStarted = false;
    std::exception_ptr error;
    if (FPackageLoaded) {
        FPackageLoaded = false;
        ShutdownStep(error, [] { mub2::FinalizePackage(); });
    }
    ShutdownStep(error, [this] { vcl::FreeAndNil(FReports); });
    ShutdownStep(error, [this] { vcl::FreeAndNil(FSpreadSheet); });
    ShutdownStep(error, [this] { vcl::FreeAndNil(FAnalysis); });
    ShutdownStep(error, [this] { vcl::FreeAndNil(FSource); });
    ShutdownStep(error, [this] { vcl::FreeAndNil(FIncome); });
    ShutdownStep(error, [this] { vcl::FreeAndNil(FClient); });
    ShutdownStep(error, [this] { vcl::FreeAndNil(FExpense); });
    ShutdownStep(error, [this] { vcl::FreeAndNil(FOrg); });
    ShutdownStep(error, [this] { vcl::FreeAndNil(FBudget); });
    ShutdownStep(error, [this] { vcl::FreeAndNil(FSys); });
    // A freed module resets its globals; these are set here all the same, as the host set them.
    mub2::UniAnalyticalReportsDM = nullptr;
    mub2::SpreadSheetDM = nullptr;
    mub2::AnalysisDM = nullptr;
    mub2::SourceDM = nullptr;
    mub2::IncomeDM = nullptr;
    mub2::ClientDM = nullptr;
    mub2::ExpenseDM = nullptr;
    mub2::MUB2StdDM = nullptr;
    sor::StdDM = nullptr;
    mub2::BudgetDM = nullptr;
    mub2::Mub2SysDM = nullptr;
    sor::SysDM = nullptr;
    if (FOwnsApplication) {
        FOwnsApplication = false;
        ShutdownStep(error, [] { vcl::DoneApplication(); });
    }
    if (FClientParamsInstalled) {
        FClientParamsInstalled = false;
        ShutdownStep(error, [] {
            sor::ShortCuts.reset();
            sor::ClientParams.reset();
        });
    }
    if (FTransportInstalled) {
        FTransportInstalled = false;
        ril::Servintf->SetTransport(std::move(FPreviousTransport));
    }
    FPreviousTransport.reset();
    FServer.reset();
    if (FUIInstalled) {
        FUIInstalled = false;
        vcl::SetUserInterface(std::move(FPreviousUI));
    }
    FPreviousUI.reset();
    if (FSettingsInstalled) {
        FSettingsInstalled = false;
        ril::SetSettingsStore(std::move(FPreviousSettings));
    }
    FPreviousSettings.reset();
    if (error) std::rethrow_exception(error);
}

sample::TSampleServer& THostSession::Server() const {
    rtl::Assert(FStarted && FServer, "Сеанс хоста не начат");
    return *FServer;
}

mub2::TMub2SysDM& THostSession::Sys() const {
    rtl::Assert(FStarted && FSys, "Сеанс хоста не начат");
    return *FSys;
}

mub2::TBudgetDM& THostSession::Budget() const {
    rtl::Assert(FStarted && FBudget, "Сеанс хоста не начат");
    return *FBudget;
}

mub2::TExpenseDM& THostSession::Expense() const {
    rtl::Assert(FStarted && FExpense, "Сеанс хоста не начат");
    return *FExpense;
}

mub2::TMUB2StdDM& THostSession::Org() const {
    rtl::Assert(FStarted && FOrg, "The host session is not started");
    return *FOrg;
}

mub2::TClientDM& THostSession::Client() const {
    rtl::Assert(FStarted && FClient, "The host session is not started");
    return *FClient;
}

mub2::TIncomeDM& THostSession::Income() const {
    rtl::Assert(FStarted && FIncome, "Сеанс хоста не начат");
    return *FIncome;
}

mub2::TSourceDM& THostSession::Source() const {
    rtl::Assert(FStarted && FSource, "Сеанс хоста не начат");
    return *FSource;
}

mub2::TUniAnalyticalReportsDM& THostSession::Reports() const {
    rtl::Assert(FStarted && FReports, "Сеанс хоста не начат");
    return *FReports;
}

std::vector<sor::TStdCachedDM*> THostSession::Modules() const {
    std::vector<sor::TStdCachedDM*> modules;
    if (FSys) modules.push_back(FSys);
    if (FBudget) modules.push_back(FBudget);
    if (FOrg) modules.push_back(FOrg);
    if (FExpense) modules.push_back(FExpense);
    if (FClient) modules.push_back(FClient);
    if (FIncome) modules.push_back(FIncome);
    if (FSource) modules.push_back(FSource);
    if (FAnalysis) modules.push_back(FAnalysis);
    if (FSpreadSheet) modules.push_back(FSpreadSheet);
    return modules;
}

}  // namespace mub2host
