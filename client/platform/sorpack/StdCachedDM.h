// Cached data modules and the cache manager that loads them.
//
// A cached module (TStdCachedDM) is a data module whose stores hold reference data fetched from the
// server. The host creates the modules, registers them with the cache manager in the order they are
// to load, and has the manager load them. Loading one module is, in this order:
//   1. Init(Manager): the module sets the parameters of its stores (BUDGET_ID, FINYEAR ...);
//   2. fetch: every store the module owns (directly, in the order they were created) that has a
//      provider name is brought up to date through the store itself, with the parameters Init set:
//        - a store that is not active is opened (SetActive(true): the fetch);
//        - an active store is fetched again (Refetch) when NeedRefetch(store) is true, else when
//          StoreServerAlterVersion(store) is true, else when its provider name or the values of its
//          utilized parameters differ from those of the last fetch the manager made of it (or the
//          manager made none: the store was opened by someone else);
//        - otherwise its loaded rows are kept.
//      A store without a provider is not fetched.
//   3. the data sets are opened: every closed data set (TNDataSet) of the modules the manager has
//      loaded, this one included, whose store is active now (a data set over a store of a module
//      that loads later opens when that module has loaded);
//   4. CacheLoaded(Manager): the module builds what it derives from its loaded stores.
// An error of any step ends the load there and passes to the caller; Load() then loads no further
// module. Loading a module again runs the steps again.
//
// StoreServerAlterVersion: true for a store whose version the server alters by itself (rows change
// on the server without this client changing them). The client has no request that asks the
// server for a store's version, so such a store's loaded rows are never taken as current: the
// manager fetches it again at every load, as it does for NeedRefetch.
//
// FindStore(Name): the stores of the modules the manager has loaded (each from the moment its
// stores are fetched, so a module's own CacheLoaded finds them), searched first by component name,
// then by provider name, both ignoring ASCII case; among several matches the store of the module
// loaded first wins, and within a module the store created first. nullptr when none matches.
//
// Budget id: the manager carries no budget id of its own. CurBudgetID() is the current budget id of
// the system module SysDM, so that modules that take "the manager's budget id" and those that take
// "the system module's" always see one value.
//
// Ownership: the host owns the modules and the manager; neither frees the other. A module that is
// freed (or runs DataModuleDestroy) leaves its manager; a manager that is freed first leaves its
// modules without a manager.
#pragma once

#include <memory>
#include <vector>

#include "rilpack/NDataStore.h"
#include "vcl/Forms.h"

namespace ril {
class TNDataSet;
}

namespace sor {

using rtl::Int64;
using rtl::Integer;
using rtl::String;

class TCacheManager;

class TStdCachedDM : public vcl::TDataModule {
public:
    explicit TStdCachedDM(vcl::TComponent* AOwner);
    ~TStdCachedDM() override;

    // The manager the module is registered with; nullptr when none.
    TCacheManager* CacheManager() const { return FCacheManager; }
    // The stores the module owns, in the order they were created.
    std::vector<ril::TNDataStore*> Stores() const;

    // Before the stores are fetched. The base does nothing; overrides call it first.
    virtual void Init(TCacheManager& Manager);
    // After the stores are fetched. The base does nothing; overrides call it first.
    virtual void CacheLoaded(TCacheManager& Manager);
    // True: fetch the loaded store again at every load. The base answers false.
    virtual bool NeedRefetch(ril::TNDataStore* Store);
    // True: the server alters the store's version by itself (see above). The base answers false.
    virtual bool StoreServerAlterVersion(ril::TNDataStore* Store);

    // The module's destroy handler (OnDestroy, which Free() runs while the module is still whole):
    // the module leaves its cache manager. Descendants' handlers free what their CacheLoaded made
    // and then call the base's, last.
    virtual void DataModuleDestroy(rtl::TObject* Sender);

private:
    friend class TCacheManager;
    TCacheManager* FCacheManager = nullptr;
};

class TCacheManager {
public:
    TCacheManager() = default;
    ~TCacheManager();
    TCacheManager(const TCacheManager&) = delete;
    TCacheManager& operator=(const TCacheManager&) = delete;

    // Adds the module at the end of the load order (nothing when it is registered already); a
    // module registered with another manager leaves that one.
    void RegisterModule(TStdCachedDM& Module);
    // The module leaves the manager; nothing when it is not registered.
    void UnregisterModule(TStdCachedDM& Module) noexcept;
    Integer ModuleCount() const { return static_cast<Integer>(FModules.size()); }
    // Modules in registration order; EListError outside 0 .. ModuleCount() - 1.
    TStdCachedDM* Modules(Integer Index) const;

    // Loads every registered module, in registration order.
    void Load();
    // Loads one module (registering it first when needed).
    void LoadModule(TStdCachedDM& Module);

    // The current budget id of SysDM; EAssertionFailed when no system module is set.
    Int64 CurBudgetID() const;
    ril::TNDataStore* FindStore(const String& Name) const;

private:
    // What a store was last fetched with: its provider and its utilized parameters.
    struct TFetchKey {
        String Provider;
        std::vector<std::pair<String, String>> Params;
        bool operator==(const TFetchKey&) const = default;
    };
    struct TModuleEntry {
        TStdCachedDM* Module = nullptr;
        std::vector<std::pair<const ril::TNDataStore*, TFetchKey>> Fetched;
    };

    TModuleEntry* FindEntry(const TStdCachedDM* Module);
    void FetchStores(TModuleEntry& Entry);
    void OpenDataSets();
    static TFetchKey FetchKeyOf(const ril::TNDataStore& Store);
    bool IsLoaded(const TStdCachedDM* Module) const;

    std::vector<std::unique_ptr<TModuleEntry>> FModules;
    // Modules whose stores have been fetched, in the order that first happened.
    std::vector<TStdCachedDM*> FLoadOrder;
};

// Gives a store the form every cached store has: the provider, all rows in one fetch, header
// values read, the header RECORD_COUNT (64-bit), index fields ID, the fields ID and VERSION (64-bit,
// always fetched) and an index on ID. For resources, before the store has further fields.
void SetupCachedStore(ril::TNDataStore& Store, const String& Provider);

// Makes a persistent field of the data set, owned by Owner, for every field of its store that the
// data set has no field for yet, in store order: named after the data set and the field
// (cds_Org_ + CAPTION: cds_Org_CAPTION), of the class for the store field's type
// (ril::CreateFieldForStoreField). For resources, while the data set is closed.
void AddStoreFields(ril::TNDataSet& DataSet, vcl::TComponent* Owner);

// The data set, opened when it is closed (its store is fetched then when it is not loaded yet).
ril::TNDataSet& OpenedDataSet(ril::TNDataSet* DataSet);

}  // namespace sor
