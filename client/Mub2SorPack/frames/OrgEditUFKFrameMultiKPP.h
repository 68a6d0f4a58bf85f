// OrgEditUFKFrameMultiKPP: Tfr_OrgEditUFKMultiKPP, the treasury-account frame whose KPP is chosen
// from the organisation's KPPs (its main KPP and the additional ones of the organisation module's
// cds_OrgKpp_) in the combo box cmbKPP, placed over the KPP edit.
//
// The combo's items are the organisation's KPP list (GetOrgKPPList, with an empty main KPP as an
// empty entry when UseEmptyMainKPP): filled at the first SetCaption after Init (when the tax code
// edit holds an organisation), again by FillKpp, and on every RestoreOrgFields while the combo is
// shown; emptied when the organisation goes (the clear action, a Null organisation id, an empty pick
// of a reference-only tax code edit). Leaving the combo checks the KPP with the base frame's KPP
// check unless it is one of the organisation's KPPs (a whole entry of its list); a failing check
// moves the focus back to the combo.
#pragma once

#include "Mub2SorPack/frames/OrgEditUFKFrame.h"
#include "ehlib/DBCtrlsEh.h"

namespace mub2 {

class Tfr_OrgEditUFKMultiKPP : public Tfr_OrgEditUFK {
public:
    explicit Tfr_OrgEditUFKMultiKPP(vcl::TComponent* AOwner) : Tfr_OrgEditUFK(AOwner) {}

    ehlib::TDBComboBoxEh* cmbKPP = nullptr;

    // The full Tfr_OrgEditUFK parameters without fldOKATO, then FrameClassName (not used).
    void Init(const hostapi::IClientObjectPtr& Obj, vcl::TDataSource* ds, vcl::TField* fldOrgID,
              vcl::TField* fldTaxCode, vcl::TField* fldOrgName, vcl::TField* fldOrgKPP,
              vcl::TField* fldOrgCode, vcl::TField* fldAccountID, vcl::TField* fldUFKAccID,
              vcl::TField* fldAccountName, vcl::TField* fldBIC, vcl::TField* fldCorAccount,
              vcl::TField* fldBankName, vcl::TField* fldFilialName, vcl::TField* fldFilialCode,
              vcl::TField* fldOFKCode, vcl::TField* fldOFKName, vcl::TField* fldUFKName,
              vcl::TField* fldUFKAccNumber, const String& FrameClassName, bool AShowAccountRest,
              Integer AMaxAccountLength, bool UseEmptyMainKPP);
    // The short parameters: no organisation code, OFK or UFK fields.
    void Init(const hostapi::IClientObjectPtr& Obj, vcl::TDataSource* ds, vcl::TField* fldOrgID,
              vcl::TField* fldTaxCode, vcl::TField* fldOrgName, vcl::TField* fldOrgKPP,
              vcl::TField* fldAccountID, vcl::TField* fldUFKAccID, vcl::TField* fldAccountName,
              vcl::TField* fldBIC, vcl::TField* fldCorAccount, vcl::TField* fldBankName,
              vcl::TField* fldFilialName, vcl::TField* fldFilialCode, bool AShowAccountRest,
              Integer AMaxAccountLength, bool UseEmptyMainKPP);

    // The combo's text, trimmed.
    String GetKpp() override;
    // The base frame's read-only state and the combo's, both.
    bool GetReadOnly() override;
    void SetReadOnly(bool Value) override;
    void cdsOrgIDChange(vcl::TField* Sender) override;
    void RestoreOrgFields(Int64 OrgID) override;
    void SetCaption(rtl::TObject* Sender) override;
    void actClearOrgExecute(rtl::TObject* Sender) override;
    void cmb_TaxCodeRefToEdit(rtl::TObject* Sender, rtl::Variant& LookupResult, bool ToReference) override;

    // Fills the combo again at once (through SetCaption).
    void FillKpp();
    // isManualEnter, the KPP typed when it is not empty and none of the combo's items.
    bool isManualEnterMultiKPP();
    void cmbKppChange(rtl::TObject* Sender);
    void cmbKPPExit(rtl::TObject* Sender);

    bool LoadAddKPPOnFirstShow() const { return FLoadAddKPPOnFirstShow; }

protected:
    void ReadResource() override;

private:
    // The combo's items := the organisation's KPP list.
    void FillItems(Int64 OrgID);

    bool FLoadAddKPPOnFirstShow = false;
    bool isUseEmptyMainKPP = false;
};

// The resource of Tfr_OrgEditUFKMultiKPP: Tfr_OrgEditUFK's, then the combo over the KPP edit.
void Tfr_OrgEditUFKMultiKPP_Resource(Tfr_OrgEditUFKMultiKPP& Self);

}  // namespace mub2
