// The settings file as a person keeps it: comments, unknown lines and keys as written stay,
// "name = value" reads, a line that cannot be read is named with its number, and the file is
// written only when a value really changes; without HOME the file goes to the account's home.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "rilpack/Params.h"

namespace {

using ril::TFileSettingsStore;
using rtl::String;
using testing::ElementsAre;

const char* const cKey = "Software\\Mub2SorPack\\ClientParams";

class SettingsFileTest : public testing::Test {
protected:
    void SetUp() override {
        FFolder = std::filesystem::temp_directory_path() /
                  ("settings-file-" + std::to_string(::getpid()) + "-" +
                   testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(FFolder);
        std::filesystem::create_directories(FFolder);
    }
    void TearDown() override { std::filesystem::remove_all(FFolder); }

    String File() const { return (FFolder / "settings.ini").string(); }
    void Write(const String& Text) const {
        std::ofstream out(File(), std::ios::binary | std::ios::trunc);
        out << Text;
    }
    String Read() const {
        std::ifstream in(File(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static String Value(TFileSettingsStore& Store, const String& Key, const String& Name) {
        String v;
        return Store.ReadValue(Key, Name, v) ? v : String("<none>");
    }

    std::filesystem::path FFolder;
};

// A file as a person writes it: comments, blanks around "=", a key with single backslashes, a
// section the program does not know, and lines that are no value.
const char* const cPersonsFile =
    "; Настройки клиента — правлю руками\n"
    "# вторая строка комментария\n"
    "\n"
    "[Software\\Mub2SorPack\\ClientParams]\n"
    "DisplayDotInCodes = 0\n"
    "  UFKExportFolder\t=  /srv/ufk/выгрузка  \n"
    "это не настройка\n"
    "ImportLog=1\n"
    "\n"
    "[Мои заметки]\n"
    "цвет = зелёный\n";

TEST_F(SettingsFileTest, ValuesWrittenWithBlanksAndKeysWithSingleBackslashesRead) {
    Write(cPersonsFile);
    TFileSettingsStore store(File());
    EXPECT_EQ(Value(store, cKey, "DisplayDotInCodes"), "0");
    EXPECT_EQ(Value(store, cKey, "UFKExportFolder"), "/srv/ufk/выгрузка");
    EXPECT_EQ(Value(store, cKey, "ImportLog"), "1");
    EXPECT_EQ(Value(store, "Мои заметки", "цвет"), "зелёный");
    EXPECT_THAT(store.ValueNames(cKey), ElementsAre("DisplayDotInCodes", "UFKExportFolder", "ImportLog"));
    // The key the program writes, with doubled backslashes, is the same key.
    Write("[Software\\\\Mub2SorPack\\\\ClientParams]\nDisplayDotInCodes=0\n");
    TFileSettingsStore doubled(File());
    EXPECT_EQ(Value(doubled, cKey, "DisplayDotInCodes"), "0");
}

TEST_F(SettingsFileTest, LinesThatCannotBeReadAreNamedWithTheirNumbersAndKept) {
    Write(
        "orphan=1\n"
        "[Software\\Mub2SorPack\\ClientParams]\n"
        "ImportLog=1\n"
        "это не настройка\n"
        "[незакрытый раздел\n"
        "BudgetEditorLog=0\n");
    TFileSettingsStore store(File());
    const auto& unread = store.UnreadLines();
    ASSERT_EQ(unread.size(), 3u);
    EXPECT_EQ(unread[0].Number, 1);
    EXPECT_EQ(unread[0].Text, "orphan=1");
    EXPECT_EQ(unread[0].Reason, "значение стоит до первого раздела «[...]»");
    EXPECT_EQ(unread[1].Number, 4);
    EXPECT_EQ(unread[1].Reason, "нет знака «=» между именем и значением");
    EXPECT_EQ(unread[2].Number, 5);
    EXPECT_EQ(unread[2].Reason, "нет закрывающей скобки «]» имени раздела");
    // The values around them are read, and a write keeps them.
    EXPECT_EQ(Value(store, cKey, "BudgetEditorLog"), "0");
    store.WriteValue(cKey, "ImportLog", "0");
    EXPECT_EQ(Read(),
              "orphan=1\n"
              "[Software\\Mub2SorPack\\ClientParams]\n"
              "ImportLog=0\n"
              "это не настройка\n"
              "[незакрытый раздел\n"
              "BudgetEditorLog=0\n");
}

TEST_F(SettingsFileTest, AWriteKeepsWhatThePersonWroteAndChangesOnlyTheValue) {
    Write(cPersonsFile);
    TFileSettingsStore store(File());
    store.WriteValue(cKey, "DisplayDotInCodes", "1");       // changed in its line
    store.WriteValue(cKey, "NewSetting", " с пробелами ");  // new: after the key's last line
    store.DeleteValue(cKey, "ImportLog");                   // deleted: its line goes
    store.WriteValue("Новый раздел", "имя", "значение");    // a new key at the end
    EXPECT_EQ(Read(),
              "; Настройки клиента — правлю руками\n"
              "# вторая строка комментария\n"
              "\n"
              "[Software\\Mub2SorPack\\ClientParams]\n"
              "DisplayDotInCodes = 1\n"
              "  UFKExportFolder\t=  /srv/ufk/выгрузка  \n"
              "это не настройка\n"
              "NewSetting=\\ с пробелами\\ \n"
              "\n"
              "[Мои заметки]\n"
              "цвет = зелёный\n"
              "[Новый раздел]\n"
              "имя=значение\n");
    // What was written reads back as it was meant.
    TFileSettingsStore again(File());
    EXPECT_EQ(Value(again, cKey, "DisplayDotInCodes"), "1");
    EXPECT_EQ(Value(again, cKey, "NewSetting"), " с пробелами ");
    EXPECT_EQ(Value(again, cKey, "ImportLog"), "<none>");
    EXPECT_EQ(Value(again, "Новый раздел", "имя"), "значение");
    EXPECT_EQ(again.UnreadLines().size(), 1u);
    // A second change of the same store keeps the file's lines as they are now.
    again.WriteValue(cKey, "NewSetting", "x");
    TFileSettingsStore third(File());
    EXPECT_EQ(Value(third, cKey, "NewSetting"), "x");
    EXPECT_EQ(Value(third, cKey, "UFKExportFolder"), "/srv/ufk/выгрузка");
}

TEST_F(SettingsFileTest, EveryTextRoundTripsThroughTheFile) {
    const String values[] = {"",    " ",  "\t", " a ",           "\ta\t",   "a=b",
                             "[x]", "x]", "\\", "C:\\temp\\new", "a\nb\rc", "; не комментарий",
                             "#1",  "= ", "\\ "};
    const String names[] = {" ", "\t", " a ", "a=b", "[x]", "x]", "\\", "C:\\temp", "a\nb", "= ", "\\ "};
    {
        TFileSettingsStore store(File());
        for (std::size_t i = 0; i < std::size(values); ++i)
            store.WriteValue(cKey, "v" + std::to_string(i), values[i]);
        for (const String& name : names) store.WriteValue(cKey, name, "x");
    }
    TFileSettingsStore store(File());
    EXPECT_TRUE(store.UnreadLines().empty());
    for (std::size_t i = 0; i < std::size(values); ++i) {
        SCOPED_TRACE("value " + values[i]);
        EXPECT_EQ(Value(store, cKey, "v" + std::to_string(i)), values[i]);
    }
    for (const String& name : names) {
        SCOPED_TRACE("name " + name);
        EXPECT_EQ(Value(store, cKey, name), "x");
    }
}

TEST_F(SettingsFileTest, NothingIsWrittenUnlessAValueChanges) {
    Write(cPersonsFile);
    struct stat before {};
    ASSERT_EQ(::stat(File().c_str(), &before), 0);
    {
        TFileSettingsStore store(File());
        store.WriteValue(cKey, "DisplayDotInCodes", "0");  // as it is
        store.DeleteValue(cKey, "NoSuchValue");
        store.DeleteValue("Нет такого раздела", "x");
    }
    struct stat after {};
    ASSERT_EQ(::stat(File().c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(Read(), cPersonsFile);
    // Nor is a missing file made.
    std::filesystem::remove(File());
    TFileSettingsStore empty(File());
    empty.DeleteValue(cKey, "x");
    EXPECT_FALSE(std::filesystem::exists(File()));
}

TEST_F(SettingsFileTest, WithoutHomeTheFileGoesToTheAccountsHomeFolder) {
    struct TSaved {
        explicit TSaved(const char* AName) : Name(AName) {
            if (const char* v = std::getenv(Name)) Value = v;
        }
        ~TSaved() { Value ? ::setenv(Name, Value->c_str(), 1) : ::unsetenv(Name); }
        const char* Name;
        std::optional<String> Value;
    } xdg("XDG_CONFIG_HOME"), home("HOME");
    ::setenv("XDG_CONFIG_HOME", "/cfg", 1);
    EXPECT_EQ(TFileSettingsStore::DefaultFileName(), "/cfg/mub2sorpack/settings.ini");
    ::setenv("XDG_CONFIG_HOME", "relative", 1);
    ::setenv("HOME", "/home/ivanova", 1);
    EXPECT_EQ(TFileSettingsStore::DefaultFileName(), "/home/ivanova/.config/mub2sorpack/settings.ini");
    ::unsetenv("XDG_CONFIG_HOME");
    ::unsetenv("HOME");
    const passwd* pw = ::getpwuid(::getuid());
    ASSERT_NE(pw, nullptr);
    EXPECT_EQ(TFileSettingsStore::DefaultFileName(),
              String(pw->pw_dir) + "/.config/mub2sorpack/settings.ini");
}

}  // namespace
