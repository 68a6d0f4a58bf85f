// TChequeAndCardDataFrame: the cheque frame with responsible persons (Tfr_ChequeData2) plus the way
// the cash is got, by cheque or by debit card, and the card's number.
//
// The way (WAYTOGETCASH, "0" cheque, "1" card) is the radio group rgWayToGetCash; the card number
// (CARD_NUMBER) is picked from the host reference DEBITCARD. Both fields are optional: without one
// its control (and the card's label) is hidden and disabled.
//
// Changing the way (rgWayToGetCashChange, the group's OnChange, by the user or by the record): to
// any value but "0" (the card, or no way) the cheque's and the identity document's fields, the
// validity date, the executor and his post are emptied, each when its control is bound; to "0" the
// card number. The document is put into edit only when one of those fields holds a value (a
// document that has nothing to empty stays as it is). Then the controls of the way are switched
// (SwitchControlsEnabled with the way as a number, 0 when it is none).
//
// SwitchControlsEnabled(mode): mode 0 makes the cheque controls (document name and number, issuing
// organisation, issue date, cheque number, series and date, validity date, executor and his post)
// editable while the frame is, and the card edit read-only; mode 1 the cheque controls read-only
// and the card edit editable when the frame is and cards are not disabled; any other mode both
// read-only. The trusted person, the head, the chief accountant, the posts and the signing date are
// not touched.
//
// A trusted person picked while the way is the card fills only his post (when his post edit is
// enabled): no identity document is copied.
#pragma once

#include "Mub2SorPack/frames/ChequeData_Frame2.h"

namespace vcl {
class TDBRadioGroup;
}

namespace mub2 {

struct TChequeAndCardDataFields : TChequeData2Fields {
    vcl::TField* CARD_NUMBER = nullptr;
    vcl::TField* WAYTOGETCASH = nullptr;
};

class TChequeAndCardDataFrame : public Tfr_ChequeData2 {
public:
    explicit TChequeAndCardDataFrame(vcl::TComponent* AOwner) : Tfr_ChequeData2(AOwner) {}

    // ---- Components ----
    vcl::TDBRadioGroup* rgWayToGetCash = nullptr;
    qv::TQvFieldLabel* lblCardNumber = nullptr;
    sor::TExDBReferenceEdit* edtCardNumber = nullptr;

    void Init(vcl::TDataSource* DataSource, const TChequeAndCardDataFields& Fields);

    vcl::TField* Field_WAYTOGETCASH() const { return FField_WAYTOGETCASH; }
    // Stores the field; the radio group is bound to it, shown and enabled only when it is given.
    void SetField_WAYTOGETCASH(vcl::TField* Value);

    bool CashViaDebitCardsDisabled() const { return FCashViaDebitCardsDisabled; }
    // Stores the flag; setting it while the radio group is enabled makes the card edit read-only and
    // the card item unavailable. Clearing it changes no control.
    void SetCashViaDebitCardsDisabled(bool Value);

    void SwitchControlsEnabled(rtl::Integer Mode);

    // ---- Handlers ----
    // Sender nullptr: SwitchControlsEnabled(0) alone.
    void rgWayToGetCashChange(rtl::TObject* Sender);
    void ExDBReferenceEditFaceCloseOK(rtl::TObject* Sender) override;

protected:
    void ReadResource() override;

private:
    vcl::TField* FField_WAYTOGETCASH = nullptr;
    bool FCashViaDebitCardsDisabled = false;
};

// The component resource of TChequeAndCardDataFrame: Tfr_ChequeData2's, then its own.
void TChequeAndCardDataFrame_Resource(TChequeAndCardDataFrame& Self);

}  // namespace mub2
