// Source_DM: the source module, and the openers of the host's source-budget windows.
//
// TSourceDM is a cached module without stores: it keeps the value lookuper of the source line
// profile SOURCE_LINE, built by CacheLoaded (the profile module BudgetDM is loaded before; one an
// earlier CacheLoaded built is freed first, so the module holds one at a time) and freed by
// DataModuleDestroy, which then runs the base's handler.
//
// SourceDM is the module the host created; nothing in the package sets it. A module freed while
// SourceDM names it resets SourceDM.
//
// The openers bring up host windows through the local kernel (HostWindows.h), showing the
// hourglass and restoring the screen cursor afterwards, also when a step fails:
//   ShowSrcBudgetEditor(class, suffix, params)  the window at class + suffix, told event 5 with the
//                                  parameter text and shown, or created (class, at the top, named
//                                  by the class, with the parameter text) and shown;
//   ShowSrcBudgetPlanEditor(p)     "SRCBUDGETPLAN" with "MODE=PLAN," + p;
//   ShowSrcBudgetViewer(p)         "SRCBUDGETVIEWER" with p;
//   ShowSrcBudgetLineInfo(p[, r])  the window "\SRCBUDGETLINEINFO_M\SrcBudgetLineInfo", told event
//                                  5 and shown, or created as "SRCBUDGETLINEINFO" named
//                                  "SrcBudgetLineInfo" under the object at "SRCBUDGETLINEINFO_M"
//                                  (none when there is none) and shown; with r on, every
//                                  "PURPOSEFULGRANT_ID" of p is first turned into the source side's
//                                  grant field "PURPOSEFULGRANTI_ID".
#pragma once

#include <memory>

#include "sorpack/StdCachedDM.h"

namespace mub2 {

class TValueLookuper;

using rtl::String;

class TSourceDM : public sor::TStdCachedDM {
public:
    explicit TSourceDM(vcl::TComponent* AOwner);
    ~TSourceDM() override;

    void CacheLoaded(sor::TCacheManager& Manager) override;
    void DataModuleDestroy(rtl::TObject* Sender) override;

    // The value lookuper of SOURCE_LINE; none before the first CacheLoaded.
    TValueLookuper* SourceLineLookuper() const { return FSourceLineLookuper.get(); }

private:
    std::unique_ptr<TValueLookuper> FSourceLineLookuper;
};

extern TSourceDM* SourceDM;

void ShowSrcBudgetEditor(const String& ClassName, const String& Suffix, const String& Params);
void ShowSrcBudgetPlanEditor(const String& Params);
void ShowSrcBudgetViewer(const String& Params);
void ShowSrcBudgetLineInfo(const String& Params);
void ShowSrcBudgetLineInfo(const String& Params, bool ReplacePurposefulGrant);

}  // namespace mub2
