// The command-file bridge of the unified analytical reports: the scan on its timer, the files it
// reads and refuses, the processor it finds or makes, and what it does when there is none.
#include "Mub2SorPack/core/UniAnalyticalReports_DM.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "rtl/Sleep.h"
#include "sorpack/SysDM.h"
#include "testkit/PackageFixture.h"
#include "vcl/Forms.h"

namespace {

namespace fs = std::filesystem;
using rtl::Integer;
using rtl::String;
using TLog = std::vector<String>;

// A module whose read attempts can be made to fail.
class TTestReportsDM : public mub2::TUniAnalyticalReportsDM {
public:
    using mub2::TUniAnalyticalReportsDM::TUniAnalyticalReportsDM;
    // The attempts that fail before one succeeds; -1: all of them.
    int Failures = 0;
    // A running total over files and ticks that nothing here resets by itself. Failures is
    // compared with it, so a test that starts a second round must set it back to 0.
    int Attempts = 0;

protected:
    bool ReadCommandFile(int Descriptor, std::string& Bytes) override {
        ++Attempts;
        // With Failures = 3, attempts 1, 2 and 3 fail and the 4th reaches the real read. With 0
        // the comparison is never true, because Attempts is at least 1 here.
        if (Failures < 0 || Attempts <= Failures) return false;
        return mub2::TUniAnalyticalReportsDM::ReadCommandFile(Descriptor, Bytes);
    }
};

class UniAnalyticalReportsTest : public testkit::PackageFixture {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/mub2-reports-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        FRuntime = pattern;
        // Copied before setenv, which may invalidate the pointer getenv returned. An unset
        // variable leaves the optional empty, so TearDown can unset it again instead of leaving it
        // blank.
        if (const char* previous = std::getenv("XDG_RUNTIME_DIR")) FPreviousRuntime = previous;
        ::setenv("XDG_RUNTIME_DIR", FRuntime.c_str(), 1);
        fs::create_directory(FRuntime + "/qor");
        // Pauses are recorded, not waited for. The test of endless failures would otherwise take
        // 100 pauses of 100 ms, about 10 seconds.
        FPreviousSleep = rtl::SetSleepFunction([this](Integer Ms) { Sleeps.push_back(Ms); });
        Sys = vcl::Create<sor::TSysDM>(vcl::Application);
        sor::SysDM = Sys;
        // The same number as the default budget in File(), so files written without naming a
        // budget belong to the current one.
        Sys->SetCurBudgetID(77);
        DM = vcl::Create<TTestReportsDM>(vcl::Application);
        Reports = Kernel().Register("\\REPORTS");
        Processor = Kernel().Register("\\REPORTS\\UNIANALYTICALREPPROCESSOR");
    }
    void TearDown() override {
        // The replacement captures this fixture, so it has to be taken out before the fixture is
        // destroyed.
        rtl::SetSleepFunction(FPreviousSleep);
        if (FPreviousRuntime)
            ::setenv("XDG_RUNTIME_DIR", FPreviousRuntime->c_str(), 1);
        else
            ::unsetenv("XDG_RUNTIME_DIR");
        fs::remove_all(FRuntime);
        testkit::PackageFixture::TearDown();
    }

    // File("SaveTemplate") gives "<runtime
    // folder>/qor/UniAnalyticalReports.MUBAnalyticalReports.SaveTemplate.77".
    String File(const String& Kind, const String& Budget = "77") const {
        return FRuntime + "/qor/UniAnalyticalReports.MUBAnalyticalReports." + Kind + "." + Budget;
    }
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // the next tick. Binary mode keeps line ends and encodings as given, and an existing file is
    // overwritten.
    static void Write(const String& Path, const std::string& Bytes) {
        std::ofstream(Path, std::ios::binary) << Bytes;
    }
    // One timer interval. The log is cleared first, so Commands() afterwards shows what this tick
    // alone did.
    void Tick() {
        Kernel().ClearLog();
        vcl::TimerService().Advance(200);
    }
    // Sees just the processor under \REPORTS. A test that uses another object has to ask the log
    // for that object's path.
    TLog Commands() const { return Kernel().LogOf("\\REPORTS\\UNIANALYTICALREPPROCESSOR.ExecCommand"); }
    // The expected log line of one call: the text is both the second and the fourth argument, and
    // the third is empty.
    static String Command(const String& Kind, const String& Text) {
        return "\\REPORTS\\UNIANALYTICALREPPROCESSOR.ExecCommand(\"" + Kind + "\", \"" + Text +
               "\", \"\", \"" + Text + "\")";
    }

    sor::TSysDM* Sys = nullptr;
    TTestReportsDM* DM = nullptr;
    std::shared_ptr<testkit::FakeClientObject> Reports;
    std::shared_ptr<testkit::FakeClientObject> Processor;
    std::vector<Integer> Sleeps;

private:
    String FRuntime;
    std::optional<String> FPreviousRuntime;
    rtl::TSleepFunction FPreviousSleep;
};

TEST_F(UniAnalyticalReportsTest, TheTimerScansEvery200msOnceTheModuleHasItsClientObject) {
    EXPECT_EQ(DM->tmrFileScan->Interval(), 200);
    EXPECT_TRUE(DM->tmrFileScan->Enabled());
    Write(File("RefreshReport"), "R1");
    Tick();
    EXPECT_TRUE(fs::exists(File("RefreshReport")));
    // The whole log is checked, not just the commands: without a client object the tick makes no
    // logged host call.
    EXPECT_TRUE(Kernel().Log().empty());

    DM->Init(Reports);
    EXPECT_EQ(DM->GetObj(), Reports);
    // The earlier Tick ended exactly on an interval, so 199 ms more stops just short of the next
    // scan and 1 ms more sets it off.
    vcl::TimerService().Advance(199);
    EXPECT_TRUE(fs::exists(File("RefreshReport")));
    vcl::TimerService().Advance(1);
    EXPECT_FALSE(fs::exists(File("RefreshReport")));
    EXPECT_TRUE(DM->tmrFileScan->Enabled());
}

TEST_F(UniAnalyticalReportsTest, RefreshComesBeforeSaveAndBothFilesAreDeleted) {
    DM->Init(Reports);
    // Written before the refresh file, so the order expected below cannot come from the order of
    // creation. The outer spaces, tab and line ends are trimmed, the inner space stays.
    Write(File("SaveTemplate"), "\r\n  save this\t\r\n");
    Write(File("RefreshReport"), "refresh <A B=\"1\"/>\n");
    Tick();
    EXPECT_EQ(Commands(),
              (TLog{Command("RefreshReport", "refresh <A B=\"1\"/>"), Command("SaveTemplate", "save this")}));
    EXPECT_FALSE(fs::exists(File("RefreshReport")));
    EXPECT_FALSE(fs::exists(File("SaveTemplate")));
    Tick();
    EXPECT_TRUE(Commands().empty());
}

TEST_F(UniAnalyticalReportsTest, AnEmptyCommandIsDeletedAndHandedToNoOne) {
    DM->Init(Reports);
    Write(File("RefreshReport"), " \r\n\t ");
    Tick();
    EXPECT_FALSE(fs::exists(File("RefreshReport")));
    EXPECT_TRUE(Commands().empty());
}

TEST_F(UniAnalyticalReportsTest, TheTextIsUTF8OrElseWindows1251) {
    DM->Init(Reports);
    Write(File("RefreshReport"),
          "\xEF\xBB\xBF"
          "Отчёт");
    // CE would open a two-byte UTF-8 sequence, but F2 is no continuation byte (80 to BF), so the
    // text fails as UTF-8 and is taken as Windows-1251.
    Write(File("SaveTemplate"), "\xCE\xF2\xF7\xB8\xF2");  // "Отчёт" in Windows-1251
    Tick();
    EXPECT_EQ(Commands(), (TLog{Command("RefreshReport", "Отчёт"), Command("SaveTemplate", "Отчёт")}));
}

TEST_F(UniAnalyticalReportsTest, FilesOfOtherBudgetsAndFilesNotTheUsersAreNotRead) {
    DM->Init(Reports);
    Write(File("RefreshReport", "78"), "other budget");
    Write(File("SaveTemplate"), "someone else's");
    // Giving a file to another user needs root rights; without them the test stops here.
    ASSERT_EQ(::chown(File("SaveTemplate").c_str(), 12345, 12345), 0);
    Tick();
    EXPECT_TRUE(Commands().empty());
    EXPECT_TRUE(fs::exists(File("RefreshReport", "78")));
    EXPECT_TRUE(fs::exists(File("SaveTemplate")));
    // Both files are ruled out before any read attempt, so neither costs retries or pauses.
    EXPECT_EQ(DM->Attempts, 0);
}

TEST_F(UniAnalyticalReportsTest, LinksAreRefused) {
    DM->Init(Reports);
    const String target = File("target");
    Write(target, "through a link");
    fs::create_symlink(target, File("RefreshReport"));
    Tick();
    EXPECT_TRUE(Commands().empty());
    // is_symlink looks at the link itself, whereas exists would follow it to the target.
    EXPECT_TRUE(fs::is_symlink(File("RefreshReport")));
    EXPECT_TRUE(fs::exists(target));

    // The folder "qor" as a link to another folder.
    const String elsewhere = File("").substr(0, File("").rfind("/qor/")) + "/elsewhere";
    fs::create_directory(elsewhere);
    // The real folder must go first, because a link cannot be created under a name already taken.
    fs::remove_all(elsewhere.substr(0, elsewhere.rfind('/')) + "/qor");
    fs::create_directory_symlink(elsewhere, elsewhere.substr(0, elsewhere.rfind('/')) + "/qor");
    Write(elsewhere + "/UniAnalyticalReports.MUBAnalyticalReports.SaveTemplate.77", "through a folder link");
    Tick();
    EXPECT_TRUE(Commands().empty());
    EXPECT_TRUE(fs::exists(elsewhere + "/UniAnalyticalReports.MUBAnalyticalReports.SaveTemplate.77"));
}

TEST_F(UniAnalyticalReportsTest, AFileThatCannotBeReadIsTriedAgainThenLeftForALaterTick) {
    DM->Init(Reports);
    Write(File("RefreshReport"), "late");
    DM->Failures = 3;
    Tick();
    EXPECT_EQ(Commands(), (TLog{Command("RefreshReport", "late")}));
    EXPECT_EQ(Sleeps, (std::vector<Integer>{100, 100, 100}));

    Sleeps.clear();
    // The first round left 4 here: three failures and the read that succeeded.
    DM->Attempts = 0;
    DM->Failures = -1;
    Write(File("RefreshReport"), "never");
    Tick();
    // One first attempt and 100 retries, with a pause before each retry and none after the last,
    // hence 101 attempts but 100 pauses.
    EXPECT_EQ(DM->Attempts, 101);
    EXPECT_EQ(Sleeps, std::vector<Integer>(100, 100));
    EXPECT_TRUE(fs::exists(File("RefreshReport")));
    EXPECT_TRUE(Commands().empty());
    EXPECT_TRUE(DM->tmrFileScan->Enabled());

    DM->Failures = 0;
    Tick();
    EXPECT_EQ(Commands(), (TLog{Command("RefreshReport", "never")}));
}

TEST_F(UniAnalyticalReportsTest, WithoutAProcessorTheFileStaysAndTheUserIsToldOnce) {
    auto lonely = Kernel().Register("\\LONELY");
    // With no child processor and no local kernel to make one, GetProcessor has nothing to return.
    lonely->SetHasLocalKernel(false);
    DM->Init(lonely);
    Write(File("RefreshReport"), "wait");
    UI().Answer(vcl::IDOK);
    Tick();
    Tick();
    // Two ticks met the same waiting file, but only one message was shown.
    ASSERT_EQ(UI().Questions().size(), 1u);
    EXPECT_EQ(UI().Questions()[0].Text,
              "Не найден обработчик аналитических отчётов UNIANALYTICALREPPROCESSOR: команда RefreshReport "
              "оставлена в файле " +
                  File("RefreshReport"));
    EXPECT_TRUE(fs::exists(File("RefreshReport")));

    // Once a processor is there the command goes to it.
    auto processor = Kernel().Register("\\LONELY\\UNIANALYTICALREPPROCESSOR");
    // No second Init is needed: the processor is looked for again on a later tick.
    Tick();
    EXPECT_EQ(Kernel().LogOf("\\LONELY\\UNIANALYTICALREPPROCESSOR.ExecCommand").size(), 1u);
    EXPECT_FALSE(fs::exists(File("RefreshReport")));
    EXPECT_EQ(UI().Questions().size(), 1u);
}

TEST_F(UniAnalyticalReportsTest, TheProcessorIsTheChildElseMadeByTheKernelOfTheObjectOrByTheObject) {
    EXPECT_EQ(DM->GetProcessor(), nullptr);
    DM->Init(Reports);
    Kernel().ClearLog();
    EXPECT_EQ(DM->GetProcessor(), Processor);
    EXPECT_TRUE(Kernel().LogOf("kernel.CreateObject").empty());

    auto bare = Kernel().Register("\\BARE");
    DM->Init(bare);
    const auto made = DM->GetProcessor();
    EXPECT_EQ(Kernel().LogOf("kernel.CreateObject"),
              (TLog{"kernel.CreateObject(\"UNIANALYTICALREPPROCESSOR\", \\BARE, "
                    "\"UNIANALYTICALREPPROCESSOR\", \"\") -> "
                    "\\BARE\\UNIANALYTICALREPPROCESSOR"}));
    ASSERT_NE(made, nullptr);
    // The made object is registered below \BARE, so this call finds it and does not create
    // another.
    EXPECT_EQ(DM->GetProcessor(), made);  // found as the child the next time

    // The kernel itself, which has no local kernel above it, makes the processor.
    Kernel().ClearLog();
    DM->Init(Package.KernelPtr());
    EXPECT_NE(DM->GetProcessor(), nullptr);
    EXPECT_EQ(Kernel().LogOf("kernel.CreateObject").size(), 1u);

    // An object that has gone counts as none.
    auto gone = Kernel().Register("\\GONE");
    DM->Init(gone);
    gone->Close();
    // Drops the test's own pointer too, so nothing here keeps the object alive.
    gone.reset();
    EXPECT_EQ(DM->GetObj(), nullptr);
    EXPECT_EQ(DM->GetProcessor(), nullptr);
}

TEST_F(UniAnalyticalReportsTest, AnErrorOfTheProcessorPassesOutTheTimerRunsOnAndTheFileIsGone) {
    DM->Init(Reports);
    Write(File("RefreshReport"), "fails");
    Write(File("SaveTemplate"), "later");
    Processor->FailNext("ExecCommand", "отчёт не построен");
    try {
        vcl::TimerService().Advance(200);
        FAIL() << "no error";
    } catch (const hostapi::EHostError& e) {
        EXPECT_STREQ(e.what(), "отчёт не построен");
    }
    EXPECT_TRUE(DM->tmrFileScan->Enabled());
    // The file is deleted before its command is handed over, so a command that fails is not
    // repeated on the next tick.
    EXPECT_FALSE(fs::exists(File("RefreshReport")));
    // The exception left the scan before it came to the second file, which the next tick picks up.
    EXPECT_TRUE(fs::exists(File("SaveTemplate")));
    Tick();
    EXPECT_EQ(Commands(), (TLog{Command("SaveTemplate", "later")}));
}

TEST_F(UniAnalyticalReportsTest, GetCommandOfAMissingFileIsEmpty) {
    // A missing file gives the same empty text as a blank one. Init is not called in this test, so
    // GetCommand works without a client object.
    EXPECT_EQ(DM->GetCommand(File("RefreshReport")), "");
    Write(File("RefreshReport"), " text ");
    EXPECT_EQ(DM->GetCommand(File("RefreshReport")), "text");
    EXPECT_FALSE(fs::exists(File("RefreshReport")));
}

}  // namespace
