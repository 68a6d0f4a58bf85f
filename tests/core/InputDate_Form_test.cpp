// The date dialog's components as its resource makes them.
#include "Mub2SorPack/core/InputDate_Form.h"

#include <gtest/gtest.h>

namespace mub2 {
namespace {

// Builds the date dialog with no owner and checks it against what its resource should give: texts,
// sizes, the four components in order and the buttons' results. A second test clicks the buttons
// on a form that is never shown and reads the modal result they leave. With a null owner nothing
// else releases the form, so each test ends with Free.
TEST(InputDateForm, TheResourceMakesTheDialog) {
    TInputDateForm* form = vcl::Create<TInputDateForm>(nullptr);
    EXPECT_EQ(form->Caption(), "Введите дату");
    EXPECT_EQ(form->ClientWidth(), 323);
    EXPECT_EQ(form->ClientHeight(), 136);
    EXPECT_EQ(form->Font().Name(), "MS Sans Serif");
    EXPECT_EQ(form->Font().Height(), -13);
    EXPECT_FALSE(form->Visible());

    ASSERT_NE(form->lblApproveBudgetDate, nullptr);
    ASSERT_NE(form->edtApproveBudgetDate, nullptr);
    ASSERT_NE(form->OKButton, nullptr);
    ASSERT_NE(form->CancelButton, nullptr);
    // Published in this order, all on the form.
    ASSERT_EQ(form->ComponentCount(), 4);
    EXPECT_EQ(form->Components(0), form->lblApproveBudgetDate);
    EXPECT_EQ(form->Components(1), form->edtApproveBudgetDate);
    EXPECT_EQ(form->Components(2), form->OKButton);
    EXPECT_EQ(form->Components(3), form->CancelButton);
    EXPECT_EQ(form->FindComponent("edtApproveBudgetDate"), form->edtApproveBudgetDate);
    // Owner and parent are separate links: the component list above proves only ownership, this
    // one that each control also sits directly on the form.
    for (rtl::Integer i = 0; i < 4; ++i)
        EXPECT_EQ(static_cast<vcl::TControl*>(form->Components(i))->Parent(), form) << i;

    EXPECT_EQ(form->lblApproveBudgetDate->Caption(), "Дата:");
    EXPECT_FALSE(form->edtApproveBudgetDate->ReadOnly());
    EXPECT_EQ(form->OKButton->Caption(), "OK");
    EXPECT_EQ(form->OKButton->ModalResult(), vcl::mrOk);
    EXPECT_EQ(form->OKButton->Anchors(), (vcl::TAnchors{vcl::akRight, vcl::akBottom}));
    EXPECT_EQ(form->CancelButton->Caption(), "Отмена");
    EXPECT_EQ(form->CancelButton->ModalResult(), vcl::mrCancel);
    EXPECT_TRUE(form->CancelButton->Cancel());
    form->Free();
}

TEST(InputDateForm, TheButtonsGiveTheFormItsModalResult) {
    TInputDateForm* form = vcl::Create<TInputDateForm>(nullptr);
    form->OKButton->Click();
    EXPECT_EQ(form->ModalResult(), vcl::mrOk);
    // The form keeps the result of the last click, so this one replaces mrOk without a reset in
    // between.
    form->CancelButton->Click();
    EXPECT_EQ(form->ModalResult(), vcl::mrCancel);
    form->Free();
}

}  // namespace
}  // namespace mub2
