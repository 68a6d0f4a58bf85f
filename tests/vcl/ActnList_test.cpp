/*
 * Checks how actions, their lists and the controls linked to them work together. State flows from
 * an action to its buttons, check boxes and menu items, while clicks and shortcuts flow back into
 * Execute, which runs the update handlers before it runs anything. The tests also pin down
 * ownership: freeing an action or a list must unlink the clients and leave no dangling pointers.
 * Handlers write to a shared log, so the order of calls can be compared as a list of strings.
 */
#include "vcl/ActnList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

namespace {

using namespace vcl;

// Holds one form that owns the list and whatever the tests create on it. Form is declared before
// List because members are initialised in that order and the list needs its owner.
struct TActionFixture : ::testing::Test {
    TForm* Form = new TForm(nullptr);
    TActionList* List = new TActionList(Form);
    std::vector<std::string> Log;

    // The form owns the action and the list only groups it, so freeing either side has to update
    // the other.
    TAction* MakeAction(const std::string& Name) {
        auto* a = new TAction(Form);
        a->SetName(Name);
        a->SetActionList(List);
        return a;
    }
    // The form is deleted in the destructor body, while Log still exists for handlers that
    // captured it.
    ~TActionFixture() override { delete Form; }
};

TEST_F(TActionFixture, UpdateAsksTheListFirstThenTheAction) {
    TAction* save = MakeAction("actSave");
    TAction* other = MakeAction("actOther");
    save->OnUpdate = [&](TObject* Sender) {
        Log.push_back("save update");
        static_cast<TAction*>(Sender)->SetEnabled(false);
    };
    other->OnUpdate = [&](TObject*) { Log.push_back("other update"); };
    List->OnUpdate = [&](TBasicAction* Action, bool& Handled) {
        Log.push_back("list " + Action->Name());
        // Claims only the second action, so "other update" must be missing from the log while
        // "save update" follows its list entry.
        Handled = Action == other;
    };
    Form->UpdateActions();
    EXPECT_EQ(Log, (std::vector<std::string>{"list actSave", "save update", "list actOther"}));
    EXPECT_FALSE(save->Enabled());
}

TEST_F(TActionFixture, ExecuteUpdatesFirstAndDoesNothingWhenDisabled) {
    TAction* a = MakeAction("actDelete");
    bool allowed = false;
    // Reads the flag by reference at each update, so the test can change the outcome between two
    // calls of Execute.
    a->OnUpdate = [&](TObject*) { a->SetEnabled(allowed); };
    a->OnExecute = [&](TObject* Sender) {
        EXPECT_EQ(Sender, a);
        Log.push_back("execute");
    };
    EXPECT_FALSE(a->Execute());
    EXPECT_TRUE(Log.empty());
    allowed = true;
    // The action is still disabled from the first attempt; it runs because the update comes first
    // and enables it again.
    EXPECT_TRUE(a->Execute());
    EXPECT_EQ(Log, (std::vector<std::string>{"execute"}));
    // An action without a handler runs nothing.
    EXPECT_FALSE(MakeAction("actNothing")->Execute());
}

TEST_F(TActionFixture, TheListsOnExecuteMayTakeTheAction) {
    TAction* a = MakeAction("actRun");
    a->OnExecute = [&](TObject*) { Log.push_back("own"); };
    List->OnExecute = [&](TBasicAction*, bool& Handled) {
        Log.push_back("list");
        Handled = true;
    };
    // The result is true although the action's own handler never ran, since the list reported the
    // action as handled.
    EXPECT_TRUE(a->Execute());
    EXPECT_EQ(Log, (std::vector<std::string>{"list"}));
}

TEST_F(TActionFixture, CheckingAnActionUnchecksItsGroup) {
    TAction* left = MakeAction("actAlignLeft");
    TAction* center = MakeAction("actAlignCenter");
    TAction* right = MakeAction("actAlignRight");
    TAction* bold = MakeAction("actFormatBold");
    for (TAction* a : {left, center, right}) {
        a->SetGroupIndex(1);
        a->SetAutoCheck(true);
    }
    bold->SetAutoCheck(true);
    bold->SetChecked(true);
    left->SetChecked(true);
    // Checking center clears left, which shares group 1, but not bold, whose group index is still
    // 0.
    center->SetChecked(true);
    EXPECT_FALSE(left->Checked());
    EXPECT_TRUE(center->Checked());
    EXPECT_TRUE(bold->Checked());  // group 0 is no group
    // No handler is attached, yet Execute still applies the auto-check and moves the mark from
    // center to right.
    right->Execute();
    EXPECT_TRUE(right->Checked());
    EXPECT_FALSE(center->Checked());
    right->Execute();  // a checked action of a group stays checked
    EXPECT_TRUE(right->Checked());
    bold->Execute();  // an auto-check action outside a group toggles
    EXPECT_FALSE(bold->Checked());
    // Another list's action of the same group index is not of the group.
    TActionList otherList(nullptr);
    // Declared after its list so that it is destroyed first and the list is still alive when the
    // action leaves it.
    TAction foreign(nullptr);
    foreign.SetActionList(&otherList);
    foreign.SetGroupIndex(1);
    foreign.SetChecked(true);
    EXPECT_TRUE(right->Checked());
}

TEST_F(TActionFixture, LinkedControlsFollowTheActionWhileTheyAgree) {
    TAction* a = MakeAction("actSetup");
    a->SetCaption("Настроить");
    a->SetHint("Настройка");
    auto* button = new TButton(Form);
    button->SetParent(Form);
    button->SetAction(a);
    EXPECT_EQ(button->Caption(), "Настроить");
    EXPECT_EQ(button->Hint(), "Настройка");
    a->SetEnabled(false);
    a->SetVisible(false);
    EXPECT_FALSE(button->Enabled());
    EXPECT_FALSE(button->Visible());
    a->SetVisible(true);
    a->SetEnabled(true);
    // A control whose own value was changed keeps it.
    button->SetCaption("Своя");
    a->SetCaption("Настроить..");
    EXPECT_EQ(button->Caption(), "Своя");
    button->SetHint("Своя подсказка");
    a->SetHint("Другая");
    EXPECT_EQ(button->Hint(), "Своя подсказка");
    // Agreement is judged at each change: a control disabled on its own follows once the action's
    // state comes to agree with it.
    button->SetEnabled(false);
    // The action was already enabled, so nothing changes and the button keeps its own disabled
    // state.
    a->SetEnabled(true);
    EXPECT_FALSE(button->Enabled());
    // Now both sides are disabled and agree again, so the next change to the action carries the
    // button with it.
    a->SetEnabled(false);
    a->SetEnabled(true);
    EXPECT_TRUE(button->Enabled());
    // A click without OnClick runs the action, with the control as ActionComponent meanwhile.
    a->OnExecute = [&](TObject*) { Log.push_back(a->ActionComponent() == button ? "by button" : "by ?"); };
    button->UserClick();
    EXPECT_EQ(Log, (std::vector<std::string>{"by button"}));
    EXPECT_EQ(a->ActionComponent(), nullptr);
    // A handler of the control's own takes precedence over the linked action, so the log gains
    // "own click" and not another "by" entry.
    button->OnClick = [&](TObject*) { Log.push_back("own click"); };
    button->UserClick();
    EXPECT_EQ(Log.back(), "own click");
}

TEST_F(TActionFixture, ACheckBoxTakesTheActionsStateWithoutRunningIt) {
    TAction* a = MakeAction("actFilter");
    int executed = 0;
    a->OnExecute = [&](TObject*) { ++executed; };
    auto* box = new TCheckBox(Form);
    box->SetParent(Form);
    box->SetAction(a);
    // Setting the state from code updates the box without counting as a click; otherwise each
    // synchronisation would run the action.
    a->SetChecked(true);
    EXPECT_TRUE(box->Checked());
    EXPECT_EQ(executed, 0);
    box->UserClick();  // the user's click runs the action
    EXPECT_EQ(executed, 1);
    EXPECT_FALSE(box->Checked());
}

TEST_F(TActionFixture, ButtonsAndMenuItemsShowCheckedAsDown) {
    TAction* a = MakeAction("ChangeModeAction");
    a->SetAutoCheck(true);
    auto* bar = new TToolBar(Form);
    bar->SetParent(Form);
    auto* tool = new TToolButton(Form);
    tool->SetStyle(tbsCheck);
    tool->SetParent(bar);
    tool->SetAction(a);
    auto* speed = new TSpeedButton(Form);
    speed->SetParent(Form);
    speed->SetGroupIndex(5);
    // In the VCL a speed button with a group index stays down when clicked, and a group may have
    // no button down only if AllowAllUp is set.
    speed->SetAllowAllUp(true);
    speed->SetAction(a);
    auto* menu = new TPopupMenu(Form);
    auto* item = new TMenuItem(Form);
    menu->Items()->Add(item);
    item->SetAction(a);
    // Set after the item was linked, so the check below covers passing on a change and not just
    // the initial copy.
    a->SetShortCut(TextToShortCut("Ctrl+M"));
    EXPECT_EQ(item->ShortCut(), TextToShortCut("Ctrl+M"));
    a->Execute();
    EXPECT_TRUE(tool->Down());
    EXPECT_TRUE(speed->Down());
    EXPECT_TRUE(item->Checked());
    item->Click();  // runs the action, which unchecks itself (auto-check)
    EXPECT_FALSE(a->Checked());
    EXPECT_FALSE(tool->Down());
    EXPECT_FALSE(item->Checked());
}

TEST_F(TActionFixture, FreeingAnActionUnlinksItsClients) {
    TAction* a = MakeAction("actGone");
    a->SetCaption("Уйду");
    auto* button = new TButton(Form);
    button->SetAction(a);
    auto* item = new TMenuItem(Form);
    item->SetAction(a);
    // Deleting the action directly must detach it from its owner, its list and both clients, or
    // the form would later free it a second time.
    delete a;
    EXPECT_EQ(button->Action(), nullptr);
    EXPECT_EQ(item->Action(), nullptr);
    // Unlinking clears the reference only; the caption taken over from the action stays.
    EXPECT_EQ(button->Caption(), "Уйду");
    EXPECT_EQ(List->ActionCount(), 0);
    button->Click();  // nothing to run, nothing dangling
}

TEST_F(TActionFixture, FreeingTheListFreesItsActions) {
    TAction* a = MakeAction("actA");
    MakeAction("actB");
    auto* button = new TButton(Form);
    button->SetAction(a);
    // The four components are the list, two actions and the button; after the list takes its
    // actions with it, only the button is left.
    ASSERT_EQ(Form->ComponentCount(), 4);
    delete List;
    // The list is already gone from the form, and clearing the member keeps the fixture from
    // holding a dead pointer.
    List = nullptr;
    EXPECT_EQ(Form->ComponentCount(), 1);
    EXPECT_EQ(button->Action(), nullptr);
}

TEST_F(TActionFixture, ShortCutsRunTheirAction) {
    TAction* save = MakeAction("SaveAction");
    TAction* cut = MakeAction("actEditCut");
    save->SetShortCut(ShortCut('S', {ssCtrl}));
    cut->SetShortCut(ShortCut('X', {ssCtrl}));
    cut->SetSecondaryShortCuts({ShortCut(VK_DELETE, {ssShift})});
    save->OnExecute = [&](TObject*) { Log.push_back("save"); };
    cut->OnExecute = [&](TObject*) { Log.push_back("cut"); };
    EXPECT_TRUE(Form->IsShortCut(TextToShortCut("Ctrl+S")));
    // The secondary shortcut leads to the same action as Ctrl+X, so this call is what logs "cut".
    EXPECT_TRUE(Form->IsShortCut(TextToShortCut("Shift+Del")));
    EXPECT_FALSE(Form->IsShortCut(TextToShortCut("Ctrl+Q")));
    cut->SetEnabled(false);
    // The update that precedes execution leaves Enabled alone, so the action stays disabled and
    // its shortcut is reported as not handled.
    cut->OnUpdate = [&](TObject*) {};
    EXPECT_FALSE(Form->IsShortCut(TextToShortCut("Ctrl+X")));
    EXPECT_EQ(Log, (std::vector<std::string>{"save", "cut"}));
}

TEST_F(TActionFixture, ActionsOfOwnedFramesAreTheFormsToo) {
    auto* frame = new TFrame(Form);
    frame->SetParent(Form);
    auto* frameList = new TActionList(frame);
    auto* a = new TAction(frame);
    // Joins the list through the generic component-parent call, which must have the same effect as
    // SetActionList.
    a->SetParentComponent(frameList);
    EXPECT_EQ(a->ActionList(), frameList);
    EXPECT_EQ(a->GetParentComponent(), frameList);
    int updates = 0;
    a->OnUpdate = [&](TObject*) { ++updates; };
    // The action belongs to the frame and not directly to the form, so the update has to descend
    // into owned frames to reach it.
    Form->UpdateActions();
    EXPECT_EQ(updates, 1);
    // The application updates visible forms only.
    TApplication app;
    // The form has not been shown yet, so the count stays at 1; after Show the same call raises it
    // to 2.
    app.Idle();
    EXPECT_EQ(updates, 1);
    Form->Show();
    app.Idle();
    EXPECT_EQ(updates, 2);
}

}  // namespace
