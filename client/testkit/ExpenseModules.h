// The expense module with the modules it stands on, brought up over the test doubles as the host
// brings them up: the system module (budget 77, fiscal year 2024; its catalogues answer no rows),
// the base package's organisation module (sor::TStdDM, not loaded), the profile module and the
// expense module, each set as its global and the three loaded in this order by one cache manager.
// The test serves the profile and expense catalogues: ServeProfiles runs just before the profile
// module loads, ServeExpense just before the expense module loads (its stores exist then).
#pragma once

#include "rtl/Types.h"
#include "sorpack/StdCachedDM.h"
#include "testkit/PackageFixture.h"

namespace mub2 {
class TBudgetDM;
class TExpenseDM;
class TMub2SysDM;
}  // namespace mub2

namespace testkit {

class ExpenseModulesFixture : public PackageFixture {
protected:
    static constexpr rtl::Int64 cBudgetID = 77;
    static constexpr rtl::Integer cFinYear = 2024;

    void SetUp() override;
    virtual void ServeProfiles() = 0;
    virtual void ServeExpense() = 0;

    sor::TCacheManager Manager;
    mub2::TMub2SysDM* Sys = nullptr;
    mub2::TBudgetDM* Budget = nullptr;
    mub2::TExpenseDM* Expense = nullptr;
};

}  // namespace testkit
