/*
 * Connects the edits of a document's two responsible persons to dataset fields and keeps the posts
 * and the phone in step with the chosen ids. Init binds the controls and puts the frame's handlers
 * on the id fields, keeping the former ones in FBossID and FExecutorID. A later id change goes
 * through cdsBossIDChange or cdsExecutorIDChange to SetPersonText, which asks MUB2StdDM for the
 * text and writes it into the field bound to the edit. GiveHandlersBack undoes the take-over
 * before the frame goes.
 */
#include "Mub2SorPack/frames/RespPerson_Frame.h"

#include "Mub2SorPack/core/MUB2Std_DM.h"
#include "Mub2SorPack/frames/RespPersonDefaults.h"
#include "mub_lib_rt/QvDBEdit.h"
#include "mub_lib_rt/QvFieldLabel.h"
#include "rilpack/NDBDateEdit.h"
#include "sorpack/RefEdit.h"

namespace mub2 {

namespace {

// The message names the missing field, for example BOSS_FIO. Init calls this before it binds a
// person's controls, so a missing field stops it before that person's id handler is replaced.
void Require(const vcl::TField* Field, const char* Name) {
    rtl::Assert(Field != nullptr, rtl::String("Tfr_RespPerson.Init: не задано поле ") + Name);
}

// What the organisation module says of the person of IDField (Of) into Field; nothing when either is
// absent or the id is null.
void SetPersonText(vcl::TField* IDField, vcl::TField* Field, rtl::String (TMUB2StdDM::*Of)(rtl::Int64)) {
    // The phone field is optional in Init, so an absent field is an ordinary case and not an
    // error; the module is needed only past this point.
    if (!IDField || !Field || IDField->IsNull()) return;
    rtl::Assert(MUB2StdDM != nullptr, "Нет модуля организаций");
    SetFieldPosted(*Field, rtl::Variant((MUB2StdDM->*Of)(IDField->AsLargeInt())));
}

void BindLabel(qv::TQvFieldLabel& Label, vcl::TDataSource* Source, const vcl::TField& Field) {
    Label.SetDataSource(Source);
    Label.SetDataField(Field.FieldName());
}

void BindEdit(qv::TQvDBEdit& Edit, vcl::TDataSource* Source, const vcl::TField& Field) {
    Edit.SetDataSource(Source);
    Edit.SetDataField(Field.FieldName());
}

void BindPerson(sor::TExDBReferenceEdit& Edit, vcl::TDataSource* Source, const vcl::TField& ID,
                const vcl::TField& Name) {
    Edit.SetDataSource(Source);
    Edit.SetAlterDataSource(Source);
    Edit.SetDataField(ID.FieldName());
    Edit.SetAlterDataField(Name.FieldName());
}

}  // namespace

Tfr_RespPerson::~Tfr_RespPerson() {
    GiveHandlersBack();
}

void Tfr_RespPerson::ReadResource() {
    Tfr_RespPerson_Resource(*this);
}

void Tfr_RespPerson::BeforeDestruction() {
    // The handlers go back before the base class starts its own teardown; the destructor's later
    // call then finds both Field pointers null and does nothing.
    GiveHandlersBack();
    sor::TStdFrame::BeforeDestruction();
}

void Tfr_RespPerson::Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) {
    // A field destroyed before the frame is forgotten together with its saved handler, otherwise
    // GiveHandlersBack would write OnChange into a dead object.
    if (Operation == vcl::opRemove) {
        for (TTakenHandler* taken : {&FBossID, &FExecutorID})
            if (AComponent == taken->Field) *taken = TTakenHandler();
    }
    sor::TStdFrame::Notification(AComponent, Operation);
}

void Tfr_RespPerson::TakeHandler(TTakenHandler& Taken, vcl::TField* Field,
                                 void (Tfr_RespPerson::*Handler)(vcl::TField*)) {
    SetReference(Taken.Field, Field);
    // The former handler has to be read before the next line overwrites it.
    Taken.Previous = Field->OnChange;
    Field->OnChange = vcl::Method(this, Handler);
}

void Tfr_RespPerson::GiveHandlersBack() {
    for (TTakenHandler* taken : {&FBossID, &FExecutorID}) {
        // An empty record means that nothing was taken or that it was already given back, so
        // repeated calls change nothing.
        if (!taken->Field) continue;
        taken->Field->OnChange = taken->Previous;
        SetReference(taken->Field, static_cast<vcl::TField*>(nullptr));
        taken->Previous = nullptr;
    }
}

// Each block depends on its own field, so a frame may show, say, only the head and the date. The
// controls of a skipped block are left unbound.
void Tfr_RespPerson::Init(vcl::TDataSource* DataSource, const TRespPersonFields& Fields) {
    if (Fields.BOSS_ID) {
        Require(Fields.BOSS_FIO, "BOSS_FIO");
        Require(Fields.BOSS_POST, "BOSS_POST");
        BindLabel(*lblBoss, DataSource, *Fields.BOSS_ID);
        BindPerson(*edtBoss, DataSource, *Fields.BOSS_ID, *Fields.BOSS_FIO);
        BindLabel(*lblBossPost, DataSource, *Fields.BOSS_POST);
        BindEdit(*edtBossPost, DataSource, *Fields.BOSS_POST);
        TakeHandler(FBossID, Fields.BOSS_ID, &Tfr_RespPerson::cdsBossIDChange);
    }
    if (Fields.EXECUTOR_ID) {
        Require(Fields.EXCUTOR_FIO, "EXCUTOR_FIO");
        Require(Fields.EXECUTOR_POST, "EXECUTOR_POST");
        BindLabel(*lblExecutor, DataSource, *Fields.EXECUTOR_ID);
        BindPerson(*edtExecutor, DataSource, *Fields.EXECUTOR_ID, *Fields.EXCUTOR_FIO);
        BindLabel(*lblExecutorPost, DataSource, *Fields.EXECUTOR_POST);
        BindEdit(*edtExecutorPost, DataSource, *Fields.EXECUTOR_POST);
        TakeHandler(FExecutorID, Fields.EXECUTOR_ID, &Tfr_RespPerson::cdsExecutorIDChange);
    }
    if (Fields.EXECUTOR_PHONE) {
        lblExecutorPhone->SetVisible(true);
        edtExecutorPhone->SetVisible(true);
        BindLabel(*lblExecutorPhone, DataSource, *Fields.EXECUTOR_PHONE);
        BindEdit(*edtExecutorPhone, DataSource, *Fields.EXECUTOR_PHONE);
    }
    if (Fields.SIGN_DATE) {
        BindLabel(*lblSignDate, DataSource, *Fields.SIGN_DATE);
        edtSignDate->SetDataSource(DataSource);
        edtSignDate->SetDataField(Fields.SIGN_DATE->FieldName());
    }
}

void Tfr_RespPerson::SetUserPost(vcl::TField* IDField, vcl::TField* PostField) {
    SetPersonText(IDField, PostField, &TMUB2StdDM::GetAppointmentName);
}

void Tfr_RespPerson::SetUserPhone(vcl::TField* IDField, vcl::TField* PhoneField) {
    SetPersonText(IDField, PhoneField, &TMUB2StdDM::GetPhone);
}

void Tfr_RespPerson::cdsBossIDChange(vcl::TField* Sender) {
    SetUserPost(Sender, edtBossPost->Field());
    // The former handler runs last, so that it finds the post already filled in for the new id.
    if (FBossID.Previous) FBossID.Previous(Sender);
}

void Tfr_RespPerson::cdsExecutorIDChange(vcl::TField* Sender) {
    SetUserPost(Sender, edtExecutorPost->Field());
    SetUserPhone(Sender, edtExecutorPhone->Field());
    if (FExecutorID.Previous) FExecutorID.Previous(Sender);
}

void Tfr_RespPerson::SetDefRespPersons(rtl::Int64 OrgID, rtl::Int64 BossAppointmentID,
                                       rtl::Int64 ExecutorAppointmentID) {
    if (OrgID <= 0) return;
    SetDefRespPerson(*edtBoss, OrgID, BossAppointmentID);
    SetDefRespPerson(*edtExecutor, OrgID, ExecutorAppointmentID);
}

}  // namespace mub2
