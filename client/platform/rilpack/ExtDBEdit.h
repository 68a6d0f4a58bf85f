// TButtonEdit: the runtime package's edit with a button beside its text (the button opens a pick
// list or a calendar; headless, Click on the button runs OnButtonClick while the button is enabled).
// Its text follows an edit mask (vcl::TCustomMaskEdit).
//
// LeechValue(Force) is where the edit takes over what the user typed, when the text was modified
// and the edit is left: descendants check and rewrite the text there. The button edit itself keeps
// the typed text as its value, so its own take-over changes nothing.
//
// MaskChanges/UnmaskChanges suspend the change notification (OnChange) in nested pairs, for
// changes of the text that are only a change of its form (laying it into a mask and out again).
#pragma once

#include "vcl/Mask.h"

namespace ril {

class TButtonEdit : public vcl::TCustomMaskEdit {
public:
    explicit TButtonEdit(vcl::TComponent* AOwner) : vcl::TCustomMaskEdit(AOwner) {}

    // The edit style: how the button is drawn and used (0 a plain button, 1 a drop-down).
    rtl::Integer EditStyle() const { return FEditStyle; }
    void SetEditStyle(rtl::Integer Value) { FEditStyle = Value; }

    bool ButtonEnabled() const { return FButtonEnabled; }
    void SetButtonEnabled(bool Value) { FButtonEnabled = Value; }
    // The user clicks the button: OnButtonClick, when the button is enabled and the edit reachable.
    void ButtonClick();

    virtual void LeechValue(bool Force);

    void MaskChanges() { ++FChangesMasked; }
    void UnmaskChanges() {
        if (FChangesMasked > 0) --FChangesMasked;
    }
    bool ChangesMasked() const { return FChangesMasked > 0; }

    vcl::TNotifyEvent OnButtonClick;

protected:
    void Change() override;

private:
    rtl::Integer FEditStyle = 0;
    bool FButtonEnabled = true;
    rtl::Integer FChangesMasked = 0;
};

}  // namespace ril
