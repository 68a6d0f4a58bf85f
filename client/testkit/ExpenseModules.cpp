/*
 * Brings up the system, profile and expense modules one after another, serving each one's
 * catalogues before the cache manager loads it.
 */
#include "testkit/ExpenseModules.h"

#include "Mub2SorPack/core/Budget_DM.h"
#include "Mub2SorPack/core/Expense_DM.h"
#include "Mub2SorPack/core/Mub2Sys_DM.h"
#include "sorpack/StdDM.h"
#include "vcl/Forms.h"

namespace testkit {

void ExpenseModulesFixture::SetUp() {
    // These tables must exist before the system module loads, because a request without an answer
    // fails the test in TearDown.
    for (const char* provider : {"USERABILITY", "ACCESSMODE", "PROVIDER", "USERS", "DOMEN", "SYSPARAMS"})
        Server().Provider(provider);
    Sys = vcl::Create<mub2::TMub2SysDM>(vcl::Application);
    sor::SysDM = Sys;
    mub2::Mub2SysDM = Sys;
    // Budget and year are set ahead of the first load, so every module loads with them in place.
    Sys->SetCurBudgetID(cBudgetID);
    Sys->SetFinYear(cFinYear);
    Manager.LoadModule(*Sys);
    sor::StdDM = vcl::Create<sor::TStdDM>(vcl::Application);

    ServeProfiles();
    Budget = vcl::Create<mub2::TBudgetDM>(vcl::Application);
    mub2::BudgetDM = Budget;
    Manager.LoadModule(*Budget);

    Expense = vcl::Create<mub2::TExpenseDM>(vcl::Application);
    mub2::ExpenseDM = Expense;
    ServeExpense();
    Manager.LoadModule(*Expense);
}

}  // namespace testkit
