/*
 * Brings up the host's expense-budget windows by their paths. Most openers only choose a path and
 * pass their parameter text to ShowAndNotify, which finds the window and drives it; the line
 * information window goes through ShowLineInfoWindow instead.
 */
#include "Mub2SorPack/core/ExpBudgetEditors.h"

#include "Mub2SorPack/core/HostWindows.h"
#include "Mub2SorPack/core/MubUtils.h"
#include "rtl/SysUtils.h"

namespace mub2 {

namespace {

// The window at Path, when it is open: its XML data set when XML is not empty, shown, then told to
// show Params (event 4, the kernel the sender).
void ShowAndNotify(const String& Path, const String& Params, const String& XML = String()) {
    TWaitCursor wait;
    hostapi::ILocalKernel& kernel = HostKernel();
    const hostapi::IClientObjectPtr obj = kernel.FindObject(Path);
    if (!obj) return;
    // The XML data goes in before the window is shown, and the parameters are sent last, when the
    // window already has its data.
    if (!XML.empty()) obj->SetXMLData(XML);
    obj->Show();
    obj->Notify(hostapi::LocalKernel, hostapi::neShowParams, Params);
}

}  // namespace

void ShowBlankEditor(Int64 EstimateID) {
    ShowAndNotify("\\ESTIMATE", "ESTIMATE_ID=" + rtl::IntToStr(EstimateID));
}

void ShowExpBudgetViewer(const String& Params) {
    ShowAndNotify("\\EXPBUDGETVIEWER", Params);
}

void ShowExpBudgetAssEditor(const String& Params) {
    ShowAndNotify("\\EXPBUDGETEDITORASS", Params);
}

void ShowExpBudgetCashEditor(const String& Params) {
    ShowAndNotify("\\EXPCASHEDITOR", Params);
}

void ShowExpBudgetLimEditor(const String& Params) {
    ShowAndNotify("\\EXPBUDGETEDITORLIM", Params);
}

void ShowExpBudgetDistribEditor(const String& Params) {
    ShowAndNotify("\\EXPBUDGETEDITORDISTRIB", Params);
}

void ShowContractList(const String& Params) {
    ShowAndNotify("\\CONTRACT", Params);
}

void ShowExpBudgetReport(const String& Params, const String& XML, const String& Mode) {
    String path = "\\EXPBUDGETREPORT_EXPBUDGETVIEWERFORM";
    // The word may stand anywhere in Mode: "A,MULTIBUDGET" gives the path ending in "FORM_MB",
    // while an empty Mode keeps the plain path.
    if (rtl::Pos("MULTIBUDGET", Mode) > 0) path += "_MB";
    ShowAndNotify(path, Params, XML);
}

void ShowExpBudgetLineInfo(Int64 LineID) {
    // A LineID of 15 becomes "BUDGETLINE_ID=15", and the text overload does the rest.
    ShowExpBudgetLineInfo("BUDGETLINE_ID=" + rtl::IntToStr(LineID));
}

void ShowExpBudgetLineInfo(const String& Params) {
    TWaitCursor wait;
    ShowLineInfoWindow("\\EXPBUDGETLINEINFO_M\\ExpBudgetLineInfo", "EXPBUDGETLINEINFO_M", "EXPBUDGETLINEINFO",
                       "ExpBudgetLineInfo", Params);
}

}  // namespace mub2
