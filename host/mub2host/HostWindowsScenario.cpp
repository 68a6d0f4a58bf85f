/*
 * Calls a fixed series of the package's window-opening functions against a local kernel of its own
 * and writes, under each call, the lines which that call added to the kernel's log. The kernel is
 * installed for the whole run, so objects and parameter texts left by one call are still there for
 * the next, and the order of the calls shapes the output.
 */
#include "mub2host/HostWindowsScenario.h"

#include <functional>
#include <ostream>

#include "Mub2SorPack/core/ExpBudget_Utils.h"
#include "Mub2SorPack/core/IncBudget.h"
#include "Mub2SorPack/core/Source_DM.h"
#include "mub2host/Console.h"
#include "mub2host/HostObjects.h"

namespace mub2host {

namespace {

// One call to show: the text printed for it and the function that makes it. The two are written
// separately, so a change to the arguments must be made in both.
struct TOpening {
    const char* What;
    std::function<void()> Open;
};

}  // namespace

void WriteHostWindows(THostSession& /*Session*/, std::ostream& Out) {
    WriteHeading(Out, "Окна бюджетов хоста: что пакет просит у ядра");
    WriteParagraph(
        Out,
        "ядро шага: открыты окна \\ESTIMATE, \\EXPBUDGETVIEWER, \\EXPBUDGETREPORT_EXPBUDGETVIEWERFORM_MB "
        "и родительские окна \\INCBUDGETLINEINFO_M, \\EXPBUDGETLINEINFO_M; код 4 — показать с "
        "параметрами, 5 — выбрать строку.",
        true);
    // Puts the previous local kernel back on leaving the function, also when an opening raises.
    THostKernelScope scope;
    THostKernel& kernel = scope.Kernel();
    // These exist before the first call, so the package can find them; Open writes no log line, so
    // they don't show in the output.
    for (const char* path : {"\\ESTIMATE", "\\EXPBUDGETVIEWER", "\\EXPBUDGETREPORT_EXPBUDGETVIEWERFORM_MB",
                             "\\INCBUDGETLINEINFO_M", "\\EXPBUDGETLINEINFO_M"})
        kernel.Open(path);

    // The first call is repeated on purpose: the second run meets whatever the first left in the
    // kernel.
    const TOpening openings[] = {
        {"ShowIncBudgetPlanEditor(\"BUDGET_ID=1\")", [] { mub2::ShowIncBudgetPlanEditor("BUDGET_ID=1"); }},
        {"ShowIncBudgetPlanEditor(\"BUDGET_ID=1\") ещё раз",
         [] { mub2::ShowIncBudgetPlanEditor("BUDGET_ID=1"); }},
        {"ShowIncBudgetViewerFilter(\"_KD\", \"KD_CODE=18210102010011000110\")",
         [] { mub2::ShowIncBudgetViewerFilter("_KD", "KD_CODE=18210102010011000110"); }},
        {"ShowIncBudgetLineInfo(\"ID=5,PURPOSEFULGRANT_ID=3\", True)",
         [] { mub2::ShowIncBudgetLineInfo("ID=5,PURPOSEFULGRANT_ID=3", true); }},
        {"ShowSrcBudgetLineInfo(\"ID=9,PURPOSEFULGRANT_ID=3\", True)",
         [] { mub2::ShowSrcBudgetLineInfo("ID=9,PURPOSEFULGRANT_ID=3", true); }},
        {"ShowBlankEditor(2)", [] { mub2::ShowBlankEditor(2); }},
        {"ShowExpBudgetViewer(\"ESTIMATE_ID=2\")", [] { mub2::ShowExpBudgetViewer("ESTIMATE_ID=2"); }},
        {"ShowContractList(\"ESTIMATE_ID=2\")", [] { mub2::ShowContractList("ESTIMATE_ID=2"); }},
        {"ShowExpBudgetReport(\"BUDGET_ID=1\", \"<REPORT/>\", \"MODE=PLAN,MULTIBUDGET\")",
         [] { mub2::ShowExpBudgetReport("BUDGET_ID=1", "<REPORT/>", "MODE=PLAN,MULTIBUDGET"); }},
        {"ShowExpBudgetLineInfo(14)", [] { mub2::ShowExpBudgetLineInfo(rtl::Int64{14}); }},
        {"ShowExpBudgetLineInfo(15)", [] { mub2::ShowExpBudgetLineInfo(rtl::Int64{15}); }},
    };
    for (const TOpening& opening : openings) {
        // The log is never cleared here, so its size before the call marks where the call's own
        // lines begin: with 3 lines already there, printing starts at index 3.
        const std::size_t from = kernel.Log().size();
        // Runs before its title is written, so an opening that raises leaves no title behind.
        opening.Open();
        Out << HangingText("  ", opening.What, 4);
        for (std::size_t i = from; i < kernel.Log().size(); ++i)
            Out << HangingText("      ", kernel.Log()[i], 8);
    }
    WriteNote(Out,
              "окно, которого нет, создаётся только для редакторов и окон строки; остальные окна расходов "
              "без открытого окна ничего не делают.");
}

}  // namespace mub2host
