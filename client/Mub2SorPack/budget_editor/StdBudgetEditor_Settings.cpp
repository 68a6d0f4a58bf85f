// The budget-line editor's settings: its form parameters, the restore of its settings and the setup
// dialog's confirmation (StdBudgetEditor_Form.h).
#include "Mub2SorPack/budget_editor/StdBudgetEditor_Form.h"
#include "rtl/SysUtils.h"
#include "sorpack/StdListForm.h"

namespace mub2 {

namespace {

constexpr const char* cFilterPrefix = "Filter.";

}  // namespace

void TStdBudgetEditorForm::GetFormParams(rtl::TStrings& Params) {
    sor::TStdCustomForm::GetFormParams(Params);
    Params.Add("LeftPanelWidth=" + rtl::IntToStr(pnlTree->Width()));
    Params.Add(String("ChangeMode=") + (FChangeMode ? "1" : "0"));
    // The button is down while the tree is hidden.
    Params.Add(String("ShowCategoryTree=") + (CategoryTreeVisibleButton->Down() ? "True" : "False"));
    if (FFilterFrame)
        sor::TStdListForm::GetFilterFromParams(Params, FFilterFrame, FFilterFrame, {}, cFilterPrefix);
}

void TStdBudgetEditorForm::SetFormParams(const rtl::TStrings& Params) {
    sor::TStdCustomForm::SetFormParams(Params);
    pnlTree->SetWidth(rtl::StrToIntDef(Params.Values("LeftPanelWidth"), pnlTree->Width()));
    ChangeModeButton->SetDown(Params.Values("ChangeMode") == "1");
    CategoryTreeVisibleButton->SetDown(Params.Values("ShowCategoryTree") == "True");
    CategoryTreeVisibleActionExecute(CategoryTreeVisibleAction);
    if (FFilterFrame)
        sor::TStdListForm::SetFilterFromParams(Params, FFilterFrame, FFilterFrame, {}, cFilterPrefix);
}

void TStdBudgetEditorForm::CallSetup() {
    SaveChangesPrompt(String());
    if (!FEditorSetup->Execute()) return;
    ApplySetup();
}

void TStdBudgetEditorForm::ApplySetup() {
    SetIsOpen(false);
    FEditorSetup->Apply();
    ReapplyGroupMode();
    ApplyFilter();
    AutoOpen();
}

void TStdBudgetEditorForm::ReapplyGroupMode() {
    // The dialog's flag is turned over first, so that SetGroupMode, given the mode the flag held,
    // runs in full and turns it back.
    FEditorSetup->SetGroupMode(!FEditorSetup->GroupMode());
    SetGroupMode(!FEditorSetup->GroupMode());
}

void TStdBudgetEditorForm::RestoreParams() {
    // The pending changes are settled first: a Cancel leaves the editor as it was.
    SaveChangesPrompt(String());
    sor::TStdCustomForm::RestoreParams();
    BeginUpdateCDS();
    try {
        SetIsOpen(false);
        FEditorSetup->RestoreDefaults();
        FEditorSetup->Apply();
        if (FEditorMode == semProgs) PerformTerms();
        AutoOpen();
    } catch (...) {
        EndUpdateCDS();
        throw;
    }
    EndUpdateCDS();
}

}  // namespace mub2
