// The settings file as a file: every name and value survives it, it is durable once written, and a
// path that is a link is refused rather than replaced.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "rilpack/Params.h"

using rtl::String;

// ---- What the store asks of the file system, seen from outside ----
//
// fsync and rename of this program are these: they record what they were asked, in order, while a
// test listens, and do what the C library does.
namespace {
struct TFileCall {
    char Kind;  // 'f' fsync of a file, 'd' fsync of a folder, 'r' rename
    ino_t Inode;
};
bool gListening = false;
std::vector<TFileCall> gCalls;

template <typename F>
F Real(const char* name) {
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}
}  // namespace

extern "C" int fsync(int fd) {
    if (gListening) {
        struct stat st {};
        if (::fstat(fd, &st) == 0) gCalls.push_back({S_ISDIR(st.st_mode) ? 'd' : 'f', st.st_ino});
    }
    static const auto real = Real<int (*)(int)>("fsync");
    return real(fd);
}

extern "C" int rename(const char* from, const char* to) {
    if (gListening) gCalls.push_back({'r', 0});
    static const auto real = Real<int (*)(const char*, const char*)>("rename");
    return real(from, to);
}

namespace {

namespace fs = std::filesystem;

class SettingsFileSafetyTest : public testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("rilpack-settings-" + std::to_string(::getpid()) + "-" +
                                           testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = (dir / "settings.ini").string();
    }
    void TearDown() override {
        gListening = false;
        fs::remove_all(dir);
    }
    static String Contents(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    fs::path dir;
    String file;
};

struct TEntry {
    const char* Title;
    String Key, Name, Value;
};

TEST_F(SettingsFileSafetyTest, EveryKindOfNameAndValueSurvivesTheFile) {
    const std::vector<TEntry> entries = {
        {"a plain name", "K", "Plain", "value"},
        {"a name that begins as a comment", "K", ";Semicolon", "1"},
        {"a name that begins as the other comment", "K", "#Hash", "2"},
        {"only the comment character", "K", ";", ";"},
        {"a comment character inside", "K", "a;b#c", "#;"},
        {"a name that begins as a section", "K", "[Section]", "[v]"},
        {"an equals sign", "K", "a=b", "=c="},
        {"a backslash before a comment character", "K", "\\;", "\\#"},
        {"line breaks", "K", "line\nbreak\r", "\r\n"},
        {"the empty name", "K", "", "empty"},
        {"blanks around", "K", " blank ", " v "},
        {"Cyrillic", "K", "Имя ёлки", "значение"},
        {"a key that begins as a comment", ";Key#", ";name", "v"},
        {"a key with brackets and breaks", "[K]\n]", "#", "v"},
    };
    {
        ril::TFileSettingsStore s(file);
        for (const auto& e : entries) s.WriteValue(e.Key, e.Name, e.Value);
    }
    ril::TFileSettingsStore back(file);
    std::vector<String> names;
    for (const auto& e : entries) {
        SCOPED_TRACE(e.Title);
        String value;
        ASSERT_TRUE(back.ReadValue(e.Key, e.Name, value)) << Contents(file);
        EXPECT_EQ(value, e.Value);
        if (e.Key == "K") names.push_back(e.Name);
    }
    EXPECT_EQ(back.ValueNames("K"), names) << "nothing more and nothing less, in order";
}

// A line of the file that ends in a carriage return before its CR LF keeps that carriage return
// when another value is written: the file reads back as it was read.
TEST_F(SettingsFileSafetyTest, ALineEndingInACarriageReturnKeepsItAcrossAWrite) {
    { std::ofstream(file, std::ios::binary) << "[K]\r\nA=1\r\r\nnot a value line\r\r\n"; }
    String value;
    {
        ril::TFileSettingsStore s(file);
        ASSERT_TRUE(s.ReadValue("K", "A", value));
        EXPECT_EQ(value, "1\r");
        ASSERT_EQ(s.UnreadLines().size(), 1u);
        EXPECT_EQ(s.UnreadLines()[0].Text, "not a value line\r");
        s.WriteValue("K", "B", "2");
    }
    ril::TFileSettingsStore back(file);
    ASSERT_TRUE(back.ReadValue("K", "A", value));
    EXPECT_EQ(value, "1\r");
    ASSERT_EQ(back.UnreadLines().size(), 1u);
    EXPECT_EQ(back.UnreadLines()[0].Text, "not a value line\r");
}

// A name that stands twice under its key reads as its last line; deleting it deletes both lines,
// so the value does not come back from the earlier one.
TEST_F(SettingsFileSafetyTest, ADeletedValueThatStoodTwiceDoesNotComeBack) {
    { std::ofstream(file, std::ios::binary) << "[K]\nName=first\nOther=1\nname=second\n"; }
    String value;
    {
        ril::TFileSettingsStore s(file);
        ASSERT_TRUE(s.ReadValue("K", "Name", value));
        EXPECT_EQ(value, "second");
        s.DeleteValue("K", "Name");
    }
    ril::TFileSettingsStore back(file);
    EXPECT_FALSE(back.ReadValue("K", "Name", value)) << value;
    ASSERT_TRUE(back.ReadValue("K", "Other", value));
    EXPECT_EQ(value, "1");
}

TEST_F(SettingsFileSafetyTest, TheFolderIsSyncedAfterTheFileReplacesTheOldOne) {
    struct stat folder {};
    ASSERT_EQ(::stat(dir.c_str(), &folder), 0);
    ril::TFileSettingsStore s(file);
    gCalls.clear();
    gListening = true;
    s.WriteValue("K", "Name", "value");
    gListening = false;
    struct stat written {};
    ASSERT_EQ(::stat(file.c_str(), &written), 0);
    ASSERT_EQ(gCalls.size(), 3u) << "fsync of the new file, the rename, fsync of the folder";
    EXPECT_EQ(gCalls[0].Kind, 'f');
    EXPECT_EQ(gCalls[0].Inode, written.st_ino);
    EXPECT_EQ(gCalls[1].Kind, 'r');
    EXPECT_EQ(gCalls[2].Kind, 'd');
    EXPECT_EQ(gCalls[2].Inode, folder.st_ino);
}

TEST_F(SettingsFileSafetyTest, APathThatIsALinkIsRefusedAndLeftAsItIs) {
    const fs::path target = dir / "kept.ini";
    { std::ofstream(target) << "[K]\nName=mine\n"; }
    fs::create_symlink(target, file);
    try {
        ril::TFileSettingsStore s(file);
        ADD_FAILURE() << "a link was read";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(),
                  "Файл настроек «" + file + "» является ссылкой: настройки хранятся только в обычном файле");
    }
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_EQ(Contents(target), "[K]\nName=mine\n");
}

TEST_F(SettingsFileSafetyTest, ALinkPutInPlaceLaterIsNotReplaced) {
    ril::TFileSettingsStore s(file);
    s.WriteValue("K", "Name", "first");
    const fs::path target = dir / "elsewhere.ini";
    { std::ofstream(target) << "theirs\n"; }
    fs::remove(file);
    fs::create_symlink(target, file);
    EXPECT_THROW(s.WriteValue("K", "Name", "second"), rtl::Exception);
    EXPECT_TRUE(fs::is_symlink(file)) << "the link is not replaced by a regular file";
    EXPECT_EQ(Contents(target), "theirs\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2)
        << "no temporary file is left beside it";
}

TEST_F(SettingsFileSafetyTest, ADanglingLinkIsRefusedToo) {
    fs::create_symlink(dir / "missing.ini", file);
    EXPECT_THROW(ril::TFileSettingsStore{file}, rtl::Exception);
    EXPECT_FALSE(fs::exists(dir / "missing.ini"));
}

}  // namespace
