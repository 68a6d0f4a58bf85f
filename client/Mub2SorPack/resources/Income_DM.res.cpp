// The component resource of TIncomeDM: three cached stores, data sets over two of them with their
// persistent fields, and the binding of the module's destroy handler.
#include "Mub2SorPack/core/Income_DM.h"

#include <initializer_list>
#include <type_traits>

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

// The persistent field of the store field FieldName, owned by the module and named after the data
// set and the field.
template <class F>
void Add(vcl::TBuilder& b, TIncomeDM& Self, TNDataSet& DataSet, const char* FieldName, F** Member) {
    b.Create<F>(&Self, nullptr, DataSet.Name() + FieldName, Member, [&](F& f) {
        f.SetFieldName(FieldName);
        if constexpr (std::is_base_of_v<vcl::TStringField, F>)
            f.SetSize(DataSet.DataStore()->FieldDefs().Find(FieldName)->Size());
        f.SetDataSet(&DataSet);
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

    TNDataSet& period = DataSet(b, Self, "cds_IncSplitPeriod", &Self.cds_IncSplitPeriod, Self.IncSplitPeriod);
    Add(b, Self, period, "ID", &Self.cds_IncSplitPeriodID);
    Add(b, Self, period, "VERSION", &Self.cds_IncSplitPeriodVERSION);
    Add(b, Self, period, "BUDGET_ID", &Self.cds_IncSplitPeriodBUDGET_ID);
    Add(b, Self, period, "CAPTION", &Self.cds_IncSplitPeriodCAPTION);
    Add(b, Self, period, "START_DATE", &Self.cds_IncSplitPeriodSTART_DATE);

    TNDataSet& pattern =
        DataSet(b, Self, "cds_IncSplitPattern", &Self.cds_IncSplitPattern, Self.IncSplitPattern);
    Add(b, Self, pattern, "ID", &Self.cds_IncSplitPatternID);
    Add(b, Self, pattern, "BUDGET_ID", &Self.cds_IncSplitPatternBUDGET_ID);
    Add(b, Self, pattern, "VERSION", &Self.cds_IncSplitPatternVERSION);
    Add(b, Self, pattern, "INCSPLITPERIOD_ID", &Self.cds_IncSplitPatternINCSPLITPERIOD_ID);
    Add(b, Self, pattern, "CAPTION", &Self.cds_IncSplitPatternCAPTION);
    Add(b, Self, pattern, "DESCRIPTION", &Self.cds_IncSplitPatternDESCRIPTION);
}

}  // namespace mub2
