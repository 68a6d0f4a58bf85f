// A profile's coordinates as grid columns: which column, its hint and its width.
#include <gtest/gtest.h>

#include "testkit/ExpenseModuleFixture.h"
#include "Mub2SorPack/core/ApplyProfile.h"
#include "testkit/Catalogues.h"
#include "vcl/Graphics.h"

namespace {

using expensetest::ExpenseModuleTest;
using rtl::Integer;
using rtl::String;

class ApplyProfileToGridTest : public ExpenseModuleTest {
protected:
    void SetUp() override {
        ExpenseModuleTest::SetUp();
        FMeasurer = vcl::SetTextMeasurer(std::make_shared<vcl::TFixedPitchMeasurer>(8));
        testkit::ServeCodeTypes(Server(), {{"KFSR", "99.99"}, {"KCSR", "999.99.99"}},
                                rtl::IntToStr(expensetest::cBudget));
        Server().Provider("BUDGET.PROFILE").AddRow({{"NAME", "GRID"}});
        auto& coords = Server().Provider("BUDGET.PROFILECOORDINATE");
        struct TRow {
            const char *Name, *Field, *Type, *Caption, *Width, *Description;
        };
        const TRow rows[] = {
            {"KFSR", "KFSR_CODE", "1", "КФСР", "0", "Раздел, подраздел"},
            {"KCSR", "KCSR_CODE", "1", "Целевая статья расходов", "", "Целевая статья"},
            {"FSR", "FINSOURCE_ID", "2", "Источник", "0", "Источник финансирования"},
            {"TARGET", "TARGET_FLAG", "3", "Целевой", "", ""},
            {"NOTE", "NOTE_ID", "0", "Примечание", "77", ""},
        };
        Integer order = 0;
        for (const TRow& r : rows)
            coords.AddRow({{"PROFILE_NAME", "GRID"},
                           {"NAME", r.Name},
                           {"FIELD_NAME", r.Field},
                           {"TYPE", r.Type},
                           {"ORDER", rtl::IntToStr(++order)},
                           {"CAPTION", r.Caption},
                           {"WIDTH", r.Width},
                           {"DESCRIPTION", r.Description}});
        Server()
            .Provider("BUDGET.ALTERPROFILECOORDINATE")
            .AddRow({{"PROFILE_NAME", "ALT"},
                     {"NAME", "KCSR"},
                     {"COORDINATE_NAME", "KCSR_ALT"},
                     {"LENGTH", "9"}});
        Load();
        Grid = vcl::Create<ril::TNDBGrid>(vcl::Application);
    }
    void TearDown() override {
        vcl::SetTextMeasurer(FMeasurer);
        ExpenseModuleTest::TearDown();
    }

    // Each column as "field width hint".
    std::vector<String> Columns() const {
        std::vector<String> list;
        for (Integer i = 0; i < Grid->Columns().Count(); ++i) {
            const ril::TNColumn* c = Grid->Column(i);
            list.push_back(c->FieldName() + " " + rtl::IntToStr(c->Width()) + " " + c->Title().Hint());
        }
        return list;
    }

    ril::TNDBGrid* Grid = nullptr;

private:
    std::shared_ptr<vcl::ITextMeasurer> FMeasurer;
};

TEST_F(ApplyProfileToGridTest, EachCoordinateGetsItsColumnHintAndWidth) {
    mub2::ApplyProfileToGrid(*Grid, "GRID");
    EXPECT_EQ(Columns(), (std::vector<String>{
                             // "00.00" (40) is wider than "КФСР" (32): the code's width + 20.
                             "KFSR_CODE_LU 60 Раздел, подраздел",
                             // The caption (184) is wider than "000.00.00" (72): its width + 10.
                             "KCSR_CODE_LU 194 Целевая статья",
                             "FINSOURCE_ID_LU 200 Источник финансирования",
                             // A check box shows its data field.
                             "TARGET_FLAG 20 ",
                             "NOTE_ID_LU 77 ",
                         }));
}

TEST_F(ApplyProfileToGridTest, MultiLineTitlesMeasureTheLongestWordOfTheCaption) {
    Grid->SetUseMultiTitle(true);
    mub2::ApplyProfileToGrid(*Grid, "GRID", "KCSR_CODE");
    // "расходов" (64) is narrower than "000.00.00" (72).
    EXPECT_EQ(Columns(), (std::vector<String>{"KCSR_CODE_LU 92 Целевая статья"}));
}

TEST_F(ApplyProfileToGridTest, AColumnThatIsThereAlreadyIsNotAddedAgain) {
    mub2::ApplyProfileToGrid(*Grid, "GRID");
    mub2::ApplyProfileToGrid(*Grid, "GRID");
    EXPECT_EQ(Grid->Columns().Count(), 5);
}

TEST_F(ApplyProfileToGridTest, AnAlternativeCoordinateShowsItsOwnFieldWithThePrefix) {
    mub2::ApplyAlterProfileToGrid(*Grid, "GRID", "ALT", "P_KFSR_CODE;P_KCSR_ALT", "P_");
    EXPECT_EQ(Columns(),
              (std::vector<String>{"P_KFSR_CODE_LU 60 Раздел, подраздел", "P_KCSR_ALT 194 Целевая статья"}));
}

TEST(LongestCaptionWordTest, WordsPartAtTheDelimitersAndTheFirstOfEqualLengthWins) {
    const struct {
        const char* Caption;
        const char* Word;
    } cases[] = {
        {"", ""},
        {"КЦСР", "КЦСР"},
        {"Код (цели)", "цели"},
        {"abc/def-gh", "abc"},
        {"a.b,c:d;e'f|g\\h/i-j#k*l(m)n`o+p", "a"},
        {"Вид расходов", "расходов"},
        {" -- ", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Caption);
        EXPECT_EQ(mub2::LongestCaptionWord(c.Caption), c.Word);
    }
}

}  // namespace
