// The component resource of TIncomeDM: three cached stores, data sets over two of them with their
// persistent fields, and the binding of the module's destroy handler.
#include "Mub2SorPack/core/Income_DM.h"

#include <initializer_list>

#include "Mub2SorPack/resources/DataSetFields.h"
#include "Mub2SorPack/resources/ResourceDefs.h"
#include "vcl/Builder.h"

namespace mub2 {

namespace {

using res::D;
using res::L;
using res::S;
using res::TDef;
using ril::TNDataSet;
using ril::TNDataStore;

// A cached store: all rows in one fetch, header values read with the 64-bit RECORD_COUNT, index
// fields ID and an index on ID; its fields in the order given (ID and VERSION among them, not
// fetch-required) and its 64-bit parameters.
void Store(vcl::TBuilder& b, TIncomeDM& Self, const char* Name, TNDataStore** Field, const char* Provider,
           std::initializer_list<const char*> Params, std::initializer_list<TDef> Fields) {
    b.Create<TNDataStore>(&Self, nullptr, Name, Field, [&](TNDataStore& s) {
        s.SetProviderName(Provider);
        s.SetPacketSize(-1);
        s.SetHeadersUtilized(true);
        s.AddHeaderDef("RECORD_COUNT", ril::ndtLargeInt);
        s.SetIndexFields("ID");
        for (const char* p : Params) s.Params().Add(p, ril::ndtLargeInt);
        res::AddFieldDefs(s, Fields);
        s.IndexDefs().Add("ID");
    });
}

// A writable data set over the store, indexed on ID, checking its required fields.
TNDataSet& DataSet(vcl::TBuilder& b, TIncomeDM& Self, const char* Name, TNDataSet** Field,
                   TNDataStore* Store) {
    return b.Create<TNDataSet>(&Self, nullptr, Name, Field, [&](TNDataSet& d) {
        d.SetDataStore(Store);
        d.SetIndexFields("ID");
        d.SetReadOnly(false);
        d.SetValidateRequiredFields(true);
    });
}

}  // namespace

void TIncomeDM_Resource(TIncomeDM& Self) {
    vcl::TBuilder b(Self);
    Self.OnDestroy = vcl::Method(&Self, &TIncomeDM::DataModuleDestroy);

    Store(b, Self, "IncSplitPeriod", &Self.IncSplitPeriod, "INCSPLITPERIOD", {"BUDGET_ID"},
          {{"ID", L}, {"VERSION", L}, {"BUDGET_ID", L}, {"CAPTION", S, 255}, {"START_DATE", D}});
    Store(b, Self, "IncSplitPattern", &Self.IncSplitPattern, "INCSPLITPATTERN", {},
          {{"ID", L},
           {"BUDGET_ID", L},
           {"VERSION", L},
           {"CAPTION", S, 255},
           {"INCSPLITPERIOD_ID", L},
           {"DESCRIPTION", S, 0}});
    Store(b, Self, "DebAccSetup", &Self.DebAccSetup, "DEBACCSETUP", {"BUDGET_ID"},
          {{"ID", L}, {"VERSION", L}, {"BUDGET_ID", L}, {"KES_CODE", S, 15}, {"ACCOUNT_ID", L}});

    res::TDataSetFields period(
        b, Self, DataSet(b, Self, "cds_IncSplitPeriod", &Self.cds_IncSplitPeriod, Self.IncSplitPeriod));
    period.Add("ID", &Self.cds_IncSplitPeriodID);
    period.Add("VERSION", &Self.cds_IncSplitPeriodVERSION);
    period.Add("BUDGET_ID", &Self.cds_IncSplitPeriodBUDGET_ID);
    period.Add("CAPTION", &Self.cds_IncSplitPeriodCAPTION);
    period.Add("START_DATE", &Self.cds_IncSplitPeriodSTART_DATE);

    res::TDataSetFields pattern(
        b, Self, DataSet(b, Self, "cds_IncSplitPattern", &Self.cds_IncSplitPattern, Self.IncSplitPattern));
    pattern.Add("ID", &Self.cds_IncSplitPatternID);
    pattern.Add("BUDGET_ID", &Self.cds_IncSplitPatternBUDGET_ID);
    pattern.Add("VERSION", &Self.cds_IncSplitPatternVERSION);
    pattern.Add("INCSPLITPERIOD_ID", &Self.cds_IncSplitPatternINCSPLITPERIOD_ID);
    pattern.Add("CAPTION", &Self.cds_IncSplitPatternCAPTION);
    pattern.Add("DESCRIPTION", &Self.cds_IncSplitPatternDESCRIPTION);
}

}  // namespace mub2
