/*
 * Locks the filled name and account edits by setting them read-only after the inherited change
 * handlers have run; SetControlsReadOnly locks the wider set on request.
 */
#include "Mub2SorPack/frames/OrgEditUFKFrameMultiKPPGisGmp.h"

namespace mub2 {

void Tfr_OrgEditUFKMultiKPPGisGmp::ReadResource() {
    Tfr_OrgEditUFKMultiKPPGisGmp_Resource(*this);
}

void Tfr_OrgEditUFKMultiKPPGisGmp::cdsAccountIDChange(vcl::TField* Sender) {
    Tfr_OrgEditUFKMultiKPP::cdsAccountIDChange(Sender);
    // Repeated on every account change, because the base's LocalAccountPicked makes cmb_BIC and
    // cmb_Filial editable again.
    for (vcl::TCustomEdit* edit : std::initializer_list<vcl::TCustomEdit*>{edtUFKAcc, cmb_BIC, cmb_Filial})
        edit->SetReadOnly(true);
}

void Tfr_OrgEditUFKMultiKPPGisGmp::cdsOrgIDChange(vcl::TField* Sender) {
    Tfr_OrgEditUFKMultiKPP::cdsOrgIDChange(Sender);
    cmb_Name->SetReadOnly(true);
}

void Tfr_OrgEditUFKMultiKPPGisGmp::SetOrgCaption(const String& Caption) {
    cmb_Name->SetText(Caption);
}

void Tfr_OrgEditUFKMultiKPPGisGmp::SetControlsReadOnly() {
    for (vcl::TCustomEdit* edit : std::initializer_list<vcl::TCustomEdit*>{
             cmb_Name, edtUFK, edtUFKAcc, cmb_BIC, edt_CorAccount, cmb_Filial})
        edit->SetReadOnly(true);
}

}  // namespace mub2
