// Tfr_ChequeData2: the cheque frame (Tfr_ChequeData) with the trusted person's post, the executor and
// his post, the cheque's validity date, the posts of the head and the chief accountant, the signing
// date, and the default responsible persons of the paying organisation.
//
// The added fields are optional: a control whose field is given is bound to it, shown and enabled;
// one whose field is not is hidden, disabled, out of the tab order, bound to no field, its label
// hidden too. The executor's field takes the caption of his label as its display label, and is
// required while the frame is editable.
//
// Picking a person fills his post, the appointment name of the organisation module's responsible
// person (GetAppointmentName): the trusted person's (when his post edit is enabled), the
// executor's, the head's and the chief accountant's. A post edit bound to no field takes nothing.
// The head's and the chief accountant's pick lists are not narrowed to the paying organisation.
//
// SetDefRespPersons(organisation, head's appointment, chief accountant's appointment), for an
// organisation above 0: the head and then the chief accountant who are not chosen yet become the
// organisation's responsible persons of those appointments (SetDefRespPerson), and an empty post of
// a person so set is filled from that person.
//
// Validate: the base check; when it finds nothing, the validity date, the executor's name and the
// signing date, those that are bound.
#pragma once

#include "Mub2SorPack/frames/ChequeData_Frame.h"

namespace vcl {
class TBevel;
class TLabel;
}  // namespace vcl

namespace sor {
class TCustomReferenceEdit;
}

namespace mub2 {

struct TChequeData2Fields : TChequeDataFields {
    vcl::TField* CHEQUE_TRUST_POST = nullptr;
    vcl::TField* CHEQUE_FIO_EXECUTER = nullptr;
    vcl::TField* CHEQUE_EXECUTER_POST = nullptr;
    vcl::TField* CHEQUE_BOSS_POST = nullptr;
    vcl::TField* CHEQUE_BUHGALT_POST = nullptr;
    vcl::TField* CHEQUE_SIG_DATE = nullptr;
    vcl::TField* CHEQUE_ENDURANCE_DATE = nullptr;
};

class Tfr_ChequeData2 : public Tfr_ChequeData {
public:
    explicit Tfr_ChequeData2(vcl::TComponent* AOwner) : Tfr_ChequeData(AOwner) {}

    // ---- Components ----
    vcl::TBevel* bvl_Cheque = nullptr;
    vcl::TBevel* bvl_Respperson = nullptr;
    vcl::TLabel* lbl_Cheque = nullptr;
    vcl::TLabel* lbl_Respperson = nullptr;
    qv::TQvFieldLabel* Label11 = nullptr;
    qv::TQvFieldLabel* Label12 = nullptr;
    qv::TQvFieldLabel* Label13 = nullptr;
    qv::TQvFieldLabel* Label14 = nullptr;
    qv::TQvFieldLabel* Label15 = nullptr;
    qv::TQvFieldLabel* Label16 = nullptr;
    qv::TQvFieldLabel* Label17 = nullptr;
    qv::TQvDBEdit* edFacePost = nullptr;
    ril::TNDBDateEdit* NDBDateEdEnduranceDate = nullptr;
    sor::TExDBReferenceEdit* reExecutor = nullptr;
    qv::TQvDBEdit* edExecPost = nullptr;
    qv::TQvDBEdit* edPostBoss = nullptr;
    qv::TQvDBEdit* edPostBuhgalt = nullptr;
    ril::TNDBDateEdit* NDBDateEdSig = nullptr;

    void Init(vcl::TDataSource* DataSource, const TChequeData2Fields& Fields);

    void SetEnabledFrame(bool Value) override;
    String Validate(rtl::TObject*& Control) override;

    void SetDefRespPersons(rtl::Int64 OrgID, rtl::Int64 BossAppointmentID, rtl::Int64 BuhgaltAppointmentID);

    // ---- Handlers ----
    void ExDBReferenceEditFaceCloseOK(rtl::TObject* Sender) override;
    void reExecutorCloseOK(rtl::TObject* Sender);
    void DBReferenceEditBossCloseOK(rtl::TObject* Sender);
    void DBReferenceEditBuhgaltCloseOK(rtl::TObject* Sender);

protected:
    void ReadResource() override;
    // The post of the person picked in PersonEdit into PostEdit's field.
    void SetUserPost(sor::TCustomReferenceEdit& PersonEdit, qv::TQvDBEdit& PostEdit);
    // The post of the person of that id into PostEdit's field (none when it is bound to no field).
    static void SetUserPost(rtl::Int64 PersonID, qv::TQvDBEdit& PostEdit);
};

// The component resource of Tfr_ChequeData2: Tfr_ChequeData's, then its own.
void Tfr_ChequeData2_Resource(Tfr_ChequeData2& Self);

}  // namespace mub2
