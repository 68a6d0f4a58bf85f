// The component resource of Tfr_OrgEditUFK.
#include "Mub2SorPack/frames/OrgEditUFKFrame.h"

#include "vcl/Builder.h"

namespace mub2 {

// Extends the frame that sor::Tfr_OrgEdit_Resource builds, so that call comes before anything
// else. Two local helpers then create the plain labels and the read-only edits, and the reference
// edits and the editable code field are written out. The bottom row starts visible, while the
// code, branch code and ОКТМО controls start hidden. Last come changes to inherited controls. The
// kadm and MultiKPP resources run this one first and build on its result.
void Tfr_OrgEditUFK_Resource(Tfr_OrgEditUFK& Self) {
    using namespace vcl;
    sor::Tfr_OrgEdit_Resource(Self);
    TBuilder b(Self);
    Self.SetBounds(0, 0, 777, 196);

    const auto label = [&](const char* Name, TLabel** Field, const char* Caption, Integer Left, Integer Top,
                           bool Visible) {
        // Only the position is set, so the label's size is left to the control itself.
        b.Create<TLabel>(&Self, &Self, Name, Field, [&](TLabel& c) {
            c.SetCaption(Caption);
            c.SetLeft(Left);
            c.SetTop(Top);
            c.SetVisible(Visible);
        });
    };
    // A grey data edit that the user cannot reach.
    const auto shownEdit = [&](const char* Name, qv::TQvDBEdit** Field, Integer Left, Integer Top,
                               Integer Width, bool Visible) {
        b.Create<qv::TQvDBEdit>(&Self, &Self, Name, Field, [&](qv::TQvDBEdit& c) {
            c.SetBounds(Left, Top, Width, 21);
            c.SetReadOnly(true);
            c.SetTabStop(false);
            c.SetColor(clBtnFace);
            c.SetVisible(Visible);
        });
    };

    label("lblOFK", &Self.lblOFK, "ТОФК:", 4, 136, true);
    shownEdit("edtOFK", &Self.edtOFK, 4, 152, 250, true);
    label("lblUFK", &Self.lblUFK, "УФК:", 264, 136, true);
    shownEdit("edtUFK", &Self.edtUFK, 264, 152, 250, true);
    label("lblUFKAcc", &Self.lblUFKAcc, "Счет УФК:", 524, 136, true);
    // The edit keeps the ID of an ORGACCOUNT entry and shows its ACCOUNT_NUMBER.
    b.Create<sor::TExDBReferenceEdit>(&Self, &Self, "edtUFKAcc", &Self.edtUFKAcc,
                                      [&](sor::TExDBReferenceEdit& c) {
                                          c.SetBounds(524, 152, 200, 21);
                                          c.SetRefName("ORGACCOUNT");
                                          c.SetKeyFieldName("ID");
                                          c.SetResultFieldName("ACCOUNT_NUMBER");
                                          c.SetRefParams("ACC_Types=2");
                                          c.SetButtonEnabled(false);
                                          c.SetTabStop(true);
                                          c.SetColor(clWindow);
                                          c.OnChange = Method(&Self, &Tfr_OrgEditUFK::edtUFKAccChange);
                                      });
    label("lblCode", &Self.lblCode, "Код:", 344, 8, false);
    b.Create<qv::TQvDBEdit>(&Self, &Self, "edt_Code", &Self.edt_Code, [&](qv::TQvDBEdit& c) {
        c.SetBounds(380, 4, 100, 21);
        c.SetVisible(false);
    });
    label("lblFilialCode", &Self.lblFilialCode, "Код филиала:", 370, 112, false);
    shownEdit("edt_FilialCode", &Self.edt_FilialCode, 450, 108, 100, false);
    label("lblOKATO", &Self.lblOKATO, "ОКТМО:", 560, 112, false);
    b.Create<sor::TExDBReferenceEdit>(&Self, &Self, "edt_OKATO", &Self.edt_OKATO,
                                      [&](sor::TExDBReferenceEdit& c) {
                                          c.SetBounds(610, 108, 110, 21);
                                          c.SetRefName("TERRITORY");
                                          // Key and shown field are the same, so the code itself
                                          // is the value. With RefOnly off the user may type a
                                          // code missing from the reference, up to 11 characters,
                                          // the size OKATO and OKTMO have in the Org store.
                                          c.SetKeyFieldName("OKATO");
                                          c.SetResultFieldName("OKATO");
                                          c.SetRefOnly(false);
                                          c.SetMaxLength(11);
                                          c.SetTabStop(true);
                                          c.SetColor(clWindow);
                                          c.SetVisible(false);
                                      });

    // An event holds one handler, so this replaces any that the base resource has bound.
    Self.cmb_Account->OnChange = Method(&Self, &Tfr_OrgEditUFK::cmb_AccountChange);
    Self.cmb_TaxCode->SetHint("Общие организации");
    Self.lblUFK->SetParent(&Self);
    Self.SetAccTypesReadOnly(true);
}

}  // namespace mub2
