// The host's step of the budget-line editor's settings over a fresh sample database, and the
// editor command's --settings, which changes the settings and the user's setting profiles.
#include "mub2host/EditorSettingsScenario.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "HostStepKit.h"
#include "SampleTestKit.h"

namespace {

using rtl::String;
using sampletest::RowsStartingWith;
using sampletest::Section;
using testing::HasSubstr;

// Runs the host's settings step and the editor command with --settings, and reads the tables of
// settings and profiles from the output. The fixture adds a look into the settings file itself,
// which tells a setting applied for one run from a setting that was written down. In the test of
// kept settings the three runs build on each other, so their order matters.
class EditorSettingsScenarioTest : public sampletest::HostCommandTest {
protected:
    // Returns the whole file as text. A file that does not exist gives an empty text, which a
    // search for a setting treats as "not there".
    String SettingsFile() const {
        std::ifstream in(Folder.File("settings.ini"));
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(EditorSettingsScenarioTest, TheStepAppliesTheUsersProfileAndLeavesTheSettingsAlone) {
    const String out = sampletest::RunHostStep(Folder, mub2host::WriteEditorSettingsStep);
    EXPECT_THAT(out, HasSubstr("Применён профиль «Минусы красным»."));
    const String editor =
        Section(out, "Настройки редактора (ключ Software\\Mub2SorPack\\Forms\\TExpBudgetEditorFormPlan)");
    EXPECT_EQ(RowsStartingWith(editor, {"ChangeMode", "0"}).size(), 1u) << out;
    EXPECT_EQ(RowsStartingWith(editor, {"ShowCategoryTree", "False"}).size(), 1u);
    const String dialog = Section(out, "Настройки диалога «Настройка свойств»");
    EXPECT_EQ(RowsStartingWith(dialog, {"NegativeAmtColor", "255"}).size(), 1u) << dialog;
    // The profile's colour is in force within the step, while the check of the file below finds no
    // trace of it.
    EXPECT_THAT(dialog, HasSubstr("Цвет отрицательных сумм: 255 (Red)."));
    const String profiles = Section(out, "Профили настроек пользователя (TExpBudgetEditorForm.profiles)");
    EXPECT_EQ(RowsStartingWith(profiles, {"Минусы красным"}).size(), 1u) << profiles;
    EXPECT_THAT(out, testing::Not(HasSubstr("Поселение"))) << "another user's profile";
    EXPECT_EQ(SettingsFile().find("NegativeAmtColor"), String::npos) << "the scenario writes no settings";
}

TEST_F(EditorSettingsScenarioTest, SettingsChangedOnTheCommandLineAreKeptAndProfilesWrittenForTheUser) {
    // One option carries several actions separated by commas: NAME=value changes a setting, and
    // add= creates a profile under the given name.
    TRun first = Run({"editor", "--settings", "ShowCategoryTree=True,NegativeAmtColor=32768,add=Зелёный"});
    ASSERT_EQ(first.Status, 0) << first.Err;
    EXPECT_THAT(first.Out, HasSubstr("Добавлен профиль «Зелёный»"));
    EXPECT_THAT(first.Out, HasSubstr("Профили настроек записаны на сервер."));
    EXPECT_THAT(first.Out, HasSubstr("Дерево категорий скрыто"));
    // "show" changes nothing, so whatever differs from the defaults here was kept by the first
    // run.
    TRun second = Run({"editor", "--settings", "show"});
    ASSERT_EQ(second.Status, 0) << second.Err;
    EXPECT_EQ(RowsStartingWith(Section(second.Out,
                                       "Настройки редактора (ключ "
                                       "Software\\Mub2SorPack\\Forms\\TExpBudgetEditorFormPlan)"),
                               {"ShowCategoryTree", "True"})
                  .size(),
              1u)
        << second.Out;
    EXPECT_THAT(second.Out, HasSubstr("Цвет отрицательных сумм: 32768"));
    const String profiles =
        Section(second.Out, "Профили настроек пользователя (TExpBudgetEditorForm.profiles)");
    EXPECT_EQ(RowsStartingWith(profiles, {"Зелёный"}).size(), 1u) << profiles;
    EXPECT_THAT(second.Out, testing::Not(HasSubstr("записаны на сервер"))) << "nothing changed";
    // Two actions in one run. The applied profile replaces the 32768 kept earlier with 255, and
    // the deleted profile must be gone from the table this same run prints.
    TRun third = Run({"editor", "--settings", "apply=Минусы красным,delete=Зелёный"});
    ASSERT_EQ(third.Status, 0) << third.Err;
    EXPECT_THAT(third.Out, HasSubstr("Цвет отрицательных сумм: 255"));
    EXPECT_TRUE(
        RowsStartingWith(Section(third.Out, "Профили настроек пользователя (TExpBudgetEditorForm.profiles)"),
                         {"Зелёный"})
            .empty());
}

TEST_F(EditorSettingsScenarioTest, WrongActionsAndOptionsAreRefused) {
    const TRun unknown = Run({"editor", "--settings", "apply=Нет такого"});
    EXPECT_EQ(unknown.Status, 1);
    EXPECT_THAT(unknown.Err, HasSubstr("У пользователя нет профиля настроек «Нет такого»"));
    const TRun bare = Run({"editor", "--settings", "удалить"});
    EXPECT_EQ(bare.Status, 1);
    EXPECT_THAT(bare.Err, HasSubstr("Неверное действие с настройками «удалить»"));
    // Combining --settings with --mode, or giving it to another command, is refused with status 2.
    // An unknown profile or action above ends with status 1.
    EXPECT_EQ(Run({"editor", "--settings", "show", "--mode", "plan"}).Status, 2);
    EXPECT_EQ(Run({"providers", "--settings", "show"}).Status, 2);
}

}  // namespace
