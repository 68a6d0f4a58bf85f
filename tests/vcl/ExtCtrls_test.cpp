/*
 * Checks timers against a clock that the tests move by hand, then the radio group, the splitter
 * and the speed buttons. The timer service and its clock are shared by the tests, so times and
 * counts are compared with values read at the start, and a local owner frees its timers when the
 * test ends. Advance runs the due handlers before it returns, so their effects can be checked on
 * the next line. The control tests act through the calls a user's action would make and then read
 * back state and event counts.
 */
#include "vcl/ExtCtrls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vcl/Buttons.h"
#include "vcl/Forms.h"

namespace {

using namespace vcl;

TEST(Timer, TicksWhenTheClockPassesItsInterval) {
    TComponent owner(nullptr);
    auto* scan = new TTimer(&owner);
    scan->SetInterval(200);
    int ticks = 0;
    scan->OnTimer = [&](TObject* Sender) {
        EXPECT_EQ(Sender, scan);
        ++ticks;
    };
    // The timer is enabled from the start and ticks when the full interval is reached: nothing at
    // 199, the first tick at 200.
    TimerService().Advance(199);
    EXPECT_EQ(ticks, 0);
    TimerService().Advance(1);
    EXPECT_EQ(ticks, 1);
    TimerService().Advance(1000);
    // One long step makes up each tick that falls in it: 1000 / 200 = 5 more, so 1 + 5 = 6.
    EXPECT_EQ(ticks, 6);
    scan->SetEnabled(false);
    TimerService().Advance(1000);
    EXPECT_EQ(ticks, 6);
    scan->SetEnabled(true);  // due an interval after it was enabled again
    TimerService().Advance(150);
    EXPECT_EQ(ticks, 6);
    TimerService().Advance(50);
    EXPECT_EQ(ticks, 7);
    // Tick runs the handler directly, with no time passing.
    scan->Tick();  // a tick on demand
    EXPECT_EQ(ticks, 8);
    scan->SetInterval(0);  // no interval, no ticks
    TimerService().Advance(1000);
    EXPECT_EQ(ticks, 8);
}

TEST(Timer, DueTimersTickInTheOrderTheyFallDue) {
    TComponent owner(nullptr);
    std::vector<std::string> log;
    auto make = [&](const std::string& name, int interval) {
        auto* t = new TTimer(&owner);
        t->SetInterval(interval);
        // The name is copied because the parameter is gone when the timer ticks. Now() inside the
        // handler gives the moment the tick was due, not the end of the step, so a single
        // Advance(600) logs 200, 300, 400 and 600.
        t->OnTimer = [&log, name](TObject*) {
            log.push_back(name + "@" + std::to_string(TimerService().Now()));
        };
        return t;
    };
    // Earlier tests have moved the shared clock, so expected times are counted from here.
    const auto start = TimerService().Now();
    make("a", 300);
    make("b", 200);
    make("c", 300);
    TimerService().Advance(600);
    auto at = [&](const char* name, int ms) { return std::string(name) + "@" + std::to_string(start + ms); };
    // At 600 all three are due: in the order they were scheduled for it (b last, at its tick of 400).
    EXPECT_EQ(log, (std::vector<std::string>{at("b", 200), at("a", 300), at("c", 300), at("b", 400),
                                             at("a", 600), at("c", 600), at("b", 600)}));
}

TEST(Timer, AHandlerThatDisablesAndEnablesItsTimerGoesOnFromThatTick) {
    // The command-file scan: the timer is off while a tick works and on again afterwards.
    TComponent owner(nullptr);
    auto* scan = new TTimer(&owner);
    scan->SetInterval(200);
    int ticks = 0;
    scan->OnTimer = [&](TObject*) {
        // Enabling again starts a new interval at the time of the running tick, so ticks fall at
        // 200, 400 and so on up to 1000, five in all. Counting from the end of the step instead
        // would leave just one.
        scan->SetEnabled(false);
        ++ticks;
        scan->SetEnabled(true);
    };
    TimerService().Advance(1000);
    EXPECT_EQ(ticks, 5);
    // An error passes out of the tick; the timer runs on.
    scan->OnTimer = [&](TObject*) {
        scan->SetEnabled(false);
        // The destructor enables the timer while the exception unwinds the handler, as a finally
        // block would.
        struct TOn {
            TTimer* T;
            ~TOn() { T->SetEnabled(true); }
        } on{scan};
        ++ticks;
        throw rtl::Exception("command failed");
    };
    // The exception leaves through Advance, and the service must stay usable after it: the next
    // 200 bring tick 7.
    EXPECT_THROW(TimerService().Advance(200), rtl::Exception);
    EXPECT_EQ(ticks, 6);
    scan->OnTimer = [&](TObject*) { ++ticks; };
    TimerService().Advance(200);
    EXPECT_EQ(ticks, 7);
}

TEST(Timer, AFreedTimerStopsTicking) {
    // The service may already hold timers from elsewhere, so only the difference is checked. A new
    // timer counts as active before it has a handler.
    const Integer before = TimerService().ActiveCount();
    TComponent owner(nullptr);
    auto* first = new TTimer(&owner);
    auto* second = new TTimer(&owner);
    EXPECT_EQ(TimerService().ActiveCount(), before + 2);
    std::vector<std::string> log;
    first->SetInterval(10);
    second->SetInterval(10);
    // The handler runs at 10 and at 20. Setting second to null makes the delete in the second run
    // do nothing.
    first->OnTimer = [&](TObject*) {
        log.push_back("first");
        delete second;  // due at the same moment, it must not tick any more
        second = nullptr;
    };
    second->OnTimer = [&](TObject*) { log.push_back("second"); };
    TimerService().Advance(20);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "first"}));
    // Deleting the timer takes it off both the service and its owner, so the owner will not free
    // it again.
    delete first;
    EXPECT_EQ(TimerService().ActiveCount(), before);
}

TEST(RadioGroup, ChangingTheSelectionRunsOnClick) {
    TForm form(nullptr);
    auto* group = new TRadioGroup(&form);
    group->SetParent(&form);
    group->Items().Add("Вариант 1");
    group->Items().Add("Вариант 2");
    group->Items().Add("Вариант 3");
    std::vector<Integer> seen;
    group->OnClick = [&](TObject*) { seen.push_back(group->ItemIndex()); };
    group->SetItemIndex(1);
    group->SetItemIndex(1);
    group->SelectItem(2);
    group->SetItemIndex(-5);
    group->SetItemIndex(10);
    // Setting index 1 twice gives one entry. After SelectItem(2), index -5 clears the selection
    // without a click, so index 10, held to the last item 2, is a change again and adds the second
    // 2.
    EXPECT_EQ(seen, (std::vector<Integer>{1, 2, 2}));
    EXPECT_EQ(group->ItemIndex(), 2);
    // Deleting the selected last item moves the selection to the new last one, 1; an emptied group
    // has -1.
    group->Items().Delete(2);
    EXPECT_EQ(group->ItemIndex(), 1);
    group->Items().Clear();
    EXPECT_EQ(group->ItemIndex(), -1);
}

TEST(Splitter, DraggingResizesTheControlBeforeIt) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 600, 400);
    auto* tree = new TPanel(&form);
    tree->SetWidth(225);
    tree->SetAlign(alLeft);
    tree->SetParent(&form);
    auto* splitter = new TSplitter(&form);
    // The splitter is placed to the right of the 225 wide tree before it joins the form, so the
    // layout puts it after the tree, and the tree becomes the control it resizes.
    splitter->SetLeft(300);
    splitter->SetParent(&form);
    splitter->SetMinSize(50);
    auto* grid = new TPanel(&form);
    grid->SetAlign(alClient);
    grid->SetParent(&form);
    ASSERT_EQ(splitter->Left(), 225);
    ASSERT_EQ(splitter->ResizedControl(), tree);
    int moved = 0;
    splitter->OnMoved = [&](TObject*) { ++moved; };
    // The tree grows to 225 + 25 = 250. The splitter is 3 wide, so the grid starts at 253 and
    // keeps 600 - 253 = 347.
    splitter->Drag(25);
    EXPECT_EQ(tree->Width(), 250);
    EXPECT_EQ(splitter->Left(), 250);
    EXPECT_EQ(grid->Left(), 253);
    EXPECT_EQ(grid->Width(), 347);
    // 250 - 500 would be negative, so the width stops at the minimum size of 50. The drag still
    // counts as a move.
    splitter->Drag(-500);
    EXPECT_EQ(tree->Width(), 50);
    EXPECT_EQ(moved, 2);
}

TEST(SpeedButton, AGroupKeepsOneButtonDown) {
    TPanel panel(nullptr);
    auto make = [&](Integer group) {
        auto* b = new TSpeedButton(&panel);
        b->SetParent(&panel);
        b->SetGroupIndex(group);
        return b;
    };
    TSpeedButton* a = make(1);
    TSpeedButton* b = make(1);
    // Group 0 means no group, which the last check relies on.
    TSpeedButton* loose = make(0);
    int clicks = 0;
    b->OnClick = [&](TObject*) { ++clicks; };
    a->UserClick();
    EXPECT_TRUE(a->Down());
    b->UserClick();
    EXPECT_TRUE(b->Down());
    EXPECT_FALSE(a->Down());
    b->UserClick();  // the group keeps one down
    EXPECT_TRUE(b->Down());
    // The click on the button that is already down still runs OnClick, although its state does not
    // change.
    EXPECT_EQ(clicks, 2);
    // With this set, a click on the button that is down releases it and leaves the group with none
    // down.
    b->SetAllowAllUp(true);
    b->UserClick();
    EXPECT_FALSE(b->Down());
    loose->SetDown(true);  // only a grouped button can be down
    EXPECT_FALSE(loose->Down());
}

}  // namespace
