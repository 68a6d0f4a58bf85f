// The sample server's database and dispatch: building the database on first use, opening it again
// with what was saved, resetting it, refusing a database that is not (or no longer) the sample's,
// running each request in a transaction, and answering failures in the error form.
#include "sample_server/SampleServer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <optional>

#include "SampleTestKit.h"
#include "rilpack/Utils.h"
#include "rtl/SysUtils.h"

namespace {

namespace fs = std::filesystem;

using rtl::Int64;
using rtl::Integer;
using rtl::String;
using sample::TSampleServer;
using sampletest::MakeStore;
using sampletest::SampleServerTest;
using sampletest::TempFolder;
using testing::HasSubstr;

// By default the file is replaced; std::ios::app adds to its end instead. A failed ASSERT leaves
// this helper but not the test that called it.
void WriteFile(const String& Path, const String& Text, std::ios::openmode Mode = std::ios::trunc) {
    std::ofstream out(Path, std::ios::binary | std::ios::out | Mode);
    out << Text;
    ASSERT_TRUE(out.good()) << Path;
}

// Sets a system parameter: <SYSPARAMS action="set" NAME=".." VALUE=".."/>, a request handler of the
// kind the server's later requests have (values from the request bound into the server's SQL).
String SetParameter(const xml::TXMLElement& Request, sample::TSampleDatabase& Database) {
    // One statement covers both cases: a new name is inserted, a known one gets the new value and
    // a VERSION higher by one. The tests read VERSION to see that a row was updated and not
    // replaced.
    sample::TSqlStatement s(Database,
                            "INSERT INTO SYSPARAMS (NAME, VALUE) VALUES (:NAME, :VALUE) "
                            "ON CONFLICT (NAME) DO UPDATE SET VALUE = excluded.VALUE, VERSION = VERSION + 1");
    s.BindText("NAME", ril::GetStrAttr(Request, "NAME"));
    s.BindText("VALUE", ril::GetStrAttr(Request, "VALUE"));
    s.Execute();
    // Changes() is read after Execute, so it counts the row just written: setting one parameter
    // answers CHANGED="1".
    return "<RESULT CHANGED=\"" + rtl::IntToStr(Database.Changes()) + "\"/>";
}

class SampleDatabaseTest : public SampleServerTest {
protected:
    // The system parameter as the system module's store reads it; nullopt when there is none.
    static std::optional<String> FetchParameter(const String& Name) {
        // VALUE is fetched as a memo field, while NAME keeps the default string type of TDef.
        auto store = MakeStore("SYSPARAMS", {{"NAME"}, {"VALUE", ril::ndtMemo}});
        store->Open();
        const Integer row = store->FindFirstRow("NAME", {rtl::Variant(Name)});
        // A negative row means that no such name was found. Returning nullopt keeps a missing
        // parameter apart from one whose value is empty.
        if (row < 0) return std::nullopt;
        return store->GetAsString(row, store->GetFieldIndex("VALUE"));
    }
    // The handler belongs to the current Server object. Reopen puts another object in its place,
    // so the tests send their set requests before they reopen.
    void AllowSettingParameters() { Server->RegisterHandler("SYSPARAMS", "set", SetParameter); }
    static String SetRequest(const String& Name, const String& Value) {
        // Built as a document and not by joining strings, so that values which hold markup
        // themselves, such as the <PROFILES> text, are escaped in the attribute.
        xml::TXMLDocument doc;
        const xml::TXMLElement e = doc.AppendChild(doc.CreateElement("SYSPARAMS"));
        e.SetAttribute("action", "set");
        e.SetAttribute("NAME", Name);
        e.SetAttribute("VALUE", Value);
        return e.XML();
    }
    // A copy of the sample's SQL files that a test may change.
    String CopyOfSqlFiles() const {
        // The copy lies in a subfolder of the test's folder, so changes to it leave the real
        // sample files alone and it goes away with the folder.
        const String copy = Folder.File("sql");
        fs::copy(TSampleServer::DefaultSqlFolder(), copy);
        return copy;
    }
    // The names of the files of the test's folder.
    std::vector<String> FolderFiles() const {
        std::vector<String> names;
        // Subfolders are left out, so a copy of the SQL files in "sql" does not show up among the
        // names.
        for (const fs::directory_entry& e : fs::directory_iterator(Folder.Path()))
            if (e.is_regular_file()) names.push_back(e.path().filename().string());
        // A directory iterator gives no particular order; sorting makes the list comparable with
        // an expected one.
        std::sort(names.begin(), names.end());
        return names;
    }
    // Returns the message of a failed open, or an empty string when the open succeeded. Exceptions
    // not derived from rtl::Exception pass through and fail the test.
    static String OpenError(const String& Path, bool Reset, const String& SqlFolder) {
        try {
            // The returned server is not kept, so it is released at the end of this statement and
            // the path can be opened again by the next call.
            TSampleServer::Open(Path, Reset, SqlFolder);
        } catch (const rtl::Exception& e) {
            return e.Message();
        }
        return String();
    }
};

TEST_F(SampleDatabaseTest, TheFirstOpenBuildsTheDatabaseAndTheNextOneOpensIt) {
    // SetUp has already opened the server on a path in a new, empty folder, so this looks at the
    // result of that first open.
    EXPECT_TRUE(Server->Created());
    EXPECT_EQ(Server->DatabasePath(), DatabasePath());
    EXPECT_TRUE(fs::is_regular_file(DatabasePath()));
    EXPECT_EQ(FolderFiles(), std::vector<String>{"sample.db"});  // nothing left over from the build
    // The count is taken from the built database instead of being written here, so the sample data
    // may grow without a change to this test.
    const Int64 lines = QueryInt("SELECT COUNT(*) FROM BUDGETLINE");
    EXPECT_GT(lines, 0);
    Reopen();
    EXPECT_FALSE(Server->Created());
    EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM BUDGETLINE"), lines);
    EXPECT_EQ(FetchParameter("limdoc.controls.enabled"), "1");
}

TEST_F(SampleDatabaseTest, WhatARequestChangesIsThereAfterTheDatabaseIsOpenedAgain) {
    AllowSettingParameters();
    // The parameter exists in the built database, so this takes the update branch of SetParameter;
    // the second request inserts a new name.
    EXPECT_EQ(ril::Servintf->ExecXML(SetRequest("limdoc.controls.enabled", "0")), "<RESULT CHANGED=\"1\"/>");
    ril::Servintf->ExecXML(
        SetRequest("EditorForm.profiles", "<PROFILES><PROFILE>Мой профиль</PROFILE></PROFILES>"));
    EXPECT_EQ(FetchParameter("limdoc.controls.enabled"), "0");

    Reopen();
    EXPECT_FALSE(Server->Created());
    EXPECT_EQ(FetchParameter("limdoc.controls.enabled"), "0");
    EXPECT_EQ(FetchParameter("EditorForm.profiles"), "<PROFILES><PROFILE>Мой профиль</PROFILE></PROFILES>");
    // The row starts at version 1 and the single update adds one. A rebuild during Reopen would
    // have brought it back to 1.
    EXPECT_EQ(QueryInt("SELECT VERSION FROM SYSPARAMS WHERE NAME = 'limdoc.controls.enabled'"), 2);
}

TEST_F(SampleDatabaseTest, AFailedRequestChangesNothing) {
    // "a.b" is not a parameter of the sample, so a change that was not rolled back would raise
    // this count by one.
    const Int64 before = QueryInt("SELECT COUNT(*) FROM SYSPARAMS");
    // A handler that has changed a table when it fails, once with a server error of its own, once
    // with any other exception.
    Server->RegisterHandler("SYSPARAMS", "set_then_refuse",
                            [](const xml::TXMLElement& r, sample::TSampleDatabase& db) {
                                // The write comes first so that there is something to roll back
                                // when the handler throws.
                                SetParameter(r, db);
                                throw sample::ESampleServerError(2514, "Параметр не может быть изменён");
                                // Not reached, but it gives the lambda the return type String;
                                // with the throw alone the type would be deduced as void and the
                                // lambda would not fit as a handler.
                                return String();
                            });
    Server->RegisterHandler("SYSPARAMS", "set_then_fail",
                            [](const xml::TXMLElement& r, sample::TSampleDatabase& db) {
                                SetParameter(r, db);
                                throw std::runtime_error("disk full");
                                return String();
                            });
    String message;
    // A server error of the handler's own keeps its code and exact text, whereas the runtime_error
    // below comes back under seInternal with its text contained in the message.
    EXPECT_EQ(ErrorCodeOf("<SYSPARAMS action=\"set_then_refuse\" NAME=\"a.b\" VALUE=\"1\"/>", &message),
              2514);
    EXPECT_EQ(message, "Параметр не может быть изменён");
    EXPECT_EQ(ErrorCodeOf("<SYSPARAMS action=\"set_then_fail\" NAME=\"a.b\" VALUE=\"1\"/>", &message),
              sample::seInternal);
    EXPECT_THAT(message, HasSubstr("disk full"));
    EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM SYSPARAMS"), before);
    // Counting again after reopening shows that the file holds nothing of the failed requests
    // either, not just the connection that ran them.
    Reopen();
    EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM SYSPARAMS"), before);
    EXPECT_EQ(FetchParameter("a.b"), std::nullopt);
}

TEST_F(SampleDatabaseTest, ResetRebuildsTheDatabaseFromTheSampleFiles) {
    AllowSettingParameters();
    ril::Servintf->ExecXML(SetRequest("limdoc.controls.enabled", "0"));
    // What a write of the old database that was cut off leaves beside it: a journal that holds the
    // old pages (here the page with the changed parameter), which SQLite would copy back into
    // whatever database it finds at that path.
    {
        // A second connection to the file the server has open. The block closes it before the
        // journal is put in place.
        sample::TSampleDatabase writer(DatabasePath(), false);
        // With synchronous off SQLite writes a complete journal header at once instead of at the
        // next sync, so a copy taken in the middle of the transaction counts as a journal to be
        // played back. The transaction stays open because ending it removes the journal.
        writer.ExecScript("PRAGMA synchronous = OFF; BEGIN; UPDATE SYSPARAMS SET VALUE = 'x'");
        // Copied under another name, since the rollback below deletes the file at the journal's
        // own path.
        fs::copy_file(DatabasePath() + "-journal", Folder.File("journal"));
        writer.ExecScript("ROLLBACK");
    }
    // Nothing may query the database between this rename and the reset, as SQLite would play the
    // journal back on the next read and remove it.
    fs::rename(Folder.File("journal"), DatabasePath() + "-journal");
    Reopen(true);
    EXPECT_TRUE(Server->Created());
    // The journal's page holds the value "0" from before the update to 'x'. Reading "1" shows that
    // neither the old data nor the journal's page got into the new database.
    EXPECT_EQ(FetchParameter("limdoc.controls.enabled"), "1");
    EXPECT_FALSE(fs::exists(DatabasePath() + "-journal"));
    EXPECT_EQ(FolderFiles(), std::vector<String>{"sample.db"});
}

TEST_F(SampleDatabaseTest, ADatabaseBuiltFromOtherSampleFilesIsRefusedUntilReset) {
    const String sql = CopyOfSqlFiles();
    const String path = Folder.File("other.db");
    TSampleServer::Open(path, false, sql);
    EXPECT_EQ(OpenError(path, false, sql), "");  // the same files: opened
    // An added statement is enough to make the files differ from those the database was built
    // from; the database file itself is untouched.
    WriteFile(sql + "/70_system.sql",
              "\nINSERT INTO SYSPARAMS (NAME, VALUE) VALUES ('new.parameter', '1');\n", std::ios::app);
    const String error = OpenError(path, false, sql);
    EXPECT_THAT(error, HasSubstr("«" + path + "»"));
    EXPECT_THAT(error, HasSubstr("--reset"));
    auto rebuilt = TSampleServer::Open(path, true, sql);
    EXPECT_TRUE(rebuilt->Created());
    // Asked directly on this server's database, because Servintf still leads to the fixture's own
    // server on sample.db.
    sample::TSqlStatement s(rebuilt->Database(), "SELECT VALUE FROM SYSPARAMS WHERE NAME = 'new.parameter'");
    ASSERT_TRUE(s.Step());
    EXPECT_EQ(s.ColumnText(0), "1");
    // Without the sample's files at hand the database is taken as it is.
    EXPECT_EQ(OpenError(path, false, Folder.File("no-such-folder")), "");
}

TEST_F(SampleDatabaseTest, AFileThatIsNoSampleDatabaseIsRefused) {
    const String garbage = Folder.File("garbage.db");
    // The text lacks the header with which a SQLite file begins, so SQLite itself rejects the
    // file.
    WriteFile(garbage, String(4096, 'x'));
    EXPECT_THAT(OpenError(garbage, false, TSampleServer::DefaultSqlFolder()),
                HasSubstr("не является базой данных примера (файл не является базой данных SQLite)"));
    // A SQLite database of something else.
    const String foreign = Folder.File("foreign.db");
    {
        // The block closes this connection before the file is opened as a sample database. The
        // file is valid SQLite, so the refusal has to come from the missing SAMPLE_INFO table.
        sample::TSampleDatabase db(foreign, true);
        db.ExecScript("CREATE TABLE T (X INTEGER)");
    }
    const String error = OpenError(foreign, false, TSampleServer::DefaultSqlFolder());
    EXPECT_THAT(error, HasSubstr("не является базой данных примера (в ней нет таблицы SAMPLE_INFO)"));
    // The advice is another file: a reset does not replace someone else's file.
    EXPECT_THAT(error, HasSubstr("--db"));
    EXPECT_THAT(error, testing::Not(HasSubstr("пересоздайте")));
    // The path of a folder gets a message of its own, compared here in full.
    EXPECT_EQ(OpenError(Folder.Path(), false, TSampleServer::DefaultSqlFolder()),
              "«" + Folder.Path() + "» не является файлом базы данных");
}

TEST_F(SampleDatabaseTest, AFailedBuildLeavesWhatWasThereBefore) {
    const String sql = CopyOfSqlFiles();
    // The statement is well formed but names a table that does not exist, so the build fails while
    // running the files, and the error has to name both the file and the table.
    WriteFile(sql + "/99_broken.sql", "INSERT INTO NO_SUCH_TABLE (ID) VALUES (1);\n");
    // A reset that fails keeps the database as it was.
    AllowSettingParameters();
    ril::Servintf->ExecXML(SetRequest("kept.parameter", "yes"));
    // This resets the path of the fixture's own database, with the fixture's server still open on
    // it.
    const String error = OpenError(DatabasePath(), true, sql);
    EXPECT_THAT(error, HasSubstr("99_broken.sql"));
    EXPECT_THAT(error, HasSubstr("NO_SUCH_TABLE"));
    // Reopened without a reset and with the default SQL files, from which this database was built,
    // so it is accepted and shows its kept content.
    Reopen();
    EXPECT_EQ(FetchParameter("kept.parameter"), "yes");
    // A first build that fails leaves no database behind.
    EXPECT_NE(OpenError(Folder.File("new.db"), false, sql), "");
    EXPECT_FALSE(fs::exists(Folder.File("new.db")));
    // Also shows that neither failed build left a working file behind; the "sql" subfolder is not
    // counted.
    EXPECT_EQ(FolderFiles(), std::vector<String>{"sample.db"});
    // Nor does a folder without the sample's files.
    EXPECT_THAT(OpenError(Folder.File("new.db"), false, Folder.File("no-such-folder")), HasSubstr("*.sql"));
    EXPECT_FALSE(fs::exists(Folder.File("new.db")));
}

TEST_F(SampleDatabaseTest, TheFolderOfTheDatabaseIsMadePrivateToTheUser) {
    // Neither "data" nor "mub2sorpack" exists yet, so the open has to create both levels, and both
    // are checked below.
    const String path = Folder.File("data/mub2sorpack/sample.db");
    auto server = TSampleServer::Open(path, false);
    EXPECT_TRUE(fs::is_regular_file(path));
    for (const char* folder : {"data", "data/mub2sorpack"}) {
        struct stat st {};
        ASSERT_EQ(::stat(Folder.File(folder).c_str(), &st), 0);
        // The mask drops the file type bits from st_mode; 0700 leaves access to the owner alone.
        EXPECT_EQ(st.st_mode & 0777, 0700u) << folder;
    }
}

TEST_F(SampleDatabaseTest, TheUsersDataFolderAsTheXdgRulesGiveItAndTheFileNamesItsSampleFiles) {
    // Both variables are put back when the test ends, also when an ASSERT leaves it early, so the
    // changes do not reach other tests of the process.
    sampletest::TSavedVariable xdg("XDG_DATA_HOME"), home("HOME");
    const String sql = TSampleServer::DefaultSqlFolder();
    // Takes the part after the last slash. The folder before it depends on the environment in
    // force here, but the name depends on the SQL files, so it can be reused in the expectations
    // below.
    const String name = TSampleServer::DefaultDatabasePath(sql).substr(
        TSampleServer::DefaultDatabasePath(sql).find_last_of('/') + 1);
    EXPECT_THAT(name, testing::MatchesRegex("sample-[0-9A-F]{16}\\.db"));
    ::setenv("HOME", "/home/ivanova", 1);
    ::setenv("XDG_DATA_HOME", "/srv/data/ivanova", 1);
    EXPECT_EQ(TSampleServer::DefaultDatabasePath(sql), "/srv/data/ivanova/mub2sorpack/" + name);
    ::setenv("XDG_DATA_HOME", "relative/data", 1);
    // The XDG base directory rules have a relative path ignored, so the default below HOME
    // applies, just as for an empty or unset variable.
    EXPECT_EQ(TSampleServer::DefaultDatabasePath(sql), "/home/ivanova/.local/share/mub2sorpack/" + name);
    ::setenv("XDG_DATA_HOME", "", 1);
    EXPECT_EQ(TSampleServer::DefaultDatabasePath(sql), "/home/ivanova/.local/share/mub2sorpack/" + name);
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(TSampleServer::DefaultDatabasePath(sql), "/home/ivanova/.local/share/mub2sorpack/" + name);
    // Without HOME: the home folder of the user's account.
    ::unsetenv("HOME");
    const passwd* pw = ::getpwuid(::getuid());
    ASSERT_NE(pw, nullptr);
    EXPECT_EQ(TSampleServer::DefaultDatabasePath(sql),
              String(pw->pw_dir) + "/.local/share/mub2sorpack/" + name);
    // A folder without sample files names no fingerprint.
    ::setenv("XDG_DATA_HOME", "/srv/data/ivanova", 1);
    // With no files to take a fingerprint from, the name falls back to plain "sample.db"; the
    // folder is chosen as before.
    EXPECT_EQ(TSampleServer::DefaultDatabasePath(Folder.File("no-such-folder")),
              "/srv/data/ivanova/mub2sorpack/sample.db");
}

// ---------------------------------------------------------------------------------------------
// Dispatch and error answers

TEST_F(SampleDatabaseTest, RequestsGoToTheHandlerOfTheirElementAndAction) {
    // The handler holds a reference to this list and records what reaches it, so the list also
    // proves that refused requests did not get there.
    std::vector<String> seen;
    Server->RegisterHandler("ORG", "get_org_name", [&](const xml::TXMLElement& r, sample::TSampleDatabase&) {
        seen.push_back(r.XML());
        return String("<ORG CODE=\"901\"/>");
    });
    EXPECT_TRUE(Server->HasHandler("ORG", "get_org_name"));
    // This handler was not registered by the test: the server brings it along.
    EXPECT_TRUE(Server->HasHandler("DATASTORE", "fetch"));
    // Action names are case-sensitive; the request with GET_ORG_NAME below is refused for the same
    // reason.
    EXPECT_FALSE(Server->HasHandler("ORG", "GET_ORG_NAME"));
    EXPECT_EQ(ril::Servintf->ExecXML("<ORG action=\"get_org_name\" ORG_ID=\"1\"/>"), "<ORG CODE=\"901\"/>");
    EXPECT_EQ(seen, std::vector<String>{"<ORG action=\"get_org_name\" ORG_ID=\"1\"/>"});

    String message;
    EXPECT_EQ(ErrorCodeOf("<ORG action=\"get_org_caption\"/>", &message), sample::seUnknownRequest);
    EXPECT_THAT(message, HasSubstr("«get_org_caption»"));
    EXPECT_EQ(ErrorCodeOf("<ORG action=\"GET_ORG_NAME\"/>"), sample::seUnknownRequest);
    // The action is known, but for another element: a handler is found by the pair, not by the
    // action alone.
    EXPECT_EQ(ErrorCodeOf("<BUDGETLINE action=\"get_org_name\"/>", &message), sample::seUnknownRequest);
    EXPECT_THAT(message, HasSubstr("BUDGETLINE"));
    // Still the one call from above; the three refused requests added nothing.
    EXPECT_EQ(seen.size(), 1u);

    // A second handler for the same pair is refused with an assertion instead of replacing the
    // first, and this covers the server's own handlers too.
    EXPECT_THROW(Server->RegisterHandler("ORG", "get_org_name", SetParameter), rtl::EAssertionFailed);
    EXPECT_THROW(Server->RegisterHandler("DATASTORE", "fetch", SetParameter), rtl::EAssertionFailed);
}

TEST_F(SampleDatabaseTest, ErrorsOfHandlersAreAnsweredWithTheirCodes) {
    Server->RegisterHandler("TESTOBJECT", "fail_numbered",
                            [](const xml::TXMLElement&, sample::TSampleDatabase&) {
                                // ENError takes the message first and the code second, the reverse
                                // of ESampleServerError above. Its code is passed on as it is.
                                throw ril::ENError("Нет бюджетной строки", 2112);
                                return String();
                            });
    Server->RegisterHandler("TESTOBJECT", "fail_oddly",
                            [](const xml::TXMLElement&, sample::TSampleDatabase&) {
                                throw 42;  // not even an exception class
                                return String();
                            });
    String message;
    EXPECT_EQ(ErrorCodeOf("<TESTOBJECT action=\"fail_numbered\"/>", &message), 2112);
    EXPECT_EQ(message, "Нет бюджетной строки");
    EXPECT_EQ(ErrorCodeOf("<TESTOBJECT action=\"fail_oddly\"/>", &message), sample::seInternal);
    // A thrown int carries no text, so the test asks for some message without fixing its wording.
    EXPECT_FALSE(message.empty());
}

// A plain TEST without the fixture: ErrorAnswer and ParseResult are called as static functions and
// need no database.
TEST(SampleErrorAnswer, ReadsBackAsTheMessageAndCode) {
    // The zero character is added as a char, because inside a literal it would end the text when
    // converted to a String. XML cannot carry it, not even as a reference.
    const String message = String("Кавычки \" и <теги> & ") + '\0' + "ноль";
    try {
        ril::TServintf::ParseResult(TSampleServer::ErrorAnswer(2529, message));
        // Reached only when ParseResult returns normally, which would mean that the answer was not
        // recognized as an error.
        FAIL() << "no error raised";
    } catch (const ril::ENError& e) {
        EXPECT_EQ(e.Code(), 2529);
        // Quotes, angle brackets and the ampersand survive the round trip, while the zero
        // character is dropped: "& ", zero, "ноль" reads back as "& ноль".
        EXPECT_EQ(e.Message(), "Кавычки \" и <теги> & ноль");
    }
}

}  // namespace
