/*
 * Runs the load and unload steps of the package's units from one table. InitializePackage builds a
 * TPackageUnits from PackageUnits and keeps it in FPackage once its steps have succeeded;
 * FinalizePackage takes it out again and runs the steps backwards. The two directions share
 * FInitializedCount, the number of rows from the top whose initialisation has completed, which
 * tells both the rollback and the unloading where to start.
 */
#include "Mub2SorPack/core/Mub2SorPack.h"

#include <memory>

#include "Mub2SorPack/core/BudgetCodeUtils.h"
#include "Mub2SorPack/core/Budget_DM.h"
#include "Mub2SorPack/core/Mub2Client_Params.h"

namespace mub2 {

namespace {

constexpr const char* sPackageInitialized =
    "Пакет Mub2SorPack уже инициализирован: InitializePackage вызван повторно без FinalizePackage";

// The loaded package; none while it is not loaded.
std::unique_ptr<TPackageUnits> FPackage;

}  // namespace

void TPackageUnits::Initialize() {
    if (FInitialized) throw rtl::Exception(sPackageInitialized);
    FInitializedCount = 0;
    for (const TPackageUnit& unit : FUnits) {
        try {
            if (unit.Initialize) unit.Initialize();
        } catch (...) {
            // The failing unit is not counted: when the second row throws, the count is 1 and only
            // the first row is undone.
            FinalizeFirst(FInitializedCount);
            FInitializedCount = 0;
            throw;
        }
        // A row with an empty Initialize counts too, so its Finalize still runs at unloading.
        ++FInitializedCount;
    }
    FInitialized = true;
}

void TPackageUnits::Finalize() {
    if (!FInitialized) return;
    const std::exception_ptr error = FinalizeFirst(FInitializedCount);
    FInitializedCount = 0;
    FInitialized = false;
    if (error) std::rethrow_exception(error);
}

std::exception_ptr TPackageUnits::FinalizeFirst(std::size_t Count) {
    std::exception_ptr first;
    // The test compares i before decrementing it, so the body sees Count - 1 down to 0, and a
    // Count of 0 ends at once.
    for (std::size_t i = Count; i-- > 0;) {
        try {
            if (FUnits[i].Finalize) FUnits[i].Finalize();
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    return first;
}

std::vector<String> TPackageUnits::InitializedUnits() const {
    std::vector<String> names;
    for (std::size_t i = 0; i < FInitializedCount; ++i) names.push_back(FUnits[i].Name);
    return names;
}

std::vector<TPackageUnit> PackageUnits() {
    // Rows {unit name, its initialisation, its finalisation}, in load order; finalisation runs in
    // the reverse order. The units that register server-error handlers (ApproveDateHandler,
    // DocProcCommon) join after Budget_DM.
    return {
        {"BudgetCodeUtils", BudgetCodeUtils_Initialize, BudgetCodeUtils_Finalize},
        {"Budget_DM", Budget_DM_Initialize, Budget_DM_Finalize},
        {"Mub2Client_Params", {}, Mub2Client_Params_Finalize},
    };
}

void InitializePackage() {
    if (FPackage) throw rtl::Exception(sPackageInitialized);
    auto package = std::make_unique<TPackageUnits>(PackageUnits());
    package->Initialize();
    FPackage = std::move(package);
}

void FinalizePackage() {
    if (!FPackage) return;
    // Emptying FPackage first lets the package be loaded again even when Finalize throws.
    const std::unique_ptr<TPackageUnits> package = std::move(FPackage);
    package->Finalize();
}

bool PackageInitialized() {
    return FPackage != nullptr;
}

std::vector<String> InitializedPackageUnits() {
    return FPackage ? FPackage->InitializedUnits() : std::vector<String>{};
}

}  // namespace mub2
