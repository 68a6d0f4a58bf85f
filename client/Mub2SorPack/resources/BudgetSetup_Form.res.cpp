// The component resource of Tfrm_BudgetSetup.
#include "Mub2SorPack/budget_editor/BudgetSetup_Form.h"

#include "vcl/Builder.h"

namespace mub2 {

// Adds to the standard editor setup form a colour choice for negative amounts and a page with the
// profile setup frame. The inherited resource runs first because it supplies the page control and
// the tab sheet used as parents here.
void Tfrm_BudgetSetup_Resource(Tfrm_BudgetSetup& Self) {
    sor::Tfrm_StdEditorSetup_Resource(Self);
    vcl::TBuilder b(Self);
    Self.SetCaption("Настройка свойств");
    b.Create<vcl::TLabel>(&Self, Self.tbsOther, "Label1", &Self.Label1, [](vcl::TLabel& c) {
        c.SetBounds(8, 44, 240, 16);
        c.SetCaption("Выделять отрицательные суммы цветом:");
    });
    b.Create<vcl::TColorBox>(
        &Self, Self.tbsOther, "cbxNegativeAmtColor", &Self.cbxNegativeAmtColor, [](vcl::TColorBox& c) {
            c.SetBounds(256, 40, 145, 22);
            c.SetStyle(
                {vcl::cbStandardColors, vcl::cbExtendedColors, vcl::cbCustomColor, vcl::cbPrettyNames});
            // The style lists no system colours, so this system colour relies on the custom entry;
            // keep cbCustomColor if the style changes.
            c.SetSelected(vcl::clWindowText);
        });
    b.Create<vcl::TTabSheet>(&Self, Self.PageControl, "TabSheetProfile", &Self.TabSheetProfile,
                             [](vcl::TTabSheet& c) { c.SetCaption("Профили"); });
    b.Create<TTfr_ProfileSetup>(
        &Self, Self.TabSheetProfile, "fr_ProfileSetup", &Self.fr_ProfileSetup, [&](TTfr_ProfileSetup& c) {
            c.SetAlign(vcl::alClient);
            // The form takes over three actions of the embedded frame. They are dereferenced here,
            // so the frame must have created them before this callback runs.
            c.actAdd->OnExecute = vcl::Method(&Self, &Tfrm_BudgetSetup::fr_ProfileSetupactAddExecute);
            c.actSave->OnExecute = vcl::Method(&Self, &Tfrm_BudgetSetup::fr_ProfileSetupactSaveExecute);
            c.actApply->OnExecute = vcl::Method(&Self, &Tfrm_BudgetSetup::fr_ProfileSetupactApplyExecute);
        });
}

}  // namespace mub2
