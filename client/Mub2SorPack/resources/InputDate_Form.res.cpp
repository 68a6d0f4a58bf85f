// The component resource of TInputDateForm.
#include "Mub2SorPack/core/InputDate_Form.h"

#include "vcl/Builder.h"

namespace mub2 {

// Lays out a small dialog that needs no click handlers here: each button carries a modal result,
// which closes the form when it is shown modally and tells the caller which one was pressed.
void TInputDateForm_Resource(TInputDateForm& Self) {
    vcl::TBuilder b(Self);
    Self.SetCaption("Введите дату");
    // The client size is set, not the outer size, so the button positions hold whatever the border
    // and title bar take.
    Self.SetClientWidth(323);
    Self.SetClientHeight(136);
    Self.Font().SetName("MS Sans Serif");
    // A negative height measures the characters themselves without internal leading; -13 is about
    // 10 points at 96 DPI.
    Self.Font().SetHeight(-13);
    b.Create<vcl::TLabel>(&Self, &Self, "lblApproveBudgetDate", &Self.lblApproveBudgetDate,
                          [](vcl::TLabel& c) {
                              c.SetBounds(24, 32, 35, 16);
                              c.SetCaption("Дата:");
                          });
    b.Create<ril::TNDateEdit>(&Self, &Self, "edtApproveBudgetDate", &Self.edtApproveBudgetDate,
                              [](ril::TNDateEdit& c) {
                                  c.SetBounds(72, 28, 121, 24);
                                  c.SetReadOnly(false);
                                  c.SetTabOrder(0);
                              });
    b.Create<vcl::TButton>(&Self, &Self, "OKButton", &Self.OKButton, [](vcl::TButton& c) {
        c.SetBounds(136, 96, 81, 27);
        c.SetAnchors({vcl::akRight, vcl::akBottom});
        c.SetCaption("OK");
        c.SetModalResult(vcl::mrOk);
        c.SetTabOrder(1);
    });
    b.Create<vcl::TButton>(&Self, &Self, "CancelButton", &Self.CancelButton, [](vcl::TButton& c) {
        c.SetBounds(228, 96, 81, 27);
        c.SetCaption("Отмена");
        c.SetModalResult(vcl::mrCancel);
        // Makes Esc act as a click on this button.
        c.SetCancel(true);
        c.SetTabOrder(2);
    });
}

}  // namespace mub2
