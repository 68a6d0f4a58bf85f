#include "Mub2SorPack/core/Expense_DM.h"

#include "Mub2SorPack/core/Budget_DM.h"
#include "Mub2SorPack/core/ValueLookuper.h"
#include "rtl/SysUtils.h"
#include "sorpack/SysDM.h"

namespace mub2 {

TExpenseDM* ExpenseDM = nullptr;

namespace {

// The expense module's code types: registered by RegisterCodeTypes in this order, with their stores
// and whether their codes must be unique. OwnStore: getCodeTypeDataStore answers the store for the
// name itself (INDUSTRYCODE is found through the cache manager, as any other name).
struct TCodeTypeStore {
    const char* Name;
    ril::TNDataStore* TExpenseDM::*Store;
    bool CheckUnique;
    bool OwnStore;
};

constexpr TCodeTypeStore cCodeTypeStores[] = {
    {"KFSR", &TExpenseDM::KFSR, true, true},
    {"KCSR", &TExpenseDM::KCSR, true, true},
    {"KVR", &TExpenseDM::KVR, true, true},
    {"KDF", &TExpenseDM::KDF, true, true},
    {"KDE", &TExpenseDM::KDE, true, true},
    {"KDR", &TExpenseDM::KDR, true, true},
    {"KES", &TExpenseDM::KES, true, true},
    {"KADM", &TExpenseDM::KADM, true, true},
    {"GRANTINVESTMENT", &TExpenseDM::GrantInvestment, false, true},
    {"FUNDSOURCE", &TExpenseDM::st_FundSource, false, true},
    {"INDUSTRYCODE", &TExpenseDM::IndustryCode, false, false},
};

void SetParam(ril::TNDataStore* Store, const char* Name, Int64 Value) {
    Store->Params().ParamByName(Name).SetAsInt64(Value);
}

}  // namespace

TExpenseDM::TExpenseDM(vcl::TComponent* AOwner) : sor::TStdCachedDM(AOwner) {}

TExpenseDM::~TExpenseDM() {
    if (ExpenseDM == this) ExpenseDM = nullptr;
}

sor::TSysDM& TExpenseDM::Sys() {
    if (!sor::SysDM) throw rtl::EAssertionFailed("The expense module needs the system module (SysDM)");
    return *sor::SysDM;
}

Integer TExpenseDM::CurBudgetPeriod() {
    if (!BudgetDM) throw rtl::EAssertionFailed("The expense module needs the profile module (BudgetDM)");
    return BudgetDM->GetBudgetPeriod();
}

void TExpenseDM::ReadResource() {
    TExpenseDM_Resource(*this);
}

// ---- Life cycle ----

void TExpenseDM::Init(sor::TCacheManager& Manager) {
    sor::TStdCachedDM::Init(Manager);
    const Int64 budgetID = Manager.CurBudgetID();
    for (ril::TNDataStore* store : {KFSR, KCSR, KVR, KDF, KDE, KDR, KES, KADM, PlanTerm, LineGroup})
        SetParam(store, "BUDGET_ID", budgetID);

    SetParam(Estimate, "FINYEAR", static_cast<Int64>(Sys().FinYear()));

    SetParam(CodeType, "BUDGET_ID", budgetID);
    SetParam(Indicator, "BUDGET_ID", budgetID);
    SetParam(IndustryCode, "BUDGET_ID", budgetID);
    SetParam(IndustryCodeAll, "BUDGET_ID", budgetID);
    SetParam(IndustryCodeAll, "SHOW_ALL", 1);
    SetParam(GrantInvestment, "BUDGET_ID", budgetID);
    SetParam(GrantInvestmentAll, "BUDGET_ID", budgetID);
    SetParam(GrantInvestmentAll, "SHOW_ALL", 1);
    for (ril::TNDataStore* store :
         {BudgetOrgAccount, FhdPlanStruct, BudgetMask, TariffOnService, st_FundSource})
        SetParam(store, "BUDGET_ID", budgetID);
}

void TExpenseDM::CacheLoaded(sor::TCacheManager& Manager) {
    sor::TStdCachedDM::CacheLoaded(Manager);
    RegisterCodeTypes();
    // After the code types that its code lookupers format with. The one an earlier call built is
    // freed once the new one stands.
    FExpenseLineLookuper = std::make_unique<TValueLookuper>("EXPENSE_LINE");
}

void TExpenseDM::DataModuleDestroy(rtl::TObject* Sender) {
    // What CacheLoaded made, before the base's handler; the registered code types stay with the
    // registry.
    FExpenseLineLookuper.reset();
    sor::TStdCachedDM::DataModuleDestroy(Sender);
}

// ---- Code types ----

void TExpenseDM::RegisterCodeTypes() {
    for (const TCodeTypeStore& entry : cCodeTypeStores)
        RegisterCodeType(entry.Name, this->*entry.Store, entry.CheckUnique);
    RegisterBudgetMask(BudgetMask);
}

ril::TNDataStore* TExpenseDM::getCodeTypeDataStore(const String& Name) {
    const String name = rtl::UpperCase(Name);
    for (const TCodeTypeStore& entry : cCodeTypeStores) {
        if (entry.OwnStore && name == entry.Name) return this->*entry.Store;
    }
    return CacheManager() ? CacheManager()->FindStore(name) : nullptr;
}

bool TExpenseDM::needCheckUnique(const String& Name) {
    return Name != "GRANTINVESTMENT";
}

void TExpenseDM::RefreshCodeType(const String& aCodeType, bool CheckUnique) {
    (void)CheckUnique;  // the store's own rule decides
    if (ril::TNDataStore* store = getCodeTypeDataStore(aCodeType))
        mub2::RefreshCodeType(aCodeType, store, needCheckUnique(aCodeType));
}

String TExpenseDM::GetBudgetMask(Int64 BudgetID, const String& CodeTypeName) {
    const String name = CodeTypeAlias(CodeTypeName);
    const ril::TNDataStore& store = *CodeTypeAllBudget;
    const Integer budgetField = store.FieldIndexByName("BUDGET_ID");
    const Integer nameField = store.FieldIndexByName("NAME");
    const Integer maskField = store.FieldIndexByName("TREE_MASK");
    for (Integer row = 0; row < store.RowCount(); ++row) {
        if (store.GetItem(row, budgetField).IsNull() || store.GetAsLong(row, budgetField) != BudgetID)
            continue;
        if (store.GetAsString(row, nameField) == name) return store.GetAsString(row, maskField);
    }
    return {};
}

String TExpenseDM::getCodeDescription(const String& aCodeType, const String& aCode) {
    const ril::TNDataStore* store = getCodeTypeDataStore(aCodeType);
    if (!store) return {};
    const Integer description = store->GetFieldIndex("DESCRIPTION");
    if (description < 0 || store->GetFieldIndex("CODE") < 0) return {};
    // Through the store's index on CODE when it has one, else over its rows.
    const Integer row = store->FindFirstRow("CODE", {Variant(aCode)});
    return row < 0 ? String() : store->GetAsString(row, description);
}

String TExpenseDM::getCodeLabel(const String& CodeName) {
    const String name = CodeName == "KADMR" ? String("KADM") : CodeName == "KESR" ? String("KES") : CodeName;
    return rtl::VarToStr(sor::OpenedDataSet(cds_CodeType_).Lookup("NAME", name, "CODE_LABEL"));
}

String TExpenseDM::getCodetypeMask(const String& CodeName) {
    return rtl::VarToStr(sor::OpenedDataSet(cds_CodeType_).Lookup("NAME", CodeName, "TREE_MASK"));
}

Integer TExpenseDM::GetBudgetPeriod(Int64 AId) {
    const Variant period = sor::OpenedDataSet(cds_Budget_).Lookup("ID", AId, "PERIOD");
    return period.IsNull() ? -1 : period.AsInteger();
}

// ---- The registry's catalogue ----

bool TExpenseDM::CodeTypeCatalogueIsEmpty() {
    return sor::OpenedDataSet(cds_CodeType_).IsEmpty();
}

bool TExpenseDM::FindCodeTypeRow(const String& Name, TCodeTypeRow& Row) {
    const Variant values =
        sor::OpenedDataSet(cds_CodeType_).Lookup("NAME", Name, "TREE_MASK;CODE_LABEL;CAPTION");
    if (values.IsNull()) return false;
    Row.TreeMask = rtl::VarToStr(values[0]);
    Row.CodeLabel = rtl::VarToStr(values[1]);
    Row.Caption = rtl::VarToStr(values[2]);
    return true;
}

void TExpenseDM::RefreshCodeTypeCatalogue() {
    // Opening a data set over a store that is not loaded fetches it; a loaded one is fetched again.
    const bool loaded = cds_CodeType_->DataStore() && cds_CodeType_->DataStore()->Active();
    sor::OpenedDataSet(cds_CodeType_);
    if (loaded) cds_CodeType_->Refresh();
}

// ---- Handlers ----

void TExpenseDM::LineGroup_cdsLookupNotFoound(ril::TNDataSet* ADataSet, const String& AColumns,
                                              bool& ATryAgain) {
    if (AColumns != "CODE") return;
    ril::TNDataStore* store = ADataSet ? ADataSet->DataStore() : nullptr;
    // Only a store that comes from the server can bring the missing row.
    const bool fromServer = store && store->Active() && !store->ProviderName().empty();
    if (fromServer) store->Refresh();
    ATryAgain = fromServer;
}

}  // namespace mub2
