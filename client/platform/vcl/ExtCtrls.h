// Panels, bevels, splitters, radio groups, colour boxes and timers.
//
// Timers run on the process's timer clock (TimerService()): the host's loop advances it by the time
// that passed, a test by the time it wants to pass. An enabled timer with an interval above 0 is
// due Interval milliseconds after it was enabled or its interval was set, and again every Interval
// milliseconds after each tick; Advance ticks the due timers in the order they fall due (timers due
// at the same moment in the order they were scheduled). A tick runs OnTimer; a handler may disable
// or re-enable its timer (re-enabling schedules it Interval after that tick).
#pragma once

#include <cstdint>
#include <vector>

#include "rtl/Classes.h"
#include "vcl/Controls.h"
#include "vcl/StdCtrls.h"

namespace vcl {

enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
// The border of a panel: none, or a single line around it.
enum TBorderStyle { bsNone, bsSingle };

class TCustomPanel : public TCustomControl {
public:
    explicit TCustomPanel(TComponent* AOwner) : TCustomControl(AOwner) {}

    TBevelCut BevelInner() const { return FBevelInner; }
    void SetBevelInner(TBevelCut Value) { FBevelInner = Value; }
    TBevelCut BevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TBevelCut Value) { FBevelOuter = Value; }
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value) { FAlignment = Value; }
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value) { FBorderStyle = Value; }

private:
    TBevelCut FBevelInner = bvNone;
    TBevelCut FBevelOuter = bvRaised;
    TBorderStyle FBorderStyle = bsNone;
    TAlignment FAlignment = taCenter;
};

class TPanel : public TCustomPanel {
public:
    explicit TPanel(TComponent* AOwner) : TCustomPanel(AOwner) {}
};

enum TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
enum TBevelStyle { bsLowered, bsRaised };

class TBevel : public TGraphicControl {
public:
    explicit TBevel(TComponent* AOwner) : TGraphicControl(AOwner) {}

    TBevelShape Shape() const { return FShape; }
    void SetShape(TBevelShape Value) { FShape = Value; }
    TBevelStyle Style() const { return FStyle; }
    void SetStyle(TBevelStyle Value) { FStyle = Value; }

private:
    TBevelShape FShape = bsBox;
    TBevelStyle FStyle = bsLowered;
};

// A bar between two aligned controls that the user drags to resize the one before it (on the side
// the splitter is aligned to).
class TSplitter : public TGraphicControl {
public:
    explicit TSplitter(TComponent* AOwner);

    // The smallest size the resized control keeps.
    Integer MinSize() const { return FMinSize; }
    void SetMinSize(Integer Value) { FMinSize = Value; }

    // The user drags the splitter by Delta pixels (right or down positive): the control it resizes
    // grows or shrinks by that, down to MinSize, and OnMoved runs. Nothing without such a control.
    void Drag(Integer Delta);
    // The control the splitter resizes: the visible sibling aligned like it whose edge touches it.
    TControl* ResizedControl() const;

    TNotifyEvent OnMoved;

private:
    Integer FMinSize = 30;
};

// A group of choices, one of which (ItemIndex) is selected.
class TRadioGroup : public TCustomControl {
public:
    explicit TRadioGroup(TComponent* AOwner) : TCustomControl(AOwner) {}

    rtl::TStringList& Items() { return FItems; }
    const rtl::TStringList& Items() const { return FItems; }
    // -1 for none; an index past the items reads as the last item.
    Integer ItemIndex() const;
    // A change of the selection to an item runs OnClick; values out of range select none (below 0)
    // or the last item.
    void SetItemIndex(Integer Value);
    Integer Columns() const { return FColumns; }
    void SetColumns(Integer Value) { FColumns = Value; }

    // The user picks item Index: as SetItemIndex; nothing for an item that is disabled, or when the
    // group cannot be reached.
    virtual void SelectItem(Integer Index);

    // Whether the user can pick item Index (its radio button is enabled); True for every item until
    // set. Indexes past the items are True and cannot be set (EListError).
    bool ItemEnabled(Integer Index) const;
    void SetItemEnabled(Integer Index, bool Value);

private:
    rtl::TStringList FItems;
    Integer FItemIndex = -1;
    Integer FColumns = 1;
    std::vector<Integer> FDisabledItems;
};

// The colours a colour box lists: the 16 standard colours, the 4 extended ones (money green, sky
// blue, cream, medium grey), and a first item "Custom..." whose colour the user picks; names as
// "clBlack", or "Black" with pretty names.
enum TColorBoxStyles { cbStandardColors, cbExtendedColors, cbCustomColor, cbPrettyNames };
using TColorBoxStyle = TSet<TColorBoxStyles>;

inline constexpr TColor clMoneyGreen = 0xC0DCC0;
inline constexpr TColor clSkyBlue = 0xF0CAA6;
inline constexpr TColor clCream = 0xF0FBFF;
inline constexpr TColor clMedGray = 0xA4A0A0;

// A combo box of colours. Its items are the names of its colours, made by its style.
class TColorBox : public TComboBox {
public:
    explicit TColorBox(TComponent* AOwner);

    TColorBoxStyle Style() const { return FStyle; }
    void SetStyle(TColorBoxStyle Value);
    Integer ColorCount() const { return static_cast<Integer>(FColors.size()); }
    TColor Colors(Integer Index) const;

    // The colour of the selected item; the last colour selected when none is.
    TColor Selected() const;
    // Selects the item of the colour; a colour not listed goes to the custom item when there is one,
    // else no item is selected. No event runs.
    void SetSelected(TColor Value);
    // The user picks "Custom..." and the colour in the colour dialog: OnChange.
    void PickCustomColor(TColor Value);

private:
    void PopulateList();

    TColorBoxStyle FStyle{cbStandardColors, cbExtendedColors, cbPrettyNames};
    std::vector<TColor> FColors;
    TColor FSelected = clBlack;
};

class TTimer;

class TTimerService {
public:
    // Milliseconds since the clock started.
    std::uint64_t Now() const { return FNow; }
    // Moves the clock on by Milliseconds, ticking the timers that fall due on the way. An error of
    // a handler passes on, with the clock at that tick.
    void Advance(std::uint64_t Milliseconds);
    // The number of timers that are running.
    Integer ActiveCount() const { return static_cast<Integer>(FEntries.size()); }

private:
    friend class TTimer;
    struct TEntry {
        TTimer* Timer;
        std::uint64_t Due;
        std::uint64_t Order;
    };
    void Schedule(TTimer* Timer);
    void Cancel(TTimer* Timer);

    std::vector<TEntry> FEntries;
    std::uint64_t FNow = 0;
    std::uint64_t FOrder = 0;
};

TTimerService& TimerService();

class TTimer : public TComponent {
public:
    explicit TTimer(TComponent* AOwner);
    ~TTimer() override;

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    Integer Interval() const { return FInterval; }
    void SetInterval(Integer Value);

    // One tick now: OnTimer, when the timer is enabled.
    void Tick();

    TNotifyEvent OnTimer;

private:
    void Update();

    bool FEnabled = true;
    Integer FInterval = 1000;
};

}  // namespace vcl
