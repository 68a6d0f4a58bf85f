/*
 * Keeps modules of reference data loaded: for each one LoadModule runs Init, fetches the stores
 * that need it, opens data sets and hands over to CacheLoaded. FModules holds the registered
 * modules with the key each store was last fetched with, while FLoadOrder lists the modules
 * already fetched and drives OpenDataSets and FindStore. Module and manager point at each other
 * without owning, so whichever goes first has to cut the link. The free functions serve the
 * resources that build stores and fields, and open a data set on demand.
 */
#include "sorpack/StdCachedDM.h"

#include <algorithm>

#include "rilpack/NDataSet.h"
#include "rtl/SysUtils.h"
#include "sorpack/SysDM.h"

namespace sor {

// ---- TStdCachedDM ----

TStdCachedDM::TStdCachedDM(vcl::TComponent* AOwner) : vcl::TDataModule(AOwner) {
    // The lambda calls the virtual method, so a descendant's override runs without binding
    // OnDestroy again.
    OnDestroy = [this](rtl::TObject* Sender) { DataModuleDestroy(Sender); };
}

TStdCachedDM::~TStdCachedDM() {
    // Covers a module destroyed without its destroy handler having unregistered it; after
    // DataModuleDestroy the pointer is null and nothing happens here.
    if (FCacheManager) FCacheManager->UnregisterModule(*this);
}

std::vector<ril::TNDataStore*> TStdCachedDM::Stores() const {
    std::vector<ril::TNDataStore*> result;
    for (Integer i = 0; i < ComponentCount(); ++i) {
        if (auto* store = dynamic_cast<ril::TNDataStore*>(Components(i))) result.push_back(store);
    }
    return result;
}

void TStdCachedDM::Init(TCacheManager& Manager) {
    (void)Manager;
}

void TStdCachedDM::CacheLoaded(TCacheManager& Manager) {
    (void)Manager;
}

bool TStdCachedDM::NeedRefetch(ril::TNDataStore* Store) {
    (void)Store;
    return false;
}

bool TStdCachedDM::StoreServerAlterVersion(ril::TNDataStore* Store) {
    (void)Store;
    return false;
}

void TStdCachedDM::DataModuleDestroy(rtl::TObject* Sender) {
    (void)Sender;
    if (FCacheManager) FCacheManager->UnregisterModule(*this);
}

void SetupCachedStore(ril::TNDataStore& Store, const String& Provider) {
    Store.SetProviderName(Provider);
    Store.SetPacketSize(-1);
    Store.SetHeadersUtilized(true);
    Store.AddHeaderDef("RECORD_COUNT", ril::ndtLargeInt);
    Store.SetIndexFields("ID");
    Store.AddFieldDef("ID", ril::ndtLargeInt).SetFetchRequired(true);
    Store.AddFieldDef("VERSION", ril::ndtLargeInt).SetFetchRequired(true);
    Store.IndexDefs().Add("ID");
}

void AddStoreFields(ril::TNDataSet& DataSet, vcl::TComponent* Owner) {
    const ril::TNDataStore* store = DataSet.DataStore();
    if (!store) vcl::DatabaseError("Missing DataStore property", &DataSet);
    for (Integer i = 0; i < store->FieldCount(); ++i) {
        const ril::TNFieldDef& def = store->FieldDefs()[i];
        // Fields already present are kept, so a resource may create some itself beforehand, and a
        // second call adds only those still lacking.
        if (DataSet.FindField(def.Name())) continue;
        vcl::SetupNewField(ril::CreateFieldForStoreField(def, Owner), &DataSet, def.Name());
    }
}

ril::TNDataSet& OpenedDataSet(ril::TNDataSet* DataSet) {
    if (!DataSet->Active()) DataSet->Open();
    return *DataSet;
}

// ---- TCacheManager ----

TCacheManager::~TCacheManager() {
    // Without this, a module that outlives the manager would call UnregisterModule on a destroyed
    // object from its own destructor.
    for (auto& entry : FModules) entry->Module->FCacheManager = nullptr;
}

void TCacheManager::RegisterModule(TStdCachedDM& Module) {
    if (Module.FCacheManager == this) return;
    // Leaving the old manager also drops its fetch records, so the new one fetches even the
    // module's active stores again at its first load.
    if (Module.FCacheManager) Module.FCacheManager->UnregisterModule(Module);
    auto entry = std::make_unique<TModuleEntry>();
    entry->Module = &Module;
    FModules.push_back(std::move(entry));
    Module.FCacheManager = this;
}

void TCacheManager::UnregisterModule(TStdCachedDM& Module) noexcept {
    if (Module.FCacheManager != this) return;
    std::erase_if(FModules, [&](const std::unique_ptr<TModuleEntry>& e) { return e->Module == &Module; });
    // The load order holds plain pointers that OpenDataSets and FindStore dereference, so the
    // module must leave this list as well as FModules.
    std::erase(FLoadOrder, &Module);
    Module.FCacheManager = nullptr;
}

TStdCachedDM* TCacheManager::Modules(Integer Index) const {
    if (Index < 0 || Index >= ModuleCount()) vcl::EListError::IndexError(Index);
    return FModules[static_cast<std::size_t>(Index)]->Module;
}

TCacheManager::TModuleEntry* TCacheManager::FindEntry(const TStdCachedDM* Module) {
    for (auto& entry : FModules) {
        if (entry->Module == Module) return entry.get();
    }
    return nullptr;
}

bool TCacheManager::IsLoaded(const TStdCachedDM* Module) const {
    return std::find(FLoadOrder.begin(), FLoadOrder.end(), Module) != FLoadOrder.end();
}

// The loop indexes FModules and rereads its size each round, because a registration during a load
// may reallocate the vector and would invalidate iterators.
void TCacheManager::Load() {
    // A module's handlers may register further modules; those load in their turn.
    for (std::size_t i = 0; i < FModules.size(); ++i) LoadModule(*FModules[i]->Module);
}

void TCacheManager::LoadModule(TStdCachedDM& Module) {
    RegisterModule(Module);
    Module.Init(*this);
    // The entry is looked up only after Init, which may change the registrations. It lives on the
    // heap, so growth of FModules does not move it.
    TModuleEntry* entry = FindEntry(&Module);
    if (!entry) return;  // Init took the module out of the manager
    FetchStores(*entry);
    // A module loaded again keeps its first position, on which the precedence in FindStore rests.
    if (!IsLoaded(&Module)) FLoadOrder.push_back(&Module);
    OpenDataSets();
    Module.CacheLoaded(*this);
}

TCacheManager::TFetchKey TCacheManager::FetchKeyOf(const ril::TNDataStore& Store) {
    TFetchKey key;
    key.Provider = Store.ProviderName();
    const ril::TNParams& params = Store.Params();
    for (Integer i = 0; i < params.Count(); ++i) {
        const ril::TNParam& p = params[i];
        // Names are upper-cased so that a difference in case alone causes no refetch. Order
        // counts: the same parameters listed in another order give an unequal key. If BUDGET_ID
        // goes from 5 to 6, the keys differ and FetchStores fetches the store again.
        if (p.Utilized()) key.Params.emplace_back(rtl::UpperCase(p.Name()), p.AsString());
    }
    return key;
}

void TCacheManager::FetchStores(TModuleEntry& Entry) {
    TStdCachedDM& module = *Entry.Module;
    const std::vector<ril::TNDataStore*> stores = module.Stores();
    // No record outlives its store.
    std::erase_if(Entry.Fetched, [&](const auto& record) {
        return std::find(stores.begin(), stores.end(), record.first) == stores.end();
    });
    for (ril::TNDataStore* store : stores) {
        if (store->ProviderName().empty()) continue;
        // Taken after Init has set the parameters and before the fetch, so the key describes the
        // request about to be made.
        TFetchKey key = FetchKeyOf(*store);
        auto record = std::find_if(Entry.Fetched.begin(), Entry.Fetched.end(),
                                   [&](const auto& r) { return r.first == store; });
        if (!store->Active()) {
            store->SetActive(true);
        } else if (module.NeedRefetch(store) || module.StoreServerAlterVersion(store) ||
                   record == Entry.Fetched.end() || !(record->second == key)) {
            // If this throws, the record keeps its old key, so changed parameters still count as
            // different at the next load.
            store->Refetch();
        } else {
            // The record needs no update here, since reaching this branch means the two keys are
            // equal.
            continue;
        }
        // What the store holds now was fetched with this key.
        if (record == Entry.Fetched.end())
            Entry.Fetched.emplace_back(store, std::move(key));
        else
            record->second = std::move(key);
    }
}

void TCacheManager::OpenDataSets() {
    for (TStdCachedDM* module : FLoadOrder) {
        for (Integer i = 0; i < module->ComponentCount(); ++i) {
            auto* dataSet = dynamic_cast<ril::TNDataSet*>(module->Components(i));
            if (dataSet && !dataSet->Active() && dataSet->DataStore() && dataSet->DataStore()->Active())
                dataSet->Open();
        }
    }
}

Int64 TCacheManager::CurBudgetID() const {
    if (!SysDM) throw rtl::EAssertionFailed("The cache manager needs the system module (SysDM)");
    return SysDM->CurBudgetID();
}

ril::TNDataStore* TCacheManager::FindStore(const String& Name) const {
    if (Name.empty()) return nullptr;
    // Two full passes let a component name in a later module beat a provider name in an earlier
    // one. For "ORG", a store named Org in the second module wins over a store in the first that
    // only has the provider ORG.
    for (TStdCachedDM* module : FLoadOrder) {
        for (ril::TNDataStore* store : module->Stores()) {
            if (rtl::SameText(store->Name(), Name)) return store;
        }
    }
    for (TStdCachedDM* module : FLoadOrder) {
        for (ril::TNDataStore* store : module->Stores()) {
            if (rtl::SameText(store->ProviderName(), Name)) return store;
        }
    }
    return nullptr;
}

}  // namespace sor
