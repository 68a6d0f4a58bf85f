// The sample database as a new user meets it: a reset that refuses a file that is not the host's,
// SQLite's failures reported as what they are (busy, corrupt, no database) with advice only where
// it helps, the sample files found from the program's own location, and hosts of different sample
// files keeping a database each.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "SampleTestKit.h"
#include "sample_server/SampleServer.h"

namespace {

namespace fs = std::filesystem;

using rtl::Integer;
using rtl::String;
using sample::TSampleServer;
using sampletest::TempFolder;
using testing::HasSubstr;
using testing::Not;

String ReadFile(const String& Path) {
    std::ifstream in(Path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const String& Path, const String& Text) {
    std::ofstream out(Path, std::ios::binary | std::ios::trunc);
    out << Text;
}

// The message of the failed Open; empty when it opened.
String OpenError(const String& Path, bool Reset, Integer BusyTimeoutMs = 50) {
    try {
        TSampleServer::Open(Path, Reset, TSampleServer::DefaultSqlFolder(), BusyTimeoutMs);
    } catch (const rtl::Exception& e) {
        return e.Message();
    }
    return String();
}

// A copy of the sample's SQL files in Folder.
String CopySqlFiles(const String& Folder) {
    fs::create_directories(Folder);
    for (const fs::directory_entry& e : fs::directory_iterator(TSampleServer::DefaultSqlFolder()))
        fs::copy_file(e.path(), fs::path(Folder) / e.path().filename());
    return Folder;
}

class SampleDatabaseFaultsTest : public testing::Test {
protected:
    TempFolder Folder;
};

TEST_F(SampleDatabaseFaultsTest, ResetReplacesNoFileButASampleDatabaseOrAnEmptyOne) {
    // Files of the user's that a reset must leave as they are.
    const String notes = Folder.File("notes.txt");
    WriteFile(notes, "Мои заметки: не удалять.\n");
    const String bytes = Folder.File("bytes.bin");
    WriteFile(bytes, String(8192, '\x7F'));
    const String foreign = Folder.File("foreign.db");
    {
        sample::TSampleDatabase db(foreign, true);
        db.ExecScript(
            "CREATE TABLE ACCOUNTS (ID INTEGER, NAME TEXT); INSERT INTO ACCOUNTS VALUES (1, 'мой');");
    }
    const struct {
        const char* Name;
        String Path;
        const char* Reason;
    } cases[] = {
        {"a text file", notes, "файл не является базой данных SQLite"},
        {"a binary file", bytes, "файл не является базой данных SQLite"},
        {"another program's database", foreign, "в ней нет таблицы SAMPLE_INFO"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const String before = ReadFile(c.Path);
        const String error = OpenError(c.Path, true);
        EXPECT_THAT(error, HasSubstr("«" + c.Path + "» не является базой данных примера (" + c.Reason + ")"));
        EXPECT_THAT(error, HasSubstr("параметр --reset заменяет только базу данных примера или пустой файл"));
        EXPECT_EQ(ReadFile(c.Path), before);
    }

    // An empty file, a missing one and a sample database are built anew.
    const String empty = Folder.File("empty.db");
    WriteFile(empty, "");
    const String sample = Folder.File("sample.db");
    TSampleServer::Open(sample, false);
    for (const String& path : {empty, Folder.File("missing.db"), sample}) {
        SCOPED_TRACE(path);
        auto server = TSampleServer::Open(path, true);
        EXPECT_TRUE(server->Created());
    }
    // An empty file is built without a reset too: there is nothing in it to lose.
    WriteFile(empty, "");
    EXPECT_TRUE(TSampleServer::Open(empty, false)->Created());
}

TEST_F(SampleDatabaseFaultsTest, ADatabaseInUseIsBusyNeitherForeignNorToBeReset) {
    const String path = Folder.File("sample.db");
    TSampleServer::Open(path, false);
    {
        // Another process writing: it holds the database's lock.
        sample::TSampleDatabase other(path, false);
        other.ExecScript(
            "BEGIN EXCLUSIVE; UPDATE SYSPARAMS SET VALUE = 'другой процесс' WHERE NAME = "
            "'limdoc.controls.enabled'");
        for (const bool reset : {false, true}) {
            SCOPED_TRACE(reset ? "--reset" : "open");
            const String error = OpenError(path, reset);
            EXPECT_THAT(error, HasSubstr("«" + path + "»"));
            EXPECT_THAT(error, HasSubstr("занята другим процессом, повторите позже"));
            EXPECT_THAT(error, Not(HasSubstr("не является")));
            EXPECT_THAT(error, Not(HasSubstr("--reset")));
        }
        other.ExecScript("COMMIT");
    }
    // The other process's work is there: nothing was replaced.
    auto server = TSampleServer::Open(path, false);
    sample::TSqlStatement s(server->Database(),
                            "SELECT VALUE FROM SYSPARAMS WHERE NAME = 'limdoc.controls.enabled'");
    ASSERT_TRUE(s.Step());
    EXPECT_EQ(s.ColumnText(0), "другой процесс");
}

TEST_F(SampleDatabaseFaultsTest, ARequestWhileAnotherProcessWritesIsAnsweredBusy) {
    const String path = Folder.File("sample.db");
    auto server = TSampleServer::Open(path, false, TSampleServer::DefaultSqlFolder(), 50);
    sample::TSampleDatabase other(path, false);
    other.ExecScript("BEGIN EXCLUSIVE");
    const String answer =
        server->Send(R"(<DATASTORE action="fetch" provider="KFSR"><FIELD name="CODE"/></DATASTORE>)");
    other.ExecScript("ROLLBACK");
    EXPECT_THAT(answer, HasSubstr("code=\"9007\""));
    EXPECT_THAT(answer, HasSubstr("занята другим процессом, повторите позже"));
    // Once the lock is gone the same request is answered.
    EXPECT_THAT(server->Send(R"(<DATASTORE action="fetch" provider="KFSR"><FIELD name="CODE"/></DATASTORE>)"),
                HasSubstr("<ROWS"));
}

TEST_F(SampleDatabaseFaultsTest, ACorruptSampleDatabaseIsSaidToBeCorruptAndResetLeavesIt) {
    const String path = Folder.File("sample.db");
    TSampleServer::Open(path, false);
    String bytes = ReadFile(path);
    ASSERT_GT(bytes.size(), 4096u);
    // The first page after the file header: the catalogue of the tables.
    for (std::size_t i = 100; i < 4096; ++i) bytes[i] = '\xFF';
    WriteFile(path, bytes);
    for (const bool reset : {false, true}) {
        SCOPED_TRACE(reset ? "--reset" : "open");
        const String error = OpenError(path, reset);
        EXPECT_THAT(error, HasSubstr("«" + path + "»"));
        EXPECT_THAT(error, HasSubstr("база данных повреждена"));
        EXPECT_THAT(error, Not(HasSubstr("пересоздайте")));
        EXPECT_EQ(ReadFile(path), bytes);
    }
}

TEST_F(SampleDatabaseFaultsTest, OnlyASampleDatabaseOfOtherFilesIsToldToReset) {
    const String sql = CopySqlFiles(Folder.File("sql"));
    const String path = Folder.File("sample.db");
    TSampleServer::Open(path, false, sql);
    WriteFile(sql + "/99_more.sql", "INSERT INTO SYSPARAMS (NAME, VALUE) VALUES ('more', '1');\n");
    try {
        TSampleServer::Open(path, false, sql);
        FAIL() << "a database of other sample files was opened";
    } catch (const rtl::Exception& e) {
        EXPECT_THAT(e.Message(), HasSubstr("пересоздайте её (параметр --reset)"));
    }
    EXPECT_TRUE(TSampleServer::Open(path, true, sql)->Created());
}

TEST_F(SampleDatabaseFaultsTest, TheSampleFilesAreFoundFromTheProgramsFolder) {
    // The build tree and an installation: PROGRAM_FOLDER/../share/mub2sorpack/sample.
    const String tree = Folder.File("moved/checkout/build");
    CopySqlFiles(tree + "/share/mub2sorpack/sample");
    EXPECT_EQ(TSampleServer::FindSqlFolder(tree + "/host", Folder.File("no-prefix")),
              tree + "/share/mub2sorpack/sample");
    // A program copied elsewhere alone finds the files of the prefix the build installs to.
    const String prefix = Folder.File("usr/local");
    CopySqlFiles(prefix + "/share/mub2sorpack/sample");
    EXPECT_EQ(TSampleServer::FindSqlFolder(Folder.File("home/bin"), prefix),
              prefix + "/share/mub2sorpack/sample");
    EXPECT_EQ(TSampleServer::FindSqlFolder(tree + "/host", prefix), tree + "/share/mub2sorpack/sample");
    // Neither has them: the place beside the program, which the failed build names.
    const String nowhere = TSampleServer::FindSqlFolder(Folder.File("bare/bin"), Folder.File("no-prefix"));
    EXPECT_EQ(nowhere, Folder.File("bare/share/mub2sorpack/sample"));
    try {
        TSampleServer::Open(Folder.File("new.db"), false, nowhere);
        FAIL() << "a database was built without sample files";
    } catch (const rtl::Exception& e) {
        EXPECT_THAT(e.Message(), HasSubstr("«" + nowhere + "»"));
    }

    // The moved tree builds its database from its own files.
    auto server = TSampleServer::Open(Folder.File("moved.db"), false,
                                      TSampleServer::FindSqlFolder(tree + "/host", String()));
    EXPECT_TRUE(server->Created());

    // This test program finds its files below its own build tree, not in the sources.
    const fs::path program = fs::read_symlink("/proc/self/exe");
    EXPECT_EQ(fs::path(TSampleServer::DefaultSqlFolder()),
              (program.parent_path().parent_path() / "share/mub2sorpack/sample").lexically_normal());
    EXPECT_TRUE(fs::exists(fs::path(TSampleServer::DefaultSqlFolder()) / "00_schema.sql"));
}

TEST_F(SampleDatabaseFaultsTest, HostsOfDifferentSampleFilesKeepADatabaseEach) {
    sampletest::TSavedVariable xdg("XDG_DATA_HOME");
    ::setenv("XDG_DATA_HOME", Folder.File("data").c_str(), 1);
    // Two checkouts on different commits: the second has a sample file more.
    const String older = CopySqlFiles(Folder.File("older"));
    const String newer = CopySqlFiles(Folder.File("newer"));
    WriteFile(newer + "/99_more.sql", "INSERT INTO SYSPARAMS (NAME, VALUE) VALUES ('more', '1');\n");
    ASSERT_NE(TSampleServer::DefaultDatabasePath(older), TSampleServer::DefaultDatabasePath(newer));

    const auto setParameter = [](TSampleServer& Server, const String& Value) {
        Server.Database().ExecScript("UPDATE SYSPARAMS SET VALUE = '" + Value +
                                     "' WHERE NAME = 'limdoc.controls.enabled'");
    };
    const auto parameter = [](TSampleServer& Server) {
        sample::TSqlStatement s(Server.Database(),
                                "SELECT VALUE FROM SYSPARAMS WHERE NAME = 'limdoc.controls.enabled'");
        return s.Step() ? s.ColumnText(0) : String();
    };
    {
        auto a = TSampleServer::Open("", false, older);
        EXPECT_TRUE(a->Created());
        setParameter(*a, "старая");
    }
    {
        auto b = TSampleServer::Open("", false, newer);
        EXPECT_TRUE(b->Created());
        setParameter(*b, "новая");
    }
    // Each opens its own again, with what was saved in it, and neither is refused.
    auto a = TSampleServer::Open("", false, older);
    EXPECT_FALSE(a->Created());
    EXPECT_EQ(parameter(*a), "старая");
    auto b = TSampleServer::Open("", false, newer);
    EXPECT_FALSE(b->Created());
    EXPECT_EQ(parameter(*b), "новая");
}

}  // namespace
