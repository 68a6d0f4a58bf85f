/*
 * Lets the user pick or type a KPP in cmbKPP while the base frame goes on working with edt_KPP.
 * Init binds the combo to the KPP field and arms FLoadAddKPPOnFirstShow; the next SetCaption uses
 * the flag up and fills the items through FillItems. The combo's change and exit handlers copy its
 * text into edt_KPP, and the overrides that react to a change of organisation run the base's
 * handler first, then refill or empty the items. Init has to come before the first fill, as it
 * sets isUseEmptyMainKPP, which FillItems reads.
 */
#include "Mub2SorPack/frames/OrgEditUFKFrameMultiKPP.h"

#include "rtl/SysUtils.h"

namespace mub2 {

namespace {

// The entries of a comma-separated list, empty ones included ("," is two empty entries).
std::vector<String> SplitList(const String& List) {
    std::vector<String> entries;
    // Without this return an empty list would give one empty entry, from the push after the loop.
    if (List.empty()) return entries;
    String entry;
    for (char c : List) {
        if (c == ',') {
            entries.push_back(entry);
            entry.clear();
        } else {
            entry += c;
        }
    }
    // The last entry has no comma after it, so it is added here: "A,,B" gives "A", "" and "B".
    entries.push_back(entry);
    return entries;
}

}  // namespace

void Tfr_OrgEditUFKMultiKPP::ReadResource() {
    Tfr_OrgEditUFKMultiKPP_Resource(*this);
}

void Tfr_OrgEditUFKMultiKPP::Init(const hostapi::IClientObjectPtr& Obj, vcl::TDataSource* ds,
                                  vcl::TField* fldOrgID, vcl::TField* fldTaxCode, vcl::TField* fldOrgName,
                                  vcl::TField* fldOrgKPP, vcl::TField* fldOrgCode, vcl::TField* fldAccountID,
                                  vcl::TField* fldUFKAccID, vcl::TField* fldAccountName, vcl::TField* fldBIC,
                                  vcl::TField* fldCorAccount, vcl::TField* fldBankName,
                                  vcl::TField* fldFilialName, vcl::TField* fldFilialCode,
                                  vcl::TField* fldOFKCode, vcl::TField* fldOFKName, vcl::TField* fldUFKName,
                                  vcl::TField* fldUFKAccNumber, const String& FrameClassName,
                                  bool AShowAccountRest, Integer AMaxAccountLength, bool UseEmptyMainKPP) {
    (void)FrameClassName;
    Tfr_OrgEditUFK::Init(Obj, ds, fldOrgID, fldTaxCode, fldOrgName, fldOrgKPP, fldOrgCode, fldAccountID,
                         fldUFKAccID, fldAccountName, fldBIC, fldCorAccount, fldBankName, fldFilialName,
                         fldFilialCode, fldOFKCode, fldOFKName, fldUFKName, fldUFKAccNumber, nullptr,
                         AShowAccountRest, AMaxAccountLength);
    // Without a KPP field, or with a disabled combo, the combo stays unbound, but the first fill
    // is still armed below.
    if (fldOrgKPP && cmbKPP->Enabled()) {
        if (edt_KPP->Visible())
            cmbKPP->SetBounds(edt_KPP->Left(), edt_KPP->Top(), edt_KPP->Width(), cmbKPP->Height());
        cmbKPP->SetVisible(true);
        lblKPP->SetVisible(true);
        cmbKPP->SetDataSource(ds);
        cmbKPP->SetDataField(fldOrgKPP->FieldName());
        const String caption = lblKPP->Caption();
        // Drops the caption's last character, whatever it is: "KPP:" has length 4, so Copy takes
        // characters 1 to 3, "KPP".
        fldOrgKPP->SetDisplayLabel(rtl::Copy(caption, 1, rtl::Length(caption) - 1));
        // The covered edit leaves the tab order and the combo takes over its position.
        edt_KPP->SetTabStop(false);
        cmbKPP->SetTabOrder(edt_KPP->TabOrder());
        if (ril::TNDataSet* kpps = OrgDM().cds_OrgKpp_; kpps && kpps->Active()) kpps->Refresh();
    }
    FLoadAddKPPOnFirstShow = true;
    isUseEmptyMainKPP = UseEmptyMainKPP;
}

void Tfr_OrgEditUFKMultiKPP::Init(const hostapi::IClientObjectPtr& Obj, vcl::TDataSource* ds,
                                  vcl::TField* fldOrgID, vcl::TField* fldTaxCode, vcl::TField* fldOrgName,
                                  vcl::TField* fldOrgKPP, vcl::TField* fldAccountID, vcl::TField* fldUFKAccID,
                                  vcl::TField* fldAccountName, vcl::TField* fldBIC,
                                  vcl::TField* fldCorAccount, vcl::TField* fldBankName,
                                  vcl::TField* fldFilialName, vcl::TField* fldFilialCode,
                                  bool AShowAccountRest, Integer AMaxAccountLength, bool UseEmptyMainKPP) {
    Init(Obj, ds, fldOrgID, fldTaxCode, fldOrgName, fldOrgKPP, nullptr, fldAccountID, fldUFKAccID,
         fldAccountName, fldBIC, fldCorAccount, fldBankName, fldFilialName, fldFilialCode, nullptr, nullptr,
         nullptr, nullptr, "Tfr_OrgEditUFKMultiKPP", AShowAccountRest, AMaxAccountLength, UseEmptyMainKPP);
}

void Tfr_OrgEditUFKMultiKPP::FillItems(Int64 OrgID) {
    cmbKPP->Items().Clear();
    for (const String& kpp : SplitList(OrgDM().GetOrgKPPList(OrgID, isUseEmptyMainKPP)))
        cmbKPP->Items().Add(kpp);
}

String Tfr_OrgEditUFKMultiKPP::GetKpp() {
    return rtl::Trim(cmbKPP->Text());
}

bool Tfr_OrgEditUFKMultiKPP::GetReadOnly() {
    return Tfr_OrgEditUFK::GetReadOnly() && cmbKPP->ReadOnly();
}

void Tfr_OrgEditUFKMultiKPP::SetReadOnly(bool Value) {
    Tfr_OrgEditUFK::SetReadOnly(Value);
    cmbKPP->SetReadOnly(Value);
    // Init tests this enabled state after the base's Init, so a combo still disabled then is not
    // bound.
    cmbKPP->SetEnabled(!Value);
    cmbKPP->SetColor(Value ? vcl::clBtnFace : vcl::clWindow);
}

void Tfr_OrgEditUFKMultiKPP::SetCaption(rtl::TObject* Sender) {
    Tfr_OrgEditUFK::SetCaption(Sender);
    if (!FLoadAddKPPOnFirstShow) return;
    // Cleared before the organisation is looked up, so a tax code edit without one uses the fill
    // up too; FillKpp arms it again.
    FLoadAddKPPOnFirstShow = false;
    if (const Int64 org = KeyID(cmb_TaxCode); org != 0) FillItems(org);
}

void Tfr_OrgEditUFKMultiKPP::FillKpp() {
    FLoadAddKPPOnFirstShow = true;
    SetCaption(nullptr);
}

void Tfr_OrgEditUFKMultiKPP::RestoreOrgFields(Int64 OrgID) {
    Tfr_OrgEditUFK::RestoreOrgFields(OrgID);
    if (!cmbKPP->Visible()) return;
    cmbKPP->Items().Clear();
    cmbKPP->SetText(String());
    // Refreshed before FillItems, so that the list is built from current additional KPPs.
    if (ril::TNDataSet* kpps = OrgDM().cds_OrgKpp_; kpps && kpps->Active()) kpps->Refresh();
    FillItems(OrgID);
    cmbKPP->SetItemIndex(0);
}

void Tfr_OrgEditUFKMultiKPP::cmbKppChange(rtl::TObject* Sender) {
    (void)Sender;
    // Keeps the edit in step, because base code reads the KPP there: CallLocalOrgRef passes
    // edt_KPP's text as its KPP parameter.
    edt_KPP->SetText(cmbKPP->Text());
}

void Tfr_OrgEditUFKMultiKPP::cmbKPPExit(rtl::TObject* Sender) {
    edt_KPP->SetText(cmbKPP->Text());
    const String kpp = cmbKPP->Text();
    // The organisation's list counts only while the tax code shown is still that organisation's;
    // after a retyped code the KPP goes to the base check.
    if (const Int64 org = KeyID(cmb_TaxCode); org != 0 && OrgDM().GetOrgTAXCODE(org) == cmb_TaxCode->Text()) {
        // Asks for the list without the empty main KPP, whatever isUseEmptyMainKPP says, so an
        // empty main KPP does not let an empty combo skip the check.
        for (const String& entry : SplitList(OrgDM().GetOrgKPPList(org, false))) {
            if (entry == kpp) return;
        }
    }
    try {
        edt_KPPExit(Sender);
    } catch (const rtl::Exception& e) {
        // The focus moves before the throw; the new exception keeps the message but not the
        // derived type.
        if (cmbKPP->CanFocus()) cmbKPP->SetFocus();
        throw rtl::Exception(e.what());
    }
}

void Tfr_OrgEditUFKMultiKPP::actClearOrgExecute(rtl::TObject* Sender) {
    Tfr_OrgEditUFK::actClearOrgExecute(Sender);
    cmbKPP->Items().Clear();
}

void Tfr_OrgEditUFKMultiKPP::cdsOrgIDChange(vcl::TField* Sender) {
    Tfr_OrgEditUFK::cdsOrgIDChange(Sender);
    // A change to another organisation leaves the items alone here; RestoreOrgFields or FillKpp
    // replaces them.
    if (!Sender || Sender->IsNull()) cmbKPP->Items().Clear();
}

void Tfr_OrgEditUFKMultiKPP::cmb_TaxCodeRefToEdit(rtl::TObject* Sender, rtl::Variant& LookupResult,
                                                  bool ToReference) {
    Tfr_OrgEditUFK::cmb_TaxCodeRefToEdit(Sender, LookupResult, ToReference);
    if (ToReference && cmb_TaxCode->RefOnly() && rtl::Trim(cmb_TaxCode->Text()).empty())
        cmbKPP->Items().Clear();
}

bool Tfr_OrgEditUFKMultiKPP::isManualEnterMultiKPP() {
    return ManualEnter([&] {
        const String kpp = GetKpp();
        // With no items in the combo, any KPP that is not blank counts as typed.
        return !kpp.empty() && cmbKPP->Items().IndexOf(kpp) < 0;
    });
}

}  // namespace mub2
