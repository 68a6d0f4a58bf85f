// BudgetSetup_Form: Tfrm_BudgetSetup, the setup dialog of the budget-line editor, on the base setup
// dialog of line editors (sor::Tfrm_StdEditorSetup: the auto-load level, the available categories,
// the group mode and grouping fields, the grid page). The editor makes it in its FormCreate, owns it
// and hands it its tree, grid and settings key in Init.
#pragma once

#include "sorpack/StdEditorSetup_Form.h"

namespace mub2 {

class Tfrm_BudgetSetup : public sor::Tfrm_StdEditorSetup {
public:
    explicit Tfrm_BudgetSetup(vcl::TComponent* AOwner) : sor::Tfrm_StdEditorSetup(AOwner) {}

    // The font colour of negative amounts in the editor's grid; clWindowText by default.
    vcl::TColor NegativeAmtColor() const { return FNegativeAmtColor; }
    void SetNegativeAmtColor(vcl::TColor Value) { FNegativeAmtColor = Value; }

protected:
    void ReadResource() override;

private:
    vcl::TColor FNegativeAmtColor = vcl::clWindowText;
};

// The resource of Tfrm_BudgetSetup: the base's, captioned "Настройка свойств".
void Tfrm_BudgetSetup_Resource(Tfrm_BudgetSetup& Self);

}  // namespace mub2
