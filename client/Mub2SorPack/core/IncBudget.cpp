#include "Mub2SorPack/core/IncBudget.h"

#include "Mub2SorPack/core/DefaultSources.h"
#include "Mub2SorPack/core/HostWindows.h"
#include "rilpack/NDataSet.h"
#include "sorpack/Client_utils.h"

namespace mub2 {

namespace {

void ShowIncBudgetEditor(const String& ClassName, const String& Suffix, const String& Params) {
    ShowHostEditor(ClassName, Suffix, Params);
}

}  // namespace

void ShowInDocEditor(const String& Params) {
    ShowIncBudgetEditor("INDOCEDITOR", String(), "MODE=PLAN," + Params);
}

void ShowIncBudgetPlanEditor(const String& Params) {
    ShowIncBudgetEditor("INCBUDGETPLAN", String(), "MODE=PLAN," + Params);
}

void ShowIncBudgetProgEditor(const String& Params) {
    ShowIncBudgetEditor("INCBUDGETPROG", String(), "MODE=PROG," + Params);
}

void ShowIncBudgetViewer(const String& Params) {
    ShowIncBudgetEditor("INCBUDGETVIEWER", String(), Params);
}

void ShowIncBudgetViewerFilter(const String& Suffix, const String& Params) {
    ShowIncBudgetEditor("INCBUDGETVIEWER_FILTER", Suffix, Params);
}

void ShowIncBudgetLineInfo(const String& Params) {
    ShowIncBudgetLineInfo(Params, false);
}

void ShowIncBudgetLineInfo(const String& Params, bool ReplacePurposefulGrant) {
    const String params =
        ReplacePurposefulGrant ? ReplaceIncPurposefulGrantName(Params, "PURPOSEFULGRANT_ID") : Params;
    TScreenCursorSaver cursor;
    ShowLineInfoWindow("\\INCBUDGETLINEINFO_M\\IncBudgetLineInfo", "INCBUDGETLINEINFO_M", "INCBUDGETLINEINFO",
                       "IncBudgetLineInfo", params);
}

void SetIncBudgetFields(const hostapi::IReferencePtr& Reference, ril::TNDataSet* DataSet) {
    DataSet->Edit();
    for (const char* field : {"PAYER_ID", "RECEIVER_ID", "TERRITORY_ID", "KD_CODE", "KDD_CODE", "KDT_CODE"})
        sor::SetField(DataSet, field, Reference->GetFieldValue(field));
}

}  // namespace mub2
