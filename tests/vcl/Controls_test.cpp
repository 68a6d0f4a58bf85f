/*
 * Exercises window controls on small trees built in code: focus and its enter and exit events,
 * ownership and parenting, coordinates, alignment and anchors, size limits, tab order and clicks.
 * The focus tests mostly share one form whose controls write their events to a common log, so the
 * order of events can be compared as a list. The remaining tests build a host of their own and
 * read back positions, indexes or counts after each change. Ownership and parenthood are set
 * separately throughout, because an owner frees its components while a parent decides place,
 * visibility and reach.
 */
#include "vcl/Controls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

namespace {

using namespace vcl;

// A form with a panel holding two edits, and a second panel.
struct TFocusForm {
    // Form has no owner and owns the five controls below, so deleting it frees them too. It must
    // stay the first member, since the initializers after it pass it on as owner.
    TForm* Form = new TForm(nullptr);
    TPanel* Panel = new TPanel(Form);
    TEdit* Edit1 = new TEdit(Form);
    TEdit* Edit2 = new TEdit(Form);
    TPanel* Other = new TPanel(Form);
    TEdit* Edit3 = new TEdit(Form);
    std::vector<std::string> Log;

    TFocusForm() {
        Panel->SetParent(Form);
        Edit1->SetParent(Panel);
        Edit2->SetParent(Panel);
        Other->SetParent(Form);
        Edit3->SetParent(Other);
        Panel->SetName("Panel");
        Edit1->SetName("Edit1");
        Edit2->SetName("Edit2");
        Other->SetName("Other");
        Edit3->SetName("Edit3");
        // Each handler keeps its own copy of c but reaches Log through this, so a TFocusForm must
        // stay where it was built. The name is read when the event runs, not when the handler is
        // set.
        for (TWinControl* c : std::vector<TWinControl*>{Panel, Edit1, Edit2, Other, Edit3}) {
            c->OnEnter = [this, c](TObject*) { Log.push_back("enter " + c->Name()); };
            c->OnExit = [this, c](TObject*) { Log.push_back("exit " + c->Name()); };
        }
    }
    // The members outlive the destructor body, so Log still exists if a control runs OnExit while
    // the form is being freed.
    ~TFocusForm() { delete Form; }
};

// Google Test builds a new fixture for each test, so each one starts with an empty log and no
// active control.
struct TFocusFixture : ::testing::Test, TFocusForm {};

TEST_F(TFocusFixture, MovingTheFocusLeavesAndEntersTheContainersBetween) {
    Edit1->SetFocus();
    EXPECT_EQ(Log, (std::vector<std::string>{"enter Panel", "enter Edit1"}));
    EXPECT_TRUE(Edit1->Focused());
    EXPECT_EQ(Form->ActiveControl(), Edit1);
    Log.clear();
    // Both edits sit in Panel, so Panel is neither left nor entered.
    Edit2->SetFocus();
    EXPECT_EQ(Log, (std::vector<std::string>{"exit Edit1", "enter Edit2"}));
    Log.clear();
    Edit3->SetFocus();
    // Leaving goes from the inner control outwards and entering from the outer one inwards. Only
    // containers that do not hold both the old and the new control take part, so the form itself
    // logs nothing.
    EXPECT_EQ(Log, (std::vector<std::string>{"exit Edit2", "exit Panel", "enter Other", "enter Edit3"}));
    EXPECT_FALSE(Edit1->Focused());
    EXPECT_TRUE(Edit3->Focused());
}

TEST_F(TFocusFixture, ARaisingExitKeepsTheFocus) {
    Edit1->SetFocus();
    // This replaces the logging handler, so Edit1 writes nothing on exit. An empty log afterwards
    // shows that the error also stopped the exit of Panel and the entry into Other.
    Edit1->OnExit = [](TObject*) {
        throw rtl::Exception("Введенное значение не соответствует длине маски кода.");
    };
    Log.clear();
    EXPECT_THROW(Edit3->SetFocus(), rtl::Exception);
    // The exit handlers run before the active control changes, which lets a handler refuse to give
    // up the focus by raising.
    EXPECT_EQ(Form->ActiveControl(), Edit1);
    EXPECT_TRUE(Log.empty());
}

TEST_F(TFocusFixture, AControlThatCannotFocusRaises) {
    struct TCase {
        const char* What;
        std::function<void(TFocusForm&)> Make;
    };
    // Two cases change Edit1 itself and two change its parent, because a control can take the
    // focus only if its containers are visible and enabled as well.
    const TCase cases[] = {
        {"hidden", [](TFocusForm& f) { f.Edit1->SetVisible(false); }},
        {"disabled", [](TFocusForm& f) { f.Edit1->SetEnabled(false); }},
        {"hidden parent", [](TFocusForm& f) { f.Panel->SetVisible(false); }},
        {"disabled parent", [](TFocusForm& f) { f.Panel->SetEnabled(false); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        // A fresh form for each case keeps one case's hidden or disabled control out of the next.
        // The fixture's own form is not used here.
        TFocusForm f;
        c.Make(f);
        EXPECT_FALSE(f.Edit1->CanFocus()) << c.What;
        // Edit3 lives under Other, so it shows that a change to Edit1 or Panel does not reach a
        // neighbouring branch.
        EXPECT_TRUE(f.Edit3->CanFocus()) << c.What;
        try {
            f.Edit1->SetFocus();
            // ADD_FAILURE records the miss and lets the remaining cases run, where FAIL would
            // leave the test.
            ADD_FAILURE() << c.What << ": no error";
        } catch (const EInvalidOperation& e) {
            EXPECT_EQ(e.Message(), "Cannot focus a disabled or invisible window") << c.What;
        }
        EXPECT_EQ(f.Form->ActiveControl(), nullptr) << c.What;
    }
}

// The form's own visibility is left out of the focus check, unlike that of a panel in between. A
// control can therefore be made active before its form is first shown.
TEST_F(TFocusFixture, AHiddenFormStillLetsItsControlsFocus) {
    ASSERT_FALSE(Form->Visible());
    EXPECT_TRUE(Edit1->CanFocus());
    EXPECT_NO_THROW(Edit1->SetFocus());
}

// The chain of parents ends at a panel that has no form, so there is nothing to hold an active
// control. The error names the control, which is why the edit gets a name first.
TEST(Focus, AControlWithoutFormHasNoParentWindow) {
    TPanel panel(nullptr);
    auto* edit = new TEdit(&panel);
    edit->SetName("edtLoose");
    edit->SetParent(&panel);
    EXPECT_FALSE(edit->CanFocus());
    try {
        edit->SetFocus();
        FAIL();
    } catch (const EInvalidOperation& e) {
        EXPECT_EQ(e.Message(), "Control 'edtLoose' has no parent window");
    }
    TForm otherForm(nullptr);
    // A form accepts only its own controls as active; this edit sits in a panel outside it.
    EXPECT_THROW(otherForm.SetActiveControl(edit), EInvalidOperation);
}

TEST_F(TFocusFixture, HidingDisablingOrFreeingTheActiveControlLeavesNoActiveControl) {
    Edit1->SetFocus();
    // Hiding the container is enough: the active control inside it can no longer hold the focus,
    // so the form drops it.
    Panel->SetVisible(false);
    EXPECT_EQ(Form->ActiveControl(), nullptr);
    // Panel has to be visible again before Edit1 can take the focus for the next step.
    Panel->SetVisible(true);
    Edit1->SetFocus();
    Edit1->SetEnabled(false);
    EXPECT_EQ(Form->ActiveControl(), nullptr);
    Edit2->SetFocus();
    // The form owns Edit2, so deleting it by hand must also take it off the form's component list;
    // otherwise the fixture's destructor would free it again.
    delete Edit2;
    EXPECT_EQ(Form->ActiveControl(), nullptr);
    Edit3->SetFocus();
    // Without a parent Edit3 leaves the form's control tree, but the form still owns it, so it can
    // be put back below.
    Edit3->SetParent(nullptr);
    EXPECT_EQ(Form->ActiveControl(), nullptr);
    Edit3->SetParent(Other);
    Edit3->SetFocus();
    delete Other;  // frees Edit3 with it
    EXPECT_EQ(Form->ActiveControl(), nullptr);
    EXPECT_EQ(Form->FindComponent("Edit3"), nullptr);
}

// The label and the bevel have no window of their own and are listed before the edit and the inner
// panel. Within each group the order of adding holds: adding edit, label, inner, bevel gives label
// 0, bevel 1, edit 2, inner 3.
TEST(Controls, ChildControlsListThoseWithoutWindowFirst) {
    TPanel panel(nullptr);
    auto* edit = new TEdit(&panel);
    auto* label = new TLabel(&panel);
    auto* inner = new TPanel(&panel);
    auto* bevel = new TBevel(&panel);
    for (TControl* c : std::vector<TControl*>{edit, label, inner, bevel}) c->SetParent(&panel);
    ASSERT_EQ(panel.ControlCount(), 4);
    EXPECT_EQ(panel.Controls(0), label);
    EXPECT_EQ(panel.Controls(1), bevel);
    EXPECT_EQ(panel.Controls(2), edit);
    EXPECT_EQ(panel.Controls(3), inner);
    // Moving to the front stays inside the control's group: label goes to index 1, behind bevel,
    // and not to 3.
    label->BringToFront();
    EXPECT_EQ(panel.Controls(1), label);
    // Likewise the back for a windowed control is index 2, the first place after the two without a
    // window.
    inner->SendToBack();
    EXPECT_EQ(panel.Controls(2), inner);
    // Four children make 0 to 3 the valid indexes; 4 raises instead of returning null.
    EXPECT_THROW(panel.Controls(4), EListError);
}

// Both edits have the panel as parent, but one is owned by the form and the other by nobody.
// Deleting the panel frees both, and the form's component count drops to 0 because the panel and
// the owned edit sign off from their owner.
TEST(Controls, AParentFreesItsChildControlsWhoeverOwnsThem) {
    TForm form(nullptr);
    auto* panel = new TPanel(&form);
    panel->SetParent(&form);
    auto* owned = new TEdit(&form);
    owned->SetName("edtOwned");
    owned->SetParent(panel);
    auto* unowned = new TEdit(nullptr);
    unowned->SetParent(panel);
    delete panel;
    EXPECT_EQ(form.ComponentCount(), 0);
    EXPECT_EQ(form.ControlCount(), 0);
}

TEST(Controls, AControlCannotGoIntoItselfOrItsChildren) {
    TPanel outer(nullptr);
    auto* inner = new TPanel(&outer);
    inner->SetParent(&outer);
    EXPECT_THROW(outer.SetParent(&outer), EInvalidOperation);
    // Taking a child as parent would close the chain of parents into a loop, and walks up to the
    // top would not end.
    EXPECT_THROW(outer.SetParent(inner), EInvalidOperation);
    EXPECT_EQ(outer.Parent(), nullptr);
    // A timer is a component but no container for controls, so it is refused as a parent with a
    // different error class. The timer is owned by outer and goes with it although the call
    // raises.
    EXPECT_THROW(inner->SetParentComponent(new TTimer(&outer)), EComponentError);
}

TEST(Controls, FindChildControlLooksAtDirectChildrenOnly) {
    TPanel panel(nullptr);
    auto* inner = new TPanel(&panel);
    inner->SetParent(&panel);
    inner->SetName("pnlInner");
    auto* deep = new TEdit(&panel);
    deep->SetParent(inner);
    deep->SetName("edtDeep");
    // Names are matched without regard to case.
    EXPECT_EQ(panel.FindChildControl("PNLINNER"), inner);
    EXPECT_EQ(panel.FindChildControl("edtDeep"), nullptr);
    // ContainsControl follows the whole chain of parents, so it finds the grandchild that
    // FindChildControl skips. It works downwards only, as the next check shows.
    EXPECT_TRUE(panel.ContainsControl(deep));
    EXPECT_FALSE(inner->ContainsControl(&panel));
}

TEST(Controls, ScreenPointsTurnIntoClientPointsThroughTheParents) {
    TForm form(nullptr);
    form.SetBounds(100, 50, 400, 300);
    auto* panel = new TPanel(&form);
    panel->SetParent(&form);
    panel->SetBounds(10, 20, 200, 100);
    auto* edit = new TEdit(&form);
    edit->SetParent(panel);
    edit->SetBounds(5, 7, 80, 21);
    EXPECT_EQ(form.ClientOrigin(), Point(100, 50));
    // The origins add up along the parents: 100 + 10 + 5 = 115 across and 50 + 20 + 7 = 77 down.
    // The form adds no border or caption of its own.
    EXPECT_EQ(edit->ClientOrigin(), Point(115, 77));
    EXPECT_EQ(edit->ScreenToClient(Point(120, 80)), Point(5, 3));
    // A point left of or above the control gives negative values and is not clipped: 100 - 115 =
    // -15 and 50 - 77 = -27.
    EXPECT_EQ(edit->ScreenToClient(Point(100, 50)), Point(-15, -27));
    EXPECT_EQ(edit->ClientToScreen(Point(5, 3)), Point(120, 80));
    // Moving a parent moves what is inside it on the screen.
    panel->SetLeft(30);
    EXPECT_EQ(edit->ClientOrigin(), Point(135, 77));
    // Without a parent the bounds are on the screen.
    TEdit alone(nullptr);
    alone.SetBounds(3, 4, 10, 10);
    EXPECT_EQ(alone.ScreenToClient(Point(3, 4)), Point(0, 0));
}

TEST(Layout, AlignedChildrenShareTheClientArea) {
    TPanel host(nullptr);
    host.SetBounds(0, 0, 400, 300);
    // Size and alignment are set before the parent, so the child joins the layout with its final
    // settings. The width of a top or bottom child and the height of a left or right one are
    // placeholders that the layout replaces.
    auto make = [&](TAlign align, int w, int h, int top = 0) {
        auto* p = new TPanel(&host);
        p->SetBounds(0, top, w, h);
        p->SetAlign(align);
        p->SetParent(&host);
        return p;
    };
    TPanel* top1 = make(alTop, 10, 30, 0);
    TPanel* top2 = make(alTop, 10, 20, 50);
    TPanel* bottom = make(alBottom, 10, 25);
    TPanel* left = make(alLeft, 100, 10);
    TPanel* right = make(alRight, 60, 10);
    TPanel* client = make(alClient, 1, 1);
    // Returning the four numbers as one vector makes a failure print the whole rectangle.
    auto bounds = [](const TControl* c) {
        return std::vector<int>{c->Left(), c->Top(), c->Width(), c->Height()};
    };
    EXPECT_EQ(bounds(top1), (std::vector<int>{0, 0, 400, 30}));
    EXPECT_EQ(bounds(top2), (std::vector<int>{0, 30, 400, 20}));
    EXPECT_EQ(bounds(bottom), (std::vector<int>{0, 275, 400, 25}));
    // Top and bottom children take the full width first, so the sides get what is left in height:
    // 300 - 30 - 20 - 25 = 225, starting at 50.
    EXPECT_EQ(bounds(left), (std::vector<int>{0, 50, 100, 225}));
    EXPECT_EQ(bounds(right), (std::vector<int>{340, 50, 60, 225}));
    // The client child gets the rest after all the others: 400 - 100 - 60 = 240 wide, starting at
    // the left panel's right edge.
    EXPECT_EQ(bounds(client), (std::vector<int>{100, 50, 240, 225}));
    // A hidden aligned control gives its room to the others; growing the host grows the client.
    top1->SetVisible(false);
    EXPECT_EQ(bounds(top2), (std::vector<int>{0, 0, 400, 20}));
    host.SetWidth(500);
    // The hidden panel's 30 go to the height, 225 + 30 = 255, and the host's extra 100 to the
    // width, 240 + 100 = 340.
    EXPECT_EQ(bounds(client), (std::vector<int>{100, 20, 340, 255}));
    EXPECT_EQ(bounds(right), (std::vector<int>{440, 20, 60, 255}));
}

TEST(Layout, AnchoredChildrenFollowTheEdgesOfTheirParent) {
    TPanel host(nullptr);
    host.SetBounds(0, 0, 300, 200);
    auto make = [&](TAnchors anchors) {
        auto* c = new TPanel(&host);
        c->SetBounds(10, 20, 50, 40);
        c->SetAnchors(anchors);
        // The child has its bounds before it joins the 300 by 200 host, so its distances to the
        // edges count from that size.
        c->SetParent(&host);
        return c;
    };
    TPanel* fixed = make({akLeft, akTop});
    TPanel* rightBottom = make({akRight, akBottom});
    TPanel* stretched = make({akLeft, akTop, akRight, akBottom});
    // The host grows by 30 across and 50 down. A child held right and bottom moves by that, to 10
    // + 30 = 40 and 20 + 50 = 70; one held on all four sides grows by it, to 50 + 30 = 80 and 40 +
    // 50 = 90.
    host.SetBounds(0, 0, 330, 250);
    EXPECT_EQ(fixed->Left(), 10);
    EXPECT_EQ(fixed->Width(), 50);
    EXPECT_EQ(rightBottom->Left(), 40);
    EXPECT_EQ(rightBottom->Top(), 70);
    EXPECT_EQ(rightBottom->Width(), 50);
    EXPECT_EQ(stretched->Width(), 80);
    EXPECT_EQ(stretched->Height(), 90);
}

TEST(Layout, ConstraintsLimitTheSizeAndResizeRunsOnChange) {
    TPanel p(nullptr);
    int resized = 0;
    p.OnResize = [&](TObject*) { ++resized; };
    // A new limit applies to the current size at once, without waiting for the next SetBounds.
    p.Constraints().SetMinWidth(100);
    p.Constraints().SetMaxHeight(50);
    EXPECT_EQ(p.Width(), 100);
    EXPECT_EQ(resized, 1);
    // The request for 20 by 80 is held to 100 by 50. The width was 100 already, so this second
    // resize comes from the height alone.
    p.SetBounds(5, 5, 20, 80);
    EXPECT_EQ(p.Width(), 100);
    EXPECT_EQ(p.Height(), 50);
    EXPECT_EQ(resized, 2);
    p.SetLeft(7);  // a move is no resize
    EXPECT_EQ(resized, 2);
}

TEST(Controls, TabOrderMovesAmongTheWindowSiblings) {
    TPanel host(nullptr);
    auto* a = new TEdit(&host);
    auto* b = new TEdit(&host);
    auto* c = new TEdit(&host);
    for (TEdit* e : {a, b, c}) e->SetParent(&host);
    EXPECT_EQ(a->TabOrder(), 0);
    EXPECT_EQ(c->TabOrder(), 2);
    // Moving c to the front shifts the others back: the order becomes c, a, b.
    c->SetTabOrder(0);
    EXPECT_EQ(c->TabOrder(), 0);
    EXPECT_EQ(a->TabOrder(), 1);
    // A position past the end is held to the last one, 2 among three siblings, giving c, b, a.
    a->SetTabOrder(99);
    EXPECT_EQ(a->TabOrder(), 2);
    // The host has no parent and so no siblings to be ordered among.
    EXPECT_EQ(host.TabOrder(), -1);
}

// UserClick checks that the button and its containers are enabled and visible and does nothing
// otherwise, while Click runs the handler without that check. The form is never shown here, so its
// own visibility does not block a user's click.
TEST(Controls, ClickRunsOnClickAndUserClickNeedsAReachableControl) {
    TForm form(nullptr);
    auto* panel = new TPanel(&form);
    panel->SetParent(&form);
    auto* button = new TButton(&form);
    button->SetParent(panel);
    int clicks = 0;
    button->OnClick = [&](TObject* Sender) {
        EXPECT_EQ(Sender, button);
        ++clicks;
    };
    button->UserClick();
    EXPECT_EQ(clicks, 1);
    panel->SetEnabled(false);
    button->UserClick();
    EXPECT_EQ(clicks, 1);
    button->Click();  // code may still run the click
    EXPECT_EQ(clicks, 2);
    panel->SetEnabled(true);
    button->SetVisible(false);
    button->UserClick();
    EXPECT_EQ(clicks, 2);
}

}  // namespace
