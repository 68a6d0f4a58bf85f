// The package's fixture of its cached modules: the modules loaded as the host loads them, over rows
// the test hands the scripted server.
//
// ExpenseModuleTest: the system module (system parameters and provider parameters), the
// organisation module, the profile module, the expense module and the client module (purposeful
// grants), in that order, through one cache manager. LineModulesTest: the same, then the income
// and source modules (the two further line modules, whose lookupers the profile module's
// INCOME_LINE and SOURCE_LINE give).
// The modules are made in SetUp, each set as its global; every provider of their stores answers no
// rows unless the test adds some (AddRow, or testkit::ServeProfiles and testkit::ServeExpense of
// Catalogues.h) before it calls Load.
#pragma once

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "Mub2SorPack/core/Budget_DM.h"
#include "Mub2SorPack/core/Client_DM.h"
#include "Mub2SorPack/core/Expense_DM.h"
#include "Mub2SorPack/core/Income_DM.h"
#include "Mub2SorPack/core/MUB2Std_DM.h"
#include "Mub2SorPack/core/Mub2Client_Params.h"
#include "Mub2SorPack/core/Mub2Sys_DM.h"
#include "Mub2SorPack/core/Source_DM.h"
#include "rtl/SysUtils.h"
#include "sorpack/StdDM.h"
#include "testkit/Catalogues.h"
#include "testkit/PackageFixture.h"
#include "vcl/Forms.h"

namespace expensetest {

using rtl::Int64;
using rtl::Integer;
using rtl::String;
using rtl::Variant;
using TRow = testkit::ScriptedServer::TTable::TRow;

inline constexpr Int64 cBudget = 77;
inline constexpr Integer cFinYear = 2024;

class ExpenseModuleTest : public testkit::PackageFixture {
protected:
    void SetUp() override {
        mub2::InitClientParams();
        Sys = vcl::Create<mub2::TMub2SysDM>(vcl::Application);
        sor::SysDM = Sys;
        mub2::Mub2SysDM = Sys;
        Std = vcl::Create<mub2::TMUB2StdDM>(vcl::Application);
        sor::StdDM = Std;
        mub2::MUB2StdDM = Std;
        Budget = vcl::Create<mub2::TBudgetDM>(vcl::Application);
        mub2::BudgetDM = Budget;
        DM = vcl::Create<mub2::TExpenseDM>(vcl::Application);
        mub2::ExpenseDM = DM;
        Client = vcl::Create<mub2::TClientDM>(vcl::Application);
        mub2::ClientDM = Client;
        for (sor::TStdCachedDM* module : ExpenseModuleTest::Modules())
            testkit::ServeStores(Server(), *module);
    }

    // The modules in load order.
    virtual std::vector<sor::TStdCachedDM*> Modules() const { return {Sys, Std, Budget, DM, Client}; }

    // Loads the modules with Budget as the current budget of the fiscal year Year.
    void Load(Int64 CurBudget = cBudget, Integer Year = cFinYear) {
        Sys->SetCurBudgetID(CurBudget);
        Sys->SetFinYear(Year);
        for (sor::TStdCachedDM* module : Modules()) Manager.LoadModule(*module);
    }

    // A row of the provider with the given ID (VERSION 1) and fields; an empty value is Null.
    void AddRow(const String& Provider, Int64 Id, TRow Fields) {
        TRow row = {{"ID", rtl::IntToStr(Id)}, {"VERSION", "1"}};
        for (auto& field : Fields)
            if (!field.second.empty()) row.push_back(std::move(field));
        Server().Provider(Provider).AddRow(std::move(row));
    }
    void SysParam(const String& Name, const String& Value) {
        AddRow("SYSPARAMS", ++FSysParams, {{"NAME", Name}, {"VALUE", Value}});
    }
    void ProviderParams(const String& Provider, const String& Params) {
        AddRow("PROVIDER", ++FProviders, {{"NAME", Provider}, {"PARAMS", Params}});
    }

    // The value of the system parameter in the loaded parameter store, added when missing.
    void SetSysParam(const String& Name, const String& Value) {
        ril::TNDataStore& params = *Sys->SysParams;
        const Integer row = params.FindFirstRow("NAME", {Variant(Name)});
        if (row >= 0)
            params.SetValue(row, params.FieldIndexByName("VALUE"), Variant(Value));
        else {
            ril::TNRowItems items(static_cast<std::size_t>(params.FieldCount()));
            items[params.FieldIndexByName("ID")] = Variant(Int64(1000 + params.RowCount()));
            items[params.FieldIndexByName("VERSION")] = Variant(Int64(1));
            items[params.FieldIndexByName("NAME")] = Variant(Name);
            items[params.FieldIndexByName("VALUE")] = Variant(Value);
            params.AddRow(items);
        }
    }

    sor::TCacheManager Manager;
    mub2::TMub2SysDM* Sys = nullptr;
    mub2::TMUB2StdDM* Std = nullptr;
    mub2::TBudgetDM* Budget = nullptr;
    mub2::TExpenseDM* DM = nullptr;
    mub2::TClientDM* Client = nullptr;

private:
    Int64 FSysParams = 0;
    Int64 FProviders = 0;
};

class LineModulesTest : public ExpenseModuleTest {
protected:
    void SetUp() override {
        ExpenseModuleTest::SetUp();
        Income = vcl::Create<mub2::TIncomeDM>(vcl::Application);
        mub2::IncomeDM = Income;
        Source = vcl::Create<mub2::TSourceDM>(vcl::Application);
        mub2::SourceDM = Source;
        testkit::ServeStores(Server(), *Income);
    }

    std::vector<sor::TStdCachedDM*> Modules() const override {
        std::vector<sor::TStdCachedDM*> modules = ExpenseModuleTest::Modules();
        modules.push_back(Income);
        modules.push_back(Source);
        return modules;
    }

    mub2::TIncomeDM* Income = nullptr;
    mub2::TSourceDM* Source = nullptr;
};

}  // namespace expensetest
