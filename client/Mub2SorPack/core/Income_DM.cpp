#include "Mub2SorPack/core/Income_DM.h"

#include "Mub2SorPack/core/ValueLookuper.h"

namespace mub2 {

TIncomeDM* IncomeDM = nullptr;

TIncomeDM::TIncomeDM(vcl::TComponent* AOwner) : sor::TStdCachedDM(AOwner) {}

TIncomeDM::~TIncomeDM() {
    if (IncomeDM == this) IncomeDM = nullptr;
}

void TIncomeDM::ReadResource() {
    TIncomeDM_Resource(*this);
}

void TIncomeDM::Init(sor::TCacheManager& Manager) {
    sor::TStdCachedDM::Init(Manager);
    // The manager's budget id is the system module's current budget.
    const Int64 budgetID = Manager.CurBudgetID();
    IncSplitPeriod->Params().ParamByName("BUDGET_ID").SetAsInt64(budgetID);
    DebAccSetup->Params().ParamByName("BUDGET_ID").SetAsInt64(budgetID);
}

void TIncomeDM::CacheLoaded(sor::TCacheManager& Manager) {
    sor::TStdCachedDM::CacheLoaded(Manager);
    // The earlier lookuper goes before the new one is made, so that only one is alive at a time.
    FIncomeLineLookuper.reset();
    FIncomeLineLookuper = std::make_unique<TValueLookuper>("INCOME_LINE");
}

void TIncomeDM::DataModuleDestroy(rtl::TObject* Sender) {
    FIncomeLineLookuper.reset();
    sor::TStdCachedDM::DataModuleDestroy(Sender);
}

String TIncomeDM::GetPatternCaption(Int64 PatternID) {
    const rtl::Variant caption =
        sor::OpenedDataSet(cds_IncSplitPattern).Lookup("ID", rtl::Variant(PatternID), "CAPTION");
    return rtl::VarToStr(caption);
}

}  // namespace mub2
