/*
 * Adds one edit, edt_Kadm, to the treasury organisation frame and ties it to a document field.
 * Both Init forms end in the base Init and then bind the edit and put GetText on the field, so the
 * field's text goes through the "KADM" code mask. When the organisation's fields are restored, the
 * field is filled again from the organisation module.
 */
#include "Mub2SorPack/frames/OrgEditUFKFrameKadm.h"

#include "Mub2SorPack/core/BudgetCodeUtils.h"

namespace mub2 {

void Tfr_OrgEditUFKkadm::ReadResource() {
    Tfr_OrgEditUFKkadm_Resource(*this);
}

void Tfr_OrgEditUFKkadm::Init(const hostapi::IClientObjectPtr& Obj, vcl::TDataSource* ds,
                              vcl::TField* fldOrgID, vcl::TField* fldTaxCode, vcl::TField* fldOrgName,
                              vcl::TField* fldOrgKPP, vcl::TField* fldOrgCode, vcl::TField* fldAccountID,
                              vcl::TField* fldUFKAccID, vcl::TField* fldAccountName, vcl::TField* fldBIC,
                              vcl::TField* fldCorAccount, vcl::TField* fldBankName,
                              vcl::TField* fldFilialName, vcl::TField* fldFilialCode, vcl::TField* fldOFKCode,
                              vcl::TField* fldOFKName, vcl::TField* fldUFKName, vcl::TField* fldUFKAccNumber,
                              vcl::TField* fldOrgKADM, bool AShowAccountRest, Integer AMaxAccountLength,
                              bool kadmFlag) {
    (void)kadmFlag;
    // The nullptr stands in the OKTMO position, so the base frame gets no OKTMO field here.
    Tfr_OrgEditUFK::Init(Obj, ds, fldOrgID, fldTaxCode, fldOrgName, fldOrgKPP, fldOrgCode, fldAccountID,
                         fldUFKAccID, fldAccountName, fldBIC, fldCorAccount, fldBankName, fldFilialName,
                         fldFilialCode, fldOFKCode, fldOFKName, fldUFKName, fldUFKAccNumber, nullptr,
                         AShowAccountRest, AMaxAccountLength);
    // Without the field the base frame is fully set up, while edt_Kadm is left unbound and no
    // handler is replaced.
    if (!fldOrgKADM) return;
    // The previous handler must be saved before the next line replaces it; saved afterwards, it
    // would be GetText itself, which would then call itself without end.
    FUserGetTextEvent = fldOrgKADM->OnGetText;
    fldOrgKADM->OnGetText = vcl::Method(this, &Tfr_OrgEditUFKkadm::GetText);
    edt_Kadm->SetDataSource(ds);
    edt_Kadm->SetDataField(fldOrgKADM->FieldName());
}

void Tfr_OrgEditUFKkadm::Init(const hostapi::IClientObjectPtr& Obj, vcl::TDataSource* ds,
                              vcl::TField* fldOrgID, vcl::TField* fldTaxCode, vcl::TField* fldOrgName,
                              vcl::TField* fldOrgKPP, vcl::TField* fldAccountID, vcl::TField* fldUFKAccID,
                              vcl::TField* fldAccountName, vcl::TField* fldBIC, vcl::TField* fldCorAccount,
                              vcl::TField* fldBankName, vcl::TField* fldFilialName,
                              vcl::TField* fldFilialCode, vcl::TField* fldOrgKADM, bool AShowAccountRest,
                              Integer AMaxAccountLength, bool kadmFlag) {
    // With no UFK name or account number field, treasury mode stays off.
    Init(Obj, ds, fldOrgID, fldTaxCode, fldOrgName, fldOrgKPP, nullptr, fldAccountID, fldUFKAccID,
         fldAccountName, fldBIC, fldCorAccount, fldBankName, fldFilialName, fldFilialCode, nullptr, nullptr,
         nullptr, nullptr, fldOrgKADM, AShowAccountRest, AMaxAccountLength, kadmFlag);
}

void Tfr_OrgEditUFKkadm::GetText(vcl::TField* Sender, String& Text, bool DisplayText) {
    if (FUserGetTextEvent) FUserGetTextEvent(Sender, Text, DisplayText);
    // Built from the field's own value, so text set by the earlier handler is replaced, whatever
    // DisplayText is.
    Text = FormatCode(GetCodeMask("KADM"), Sender->AsString(), U'0', true);
}

void Tfr_OrgEditUFKkadm::RestoreOrgFields(Int64 OrgID) {
    Tfr_OrgEditUFK::RestoreOrgFields(OrgID);
    vcl::TField* kadm = edt_Kadm->Field();
    // A hidden or unbound edit keeps the field's old value and needs no organisation module lookup
    // here.
    if (edt_Kadm->Visible() && kadm) SetFieldText(kadm, OrgDM().GetOrgKADMD(OrgID));
}

}  // namespace mub2
