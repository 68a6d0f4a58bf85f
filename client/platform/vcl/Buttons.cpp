/*
 * Whenever a grouped button goes down, or a down button joins another group, RaiseOthers clears
 * FDown on its siblings directly. SetDown's refusal to release a group's last button therefore
 * does not hold them down.
 */
#include "vcl/Buttons.h"

namespace vcl {

void TSpeedButton::SetGroupIndex(Integer Value) {
    if (Value == FGroupIndex) return;
    FGroupIndex = Value;
    if (FGroupIndex == 0)
        FDown = false;
    else if (FDown)
        RaiseOthers();
}

void TSpeedButton::SetDown(bool Value) {
    if (FGroupIndex == 0) Value = false;
    if (Value == FDown) return;
    if (FDown && !FAllowAllUp) return;  // the group keeps one button down
    FDown = Value;
    if (FDown) RaiseOthers();
}

void TSpeedButton::RaiseOthers() {
    TWinControl* parent = Parent();
    if (!parent || FGroupIndex == 0) return;
    for (Integer i = 0; i < parent->ControlCount(); ++i) {
        auto* other = dynamic_cast<TSpeedButton*>(parent->Controls(i));
        if (other && other != this && other->FGroupIndex == FGroupIndex) other->FDown = false;
    }
}

void TSpeedButton::UserClick() {
    if (!CanInteract()) return;
    // SetDown may leave the state unchanged; Click runs either way.
    if (FGroupIndex != 0) SetDown(!FDown);
    Click();
}

}  // namespace vcl
