// TStdDocListForm: the base of the client's document lists, a list form (StdListForm.h) with a
// filter panel (pnl_Filter) above a grid (Grid over cds over DataSource) of the rows of one data
// store (DataStore), which a descendant's resource gives its provider, fields and parameters.
//
// Refresh fetches the list: SetDataStoreParams first, the hook through which the form and its
// descendants write the filter's values into the store's parameters (the base writes none), then the
// store fetches all its rows again (it is activated when it is not active) and cds shows them.
// Fetch errors pass to the caller, the store then inactive.
#pragma once

#include "rilpack/NDBGrid.h"
#include "rilpack/NDataSet.h"
#include "rilpack/NDataStore.h"
#include "sorpack/StdListForm.h"
#include "vcl/DB.h"
#include "vcl/ExtCtrls.h"

namespace sor {

class TStdDocListForm : public TStdListForm {
public:
    explicit TStdDocListForm(vcl::TComponent* AOwner) : TStdListForm(AOwner) {}

    // Published components.
    vcl::TPanel* pnl_Filter = nullptr;
    ril::TNDataStore* DataStore = nullptr;
    ril::TNDataSet* cds = nullptr;
    vcl::TDataSource* DataSource = nullptr;
    ril::TNDBGrid* Grid = nullptr;

    // The store's parameters from the filter; nothing in the base.
    virtual void SetDataStoreParams();
    // See above.
    void Refresh();

protected:
    void ReadResource() override;
};

// The resource of TStdDocListForm; descendants' resources call it first.
void TStdDocListForm_Resource(TStdDocListForm& Self);

}  // namespace sor
