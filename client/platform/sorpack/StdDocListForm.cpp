/*
 * Builds the controls and data chain of a document list and reloads its rows on demand. The
 * resource creates store, data set, data source and grid in that order, as each takes its source
 * from the member filled just before.
 */
#include "sorpack/StdDocListForm.h"

#include "vcl/Builder.h"

namespace sor {

void TStdDocListForm_Resource(TStdDocListForm& Self) {
    TStdCustomForm_Resource(Self);
    vcl::TBuilder b(Self);
    b.Create<vcl::TPanel>(&Self, &Self, "pnl_Filter", &Self.pnl_Filter, [](vcl::TPanel& c) {
        c.SetAlign(vcl::alTop);
        c.SetHeight(97);
        c.SetBevelOuter(vcl::bvNone);
    });
    b.Create<ril::TNDataStore>(&Self, nullptr, "DataStore", &Self.DataStore);
    b.Create<ril::TNDataSet>(&Self, nullptr, "cds", &Self.cds,
                             [&](ril::TNDataSet& c) { c.SetDataStore(Self.DataStore); });
    b.Create<vcl::TDataSource>(&Self, nullptr, "DataSource", &Self.DataSource,
                               [&](vcl::TDataSource& c) { c.SetDataSet(Self.cds); });
    b.Create<ril::TNDBGrid>(&Self, &Self, "Grid", &Self.Grid, [&](ril::TNDBGrid& c) {
        c.SetAlign(vcl::alClient);
        c.SetDataSource(Self.DataSource);
    });
}

void TStdDocListForm::ReadResource() {
    TStdDocListForm_Resource(*this);
}

void TStdDocListForm::SetDataStoreParams() {}

void TStdDocListForm::Refresh() {
    SetDataStoreParams();
    cds->Close();
    // An active store is switched off first, so that the next line starts a new fetch with the
    // parameters just set.
    if (DataStore->Active()) DataStore->SetActive(false);
    DataStore->SetActive(true);
    cds->Open();
}

}  // namespace sor
