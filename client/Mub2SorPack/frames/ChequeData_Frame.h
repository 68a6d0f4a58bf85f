// Tfr_ChequeData: the frame of a cash cheque that cash documents embed: the cheque's series, number
// and date, the trusted person who receives the cash with his identity document (name, series and
// number, issuing organisation, issue date), the head of the organisation and the chief accountant.
//
// Binding. Init hands the frame the document's data source and fields: every component but the
// labels gets the data source through its published DataSource and AlterDataSource, each control
// the name of its field as its published DataField (the person edits: the id field as DataField,
// the name field as AlterDataField), and every field label (qv::TQvFieldLabel) the data source and
// the data field of the control it labels. All fields are required but the head's and the chief
// accountant's name fields (CHEQUE_FIO_BOSS_STR, CHEQUE_FIO_BUHGALT_STR): without them the person
// edits keep their designed alternative fields, which the document's data set may lack.
//
// Persons are picked from the host reference RESPPERSON (key ID, shown FIO). Before the trusted
// person's or the head's or chief accountant's pick list opens, the edit's reference parameters
// become the paying organisation (ORG_PAY_ID as decimal text). A trusted person picked fills the
// identity document from the client module's person documents (cds_ResppersonDocs, refreshed, the
// first document of the person): name, series and number joined by a blank and trimmed, issuing
// organisation and date; a person without documents empties the four fields. Then the frame tells
// of its change (OnChange).
//
// Editability: EnabledFrame (also set through CashIncome) makes every control editable or
// read-only (their published ReadOnly).
//
// Validate answers the display label of the first required field that is empty, in the order of
// the labels (series, number, date, trusted person, document name, number, issuing organisation,
// issue date, head, chief accountant), with the control to focus; empty when all are filled. A
// person edit is checked by its name field, or by its id field when the data set lacks the name
// field; a control without a field is passed over. It raises nothing.
#pragma once

#include <vector>

#include "rtl/Variant.h"
#include "sorpack/StdFrame.h"

namespace vcl {
class TDataSource;
class TField;
}  // namespace vcl
namespace ril {
class TNDBDateEdit;
}
namespace sor {
class TExDBReferenceEdit;
}
namespace qv {
class TQvDBEdit;
class TQvFieldLabel;
}  // namespace qv

namespace mub2 {

using rtl::String;

// The document's fields that Tfr_ChequeData binds; nullptr: not given.
struct TChequeDataFields {
    vcl::TField* CHEQUE_SER = nullptr;
    vcl::TField* CHEQUE_NUM = nullptr;
    vcl::TField* CHEQUE_DATE = nullptr;
    vcl::TField* CHEQUE_TRUST_FACE = nullptr;
    vcl::TField* CHEQUE_TRUST_FIO = nullptr;
    vcl::TField* CHEQUE_DOC_NAME = nullptr;
    vcl::TField* CHEQUE_DOC_NUM = nullptr;
    vcl::TField* CHEQUE_DOC_ORG = nullptr;
    vcl::TField* CHEQUE_DOC_DATE = nullptr;
    vcl::TField* CHEQUE_FIO_BOSS = nullptr;
    vcl::TField* CHEQUE_FIO_BUHGALT = nullptr;
    vcl::TField* CHEQUE_FIO_BOSS_STR = nullptr;
    vcl::TField* CHEQUE_FIO_BUHGALT_STR = nullptr;
    vcl::TField* ORG_PAY_ID = nullptr;
};

class Tfr_ChequeData : public sor::TStdFrame {
public:
    explicit Tfr_ChequeData(vcl::TComponent* AOwner);

    // ---- Components ----
    qv::TQvFieldLabel* Label1 = nullptr;
    qv::TQvFieldLabel* Label2 = nullptr;
    qv::TQvFieldLabel* Label3 = nullptr;
    qv::TQvFieldLabel* Label4 = nullptr;
    qv::TQvFieldLabel* Label5 = nullptr;
    qv::TQvFieldLabel* Label6 = nullptr;
    qv::TQvFieldLabel* Label7 = nullptr;
    qv::TQvFieldLabel* Label8 = nullptr;
    qv::TQvFieldLabel* Label9 = nullptr;
    qv::TQvFieldLabel* Label10 = nullptr;
    qv::TQvDBEdit* QvDBEditSer = nullptr;
    qv::TQvDBEdit* QvDBEditNum = nullptr;
    ril::TNDBDateEdit* NDBDateEditCheque = nullptr;
    sor::TExDBReferenceEdit* ExDBReferenceEditFace = nullptr;
    qv::TQvDBEdit* QvDBEditNameDoc = nullptr;
    qv::TQvDBEdit* QvDBEditNumDoc = nullptr;
    qv::TQvDBEdit* QvDBEditOrg = nullptr;
    ril::TNDBDateEdit* NDBDateEditOut = nullptr;
    sor::TExDBReferenceEdit* DBReferenceEditBoss = nullptr;
    sor::TExDBReferenceEdit* DBReferenceEditBuhgalt = nullptr;

    // Binds the frame (see above); rtl::EAssertionFailed when a required field is not given.
    void Init(vcl::TDataSource* DataSource, const TChequeDataFields& Fields);

    vcl::TDataSource* DataSource() const { return FDataSource; }
    void SetDataSource(vcl::TDataSource* Value);
    vcl::TField* ORG_PAY_ID() const { return FORG_PAY_ID; }

    // The bound fields; each setter makes the field's name the data field of its control.
    vcl::TField* Field_CHEQUE_SER() const { return FFields.CHEQUE_SER; }
    vcl::TField* Field_CHEQUE_NUM() const { return FFields.CHEQUE_NUM; }
    vcl::TField* Field_CHEQUE_DATE() const { return FFields.CHEQUE_DATE; }
    vcl::TField* Field_CHEQUE_TRUST_FACE() const { return FFields.CHEQUE_TRUST_FACE; }
    vcl::TField* Field_CHEQUE_TRUST_FIO() const { return FFields.CHEQUE_TRUST_FIO; }
    vcl::TField* Field_CHEQUE_DOC_NAME() const { return FFields.CHEQUE_DOC_NAME; }
    vcl::TField* Field_CHEQUE_DOC_NUM() const { return FFields.CHEQUE_DOC_NUM; }
    vcl::TField* Field_CHEQUE_DOC_ORG() const { return FFields.CHEQUE_DOC_ORG; }
    vcl::TField* Field_CHEQUE_DOC_DATE() const { return FFields.CHEQUE_DOC_DATE; }
    vcl::TField* Field_CHEQUE_FIO_BOSS() const { return FFields.CHEQUE_FIO_BOSS; }
    vcl::TField* Field_CHEQUE_FIO_BUHGALT() const { return FFields.CHEQUE_FIO_BUHGALT; }
    vcl::TField* Field_CHEQUE_FIO_BOSS_STR() const { return FFields.CHEQUE_FIO_BOSS_STR; }
    vcl::TField* Field_CHEQUE_FIO_BUHGALT_STR() const { return FFields.CHEQUE_FIO_BUHGALT_STR; }
    void SetField_CHEQUE_SER(vcl::TField* Value);
    void SetField_CHEQUE_NUM(vcl::TField* Value);
    void SetField_CHEQUE_DATE(vcl::TField* Value);
    void SetField_CHEQUE_TRUST_FACE(vcl::TField* Value);
    void SetField_CHEQUE_TRUST_FIO(vcl::TField* Value);
    void SetField_CHEQUE_DOC_NAME(vcl::TField* Value);
    void SetField_CHEQUE_DOC_NUM(vcl::TField* Value);
    void SetField_CHEQUE_DOC_ORG(vcl::TField* Value);
    void SetField_CHEQUE_DOC_DATE(vcl::TField* Value);
    void SetField_CHEQUE_FIO_BOSS(vcl::TField* Value);
    void SetField_CHEQUE_FIO_BUHGALT(vcl::TField* Value);
    // Nothing is done to the edit without a field.
    void SetField_CHEQUE_FIO_BOSS_STR(vcl::TField* Value);
    void SetField_CHEQUE_FIO_BUHGALT_STR(vcl::TField* Value);

    bool CashIncome() const { return FCashIncome; }
    // Stores the flag and makes the frame editable (True) or read-only (False).
    void SetCashIncome(bool Value);
    bool EnabledFrame() const { return FEnabledFrame; }
    virtual void SetEnabledFrame(bool Value);

    // See above: the display label of the first empty required field and its control (Control),
    // or empty (Control nullptr).
    virtual String Validate(rtl::TObject*& Control);

    // ---- Handlers ----
    // A trusted person was picked (see above).
    virtual void ExDBReferenceEditFaceCloseOK(rtl::TObject* Sender);
    // A person edit's pick list opens: its reference parameters become the paying organisation.
    void ExDBReferenceEditButtonClick(rtl::TObject* Sender);

    // The frame changed the document (a trusted person's document taken over).
    vcl::TNotifyEvent OnChange;

protected:
    void ReadResource() override;
    void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override;
    void Changed();
    // Every field label whose focus control has a published DataField gets the data source and that
    // data field.
    void InitLabels();
    // The display label of the first label's field that is empty (Control: its focus control); see
    // Validate.
    static String getErrorText(rtl::TObject*& Control, const std::vector<qv::TQvFieldLabel*>& Labels);
    // Fills the identity document of the trusted person of that id (see above).
    void FillIdentityDocument(const String& PersonID);

private:
    void SetBoundField(vcl::TField*& Stored, vcl::TField* Value, rtl::TObject* Control, const char* Property);

    vcl::TDataSource* FDataSource = nullptr;
    vcl::TField* FORG_PAY_ID = nullptr;
    TChequeDataFields FFields;
    bool FCashIncome = false;
    bool FEnabledFrame = false;
};

// The component resource of Tfr_ChequeData.
void Tfr_ChequeData_Resource(Tfr_ChequeData& Self);

}  // namespace mub2
