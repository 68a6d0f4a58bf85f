// Plan terms of the current budget and the grid columns of a provider, from sample parameters.
#include "Mub2SorPack/core/PlanTermsAndColumns.h"

#include <gtest/gtest.h>

#include "rilpack/Utils.h"
#include "testkit/ExpenseModuleFixture.h"

namespace {

using namespace expensetest;
using mub2::TProviderColumn;

// Budget 77 has three years, budget 78 one. Each is given the same plan terms (out of their
// order): years 1 to 3 (kind 1), quarters 1 and 2 (kind 2), and two terms of kind 3 that start on
// one day.
class PlanTermsAndColumnsTest : public ExpenseModuleTest {
protected:
    void SetUp() override {
        ExpenseModuleTest::SetUp();
        AddRow("BUDGET", 77, {{"CAPTION", "Бюджет района"}, {"FINYEAR", "2024"}, {"PERIOD", "3"}});
        AddRow("BUDGET", 78, {{"CAPTION", "Бюджет поселения"}, {"FINYEAR", "2024"}, {"PERIOD", "1"}});
        // LINES takes its columns from the system parameter lines.columns, whose text each test
        // supplies for itself.
        ProviderParams("LINES", "lines.columns");
        ProviderParams("EMPTY", "");
    }

    // The terms of the budget, then the modules loaded with it as the current one.
    void LoadWithTerms(Int64 Budget) {
        // The IDs follow neither the kinds nor the term numbers, so a result sorted by ID would be
        // noticed. For kind 3 the start dates are equal and only TERM decides: the row with ID 8
        // is term 6 and must come before ID 6, which is term 7.
        const struct {
            Int64 Id;
            const char* Kind;
            const char* Term;
            const char* Start;
            const char* Caption;
        } terms[] = {
            {1, "2", "2", "2024-04-01", "II квартал"}, {2, "1", "3", "2026-01-01", "2026 год"},
            {3, "1", "1", "2024-01-01", "2024 год"},   {4, "1", "2", "2025-01-01", "2025 год"},
            {5, "2", "1", "2024-01-01", "I квартал"},  {6, "3", "7", "2024-01-01", "Седьмой"},
            {8, "3", "6", "2024-01-01", "Шестой"},
        };
        for (const auto& t : terms)
            AddRow("PLANTERM", t.Id,
                   {{"BUDGET_ID", rtl::IntToStr(Budget)},
                    {"TERM_KIND", t.Kind},
                    {"TERM", t.Term},
                    {"TERM_START", t.Start},
                    {"CAPTION", t.Caption}});
        Load(Budget);
    }

    // A term reads as kind/number, start and caption, for example "2/1 2024-01-01 I квартал". A
    // set Utilize flag would add " used", so the expected texts without it also check that the
    // flag is off.
    static std::vector<String> Texts(const mub2::TTerms& Terms) {
        std::vector<String> texts;
        for (const mub2::TTermRec& t : Terms)
            texts.push_back(rtl::IntToStr(t.Term_Kind) + "/" + rtl::IntToStr(t.Term) + " " +
                            ril::DateTimeToNString(t.Start) + " " + t.Caption + (t.Utilize ? " used" : ""));
        return texts;
    }
    // FieldName | Caption | kind | calculated | term kind | memorial-order documents | visible
    static std::vector<String> Texts(const std::vector<TProviderColumn>& Columns) {
        // Flags that are off leave an empty place between the bars: "REST|Остаток|1|calc|0||" is
        // calculated, without memorial-order documents and not visible. The kind is printed as the
        // number of its enumerator, so reordering that enumeration changes the expected texts.
        std::vector<String> texts;
        for (const TProviderColumn& c : Columns)
            texts.push_back(c.FieldName + "|" + c.Caption + "|" + rtl::IntToStr(Integer(c.Kind)) + "|" +
                            (c.Calculated ? "calc" : "") + "|" + rtl::IntToStr(c.Term_Kind) + "|" +
                            (c.HasMemorderDocs ? "mem" : "") + "|" + (c.DefVisible ? "vis" : ""));
        return texts;
    }
};

// One text serves both readers. GetProviderColumns takes COL, ACCCOL and BUDGRESTCOL directly
// below the root, so NESTED inside GROUP is left out; GetTermColumns finds the term elements at
// any depth, T_AMT in the same group included. NO_TERM and BAD_TERM must disappear, since 9 is no
// term of the budget and "первый" is no number.
const char* const cColumns =
    "<COLUMNS>"
    "<COL NAME=\"q1_amt\" CAPTION=\"I квартал\" VISIBLE=\"1\"/>"
    "<ACCCOL NAME=\"Acc_Amt\" CAPTION=\"Исполнено на %TERM%, %TERM%\" TERM=\"3\"/>"
    "<BUDGRESTCOL NAME=\"REST\" CAPTION=\"Остаток\" HAS_MEMORDER_DOCS=\"0\" CALC_FORMULA=\"\"/>"
    "<COL NAME=\"YEAR3\" CAPTION=\"На третий год\" BUDGET_PERIOD=\"3\" HAS_MEMORDER_DOCS=\"1\"/>"
    "<COL NAME=\"NO_TERM\" CAPTION=\"На %TERM%\" TERM=\"9\"/>"
    "<COL NAME=\"BAD_TERM\" CAPTION=\"На %TERM%\" TERM=\"первый\"/>"
    "<ACCCOL NAME=\"ACC2\" CAPTION=\"Кассовый расход\" HAS_MEMORDER_DOCS=\"yes\" VISIBLE=\"yes\"/>"
    "<GROUP><COL NAME=\"NESTED\" CAPTION=\"Вложенная\"/>"
    "<TERMCOL NAME=\"t_amt\" CAPTION=\"Сумма\" TERM_KIND=\"2\" VISIBLE=\"1\"/></GROUP>"
    "<BUDGTERMCOL NAME=\"BUDG\" CAPTION=\"Бюджет\" TERM_KIND=\"1\" HAS_MEMORDER_DOCS=\"1\" "
    "CALC_FORMULA=\"A+B\"/>"
    "<WOSPENDINGCOL NAME=\"wo_q_distrib_amt\" CAPTION=\"Без расходов\"/>"
    "<ACCTERMCOL NAME=\"ACCT\" CAPTION=\"Исполнено\"/>"
    "<WOSPENDINGCOL NAME=\"WO\" CAPTION=\"без расходов\" TERM_KIND=\"3\"/>"
    "</COLUMNS>";

TEST_F(PlanTermsAndColumnsTest, TermsComeByKindStartAndNumber) {
    LoadWithTerms(77);
    EXPECT_EQ(Texts(DM->GetTerms()), (std::vector<String>{
                                         "1/1 2024-01-01 2024 год",
                                         "1/2 2025-01-01 2025 год",
                                         "1/3 2026-01-01 2026 год",
                                         "2/1 2024-01-01 I квартал",
                                         "2/2 2024-04-01 II квартал",
                                         "3/6 2024-01-01 Шестой",
                                         "3/7 2024-01-01 Седьмой",
                                     }));
    // The kind argument narrows the list without changing its order, and a kind that has no terms
    // gives an empty list rather than an error.
    EXPECT_EQ(Texts(DM->GetTerms(2)),
              (std::vector<String>{"2/1 2024-01-01 I квартал", "2/2 2024-04-01 II квартал"}));
    EXPECT_TRUE(DM->GetTerms(4).empty());
    // The data set keeps the order and is left past its last row.
    EXPECT_EQ(DM->cds_PlanTerm_->IndexFields(), "TERM_KIND;TERM_START;TERM");
    EXPECT_TRUE(DM->cds_PlanTerm_->Eof());
}

TEST_F(PlanTermsAndColumnsTest, OneYearBudgetKeepsOnlyItsFirstYear) {
    // PERIOD is 1 here, so the years 2025 and 2026 fall away. The limit applies to kind 1 alone:
    // the quarters and the terms of kind 3 stay as they were.
    LoadWithTerms(78);
    EXPECT_EQ(Texts(DM->GetTerms()), (std::vector<String>{
                                         "1/1 2024-01-01 2024 год",
                                         "2/1 2024-01-01 I квартал",
                                         "2/2 2024-04-01 II квартал",
                                         "3/6 2024-01-01 Шестой",
                                         "3/7 2024-01-01 Седьмой",
                                     }));
    EXPECT_EQ(Texts(DM->GetTerms(1)), std::vector<String>{"1/1 2024-01-01 2024 год"});
}

TEST_F(PlanTermsAndColumnsTest, ProviderColumnsComeByElementNameThenDocumentOrder) {
    // The parameter is set before the modules are loaded; a test that changes it after loading
    // uses SetSysParam instead.
    SysParam("lines.columns", cColumns);
    LoadWithTerms(77);
    // Names come back in upper case, so q1_amt is Q1_AMT. TERM="3" stands for the term numbered 3
    // of kind 1, the year 2026, and not for the row whose ID is 3. Flags are on for "1" only: ACC2
    // says "yes" twice and gets neither flag. A COL without HAS_MEMORDER_DOCS, such as Q1_AMT, has
    // it off, unlike an ACCCOL.
    EXPECT_EQ(Texts(DM->GetProviderColumns("LINES")),
              (std::vector<String>{
                  // The first "%TERM%" only; the absent HAS_MEMORDER_DOCS of an ACCCOL is True.
                  "ACC_AMT|Исполнено на 2026 год, %TERM%|1||0|mem|",
                  "ACC2|Кассовый расход|1||0||",
                  // An empty CALC_FORMULA still makes the column calculated.
                  "REST|Остаток|1|calc|0||",
                  "Q1_AMT|I квартал|0||0||vis",
                  "YEAR3|На третий год|0||0|mem|",
              }));
}

TEST_F(PlanTermsAndColumnsTest, ProviderColumnsOfTheThirdYearAreLeftOutOfAOneYearBudget) {
    SysParam("lines.columns", cColumns);
    LoadWithTerms(78);
    std::vector<String> names;
    for (const TProviderColumn& c : DM->GetProviderColumns("LINES")) names.push_back(c.FieldName);
    // YEAR3 is dropped because its BUDGET_PERIOD of 3 lies beyond the budget's single year.
    // ACC_AMT stays, although its term 3 is a year that GetTerms leaves out for this budget.
    EXPECT_EQ(names, (std::vector<String>{"ACC_AMT", "ACC2", "REST", "Q1_AMT"}));
}

TEST_F(PlanTermsAndColumnsTest, TermColumnsAreReadAtAnyDepthAsTemplates) {
    SysParam("lines.columns", cColumns);
    SysParam("budget.expassignment.quart", "1");
    LoadWithTerms(77);
    // The upper-case name gets %d and the caption %s, the places for a term's own values. The
    // order of the element names is fixed and not alphabetical: BUDGTERMCOL, WOSPENDINGCOL,
    // TERMCOL, ACCTERMCOL, with document order inside each, so T_AMT comes fourth although it
    // stands first in the text. Without TERM_KIND the kind is 0, and an ACCTERMCOL without
    // HAS_MEMORDER_DOCS has the flag off, unlike an ACCCOL.
    EXPECT_EQ(Texts(DM->GetTermColumns("LINES")), (std::vector<String>{
                                                      "BUDG%d|Бюджет %s|2|calc|1|mem|",
                                                      "WO_Q_DISTRIB_AMT%d|Без расходов %s|2||0||",
                                                      "WO%d|без расходов %s|2||3||",
                                                      "T_AMT%d|Сумма %s|0||2||vis",
                                                      "ACCT%d|Исполнено %s|1||0||",
                                                  }));
}

TEST_F(PlanTermsAndColumnsTest, QuarterDistributionColumnsNeedTheQuarterParameter) {
    SysParam("lines.columns", cColumns);
    // The parameter is present, but its value is not "1", so it counts as off. Only
    // WO_Q_DISTRIB_AMT depends on it: WO comes from the same kind of element and stays.
    SysParam("budget.expassignment.quart", "yes");
    LoadWithTerms(77);
    std::vector<String> names;
    for (const TProviderColumn& c : DM->GetTermColumns("LINES")) names.push_back(c.FieldName);
    EXPECT_EQ(names, (std::vector<String>{"BUDG%d", "WO%d", "T_AMT%d", "ACCT%d"}));
}

TEST_F(PlanTermsAndColumnsTest, TermKindThatIsNoIntegerIsAConversionError) {
    // Unlike a TERM that is no number, which silently drops its column, a TERM_KIND that is no
    // number makes the whole call fail.
    SysParam("lines.columns", "<C><TERMCOL NAME=\"A\" TERM_KIND=\"второй\"/></C>");
    LoadWithTerms(77);
    EXPECT_THROW(DM->GetTermColumns("LINES"), rtl::EConvertError);
}

TEST_F(PlanTermsAndColumnsTest, NoColumnsWithoutWellFormedXml) {
    // The first text leaves COL unclosed. The second is refused as a whole because of its document
    // type: not even B, which uses no entity, may come back.
    const struct {
        const char* Name;
        const char* Text;
    } cases[] = {
        {"not XML", "<COLUMNS><COL NAME=\"A\"></COLUMNS>"},
        {"a document type",
         "<!DOCTYPE C [<!ENTITY e \"x\">]><C><COL NAME=\"&e;\"/><TERMCOL NAME=\"B\"/></C>"},
        {"empty", ""},
    };
    LoadWithTerms(77);
    SetSysParam("lines.columns", "<C><COL NAME=\"A\"/><TERMCOL NAME=\"B\"/></C>");
    // Both readers must find a column first; otherwise the empty lists below would prove nothing.
    // Since the text changes between calls without a new load, they also show that earlier columns
    // are not kept.
    ASSERT_EQ(DM->GetProviderColumns("LINES").size(), 1u);
    ASSERT_EQ(DM->GetTermColumns("LINES").size(), 1u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        SetSysParam("lines.columns", c.Text);
        EXPECT_TRUE(DM->GetProviderColumns("LINES").empty());
        EXPECT_TRUE(DM->GetTermColumns("LINES").empty());
    }
}

TEST_F(PlanTermsAndColumnsTest, NoColumnsForAProviderWithoutParameters) {
    SysParam("lines.columns", cColumns);
    LoadWithTerms(77);
    // UNKNOWN is not among the providers SetUp registers. Both names must give empty lists instead
    // of an error or the columns of LINES, which are set at this time.
    for (const char* provider : {"EMPTY", "UNKNOWN"}) {
        SCOPED_TRACE(provider);
        EXPECT_TRUE(DM->GetProviderColumns(provider).empty());
        EXPECT_TRUE(DM->GetTermColumns(provider).empty());
    }
}

TEST(CopyColumn, CopiesAllButTheTermKind) {
    // The values follow the declaration order of the members: name, caption, calculated, kind,
    // term kind, documents, visible. Moving a member would silently shift them where the types
    // allow it.
    const TProviderColumn source{"A%d", "Сумма %s", true, mub2::ckBudgetTerm, 2, true, true};
    TProviderColumn target;
    // The target starts with 4, which is neither the source's 2 nor the usual 0, so the check
    // below can tell a kept value from a copied or a reset one.
    target.Term_Kind = 4;
    mub2::CopyColumn(source, target);
    EXPECT_EQ(target.FieldName, "A%d");
    EXPECT_EQ(target.Caption, "Сумма %s");
    EXPECT_TRUE(target.Calculated);
    EXPECT_EQ(target.Kind, mub2::ckBudgetTerm);
    EXPECT_EQ(target.Term_Kind, 4);
    EXPECT_TRUE(target.HasMemorderDocs);
    EXPECT_TRUE(target.DefVisible);
}

}  // namespace
