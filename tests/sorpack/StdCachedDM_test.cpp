/*
 * Checks how a cache manager loads data modules, by running small modules against a scripted
 * server and comparing the event log and the list of fetches. A load calls a module's Init, which
 * sets the store parameters, then fetches the stores that have a provider, opens the data sets
 * over them and ends with CacheLoaded. A repeated load fetches just the stores whose rows no
 * longer fit. Init reads the global sor::SysDM, so a system module has to be installed before a
 * module is loaded. The last two tests check the helpers that build stores and fields, without a
 * manager.
 */
#include "sorpack/StdCachedDM.h"

#include <gtest/gtest.h>

#include "SorTestKit.h"
#include "rilpack/NDataSet.h"
#include "rtl/SysUtils.h"
#include "vcl/Builder.h"

namespace {

using rtl::String;

using TLog = std::vector<String>;

// A cached module with three stores: KFSR (BUDGET_ID set by Init), Estimate (FINYEAR set by Init,
// its BUDGET_ID left alone) and RepFields, which has no provider.
class TTestDM : public sor::TStdCachedDM {
public:
    // The log is borrowed, not owned, and may be null. The fixture's log outlives the modules,
    // which are locals of the test bodies.
    TTestDM(vcl::TComponent* AOwner, String Tag, TLog* Log)
        : TStdCachedDM(AOwner), FTag(std::move(Tag)), FLog(Log) {}

    // Set by ReadResource, which passes the builder the address of each pointer. The module is the
    // owner of the stores, so these are not to be deleted.
    ril::TNDataStore* KFSR = nullptr;
    ril::TNDataStore* Estimate = nullptr;
    ril::TNDataStore* RepFields = nullptr;

    // Switches with which a test makes the two hooks below answer yes for one particular store.
    bool RefetchKFSR = false;
    bool AlterVersionEstimate = false;
    String FailInCacheLoaded;
    // What CacheLoaded found through the manager, by name.
    std::vector<String> FindInCacheLoaded;
    // Holds what the latest CacheLoaded found, in the order of the names asked for; a name without
    // a store gives a null entry.
    std::vector<ril::TNDataStore*> Found;

    // Runs on every load, also on a repeated one. A changed budget or year thus reaches the
    // parameters before it is decided which stores to fetch. Estimate's BUDGET_ID is deliberately
    // not set here, so a value given to it from outside survives.
    void Init(sor::TCacheManager& Manager) override {
        TStdCachedDM::Init(Manager);
        Log("Init");
        KFSR->Params().ParamByName("BUDGET_ID").SetAsInt64(Manager.CurBudgetID());
        Estimate->Params().ParamByName("FINYEAR").SetAsInt64(sor::SysDM->FinYear());
    }
    // The row counts in the log line show that the fetches were finished by now. The failure is
    // raised last, after the line is logged, so that a test can tell that the method was reached.
    void CacheLoaded(sor::TCacheManager& Manager) override {
        TStdCachedDM::CacheLoaded(Manager);
        Log("CacheLoaded KFSR=" + rtl::IntToStr(KFSR->RowCount()) + " Estimate=" +
            rtl::IntToStr(Estimate->RowCount()) + " RepFields active=" + (RepFields->Active() ? "1" : "0"));
        Found.clear();
        for (const String& name : FindInCacheLoaded) Found.push_back(Manager.FindStore(name));
        if (!FailInCacheLoaded.empty()) throw rtl::Exception(FailInCacheLoaded);
    }
    // The base class's yes is kept: the switch can add a refetch but cannot suppress one.
    bool NeedRefetch(ril::TNDataStore* Store) override {
        return TStdCachedDM::NeedRefetch(Store) || (Store == KFSR && RefetchKFSR);
    }
    bool StoreServerAlterVersion(ril::TNDataStore* Store) override {
        return TStdCachedDM::StoreServerAlterVersion(Store) || (Store == Estimate && AlterVersionEstimate);
    }

protected:
    void ReadResource() override {
        vcl::TBuilder b(*this);
        // Captures the module and no local variable, so the handler stays valid after ReadResource
        // has returned.
        auto logFetch = [this](ril::TNDataStore* s) { Log("fetch " + s->Name()); };
        b.Create<ril::TNDataStore>(this, nullptr, "KFSR", &KFSR, [&](ril::TNDataStore& s) {
            sor::SetupCachedStore(s, "KFSR");
            s.AddFieldDef("CODE", ril::ndtString, 15);
            s.Params().Add("BUDGET_ID", ril::ndtLargeInt);
            s.OnBeforeFetch = logFetch;
        });
        b.Create<ril::TNDataStore>(this, nullptr, "Estimate", &Estimate, [&](ril::TNDataStore& s) {
            sor::SetupCachedStore(s, "ESTIMATE");
            s.Params().Add("BUDGET_ID", ril::ndtLargeInt);
            s.Params().Add("FINYEAR", ril::ndtLargeInt);
            s.OnBeforeFetch = logFetch;
        });
        // Without SetupCachedStore this store gets no provider. It has the fetch handler all the
        // same, so a fetch of it would show up in the log.
        b.Create<ril::TNDataStore>(this, nullptr, "RepFields", &RepFields, [&](ril::TNDataStore& s) {
            s.AddFieldDef("NAME", ril::ndtString, 50);
            s.OnBeforeFetch = logFetch;
        });
    }

private:
    void Log(const String& Line) {
        if (FLog) FLog->push_back(FTag + ": " + Line);
    }
    String FTag;
    TLog* FLog;
};

class CacheManagerTest : public ::testing::Test {
protected:
    // Init copies these two numbers into the store parameters, so they must be set before a test
    // loads its module. The two KFSR rows and the one ESTIMATE row are the counts that the
    // CacheLoaded lines repeat.
    void SetUp() override {
        Sys.Module().SetCurBudgetID(77);
        Sys.Module().SetFinYear(2024);
        Server()
            .Provider("KFSR")
            .AddRow({{"ID", "1"}, {"VERSION", "1"}, {"CODE", "0102"}})
            .AddRow({{"ID", "2"}, {"VERSION", "1"}, {"CODE", "0103"}});
        Server().Provider("ESTIMATE").AddRow({{"ID", "10"}, {"VERSION", "3"}});
    }
    // A request the server did not expect fails the test here, even when its own checks passed. A
    // test that fetches from a further provider must script it first, as is done for OWN and
    // ESTKIND.
    void TearDown() override { EXPECT_TRUE(Server().Unexpected().empty()); }

    testkit::ScriptedServer& Server() { return Net.Server(); }
    std::unique_ptr<TTestDM> Make(const String& Tag) {
        return std::unique_ptr<TTestDM>(vcl::Create<TTestDM>(nullptr, Tag, &Log));
    }

    // Members are destroyed in reverse order, after the modules and managers of the test body. The
    // server and the system module are therefore still in place while those go away.
    sortest::ServerScope Net;
    sortest::SysDMScope Sys;
    TLog Log;
};

TEST_F(CacheManagerTest, LoadRunsInitThenFetchesWithItsParametersThenCacheLoaded) {
    auto dm = Make("A");
    sor::TCacheManager manager;
    // Loading also registers the module, as the check of its CacheManager at the end shows.
    manager.LoadModule(*dm);

    EXPECT_EQ(Log, (TLog{"A: Init", "A: fetch KFSR", "A: fetch Estimate",
                         "A: CacheLoaded KFSR=2 Estimate=1 RepFields active=0"}));
    const auto fetches = Server().Fetches();
    // An ASSERT, because the lines below index the fetches and would read past the end if one were
    // missing.
    ASSERT_EQ(Server().FetchedProviders(), (std::vector<String>{"KFSR", "ESTIMATE"}));
    EXPECT_EQ(fetches[0].Params.at("BUDGET_ID"), "77");
    EXPECT_EQ(fetches[1].Params.at("FINYEAR"), "2024");
    // Init leaves this parameter alone, so it reaches the server empty instead of with budget 77.
    EXPECT_EQ(fetches[1].Params.at("BUDGET_ID"), "");
    EXPECT_EQ(dm->CacheManager(), &manager);
}

TEST_F(CacheManagerTest, LoadTakesTheModulesInRegistrationOrderEachCompletely) {
    auto a = Make("A");
    auto b = Make("B");
    sor::TCacheManager manager;
    manager.RegisterModule(*b);
    manager.RegisterModule(*a);
    // The repeated registration neither adds an entry nor moves the module: B stays first and the
    // count stays at two.
    manager.RegisterModule(*b);  // once only
    ASSERT_EQ(manager.ModuleCount(), 2);
    manager.Load();

    ASSERT_EQ(Log.size(), 8u);
    EXPECT_EQ(Log[0], "B: Init");
    EXPECT_TRUE(rtl::StartsStr("B: CacheLoaded", Log[3]));
    EXPECT_EQ(Log[4], "A: Init");
    EXPECT_TRUE(rtl::StartsStr("A: CacheLoaded", Log[7]));
}

TEST_F(CacheManagerTest, AFailedFetchEndsTheLoadWithTheServerError) {
    // The error is on the second store, so the KFSR fetch still succeeds before the load breaks
    // off.
    Server().SetProviderError("ESTIMATE", 2529, "Нет доступа");
    auto a = Make("A");
    auto b = Make("B");
    sor::TCacheManager manager;
    manager.RegisterModule(*a);
    manager.RegisterModule(*b);
    try {
        manager.Load();
        FAIL() << "no error";
    } catch (const ril::ENError& e) {
        EXPECT_EQ(e.Code(), 2529);
        EXPECT_TRUE(rtl::StartsStr("Нет доступа", e.Message())) << e.Message();
    }
    // CacheLoaded of A is missing, since its stores are not complete, and B has not even been
    // initialised.
    EXPECT_EQ(Log, (TLog{"A: Init", "A: fetch KFSR", "A: fetch Estimate"}));
    // A module whose fetch failed is not searched.
    EXPECT_EQ(manager.FindStore("KFSR"), nullptr);
}

TEST_F(CacheManagerTest, AnErrorOfCacheLoadedPassesToTheCallerAndStopsTheLoad) {
    auto a = Make("A");
    auto b = Make("B");
    // Raised by the module itself and not by the server, so it must arrive with its text
    // unchanged.
    a->FailInCacheLoaded = "Классификатор KFSR уже зарегистрирован";
    sor::TCacheManager manager;
    manager.RegisterModule(*a);
    manager.RegisterModule(*b);
    try {
        manager.Load();
        FAIL() << "no error";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "Классификатор KFSR уже зарегистрирован");
    }
    // All fetches of A were done; the load stops at its CacheLoaded, and B does not get as far as
    // Init.
    EXPECT_EQ(Log.back(), "A: CacheLoaded KFSR=2 Estimate=1 RepFields active=0");
    EXPECT_EQ(std::count_if(Log.begin(), Log.end(), [](const String& l) { return rtl::StartsStr("B:", l); }),
              0);
}

// The second load of a module: which loaded stores are fetched again.
struct RefetchCase {
    const char* Name;
    // Run between the two loads, on the module and on the system module whose values Init reads.
    std::function<void(TTestDM&, sor::TSysDM&)> Change;
    // The providers asked after the first load, in order, including a fetch that Change itself
    // causes.
    std::vector<String> Fetched;
};

// GoogleTest finds this function through the type's namespace. Without it a failing case would be
// printed as raw bytes.
void PrintTo(const RefetchCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class RefetchRuleTest : public CacheManagerTest, public ::testing::WithParamInterface<RefetchCase> {};

TEST_P(RefetchRuleTest, SecondLoad) {
    auto dm = Make("A");
    sor::TCacheManager manager;
    manager.LoadModule(*dm);
    // Drops the requests of the first load. This must come before Change, whose own fetches are
    // meant to count.
    Server().ClearRequests();
    GetParam().Change(*dm, Sys.Module());
    Log.clear();
    manager.LoadModule(*dm);

    EXPECT_EQ(Server().FetchedProviders(), GetParam().Fetched);
    // Init and CacheLoaded run on every load, even when no store is fetched between them.
    EXPECT_EQ(Log.front(), "A: Init");
    EXPECT_EQ(Log.back(), "A: CacheLoaded KFSR=2 Estimate=1 RepFields active=0");
}

// With the budget changed from 77 to 78, KFSR alone is fetched, because Init does not pass the
// budget to Estimate. In ParameterChangedOutside, Estimate's BUDGET_ID goes from empty to 5, which
// Init does not overwrite, so that store differs from its last fetch. The case names become part
// of the test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefetchRuleTest,
    ::testing::Values(
        RefetchCase{"NothingChanged", [](TTestDM&, sor::TSysDM&) {}, {}},
        RefetchCase{"NeedRefetch", [](TTestDM& dm, sor::TSysDM&) { dm.RefetchKFSR = true; }, {"KFSR"}},
        RefetchCase{"ServerAltersVersion",
                    [](TTestDM& dm, sor::TSysDM&) { dm.AlterVersionEstimate = true; },
                    {"ESTIMATE"}},
        RefetchCase{"BudgetChanged", [](TTestDM&, sor::TSysDM& sys) { sys.SetCurBudgetID(78); }, {"KFSR"}},
        RefetchCase{
            "ParameterChangedOutside",
            [](TTestDM& dm, sor::TSysDM&) { dm.Estimate->Params().ParamByName("BUDGET_ID").SetAsInt64(5); },
            {"ESTIMATE"}},
        RefetchCase{
            "ClosedMeanwhile", [](TTestDM& dm, sor::TSysDM&) { dm.KFSR->SetActive(false); }, {"KFSR"}},
        RefetchCase{"ReopenedOutsideWithTheSameParameters",
                    [](TTestDM& dm, sor::TSysDM&) {
                        // Reopening fetches KFSR by itself, and that is the one fetch expected.
                        // The following load finds the store open with the parameters it needs and
                        // does not ask again.
                        dm.KFSR->SetActive(false);
                        dm.KFSR->SetActive(true);
                    },
                    {"KFSR"}}),
    [](const ::testing::TestParamInfo<RefetchCase>& info) { return String(info.param.Name); });

TEST_F(CacheManagerTest, AStoreOpenedBeforeTheFirstLoadIsFetchedAgainWithTheParametersOfInit) {
    auto dm = Make("A");
    // Opening the store fetches at once, before Init has run, so the first request goes out with
    // an empty budget. The load then sets 77, and the rows fetched without it must not be kept.
    dm->KFSR->SetActive(true);
    sor::TCacheManager manager;
    manager.LoadModule(*dm);
    const auto fetches = Server().Fetches();
    ASSERT_EQ(Server().FetchedProviders(), (std::vector<String>{"KFSR", "KFSR", "ESTIMATE"}));
    EXPECT_EQ(fetches[0].Params.at("BUDGET_ID"), "");
    EXPECT_EQ(fetches[1].Params.at("BUDGET_ID"), "77");
}

// What a store was last fetched with may change only when a fetch succeeds. If the failed attempt
// for budget 78 counted, the next load would see 78 unchanged and keep showing the rows of budget
// 77.
TEST_F(CacheManagerTest, AFailedRefetchIsTriedAgainAtTheNextLoad) {
    auto dm = Make("A");
    sor::TCacheManager manager;
    manager.LoadModule(*dm);
    Sys.Module().SetCurBudgetID(78);
    Server().SetProviderError("KFSR", 1, "сбой");
    EXPECT_THROW(manager.LoadModule(*dm), ril::ENError);
    // The rows of budget 77 are still there; the next load asks for budget 78 again.
    Server().RemoveProvider("KFSR");
    Server().Provider("KFSR").AddRow({{"ID", "5"}, {"VERSION", "1"}, {"CODE", "0104"}});
    Server().ClearRequests();
    manager.LoadModule(*dm);
    const auto fetches = Server().Fetches();
    ASSERT_EQ(Server().FetchedProviders(), (std::vector<String>{"KFSR"}));
    EXPECT_EQ(fetches[0].Params.at("BUDGET_ID"), "78");
    // One row instead of two: the new rows have replaced the old ones.
    EXPECT_EQ(dm->KFSR->RowCount(), 1);
}

// The search makes two passes: component names in all loaded modules first, then provider names.
// Within a pass the module loaded first wins, and within a module the store declared first.
TEST_F(CacheManagerTest, FindStoreMatchesComponentNamesThenProvidersFirstLoadedFirst) {
    auto a = Make("A");
    auto b = Make("B");
    auto c = Make("C");
    // b's Estimate store is named after a's provider KFSR; c is registered but never loaded.
    b->Estimate->SetName("Kfsr2");
    b->Estimate->SetProviderName("KFSR");
    b->KFSR->SetName("Budget_KFSR");
    sor::TCacheManager manager;
    // B is loaded before A, against the order in which they were made, so that load order is what
    // decides.
    manager.LoadModule(*b);
    manager.LoadModule(*a);
    manager.RegisterModule(*c);

    struct Case {
        const char* Name;
        ril::TNDataStore* Expected;
    };
    // The empty name must find nothing, although RepFields is a store without a provider and could
    // match an empty provider name.
    const Case cases[] = {
        {"KFSR", a->KFSR},            // component name of a beats the providers of b, loaded first
        {"kfsr", a->KFSR},            // ASCII case ignored
        {"KFSR2", b->Estimate},       // component name
        {"BUDGET_KFSR", b->KFSR},     //
        {"ESTIMATE", a->Estimate},    // component name of a ("Estimate")
        {"REPFIELDS", b->RepFields},  // b was loaded first
        {"NOSUCH", nullptr},         {"", nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        EXPECT_EQ(manager.FindStore(k.Name), k.Expected) << k.Name;
    }

    // Provider names: b loaded first; within b the first store declared.
    a->KFSR->SetName("A_KFSR");
    a->Estimate->SetName("A_Estimate");
    EXPECT_EQ(manager.FindStore("KFSR"), b->KFSR);
    EXPECT_EQ(manager.FindStore("estimate"), a->Estimate);
}

// A module becomes searchable after its fetches but before its CacheLoaded, which can thus look up
// its own stores through the manager. RepFields is found too, although it was not opened.
TEST_F(CacheManagerTest, AModuleFindsItsOwnStoresInCacheLoaded) {
    auto a = Make("A");
    a->FindInCacheLoaded = {"REPFIELDS", "ESTIMATE"};
    sor::TCacheManager manager;
    manager.LoadModule(*a);
    EXPECT_EQ(a->Found, (std::vector<ril::TNDataStore*>{a->RepFields, a->Estimate}));
}

TEST_F(CacheManagerTest, TheBudgetIdIsTheSystemModules) {
    sor::TCacheManager manager;
    EXPECT_EQ(manager.CurBudgetID(), 77);
    // A number beyond 32 bits, which would come back changed if the id passed through a 32-bit
    // integer.
    Sys.Module().SetCurBudgetID(1234567890123);
    EXPECT_EQ(manager.CurBudgetID(), 1234567890123);
    // The pointer is set to null for one call and then put back. EXPECT_THROW lets the test run on
    // after a failure, so the module is restored in either case.
    sor::TSysDM* saved = sor::SysDM;
    sor::SysDM = nullptr;
    EXPECT_THROW(manager.CurBudgetID(), rtl::EAssertionFailed);
    sor::SysDM = saved;
}

TEST_F(CacheManagerTest, AFreedModuleLeavesItsManager) {
    auto a = Make("A");
    auto b = Make("B");
    sor::TCacheManager manager;
    manager.LoadModule(*a);
    manager.LoadModule(*b);
    ASSERT_EQ(manager.FindStore("KFSR"), a->KFSR);

    // release() gives up the unique_ptr's ownership first; otherwise the module would be deleted a
    // second time at the end of the test.
    a.release()->Free();  // runs DataModuleDestroy
    EXPECT_EQ(manager.ModuleCount(), 1);
    // The search moves on to B's store. An entry left behind for A would lead to a freed module.
    EXPECT_EQ(manager.FindStore("KFSR"), b->KFSR);
    b.reset();  // a plain delete leaves the manager too
    EXPECT_EQ(manager.ModuleCount(), 0);
    EXPECT_EQ(manager.FindStore("KFSR"), nullptr);
    manager.Load();  // nothing left to load
}

TEST_F(CacheManagerTest, DataModuleDestroyIsTheDestroyHandler) {
    auto a = Make("A");
    sor::TCacheManager manager;
    manager.LoadModule(*a);
    // Called directly while the module is alive, to show that it undoes the link on both sides:
    // the module forgets its manager, and the manager drops the module. The second call, and the
    // real destruction at the end of the test, then meet a module without a manager.
    a->DataModuleDestroy(a.get());
    EXPECT_EQ(a->CacheManager(), nullptr);
    EXPECT_EQ(manager.ModuleCount(), 0);
    a->DataModuleDestroy(a.get());  // again: nothing
}

TEST_F(CacheManagerTest, AManagerFreedFirstLeavesItsModulesWithout) {
    auto a = Make("A");
    {
        // The inner block ends the manager's life before the module's. The module's pointer must
        // be cleared then, or its own destruction would call into a manager that is gone.
        sor::TCacheManager manager;
        manager.LoadModule(*a);
    }
    EXPECT_EQ(a->CacheManager(), nullptr);
    sor::TCacheManager other;
    other.RegisterModule(*a);
    sor::TCacheManager third;
    // A module belongs to one manager at a time, so registering it with the third takes it out of
    // the second.
    third.RegisterModule(*a);  // moves
    EXPECT_EQ(other.ModuleCount(), 0);
    EXPECT_EQ(third.ModuleCount(), 1);
    EXPECT_EQ(a->CacheManager(), &third);
}

// A module whose data sets show its own stores and a store of another module.
class TViewDM : public sor::TStdCachedDM {
public:
    using TStdCachedDM::TStdCachedDM;

    // Own has a provider and is fetched; Local has none and stays closed. The data set cds_Foreign
    // gets no store here: the test gives it one of another module.
    ril::TNDataStore* Own = nullptr;
    ril::TNDataStore* Local = nullptr;
    ril::TNDataSet* cds_Own_ = nullptr;
    ril::TNDataSet* cds_Local_ = nullptr;
    ril::TNDataSet* cds_Foreign = nullptr;
    bool OwnOpenInCacheLoaded = false;

    // The state is recorded here because a check after the load could not tell whether the data
    // set was opened before or after this call.
    void CacheLoaded(sor::TCacheManager& Manager) override {
        TStdCachedDM::CacheLoaded(Manager);
        OwnOpenInCacheLoaded = cds_Own_->Active() && cds_Own_->RecordCount() == 1;
    }

protected:
    void ReadResource() override {
        vcl::TBuilder b(*this);
        b.Create<ril::TNDataStore>(this, nullptr, "Own", &Own,
                                   [](ril::TNDataStore& s) { sor::SetupCachedStore(s, "OWN"); });
        b.Create<ril::TNDataStore>(this, nullptr, "Local", &Local,
                                   [](ril::TNDataStore& s) { s.AddFieldDef("NAME", ril::ndtString, 20); });
        b.Create<ril::TNDataSet>(this, nullptr, "cds_Own_", &cds_Own_, [&](ril::TNDataSet& d) {
            d.SetDataStore(Own);
            // The fields are made from the definitions of the data set's store, so the store must
            // be assigned first.
            sor::AddStoreFields(d, this);
        });
        b.Create<ril::TNDataSet>(this, nullptr, "cds_Local_", &cds_Local_,
                                 [&](ril::TNDataSet& d) { d.SetDataStore(Local); });
        b.Create<ril::TNDataSet>(this, nullptr, "cds_Foreign", &cds_Foreign);
    }
};

TEST_F(CacheManagerTest, DataSetsOpenOnceTheirStoresHaveLoaded) {
    Server().Provider("OWN").AddRow({{"ID", "1"}, {"VERSION", "1"}});
    std::unique_ptr<TViewDM> view(vcl::Create<TViewDM>(nullptr));
    auto later = Make("L");
    // This store belongs to a module that is loaded later, so the data set over it has nothing to
    // show after the first load.
    view->cds_Foreign->SetDataStore(later->KFSR);
    sor::TCacheManager manager;
    manager.LoadModule(*view);
    EXPECT_TRUE(view->OwnOpenInCacheLoaded);
    EXPECT_FALSE(view->cds_Local_->Active());   // a store without provider is not fetched
    EXPECT_FALSE(view->cds_Foreign->Active());  // its module has not loaded
    EXPECT_EQ(Server().FetchedProviders(), (std::vector<String>{"OWN"}));

    // Loading one module also opens the data sets of modules loaded earlier that were waiting for
    // its stores. The store of the first module is not fetched again, as the list of providers
    // below shows.
    manager.LoadModule(*later);
    ASSERT_TRUE(view->cds_Foreign->Active());
    EXPECT_EQ(view->cds_Foreign->RecordCount(), 2);
    EXPECT_EQ(Server().FetchedProviders(), (std::vector<String>{"OWN", "KFSR", "ESTIMATE"}));
}

// The estimates, whose lookup field shows the caption of the estimate's kind, come before the kinds:
// the manager opens the estimates first.
class TLookupDM : public sor::TStdCachedDM {
public:
    using TStdCachedDM::TStdCachedDM;

    ril::TNDataSet* cds_Estimate_ = nullptr;
    ril::TNDataSet* cds_EstKind_ = nullptr;
    vcl::TWideStringField* cds_Estimate_lkEstKindCaption = nullptr;
    String CaptionInCacheLoaded;

    // Keeps the caption as seen at this point, when a module would start to use its lookup fields.
    void CacheLoaded(sor::TCacheManager& Manager) override {
        TStdCachedDM::CacheLoaded(Manager);
        CaptionInCacheLoaded = cds_Estimate_lkEstKindCaption->AsString();
    }

protected:
    void ReadResource() override {
        vcl::TBuilder b(*this);
        ril::TNDataStore* estimate = nullptr;
        ril::TNDataStore* estKind = nullptr;
        b.Create<ril::TNDataStore>(this, nullptr, "Estimate", &estimate, [](ril::TNDataStore& s) {
            sor::SetupCachedStore(s, "ESTIMATE");
            s.AddFieldDef("ESTIMATE_KIND_ID", ril::ndtLargeInt);
        });
        b.Create<ril::TNDataStore>(this, nullptr, "EstKind", &estKind, [](ril::TNDataStore& s) {
            sor::SetupCachedStore(s, "ESTKIND");
            s.AddFieldDef("CAPTION", ril::ndtString, 100);
        });
        b.Create<ril::TNDataSet>(this, nullptr, "cds_Estimate_", &cds_Estimate_, [&](ril::TNDataSet& d) {
            d.SetDataStore(estimate);
            sor::AddStoreFields(d, this);
        });
        // For the current estimate the field takes ESTIMATE_KIND_ID, finds the row of the lookup
        // data set with that ID and shows its CAPTION.
        b.Create<vcl::TWideStringField>(this, nullptr, "cds_Estimate_lkEstKindCaption",
                                        &cds_Estimate_lkEstKindCaption, [&](vcl::TWideStringField& f) {
                                            f.SetFieldName("lkEstKindCaption");
                                            f.SetFieldKind(vcl::fkLookup);
                                            f.SetKeyFields("ESTIMATE_KIND_ID");
                                            f.SetLookupKeyFields("ID");
                                            f.SetLookupResultField("CAPTION");
                                            f.SetDataSet(cds_Estimate_);
                                        });
        b.Create<ril::TNDataSet>(this, nullptr, "cds_EstKind_", &cds_EstKind_, [&](ril::TNDataSet& d) {
            d.SetDataStore(estKind);
            d.SetIndexFields("ID");
            sor::AddStoreFields(d, this);
        });
        // Set last, because the data set of the kinds did not exist yet when the field was
        // created.
        cds_Estimate_lkEstKindCaption->SetLookupDataSet(cds_EstKind_);
    }
};

TEST_F(CacheManagerTest, ALookupFieldShowsItsValueThoughItsLookupDataSetOpensAfterIt) {
    // Removes the row added by SetUp, which has no ESTIMATE_KIND_ID and would otherwise be the
    // current one.
    Server().Provider("ESTIMATE").Clear();
    Server()
        .Provider("ESTIMATE")
        .AddRow({{"ID", "10"}, {"VERSION", "1"}, {"ESTIMATE_KIND_ID", "2"}})
        .AddRow({{"ID", "11"}, {"VERSION", "1"}, {"ESTIMATE_KIND_ID", "1"}});
    Server()
        .Provider("ESTKIND")
        .AddRow({{"ID", "1"}, {"VERSION", "1"}, {"CAPTION", "Смета"}})
        .AddRow({{"ID", "2"}, {"VERSION", "1"}, {"CAPTION", "План ФХД"}});
    std::unique_ptr<TLookupDM> dm(vcl::Create<TLookupDM>(nullptr));
    sor::TCacheManager manager;
    manager.LoadModule(*dm);
    ASSERT_TRUE(dm->cds_Estimate_->Active());
    ASSERT_TRUE(dm->cds_EstKind_->Active());
    EXPECT_EQ(dm->cds_Estimate_->RecNo(), 1);
    // The first estimate, ID 10, has kind 2, whose caption is "План ФХД". A value worked out when
    // the estimates opened, before the kinds did, would have been found without a lookup row, so
    // it must be worked out again once the kinds are open.
    EXPECT_EQ(dm->CaptionInCacheLoaded, "План ФХД");
    EXPECT_EQ(dm->cds_Estimate_lkEstKindCaption->AsString(), "План ФХД");
    // The kinds fetched again: the value follows them.
    Server().Provider("ESTKIND").Clear();
    Server()
        .Provider("ESTKIND")
        .AddRow({{"ID", "1"}, {"VERSION", "2"}, {"CAPTION", "Смета"}})
        .AddRow({{"ID", "2"}, {"VERSION", "2"}, {"CAPTION", "План ФХД учреждения"}});
    // Only the kinds are refreshed. The estimates are neither reloaded nor moved, yet their field
    // must show the new caption.
    dm->cds_EstKind_->Refresh();
    EXPECT_EQ(dm->cds_Estimate_lkEstKindCaption->AsString(), "План ФХД учреждения");
}

TEST(AddStoreFields, MakesAFieldOfTheRightClassForEveryStoreField) {
    std::unique_ptr<ril::TNDataStore> s(new ril::TNDataStore(nullptr));
    s->AddFieldDef("ID", ril::ndtInteger);
    s->AddFieldDef("CODE", ril::ndtString, 15);
    s->AddFieldDef("AMOUNT", ril::ndtCurrency);
    s->AddFieldDef("TARIFF", ril::ndtBCD);
    s->AddFieldDef("DATA", ril::ndtBinary);
    s->AddFieldDef("DOC_DATE", ril::ndtDateTime);
    s->AddFieldDef("NOTE", ril::ndtMemo);
    // A type that none of the other fields uses. It must still get a field, and a wide string one.
    s->AddFieldDef("ODD", static_cast<ril::TNDataType>(42));
    vcl::TComponent owner(nullptr);
    auto* d = new ril::TNDataSet(&owner);
    d->SetName("cds_X_");
    d->SetDataStore(s.get());
    // Made before the call and under a name of its own. It must neither be replaced nor doubled:
    // the eight fields counted below are this one and seven new ones.
    auto* code = vcl::NewField<vcl::TWideStringField>(&owner, d, "CODE", "MyCode");  // kept
    sor::AddStoreFields(*d, &owner);
    ASSERT_EQ(d->FieldCount(), 8);
    EXPECT_EQ(d->FindField("CODE"), code);
    // The integer type also gets the large integer field class.
    EXPECT_NE(dynamic_cast<vcl::TLargeintField*>(d->FindField("ID")), nullptr);
    // The component name is the data set's name followed by the field name: "cds_X_" and "ID".
    EXPECT_EQ(d->FindField("ID")->Name(), "cds_X_ID");
    EXPECT_EQ(d->FindField("ID")->Owner(), &owner);
    EXPECT_NE(dynamic_cast<vcl::TCurrencyField*>(d->FindField("AMOUNT")), nullptr);
    EXPECT_NE(dynamic_cast<vcl::TBCDField*>(d->FindField("TARIFF")), nullptr);
    EXPECT_NE(dynamic_cast<vcl::TBlobField*>(d->FindField("DATA")), nullptr);
    EXPECT_NE(dynamic_cast<vcl::TDateTimeField*>(d->FindField("DOC_DATE")), nullptr);
    EXPECT_NE(dynamic_cast<vcl::TMemoField*>(d->FindField("NOTE")), nullptr);
    auto* odd = dynamic_cast<vcl::TWideStringField*>(d->FindField("ODD"));
    ASSERT_NE(odd, nullptr);
    // A second call adds a field for the new definition, with the size taken from it, although the
    // data set already has fields for the others.
    s->FieldDefs().Add("WIDE", ril::ndtString, 255);
    sor::AddStoreFields(*d, &owner);
    EXPECT_EQ(d->FindField("WIDE")->Size(), 255);
    // Deleted while its store and its owner still exist; a component takes itself off its owner's
    // list, so the owner does not free it again.
    delete d;
}

TEST(SetupCachedStore, GivesTheFormOfACachedStore) {
    std::unique_ptr<ril::TNDataStore> s(new ril::TNDataStore(nullptr));
    sor::SetupCachedStore(*s, "KVR");
    EXPECT_EQ(s->ProviderName(), "KVR");
    EXPECT_EQ(s->PacketSize(), -1);
    EXPECT_TRUE(s->HeadersUtilized());
    EXPECT_EQ(s->IndexFields(), "ID");
    // These two fields come first, and a module adds its own after them, as the test module does
    // with CODE. Both are marked as required in a fetch.
    ASSERT_EQ(s->GetFieldNames(), (rtl::TStringDynArray{"ID", "VERSION"}));
    EXPECT_TRUE(s->FieldDefs()[0].FetchRequired());
    EXPECT_TRUE(s->FieldDefs()[1].FetchRequired());
    EXPECT_EQ(s->FieldDefs()[0].DataType(), ril::ndtLargeInt);
    // Besides naming ID as the current order, the helper also defines an index over it.
    EXPECT_NE(s->IndexDefs().FindKey("ID", false), nullptr);
}

}  // namespace
