// The headless host: its standard scenario over a fresh sample database and over the same database
// again, the user's setting that the scenario only reads, the commands, the failures it reports with
// a message and a non-zero status, the process it leaves as it found it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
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
#include "sample_server/SampleProviders.h"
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

// The host is tested from outside, by calling its command line entry in this process and reading
// status, output and error text. HostTest::Run adds the test's database, passes the settings path
// through the base configuration and compares the process-wide services before and after.
// InSession works inside a started session instead, to prepare or read a user setting or to run a
// single step. Both use the same files in the fixture's folder, so what one call stores the next
// one finds. Sections of the output are cut out by heading and their tables compared by leading
// cells.
struct TRun {
    // Starts at -1, which is neither success nor one of the failure statuses 1 and 2 that the
    // tests expect.
    int Status = -1;
    String Out;
    String Err;
};

using sampletest::RowsStartingWith;
using sampletest::Section;
using sampletest::TableRows;

class HostTest : public testing::Test {
protected:
    // The database lies beside the config folder, not in it, so a test can make the config folder
    // read-only while the database stays writable.
    String DatabasePath() const { return Folder.File("sample.db"); }
    // The user's config folder holds only the settings file, as it does for a user.
    String ConfigFolder() const { return Folder.File("config"); }
    String SettingsPath() const { return Folder.File("config/settings.ini"); }

    // Runs the host with the arguments (and --db of the test's database unless NoDb) and checks
    // that it left the process as it found it.
    TRun Run(std::vector<String> Args, bool NoDb = false) {
        // NoDb is for tests that pass their own --db or check what happens when its value is
        // missing; an appended pair would change both.
        if (!NoDb) {
            Args.push_back("--db");
            Args.push_back(DatabasePath());
        }
        // The services are remembered by address before the run. The comparison below is one of
        // identity, so an equal but different object would count as a change.
        ril::IServerTransport* transport = ril::Servintf->Transport();
        ril::ISettingsStore* settings = &ril::SettingsStore();
        vcl::IUserInterface* ui = &vcl::UserInterface();
        const bool loaded = mub2::PackageInitialized();

        std::ostringstream out, err;
        mub2host::THostConfig base;
        // The settings path comes in through the base configuration, which keeps the run away from
        // the real user's settings.
        base.SettingsFile = SettingsPath();
        TRun run;
        run.Status = mub2host::RunHost(Args, out, err, base);
        run.Out = out.str();
        run.Err = err.str();

        EXPECT_EQ(ril::Servintf->Transport(), transport);
        EXPECT_EQ(&ril::SettingsStore(), settings);
        EXPECT_EQ(&vcl::UserInterface(), ui);
        EXPECT_EQ(mub2::PackageInitialized(), loaded);
        // These globals must be null only if the package was not loaded beforehand. A test that
        // loads it itself still has them set after the run, and the null checks are skipped.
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
        // The session writes its own messages to a stream that nobody reads; a test that wants
        // output passes its own stream to the step.
        mub2host::THostSession session(console);
        mub2host::THostConfig config;
        config.DatabasePath = DatabasePath();
        config.SettingsFile = SettingsPath();
        session.Start(config);
        Work(session);
        session.Shutdown();
    }
    // A lambda without parameters converts only to this type and one taking the session only to
    // the other, so the two overloads never compete.
    void InSession(const std::function<void()>& Work) {
        InSession([&](mub2host::THostSession&) { Work(); });
    }
    // DisplayDotInCodes as the settings file holds it.
    bool StoredDisplayDots() {
        bool dots = false;
        // A new session is started for the question, so the answer comes from the settings file
        // and not from a value that an earlier session kept in memory.
        InSession([&] { dots = mub2::Mub2ClientParams->DisplayDotInCodes(); });
        return dots;
    }

    // One folder for each test: runs within a test share the database and settings, runs of
    // different tests do not.
    sampletest::TempFolder Folder;
};

// ---------------------------------------------------------------------------------------------
// The standard scenario

TEST_F(HostTest, TheStandardScenarioShowsWhatThePackageLoadedFromAFreshDatabase) {
    const TRun run = Run({});
    // The test stops here on failure, since all the checks below would only repeat that their
    // sections are missing.
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Err, "");

    const String session = Section(run.Out, "Сеанс");
    EXPECT_THAT(session, HasSubstr("построена сейчас из файлов примера"));
    EXPECT_THAT(session, HasSubstr("Иванова Елена Петровна"));
    EXPECT_THAT(session, HasSubstr("Бюджет Заречного муниципального района"));
    EXPECT_THAT(session, HasSubstr("2026"));

    const String modules = Section(run.Out, "Модули данных, загруженные менеджером кэша");
    // Every store of each module was loaded.
    EXPECT_EQ(RowsStartingWith(modules, {"TMub2SysDM", "6", "6"}).size(), 1u) << modules;
    EXPECT_EQ(RowsStartingWith(modules, {"TExpenseDM", "39", "39"}).size(), 1u) << modules;

    const String types = Section(run.Out, "Типы кодов");
    const struct {
        const char* Name;
        const char* Label;
        const char* Mask;
        // Positions count the characters of a code without the dots of its mask: 99.9.99.A9999
        // gives 2 + 1 + 2 + 5 = 10.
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
        // Only name and label select the row; mask and positions are compared one by one, so a
        // failure shows which cell differs.
        const auto rows = RowsStartingWith(types, {t.Name, t.Label});
        ASSERT_EQ(rows.size(), 1u) << t.Name << "\n" << types;
        // Checked with ASSERT because cells 3 to 5 are read by index right after.
        ASSERT_EQ(rows[0].size(), 6u) << t.Name;
        EXPECT_EQ(rows[0][3], t.Mask) << t.Name;
        EXPECT_EQ(rows[0][4], t.Positions) << t.Name;
        // The number of codes depends on the sample's data, so it is only required not to be zero.
        EXPECT_NE(rows[0][5], "0") << t.Name << " has no codes";
    }
    // KESR is no type of its own here: it is read as KES and shows the label and mask of that
    // type.
    EXPECT_EQ(RowsStartingWith(Section(run.Out, "Имена, которые читаются как другие типы кодов"),
                               {"KESR", "KES", "КОСГУ", "999"})
                  .size(),
              1u);

    // Codes: as stored, as the registry keeps them, with dots and without.
    const String codes = Section(run.Out, "Коды в отформатированном виде");
    EXPECT_THAT(codes, HasSubstr("DisplayDotInCodes (параметр клиента пользователя): вкл."));
    EXPECT_THAT(codes, HasSubstr("  KCSR (маска 99.9.99.A9999): в реестре — вид «с точками»\n"));
    // The mask cuts the stored ten characters into groups of 2, 1, 2 and 5: 01, 4, 01 and L3040.
    EXPECT_EQ(RowsStartingWith(codes, {"01401L3040", "01.4.01.L3040", "01401L3040"}).size(), 1u) << codes;
    EXPECT_EQ(RowsStartingWith(codes, {"0100", "01.00", "0100", "Общегосударственные вопросы"}).size(), 1u)
        << codes;
    // A code of zeros is formatted like any other in this table and keeps its digits.
    EXPECT_EQ(RowsStartingWith(codes, {"00000", "00.000", "00000"}).size(), 1u) << codes;

    const String masks = Section(run.Out, "Словарь масок бюджета");
    EXPECT_EQ(RowsStartingWith(masks, {"9", "да", "0123456789"}).size(), 1u) << masks;
    // A mask letter A accepts digits as well as letters, which is why 9930060010 fits
    // 99.9.99.A9999.
    EXPECT_EQ(RowsStartingWith(masks, {"A", "нет", "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"}).size(), 1u)
        << masks;

    const String params = Section(run.Out, "Системные параметры");
    EXPECT_EQ(RowsStartingWith(params, {"limdoc.controls.enabled", "да", "1"}).size(), 1u) << params;
    // A missing parameter keeps its row, with "нет" and a dash, so it cannot be confused with one
    // that is set to an empty or zero value.
    EXPECT_EQ(RowsStartingWith(params, {"planning.online_mode.1", "нет", "—"}).size(), 1u) << params;
    const String rules = Section(run.Out, "Что из них выводит системный модуль");
    EXPECT_EQ(RowsStartingWith(rules, {"модуль лимитных документов", "вкл."}).size(), 1u) << rules;
    // The user's own domain comes first, followed by the domains above it up to 0.
    EXPECT_EQ(RowsStartingWith(rules, {"домен пользователя и домены над ним", "2,1,0"}).size(), 1u) << rules;

    // The profiles, with their coordinates in profile order.
    const String profiles = Section(run.Out, "Профили");
    EXPECT_EQ(
        RowsStartingWith(profiles, {"EXPENSE_LINE", "Бюджетная строка расходов", "ExpBudgetLineCoords", "11"})
            .size(),
        1u)
        << profiles;
    EXPECT_EQ(RowsStartingWith(profiles,
                               {"EXPENSE_KBK", "Код бюджетной классификации расходов", "ExpKBKCoords", "10"})
                  .size(),
              1u)
        << profiles;
    const String lineCoords = Section(run.Out, "Координаты профиля EXPENSE_LINE");
    // The cells are the place in the profile, the coordinate, its field, its caption, the kind and
    // the width. The numbers 1 and 2 before the kind tell a code from a reference.
    EXPECT_EQ(
        RowsStartingWith(lineCoords, {"1", "ESTIMATE", "ESTIMATE_ID", "Бланк расходов", "2 справочник", "40"})
            .size(),
        1u)
        << lineCoords;
    EXPECT_EQ(RowsStartingWith(lineCoords, {"4", "KCSR", "KCSR_CODE", "КЦСР", "1 код", "10"}).size(), 1u)
        << lineCoords;
    const String kbkCoords = Section(run.Out, "Координаты профиля EXPENSE_KBK");
    // The KBK profile names KOSGU and the administrator KES and KADM over the line's fields.
    EXPECT_EQ(RowsStartingWith(kbkCoords, {"5", "KADM", "KADMR_CODE", "КВСР", "1 код", "3"}).size(), 1u)
        << kbkCoords;
    EXPECT_EQ(RowsStartingWith(kbkCoords, {"9", "FSR", "FSR_ID", "КВФО", "2 справочник", "20"}).size(), 1u)
        << kbkCoords;
    // The estimate opens the line profile but is no part of the classification, so the shorter
    // profile must not have it.
    EXPECT_TRUE(RowsStartingWith(kbkCoords, {"1", "ESTIMATE"}).empty()) << kbkCoords;

    // Budget lines: their profile keys (a line without a purposeful grant has no entry for it) and
    // the lookuper's texts of their coordinates, codes formatted by their code types.
    const String keys = Section(run.Out, "Бюджетные строки и их ключи профиля");
    EXPECT_THAT(keys, HasSubstr("провайдер BUDGETLINE, бюджет 1: строк 14"));
    // Zero and absent are different in a key: RECIPIENT_ID=0 is written out, while the purposeful
    // grant that this line lacks has no entry.
    EXPECT_EQ(RowsStartingWith(keys, {"5",
                                      "ESTIMATE_ID=2,RECIPIENT_ID=0,KFSR_CODE=0104,KCSR_CODE=9910000190,"
                                      "KVR_CODE=247,KESR_CODE=223,KADMR_CODE=901,KDF_CODE=000,KDE_CODE=101,"
                                      "KDR_CODE=01001"})
                  .size(),
              1u)
        << keys;
    const String texts = Section(run.Out, "Бюджетные строки, как их показывает подстановщик модуля расходов");
    EXPECT_THAT(
        texts, testing::ContainsRegex("координата +наименование +строка 1 +строка 5 +строка 8 +строка 14\n"));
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
    EXPECT_THAT(texts, HasSubstr("Справочные координаты (ESTIMATE, RECIPIENT, PURPOSEFULGRANT) показывают "
                                 "наименования объектов\n  справочников хоста"));
    const String located = Section(run.Out, "Бюджетная строка, найденная по ключу");
    // The line breaks inside the expected text are the console's wrapping of a long key and belong
    // to the comparison.
    EXPECT_THAT(located,
                HasSubstr("ключ (EXPENSE_KBK, прочитан из строки 14 как XML): KFSR_CODE=1401,"
                          "KCSR_CODE=9930060010,\n  KVR_CODE=511,KESR_CODE=251,KADMR_CODE=902,KDF_CODE=000,"
                          "KDE_CODE=000,KDR_CODE=01001\n"));
    EXPECT_THAT(located, HasSubstr("LocateByKey: строка хранилища 13 из 14 — бюджетная строка 14\n"));
    // The surprising value has its note.
    EXPECT_THAT(located, HasSubstr("Примечание: LocateByKey называет строку хранилища, считая с нуля"));
    // The record shown is the one with ID 14, which confirms that store row 13, counted from zero,
    // is the right line.
    EXPECT_EQ(RowsStartingWith(located, {"ID", "14"}).size(), 1u) << located;
    // Thousands are separated by a no-break space, U+00A0, so an ordinary blank in the expected
    // text would not match.
    EXPECT_EQ(RowsStartingWith(located, {"Q4_AMT", "3\u00A0250\u00A0000,00"}).size(), 1u) << located;
    EXPECT_EQ(RowsStartingWith(located, {"PURPOSEFULGRANT_ID", "—"}).size(), 1u) << located;

    // A store and a data set given their coordinate fields by the KBK profile.
    const String shaped = Section(run.Out, "Хранилище строк, поля которого дал профиль EXPENSE_KBK");
    EXPECT_EQ(RowsStartingWith(shaped, {"KCSR_CODE", "текст", "10", "да"}).size(), 1u) << shaped;
    EXPECT_EQ(RowsStartingWith(shaped, {"KADMR_CODE", "текст", "3", "да"}).size(), 1u) << shaped;
    // An amount has no length, so the size cell holds a dash where the text fields show the width
    // from their coordinate.
    EXPECT_EQ(RowsStartingWith(shaped, {"Q1_AMT", "сумма", "—", "да"}).size(), 1u) << shaped;
    // Required in the fetch though no line has a value there: the server sends it empty.
    EXPECT_EQ(RowsStartingWith(shaped, {"FSR_ID", "целое 64 бит", "—", "да"}).size(), 1u) << shaped;
    EXPECT_THAT(shaped, HasSubstr("открыто: строк 14 провайдера BUDGETLINE"));
    const String dataSet = Section(run.Out, "Поля набора данных строк из профиля EXPENSE_KBK");
    EXPECT_EQ(RowsStartingWith(dataSet, {"KCSR_CODE", "данные", "TWideStringField", "КЦСР", "—"}).size(), 1u)
        << dataSet;
    // Each code has two fields: the one that holds the stored text and a lookup field ending in
    // _LU that shows it formatted. The next section compares both for the same lines.
    EXPECT_EQ(RowsStartingWith(dataSet, {"KCSR_CODE_LU", "подстановка", "TNKBKStringFieldEx", "КЦСР"}).size(),
              1u)
        << dataSet;
    const String shown = Section(run.Out, "Что показывают поля набора данных строк");
    EXPECT_EQ(
        RowsStartingWith(shown, {"KCSR_CODE", "9910000110", "9910000190", "9940010010", "9930060010"}).size(),
        1u)
        << shown;
    EXPECT_EQ(RowsStartingWith(
                  shown, {"KCSR_CODE_LU", "99.1.00.00110", "99.1.00.00190", "99.4.00.10010", "99.3.00.60010"})
                  .size(),
              1u)
        << shown;

    // Parents of the last line's codes, and group codes of a filter.
    const String parents = Section(run.Out, "Родительские коды кодов бюджетной строки");
    // The code itself stands first, then the code with its last group zeroed: 1401, then 1400.
    EXPECT_EQ(RowsStartingWith(parents, {"KFSR_CODE", "99.99", "1401", "1401,1400", "14.01"}).size(), 1u)
        << parents;
    // Parents are made by zeroing the groups from some point on. For 99.3.00.60010 that gives
    // 9900000000, then 9930000000, and again 9930000000, because the third group is already 00.
    EXPECT_EQ(RowsStartingWith(parents, {"KCSR_CODE", "99.9.99.A9999", "9930060010",
                                         "9930060010,9900000000,9930000000,9930000000", "99.3.00.60010"})
                  .size(),
              1u)
        << parents;
    // A code of zeros has no parents, and its formatted form here is made of dashes.
    EXPECT_EQ(RowsStartingWith(parents, {"KDF_CODE", "999", "000", "—", "---"}).size(), 1u) << parents;
    // The repeated parent has its note.
    EXPECT_THAT(parents, HasSubstr("Примечание: родитель повторяется, когда группа кода нулевая"));
    const String groups = Section(run.Out, "Групповые коды фильтра, маска 99.9.99.A9999");
    EXPECT_EQ(RowsStartingWith(groups, {"12.*.--.-----", "допустим"}).size(), 1u) << groups;
    // A dash may not stand before a star, so this group code is refused, while 12.*.--.----- with
    // the star first is accepted.
    EXPECT_EQ(
        RowsStartingWith(groups, {"--.*.**.*****", "Ошибка ввода: символ (-) недопустим перед символом (*)."})
            .size(),
        1u)
        << groups;
    // Within one group of the mask, digits cannot be mixed with a star or a dash; the message
    // quotes the offending group, -2.
    EXPECT_EQ(RowsStartingWith(groups, {"-2.1.12.12345",
                                        "Ошибка ввода [-2]: цифра/буква недопустима с (*) или (-) в "
                                        "одной группе маски"})
                  .size(),
              1u)
        << groups;

    // The year amount the expression adds up is the sum of the quarters shown beside it, all
    // amounts with grouped thousands and two decimals.
    const String amounts = Section(run.Out, "Годовые суммы, вычисленные выражением");
    // Checks the format, then removes the no-break spaces and turns the comma into a point, the
    // form that StrToCurr is given here. Thus 310 000,00 is read as 310000.00.
    const auto amountOf = [](const String& Text) {
        EXPECT_THAT(Text, testing::MatchesRegex("[0-9]{1,3}(\u00A0[0-9]{3})*,[0-9]{2}")) << Text;
        return rtl::StrToCurr(rtl::StringReplace(rtl::StringReplace(Text, "\u00A0", "", {rtl::rfReplaceAll}),
                                                 ",", ".", {rtl::rfReplaceAll}));
    };
    int lines = 0;
    for (const auto& cells : TableRows(amounts)) {
        // Keeps the rows of budget lines and skips headings and other rows. The test for an empty
        // cell is needed because find_first_not_of also answers npos for empty text, which would
        // pass as a number.
        if (cells.size() != 7 || cells[0].empty() || cells[0].find_first_not_of("0123456789") != String::npos)
            continue;
        ++lines;
        rtl::Currency sum;
        for (std::size_t q = 2; q <= 5; ++q) sum = sum + amountOf(cells[q]);
        EXPECT_EQ(amountOf(cells[6]), sum) << "line " << cells[0];
    }
    // Guards the loop: had the filter matched no row, the sums above would have passed without
    // checking anything.
    EXPECT_EQ(lines, 4) << amounts;
    EXPECT_EQ(RowsStartingWith(amounts,
                               {"5", "01.04 99.1.00.00190 247 223 901 000 101 01.001", "310\u00A0000,00",
                                "150\u00A0000,00", "120\u00A0000,00", "280\u00A0000,00", "860\u00A0000,00"})
                  .size(),
              1u)
        << amounts;
    EXPECT_THAT(amounts, HasSubstr("Справочные координаты классификации (FSR, PURPOSEFULGRANT) показывают"));
    EXPECT_THAT(amounts, HasSubstr("месяцы: Январь, Февраль, Март, "));

    // Budget-control masks: the limit-document checks count, as the sample's module is on.
    const String checks = Section(run.Out, "Отключённые проверки бюджетного контроля");
    EXPECT_THAT(checks, HasSubstr("модуль лимитных документов вкл."));
    // A mask of 0 switches nothing off, and both lists show a dash.
    EXPECT_EQ(RowsStartingWith(checks, {"0", "—", "—"}).size(), 1u) << checks;
    // Bit n - 1 of the mask stands for check n: 160 = 32 + 128 has bits 5 and 7 set, which are
    // checks 06 and 08.
    EXPECT_EQ(RowsStartingWith(checks, {"160", "06;08", "06;08"}).size(), 1u) << checks;
    // 2147500193 = 2147483648 + 16384 + 128 + 32 + 1, that is bits 31, 14, 7, 5 and 0. The last
    // cell lists all five checks, the one before it leaves out 01. The highest bit also shows that
    // the mask is not taken for a negative number.
    EXPECT_EQ(RowsStartingWith(checks, {"2147500193", "06;08;15;32", "01;06;08;15;32"}).size(), 1u) << checks;
    EXPECT_EQ(RowsStartingWith(checks, {"01", "Кассовый прогноз по лимитам"}).size(), 1u) << checks;
    EXPECT_EQ(RowsStartingWith(checks, {"32", "Принятые обязательства по плану закупок"}).size(), 1u)
        << checks;

    // The server's refusals, as the package raises them.
    const String errors = Section(run.Out, "Запросы, которые сервер отклоняет");
    // An element that is never closed and a fetch with a row in it both give 9001, an unknown
    // action gives 9002 and an unknown provider 9003.
    EXPECT_EQ(RowsStartingWith(errors, {"9001", R"(<DATASTORE action="fetch" provider="KFSR")"}).size(), 1u)
        << errors;
    EXPECT_EQ(
        RowsStartingWith(errors, {"9001", R"(<DATASTORE action="fetch" provider="KFSR"><ROW/></DATASTORE>)"})
            .size(),
        1u)
        << errors;
    EXPECT_EQ(RowsStartingWith(errors, {"9002", R"(<DATASTORE action="drop" provider="KFSR"/>)"}).size(), 1u)
        << errors;
    // The message carries the name of the store and of the provider after the server's text, so a
    // failed load can be traced to its store.
    EXPECT_EQ(RowsStartingWith(errors,
                               {"9003", "выборка хранилища st_Unknown, провайдер NO_SUCH_PROVIDER",
                                "Неизвестный провайдер данных «NO_SUCH_PROVIDER» (DataStore \"st_Unknown\", "
                                "provider \"NO_SUCH_PROVIDER\")"})
                  .size(),
              1u)
        << errors;
}

TEST_F(HostTest, ASecondRunShowsTheSameDataWithoutRebuildingTheDatabaseAndResetRebuildsIt) {
    // The order of the three runs matters: the first builds the database in the empty folder, the
    // second finds it there, and the third rebuilds it on request.
    const TRun first = Run({});
    ASSERT_EQ(first.Status, 0) << first.Err;
    const TRun second = Run({});
    ASSERT_EQ(second.Status, 0) << second.Err;
    const TRun reset = Run({"--reset"});
    ASSERT_EQ(reset.Status, 0) << reset.Err;

    EXPECT_EQ(RowsStartingWith(Section(second.Out, "Сеанс"), {"её состояние", "открыта как была"}).size(),
              1u);
    EXPECT_EQ(
        RowsStartingWith(Section(reset.Out, "Сеанс"), {"её состояние", "построена сейчас из файлов примера"})
            .size(),
        1u);
    // The session's user and budget, and everything after the session, are the same to the letter.
    for (const char* item : {"пользователь", "бюджет", "финансовый год"})
        EXPECT_EQ(RowsStartingWith(Section(second.Out, "Сеанс"), {item}),
                  RowsStartingWith(Section(first.Out, "Сеанс"), {item}));
    // Cuts the output at the first heading after the session. The session itself must differ,
    // since it tells whether the database was built or opened.
    const auto afterSession = [](const String& Text) {
        const std::size_t from = Text.find("\n== Модули данных");
        return from == String::npos ? String() : Text.substr(from);
    };
    // Without this check, a renamed heading would give empty text on both sides, and the
    // comparisons below would pass.
    ASSERT_NE(afterSession(first.Out), "");
    EXPECT_EQ(afterSession(second.Out), afterSession(first.Out));
    EXPECT_EQ(afterSession(reset.Out), afterSession(first.Out));
}

TEST_F(HostTest, EveryLineFitsTheConsoleAndEverySectionSpeaksRussian) {
    for (const std::vector<String>& args :
         {std::vector<String>{}, {"codetypes"}, {"sysparams"}, {"providers"}, {"--help"}}) {
        SCOPED_TRACE(testing::PrintToString(args));
        const TRun run = Run(args);
        ASSERT_EQ(run.Status, 0) << run.Err;
        std::istringstream in(run.Out);
        String line;
        int headings = 0;
        while (std::getline(in, line)) {
            EXPECT_LE(rtl::Length(line), mub2host::cConsoleWidth) << line;
            // Padding of the last table column would show up here, as the trimmed line must equal
            // the line.
            EXPECT_EQ(rtl::TrimRight(line), line) << "a line ends in blanks: " << line;
            // Only headings are tested for Cyrillic letters. Other lines may consist of codes,
            // field names or numbers alone.
            if (!rtl::StartsStr("== ", line)) continue;
            ++headings;
            EXPECT_THAT(line, testing::ContainsRegex("[А-Яа-яЁё]")) << line;
        }
        // Help is not made of sections, so it is let off; for the other commands a count of zero
        // would mean that the heading check never ran.
        if (args.empty() || args[0] != "--help") {
            EXPECT_GT(headings, 0);
        }
        // Some of the words carry a blank or a line end, so that they match as separate words and
        // not as parts of longer ones.
        for (const char* english : {" yes", " no\n", " on\n", " off\n", "(none)", "line ", " lines"})
            EXPECT_THAT(run.Out, Not(HasSubstr(english)));
    }
}

TEST_F(HostTest, TheScenarioShowsBothFormsOfCodesWithoutWritingTheSetting) {
    ASSERT_TRUE(StoredDisplayDots());  // the default
    // The setting is changed in a session that ends at once, and the next line reads it back in
    // another one. This proves that the file holds it before the host runs.
    InSession([] { mub2::Mub2ClientParams->SetDisplayDotInCodes(false); });
    ASSERT_FALSE(StoredDisplayDots());

    const TRun run = Run({"codetypes"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    const String codes = Section(run.Out, "Коды в отформатированном виде");
    EXPECT_THAT(codes, HasSubstr("DisplayDotInCodes (параметр клиента пользователя): выкл."));
    // The registry built its codes without dots; FormatCode's two forms are both shown.
    EXPECT_THAT(codes, HasSubstr("  KCSR (маска 99.9.99.A9999): в реестре — вид «без точек»\n"));
    // The same row is expected as with the setting on, because the table prints both forms
    // whatever the setting says.
    EXPECT_EQ(RowsStartingWith(codes, {"01401L3040", "01.4.01.L3040", "01401L3040"}).size(), 1u) << codes;
    EXPECT_THAT(codes, HasSubstr("  KFSR (маска 99.99): в реестре — вид «без точек»\n"));
    // Read after the run: switching between the two forms for display must not leave its trace in
    // the user's file.
    EXPECT_FALSE(StoredDisplayDots());
}

// The file's identity and text, to tell whether anything wrote it.
struct TFileState {
    // The inode changes when a file is replaced by a new one under the same name, the time when it
    // is written in place. Together with the text they catch a rewrite with equal content too.
    ino_t Inode = 0;
    timespec Modified{};
    String Text;
    // Written out because timespec is a C structure without a comparison of its own.
    bool operator==(const TFileState& Other) const {
        return Inode == Other.Inode && Modified.tv_sec == Other.Modified.tv_sec &&
               Modified.tv_nsec == Other.Modified.tv_nsec && Text == Other.Text;
    }
};
// A missing file is reported as a failure with its path. The text is read in binary mode, so not a
// byte is translated before the comparison.
TFileState StateOf(const String& Path) {
    struct stat st {};
    EXPECT_EQ(::stat(Path.c_str(), &st), 0) << Path;
    std::ifstream in(Path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return {st.st_ino, st.st_mtim, text.str()};
}
std::vector<String> FilesOf(const String& Folder) {
    std::vector<String> names;
    for (const auto& e : std::filesystem::directory_iterator(Folder))
        names.push_back(e.path().filename().string());
    // A directory is listed in no particular order, so the names are sorted to make two listings
    // comparable.
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(HostTest, EveryCommandRunsWithAReadOnlyConfigFolderAndWritesNoSetting) {
    // The user's settings: dots off, and a comment that a write would have to keep.
    InSession([] { mub2::Mub2ClientParams->SetDisplayDotInCodes(false); });
    const String config = ConfigFolder();
    // Taken before the modes are changed. Changing the mode alters neither the inode, the
    // modification time nor the text, so the states stay comparable.
    const TFileState before = StateOf(SettingsPath());
    const std::vector<String> files = FilesOf(config);
    // Mode 0500 lets the owner list and enter the folder but not create, rename or delete in it,
    // which would stop a write through a temporary file. The mode is put back at the end so that
    // the folder can be removed.
    ASSERT_EQ(::chmod(config.c_str(), 0500), 0);
    // The file gets its own mode because a read-only folder does not prevent writing to a file
    // that is already in it. Root is not held by these modes, so the comparisons in the loop are
    // still needed.
    ASSERT_EQ(::chmod(SettingsPath().c_str(), 0400), 0);
    for (const std::vector<String>& args :
         {std::vector<String>{}, {"codetypes"}, {"sysparams"}, {"providers"}, {"--help"}}) {
        SCOPED_TRACE(testing::PrintToString(args));
        const TRun run = Run(args);
        EXPECT_EQ(run.Status, 0) << run.Err;
        EXPECT_EQ(run.Err, "");
        EXPECT_TRUE(StateOf(SettingsPath()) == before) << "the settings file was written";
        // A lock or temporary file left beside the settings would show up as an additional name.
        EXPECT_EQ(FilesOf(config), files);
    }
    ::chmod(config.c_str(), 0700);
}

TEST_F(HostTest, ASettingsFileAsAPersonWroteItIsReadAndItsUnreadableLinesAreNamed) {
    // No session has run yet in this test, so the folder has to be made before the file can be
    // written.
    std::filesystem::create_directories(ConfigFolder());
    {
        // The inner block closes the stream, so the text is on disk before its state is taken and
        // the host reads it.
        std::ofstream file(SettingsPath());
        file << "; мои настройки\n"
                "[Software\\Mub2SorPack\\ClientParams]\n"
                "DisplayDotInCodes = 0\n"
                "это не настройка\n";
    }
    const TFileState before = StateOf(SettingsPath());
    const TRun run = Run({"codetypes"});
    // An unreadable line is a warning: the run still succeeds, and the setting above that line
    // takes effect.
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_THAT(Section(run.Out, "Коды в отформатированном виде"),
                HasSubstr("DisplayDotInCodes (параметр клиента пользователя): выкл."));
    // The whole error text is compared, so the comment and the spaced setting must have caused no
    // warning of their own.
    EXPECT_EQ(run.Err, "mub2host: предупреждение: файл настроек «" + SettingsPath() +
                           "», строка 4: «это не настройка» не прочитана (нет знака «=» между именем и "
                           "значением); строка оставлена в файле как есть\n");
    EXPECT_TRUE(StateOf(SettingsPath()) == before);
}

TEST_F(HostTest, WithAHostKernelTheBudgetLinesShowTheCaptionsOfTheHostsReferences) {
    const auto kernel = testkit::FakeKernel::Create();
    kernel->AddReferenceClass("ESTIMATE", [](testkit::FakeReference& r) {
        r.AddRow({{"ID", rtl::Variant("2")}, {"CAPTION", rtl::Variant("Смета администрации")}});
        r.AddRow({{"ID", rtl::Variant("5")}, {"CAPTION", rtl::Variant("Смета финансового управления")}});
    });
    // Registered without rows: the reference can be opened, but no record is found in it, and the
    // cell shows a dash.
    kernel->AddReferenceClass("RECEIVER");
    kernel->AddReferenceClass("PURPOSEFULGRANT");
    std::ostringstream out;
    InSession([&](mub2host::THostSession& Session) {
        // The kernel is a process-wide pointer, set only once the session has started and cleared
        // again before it shuts down.
        hostapi::LocalKernel = kernel;
        // Whatever the step throws, the pointer is cleared before the exception goes on, otherwise
        // later tests would run with this test's kernel.
        try {
            mub2host::WriteBudgetLines(Session, out);
        } catch (...) {
            hostapi::LocalKernel.reset();
            throw;
        }
        hostapi::LocalKernel.reset();
    });
    const String texts =
        Section(out.str(), "Бюджетные строки, как их показывает подстановщик модуля расходов");
    EXPECT_EQ(
        RowsStartingWith(texts, {"ESTIMATE", "Бланк расходов", "Смета администрации", "Смета администрации",
                                 "Смета администрации", "Смета финансового управления"})
            .size(),
        1u)
        << texts;
    // The receiver 0 and the missing purposeful grant are no records of their references.
    EXPECT_EQ(RowsStartingWith(texts, {"RECIPIENT", "Получатель", "—"}).size(), 1u) << texts;
    EXPECT_EQ(RowsStartingWith(texts, {"PURPOSEFULGRANT", "Код цели", "—"}).size(), 1u) << texts;
    EXPECT_EQ(RowsStartingWith(texts, {"KFSR", "КФСР", "01.02"}).size(), 1u) << texts;
    // The note explains why reference rows are missing. Here they are shown, so it must not be
    // printed.
    EXPECT_THAT(texts, Not(HasSubstr("Справочные координаты")));
}

// ---------------------------------------------------------------------------------------------
// Commands

TEST_F(HostTest, CommandsShowTheirPartOnly) {
    const TRun types = Run({"codetypes"});
    ASSERT_EQ(types.Status, 0) << types.Err;
    // Section gives empty text for a heading that is not in the output, so "not empty" means shown
    // and "empty" means left out.
    EXPECT_NE(Section(types.Out, "Типы кодов"), "");
    EXPECT_NE(Section(types.Out, "Коды в отформатированном виде"), "");
    EXPECT_NE(Section(types.Out, "Словарь масок бюджета"), "");
    EXPECT_EQ(Section(types.Out, "Системные параметры"), "");
    EXPECT_EQ(Section(types.Out, "Запросы, которые сервер отклоняет"), "");

    const TRun params = Run({"sysparams"});
    ASSERT_EQ(params.Status, 0) << params.Err;
    EXPECT_NE(Section(params.Out, "Системные параметры"), "");
    EXPECT_EQ(Section(params.Out, "Типы кодов"), "");
}

TEST_F(HostTest, ARequestIsAnsweredWithTheServersAnswer) {
    // The three literals join into a single argument, as the command takes exactly one.
    const TRun run = Run({"request", R"(<DATASTORE action="fetch" provider="BUDGETMASK">)"
                                     R"(<PARAM name="BUDGET_ID" type="2" value="2"/>)"
                                     R"(<FIELD name="NAME"/><FIELD name="DICTIONARY"/></DATASTORE>)"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Err, "");
    // The answer begins with the server's XML itself, without a heading, so it can be passed on to
    // another program as it is.
    EXPECT_THAT(run.Out, StartsWith(R"(<ROWS RECORD_COUNT="2">)"));
    EXPECT_THAT(run.Out, HasSubstr(R"(<ROW NAME="A" DICTIONARY="0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ")"));
}

TEST_F(HostTest, ProvidersListsEveryProviderWithItsParametersAndFields) {
    const TRun run = Run({"providers"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    const String providers = Section(run.Out, "Провайдеры сервера примера");
    // The expected names come from the server's own table, so a provider added there is covered
    // without changing this test.
    for (const sample::TProviderDef& p : sample::SampleProviders())
        EXPECT_THAT(providers, HasSubstr("\n  " + p.Name + " — источник " + p.Source + "\n")) << p.Name;
    EXPECT_THAT(providers, HasSubstr("  BUDGETMASK — источник BUDGETMASK\n"
                                     "    параметры:  BUDGET_ID (отбор)\n"
                                     "    поля:       ID, VERSION, BUDGET_ID, NAME"));
    // A parameter's role is printed after its name: a filter, a flag, or one that is accepted only
    // when empty.
    EXPECT_THAT(providers, HasSubstr("SHOW_ALL (флаг)"));
    EXPECT_THAT(providers, HasSubstr("GOODS_ID (только пустой)"));
    EXPECT_THAT(providers, Not(HasSubstr("(его нет в базе данных)")));
}

TEST_F(HostTest, HelpListsEveryCommandAndSectionAndItsRequestExampleWorks) {
    const TRun run = Run({"--help"});
    EXPECT_EQ(run.Status, 0);
    for (const char* text :
         {"codetypes", "sysparams", "providers", "request XML", "--db ФАЙЛ", "--reset", "--help, -h"})
        EXPECT_THAT(run.Out, HasSubstr(text));
    // Each section once, its text as one line (the help wraps it).
    String help = run.Out;
    // Joins wrapped lines: a line break with its deep indent becomes one blank. Each pass removes
    // one such break, so the loop ends when none is left.
    for (std::size_t at; (at = help.find("\n                   ")) != String::npos;)
        help.replace(at, help.find_first_not_of(' ', at + 1) - at, " ");
    // The expected texts are taken from the scenario's own steps, so help cannot fall behind when
    // a step is added.
    for (const mub2host::TScenarioStep& step : mub2host::StandardScenarioSteps())
        EXPECT_THAT(help, HasSubstr(String("- ") + step.Shows + "\n")) << step.Shows;
    // Must be checked before the example is run below, because that request does open the database
    // and would create it.
    EXPECT_FALSE(std::filesystem::exists(DatabasePath()));
    EXPECT_FALSE(std::filesystem::exists(SettingsPath()));

    // The example, as a shell hands it over (the text between the single quotes), is answered.
    const std::size_t from = run.Out.find("mub2host request '");
    ASSERT_NE(from, String::npos) << run.Out;
    // The example is the text between the first single quote and the next one, so it must not
    // contain a single quote itself.
    const std::size_t begin = run.Out.find('\'', from) + 1;
    const String request = run.Out.substr(begin, run.Out.find('\'', begin) - begin);
    const TRun answer = Run({"request", request});
    ASSERT_EQ(answer.Status, 0) << answer.Err;
    EXPECT_THAT(answer.Out, StartsWith("<ROWS RECORD_COUNT=\"20\">"));
    EXPECT_EQ(std::count(answer.Out.begin(), answer.Out.end(), '\n'), 5) << answer.Out;
    EXPECT_THAT(answer.Out, HasSubstr(R"(<ROW CODE="0100" CAPTION=)"));
}

// ---------------------------------------------------------------------------------------------
// Failures

TEST_F(HostTest, FailuresEndWithAMessageAndANonZeroStatus) {
    {
        // A plain file is put where a folder is needed: a database path below it can be neither
        // opened nor created, which makes the host fail at its start.
        std::ofstream file(Folder.File("plain-file"));
        file << "not a folder";
    }
    const struct {
        std::vector<String> Args;
        // Set where the case deals with --db itself. With {"--db"} the option has to be the last
        // argument; the pair that Run appends would give it a following word.
        bool NoDb;
        // Status 2 means that the command line was not understood, 1 that it was but the start or
        // the request failed.
        int Status;
        // Only the beginning of the error text is compared, so a case can leave out the part that
        // depends on a parser or a path.
        const char* Message;
    } cases[] = {
        {{"bogus"}, false, 2, "mub2host: неизвестная команда «bogus» (см. mub2host --help)\n"},
        {{"request"},
         false,
         2,
         "mub2host: команда «request» принимает один аргумент, дано 0 (см. mub2host --help)\n"},
        {{"codetypes", "KCSR"}, false, 2, "mub2host: команда «codetypes» не принимает аргументов, дано 1"},
        {{"--frob"}, false, 2, "mub2host: неизвестный параметр «--frob»"},
        {{"--db"}, true, 2, "mub2host: --db: нужен путь к файлу базы данных"},
        {{"--db", "--reset"}, true, 2, "mub2host: --db: нужен путь к файлу базы данных"},
        {{"-x"}, false, 2, "mub2host: неизвестный параметр «-x»"},
        {{"request", R"(<DATASTORE action="fetch" provider="NO_SUCH"/>)"},
         false,
         1,
         "mub2host: ошибка 9003: Неизвестный провайдер данных «NO_SUCH»"},
        {{"request", "<TASK"}, false, 1, "mub2host: ошибка 9001: "},
        {{"--db", Folder.File("plain-file") + "/sample.db"}, true, 1, "mub2host: хост не запустился: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.Args));
        const TRun run = Run(c.Args, c.NoDb);
        EXPECT_EQ(run.Status, c.Status);
        EXPECT_THAT(run.Err, StartsWith(c.Message));
        EXPECT_EQ(run.Err.back(), '\n');
    }
}

TEST_F(HostTest, ResetOnAFileOfTheUsersRefusesAndLeavesIt) {
    const String notes = Folder.File("notes.txt");
    {
        std::ofstream file(notes);
        file << "Список дел на завтра\n";
    }
    // --reset would replace a sample database, so the host has to recognise the file first: one
    // that is not SQLite is refused before it is touched.
    const TRun run = Run({"--db", notes, "--reset"}, true);
    EXPECT_EQ(run.Status, 1);
    EXPECT_THAT(run.Err,
                StartsWith("mub2host: хост не запустился: «" + notes +
                           "» не является базой данных примера (файл не является базой данных SQLite)"));
    // The text is read back from disk, since a refusal message alone would not prove that the file
    // survived.
    EXPECT_EQ(StateOf(notes).Text, "Список дел на завтра\n");
}

TEST_F(HostTest, EchoedArgumentsAreCutAndCannotDriveTheTerminal) {
    const struct {
        // The arguments themselves are too long to print in a failure, so each case has a name for
        // the trace.
        const char* Name;
        std::vector<String> Args;
        const char* Says;
    } cases[] = {
        {"a long command", {String(130 * 1024, 'x')}, "неизвестная команда «xxxxxxxx"},
        {"an escape sequence",
         {"\x1b[2J\x1b]0;взлом\x07"},
         "неизвестная команда «\\x1B[2J\\x1B]0;взлом\\x07»"},
        {"a long option", {"--" + String(100000, 'o')}, "неизвестный параметр «--ooo"},
        {"a request with a long provider",
         {"request", "<DATASTORE action=\"fetch\" provider=\"" + String(100000, 'P') + "\"/>"},
         "ошибка 9003: Неизвестный провайдер данных «PPP"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TRun run = Run(c.Args);
        EXPECT_NE(run.Status, 0);
        EXPECT_THAT(run.Err, HasSubstr(c.Says));
        // The limit of 400 is far below the inputs of 100000 characters and more, so it holds only
        // if the echoed part is cut.
        EXPECT_LT(rtl::Length(run.Err), 400) << run.Err.substr(0, 400);
        EXPECT_EQ(run.Err.find('\x1b'), String::npos);
        // One line break, the final one: the echoed text must not spread the message over several
        // lines.
        EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1);
    }
}

TEST_F(HostTest, AHostThatCannotLoadThePackageLeavesTheLoadedOneAlone) {
    testkit::PackageScope package;  // the package is loaded already, over the test doubles
    // The host's start fails, and Run sees the package loaded both before and after, so it
    // compares the services but skips the null checks.
    const TRun run = Run({});
    EXPECT_EQ(run.Status, 1);
    EXPECT_THAT(run.Err, StartsWith("mub2host: хост не запустился: Пакет Mub2SorPack уже инициализирован"));
    EXPECT_TRUE(mub2::PackageInitialized());
    // The transport must still be the test double's; a failed start that had put in its own server
    // and not taken it back would show here.
    EXPECT_EQ(ril::Servintf->Transport(), &package.Server());
    EXPECT_NE(vcl::Application, nullptr);
    package.Shutdown();
}

}  // namespace
