#include "Mub2SorPack/budget_editor/BudgetSetup_Form.h"

namespace mub2 {

void Tfrm_BudgetSetup::ReadResource() {
    Tfrm_BudgetSetup_Resource(*this);
}

}  // namespace mub2
