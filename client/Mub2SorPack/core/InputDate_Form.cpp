#include "Mub2SorPack/core/InputDate_Form.h"

namespace mub2 {

void TInputDateForm::ReadResource() {
    TInputDateForm_Resource(*this);
}

}  // namespace mub2
