// The income and source modules: their stores and life cycle, their line lookupers, and the
// classification text of a line through the lookupers of the three line modules.
#include "Mub2SorPack/core/Income_DM.h"

#include <gtest/gtest.h>

#include "Mub2SorPack/core/BudgetCodeUtils.h"
#include "Mub2SorPack/core/Source_DM.h"
#include "Mub2SorPack/core/ValueLookuper.h"
#include "rilpack/NDataSet.h"
#include "testkit/Catalogues.h"
#include "testkit/ExpenseModuleFixture.h"
#include "testkit/StoreFixtures.h"

namespace {

using namespace expensetest;
using testkit::FakeReference;
using testkit::TCoordRow;

// Each line profile has a code coordinate and a reference coordinate over one shared reference
// (FINSOURCE with SHOW_ALL=1); the coordinates' ORDER differs from the store order.
const TCoordRow cProfileCoords[] = {
    {"EXPENSE_LINE", "KFSR", "KFSR_CODE", "1", "1"},
    {"INCOME_LINE", "FINSOURCE", "FSR_ID", "2", "2", "", "", "FINSOURCE", "", "0", "", "", "ID", "CAPTION",
     "SHOW_ALL=1"},
    {"INCOME_LINE", "KD", "KD_CODE", "1", "1"},
    {"SOURCE_LINE", "KCSR", "KCSR_CODE", "1", "1"},
    {"SOURCE_LINE", "FINSOURCE", "FSR_ID", "2", "2", "", "", "FINSOURCE", "", "0", "", "", "ID", "CAPTION",
     "SHOW_ALL=1"},
};
const char* const cSharedRef = "\\ref_FINSOURCESHOW_ALL=1";

class IncomeModuleTest : public LineModulesTest {
protected:
    void SetUp() override {
        LineModulesTest::SetUp();
        Kernel().AddReferenceClass("FINSOURCE", [](FakeReference& Ref) {
            Ref.AddRow({{"ID", Variant("5")}, {"CAPTION", Variant("Местный бюджет")}});
        });
        testkit::ServeProfiles(Server(), {"EXPENSE_LINE", "INCOME_LINE", "SOURCE_LINE"}, cProfileCoords);
        testkit::ServeCodeTypes(Server(), {{"KFSR", "99.99"}, {"KCSR", "999.99.99"}, {"KD", "999.99"}},
                                rtl::IntToStr(cBudget));
        AddRow("INCSPLITPATTERN", 3,
               {{"BUDGET_ID", "77"}, {"CAPTION", "Шаблон 3"}, {"INCSPLITPERIOD_ID", "1"}});
        AddRow("INCSPLITPATTERN", 4,
               {{"BUDGET_ID", "77"}, {"CAPTION", "Шаблон 4"}, {"INCSPLITPERIOD_ID", "1"}});
        AddRow("INCSPLITPATTERN", 5, {{"BUDGET_ID", "77"}, {"INCSPLITPERIOD_ID", "1"}});
    }

    // A data set over one line with the fields of all three profiles.
    ril::TNDataSet* Line(const String& KFSR, const String& KD, const String& KCSR, const String& FSR) {
        ril::TNDataStore* store = testkit::NewStore(
            vcl::Application, {"KFSR_CODE", "KD_CODE", "KCSR_CODE", "FSR_ID"}, {{KFSR, KD, KCSR, FSR}});
        auto* ds = vcl::Create<ril::TNDataSet>(vcl::Application);
        ds->SetDataStore(store);
        ds->Open();
        return ds;
    }

    // The fetch of the provider that the load made.
    testkit::ScriptedServer::TFetchRequest FetchOf(const String& Provider) const {
        for (const auto& fetch : Server().Fetches())
            if (fetch.Provider == Provider) return fetch;
        ADD_FAILURE() << "no fetch of " << Provider;
        return {};
    }
};

TEST_F(IncomeModuleTest, InitPutsTheCurrentBudgetOnPeriodsAndAccountSettingsOnly) {
    Load(91);
    using TParams = std::map<String, String>;
    EXPECT_EQ(FetchOf("INCSPLITPERIOD").Params, (TParams{{"BUDGET_ID", "91"}}));
    EXPECT_EQ(FetchOf("DEBACCSETUP").Params, (TParams{{"BUDGET_ID", "91"}}));
    EXPECT_EQ(FetchOf("INCSPLITPATTERN").Params, TParams{});
    // The stores are the module's, in its resource's order, with the fields the resource gives.
    EXPECT_EQ(Income->Stores(), (std::vector<ril::TNDataStore*>{
                                    Income->IncSplitPeriod, Income->IncSplitPattern, Income->DebAccSetup}));
    EXPECT_EQ(FetchOf("DEBACCSETUP").Fields,
              (std::vector<String>{"ID", "VERSION", "BUDGET_ID", "KES_CODE", "ACCOUNT_ID"}));
    EXPECT_EQ(Income->cds_IncSplitPatternDESCRIPTION->FieldName(), "DESCRIPTION");
    EXPECT_EQ(Income->cds_IncSplitPeriodCAPTION->Size(), 255);
    EXPECT_EQ(Income->FindComponent("cds_IncSplitPeriodSTART_DATE"), Income->cds_IncSplitPeriodSTART_DATE);
}

TEST_F(IncomeModuleTest, PatternCaptionIsLookedUpWithoutMovingTheCursor) {
    Load();
    ril::TNDataSet& patterns = *Income->cds_IncSplitPattern;
    patterns.Last();
    const struct {
        const char* Name;
        Int64 ID;
        const char* Caption;
    } cases[] = {
        {"first", 3, "Шаблон 3"},
        {"second", 4, "Шаблон 4"},
        {"no caption", 5, ""},
        {"no such pattern", 6, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Income->GetPatternCaption(c.ID), c.Caption);
        EXPECT_EQ(patterns.FieldByName("ID")->AsLargeInt(), 5);
    }
}

TEST_F(IncomeModuleTest, ASecondCacheLoadedFreesTheFirstLookuperOfEachModule) {
    Load();
    ril::TNDataSet* line = Line("0102", "18201", "0010203", "5");
    EXPECT_EQ(mub2::GetBudgetClassificationString(1, line), "182.01;Местный бюджет");
    const auto ref = Kernel().FindReference(cSharedRef);
    ASSERT_NE(ref, nullptr);
    ASSERT_NE(ref->NotifySink(), nullptr);

    for (sor::TStdCachedDM* module : std::vector<sor::TStdCachedDM*>{Income, Source}) {
        SCOPED_TRACE(module->ClassName());
        // The module's lookuper is the reference's sink once it has looked a value up.
        EXPECT_NE(mub2::GetBudgetClassificationString(module == Income ? 1 : 3, line), "");
        ASSERT_NE(ref->NotifySink(), nullptr);
        module->CacheLoaded(Manager);
        // The old lookuper left the reference when it was freed; the new one has not used it yet.
        EXPECT_EQ(ref->NotifySink(), nullptr);
    }
    EXPECT_EQ(mub2::GetBudgetClassificationString(3, line), "001.02.03;Местный бюджет");
    EXPECT_NE(Income->IncomeLineLookuper(), nullptr);
    EXPECT_NE(Source->SourceLineLookuper(), nullptr);
}

TEST_F(IncomeModuleTest, DestroyingAModuleFreesItsLookuper) {
    Load();
    ril::TNDataSet* line = Line("0102", "18201", "0010203", "5");
    EXPECT_EQ(mub2::GetBudgetClassificationString(3, line), "001.02.03;Местный бюджет");
    const auto ref = Kernel().FindReference(cSharedRef);
    ASSERT_NE(ref->NotifySink(), nullptr);
    Source->Free();
    Source = nullptr;
    EXPECT_EQ(mub2::SourceDM, nullptr);
    EXPECT_EQ(ref->NotifySink(), nullptr);
    // Without the module its kind gives an empty text.
    EXPECT_EQ(mub2::GetBudgetClassificationString(3, line), "");
}

TEST_F(IncomeModuleTest, ModulesDestroyedBeforeTheirFirstLoadHaveNoLookuperToFree) {
    EXPECT_EQ(Income->IncomeLineLookuper(), nullptr);
    EXPECT_EQ(Source->SourceLineLookuper(), nullptr);
    Income->Free();
    Income = nullptr;
    Source->Free();
    Source = nullptr;
    EXPECT_EQ(mub2::IncomeDM, nullptr);
}

TEST_F(IncomeModuleTest, ClassificationTextByKind) {
    ril::TNDataSet* line = Line("0102", "18201", "0010203", "5");
    // Before the modules are loaded no lookuper stands: every kind gives an empty text.
    for (Int64 kind : {1, 2, 3}) EXPECT_EQ(mub2::GetBudgetClassificationString(kind, line), "") << kind;
    Load();
    const struct {
        const char* Name;
        Int64 Kind;
        const char* Text;
    } cases[] = {
        {"income: KD, then the source (ORDER 1, 2)", 1, "182.01;Местный бюджет"},
        {"expense", 2, "01.02"},
        {"source", 3, "001.02.03;Местный бюджет"},
        {"no such kind", 4, ""},
        {"kind 0", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(mub2::GetBudgetClassificationString(c.Kind, line), c.Text);
    }
}

}  // namespace
