// The component resources of TAnalysisDM and TSpreadSheetDM: their declared stores, each with a
// read-only data set and its persistent fields.
#include "Mub2SorPack/core/Analysis_DM.h"
#include "Mub2SorPack/core/SpreadSheet_DM.h"
#include "Mub2SorPack/resources/ResourceDefs.h"
#include "vcl/Builder.h"

namespace mub2 {

namespace {

using res::L;
using res::S;
using res::TDef;

// A store of the module: the provider, all rows in one fetch, header values read with the 64-bit
// RECORD_COUNT, its index and key fields, its fields (ID and VERSION first) and index definitions;
// then a read-only data set over it with a persistent field per store field.
template <class M>
void StoreAndDataSet(vcl::TBuilder& b, M& Self, const char* Name, ril::TNDataStore** Store,
                     const char* Provider, const char* IndexFields, const char* KeyFields,
                     std::initializer_list<TDef> Fields, std::initializer_list<const char*> Indexes,
                     const char* DataSetName, ril::TNDataSet** DataSet, const char* DataSetIndexFields) {
    b.template Create<ril::TNDataStore>(&Self, nullptr, Name, Store, [&](ril::TNDataStore& s) {
        s.SetProviderName(Provider);
        s.SetPacketSize(-1);
        s.SetHeadersUtilized(true);
        s.AddHeaderDef("RECORD_COUNT", ril::ndtLargeInt);
        s.SetIndexFields(IndexFields);
        s.SetKeyFields(KeyFields);
        res::AddFieldDefs(s, {{"ID", L}, {"VERSION", L}});
        res::AddFieldDefs(s, Fields);
        for (const char* index : Indexes) s.IndexDefs().Add(index);
    });
    b.template Create<ril::TNDataSet>(&Self, nullptr, DataSetName, DataSet, [&](ril::TNDataSet& d) {
        d.SetDataStore(*Store);
        d.SetIndexFields(DataSetIndexFields);
        d.SetReadOnly(true);
        sor::AddStoreFields(d, &Self);
    });
}

}  // namespace

void TAnalysisDM_Resource(TAnalysisDM& Self) {
    vcl::TBuilder b(Self);
    StoreAndDataSet(b, Self, "Dimension", &Self.Dimension, "DIMENSION", "NAME;ID", "ID",
                    {{"NAME", S, 100}, {"DIMTYPE", S, 256}, {"DIMINFO", S, 256}}, {"ID", "NAME;ID"},
                    "cdsDimension", &Self.cdsDimension, "NAME");
    StoreAndDataSet(b, Self, "Func", &Self.Func, "FUNC", "NAME;ID", "NAME",
                    {{"NAME", S, 100}, {"CC_CLIENTOBJECTNAME", S, 255}}, {"ID", "NAME"}, "cdsFunc",
                    &Self.cdsFunc, "ID");
}

void TSpreadSheetDM_Resource(TSpreadSheetDM& Self) {
    vcl::TBuilder b(Self);
    StoreAndDataSet(b, Self, "FunctionControl", &Self.FunctionControl, "FUNCTIONCONTROL", "NAME;ID", "NAME",
                    {{"NAME", S, 100}, {"CAPTION", S, 100}, {"FTYPE", S, 256}, {"FINFO", S, 256}},
                    {"ID", "NAME;ID", "NAME"}, "cdsFunctionControl", &Self.cdsFunctionControl, "NAME");
    StoreAndDataSet(b, Self, "SSFunction", &Self.SSFunction, "SSFUNCTION", "NAME;ID", "ID",
                    {{"NAME", S, 100},
                     {"CAPTION", S, 255},
                     {"SS_CLIENTOBJECTNAME", S, 255},
                     {"CLIENTOBJECTNAME", S, 255}},
                    {"ID", "NAME", "ID;NAME"}, "cdsSSFunction", &Self.cdsSSFunction, "NAME");
}

}  // namespace mub2
