// The client module made as the host makes it, over the package's test doubles: the system module
// in its global with the session's budget (77) and fiscal year (2024), the module created into
// ClientDM; rows of the grant provider; a code-type catalogue that writes down what it is asked.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "Mub2SorPack/core/BudgetCodeUtils.h"
#include "Mub2SorPack/core/Client_DM.h"
#include "rtl/SysUtils.h"
#include "sorpack/SysDM.h"
#include "testkit/Catalogues.h"
#include "testkit/PackageFixture.h"
#include "vcl/Forms.h"

namespace clientdmtest {

using mub2::TClientDM;
using rtl::Int64;
using rtl::Integer;
using rtl::String;
using TRow = testkit::ScriptedServer::TTable::TRow;

inline constexpr Int64 cBudget = 77;
inline constexpr Int64 cOtherBudget = 78;
inline constexpr Integer cFinYear = 2024;

// A code-type catalogue that knows the names given and writes down what it was asked.
class TFakeCatalogue : public mub2::ICodeTypeCatalogue {
public:
    explicit TFakeCatalogue(std::set<String> Known = {}) : FKnown(std::move(Known)) {}
    bool CodeTypeCatalogueIsEmpty() override { return false; }
    bool FindCodeTypeRow(const String& Name, mub2::TCodeTypeRow& Row) override {
        Asked.push_back(Name);
        if (!FKnown.count(Name)) return false;
        Row = {"999", "Л" + Name, "Классификатор " + Name};
        return true;
    }
    void RefreshCodeTypeCatalogue() override {}
    String getCodetypeMask(const String&) override { return "999"; }
    std::vector<String> Asked;

private:
    std::set<String> FKnown;
};
// Installs a catalogue for its lifetime.
class TCatalogueScope {
public:
    explicit TCatalogueScope(mub2::ICodeTypeCatalogue* Catalogue)
        : FBefore(mub2::SetCodeTypeCatalogue(Catalogue)) {}
    ~TCatalogueScope() { mub2::SetCodeTypeCatalogue(FBefore); }

private:
    mub2::ICodeTypeCatalogue* FBefore;
};

// The client module made as the host makes it: the system module in its global with the session's
// budget and year, the module created into ClientDM.
class ClientDMTest : public testkit::PackageFixture {
protected:
    void SetUp() override {
        Sys = vcl::Create<sor::TSysDM>(vcl::Application);
        sor::SysDM = Sys;
        Sys->SetCurBudgetID(cBudget);
        Sys->SetFinYear(cFinYear);
        DM = vcl::Create<TClientDM>(vcl::Application);
        mub2::ClientDM = DM;
    }

    // A row of the grant provider PURPOSEFULGRANT.
    TRow Grant(Int64 Id, Int64 Budget, const String& Code, const String& KD = "", const String& Block = "0") {
        return {{"ID", rtl::IntToStr(Id)},
                {"VERSION", "1"},
                {"BUDGET_ID", rtl::IntToStr(Budget)},
                {"CODE", Code},
                {"KD_CODE", KD},
                {"BLOCK_FLAG", Block},
                {"DESCRIPTION", "Цель " + Code}};
    }
    testkit::ScriptedServer::TTable& Grants() { return Server().Provider("PURPOSEFULGRANT"); }

    template <class T>
    T* Named(const String& Name) const {
        return dynamic_cast<T*>(DM->FindComponent(Name));
    }

    // Every provider of the module answers (no rows unless a test adds some).
    void ServeEveryStore() { testkit::ServeStores(Server(), *DM); }
    // The module loaded by a cache manager, with a catalogue that knows none of its code types.
    void Load() {
        ServeEveryStore();
        TFakeCatalogue none;
        const TCatalogueScope scope(&none);
        Manager.LoadModule(*DM);
    }

    // The parameters of the provider's last fetch.
    std::map<String, String> FetchParams(const String& Provider) const {
        std::map<String, String> params;
        for (const auto& fetch : Server().Fetches())
            if (fetch.Provider == Provider) params = fetch.Params;
        return params;
    }

    sor::TCacheManager Manager;
    sor::TSysDM* Sys = nullptr;
    TClientDM* DM = nullptr;
};

}  // namespace clientdmtest
