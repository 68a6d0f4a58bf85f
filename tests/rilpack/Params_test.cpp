// TParams and the settings stores.
#include "rilpack/Params.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "rilpack/Utils.h"

using namespace ril;
using testing::ElementsAre;

namespace {

// Checks named parameters kept over a replaceable settings store, in memory or in a file. Load
// fills in the defaults through the virtual SetDefault, then lays the stored texts over them, each
// converted to the type of its default. SetParam writes the value to the store as text and calls
// the listeners of that name. SetSettingsStore swaps the store TParams uses and returns the former
// one, so a test that swaps it must put it back at its end.
class ClientParams : public TParams {
public:
    void SetDefault() override {
        TParams::SetDefault();
        // Each default also fixes the type its stored text is read as: "0" under this Boolean
        // becomes false. Load must run these SetParam calls without writing them to the store, or
        // defaults would be saved as if chosen.
        SetParam("DisplayDotInCodes", Variant(true));
        SetParam("GuaranteeObligationFinishDateWarning", Variant(15));
        SetParam("UFKExportFolder", Variant(""));
        SetParam("PreviousWorkDate", rtl::VarFromDateTime(0));
    }
};

class ParamsTest : public testing::Test {
protected:
    // The former store is kept for TearDown, otherwise later tests would go on using this memory
    // store.
    void SetUp() override { previous = SetSettingsStore(store); }
    void TearDown() override { SetSettingsStore(previous); }
    std::shared_ptr<TMemorySettingsStore> store = std::make_shared<TMemorySettingsStore>();
    std::shared_ptr<ISettingsStore> previous;
};

TEST_F(ParamsTest, LoadTakesDefaultsThenStoredValuesOfTheirType) {
    const String key = "Software\\Mub2SorPack\\Params";
    store->WriteValue(key, "DisplayDotInCodes", "0");
    store->WriteValue(key, "GuaranteeObligationFinishDateWarning", "many");  // unreadable: default stays
    store->WriteValue(key, "PreviousWorkDate", "2024-05-06");
    // No default exists for this name, so there is no type to convert to and the text stays a
    // string.
    store->WriteValue(key, "Other", "x");
    ClientParams p;
    EXPECT_EQ(p.Key(), key);
    p.Load();
    EXPECT_EQ(p.GetParam("DisplayDotInCodes").VarType(), rtl::varBoolean);
    // Names are matched without regard to case.
    EXPECT_FALSE(p.GetParam("displaydotincodes").AsBoolean());
    EXPECT_EQ(p.GetParam("GuaranteeObligationFinishDateWarning").AsInteger(), 15);
    EXPECT_DOUBLE_EQ(p.GetParam("PreviousWorkDate").AsDateTime(), rtl::EncodeDate(2024, 5, 6));
    EXPECT_EQ(p.GetParam("Other").AsString(), "x");
    EXPECT_TRUE(p.GetParam("Missing").IsEmpty());
    // Loading stored nothing.
    String text;
    EXPECT_FALSE(store->ReadValue(key, "UFKExportFolder", text));
}

TEST_F(ParamsTest, SetParamStoresAndNotifiesTheListenersOfThatName) {
    ClientParams p;
    p.Load();
    std::vector<String> heard;
    // The returned handle removes this one listener later. The value is already replaced when the
    // listener runs, which is why it reads 2 and not the former value.
    const Integer h1 = p.AddListener("GridInplaceSearchTimeOut", [&](TParams* sender, const String& name) {
        EXPECT_EQ(sender, &p);
        heard.push_back("1:" + name + "=" + sender->GetParam(name).AsString());
    });
    // Registered in lower case yet called for the mixed-case name: the listener receives the
    // spelling passed to SetParam, not its own.
    p.AddListener("gridinplacesearchtimeout",
                  [&](TParams*, const String& name) { heard.push_back("2:" + name); });
    p.AddListener("Other", [&](TParams*, const String&) { heard.push_back("other"); });
    p.SetParam("GridInplaceSearchTimeOut", Variant(2));
    EXPECT_THAT(heard, ElementsAre("1:GridInplaceSearchTimeOut=2", "2:GridInplaceSearchTimeOut"));
    String text;
    ASSERT_TRUE(store->ReadValue(p.Key(), "GridInplaceSearchTimeOut", text));
    EXPECT_EQ(text, "2");
    p.RemoveListener("GridInplaceSearchTimeOut", h1);
    heard.clear();
    p.SetParam("GridInplaceSearchTimeOut", Variant(3));
    EXPECT_THAT(heard, ElementsAre("2:GridInplaceSearchTimeOut"));
    // Drops the remaining listeners of the name at once, in any case and without their handles.
    p.RemoveListeners("GRIDINPLACESEARCHTIMEOUT");
    heard.clear();
    p.SetParam("GridInplaceSearchTimeOut", Variant(4));
    EXPECT_TRUE(heard.empty());
    p.SetParam("DisplayDotInCodes", Variant(false));
    ASSERT_TRUE(store->ReadValue(p.Key(), "DisplayDotInCodes", text));
    EXPECT_EQ(text, "0");
}

TEST_F(ParamsTest, AListenerMayRemoveItselfWhileCalled) {
    TParams p;
    int calls = 0;
    // Declared before the lambda, which captures it by reference and reads it only when called,
    // after AddListener has returned the handle.
    Integer h = 0;
    h = p.AddListener("A", [&](TParams* s, const String& n) {
        ++calls;
        // Removal happens while SetParam is still notifying, so the notification must survive a
        // change to its own listeners. The second SetParam then leaves calls at 1.
        s->RemoveListener(n, h);
    });
    p.SetParam("A", Variant(1));
    p.SetParam("A", Variant(2));
    EXPECT_EQ(calls, 1);
}

TEST(StoredText, EveryTypeRoundTrips) {
    // The shifted Int64 is 1099511627776, too large for 32 bits, and the last text holds an equals
    // sign and a line break.
    const Variant values[] = {Variant(true),
                              Variant(false),
                              Variant(-5),
                              Variant(Int64(1) << 40),
                              Variant(rtl::StrToCurr("1.25")),
                              rtl::VarFromDateTime(rtl::EncodeDate(2020, 2, 29)),
                              Variant("a=b\nc")};
    for (const Variant& v : values) {
        Variant back;
        // The second argument supplies only the type to read the text as; the result arrives in
        // back.
        ASSERT_TRUE(FromStoredText(ToStoredText(v), v, back)) << ToStoredText(v);
        EXPECT_EQ(back.VarType(), v.VarType());
        EXPECT_TRUE(back == v) << ToStoredText(v);
    }
    EXPECT_EQ(ToStoredText(Variant(true)), "1");
    EXPECT_EQ(ToStoredText(rtl::Null()), "");
}

class FileStoreTest : public testing::Test {
protected:
    void SetUp() override {
        // Process id and test name keep the folders of parallel runs apart. The folder is removed
        // but not created, so the store has to make it.
        dir = std::filesystem::temp_directory_path() /
              ("rilpack-params-" + std::to_string(::getpid()) + "-" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

TEST_F(FileStoreTest, ValuesSurviveInTheFileWithEscapes) {
    const String file = (dir / "sub" / "settings.ini").string();
    {
        // Opening a file that does not exist yet is no error and yields no names.
        TFileSettingsStore s(file);
        EXPECT_TRUE(s.ValueNames("K").empty());
        s.WriteValue("Software\\Mub2SorPack\\Params", "ExchINI", "a=1\nb=[2]\\x");
        s.WriteValue("Software\\Mub2SorPack\\Params", "we=ird[", "");
        s.WriteValue("Other", "Имя", "значение");
        s.DeleteValue("Other", "nothing");
    }
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask strips the file type bits, leaving the permissions: only the owner may read or
    // write the file, or enter its folder.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat((dir / "sub").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    TFileSettingsStore again(file);
    String v;
    // Keys and names are found in any case, while ValueNames below gives them back as first
    // written.
    ASSERT_TRUE(again.ReadValue("software\\mub2sorpack\\params", "exchini", v));
    EXPECT_EQ(v, "a=1\nb=[2]\\x");
    ASSERT_TRUE(again.ReadValue("Software\\Mub2SorPack\\Params", "we=ird[", v));
    EXPECT_EQ(v, "");
    ASSERT_TRUE(again.ReadValue("Other", "Имя", v));
    EXPECT_EQ(v, "значение");
    EXPECT_THAT(again.ValueNames("Software\\Mub2SorPack\\Params"), ElementsAre("ExchINI", "we=ird["));
    again.DeleteValue("Other", "Имя");
    TFileSettingsStore third(file);
    EXPECT_FALSE(third.ReadValue("Other", "Имя", v));
    // No temporary file is left beside it.
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir / "sub")) files += e.is_regular_file();
    EXPECT_EQ(files, 1);
}

TEST_F(FileStoreTest, DefaultFileNameFollowsXDGThenHome) {
    const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
    // Copied into a String because setenv may invalidate the pointer that getenv returned.
    const String keepXdg = oldXdg ? oldXdg : "";
    ::setenv("XDG_CONFIG_HOME", "/cfg", 1);
    EXPECT_EQ(TFileSettingsStore::DefaultFileName(), "/cfg/mub2sorpack/settings.ini");
    ::unsetenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    if (home && *home) {
        EXPECT_EQ(TFileSettingsStore::DefaultFileName(), String(home) + "/.config/mub2sorpack/settings.ini");
    }
    // If the variable was unset at the start, the unsetenv above has already restored that state.
    if (oldXdg) ::setenv("XDG_CONFIG_HOME", keepXdg.c_str(), 1);
}

TEST_F(FileStoreTest, TParamsOverAFileStore) {
    const String file = (dir / "settings.ini").string();
    auto previous = SetSettingsStore(std::make_shared<TFileSettingsStore>(file));
    {
        ClientParams p;
        p.Load();
        p.SetParam("DisplayDotInCodes", Variant(false));
    }
    // A new store on the same file makes the second Load read what was written to disk, not what
    // the first store holds in memory.
    SetSettingsStore(std::make_shared<TFileSettingsStore>(file));
    ClientParams p;
    p.Load();
    EXPECT_FALSE(p.GetParam("DisplayDotInCodes").AsBoolean());
    // Nothing saved this value, so it comes from SetDefault.
    EXPECT_EQ(p.GetParam("GuaranteeObligationFinishDateWarning").AsInteger(), 15);
    SetSettingsStore(previous);
}

}  // namespace
