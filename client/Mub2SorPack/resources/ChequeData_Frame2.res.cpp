// The component resource of Tfr_ChequeData2.
#include "Mub2SorPack/frames/ChequeData_Frame2.h"

#include "Mub2SorPack/resources/PersonFrameResource.h"
#include "mub_lib_rt/QvDBEdit.h"
#include "rilpack/NDBDateEdit.h"
#include "vcl/ExtCtrls.h"

namespace mub2 {

// Extends the cheque frame with two titled areas, the posts of the people named, the executor, the
// term of validity and the signing date. It first lets the base resource make its controls, then
// resizes the frame and rebinds some of the inherited pickers, and finally adds its own controls.
void Tfr_ChequeData2_Resource(Tfr_ChequeData2& Self) {
    using namespace vcl;
    using qv::TQvDBEdit;
    using res::LabelledControl;
    // Has to run first: the code below dereferences edits made there, and the base would otherwise
    // restore its own size of 724 by 312 and its own button handlers.
    Tfr_ChequeData_Resource(Self);
    TBuilder b(Self);
    Self.SetBounds(0, 0, 603, 797);

    // The width of 595 is the frame's 603 less a margin of 4 on each side. The lower bevel ends at
    // 520 + 272 = 792, inside the height of 797.
    const auto bevel = [&](const char* Name, TBevel** Field, Integer Top, Integer Height) {
        b.Create<TBevel>(&Self, &Self, Name, Field, [&](TBevel& c) {
            c.SetBounds(4, Top, 595, Height);
            c.SetShape(bsFrame);
        });
    };
    // A title ends one pixel below the top edge of its bevel: 4 + 13 = 17 against 16, and 508 + 13
    // = 521 against 520.
    const auto title = [&](const char* Name, TLabel** Field, const char* Caption, Integer Top) {
        b.Create<TLabel>(&Self, &Self, Name, Field, [&](TLabel& c) {
            c.SetCaption(Caption);
            c.SetBounds(4, Top, 595, 13);
            c.SetAlignment(taCenter);
        });
    };
    bevel("bvl_Cheque", &Self.bvl_Cheque, 16, 480);
    title("lbl_Cheque", &Self.lbl_Cheque, "Чек", 4);
    bevel("bvl_Respperson", &Self.bvl_Respperson, 520, 272);
    title("lbl_Respperson", &Self.lbl_Respperson, "Ответственные лица", 508);

    // The trusted person takes a shorter name; the head and the chief accountant are picked from every
    // organisation, and their picks fill their posts.
    Self.ExDBReferenceEditFace->SetMaxLength(50);
    // Undoes the base's binding, so Tfr_ChequeData::ExDBReferenceEditButtonClick no longer runs
    // for this edit.
    Self.DBReferenceEditBoss->OnButtonClick = nullptr;
    Self.DBReferenceEditBoss->OnCloseOK = Method(&Self, &Tfr_ChequeData2::DBReferenceEditBossCloseOK);
    Self.DBReferenceEditBuhgalt->OnButtonClick = nullptr;
    Self.DBReferenceEditBuhgalt->OnCloseOK = Method(&Self, &Tfr_ChequeData2::DBReferenceEditBuhgaltCloseOK);

    const auto edit = [](Integer MaxLength) { return [=](TQvDBEdit& c) { c.SetMaxLength(MaxLength); }; };
    const auto date = [](ril::TNDBDateEdit& c) { c.SetMaxLength(10); };
    LabelledControl<TQvDBEdit>(b, Self, "Label11", &Self.Label11, "Должность доверенного лица", "edFacePost",
                               &Self.edFacePost, 8, 300, 356, 10, edit(255));
    // Fills the rest of the base's first row: 264 + 100 + 8 = 372.
    LabelledControl<ril::TNDBDateEdit>(b, Self, "Label12", &Self.Label12, "Срок действия чека",
                                       "NDBDateEdEnduranceDate", &Self.NDBDateEdEnduranceDate, 372, 8, 100,
                                       11, date);
    LabelledControl<sor::TExDBReferenceEdit>(
        b, Self, "Label13", &Self.Label13, "Ф.И.О. исполнителя", "reExecutor", &Self.reExecutor, 8, 348, 356,
        12, [&](sor::TExDBReferenceEdit& c) {
            res::SetupPersonEdit(c, "CHEQUE_FIO_EXECUTER", "RESPPERSON_FIO");
            // The cast gives Method an object pointer of the same class as the member pointer,
            // since this handler is named through the base frame.
            c.OnButtonClick =
                Method(static_cast<Tfr_ChequeData*>(&Self), &Tfr_ChequeData::ExDBReferenceEditButtonClick);
            c.OnCloseOK = Method(&Self, &Tfr_ChequeData2::reExecutorCloseOK);
        });
    LabelledControl<TQvDBEdit>(b, Self, "Label14", &Self.Label14, "Должность исполнителя", "edExecPost",
                               &Self.edExecPost, 8, 396, 356, 13, edit(50));
    LabelledControl<TQvDBEdit>(b, Self, "Label15", &Self.Label15, "Должность руководителя", "edPostBoss",
                               &Self.edPostBoss, 8, 580, 356, 14, edit(255));
    LabelledControl<TQvDBEdit>(b, Self, "Label16", &Self.Label16, "Должность гл. бухгалтера", "edPostBuhgalt",
                               &Self.edPostBuhgalt, 8, 676, 356, 15, edit(255));
    LabelledControl<ril::TNDBDateEdit>(b, Self, "Label17", &Self.Label17, "Дата подписания", "NDBDateEdSig",
                                       &Self.NDBDateEdSig, 8, 724, 100, 16, date);
}

}  // namespace mub2
