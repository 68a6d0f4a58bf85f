// The component resource of Tfrm_BudgetSetup.
#include "Mub2SorPack/budget_editor/BudgetSetup_Form.h"

namespace mub2 {

void Tfrm_BudgetSetup_Resource(Tfrm_BudgetSetup& Self) {
    sor::Tfrm_StdEditorSetup_Resource(Self);
    Self.SetCaption("Настройка свойств");
}

}  // namespace mub2
