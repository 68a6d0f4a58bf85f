/*
 * Implements a splitter, a radio group, timers on a simulated clock and a color list. The splitter
 * finds the neighbor that touches it and resizes that. The radio group sends user picks and
 * selections by code through SetItemIndex, which calls Click. Timers register with one shared
 * service, and they tick only while Advance moves its clock. The color box keeps FColors parallel
 * to its items, so each change of style rebuilds both together.
 */
#include "vcl/ExtCtrls.h"

#include <algorithm>

namespace vcl {

// ---- TSplitter ----

TSplitter::TSplitter(TComponent* AOwner) : TGraphicControl(AOwner) {
    SetAlign(alLeft);
    SetWidth(3);
}

// Finds the visible sibling with the same alignment whose edge meets the splitter exactly. For
// alLeft, a control at Left 0 with Width 100 matches a splitter at Left 100; a gap of one pixel
// gives nullptr.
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
    // Delta counts rightward or downward, so a control on the left or top grows with it and one on
    // the right or bottom shrinks. From size 100, a Delta of 10 gives 110 for alLeft and 90 for
    // alRight, and FMinSize is the lower bound in both cases.
    const Integer wanted = std::max(grows ? size + Delta : size - Delta, FMinSize);
    if (horizontal)
        control->SetWidth(wanted);
    else
        control->SetHeight(wanted);
    if (EventsAllowed() && OnMoved) OnMoved(this);
}

// ---- TRadioGroup ----

Integer TRadioGroup::ItemIndex() const {
    // The stored index may lie past the end, after loading or after items were removed. A stored 5
    // with three items reads as 2, and an empty list reads as -1.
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
    // Click also runs for a selection made by code, and an override has to allow for that.
    // Clearing the selection does not call it.
    if (Value >= 0) Click();
}

void TRadioGroup::SelectItem(Integer Index) {
    if (!CanInteract() || Index < 0 || Index >= FItems.Count() || !ItemEnabled(Index)) return;
    SetItemIndex(Index);
}

bool TRadioGroup::ItemEnabled(Integer Index) const {
    return std::find(FDisabledItems.begin(), FDisabledItems.end(), Index) == FDisabledItems.end();
}

void TRadioGroup::SetItemEnabled(Integer Index, bool Value) {
    if (Index < 0 || Index >= FItems.Count()) EListError::IndexError(Index);
    const auto it = std::find(FDisabledItems.begin(), FDisabledItems.end(), Index);
    if (Value && it != FDisabledItems.end()) FDisabledItems.erase(it);
    // An index is added only when absent, so the single erase above is enough to enable the item
    // again.
    if (!Value && it == FDisabledItems.end()) FDisabledItems.push_back(Index);
}

// ---- Timers ----

TTimerService& TimerService() {
    static TTimerService service;
    return service;
}

void TTimerService::Schedule(TTimer* Timer) {
    // Removing the old entry first leaves a timer with one entry at most and restarts its wait
    // from the current time. A disabled timer, or one with no positive interval, ends up with
    // none.
    Cancel(Timer);
    if (Timer->Enabled() && Timer->Interval() > 0)
        FEntries.push_back({Timer, FNow + static_cast<std::uint64_t>(Timer->Interval()), ++FOrder});
}

void TTimerService::Cancel(TTimer* Timer) {
    FEntries.erase(std::remove_if(FEntries.begin(), FEntries.end(),
                                  [Timer](const TEntry& e) { return e.Timer == Timer; }),
                   FEntries.end());
}

// Runs the ticks due up to the target in order of time, with Order breaking ties. Take A every 10
// and B every 20, both started at 0, A first: Advance(20) ticks A at 10, then B at 20, then A at
// 20, because A's renewed entry got a later Order.
void TTimerService::Advance(std::uint64_t Milliseconds) {
    const std::uint64_t target = FNow + Milliseconds;
    for (;;) {
        auto next = std::min_element(FEntries.begin(), FEntries.end(), [](const TEntry& a, const TEntry& b) {
            return a.Due != b.Due ? a.Due < b.Due : a.Order < b.Order;
        });
        if (next == FEntries.end() || next->Due > target) break;
        // The clock stands at the due time during the tick, so a timer started by the handler
        // counts from there and not from the target.
        FNow = next->Due;
        TTimer* timer = next->Timer;
        // The entry is renewed before the tick, because a handler may change, stop or destroy
        // timers and so alter FEntries. After Tick neither next nor timer may be used; the loop
        // searches afresh.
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
    // The service holds plain pointers, so the entry must go before the timer does.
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
    // While events are not allowed the tick is dropped, not saved up; the service has already set
    // the next due time.
    if (FEnabled && EventsAllowed() && OnTimer) OnTimer(this);
}

// ---- TColorBox ----

namespace {

struct TNamedColor {
    TColor Color;
    const char* Name;
    const char* PrettyName;
};

const TNamedColor cStandardColors[] = {
    {clBlack, "clBlack", "Black"}, {clMaroon, "clMaroon", "Maroon"},    {clGreen, "clGreen", "Green"},
    {clOlive, "clOlive", "Olive"}, {clNavy, "clNavy", "Navy"},          {clPurple, "clPurple", "Purple"},
    {clTeal, "clTeal", "Teal"},    {clGray, "clGray", "Gray"},          {clSilver, "clSilver", "Silver"},
    {clRed, "clRed", "Red"},       {clLime, "clLime", "Lime"},          {clYellow, "clYellow", "Yellow"},
    {clBlue, "clBlue", "Blue"},    {clFuchsia, "clFuchsia", "Fuchsia"}, {clAqua, "clAqua", "Aqua"},
    {clWhite, "clWhite", "White"},
};

const TNamedColor cExtendedColors[] = {
    {clMoneyGreen, "clMoneyGreen", "Money Green"},
    {clSkyBlue, "clSkyBlue", "Sky Blue"},
    {clCream, "clCream", "Cream"},
    {clMedGray, "clMedGray", "Medium Gray"},
};

}  // namespace

TColorBox::TColorBox(TComponent* AOwner) : TComboBox(AOwner) {
    // Qualified because the color box's own SetStyle takes the list options and hides the combo
    // box style.
    TComboBox::SetStyle(csOwnerDrawFixed);
    PopulateList();
}

void TColorBox::SetStyle(TColorBoxStyle Value) {
    if (Value == FStyle) return;
    FStyle = Value;
    PopulateList();
}

void TColorBox::PopulateList() {
    // Read before the list is cleared, since Selected looks the color up by item index in FColors.
    const TColor selected = Selected();
    Items().BeginUpdate();
    TComboBox::Clear();
    FColors.clear();
    const bool pretty = FStyle.Contains(cbPrettyNames);
    const auto add = [&](TColor Color, const char* Name) {
        Items().Add(Name);
        FColors.push_back(Color);
    };
    // The custom entry must come first: SetSelected and PickCustomColor use slot 0 for it. Black
    // is just its starting color.
    if (FStyle.Contains(cbCustomColor)) add(clBlack, pretty ? "Custom..." : "clCustom");
    if (FStyle.Contains(cbStandardColors))
        for (const TNamedColor& c : cStandardColors) add(c.Color, pretty ? c.PrettyName : c.Name);
    if (FStyle.Contains(cbExtendedColors))
        for (const TNamedColor& c : cExtendedColors) add(c.Color, pretty ? c.PrettyName : c.Name);
    Items().EndUpdate();
    SetSelected(selected);
}

TColor TColorBox::Colors(Integer Index) const {
    if (Index < 0 || Index >= ColorCount()) EListError::IndexError(Index);
    return FColors[static_cast<std::size_t>(Index)];
}

TColor TColorBox::Selected() const {
    const Integer index = ItemIndex();
    // With no item selected, the last color set is still answered, so a color that is not in the
    // list survives a rebuild.
    return index >= 0 && index < ColorCount() ? FColors[static_cast<std::size_t>(index)] : FSelected;
}

void TColorBox::SetSelected(TColor Value) {
    FSelected = Value;
    const bool custom = FStyle.Contains(cbCustomColor);
    Integer index = -1;
    // The search skips the custom slot, so a listed color selects its own item even when the
    // custom slot holds the same color.
    for (Integer i = custom ? 1 : 0; i < ColorCount(); ++i) {
        if (FColors[static_cast<std::size_t>(i)] == Value) {
            index = i;
            break;
        }
    }
    if (index < 0 && custom) {
        // An unlisted color goes into the custom slot and selects index 0. Without that slot the
        // index stays -1 and FSelected alone keeps the color.
        FColors.front() = Value;
        index = 0;
    }
    SetItemIndex(index);
}

void TColorBox::PickCustomColor(TColor Value) {
    if (!CanInteract() || !FStyle.Contains(cbCustomColor)) return;
    // The color is stored before the selection, so that code run by SelectItem already reads the
    // new one.
    FColors.front() = Value;
    FSelected = Value;
    SelectItem(0);
}

}  // namespace vcl
