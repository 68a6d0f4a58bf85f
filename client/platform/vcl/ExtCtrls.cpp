#include "vcl/ExtCtrls.h"

#include <algorithm>

namespace vcl {

// ---- TSplitter ----

TSplitter::TSplitter(TComponent* AOwner) : TGraphicControl(AOwner) {
    SetAlign(alLeft);
    SetWidth(3);
}

TControl* TSplitter::ResizedControl() const {
    TWinControl* parent = Parent();
    if (!parent) return nullptr;
    for (Integer i = 0; i < parent->ControlCount(); ++i) {
        TControl* c = parent->Controls(i);
        if (c == this || !c->Visible() || c->Align() != Align()) continue;
        switch (Align()) {
            case alLeft:
                if (c->Left() + c->Width() == Left()) return c;
                break;
            case alRight:
                if (c->Left() == Left() + Width()) return c;
                break;
            case alTop:
                if (c->Top() + c->Height() == Top()) return c;
                break;
            case alBottom:
                if (c->Top() == Top() + Height()) return c;
                break;
            default:
                break;
        }
    }
    return nullptr;
}

void TSplitter::Drag(Integer Delta) {
    if (!CanInteract()) return;
    TControl* control = ResizedControl();
    if (!control) return;
    const bool horizontal = Align() == alLeft || Align() == alRight;
    const bool grows = Align() == alLeft || Align() == alTop;
    const Integer size = horizontal ? control->Width() : control->Height();
    const Integer wanted = std::max(grows ? size + Delta : size - Delta, FMinSize);
    if (horizontal)
        control->SetWidth(wanted);
    else
        control->SetHeight(wanted);
    if (EventsAllowed() && OnMoved) OnMoved(this);
}

// ---- TRadioGroup ----

Integer TRadioGroup::ItemIndex() const {
    return std::min(FItemIndex, FItems.Count() - 1);
}

void TRadioGroup::SetItemIndex(Integer Value) {
    if (IsLoading()) {
        FItemIndex = Value;  // the items may come later
        return;
    }
    Value = std::clamp(Value, -1, FItems.Count() - 1);
    if (Value == ItemIndex()) return;
    FItemIndex = Value;
    if (Value >= 0) Click();
}

void TRadioGroup::SelectItem(Integer Index) {
    if (!CanInteract() || Index < 0 || Index >= FItems.Count()) return;
    SetItemIndex(Index);
}

// ---- Timers ----

TTimerService& TimerService() {
    static TTimerService service;
    return service;
}

void TTimerService::Schedule(TTimer* Timer) {
    Cancel(Timer);
    if (Timer->Enabled() && Timer->Interval() > 0)
        FEntries.push_back({Timer, FNow + static_cast<std::uint64_t>(Timer->Interval()), ++FOrder});
}

void TTimerService::Cancel(TTimer* Timer) {
    FEntries.erase(std::remove_if(FEntries.begin(), FEntries.end(),
                                  [Timer](const TEntry& e) { return e.Timer == Timer; }),
                   FEntries.end());
}

void TTimerService::Advance(std::uint64_t Milliseconds) {
    const std::uint64_t target = FNow + Milliseconds;
    for (;;) {
        auto next = std::min_element(FEntries.begin(), FEntries.end(), [](const TEntry& a, const TEntry& b) {
            return a.Due != b.Due ? a.Due < b.Due : a.Order < b.Order;
        });
        if (next == FEntries.end() || next->Due > target) break;
        FNow = next->Due;
        TTimer* timer = next->Timer;
        next->Due += static_cast<std::uint64_t>(timer->Interval());
        next->Order = ++FOrder;
        timer->Tick();
    }
    FNow = target;
}

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {
    Update();
}

TTimer::~TTimer() {
    TimerService().Cancel(this);
}

void TTimer::SetEnabled(bool Value) {
    if (Value == FEnabled) return;
    FEnabled = Value;
    Update();
}

void TTimer::SetInterval(Integer Value) {
    if (Value == FInterval) return;
    FInterval = Value;
    Update();
}

void TTimer::Update() {
    TimerService().Schedule(this);
}

void TTimer::Tick() {
    if (FEnabled && EventsAllowed() && OnTimer) OnTimer(this);
}

}  // namespace vcl
