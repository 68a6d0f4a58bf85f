// StdDocListWithEst_Form: TStdDocListWithEstForm, the base of the document lists that are filtered by
// an expense estimate, optionally with the documents of its subordinate estimates.
//
// The filter panel holds the estimate's reference cmb_Estimate (reference "ESTIMATE" with the
// parameters "ESTIMATES", key field ID, shown field CAPTION) and the check box cbShowChildEstimate
// ("подведомственные", checked at start). When the list sets its store's parameters
// (SetDataStoreParams, before each fetch), after the base's: ESTIMATE_ID := the estimate picked, as
// text (empty when none is); and, only when the store declares it, SHOW_CHILD_ESTIMATE := 1 when the
// box is checked, else 0. The box has no click handler: toggling it changes the list at its next
// fetch. The store of a derived list declares ESTIMATE_ID.
#pragma once

#include "sorpack/RefEdit.h"
#include "sorpack/StdDocListForm.h"
#include "vcl/StdCtrls.h"

namespace mub2 {

class TStdDocListWithEstForm : public sor::TStdDocListForm {
public:
    explicit TStdDocListWithEstForm(vcl::TComponent* AOwner) : sor::TStdDocListForm(AOwner) {}

    // Published components.
    vcl::TLabel* lblEstimate = nullptr;
    vcl::TCheckBox* cbShowChildEstimate = nullptr;
    sor::TReferenceEdit* cmb_Estimate = nullptr;

    void SetDataStoreParams() override;

protected:
    void ReadResource() override;
};

// The resource of TStdDocListWithEstForm; descendants' resources call it first.
void TStdDocListWithEstForm_Resource(TStdDocListWithEstForm& Self);

}  // namespace mub2
