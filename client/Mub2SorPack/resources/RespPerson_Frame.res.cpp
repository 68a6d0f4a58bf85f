// The component resource of Tfr_RespPerson.
#include "Mub2SorPack/frames/RespPerson_Frame.h"

#include "Mub2SorPack/resources/PersonFrameResource.h"
#include "mub_lib_rt/QvDBEdit.h"
#include "rilpack/NDBDateEdit.h"

namespace mub2 {

// Lays the frame out as two columns inside one group box. The left column starts at 8 and the
// right at 284, both 268 wide, so 8 + 268 + 8 = 284 and 284 + 268 leaves 8 of the 560 at the right
// edge. Rows start at 16, 60 and 104, a step of 44.
void Tfr_RespPerson_Resource(Tfr_RespPerson& Self) {
    using namespace vcl;
    using qv::TQvDBEdit;
    using res::LabelledControl;
    TBuilder b(Self);
    Self.SetBounds(0, 0, 560, 160);
    b.Create<TGroupBox>(&Self, &Self, "gbData", &Self.gbData, [](TGroupBox& c) {
        c.SetAlign(alClient);
        c.SetBounds(0, 0, 560, 160);
    });
    // Read after gbData is created, since the labelled controls below take the box as their
    // parent.
    TGroupBox& box = *Self.gbData;
    // One setup for both name editors, so the boss and the executor behave alike.
    const auto person = [&](sor::TExDBReferenceEdit& c) { res::SetupPersonEdit(c, "", ""); };
    LabelledControl<sor::TExDBReferenceEdit>(b, box, "lblBoss", &Self.lblBoss, "ФИО руководителя", "edtBoss",
                                             &Self.edtBoss, 8, 16, 268, 4, person);
    LabelledControl<TQvDBEdit>(b, box, "lblBossPost", &Self.lblBossPost, "Должность руководителя",
                               "edtBossPost", &Self.edtBossPost, 284, 16, 268, 0);
    LabelledControl<sor::TExDBReferenceEdit>(b, box, "lblExecutor", &Self.lblExecutor, "ФИО гл. бухгалтера",
                                             "edtExecutor", &Self.edtExecutor, 8, 60, 268, 1, person);
    LabelledControl<TQvDBEdit>(b, box, "lblExecutorPost", &Self.lblExecutorPost, "Должность гл. бухгалтера",
                               "edtExecutorPost", &Self.edtExecutorPost, 284, 60, 268, 2);
    LabelledControl<ril::TNDBDateEdit>(b, box, "lblSignDate", &Self.lblSignDate, "Дата подписания",
                                       "edtSignDate", &Self.edtSignDate, 8, 104, 100, 3);
    LabelledControl<TQvDBEdit>(b, box, "lblExecutorPhone", &Self.lblExecutorPhone, "Телефон гл.бухгалтера",
                               "edtExecutorPhone", &Self.edtExecutorPhone, 284, 104, 268, 5);
    // The names' labels lead to the posts.
    Self.lblBoss->SetFocusControl(Self.edtBossPost);
    // Set here, after the pairs are built, because a label is created before the post editor it
    // leads to.
    Self.lblExecutor->SetFocusControl(Self.edtExecutorPost);
    // The phone pair is created but starts hidden; its members stay valid for code that shows it.
    Self.lblExecutorPhone->SetVisible(false);
    Self.edtExecutorPhone->SetVisible(false);
}

}  // namespace mub2
