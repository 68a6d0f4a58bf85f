// The component resource of Tfr_OrgEditUFKkadm.
#include "Mub2SorPack/frames/OrgEditUFKFrameKadm.h"

#include "vcl/Builder.h"

namespace mub2 {

// Adds one hidden, read-only code edit and its label to the frame that Tfr_OrgEditUFK_Resource
// builds first.
void Tfr_OrgEditUFKkadm_Resource(Tfr_OrgEditUFKkadm& Self) {
    using namespace vcl;
    Tfr_OrgEditUFK_Resource(Self);
    TBuilder b(Self);
    b.Create<qv::TQvDBEdit>(&Self, &Self, "edt_Kadm", &Self.edt_Kadm, [&](qv::TQvDBEdit& c) {
        c.SetBounds(520, 4, 100, 21);
        c.SetReadOnly(true);
        c.SetColor(clBtnFace);
        c.SetTabStop(false);
        c.SetVisible(false);
    });
    b.Create<TLabel>(&Self, &Self, "lbl_kadm", &Self.lbl_kadm, [&](TLabel& c) {
        c.SetCaption("Код:");
        c.SetBounds(490, 8, 28, 13);
        // Reads the pointer published by the creation above, so the edit has to be created before
        // its label.
        c.SetFocusControl(Self.edt_Kadm);
        c.SetVisible(false);
    });
}

}  // namespace mub2
