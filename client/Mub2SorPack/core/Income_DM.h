// Income_DM: the income module, a small cached module of the income side of the budget.
//
// TIncomeDM caches the income-split periods (IncSplitPeriod, provider INCSPLITPERIOD) and patterns
// (IncSplitPattern, INCSPLITPATTERN) and the settings of the debit accounts (DebAccSetup,
// DEBACCSETUP: a KES code and an account) of the current budget, and keeps the value lookuper of
// the income line profile INCOME_LINE. The stores, data sets and persistent fields come from the
// module's resource (resources/Income_DM.res.cpp): every store has index fields ID, all rows in one
// fetch and the 64-bit header RECORD_COUNT; its 64-bit ID and VERSION are not fetch-required. The
// data sets cds_IncSplitPeriod and cds_IncSplitPattern are indexed on ID, writable and check their
// required fields; their persistent fields are named after the data set and the field
// (cds_IncSplitPeriodCAPTION). DebAccSetup has no data set.
//
// Life cycle, as the cache manager drives it:
//   Init         before the fetch: BUDGET_ID := the system module's current budget id on
//                IncSplitPeriod, then on DebAccSetup; IncSplitPattern takes no parameter and is
//                fetched whole.
//   CacheLoaded  after the fetch: the lookuper of INCOME_LINE is built (the profile module BudgetDM
//                is loaded before); one an earlier CacheLoaded built is freed, so the module holds
//                one lookuper at a time.
//   destroy      DataModuleDestroy frees the lookuper (none before the first CacheLoaded), then runs
//                the base's handler.
//
// IncomeDM is the module the host created; nothing in the package sets it. A module freed while
// IncomeDM names it resets IncomeDM.
#pragma once

#include <memory>

#include "rilpack/NDataSet.h"
#include "sorpack/StdCachedDM.h"
#include "vcl/DBFields.h"

namespace mub2 {

class TValueLookuper;

using rtl::Int64;
using rtl::String;

class TIncomeDM : public sor::TStdCachedDM {
public:
    explicit TIncomeDM(vcl::TComponent* AOwner);
    ~TIncomeDM() override;

    // ---- Stores ----
    ril::TNDataStore* IncSplitPeriod = nullptr;
    ril::TNDataStore* IncSplitPattern = nullptr;
    ril::TNDataStore* DebAccSetup = nullptr;

    // ---- Data sets and their persistent fields ----
    ril::TNDataSet* cds_IncSplitPeriod = nullptr;
    vcl::TLargeintField* cds_IncSplitPeriodID = nullptr;
    vcl::TLargeintField* cds_IncSplitPeriodVERSION = nullptr;
    vcl::TLargeintField* cds_IncSplitPeriodBUDGET_ID = nullptr;
    vcl::TWideStringField* cds_IncSplitPeriodCAPTION = nullptr;
    vcl::TDateTimeField* cds_IncSplitPeriodSTART_DATE = nullptr;

    ril::TNDataSet* cds_IncSplitPattern = nullptr;
    vcl::TLargeintField* cds_IncSplitPatternID = nullptr;
    vcl::TLargeintField* cds_IncSplitPatternBUDGET_ID = nullptr;
    vcl::TLargeintField* cds_IncSplitPatternVERSION = nullptr;
    vcl::TLargeintField* cds_IncSplitPatternINCSPLITPERIOD_ID = nullptr;
    vcl::TWideStringField* cds_IncSplitPatternCAPTION = nullptr;
    vcl::TMemoField* cds_IncSplitPatternDESCRIPTION = nullptr;

    // ---- Life cycle ----
    void Init(sor::TCacheManager& Manager) override;
    void CacheLoaded(sor::TCacheManager& Manager) override;
    void DataModuleDestroy(rtl::TObject* Sender) override;

    // The CAPTION of the pattern with that ID, looked up in cds_IncSplitPattern without moving its
    // cursor; empty when there is none (or its caption is empty).
    String GetPatternCaption(Int64 PatternID);

    // The value lookuper of INCOME_LINE; none before the first CacheLoaded.
    TValueLookuper* IncomeLineLookuper() const { return FIncomeLineLookuper.get(); }

protected:
    void ReadResource() override;

private:
    std::unique_ptr<TValueLookuper> FIncomeLineLookuper;
};

// The module's component resource (resources/Income_DM.res.cpp).
void TIncomeDM_Resource(TIncomeDM& Self);

extern TIncomeDM* IncomeDM;

}  // namespace mub2
