// Mub2SorPack: the package unit. It loads and unloads the package: the initialisation and the
// finalisation of the package's units run here, called by the host in a fixed order, never from
// static constructors.
//
// The host's order:
//   1. install the seams: the settings store (ril::SetSettingsStore), the server transport
//      (ril::Servintf->SetTransport), the user interface (vcl::SetUserInterface), the host kernel;
//   2. InitializePackage();
//   3. InitClientParams(), then create the data modules and let the cache manager load them;
//   ... work ...
//   4. FinalizePackage(), while the data modules still exist (units detach from their stores);
//   5. destroy the data modules, reset the seams.
//
// The units. Every unit of the package that has work to do when the package is loaded or unloaded
// is one row of the package's unit table (PackageUnits, in Mub2SorPack.cpp), in the order the units
// load: a unit comes after the units it uses. A unit that gains such work exports its two routines
// and adds its row there, at its place in the order. InitializePackage runs the Initialize steps in
// table order; FinalizePackage runs the Finalize steps in the reverse order. What a unit's
// initialisation creates, its finalisation frees, so that after FinalizePackage the package holds
// no global of its own and can be loaded again.
#pragma once

#include <exception>
#include <functional>
#include <vector>

#include "rtl/Exceptions.h"

namespace mub2 {

using rtl::String;

// One unit's load and unload work; either step may be empty.
struct TPackageUnit {
    String Name;
    std::function<void()> Initialize;
    std::function<void()> Finalize;
};

// Runs a table of units: their initialisation in table order and their finalisation in reverse.
class TPackageUnits {
public:
    explicit TPackageUnits(std::vector<TPackageUnit> Units) : FUnits(std::move(Units)) {}
    TPackageUnits(const TPackageUnits&) = delete;
    TPackageUnits& operator=(const TPackageUnits&) = delete;

    const std::vector<TPackageUnit>& Units() const { return FUnits; }

    // Runs each unit's Initialize in table order. When one raises, the units initialised before it
    // are finalised again in reverse order (an error of theirs is dropped) and its error passes to
    // the caller: the table is then not initialised. Raises rtl::Exception when the table is
    // initialised already.
    void Initialize();
    // Runs the Finalize of every initialised unit in reverse order, each one also when one after it
    // in the table raised; the table is then not initialised, and the first error passes to the
    // caller. Nothing when the table is not initialised.
    void Finalize();

    bool Initialized() const { return FInitialized; }
    // The names of the units whose initialisation has run, in table order.
    std::vector<String> InitializedUnits() const;

private:
    // Finalises the first Count units, last first; answers the first error (null when none).
    std::exception_ptr FinalizeFirst(std::size_t Count);

    std::vector<TPackageUnit> FUnits;
    std::size_t FInitializedCount = 0;
    bool FInitialized = false;
};

// The package's unit table, in load order.
std::vector<TPackageUnit> PackageUnits();

// Loads the package: runs the initialisation of PackageUnits() (TPackageUnits::Initialize). A second
// call without FinalizePackage between raises rtl::Exception
// "Пакет Mub2SorPack уже инициализирован: InitializePackage вызван повторно без FinalizePackage".
void InitializePackage();
// Unloads the package: runs the finalisation (TPackageUnits::Finalize) and forgets the table, also
// when a unit's finalisation raised (that error then passes out). Nothing when the package is not
// loaded.
void FinalizePackage();
bool PackageInitialized();
// The names of the units of the loaded package whose initialisation has run; empty when the
// package is not loaded.
std::vector<String> InitializedPackageUnits();

}  // namespace mub2
