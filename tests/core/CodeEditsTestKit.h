// The package brought up with code types registered over plain stores, a budget-mask dictionary,
// the client parameters installed (so that tests can switch DisplayDotInCodes), and the system
// module loaded with the current budget: what the code edits, code fields and budget-tree routines
// work against.
//
//   code type  mask        codes
//   KFSR       99.99       0100, 0102
//   KES        9.9.9       211
//   KVR        999         244
//   KCSR       $99.9.99    01102 (left-aligned)
//   KADM       999         801 (KADMR, KADMI, KADMD read as KADM)
//   KIF        AA.99       AB01 (letters of dictionary "A")
//   KDR        (no mask)   12
// Budget masks: "9" digits 0..9, "A" letters A..F; the dictionary's characters are 0..9A..F.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "Mub2SorPack/core/BudgetCodeUtils.h"
#include "Mub2SorPack/core/Budget_DM.h"
#include "Mub2SorPack/core/Mub2Client_Params.h"
#include "Mub2SorPack/core/Mub2Sys_DM.h"
#include "rilpack/NDataSet.h"
#include "sorpack/StdCachedDM.h"
#include "testkit/PackageFixture.h"
#include "testkit/StoreFixtures.h"
#include "vcl/Forms.h"

namespace codeedits_test {

using rtl::Int64;
using rtl::Integer;
using rtl::String;
using rtl::Variant;

inline constexpr Int64 cCurrentBudget = 77;

// The code-type catalogue of the tests, held in memory.
class TMemoryCatalogue : public mub2::ICodeTypeCatalogue {
public:
    std::map<String, mub2::TCodeTypeRow> Rows;

    bool CodeTypeCatalogueIsEmpty() override { return Rows.empty(); }
    bool FindCodeTypeRow(const String& Name, mub2::TCodeTypeRow& Row) override {
        const auto it = Rows.find(Name);
        if (it == Rows.end()) return false;
        Row = it->second;
        return true;
    }
    void RefreshCodeTypeCatalogue() override {}
    String getCodetypeMask(const String& CodeName) override {
        const auto it = Rows.find(CodeName);
        return it == Rows.end() ? String() : it->second.TreeMask;
    }
};

struct TCodeTypeDef {
    const char* Name;
    const char* Mask;
    std::vector<const char*> Codes;
};

inline const std::vector<TCodeTypeDef>& CodeTypeDefs() {
    static const std::vector<TCodeTypeDef> defs = {
        {"KFSR", "99.99", {"0100", "0102"}},
        {"KES", "9.9.9", {"211"}},
        {"KVR", "999", {"244"}},
        {"KCSR", "$99.9.99", {"01102"}},
        {"KADM", "999", {"801"}},
        {"KIF", "AA.99", {"AB01"}},
        {"KDR", "", {"12"}},
    };
    return defs;
}

using testkit::NewStore;

class CodeTypesFixture : public testkit::PackageFixture {
protected:
    void SetUp() override {
        mub2::InitClientParams();
        for (const char* provider : {"USERABILITY", "ACCESSMODE", "PROVIDER", "USERS", "DOMEN", "SYSPARAMS"})
            Server().Provider(provider);
        Sys = vcl::Create<mub2::TMub2SysDM>(vcl::Application);
        sor::SysDM = Sys;
        mub2::Mub2SysDM = Sys;
        Sys->SetCurBudgetID(cCurrentBudget);
        Manager.LoadModule(*Sys);

        FPreviousCatalogue = mub2::SetCodeTypeCatalogue(&Catalogue);
        Stores = std::make_unique<vcl::TComponent>(nullptr);
        mub2::RegisterBudgetMask(
            NewStore(Stores.get(), {"NAME", "DICTIONARY"}, {{"9", "0123456789"}, {"A", "ABCDEF"}}));
        Integer id = 0;
        for (const TCodeTypeDef& def : CodeTypeDefs()) {
            Catalogue.Rows[def.Name] = {def.Mask, String("Метка ") + def.Name,
                                        String("Классификатор ") + def.Name};
            std::vector<std::vector<String>> rows;
            for (const char* code : def.Codes) rows.push_back({rtl::IntToStr(++id), code, "Описание"});
            mub2::RegisterCodeType(def.Name,
                                   NewStore(Stores.get(), {"ID", "CODE", "DESCRIPTION"}, rows, {"ID"}), true);
        }
    }
    void TearDown() override {
        mub2::SetCodeTypeCatalogue(FPreviousCatalogue);
        testkit::PackageFixture::TearDown();
        Stores.reset();
    }

    void SetDots(bool Value) { mub2::Mub2ClientParams->SetDisplayDotInCodes(Value); }

    // A text a call gives with DisplayDotInCodes set as the case says.
    struct TTextCase {
        const char* What;
        std::function<String()> Call;
        bool Dots;
        const char* Expected;
    };
    void ExpectTexts(const std::vector<TTextCase>& Cases) {
        for (const TTextCase& c : Cases) {
            SCOPED_TRACE(c.What);
            SetDots(c.Dots);
            EXPECT_EQ(c.Call(), c.Expected);
        }
    }

    // The profile module loaded from the tests' server with these coordinates, each row
    // {profile, coordinate name, field name, order}.
    void LoadProfiles(const std::vector<std::vector<String>>& Coords) {
        auto& profiles = Server().Provider("BUDGET.PROFILE");
        auto& coords = Server().Provider("BUDGET.PROFILECOORDINATE");
        std::vector<String> names;
        for (const auto& c : Coords) {
            if (std::find(names.begin(), names.end(), c[0]) == names.end()) {
                names.push_back(c[0]);
                profiles.AddRow({{"NAME", c[0]}, {"DESCRIPTION", c[0]}, {"CLIENT_OBJECT_NAME", c[0]}});
            }
            coords.AddRow({{"PROFILE_NAME", c[0]},
                           {"NAME", c[1]},
                           {"FIELD_NAME", c[2]},
                           {"CAPTION", c[1]},
                           {"ORDER", c[3]},
                           {"TYPE", "1"}});
        }
        Server().Provider("BUDGET.COORDINATE");
        Server().Provider("BUDGET.ALTERPROFILECOORDINATE");
        Budget = vcl::Create<mub2::TBudgetDM>(vcl::Application);
        mub2::BudgetDM = Budget;
        Manager.LoadModule(*Budget);
    }

    TMemoryCatalogue Catalogue;
    sor::TCacheManager Manager;
    mub2::TMub2SysDM* Sys = nullptr;
    mub2::TBudgetDM* Budget = nullptr;
    // Owns the stores; freed after the package is down (its registry follows them until then).
    std::unique_ptr<vcl::TComponent> Stores;

private:
    mub2::ICodeTypeCatalogue* FPreviousCatalogue = nullptr;
};

}  // namespace codeedits_test
