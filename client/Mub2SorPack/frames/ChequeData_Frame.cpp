/*
 * Binds the controls of a cash cheque to a document's fields and keeps the document in step with
 * the person picked. Init checks the required fields, then passes the data source, the field names
 * and finally the label bindings to the components, mostly through properties set by name. A pick
 * of the trusted person looks up his identity document, writes four fields and raises OnChange.
 * Validation and the read-only switch walk the same components, so they need no list of fields of
 * their own.
 */
#include "Mub2SorPack/frames/ChequeData_Frame.h"

#include "Mub2SorPack/core/Client_DM.h"
#include "Mub2SorPack/core/MubUtils.h"
#include "Mub2SorPack/frames/RespPersonDefaults.h"
#include "mub_lib_rt/QvDBEdit.h"
#include "mub_lib_rt/QvFieldLabel.h"
#include "rilpack/NDBDateEdit.h"
#include "rilpack/NDataSet.h"
#include "rtl/SysUtils.h"
#include "sorpack/RefEdit.h"
#include "vcl/DB.h"

namespace mub2 {

namespace {

// Raises an assertion that names the missing field, so the caller learns which member of the
// structure was left null.
void Require(const vcl::TField* Field, const char* Name) {
    rtl::Assert(Field != nullptr, String("Tfr_ChequeData.Init: не задано поле ") + Name);
}

}  // namespace

Tfr_ChequeData::Tfr_ChequeData(vcl::TComponent* AOwner) : sor::TStdFrame(AOwner) {}

void Tfr_ChequeData::ReadResource() {
    Tfr_ChequeData_Resource(*this);
}

void Tfr_ChequeData::Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) {
    // The data source belongs to someone else and may be destroyed before the frame; dropping the
    // pointer keeps later edits and label bindings from using a dead object.
    if (Operation == vcl::opRemove && AComponent == FDataSource) FDataSource = nullptr;
    sor::TStdFrame::Notification(AComponent, Operation);
}

void Tfr_ChequeData::Init(vcl::TDataSource* DataSource, const TChequeDataFields& Fields) {
    // All checks come before the first binding, so a missing field leaves the frame as it was
    // instead of half bound.
    Require(Fields.CHEQUE_SER, "CHEQUE_SER");
    Require(Fields.CHEQUE_NUM, "CHEQUE_NUM");
    Require(Fields.CHEQUE_DATE, "CHEQUE_DATE");
    Require(Fields.CHEQUE_TRUST_FACE, "CHEQUE_TRUST_FACE");
    Require(Fields.CHEQUE_TRUST_FIO, "CHEQUE_TRUST_FIO");
    Require(Fields.CHEQUE_DOC_NAME, "CHEQUE_DOC_NAME");
    Require(Fields.CHEQUE_DOC_NUM, "CHEQUE_DOC_NUM");
    Require(Fields.CHEQUE_DOC_ORG, "CHEQUE_DOC_ORG");
    Require(Fields.CHEQUE_DOC_DATE, "CHEQUE_DOC_DATE");
    Require(Fields.CHEQUE_FIO_BOSS, "CHEQUE_FIO_BOSS");
    Require(Fields.CHEQUE_FIO_BUHGALT, "CHEQUE_FIO_BUHGALT");
    Require(Fields.ORG_PAY_ID, "ORG_PAY_ID");

    SetDataSource(DataSource);
    FORG_PAY_ID = Fields.ORG_PAY_ID;
    SetField_CHEQUE_SER(Fields.CHEQUE_SER);
    SetField_CHEQUE_NUM(Fields.CHEQUE_NUM);
    SetField_CHEQUE_DATE(Fields.CHEQUE_DATE);
    SetField_CHEQUE_TRUST_FACE(Fields.CHEQUE_TRUST_FACE);
    SetField_CHEQUE_TRUST_FIO(Fields.CHEQUE_TRUST_FIO);
    SetField_CHEQUE_DOC_NAME(Fields.CHEQUE_DOC_NAME);
    SetField_CHEQUE_DOC_NUM(Fields.CHEQUE_DOC_NUM);
    SetField_CHEQUE_DOC_ORG(Fields.CHEQUE_DOC_ORG);
    SetField_CHEQUE_DOC_DATE(Fields.CHEQUE_DOC_DATE);
    SetField_CHEQUE_FIO_BOSS(Fields.CHEQUE_FIO_BOSS);
    SetField_CHEQUE_FIO_BUHGALT(Fields.CHEQUE_FIO_BUHGALT);
    // These two may be null and therefore have no check above.
    SetField_CHEQUE_FIO_BOSS_STR(Fields.CHEQUE_FIO_BOSS_STR);
    SetField_CHEQUE_FIO_BUHGALT_STR(Fields.CHEQUE_FIO_BUHGALT_STR);
    // Has to follow the setters, because each label copies the field name its control holds at
    // this moment.
    InitLabels();
}

void Tfr_ChequeData::SetDataSource(vcl::TDataSource* Value) {
    SetReference(FDataSource, Value);
    for (Integer i = 0; i < ComponentCount(); ++i) {
        vcl::TComponent* c = Components(i);
        // Labels are left to InitLabels, which gives a data source only to those whose focus
        // control has a data field.
        if (dynamic_cast<vcl::TCustomLabel*>(c)) continue;
        SetObjectsProperty(c, "DataSource", Value);
        SetObjectsProperty(c, "AlterDataSource", Value);
    }
}

// Stored is a reference to the member of FFields, so one call updates both the frame's record and
// the control. A null Value writes an empty name, which unbinds the control.
void Tfr_ChequeData::SetBoundField(vcl::TField*& Stored, vcl::TField* Value, rtl::TObject* Control,
                                   const char* Property) {
    Stored = Value;
    SetObjectsProperty(Control, Property, rtl::Variant(Value ? Value->FieldName() : String()));
}

void Tfr_ChequeData::SetField_CHEQUE_SER(vcl::TField* Value) {
    SetBoundField(FFields.CHEQUE_SER, Value, QvDBEditSer, "DataField");
}
void Tfr_ChequeData::SetField_CHEQUE_NUM(vcl::TField* Value) {
    SetBoundField(FFields.CHEQUE_NUM, Value, QvDBEditNum, "DataField");
}
void Tfr_ChequeData::SetField_CHEQUE_DATE(vcl::TField* Value) {
    SetBoundField(FFields.CHEQUE_DATE, Value, NDBDateEditCheque, "DataField");
}
void Tfr_ChequeData::SetField_CHEQUE_TRUST_FACE(vcl::TField* Value) {
    SetBoundField(FFields.CHEQUE_TRUST_FACE, Value, ExDBReferenceEditFace, "DataField");
}
// Shares its edit with CHEQUE_TRUST_FACE: the id goes to DataField and the name to AlterDataField,
// so neither setter overwrites the other's binding.
void Tfr_ChequeData::SetField_CHEQUE_TRUST_FIO(vcl::TField* Value) {
    SetBoundField(FFields.CHEQUE_TRUST_FIO, Value, ExDBReferenceEditFace, "AlterDataField");
}
void Tfr_ChequeData::SetField_CHEQUE_DOC_NAME(vcl::TField* Value) {
    SetBoundField(FFields.CHEQUE_DOC_NAME, Value, QvDBEditNameDoc, "DataField");
}
void Tfr_ChequeData::SetField_CHEQUE_DOC_NUM(vcl::TField* Value) {
    SetBoundField(FFields.CHEQUE_DOC_NUM, Value, QvDBEditNumDoc, "DataField");
}
void Tfr_ChequeData::SetField_CHEQUE_DOC_ORG(vcl::TField* Value) {
    SetBoundField(FFields.CHEQUE_DOC_ORG, Value, QvDBEditOrg, "DataField");
}
void Tfr_ChequeData::SetField_CHEQUE_DOC_DATE(vcl::TField* Value) {
    SetBoundField(FFields.CHEQUE_DOC_DATE, Value, NDBDateEditOut, "DataField");
}
void Tfr_ChequeData::SetField_CHEQUE_FIO_BOSS(vcl::TField* Value) {
    SetBoundField(FFields.CHEQUE_FIO_BOSS, Value, DBReferenceEditBoss, "DataField");
}
void Tfr_ChequeData::SetField_CHEQUE_FIO_BUHGALT(vcl::TField* Value) {
    SetBoundField(FFields.CHEQUE_FIO_BUHGALT, Value, DBReferenceEditBuhgalt, "DataField");
}
void Tfr_ChequeData::SetField_CHEQUE_FIO_BOSS_STR(vcl::TField* Value) {
    FFields.CHEQUE_FIO_BOSS_STR = Value;
    // SetBoundField would turn a null into an empty name and wipe the alternative field set in the
    // design, so it is called only for a given field.
    if (Value) SetBoundField(FFields.CHEQUE_FIO_BOSS_STR, Value, DBReferenceEditBoss, "AlterDataField");
}
void Tfr_ChequeData::SetField_CHEQUE_FIO_BUHGALT_STR(vcl::TField* Value) {
    FFields.CHEQUE_FIO_BUHGALT_STR = Value;
    if (Value) SetBoundField(FFields.CHEQUE_FIO_BUHGALT_STR, Value, DBReferenceEditBuhgalt, "AlterDataField");
}

void Tfr_ChequeData::InitLabels() {
    for (Integer i = 0; i < ComponentCount(); ++i) {
        auto* label = dynamic_cast<qv::TQvFieldLabel*>(Components(i));
        // A label that points to no control keeps its designed state, as does one whose control
        // publishes no DataField.
        if (!label || !label->FocusControl()) continue;
        rtl::Variant dataField;
        if (!getPropValue(label->FocusControl(), "DataField", dataField)) continue;
        label->SetDataSource(FDataSource);
        label->SetDataField(rtl::VarToStr(dataField));
    }
}

void Tfr_ChequeData::SetCashIncome(bool Value) {
    FCashIncome = Value;
    // Goes through the virtual setter, so a descendant's own handling of the switch also runs for
    // this flag.
    SetEnabledFrame(Value);
}

// The flag starts as false, but no control is touched until the first call; afterwards ReadOnly is
// the opposite of Value on every component except labels.
void Tfr_ChequeData::SetEnabledFrame(bool Value) {
    FEnabledFrame = Value;
    for (Integer i = 0; i < ComponentCount(); ++i) {
        vcl::TComponent* c = Components(i);
        if (!dynamic_cast<vcl::TCustomLabel*>(c)) SetObjectsProperty(c, "ReadOnly", rtl::Variant(!Value));
    }
}

// Labels are tried in the order given and the search stops at the first Null field. Null labels
// are allowed. Control is written only on a hit, so the caller has to preset it.
String Tfr_ChequeData::getErrorText(rtl::TObject*& Control, const std::vector<qv::TQvFieldLabel*>& Labels) {
    for (qv::TQvFieldLabel* label : Labels) {
        vcl::TWinControl* focus = label ? label->FocusControl() : nullptr;
        if (!focus) continue;
        const vcl::TField* field = nullptr;
        // A person edit has two fields, id and name, so it needs its own lookup; other controls
        // have just the one they are bound to.
        if (auto* person = dynamic_cast<sor::TExDBReferenceEdit*>(focus))
            field = PersonNameField(*person);
        else
            field = BoundField(focus);
        if (field && field->IsNull()) {
            Control = focus;
            return field->DisplayLabel();
        }
    }
    return String();
}

String Tfr_ChequeData::Validate(rtl::TObject*& Control) {
    // Reset here because getErrorText leaves it alone when nothing is empty. The list order
    // decides what is reported: if the fields of Label2 and Label9 are both empty, the answer is
    // that of Label2.
    Control = nullptr;
    return getErrorText(Control,
                        {Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label8, Label9, Label10});
}

void Tfr_ChequeData::ExDBReferenceEditButtonClick(rtl::TObject* Sender) {
    auto* edit = dynamic_cast<sor::TCustomReferenceEdit*>(Sender);
    if (!edit) return;
    // Read at each click, since the paying organisation may have changed since the last one. An
    // organisation of 42 gives "42"; before Init there is no field and the text is "0".
    const rtl::Int64 org = FORG_PAY_ID ? FORG_PAY_ID->AsLargeInt() : 0;
    edit->SetRefParams(rtl::IntToStr(org));
}

void Tfr_ChequeData::ExDBReferenceEditFaceCloseOK(rtl::TObject* Sender) {
    auto* edit = dynamic_cast<sor::TCustomReferenceEdit*>(Sender);
    // A Sender that is no reference edit falls back to the frame's own trusted-person edit.
    FillIdentityDocument(PickedPersonID(edit ? *edit : *ExDBReferenceEditFace));
}

void Tfr_ChequeData::FillIdentityDocument(const String& PersonID) {
    rtl::Assert(ClientDM != nullptr, "Нет модуля клиента");
    ril::TNDataSet& docs = *ClientDM->cds_ResppersonDocs;
    // An open set is refreshed so that documents entered since the last pick are found.
    if (docs.Active())
        docs.Refresh();
    else
        docs.Open();
    // An empty id skips the search and counts as not found, so clearing the person also clears his
    // document.
    const bool found = !PersonID.empty() && docs.Locate("RESPPERSON_ID", rtl::Variant(PersonID), {});
    // The document has to be in edit state before its fields are assigned. Doing this after the
    // lookup means a failure to open or refresh the documents leaves it untouched.
    EditDataSource(FDataSource);
    if (found) {
        // The four fields are used without a null check because Init refuses to bind without them.
        FFields.CHEQUE_DOC_NAME->SetValue(docs.FieldByName("NAME")->Value());
        // Trim covers a missing part: "AB" and "123" give "AB 123", while an empty series gives
        // "123" without the leading blank.
        FFields.CHEQUE_DOC_NUM->SetAsString(rtl::Trim(docs.FieldByName("SERIAL")->AsString() + " " +
                                                      docs.FieldByName("DOCNUMBER")->AsString()));
        FFields.CHEQUE_DOC_ORG->SetValue(docs.FieldByName("GIVEN_ORG")->Value());
        FFields.CHEQUE_DOC_DATE->SetValue(docs.FieldByName("GIVEN_DATE")->Value());
    } else {
        // Without this the previous person's document would stay beside the new name.
        FFields.CHEQUE_DOC_NAME->Clear();
        FFields.CHEQUE_DOC_NUM->Clear();
        FFields.CHEQUE_DOC_ORG->Clear();
        FFields.CHEQUE_DOC_DATE->Clear();
    }
    // Raised once, after all four fields are set, so a listener sees the complete document.
    Changed();
}

void Tfr_ChequeData::Changed() {
    // The handler is optional and receives the frame, not the edit, as its sender.
    if (OnChange) OnChange(this);
}

}  // namespace mub2
