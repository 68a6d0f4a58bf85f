// OrgEditUFKFrameMultiKPPGisGmp: Tfr_OrgEditUFKMultiKPPGisGmp, the multi-KPP frame whose
// organisation name and account details cannot be edited once filled: after every account change
// the UFK account, the BIC and the filial are read-only, after every organisation change the name
// is; the account edit takes only picked values.
#pragma once

#include "Mub2SorPack/frames/OrgEditUFKFrameMultiKPP.h"

namespace mub2 {

class Tfr_OrgEditUFKMultiKPPGisGmp : public Tfr_OrgEditUFKMultiKPP {
public:
    explicit Tfr_OrgEditUFKMultiKPPGisGmp(vcl::TComponent* AOwner) : Tfr_OrgEditUFKMultiKPP(AOwner) {}

    void cdsAccountIDChange(vcl::TField* Sender) override;
    void cdsOrgIDChange(vcl::TField* Sender) override;
    // Puts the text into the name edit.
    void SetOrgCaption(const String& Caption);
    // cmb_Name, edtUFK, edtUFKAcc, cmb_BIC, edt_CorAccount and cmb_Filial read-only.
    void SetControlsReadOnly();

protected:
    void ReadResource() override;
};

// The resource: Tfr_OrgEditUFKMultiKPP's, with a reference-only account edit.
void Tfr_OrgEditUFKMultiKPPGisGmp_Resource(Tfr_OrgEditUFKMultiKPPGisGmp& Self);

}  // namespace mub2
