// The headless host: its standard scenario over a fresh sample database and over the same database
// again, the user's setting that the scenario toggles and puts back, the commands, the failures it
// reports with a message and a non-zero status, the process it leaves as it found it, and the
// console tables it prints.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "Mub2SorPack/core/Mub2Client_Params.h"
#include "Mub2SorPack/core/Mub2SorPack.h"
#include "SampleTestKit.h"
#include "mub2host/Commands.h"
#include "mub2host/Console.h"
#include "mub2host/HostSession.h"
#include "mub2host/Scenario.h"
#include "rilpack/Params.h"
#include "rilpack/Servintf.h"
#include "rtl/Currency.h"
#include "sorpack/ClientParams.h"
#include "sorpack/SysDM.h"
#include "testkit/FakeHost.h"
#include "testkit/PackageFixture.h"
#include "vcl/Dialogs.h"
#include "vcl/Forms.h"

namespace {

using rtl::String;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

struct TRun {
    int Status = -1;
    String Out;
    String Err;
};

using sampletest::RowsStartingWith;
using sampletest::Section;

class HostTest : public testing::Test {
protected:
    String DatabasePath() const { return Folder.File("sample.db"); }
    String SettingsPath() const { return Folder.File("settings.ini"); }

    // Runs the host with the arguments (and --db of the test's database unless NoDb) and checks
    // that it left the process as it found it.
    TRun Run(std::vector<String> Args, bool NoDb = false) {
        if (!NoDb) {
            Args.push_back("--db");
            Args.push_back(DatabasePath());
        }
        ril::IServerTransport* transport = ril::Servintf->Transport();
        ril::ISettingsStore* settings = &ril::SettingsStore();
        vcl::IUserInterface* ui = &vcl::UserInterface();
        const bool loaded = mub2::PackageInitialized();

        std::ostringstream out, err;
        mub2host::THostConfig base;
        base.SettingsFile = SettingsPath();
        TRun run;
        run.Status = mub2host::RunHost(Args, out, err, base);
        run.Out = out.str();
        run.Err = err.str();

        EXPECT_EQ(ril::Servintf->Transport(), transport);
        EXPECT_EQ(&ril::SettingsStore(), settings);
        EXPECT_EQ(&vcl::UserInterface(), ui);
        EXPECT_EQ(mub2::PackageInitialized(), loaded);
        if (!loaded) {
            EXPECT_EQ(sor::SysDM, nullptr);
            EXPECT_EQ(sor::ClientParams, nullptr);
            EXPECT_EQ(mub2::Mub2ClientParams, nullptr);
            EXPECT_EQ(vcl::Application, nullptr);
        }
        return run;
    }

    // Runs Work in a started session of the host over the test's database and settings file.
    void InSession(const std::function<void(mub2host::THostSession&)>& Work) {
        std::ostringstream console;
        mub2host::THostSession session(console);
        mub2host::THostConfig config;
        config.DatabasePath = DatabasePath();
        config.SettingsFile = SettingsPath();
        session.Start(config);
        Work(session);
        session.Shutdown();
    }
    void InSession(const std::function<void()>& Work) {
        InSession([&](mub2host::THostSession&) { Work(); });
    }
    // DisplayDotInCodes as the settings file holds it.
    bool StoredDisplayDots() {
        bool dots = false;
        InSession([&] { dots = mub2::Mub2ClientParams->DisplayDotInCodes(); });
        return dots;
    }

    sampletest::TempFolder Folder;
};

// ---------------------------------------------------------------------------------------------
// The standard scenario

TEST_F(HostTest, TheStandardScenarioShowsWhatThePackageLoadedFromAFreshDatabase) {
    const TRun run = Run({});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Err, "");

    const String session = Section(run.Out, "Session");
    EXPECT_THAT(session, HasSubstr(DatabasePath() + " (built now from the sample files)"));
    EXPECT_THAT(session, HasSubstr("Иванова Елена Петровна"));
    EXPECT_THAT(session, HasSubstr("Бюджет Заречного муниципального района"));
    EXPECT_THAT(session, HasSubstr("2026"));

    const String modules = Section(run.Out, "Data modules loaded through the cache manager");
    // Every store of each module was loaded.
    EXPECT_EQ(RowsStartingWith(modules, {"TMub2SysDM", "6", "6"}).size(), 1u) << modules;
    EXPECT_EQ(RowsStartingWith(modules, {"TExpenseDM", "39", "39"}).size(), 1u) << modules;

    const String types = Section(run.Out, "Code types");
    const struct {
        const char* Name;
        const char* Label;
        const char* Mask;
        const char* Positions;
    } expectedTypes[] = {
        {"KFSR", "КФСР", "99.99", "4"},
        {"KCSR", "КЦСР", "99.9.99.A9999", "10"},
        {"KVR", "КВР", "999", "3"},
        {"KES", "КОСГУ", "999", "3"},
        {"KADM", "КВСР", "999", "3"},
        {"KDR", "КДР", "99.999", "5"},
        {"GRANTINVESTMENT", "КСИ", "$AAAAAAAAAAAAAAAAAAAA", "20"},
    };
    for (const auto& t : expectedTypes) {
        const auto rows = RowsStartingWith(types, {t.Name, t.Label});
        ASSERT_EQ(rows.size(), 1u) << t.Name << "\n" << types;
        ASSERT_EQ(rows[0].size(), 6u) << t.Name;
        EXPECT_EQ(rows[0][3], t.Mask) << t.Name;
        EXPECT_EQ(rows[0][4], t.Positions) << t.Name;
        EXPECT_NE(rows[0][5], "0") << t.Name << " has no codes";
    }
    EXPECT_EQ(
        RowsStartingWith(Section(run.Out, "Names read as other code types"), {"KESR", "KES", "КОСГУ", "999"})
            .size(),
        1u);

    // Codes: as stored, as the registry keeps them, with dots and without.
    const String codes = Section(run.Out, "Formatted codes");
    EXPECT_THAT(codes, HasSubstr("DisplayDotInCodes (the user's client parameter): on"));
    EXPECT_EQ(RowsStartingWith(codes, {"KCSR", "01401L3040", "01.4.01.L3040", "01.4.01.L3040", "01401L3040"})
                  .size(),
              1u)
        << codes;
    EXPECT_EQ(
        RowsStartingWith(codes, {"KFSR", "0100", "01.00", "01.00", "0100", "Общегосударственные вопросы"})
            .size(),
        1u)
        << codes;
    EXPECT_EQ(RowsStartingWith(codes, {"KDR", "00000", "00.000", "00.000", "00000"}).size(), 1u) << codes;

    const String masks = Section(run.Out, "Budget-mask dictionary");
    EXPECT_EQ(RowsStartingWith(masks, {"9", "yes", "0123456789"}).size(), 1u) << masks;
    EXPECT_EQ(RowsStartingWith(masks, {"A", "no", "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"}).size(), 1u)
        << masks;

    const String params = Section(run.Out, "System parameters");
    EXPECT_EQ(RowsStartingWith(params, {"limdoc.controls.enabled", "yes", "1"}).size(), 1u) << params;
    EXPECT_EQ(RowsStartingWith(params, {"planning.online_mode.1", "no"}).size(), 1u) << params;
    const String rules = Section(run.Out, "What the system module makes of them");
    EXPECT_EQ(RowsStartingWith(rules, {"limit documents module", "on"}).size(), 1u) << rules;
    EXPECT_EQ(RowsStartingWith(rules, {"the user's domain and those above it", "2,1,0"}).size(), 1u) << rules;

    // The profiles, with their coordinates in profile order.
    const String profiles = Section(run.Out, "Profiles");
    EXPECT_EQ(
        RowsStartingWith(profiles, {"EXPENSE_LINE", "Бюджетная строка расходов", "ExpBudgetLineCoords", "11"})
            .size(),
        1u)
        << profiles;
    EXPECT_EQ(RowsStartingWith(profiles,
                               {"EXPENSE_KBK", "Код бюджетной классификации расходов", "ExpKBKCoords", "5"})
                  .size(),
              1u)
        << profiles;
    const String lineCoords = Section(run.Out, "Coordinates of the profile EXPENSE_LINE");
    EXPECT_EQ(
        RowsStartingWith(lineCoords, {"1", "ESTIMATE", "ESTIMATE_ID", "Бланк расходов", "2 reference", "40"})
            .size(),
        1u)
        << lineCoords;
    EXPECT_EQ(RowsStartingWith(lineCoords, {"4", "KCSR", "KCSR_CODE", "КЦСР", "1 code", "10"}).size(), 1u)
        << lineCoords;
    const String kbkCoords = Section(run.Out, "Coordinates of the profile EXPENSE_KBK");
    EXPECT_EQ(RowsStartingWith(kbkCoords, {"7", "KADMR", "KADMR_CODE", "КВСР", "1 code", "3"}).size(), 1u)
        << kbkCoords;
    EXPECT_TRUE(RowsStartingWith(kbkCoords, {"1", "ESTIMATE"}).empty()) << kbkCoords;

    // Budget lines: their profile keys (a line without a purposeful grant has no entry for it) and
    // the lookuper's texts of their coordinates, codes formatted by their code types.
    const String keys = Section(run.Out, "Budget lines and their profile keys");
    EXPECT_THAT(keys, HasSubstr("provider BUDGETLINE, budget 1: 14 lines"));
    EXPECT_EQ(RowsStartingWith(keys, {"5",
                                      "ESTIMATE_ID=2,RECIPIENT_ID=0,KFSR_CODE=0104,KCSR_CODE=9910000190,"
                                      "KVR_CODE=247,KESR_CODE=223,KADMR_CODE=901,KDF_CODE=000,KDE_CODE=101,"
                                      "KDR_CODE=01001"})
                  .size(),
              1u)
        << keys;
    const String texts = Section(run.Out, "Budget lines as the expense module's lookuper shows them");
    EXPECT_EQ(
        RowsStartingWith(texts, {"coordinate", "caption", "line 1", "line 5", "line 8", "line 14"}).size(),
        1u)
        << texts;
    EXPECT_EQ(RowsStartingWith(
                  texts, {"KCSR", "КЦСР", "99.1.00.00110", "99.1.00.00190", "99.4.00.10010", "99.3.00.60010"})
                  .size(),
              1u)
        << texts;
    EXPECT_EQ(RowsStartingWith(texts, {"KDR", "КДР", "01.001", "01.001", "01.001", "01.001"}).size(), 1u)
        << texts;
    EXPECT_EQ(RowsStartingWith(texts, {"KDE", "КДЭ", "000", "101", "000", "000"}).size(), 1u) << texts;
    // Without a host kernel the reference coordinates are not looked up, and the step says so.
    EXPECT_TRUE(RowsStartingWith(texts, {"ESTIMATE"}).empty()) << texts;
    EXPECT_THAT(texts,
                HasSubstr("Reference coordinates (ESTIMATE, RECIPIENT, PURPOSEFULGRANT) show captions of "
                          "the host's reference objects"));
    const String located = Section(run.Out, "A budget line located by its key");
    EXPECT_THAT(located, HasSubstr("key (EXPENSE_KBK, read from line 14 as XML): KFSR_CODE=1401,"
                                   "KCSR_CODE=9930060010,KVR_CODE=511,KESR_CODE=251,KADMR_CODE=902\n"));
    EXPECT_THAT(located, HasSubstr("LocateByKey: row 13 of 14, line 14\n"));
    EXPECT_EQ(RowsStartingWith(located, {"ID", "14"}).size(), 1u) << located;
    EXPECT_EQ(RowsStartingWith(located, {"Q4_AMT", "3250000"}).size(), 1u) << located;

    // A store and a data set given their coordinate fields by the KBK profile.
    const String shaped = Section(run.Out, "A lines store shaped by the profile EXPENSE_KBK");
    EXPECT_EQ(RowsStartingWith(shaped, {"KCSR_CODE", "text", "10", "yes"}).size(), 1u) << shaped;
    EXPECT_EQ(RowsStartingWith(shaped, {"KADMR_CODE", "text", "3", "yes"}).size(), 1u) << shaped;
    EXPECT_THAT(shaped, HasSubstr("opened: 14 lines of provider BUDGETLINE"));
    const String dataSet = Section(run.Out, "The lines data set's fields from the profile EXPENSE_KBK");
    EXPECT_EQ(RowsStartingWith(dataSet, {"KCSR_CODE", "data", "TWideStringField", "КЦСР", "9910000110",
                                         "9910000190", "9940010010", "9930060010"})
                  .size(),
              1u)
        << dataSet;
    EXPECT_EQ(RowsStartingWith(dataSet, {"KCSR_CODE_LU", "lookup", "TNKBKStringFieldEx", "КЦСР",
                                         "99.1.00.00110", "99.1.00.00190", "99.4.00.10010", "99.3.00.60010"})
                  .size(),
              1u)
        << dataSet;

    // Parents of the last line's codes, and group codes of a filter.
    const String parents = Section(run.Out, "Parent codes of a budget line's codes");
    EXPECT_EQ(RowsStartingWith(parents, {"KFSR_CODE", "99.99", "1401", "1401,1400", "14.01"}).size(), 1u)
        << parents;
    EXPECT_EQ(RowsStartingWith(parents, {"KDF_CODE", "999", "000", "---"}).size(), 1u) << parents;
    const String groups = Section(run.Out, "Group codes of a filter, mask 99.9.99.A9999");
    EXPECT_EQ(RowsStartingWith(groups, {"12.*.--.-----", "valid"}).size(), 1u) << groups;
    EXPECT_THAT(groups, HasSubstr("--.*.**.*****  Ошибка ввода: символ (-) недопустим перед символом (*)."));
    EXPECT_THAT(groups,
                HasSubstr("-2.1.12.12345  Ошибка ввода [-2]: цифра/буква недопустима с (*) или (-) в одной "
                          "группе маски"));

    // The year amount the expression adds up is the sum of the quarters shown beside it.
    const String amounts = Section(run.Out, "Year amounts calculated by an expression");
    const auto amountRows = RowsStartingWith(amounts, {});
    int lines = 0;
    for (const auto& cells : amountRows) {
        if (cells.size() != 7 || cells[0].find_first_not_of("0123456789") != String::npos) continue;
        ++lines;
        rtl::Currency sum;
        for (std::size_t q = 2; q <= 5; ++q) sum = sum + rtl::StrToCurr(cells[q]);
        EXPECT_EQ(rtl::StrToCurr(cells[6]), sum) << "line " << cells[0];
    }
    EXPECT_EQ(lines, 4) << amounts;
    EXPECT_EQ(RowsStartingWith(amounts, {"5", "01.04 99.1.00.00190 247 223 901", "310000", "150000", "120000",
                                         "280000", "860000"})
                  .size(),
              1u)
        << amounts;
    EXPECT_THAT(amounts, HasSubstr("months: Январь, Февраль, Март, "));

    // Budget-control masks: the limit-document checks count, as the sample's module is on.
    const String checks = Section(run.Out, "Budget-control checks switched off");
    EXPECT_THAT(checks, HasSubstr("the limit-documents module is on"));
    EXPECT_EQ(RowsStartingWith(checks, {"160", "06;08", "06;08"}).size(), 1u) << checks;
    EXPECT_EQ(RowsStartingWith(checks, {"2147500193", "06;08;15;32", "01;06;08;15;32"}).size(), 1u) << checks;
    EXPECT_EQ(RowsStartingWith(checks, {"01", "Кассовый прогноз по лимитам"}).size(), 1u) << checks;
    EXPECT_EQ(RowsStartingWith(checks, {"32", "Принятые обязательства по плану закупок"}).size(), 1u)
        << checks;

    // The server's refusals, as the package raises them.
    const String errors = Section(run.Out, "Requests the server refuses");
    EXPECT_EQ(RowsStartingWith(errors, {R"(<DATASTORE action="fetch" provider="KFSR")", "9001"}).size(), 1u)
        << errors;
    EXPECT_EQ(
        RowsStartingWith(errors, {R"(<DATASTORE action="fetch" provider="KFSR"><ROW/></DATASTORE>)", "9001"})
            .size(),
        1u)
        << errors;
    EXPECT_EQ(RowsStartingWith(errors, {R"(<DATASTORE action="drop" provider="KFSR"/>)", "9002"}).size(), 1u)
        << errors;
    EXPECT_THAT(errors,
                HasSubstr("9003  Неизвестный провайдер данных «NO_SUCH_PROVIDER» (DataStore \"st_Unknown\", "
                          "provider \"NO_SUCH_PROVIDER\")"));
}

TEST_F(HostTest, ASecondRunShowsTheSameDataWithoutRebuildingTheDatabaseAndResetRebuildsIt) {
    const TRun first = Run({});
    ASSERT_EQ(first.Status, 0) << first.Err;
    const TRun second = Run({});
    ASSERT_EQ(second.Status, 0) << second.Err;
    const TRun reset = Run({"--reset"});
    ASSERT_EQ(reset.Status, 0) << reset.Err;

    EXPECT_THAT(Section(second.Out, "Session"), HasSubstr(DatabasePath() + " (opened as it was)"));
    EXPECT_THAT(Section(reset.Out, "Session"),
                HasSubstr(DatabasePath() + " (built now from the sample files)"));
    // The session's user and budget, and everything after the session, are the same to the letter.
    for (const char* item : {"user", "budget", "fiscal year"})
        EXPECT_EQ(RowsStartingWith(Section(second.Out, "Session"), {item}),
                  RowsStartingWith(Section(first.Out, "Session"), {item}));
    const auto afterSession = [](const String& Text) {
        const std::size_t from = Text.find("\n== Data modules");
        return from == String::npos ? String() : Text.substr(from);
    };
    ASSERT_NE(afterSession(first.Out), "");
    EXPECT_EQ(afterSession(second.Out), afterSession(first.Out));
    EXPECT_EQ(afterSession(reset.Out), afterSession(first.Out));
}

TEST_F(HostTest, TheScenarioShowsCodesAsTheUserSetsDotsAndLeavesTheSettingAsItWas) {
    ASSERT_TRUE(StoredDisplayDots());  // the default
    InSession([] { mub2::Mub2ClientParams->SetDisplayDotInCodes(false); });
    ASSERT_FALSE(StoredDisplayDots());

    const TRun run = Run({"codetypes"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    const String codes = Section(run.Out, "Formatted codes");
    EXPECT_THAT(codes, HasSubstr("DisplayDotInCodes (the user's client parameter): off"));
    // The registry built its codes without dots; FormatCode still gives both forms.
    EXPECT_EQ(
        RowsStartingWith(codes, {"KCSR", "01401L3040", "01401L3040", "01.4.01.L3040", "01401L3040"}).size(),
        1u)
        << codes;
    EXPECT_EQ(RowsStartingWith(codes, {"KFSR", "0100", "0100", "01.00", "0100"}).size(), 1u) << codes;
    EXPECT_FALSE(StoredDisplayDots());
}

TEST_F(HostTest, WithAHostKernelTheBudgetLinesShowTheCaptionsOfTheHostsReferences) {
    const auto kernel = testkit::FakeKernel::Create();
    kernel->AddReferenceClass("ESTIMATE", [](testkit::FakeReference& r) {
        r.AddRow({{"ID", rtl::Variant("2")}, {"CAPTION", rtl::Variant("Смета администрации")}});
        r.AddRow({{"ID", rtl::Variant("5")}, {"CAPTION", rtl::Variant("Смета финансового управления")}});
    });
    kernel->AddReferenceClass("RECEIVER");
    kernel->AddReferenceClass("PURPOSEFULGRANT");
    std::ostringstream out;
    InSession([&](mub2host::THostSession& Session) {
        hostapi::LocalKernel = kernel;
        try {
            mub2host::WriteBudgetLines(Session, out);
        } catch (...) {
            hostapi::LocalKernel.reset();
            throw;
        }
        hostapi::LocalKernel.reset();
    });
    const String texts = Section(out.str(), "Budget lines as the expense module's lookuper shows them");
    EXPECT_EQ(
        RowsStartingWith(texts, {"ESTIMATE", "Бланк расходов", "Смета администрации", "Смета администрации",
                                 "Смета администрации", "Смета финансового управления"})
            .size(),
        1u)
        << texts;
    // The receiver 0 and the missing purposeful grant are no records of their references.
    EXPECT_EQ(RowsStartingWith(texts, {"RECIPIENT", "Получатель"}).size(), 1u) << texts;
    EXPECT_EQ(RowsStartingWith(texts, {"PURPOSEFULGRANT", "Код цели"}).size(), 1u) << texts;
    EXPECT_EQ(RowsStartingWith(texts, {"KFSR", "КФСР", "01.02"}).size(), 1u) << texts;
    EXPECT_THAT(texts, Not(HasSubstr("Reference coordinates")));
}

// ---------------------------------------------------------------------------------------------
// Commands

TEST_F(HostTest, CommandsShowTheirPartOnly) {
    const TRun types = Run({"codetypes"});
    ASSERT_EQ(types.Status, 0) << types.Err;
    EXPECT_NE(Section(types.Out, "Code types"), "");
    EXPECT_NE(Section(types.Out, "Formatted codes"), "");
    EXPECT_NE(Section(types.Out, "Budget-mask dictionary"), "");
    EXPECT_EQ(Section(types.Out, "System parameters"), "");
    EXPECT_EQ(Section(types.Out, "Requests the server refuses"), "");

    const TRun params = Run({"sysparams"});
    ASSERT_EQ(params.Status, 0) << params.Err;
    EXPECT_NE(Section(params.Out, "System parameters"), "");
    EXPECT_EQ(Section(params.Out, "Code types"), "");
}

TEST_F(HostTest, ARequestIsAnsweredWithTheServersAnswer) {
    const TRun run = Run({"request", R"(<DATASTORE action="fetch" provider="BUDGETMASK">)"
                                     R"(<PARAM name="BUDGET_ID" type="2" value="2"/>)"
                                     R"(<FIELD name="NAME"/><FIELD name="DICTIONARY"/></DATASTORE>)"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Err, "");
    EXPECT_THAT(run.Out, StartsWith(R"(<ROWS RECORD_COUNT="2">)"));
    EXPECT_THAT(run.Out, HasSubstr(R"(<ROW NAME="A" DICTIONARY="0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ")"));
}

TEST_F(HostTest, HelpListsTheCommandsAndRunsNothing) {
    const TRun run = Run({"--help"});
    EXPECT_EQ(run.Status, 0);
    for (const char* text : {"codetypes", "sysparams", "request XML", "--db PATH", "--reset"})
        EXPECT_THAT(run.Out, HasSubstr(text));
    EXPECT_FALSE(std::filesystem::exists(DatabasePath()));
    EXPECT_FALSE(std::filesystem::exists(SettingsPath()));
}

// ---------------------------------------------------------------------------------------------
// Failures

TEST_F(HostTest, FailuresEndWithAMessageAndANonZeroStatus) {
    {
        std::ofstream file(Folder.File("plain-file"));
        file << "not a folder";
    }
    const struct {
        std::vector<String> Args;
        bool NoDb;
        int Status;
        const char* Message;
    } cases[] = {
        {{"bogus"}, false, 2, "mub2host: unknown command 'bogus' (see mub2host --help)"},
        {{"request"}, false, 2, "mub2host: 'request' takes one argument, 0 given"},
        {{"codetypes", "KCSR"}, false, 2, "mub2host: 'codetypes' takes no argument, 1 given"},
        {{"--frob"}, false, 2, "mub2host: unknown option '--frob'"},
        {{"--db"}, true, 2, "mub2host: --db needs the path of a database file"},
        {{"--db", "--reset"}, true, 2, "mub2host: --db needs the path of a database file"},
        {{"-x"}, false, 2, "mub2host: unknown option '-x'"},
        {{"request", R"(<DATASTORE action="fetch" provider="NO_SUCH"/>)"},
         false,
         1,
         "mub2host: error 9003: Неизвестный провайдер данных «NO_SUCH»"},
        {{"request", "<TASK"}, false, 1, "mub2host: error 9001: "},
        {{"--db", Folder.File("plain-file") + "/sample.db"}, true, 1, "mub2host: the host could not start: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.Args));
        const TRun run = Run(c.Args, c.NoDb);
        EXPECT_EQ(run.Status, c.Status);
        EXPECT_THAT(run.Err, StartsWith(c.Message));
        EXPECT_EQ(run.Err.back(), '\n');
    }
}

TEST_F(HostTest, AHostThatCannotLoadThePackageLeavesTheLoadedOneAlone) {
    testkit::PackageScope package;  // the package is loaded already, over the test doubles
    const TRun run = Run({});
    EXPECT_EQ(run.Status, 1);
    EXPECT_THAT(run.Err,
                StartsWith("mub2host: the host could not start: Пакет Mub2SorPack уже инициализирован"));
    EXPECT_TRUE(mub2::PackageInitialized());
    EXPECT_EQ(ril::Servintf->Transport(), &package.Server());
    EXPECT_NE(vcl::Application, nullptr);
    package.Shutdown();
}

// ---------------------------------------------------------------------------------------------
// Console tables

TEST(ConsoleTable, ColumnsLineUpByCharactersNotBytes) {
    mub2host::TConsoleTable table({{"код"}, {"n", mub2host::caRight}, {"наименование", mub2host::caLeft, 8}});
    table.AddRow({"KFSR", "20", "Раздел, подраздел"});
    table.AddRow({"КЦСР", "7", "Статья\nцелевая"});
    table.AddRow({"K"});
    std::ostringstream out;
    table.Write(out);
    EXPECT_EQ(out.str(),
              "  код    n  наимено…\n"
              "  ----  --  --------\n"
              "  KFSR  20  Раздел,…\n"
              "  КЦСР   7  Статья …\n"
              "  K\n");
}

TEST(ConsoleTable, ATableWithoutRowsSaysSo) {
    mub2host::TConsoleTable table({{"name"}, {"value"}});
    std::ostringstream out;
    table.Write(out);
    EXPECT_EQ(out.str(), "  name  value\n  ----  -----\n  (none)\n");
    EXPECT_THROW(table.AddRow({"a", "b", "c"}), rtl::EAssertionFailed);
}

}  // namespace
