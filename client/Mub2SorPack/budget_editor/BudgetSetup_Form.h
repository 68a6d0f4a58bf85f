// BudgetSetup_Form: Tfrm_BudgetSetup, the setup dialog of the budget-line editor, on the base setup
// dialog of line editors (sor::Tfrm_StdEditorSetup: the auto-load level, the available categories,
// the group mode and grouping fields, the pages of columns, categories and grouping, and the
// dialog's own settings and their persistence). The editor makes it in its FormCreate, owns it
// and hands it its tree, grid and settings key in Init.
//
// This dialog adds
//  - the colour of negative amounts (NegativeAmtColor, clWindowText by default), chosen in the colour
//    box cbxNegativeAmtColor of the page tbsOther. Apply takes the box's colour, Restore selects the
//    stored colour in the box, RestoreDefaults and InternalLoadFromControls (whatever its argument)
//    make it clWindowText. The editor reads it at every cell paint and drill-down;
//  - two entries of the dialog's settings, after the base's: "NegativeAmtColor" (the colour as a
//    signed decimal integer: clWindowText is -16777208; a missing entry or one that is no number
//    reads as clWindowText) and "GroupMode" ("True" or "False"; anything but "True" is off, through
//    the base's SetGroupMode);
//  - the page "Профили" (TabSheetProfile) with the setting-profiles frame (ProfileSetup_Frame.h):
//    adding or saving a profile applies the dialog first and hands the frame the dialog's settings
//    as one delimited text; applying a profile reads its text back into the settings, lets the
//    three pages follow (Change), restores the controls, lets the pages follow again and applies.
#pragma once

#include "Mub2SorPack/budget_editor/ProfileSetup_Frame.h"
#include "sorpack/StdEditorSetup_Form.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Graphics.h"

namespace mub2 {

class Tfrm_BudgetSetup : public sor::Tfrm_StdEditorSetup {
public:
    explicit Tfrm_BudgetSetup(vcl::TComponent* AOwner) : sor::Tfrm_StdEditorSetup(AOwner) {}

    // Published components.
    vcl::TColorBox* cbxNegativeAmtColor = nullptr;
    vcl::TLabel* Label1 = nullptr;
    vcl::TTabSheet* TabSheetProfile = nullptr;
    TTfr_ProfileSetup* fr_ProfileSetup = nullptr;

    // The colour of negative amounts; setting it also selects it in the colour box.
    vcl::TColor NegativeAmtColor() const { return FNegativeAmtColor; }
    void SetNegativeAmtColor(vcl::TColor Value);

    // ---- Overrides, in slot order ----
    void GetFormParams(rtl::TStrings& Params) override;
    void SetFormParams(const rtl::TStrings& Params) override;
    void InternalLoadFromControls(bool Value) override;
    void Apply() override;
    void Restore() override;
    void RestoreDefaults() override;

    // ---- Handlers ----
    // The base's, then the page control as wide as the dialog less 25.
    void FormShow(rtl::TObject* Sender) override;
    void fr_ProfileSetupactAddExecute(rtl::TObject* Sender);
    void fr_ProfileSetupactSaveExecute(rtl::TObject* Sender);
    void fr_ProfileSetupactApplyExecute(rtl::TObject* Sender);

protected:
    void ReadResource() override;

private:
    // The dialog's settings (GetFormParams) as one delimited text, after Apply.
    String AppliedSettingsText();

    vcl::TColor FNegativeAmtColor = vcl::clWindowText;
};

// The resource of Tfrm_BudgetSetup: the base's, captioned "Настройка свойств", with the colour of
// negative amounts on tbsOther and the page of profiles.
void Tfrm_BudgetSetup_Resource(Tfrm_BudgetSetup& Self);

}  // namespace mub2
