// InputDate_Form: TInputDateForm, the dialog in which the user enters one date (MubUtils.InputDate
// shows it). It has a date edit, OK (modal result mrOk) and Отмена (mrCancel, the Escape button);
// its components come from its resource and it has no code of its own.
#pragma once

#include "rilpack/NDateEdit.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

namespace mub2 {

class TInputDateForm : public vcl::TForm {
public:
    explicit TInputDateForm(vcl::TComponent* AOwner) : vcl::TForm(AOwner) {}

    // Published components.
    vcl::TLabel* lblApproveBudgetDate = nullptr;
    ril::TNDateEdit* edtApproveBudgetDate = nullptr;
    vcl::TButton* OKButton = nullptr;
    vcl::TButton* CancelButton = nullptr;

protected:
    void ReadResource() override;
};

// The resource of TInputDateForm.
void TInputDateForm_Resource(TInputDateForm& Self);

}  // namespace mub2
