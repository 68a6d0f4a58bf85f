// Speed buttons: flat buttons without focus, alone or in groups of which one is down.
#pragma once

#include "vcl/Controls.h"

namespace vcl {

class TSpeedButton : public TGraphicControl {
public:
    explicit TSpeedButton(TComponent* AOwner) : TGraphicControl(AOwner) {}

    // Buttons of one parent with the same GroupIndex above 0 form a group: one going down raises
    // the others. Only a grouped button can be down; a group without AllowAllUp keeps one down.
    Integer GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(Integer Value);
    bool Down() const { return FDown; }
    void SetDown(bool Value);
    bool AllowAllUp() const { return FAllowAllUp; }
    void SetAllowAllUp(bool Value) { FAllowAllUp = Value; }
    bool Flat() const { return FFlat; }
    void SetFlat(bool Value) { FFlat = Value; }

    // The user's click: a grouped button goes down (or, allowing all up, up again), then the click.
    void UserClick() override;

protected:
    bool GetActionChecked() const override { return FDown; }
    void SetActionChecked(bool Value) override { SetDown(Value); }

private:
    void RaiseOthers();

    Integer FGroupIndex = 0;
    bool FDown = false;
    bool FAllowAllUp = false;
    bool FFlat = false;
};

}  // namespace vcl
