/*
 * Adds posts, an executor and two dates to the cheque frame it derives from. Init binds the extra
 * controls and labels the executor's field; SetEnabledFrame and Validate run the base step first
 * and then add their own. A person picked in the form and one set by SetDefRespPersons both end in
 * the SetUserPost that takes an id, which writes the looked-up post into the post edit's field.
 * Init has to come first, since the later calls work through the bindings it makes.
 */
#include "Mub2SorPack/frames/ChequeData_Frame2.h"

#include "Mub2SorPack/core/MUB2Std_DM.h"
#include "Mub2SorPack/frames/RespPersonDefaults.h"
#include "mub_lib_rt/QvDBEdit.h"
#include "mub_lib_rt/QvFieldLabel.h"
#include "rilpack/NDBDateEdit.h"
#include "rtl/SysUtils.h"
#include "sorpack/RefEdit.h"

namespace mub2 {

void Tfr_ChequeData2::ReadResource() {
    Tfr_ChequeData2_Resource(*this);
}

void Tfr_ChequeData2::Init(vcl::TDataSource* DataSource, const TChequeData2Fields& Fields) {
    Tfr_ChequeData::Init(DataSource, Fields);
    BindOptionalControl(*NDBDateEdSig, Label17, Fields.CHEQUE_SIG_DATE);
    BindOptionalControl(*NDBDateEdEnduranceDate, Label12, Fields.CHEQUE_ENDURANCE_DATE);
    BindOptionalControl(*edPostBoss, Label15, Fields.CHEQUE_BOSS_POST);
    BindOptionalControl(*edPostBuhgalt, Label16, Fields.CHEQUE_BUHGALT_POST);
    BindOptionalControl(*edFacePost, Label11, Fields.CHEQUE_TRUST_POST);
    BindOptionalControl(*reExecutor, Label13, Fields.CHEQUE_FIO_EXECUTER);
    // Without a field the name is blanked as well, because the test below and the one in
    // SetEnabledFrame take a non-empty DataField to mean that the executor is present in the data
    // set.
    if (!Fields.CHEQUE_FIO_EXECUTER) reExecutor->SetAlterDataField(String());
    BindOptionalControl(*edExecPost, Label14, Fields.CHEQUE_EXECUTER_POST);
    vcl::TDataSet* dataSet = DataSource ? DataSource->DataSet() : nullptr;
    if (dataSet && !reExecutor->DataField().empty())
        dataSet->FieldByName(reExecutor->DataField())->SetDisplayLabel(Label13->Caption());
}

void Tfr_ChequeData2::SetEnabledFrame(bool Value) {
    Tfr_ChequeData::SetEnabledFrame(Value);
    vcl::TDataSet* dataSet = DataSource() ? DataSource()->DataSet() : nullptr;
    if (dataSet && !reExecutor->DataField().empty())
        dataSet->FieldByName(reExecutor->DataField())->SetRequired(Value);
}

String Tfr_ChequeData2::Validate(rtl::TObject*& Control) {
    const String found = Tfr_ChequeData::Validate(Control);
    if (!found.empty()) return found;
    return getErrorText(Control, {Label12, Label13, Label17});
}

void Tfr_ChequeData2::SetUserPost(sor::TCustomReferenceEdit& PersonEdit, qv::TQvDBEdit& PostEdit) {
    // A picked id that is not a number becomes 0, and the lookup still runs with that 0, so the
    // post is written in that case too.
    SetUserPost(rtl::StrToInt64Def(PickedPersonID(PersonEdit), 0), PostEdit);
}

void Tfr_ChequeData2::SetUserPost(rtl::Int64 PersonID, qv::TQvDBEdit& PostEdit) {
    // The binding is tested before the module, so a form without this post field does not need
    // MUB2StdDM.
    vcl::TField* post = BoundField(&PostEdit);
    if (!post) return;
    rtl::Assert(MUB2StdDM != nullptr, "Нет модуля организаций");
    SetFieldPosted(*post, rtl::Variant(MUB2StdDM->GetAppointmentName(PersonID)));
}

void Tfr_ChequeData2::ExDBReferenceEditFaceCloseOK(rtl::TObject* Sender) {
    Tfr_ChequeData::ExDBReferenceEditFaceCloseOK(Sender);
    if (edFacePost->Enabled()) SetUserPost(*ExDBReferenceEditFace, *edFacePost);
}

void Tfr_ChequeData2::reExecutorCloseOK(rtl::TObject*) {
    SetUserPost(*reExecutor, *edExecPost);
}

void Tfr_ChequeData2::DBReferenceEditBossCloseOK(rtl::TObject*) {
    SetUserPost(*DBReferenceEditBoss, *edPostBoss);
}

void Tfr_ChequeData2::DBReferenceEditBuhgaltCloseOK(rtl::TObject*) {
    SetUserPost(*DBReferenceEditBuhgalt, *edPostBuhgalt);
}

void Tfr_ChequeData2::SetDefRespPersons(rtl::Int64 OrgID, rtl::Int64 BossAppointmentID,
                                        rtl::Int64 BuhgaltAppointmentID) {
    if (OrgID <= 0) return;
    const struct {
        sor::TExDBReferenceEdit* Person;
        qv::TQvDBEdit* Post;
        rtl::Int64 Appointment;
    } persons[] = {{DBReferenceEditBoss, edPostBoss, BossAppointmentID},
                   {DBReferenceEditBuhgalt, edPostBuhgalt, BuhgaltAppointmentID}};
    for (const auto& p : persons) {
        const rtl::Int64 id = SetDefRespPerson(*p.Person, OrgID, p.Appointment);
        // No id means no person was set here, so the post beside that edit stays as it is.
        if (id <= 0) continue;
        const vcl::TField* post = BoundField(p.Post);
        // Only a null post is filled; one already entered survives the default person.
        if (post && post->IsNull()) SetUserPost(id, *p.Post);
    }
}

}  // namespace mub2
