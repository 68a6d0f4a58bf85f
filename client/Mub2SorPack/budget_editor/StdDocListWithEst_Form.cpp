/*
 * Fills the store's estimate parameters from the filter panel, after the base list has set its
 * own.
 */
#include "Mub2SorPack/budget_editor/StdDocListWithEst_Form.h"

namespace mub2 {

void TStdDocListWithEstForm::ReadResource() {
    TStdDocListWithEstForm_Resource(*this);
}

void TStdDocListWithEstForm::SetDataStoreParams() {
    sor::TStdDocListForm::SetDataStoreParams();
    ril::TNParams& params = DataStore->Params();
    params.ParamByName("ESTIMATE_ID").SetAsString(rtl::VarToStr(cmb_Estimate->Value()));
    // The IndexOf test lets lists whose store lacks this parameter use the same form.
    if (params.IndexOf("SHOW_CHILD_ESTIMATE") >= 0)
        params.ParamByName("SHOW_CHILD_ESTIMATE").SetAsInteger(cbShowChildEstimate->Checked() ? 1 : 0);
}

}  // namespace mub2
