/*
 * Extends the cheque frame with a choice between cheque and debit card. A change of the radio
 * group empties the fields of the way not chosen, then SwitchControlsEnabled locks their controls.
 * That method combines the way with two shared states, the inherited EnabledFrame and the flag
 * that disables cards, so it has to run again after either changes.
 */
#include "Mub2SorPack/frames/ChequeAndCardData_Frame.h"

#include <algorithm>

#include "Mub2SorPack/frames/RespPersonDefaults.h"
#include "mub_lib_rt/QvDBEdit.h"
#include "mub_lib_rt/QvFieldLabel.h"
#include "rilpack/NDBDateEdit.h"
#include "rtl/SysUtils.h"
#include "sorpack/RefEdit.h"
#include "vcl/DBCtrls.h"

namespace mub2 {

void TChequeAndCardDataFrame::ReadResource() {
    TChequeAndCardDataFrame_Resource(*this);
}

void TChequeAndCardDataFrame::Init(vcl::TDataSource* DataSource, const TChequeAndCardDataFields& Fields) {
    Tfr_ChequeData2::Init(DataSource, Fields);
    SetField_WAYTOGETCASH(Fields.WAYTOGETCASH);
    BindOptionalControl(*edtCardNumber, lblCardNumber, Fields.CARD_NUMBER);
}

void TChequeAndCardDataFrame::SetField_WAYTOGETCASH(vcl::TField* Value) {
    FField_WAYTOGETCASH = Value;
    if (Value) rgWayToGetCash->SetDataField(Value->FieldName());
    rgWayToGetCash->SetVisible(Value != nullptr);
    rgWayToGetCash->SetEnabled(Value != nullptr);
}

void TChequeAndCardDataFrame::SetCashViaDebitCardsDisabled(bool Value) {
    FCashViaDebitCardsDisabled = Value;
    // A group hidden for want of its field is disabled too, so then only the flag is kept, for
    // SwitchControlsEnabled to read later.
    if (!Value || !rgWayToGetCash->Enabled()) return;
    edtCardNumber->SetReadOnly(true);
    rgWayToGetCash->SetItemEnabled(1, false);
}

void TChequeAndCardDataFrame::rgWayToGetCashChange(rtl::TObject* Sender) {
    if (!Sender) {
        SwitchControlsEnabled(0);
        return;
    }
    const String value = rgWayToGetCash->Value();
    std::vector<rtl::TObject*> emptied;
    // No way at all counts as "not cheque" here but as mode 0 below: an empty value clears the
    // cheque fields, yet leaves their controls editable if the frame is.
    if (value != "0")
        emptied = {QvDBEditNameDoc, QvDBEditNumDoc, QvDBEditOrg,       NDBDateEditOut,
                   QvDBEditNum,     QvDBEditSer,    NDBDateEditCheque, NDBDateEdEnduranceDate,
                   reExecutor,      edExecPost};
    else
        emptied = {edtCardNumber};
    std::vector<vcl::TField*> fields;
    for (rtl::TObject* control : emptied)
        if (vcl::TField* field = BoundField(control)) fields.push_back(field);
    // The group also changes when another record is shown; without this test, mere browsing would
    // put the document into edit.
    if (std::any_of(fields.begin(), fields.end(), [](const vcl::TField* f) { return !f->IsNull(); })) {
        EditDataSource(DataSource());
        for (vcl::TField* field : fields)
            if (!field->IsNull()) field->Clear();
    }
    (value != "0" ? reExecutor : edtCardNumber)->SetText(String());
    SwitchControlsEnabled(rtl::StrToIntDef(value, 0));
}

void TChequeAndCardDataFrame::SwitchControlsEnabled(rtl::Integer Mode) {
    const bool frameReadOnly = !EnabledFrame();
    const bool chequeReadOnly = Mode != 0 || frameReadOnly;
    // With the frame enabled, mode 1 opens the card edit, but with cards disabled it leaves both
    // groups read-only.
    const bool cardReadOnly = !(Mode == 1 && !FCashViaDebitCardsDisabled && !frameReadOnly);
    for (vcl::TCustomEdit* control : std::initializer_list<vcl::TCustomEdit*>{
             QvDBEditNameDoc, QvDBEditNumDoc, QvDBEditOrg, NDBDateEditOut, QvDBEditNum, QvDBEditSer,
             NDBDateEditCheque, NDBDateEdEnduranceDate, reExecutor, edExecPost})
        control->SetReadOnly(chequeReadOnly);
    edtCardNumber->SetReadOnly(cardReadOnly);
}

void TChequeAndCardDataFrame::ExDBReferenceEditFaceCloseOK(rtl::TObject* Sender) {
    // The stored field decides, not the radio group; a missing or Null way takes the inherited
    // path.
    if (FField_WAYTOGETCASH && !FField_WAYTOGETCASH->IsNull() && FField_WAYTOGETCASH->AsLargeInt() == 1) {
        if (edFacePost->Enabled()) SetUserPost(*ExDBReferenceEditFace, *edFacePost);
        return;
    }
    Tfr_ChequeData2::ExDBReferenceEditFaceCloseOK(Sender);
}

}  // namespace mub2
