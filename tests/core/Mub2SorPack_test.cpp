/*
 * Checks that a table of package units is initialised in order, finalised in reverse, and rolled
 * back when a unit fails. TUnitLog builds units whose steps write to one log, create or drop an
 * entry in Globals and throw on request, so order, undoing and the choice of error can be read
 * from its fields. The last tests use the package's real table through InitializePackage and
 * FinalizePackage; that state outlives a test, so a fixture unloads it.
 */
#include "Mub2SorPack/core/Mub2SorPack.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>

namespace mub2 {
namespace {

// Units that write what they do into one log; each one's global is a made object while the unit is
// initialised.
struct TUnitLog {
    std::vector<String> Lines;
    std::map<String, std::unique_ptr<int>> Globals;
    std::set<String> FailInit;
    std::set<String> FailFinal;

    // The steps capture this, so the log must outlive the TPackageUnits made from it; the tests
    // declare it first. A step switched off stays an empty function.
    TPackageUnit Unit(const String& Name, bool HasInit = true, bool HasFinal = true) {
        TPackageUnit unit{Name, {}, {}};
        if (HasInit)
            unit.Initialize = [this, Name] {
                Lines.push_back("init " + Name);
                // Throws after logging but before making the global, so a failed unit shows an
                // init line and leaves nothing to undo.
                if (FailInit.count(Name)) throw rtl::EAssertionFailed("init of " + Name + " failed");
                Globals[Name] = std::make_unique<int>(1);
            };
        if (HasFinal)
            unit.Finalize = [this, Name] {
                Lines.push_back("final " + Name);
                // Drops the global before throwing, so a failing finalisation still counts as
                // having cleaned up.
                Globals.erase(Name);
                if (FailFinal.count(Name)) throw rtl::Exception("final of " + Name + " failed");
            };
        return unit;
    }
};

TEST(PackageUnits, InitialisesInTableOrderAndFinalisesInReverse) {
    TUnitLog log;
    TPackageUnits units(
        {log.Unit("A"), log.Unit("B", false, true), log.Unit("C", true, false), log.Unit("D")});
    EXPECT_FALSE(units.Initialized());
    units.Initialize();
    EXPECT_TRUE(units.Initialized());
    // B has no initialisation, yet it is listed as initialised, and its finalisation runs in its
    // turn.
    EXPECT_EQ(units.InitializedUnits(), (std::vector<String>{"A", "B", "C", "D"}));
    units.Finalize();
    EXPECT_FALSE(units.Initialized());
    EXPECT_TRUE(units.InitializedUnits().empty());
    EXPECT_EQ(log.Lines,
              (std::vector<String>{"init A", "init C", "init D", "final D", "final B", "final A"}));
    EXPECT_EQ(log.Globals.size(), 1u);  // C has no finalisation: what it made stays, as its row says

    units.Finalize();  // not initialised: nothing
    EXPECT_EQ(log.Lines.size(), 6u);
}

TEST(PackageUnits, ASecondInitialisationIsRefusedAndRunsNothing) {
    TUnitLog log;
    TPackageUnits units({log.Unit("A")});
    units.Initialize();
    try {
        units.Initialize();
        FAIL() << "no exception";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(
            e.Message(),
            "Пакет Mub2SorPack уже инициализирован: InitializePackage вызван повторно без FinalizePackage");
    }
    // The refusal must leave the first initialisation standing, so the later Finalize still runs
    // A's step.
    EXPECT_TRUE(units.Initialized());
    EXPECT_EQ(log.Lines, (std::vector<String>{"init A"}));
    units.Finalize();
    units.Initialize();  // after the finalisation it loads again
    EXPECT_EQ(log.Lines, (std::vector<String>{"init A", "final A", "init A"}));
    units.Finalize();
}

TEST(PackageUnits, AFailingInitialisationUndoesTheUnitsBeforeItAndPassesItsError) {
    TUnitLog log;
    log.FailInit = {"C"};
    log.FailFinal = {"A"};  // an error while undoing does not hide the first one
    TPackageUnits units({log.Unit("A"), log.Unit("B"), log.Unit("C"), log.Unit("D")});
    try {
        units.Initialize();
        FAIL() << "no exception";
    } catch (const rtl::EAssertionFailed& e) {
        EXPECT_EQ(e.Message(), "init of C failed");
    }
    EXPECT_FALSE(units.Initialized());
    EXPECT_TRUE(units.InitializedUnits().empty());
    EXPECT_TRUE(log.Globals.empty());
    // C failed, so it gets no final line, and D was never started. A's own failure during the
    // undoing is swallowed in favour of C's error.
    EXPECT_EQ(log.Lines, (std::vector<String>{"init A", "init B", "init C", "final B", "final A"}));
    units.Finalize();  // nothing is initialised
    EXPECT_EQ(log.Lines.size(), 5u);
}

TEST(PackageUnits, AFailingFinalisationStillFinalisesTheOthersAndPassesTheFirstError) {
    TUnitLog log;
    log.FailFinal = {"B", "C"};
    TPackageUnits units({log.Unit("A"), log.Unit("B"), log.Unit("C")});
    units.Initialize();
    try {
        units.Finalize();
        FAIL() << "no exception";
    } catch (const rtl::Exception& e) {
        // Finalisation runs backwards, so C fails before B and its error is the one passed on.
        EXPECT_EQ(e.Message(), "final of C failed");
    }
    EXPECT_FALSE(units.Initialized());
    EXPECT_TRUE(log.Globals.empty());
    EXPECT_EQ(log.Lines,
              (std::vector<String>{"init A", "init B", "init C", "final C", "final B", "final A"}));
}

TEST(PackageUnits, ThePackageTableNamesEachUnitOnce) {
    std::set<String> names;
    for (const TPackageUnit& unit : PackageUnits()) {
        EXPECT_FALSE(unit.Name.empty());
        EXPECT_TRUE(unit.Initialize || unit.Finalize) << unit.Name;
        // The second member of insert's result is false for a name already in the set, which
        // exposes a duplicate.
        EXPECT_TRUE(names.insert(unit.Name).second) << unit.Name;
    }
}

// Leaves the package unloaded whatever the test did.
struct PackageStartUp : ::testing::Test {
    // Harmless when the test has already unloaded the package, since a repeated FinalizePackage
    // does nothing.
    ~PackageStartUp() override { FinalizePackage(); }
};

TEST_F(PackageStartUp, InitializePackageLoadsOnceUntilFinalizePackage) {
    ASSERT_FALSE(PackageInitialized());
    InitializePackage();
    EXPECT_TRUE(PackageInitialized());
    std::vector<String> names;
    for (const TPackageUnit& unit : PackageUnits()) names.push_back(unit.Name);
    // Equality with the table's names shows that the whole table was initialised, in its order.
    EXPECT_EQ(InitializedPackageUnits(), names);
    try {
        InitializePackage();
        FAIL() << "no exception";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(
            e.Message(),
            "Пакет Mub2SorPack уже инициализирован: InitializePackage вызван повторно без FinalizePackage");
    }
    EXPECT_TRUE(PackageInitialized());
    FinalizePackage();
    EXPECT_FALSE(PackageInitialized());
    EXPECT_TRUE(InitializedPackageUnits().empty());
    FinalizePackage();  // not loaded: nothing
    EXPECT_FALSE(PackageInitialized());
    InitializePackage();  // and it loads again
    EXPECT_TRUE(PackageInitialized());
}

}  // namespace
}  // namespace mub2
