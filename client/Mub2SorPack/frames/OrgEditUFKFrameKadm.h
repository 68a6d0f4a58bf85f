// OrgEditUFKFrameKadm: Tfr_OrgEditUFKkadm, the treasury-account frame that also shows the
// organisation's administrator code (KADM) in edt_Kadm. The KADM field's text is its value formatted
// by the code mask of "KADM" (zeros filled in on the left); a display-text handler the field had
// before Init still runs first, and the formatted value is what the field shows. The frame does not
// show lbl_kadm or edt_Kadm itself: the host does.
#pragma once

#include "Mub2SorPack/frames/OrgEditUFKFrame.h"

namespace mub2 {

class Tfr_OrgEditUFKkadm : public Tfr_OrgEditUFK {
public:
    explicit Tfr_OrgEditUFKkadm(vcl::TComponent* AOwner) : Tfr_OrgEditUFK(AOwner) {}

    vcl::TLabel* lbl_kadm = nullptr;
    qv::TQvDBEdit* edt_Kadm = nullptr;

    // The full Tfr_OrgEditUFK parameters without fldOKATO, then the KADM field. kadmFlag changes
    // nothing.
    void Init(const hostapi::IClientObjectPtr& Obj, vcl::TDataSource* ds, vcl::TField* fldOrgID,
              vcl::TField* fldTaxCode, vcl::TField* fldOrgName, vcl::TField* fldOrgKPP,
              vcl::TField* fldOrgCode, vcl::TField* fldAccountID, vcl::TField* fldUFKAccID,
              vcl::TField* fldAccountName, vcl::TField* fldBIC, vcl::TField* fldCorAccount,
              vcl::TField* fldBankName, vcl::TField* fldFilialName, vcl::TField* fldFilialCode,
              vcl::TField* fldOFKCode, vcl::TField* fldOFKName, vcl::TField* fldUFKName,
              vcl::TField* fldUFKAccNumber, vcl::TField* fldOrgKADM, bool AShowAccountRest,
              Integer AMaxAccountLength, bool kadmFlag);
    // The short parameters, then the KADM field: no organisation code, OFK or UFK fields.
    void Init(const hostapi::IClientObjectPtr& Obj, vcl::TDataSource* ds, vcl::TField* fldOrgID,
              vcl::TField* fldTaxCode, vcl::TField* fldOrgName, vcl::TField* fldOrgKPP,
              vcl::TField* fldAccountID, vcl::TField* fldUFKAccID, vcl::TField* fldAccountName,
              vcl::TField* fldBIC, vcl::TField* fldCorAccount, vcl::TField* fldBankName,
              vcl::TField* fldFilialName, vcl::TField* fldFilialCode, vcl::TField* fldOrgKADM,
              bool AShowAccountRest, Integer AMaxAccountLength, bool kadmFlag);

    // The KADM field's text (see above).
    void GetText(vcl::TField* Sender, String& Text, bool DisplayText);
    // The base's, then the KADM field := the organisation's KADM code, when edt_Kadm is shown and bound.
    void RestoreOrgFields(Int64 OrgID) override;

protected:
    void ReadResource() override;
    // The control's own text, beside the field handler of the same name.
    using Tfr_OrgEditUFK::GetText;

private:
    vcl::TFieldGetTextEvent FUserGetTextEvent;
};

// The resource of Tfr_OrgEditUFKkadm: Tfr_OrgEditUFK's, then lbl_kadm and edt_Kadm.
void Tfr_OrgEditUFKkadm_Resource(Tfr_OrgEditUFKkadm& Self);

}  // namespace mub2
