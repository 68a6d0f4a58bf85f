/*
 * Prints the common report settings, shows that a report's field captions are taken in once, and
 * lets the report module pick up command files on a timer tick. The last part runs in a private
 * runtime folder, which TRuntimeFolder puts into the environment and takes out again at the end.
 * The files have to be on disk before the timer is advanced, and the module has to let go of the
 * report object before the kernel's scope ends. The kernel's log then tells what was handed over,
 * and the disk tells which files remain.
 */
#include "mub2host/ReportsScenario.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>

#include "Mub2SorPack/core/Report_DM.h"
#include "Mub2SorPack/core/UniAnalyticalReports_DM.h"
#include "mub2host/Console.h"
#include "mub2host/HostObjects.h"
#include "rtl/SysUtils.h"
#include "vcl/ExtCtrls.h"

namespace mub2host {

namespace {

namespace fs = std::filesystem;

void WriteSettings(std::ostream& Out) {
    WriteHeading(Out, "Общие настройки отчётов (REPSYSCONFIG get_param_value)");
    TConsoleTable settings({{"параметр формы REPCONF_COMMON"}, {"значение"}});
    settings.AddRow({"REPORT_AUTO_MOVE_FIELDS (перенос полей)", OnOff(mub2::getAutoMoveFields())});
    settings.AddRow({"REPORT_KBK_REFERENCE_MODE (КБК справочником)", OnOff(mub2::getKbkRefMode())});
    const String orientation = mub2::GetRepParamsValue("REPCONF_COMMON", "REPORT_PAGE_ORIENTATION");
    settings.AddRow({"REPORT_PAGE_ORIENTATION", orientation.empty() ? String(cEmptyCell) : orientation});
    // An empty answer is shown as cEmptyCell, so a missing parameter and one with an empty value
    // look alike in the table.
    const String missing = mub2::GetRepParamsValue("REPCONF_COMMON", "NO_SUCH_PARAMETER");
    settings.AddRow(
        {"NO_SUCH_PARAMETER (нет в конфигурации)", missing.empty() ? String(cEmptyCell) : missing});
    settings.Write(Out);

    WriteHeading(Out, "Подписи полей отчёта");
    const xml::TXMLDocument first = xml::TXMLDocument::Parse(
        "<FIELDS><ROW NAME=\"KFSR_CODE\" CAPTION=\"Раздел, подраздел\"/><ROW NAME=\"KCSR_CODE\" "
        "CAPTION=\"Целевая статья\"/></FIELDS>");
    // The second document names a field the first one lacks, so a second call that took effect
    // would show up as one more row.
    const xml::TXMLDocument second =
        xml::TXMLDocument::Parse("<FIELDS><ROW NAME=\"KVR_CODE\" CAPTION=\"Вид расходов\"/></FIELDS>");
    mub2::AddRepFields("EXPENSE_REPORT", first.DocumentElement());
    mub2::AddRepFields("EXPENSE_REPORT", second.DocumentElement());
    TConsoleTable fields({{"отчёт"}, {"поле"}, {"подпись"}});
    // The rows are read from the module's own store and not from the two documents, so the table
    // shows what was really kept.
    const ril::TNDataStore& store = *mub2::getReportDM()->RepFields;
    for (Integer row = 0; row < store.RowCount(); ++row)
        fields.AddRow({store.GetAsString(row, store.FieldIndexByName("REPORT_NAME")),
                       store.GetAsString(row, store.FieldIndexByName("NAME")),
                       store.GetAsString(row, store.FieldIndexByName("CAPTION"))});
    fields.Write(Out);
    WriteNote(Out,
              "второй вызов AddRepFields для EXPENSE_REPORT (с полем KVR_CODE) ничего не добавил: поля "
              "отчёта добавляются один раз.");
}

// Points the user's runtime folder at a fresh private folder for the step's lifetime.
class TRuntimeFolder {
public:
    TRuntimeFolder() {
        // mkdtemp writes the unique suffix over the X characters, so the pattern has to be a
        // writable array; the folder it makes is open to its owner only.
        char pattern[] = "/tmp/mub2host-reports-XXXXXX";
        if (!::mkdtemp(pattern)) throw rtl::Exception("Не удалось создать папку шага сценария");
        FFolder = pattern;
        // The old value is copied before setenv, which may invalidate the pointer getenv gave. An
        // unset variable leaves FPrevious empty, which keeps it apart from a variable set to empty
        // text.
        if (const char* previous = std::getenv("XDG_RUNTIME_DIR")) FPrevious = previous;
        ::setenv("XDG_RUNTIME_DIR", FFolder.c_str(), 1);
        // File places the command files in this subfolder; without it they could not be opened for
        // writing.
        fs::create_directory(FFolder + "/qor");
    }
    ~TRuntimeFolder() {
        if (FPrevious)
            ::setenv("XDG_RUNTIME_DIR", FPrevious->c_str(), 1);
        else
            ::unsetenv("XDG_RUNTIME_DIR");
        // With an error code passed in, a folder that cannot be removed raises no filesystem
        // exception from the destructor.
        std::error_code ignored;
        fs::remove_all(FFolder, ignored);
    }
    // A copy would remove the folder and restore the variable a second time.
    TRuntimeFolder(const TRuntimeFolder&) = delete;
    TRuntimeFolder& operator=(const TRuntimeFolder&) = delete;

    // For RefreshReport and budget 2 the name is
    // UniAnalyticalReports.MUBAnalyticalReports.RefreshReport.2.
    String File(const String& Kind, Int64 Budget) const {
        return FFolder + "/qor/UniAnalyticalReports.MUBAnalyticalReports." + Kind + "." +
               rtl::IntToStr(Budget);
    }
    // Puts a fixed mark in place of the random folder name, so the output is the same from run to
    // run. Path must begin with the folder, as the results of File do.
    String Shown(const String& Path) const { return "<папка>" + Path.substr(FFolder.size()); }

private:
    String FFolder;
    std::optional<String> FPrevious;
};

void WriteCommandFiles(THostSession& Session, std::ostream& Out) {
    WriteHeading(Out, "Команды единых аналитических отчётов из файлов");
    // Declared before the kernel's scope and so destroyed after it: the folder and the variable
    // last as long as the kernel does.
    TRuntimeFolder folder;
    THostKernelScope scope;
    THostKernel& kernel = scope.Kernel();
    const auto reports = kernel.Open("\\UNIANALYTICALREPORTS");
    // SaveTemplate comes first here, so a log that begins with RefreshReport does not merely
    // repeat the order of writing.
    const struct {
        const char* Kind;
        Int64 Budget;
        const char* Text;
    } files[] = {
        {"SaveTemplate", cSampleBudgetID, "<TEMPLATE NAME=\"Исполнение росписи\"/>\r\n"},
        {"RefreshReport", cSampleBudgetID, "  <REFRESH REPORT_ID=\"12\"/>\r\n"},
        {"RefreshReport", 2, "<REFRESH REPORT_ID=\"99\"/>"},
    };
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete before the timer runs.
    for (const auto& f : files) std::ofstream(folder.File(f.Kind, f.Budget), std::ios::binary) << f.Text;
    WriteParagraph(
        Out,
        "папка пользователя для временных файлов указывает на закрытую папку шага; в ней три файла "
        "команд: SaveTemplate и RefreshReport бюджета " +
            rtl::IntToStr(cSampleBudgetID) + " и RefreshReport бюджета 2. Один такт таймера (200 мс):",
        true);
    mub2::TUniAnalyticalReportsDM& module = Session.Reports();
    module.Init(reports);
    // Advances the timers by one interval of the scan timer, so the tick comes without waiting.
    vcl::TimerService().Advance(static_cast<std::uint64_t>(module.tmrFileScan->Interval()));
    // The module belongs to the session and outlives this step, so it must not keep an object of
    // the kernel that goes away with the scope.
    module.Init(nullptr);
    for (const String& line : kernel.Log()) Out << HangingText("      ", line, 8);
    TConsoleTable left({{"файл"}, {"остался"}});
    for (const auto& f : files)
        left.AddRow(
            {folder.Shown(folder.File(f.Kind, f.Budget)), YesNo(fs::exists(folder.File(f.Kind, f.Budget)))});
    left.Write(Out);
    WriteNote(Out, "RefreshReport обрабатывается раньше SaveTemplate; файл другого бюджета не читается.");
}

}  // namespace

void WriteReports(THostSession& Session, std::ostream& Out) {
    WriteSettings(Out);
    WriteCommandFiles(Session, Out);
}

}  // namespace mub2host
