/*
 * Checks two helpers: one replaces keys enclosed in a delimiter by what a callback gives, the
 * other moves the focus to a control even on a form that is not shown. The replacement tests
 * record the keys the callback receives, so order and number of calls are fixed along with the
 * result. The focus helper also remembers its last request in state shared by all callers, and the
 * focus fixture clears that after each test.
 */
#include "mub_lib_rt/QvUtils.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

namespace qv {
namespace {

// ---- ReplaceKeys ----

struct ReplaceCase {
    const char* text;
    const char* delimiter;
    const char* expected;
    std::vector<String> keys;  // the keys asked for, in order
};

TEST(ReplaceKeys, ReplacesEachEnclosedKeyByWhatTheFunctionGives) {
    // Delimiters are paired from the left and each is used once. In "%A%B%" the first two enclose
    // A, so the last has no partner and stays as text. An empty key is still passed to the
    // function, and an empty delimiter replaces nothing.
    const ReplaceCase cases[] = {
        {"", "%", "", {}},
        {"Код бюджета", "%", "Код бюджета", {}},
        {"%KFSR%", "%", "<KFSR>", {"KFSR"}},
        {"Раздел %KFSR%, статья %KCSR%.", "%", "Раздел <KFSR>, статья <KCSR>.", {"KFSR", "KCSR"}},
        {"%KFSR%%KCSR%", "%", "<KFSR><KCSR>", {"KFSR", "KCSR"}},
        {"%КБК% итог", "%", "<КБК> итог", {"КБК"}},
        {"%%", "%", "<>", {""}},
        {"a %% b", "%", "a <> b", {""}},
        {"50%", "%", "50%", {}},
        {"%KFSR", "%", "%KFSR", {}},
        {"%A% и 5%", "%", "<A> и 5%", {"A"}},
        {"%A%B%", "%", "<A>B%", {"A"}},
        {"%a b%", "%", "<a b>", {"a b"}},
        {"##A## x ##B", "##", "<A> x ##B", {"A"}},
        {"%A%", "", "%A%", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<String> asked;
        const String result = ReplaceKeys(c.text, c.delimiter, [&](const String& Key) {
            asked.push_back(Key);
            return "<" + Key + ">";
        });
        EXPECT_EQ(result, c.expected) << c.text;
        EXPECT_EQ(asked, c.keys) << c.text;
    }
}

TEST(ReplaceKeys, DoesNotSearchTheReplacementsAgain) {
    // The replacements contain the delimiter themselves. If they were searched again, A would be
    // asked for without end, so the scan has to go on behind the inserted text.
    EXPECT_EQ(ReplaceKeys("%A%-%B%", "%", [](const String& Key) { return "%" + Key + "%x"; }), "%A%x-%B%x");
}

TEST(ReplaceKeys, AnErrorOfTheFunctionPassesOut) {
    std::vector<String> asked;
    try {
        ReplaceKeys("%KFSR% %NOPE% %KCSR%", "%", [&](const String& Key) -> String {
            asked.push_back(Key);
            if (Key == "NOPE") throw rtl::EAssertionFailed("Не найдена координата " + Key);
            return Key;
        });
        // Reached if the error was swallowed; without it the test could pass with no exception at
        // all.
        FAIL() << "no exception";
    } catch (const rtl::EAssertionFailed& e) {
        EXPECT_EQ(e.Message(), "Не найдена координата NOPE");
    }
    // The function is called while the text is scanned, so the error at the second key means the
    // third is not asked for.
    EXPECT_EQ(asked, (std::vector<String>{"KFSR", "NOPE"}));
}

// ---- SetFocusAlways ----

// A form that is not shown, as a form checking its input may be: a panel with two edits, and an
// edit on a hidden panel.
struct TCheckForm {
    // Must stay the first member: the initialisers below take the form as owner, and members are
    // initialised in the order of declaration. The form also destroys the controls, hence the raw
    // pointers.
    std::unique_ptr<vcl::TForm> Form = std::make_unique<vcl::TForm>(nullptr);
    vcl::TPanel* Panel = new vcl::TPanel(Form.get());
    vcl::TEdit* Edit1 = new vcl::TEdit(Form.get());
    vcl::TEdit* Edit2 = new vcl::TEdit(Form.get());
    vcl::TPanel* Hidden = new vcl::TPanel(Form.get());
    vcl::TEdit* Edit3 = new vcl::TEdit(Form.get());

    TCheckForm() {
        Panel->SetParent(Form.get());
        Edit1->SetParent(Panel);
        Edit2->SetParent(Panel);
        Hidden->SetParent(Form.get());
        Edit3->SetParent(Hidden);
        // Hides the panel and not the edit. Edit3 is itself still visible, yet cannot take the
        // focus because its parent is hidden.
        Hidden->Hide();
    }
};

struct SetFocusAlwaysTest : ::testing::Test {
    // The remembered request outlives a test while its controls do not, so a pointer to a
    // destroyed control would otherwise be left behind.
    ~SetFocusAlwaysTest() override { ResetFocusAlwaysRequest(); }
};

TEST_F(SetFocusAlwaysTest, MovesTheFocusOnAFormThatIsNotShownAndTheLastCallDecides) {
    TCheckForm f;
    ASSERT_FALSE(f.Form->Visible());
    SetFocusAlways(f.Edit1, false);
    EXPECT_EQ(f.Form->ActiveControl(), f.Edit1);
    EXPECT_TRUE(f.Edit1->Focused());
    SetFocusAlways(f.Edit2, false);
    EXPECT_EQ(f.Form->ActiveControl(), f.Edit2);
    EXPECT_FALSE(f.Edit1->Focused());
    EXPECT_TRUE(f.Edit2->Focused());
}

TEST_F(SetFocusAlwaysTest, RunsTheExitAndEnterEventsOfAFocusChange) {
    TCheckForm f;
    std::vector<String> log;
    f.Edit1->OnExit = [&](rtl::TObject*) { log.push_back("exit 1"); };
    f.Edit2->OnEnter = [&](rtl::TObject*) { log.push_back("enter 2"); };
    SetFocusAlways(f.Edit1, false);
    SetFocusAlways(f.Edit2, false);
    // The first call moves the focus onto Edit1 and logs nothing, as Edit1 has no enter handler.
    // The second leaves Edit1 before it enters Edit2.
    EXPECT_EQ(log, (std::vector<String>{"exit 1", "enter 2"}));

    f.Edit2->OnExit = [](rtl::TObject*) { throw rtl::Exception("Поле не заполнено"); };
    EXPECT_THROW(SetFocusAlways(f.Edit1, false), rtl::Exception);
    // An exception in the exit handler reaches the caller and stops the move, so the focus stays
    // on the field that refused to be left.
    EXPECT_EQ(f.Form->ActiveControl(), f.Edit2);
}

TEST_F(SetFocusAlwaysTest, AControlThatCannotTakeTheFocusLeavesItWhereItIsWithoutError) {
    TCheckForm f;
    vcl::TEdit loose(nullptr);
    auto* disabled = new vcl::TEdit(f.Form.get());
    disabled->SetParent(f.Panel);
    disabled->SetEnabled(false);
    SetFocusAlways(f.Edit1, false);
    // The reasons differ: a hidden parent, a disabled control, a control on no form, the form
    // itself, and null. The request is recorded in each case, though the focus stays on Edit1.
    for (vcl::TWinControl* c :
         std::vector<vcl::TWinControl*>{f.Edit3, disabled, &loose, f.Form.get(), nullptr}) {
        EXPECT_NO_THROW(SetFocusAlways(c, false));
        EXPECT_EQ(f.Form->ActiveControl(), f.Edit1);
        EXPECT_EQ(LastFocusAlwaysRequest().Control, c);
    }
}

TEST_F(SetFocusAlwaysTest, KeepsTheCallersFlag) {
    TCheckForm f;
    SetFocusAlways(f.Edit1, true);
    EXPECT_EQ(LastFocusAlwaysRequest().Control, f.Edit1);
    EXPECT_TRUE(LastFocusAlwaysRequest().Flag);
    SetFocusAlways(f.Edit2, false);
    EXPECT_EQ(LastFocusAlwaysRequest().Control, f.Edit2);
    EXPECT_FALSE(LastFocusAlwaysRequest().Flag);
    EXPECT_TRUE(f.Edit2->Focused());  // the flag does not change what happens
    ResetFocusAlwaysRequest();
    EXPECT_EQ(LastFocusAlwaysRequest().Control, nullptr);
    EXPECT_FALSE(LastFocusAlwaysRequest().Flag);
}

}  // namespace
}  // namespace qv
