// The component resource of Tfr_ChequeData.
#include "Mub2SorPack/frames/ChequeData_Frame.h"

#include "Mub2SorPack/resources/PersonFrameResource.h"
#include "mub_lib_rt/QvDBEdit.h"
#include "rilpack/NDBDateEdit.h"

namespace mub2 {

// Makes the labelled controls of the cheque frame and ties most of them to their CHEQUE_ fields.
// Plain edits and dates get their settings from two small setup factories, and the three person
// pickers go through res::SetupPersonEdit and share one button handler. Tfr_ChequeData2_Resource
// runs this first and then changes some of the settings made here, so the controls must all exist
// on return.
void Tfr_ChequeData_Resource(Tfr_ChequeData& Self) {
    using namespace vcl;
    using qv::TQvDBEdit;
    using res::LabelledControl;
    TBuilder b(Self);
    Self.SetBounds(0, 0, 724, 312);
    // Returns a setup that captures by value, because MaxLength and DataField are gone once the
    // outer lambda returns. Only the pointer of DataField is copied, so it has to point to text
    // that outlives the setup, as the literals below do.
    const auto edit = [](Integer MaxLength, const char* DataField) {
        return [=](TQvDBEdit& c) {
            c.SetMaxLength(MaxLength);
            c.SetDataField(DataField);
        };
    };
    const auto date = [](const char* DataField) {
        return [=](ril::TNDBDateEdit& c) {
            c.SetMaxLength(10);
            c.SetDataField(DataField);
        };
    };
    // Each row leaves gaps of 8 between controls: 8 + 120 + 8 = 136 for the number, then 136 + 120
    // + 8 = 264 for the date.
    LabelledControl<TQvDBEdit>(b, Self, "Label1", &Self.Label1, "Серия чека", "QvDBEditSer",
                               &Self.QvDBEditSer, 8, 8, 120, 0, edit(30, "CHEQUE_SER"));
    LabelledControl<TQvDBEdit>(b, Self, "Label2", &Self.Label2, "Номер чека", "QvDBEditNum",
                               &Self.QvDBEditNum, 136, 8, 120, 1, edit(15, "CHEQUE_NUM"));
    LabelledControl<ril::TNDBDateEdit>(b, Self, "Label3", &Self.Label3, "Дата чека", "NDBDateEditCheque",
                                       &Self.NDBDateEditCheque, 264, 8, 100, 2, date("CHEQUE_DATE"));
    LabelledControl<sor::TExDBReferenceEdit>(
        b, Self, "Label4", &Self.Label4, "Ф.И.О. доверенного лица", "ExDBReferenceEditFace",
        &Self.ExDBReferenceEditFace, 8, 56, 356, 3, [&](sor::TExDBReferenceEdit& c) {
            res::SetupPersonEdit(c, "CHEQUE_TRUST_FACE", "CHEQUE_TRUST_FIO");
            c.OnButtonClick = Method(&Self, &Tfr_ChequeData::ExDBReferenceEditButtonClick);
            // Of the three person pickers only this one gets an OnCloseOK handler here;
            // Tfr_ChequeData2_Resource adds handlers of its own to the other two.
            c.OnCloseOK = Method(&Self, &Tfr_ChequeData::ExDBReferenceEditFaceCloseOK);
        });
    LabelledControl<TQvDBEdit>(b, Self, "Label5", &Self.Label5, "Наименование документа", "QvDBEditNameDoc",
                               &Self.QvDBEditNameDoc, 8, 104, 356, 4, edit(255, "CHEQUE_DOC_NAME"));
    LabelledControl<TQvDBEdit>(b, Self, "Label6", &Self.Label6, "Номер документа", "QvDBEditNumDoc",
                               &Self.QvDBEditNumDoc, 372, 104, 160, 5, edit(20, "CHEQUE_DOC_NUM"));
    LabelledControl<TQvDBEdit>(b, Self, "Label7", &Self.Label7, "Организация, выдавшая документ",
                               "QvDBEditOrg", &Self.QvDBEditOrg, 8, 152, 524, 6,
                               edit(2000, "CHEQUE_DOC_ORG"));
    LabelledControl<ril::TNDBDateEdit>(b, Self, "Label8", &Self.Label8, "Дата выдачи", "NDBDateEditOut",
                                       &Self.NDBDateEditOut, 540, 152, 100, 7, date("CHEQUE_DOC_DATE"));
    LabelledControl<sor::TExDBReferenceEdit>(
        b, Self, "Label9", &Self.Label9, "Ф.И.О. руководителя", "DBReferenceEditBoss",
        &Self.DBReferenceEditBoss, 8, 200, 356, 8, [&](sor::TExDBReferenceEdit& c) {
            res::SetupPersonEdit(c, "CHEQUE_FIO_BOSS", "CHEQUE_FIO_BOSS_STR");
            // The extended frame clears this binding again for the head and the chief accountant,
            // so there the shared handler serves the trusted person and the executor.
            c.OnButtonClick = Method(&Self, &Tfr_ChequeData::ExDBReferenceEditButtonClick);
        });
    LabelledControl<sor::TExDBReferenceEdit>(
        b, Self, "Label10", &Self.Label10, "Ф.И.О. Главного бухгалтера", "DBReferenceEditBuhgalt",
        &Self.DBReferenceEditBuhgalt, 8, 248, 356, 9, [&](sor::TExDBReferenceEdit& c) {
            res::SetupPersonEdit(c, "CHEQUE_FIO_BUHGALT", "CHEQUE_FIO_BUHGALT_STR");
            c.OnButtonClick = Method(&Self, &Tfr_ChequeData::ExDBReferenceEditButtonClick);
        });
}

}  // namespace mub2
