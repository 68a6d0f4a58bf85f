/*
 * Keeps the SOURCE_LINE lookuper in step with the module's load and destroy events, and turns the
 * budget window openers into two host calls. The plan editor and the viewer go through
 * ShowSrcBudgetEditor, while the line info window has its own path and cursor guard.
 */
#include "Mub2SorPack/core/Source_DM.h"

#include "Mub2SorPack/core/DefaultSources.h"
#include "Mub2SorPack/core/HostWindows.h"
#include "Mub2SorPack/core/ValueLookuper.h"

namespace mub2 {

TSourceDM* SourceDM = nullptr;

TSourceDM::TSourceDM(vcl::TComponent* AOwner) : sor::TStdCachedDM(AOwner) {}

TSourceDM::~TSourceDM() {
    if (SourceDM == this) SourceDM = nullptr;
}

void TSourceDM::CacheLoaded(sor::TCacheManager& Manager) {
    sor::TStdCachedDM::CacheLoaded(Manager);
    // Emptied before the new one is built: if the constructor throws, the member stays null
    // instead of keeping a lookuper of the previous load.
    FSourceLineLookuper.reset();
    FSourceLineLookuper = std::make_unique<TValueLookuper>("SOURCE_LINE");
}

void TSourceDM::DataModuleDestroy(rtl::TObject* Sender) {
    FSourceLineLookuper.reset();
    sor::TStdCachedDM::DataModuleDestroy(Sender);
}

void ShowSrcBudgetEditor(const String& ClassName, const String& Suffix, const String& Params) {
    ShowHostEditor(ClassName, Suffix, Params);
}

void ShowSrcBudgetPlanEditor(const String& Params) {
    ShowSrcBudgetEditor("SRCBUDGETPLAN", String(), "MODE=PLAN," + Params);
}

void ShowSrcBudgetViewer(const String& Params) {
    ShowSrcBudgetEditor("SRCBUDGETVIEWER", String(), Params);
}

void ShowSrcBudgetLineInfo(const String& Params) {
    ShowSrcBudgetLineInfo(Params, false);
}

void ShowSrcBudgetLineInfo(const String& Params, bool ReplacePurposefulGrant) {
    const String params =
        ReplacePurposefulGrant ? ReplaceSrcPurposefulGrantName(Params, "PURPOSEFULGRANT_ID") : Params;
    // Lives to the end of the function, so it spans the host call.
    TScreenCursorSaver cursor;
    ShowLineInfoWindow("\\SRCBUDGETLINEINFO_M\\SrcBudgetLineInfo", "SRCBUDGETLINEINFO_M", "SRCBUDGETLINEINFO",
                       "SrcBudgetLineInfo", params);
}

}  // namespace mub2
