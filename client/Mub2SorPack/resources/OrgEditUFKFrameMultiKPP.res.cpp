// The component resource of Tfr_OrgEditUFKMultiKPP.
#include "Mub2SorPack/frames/OrgEditUFKFrameMultiKPP.h"

#include "vcl/Builder.h"

namespace mub2 {

// Runs Tfr_OrgEditUFK_Resource, then rearranges its top row around a hidden KPP combo box.
void Tfr_OrgEditUFKMultiKPP_Resource(Tfr_OrgEditUFKMultiKPP& Self) {
    using namespace vcl;
    Tfr_OrgEditUFK_Resource(Self);
    TBuilder b(Self);
    Self.cmb_TaxCode->SetRefParams("USE_ADDITIONAL_KPP=1");
    Self.edt_KPP->SetWidth(113);
    Self.lblKPP->SetLeft(196);
    // The combo box ends at 232 + 113 = 345, so the code label starts clear of it.
    Self.lblCode->SetLeft(356);
    Self.edt_Code->SetLeft(392);
    b.Create<ehlib::TDBComboBoxEh>(&Self, &Self, "cmbKPP", &Self.cmbKPP, [&](ehlib::TDBComboBoxEh& c) {
        c.SetBounds(232, 4, 113, 21);
        c.SetVisible(false);
        c.OnChange = Method(&Self, &Tfr_OrgEditUFKMultiKPP::cmbKppChange);
        // The cast binds the base frame's own handler, shared with edt_KPP by name.
        c.OnEnter = Method(static_cast<sor::Tfr_OrgEdit*>(&Self), &sor::Tfr_OrgEdit::edt_KPPEnter);
        c.OnExit = Method(&Self, &Tfr_OrgEditUFKMultiKPP::cmbKPPExit);
    });
}

}  // namespace mub2
