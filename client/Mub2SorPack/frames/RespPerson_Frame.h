// Tfr_RespPerson: the responsible persons of a document: the head and the chief accountant with
// their posts, the signing date and, optionally, the chief accountant's phone.
//
// Init binds what it is given: the head (BOSS_ID, with his name BOSS_FIO and post BOSS_POST), the
// chief accountant (EXECUTOR_ID, with EXCUTOR_FIO and EXECUTOR_POST), the phone (EXECUTOR_PHONE,
// whose controls are then shown) and the signing date (SIGN_DATE); the name and post fields are
// required with their person's id field (rtl::EAssertionFailed otherwise). It takes over the change
// handlers of the two id fields: when an id changes, the post (and for the chief accountant the
// phone) of the person of the new id is filled from the organisation module (GetAppointmentName,
// GetPhone), then the handler the field had before runs. A null id leaves the post as it is. When
// the frame goes, the fields get their former handlers back.
//
// SetDefRespPersons(organisation, head's appointment, chief accountant's appointment), for an
// organisation above 0: the head and then the chief accountant who are not chosen yet become the
// organisation's responsible persons of those appointments (SetDefRespPerson); their posts follow
// from the id fields' change handlers.
#pragma once

#include "sorpack/StdFrame.h"
#include "vcl/DB.h"

namespace vcl {
class TGroupBox;
}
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

// The document's fields that Tfr_RespPerson binds; nullptr: not given.
struct TRespPersonFields {
    vcl::TField* BOSS_ID = nullptr;
    vcl::TField* EXECUTOR_ID = nullptr;
    vcl::TField* EXCUTOR_FIO = nullptr;
    vcl::TField* BOSS_FIO = nullptr;
    vcl::TField* EXECUTOR_POST = nullptr;
    vcl::TField* BOSS_POST = nullptr;
    vcl::TField* SIGN_DATE = nullptr;
    vcl::TField* EXECUTOR_PHONE = nullptr;
};

class Tfr_RespPerson : public sor::TStdFrame {
public:
    explicit Tfr_RespPerson(vcl::TComponent* AOwner) : sor::TStdFrame(AOwner) {}
    ~Tfr_RespPerson() override;

    // ---- Components ----
    vcl::TGroupBox* gbData = nullptr;
    qv::TQvFieldLabel* lblBoss = nullptr;
    sor::TExDBReferenceEdit* edtBoss = nullptr;
    qv::TQvFieldLabel* lblBossPost = nullptr;
    qv::TQvDBEdit* edtBossPost = nullptr;
    qv::TQvFieldLabel* lblExecutor = nullptr;
    sor::TExDBReferenceEdit* edtExecutor = nullptr;
    qv::TQvFieldLabel* lblExecutorPost = nullptr;
    qv::TQvDBEdit* edtExecutorPost = nullptr;
    qv::TQvFieldLabel* lblSignDate = nullptr;
    ril::TNDBDateEdit* edtSignDate = nullptr;
    qv::TQvFieldLabel* lblExecutorPhone = nullptr;
    qv::TQvDBEdit* edtExecutorPhone = nullptr;

    void Init(vcl::TDataSource* DataSource, const TRespPersonFields& Fields);

    void SetDefRespPersons(rtl::Int64 OrgID, rtl::Int64 BossAppointmentID, rtl::Int64 ExecutorAppointmentID);

    // ---- Handlers (the id fields' change handlers) ----
    void cdsBossIDChange(vcl::TField* Sender);
    void cdsExecutorIDChange(vcl::TField* Sender);

protected:
    void ReadResource() override;
    void BeforeDestruction() override;
    void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override;

    // The post (appointment name) of the person of IDField into PostField, when the id is not null.
    static void SetUserPost(vcl::TField* IDField, vcl::TField* PostField);
    // The phone of the person of IDField into PhoneField; nothing when either is absent or the id is
    // null.
    static void SetUserPhone(vcl::TField* IDField, vcl::TField* PhoneField);

private:
    // An id field whose change handler the frame took over, and the handler it had.
    struct TTakenHandler {
        vcl::TField* Field = nullptr;
        vcl::TFieldNotifyEvent Previous;
    };
    void TakeHandler(TTakenHandler& Taken, vcl::TField* Field, void (Tfr_RespPerson::*Handler)(vcl::TField*));
    void GiveHandlersBack();

    TTakenHandler FBossID;
    TTakenHandler FExecutorID;
};

// The component resource of Tfr_RespPerson.
void Tfr_RespPerson_Resource(Tfr_RespPerson& Self);

}  // namespace mub2
