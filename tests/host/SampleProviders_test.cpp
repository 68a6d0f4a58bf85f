// Store fetches from the sample server: providers with their parameters bound, packets, the wire
// values the stores read, the errors of unknown providers, malformed fetches and injection
// attempts, and the consistency of the sample data the providers serve.
#include "sample_server/SampleProviders.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "Mub2SorPack/core/BudgetCodeUtils.h"
#include "Mub2SorPack/core/Budget_DM.h"
#include "Mub2SorPack/core/Expense_DM.h"
#include "Mub2SorPack/core/MUB2Std_DM.h"
#include "Mub2SorPack/core/Mub2Client_Params.h"
#include "SampleTestKit.h"
#include "rilpack/Utils.h"
#include "rtl/DateUtils.h"
#include "rtl/SysUtils.h"
#include "sorpack/StdDM.h"
#include "sorpack/SysDM.h"
#include "testkit/PackageFixture.h"
#include "vcl/Forms.h"

namespace {

using rtl::Int64;
using rtl::Integer;
using rtl::String;
using sampletest::CodeFields;
using sampletest::MakeStore;
using sampletest::SampleServerTest;
using testing::HasSubstr;

// Runs fetches against a sample server and compares what arrives with rows counted directly in the
// database behind it. The tests either open stores built by MakeStore, which shows the store's
// side of an exchange, or send request text themselves where the wire form or the error code
// matters. Expected figures mostly come from SQL, so the sample data can grow without edits here,
// while a few fixed rows pin down texts, dates and amounts. Later tests check the sample tables
// themselves and then load whole modules, first the system and organisation ones and, in a second
// fixture with its own database, the expense module.
class SampleFetchTest : public SampleServerTest {
protected:
    // The text of a field in every row of the store.
    static std::vector<String> Column(const ril::TNDataStore& Store, const String& Field) {
        // The values keep the row order of the store, so two results can be compared for order as
        // well as content. Numbers come back as text too, which is why callers compare a budget
        // with "1" and not with 1.
        std::vector<String> values;
        const Integer f = Store.FieldIndexByName(Field);
        for (Integer r = 0; r < Store.RowCount(); ++r) values.push_back(Store.GetAsString(r, f));
        return values;
    }
    // The row of the store whose field has the value; -1 when none.
    static Integer RowOf(const ril::TNDataStore& Store, const String& Field, const String& Value) {
        // Callers use the result as a row index, so they assert that it is not negative before
        // they read a field with it.
        return Store.FindFirstRow(Field, {rtl::Variant(Value)});
    }
};

// Takes the expected count from the table behind the provider with the same budget bound, then
// checks three things that can fail separately: the rows held, the total in the header, and the
// budget of each row.
TEST_F(SampleFetchTest, BudgetIdSelectsTheRowsOfOneBudget) {
    // Every provider that the package's stores filter by budget.
    const char* providers[] = {"KFSR",
                               "KCSR",
                               "KVR",
                               "KDF",
                               "KDE",
                               "KDR",
                               "KES",
                               "KADM",
                               "CODETYPE",
                               "BUDGETMASK",
                               "PLANTERM",
                               "LINEGROUP",
                               "FUNDSOURCE",
                               "INDUSTRYCODE",
                               "GRANTINVESTMENT",
                               "INDICATOR",
                               "ESTIMATE",
                               "BUDGETLINE",
                               "BUDGETORGACCOUNT",
                               "CONACCSETUP"};
    for (const char* provider : providers) {
        // Two budgets are tried because a filter that was ignored would return the rows of both,
        // which the comparison with the per-budget count and the check of the column would show.
        for (const Int64 budget : {1, 2}) {
            SCOPED_TRACE(rtl::Format("%s, budget %d", provider, budget));
            auto store =
                MakeStore(provider, {{"BUDGET_ID", ril::ndtLargeInt}}, {{"BUDGET_ID", ril::ndtLargeInt}});
            store->Params().ParamByName("BUDGET_ID").SetAsInt64(budget);
            store->Open();
            // The provider's Source is the name to query, which need not equal the provider's
            // name. It goes into the text because an identifier cannot be bound, while the budget
            // is bound as ?1.
            const Int64 expected = QueryInt(rtl::Format("SELECT COUNT(*) FROM %s WHERE BUDGET_ID = ?1",
                                                        sample::FindSampleProvider(provider)->Source),
                                            {{1, budget}});
            EXPECT_EQ(store->RowCount(), expected);
            // The fallback of -1 can't equal a row count, so an absent header fails here instead
            // of passing as zero.
            EXPECT_EQ(store->GetHeaderAsInt64("RECORD_COUNT", -1), expected);
            EXPECT_THAT(Column(*store, "BUDGET_ID"), testing::Each(rtl::IntToStr(budget)));
        }
    }
}

// Looks up one known code per catalogue for budget 1 and compares its texts and its parent, then
// checks the order of the whole catalogue. KFSR 0102, for example, must come with the parent 0100.
TEST_F(SampleFetchTest, CodeCataloguesCarryTheClassificationInCodeOrder) {
    struct Case {
        const char* Provider;
        const char* Code;
        const char* Description;
        // Empty text means that the code stands at the top of its catalogue, as KADM 903 does.
        const char* Parent;
    };
    const Case cases[] = {
        {"KFSR", "0102",
         "Функционирование высшего должностного лица субъекта Российской Федерации и муниципального "
         "образования",
         "0100"},
        {"KVR", "244", "Прочая закупка товаров, работ и услуг", "240"},
        {"KES", "221", "Услуги связи", "220"},
        {"KCSR", "01401L3040",
         "Организация бесплатного горячего питания обучающихся, получающих начальное общее образование в "
         "государственных и муниципальных образовательных организациях",
         "0140100000"},
        {"KADM", "903", "Управление образования администрации Заречного муниципального района", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Provider);
        auto store = MakeStore(c.Provider, CodeFields(), {{"BUDGET_ID", ril::ndtLargeInt}});
        store->Params().ParamByName("BUDGET_ID").SetAsInt64(1);
        store->Open();
        const Integer row = RowOf(*store, "CODE", c.Code);
        // The fatal form is needed because the row is used as an index just below; a missing code
        // ends the test here.
        ASSERT_GE(row, 0);
        EXPECT_EQ(store->GetAsString(row, store->GetFieldIndex("DESCRIPTION")), c.Description);
        // The sample gives these codes the same text in CAPTION and DESCRIPTION, so one expected
        // value serves both fields.
        EXPECT_EQ(store->GetAsString(row, store->GetFieldIndex("CAPTION")), c.Description);
        EXPECT_EQ(store->GetAsString(row, store->GetFieldIndex("PARENT_CODE")), c.Parent);
        std::vector<String> codes = Column(*store, "CODE");
        // The order is that of plain text, byte by byte. KCSR 0140100000 therefore stands before
        // 01401L3040: they agree in five characters, and then the digit 0 sorts before the letter
        // L.
        EXPECT_TRUE(std::is_sorted(codes.begin(), codes.end()));
    }
}

// Opens ESTIMATE with the same three declared parameters in each case and varies which of them
// have a value. A parameter without one must drop out of the selection, and those with one must
// hold together, not as alternatives.
TEST_F(SampleFetchTest, ParametersWithoutValueSelectNothingAwayAndSeveralCombine) {
    struct Case {
        const char* Name;
        // Empty text in this and the next two members leaves that parameter without a value.
        const char* BudgetID;
        const char* OrgID;
        const char* FinYear;
        // Gives the expected number of rows. SELECT 0 is used where the combination must find
        // nothing: organisation 3 has no estimates in budget 2, so the two filters together give
        // no row although budget 2 alone has its own case.
        const char* Sql;
    };
    // Estimates as the expense module caches them (the fiscal year only), and narrowed further.
    const Case cases[] = {
        {"fiscal year", "", "", "2026",
         "SELECT COUNT(*) FROM ESTIMATE WHERE BUDGET_ID IN (SELECT ID FROM BUDGET WHERE FINYEAR = 2026)"},
        {"another fiscal year", "", "", "2025", "SELECT 0"},
        {"nothing", "", "", "", "SELECT COUNT(*) FROM ESTIMATE"},
        {"budget and year", "2", "", "2026", "SELECT COUNT(*) FROM ESTIMATE WHERE BUDGET_ID = 2"},
        {"organisation and year", "", "3", "2026", "SELECT COUNT(*) FROM ESTIMATE WHERE ORG_ID = 3"},
        {"organisation of another budget", "2", "3", "2026", "SELECT 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto store = MakeStore(
            "ESTIMATE", {{"BUDGET_ID", ril::ndtLargeInt}, {"ORG_ID", ril::ndtLargeInt}, {"CAPTION"}},
            {{"BUDGET_ID", ril::ndtLargeInt}, {"ORG_ID", ril::ndtLargeInt}, {"FINYEAR", ril::ndtLargeInt}});
        // The three values are set as text although the parameters are declared as integers, so
        // that one table of strings can hold both real numbers and the empty case.
        store->Params().ParamByName("BUDGET_ID").SetAsString(c.BudgetID);
        store->Params().ParamByName("ORG_ID").SetAsString(c.OrgID);
        store->Params().ParamByName("FINYEAR").SetAsString(c.FinYear);
        store->Open();
        EXPECT_EQ(store->RowCount(), QueryInt(c.Sql));
    }
    // The code types of every budget, as the all-budgets catalogue fetches them (no parameter).
    auto all = MakeStore("CODETYPE", {{"NAME"}, {"TREE_MASK"}, {"BUDGET_ID", ril::ndtLargeInt}});
    all->Open();
    EXPECT_EQ(all->RowCount(), QueryInt("SELECT COUNT(*) FROM CODETYPE"));
    const std::vector<String> budgets = Column(*all, "BUDGET_ID");
    // The set folds the repeated budget of the rows into distinct values, so this shows that both
    // budgets are present and no third one is.
    EXPECT_EQ(std::set<String>(budgets.begin(), budgets.end()), (std::set<String>{"1", "2"}));
}

// Fetches the same catalogue twice, once whole and once in packets of seven, and requires the
// joined packets to equal the whole without a gap, a repeat or a change of order.
TEST_F(SampleFetchTest, PacketsTogetherGiveTheRowsOfOneFetchInTheSameOrder) {
    auto whole = MakeStore("KES", CodeFields(), {{"BUDGET_ID", ril::ndtLargeInt}});
    whole->Params().ParamByName("BUDGET_ID").SetAsInt64(1);
    whole->Open();
    // More than 14 rows guarantees at least three packets of seven, so there is a middle packet as
    // well as a first and a last one.
    ASSERT_GT(whole->RowCount(), 14);

    auto parts = MakeStore("KES", CodeFields(), {{"BUDGET_ID", ril::ndtLargeInt}});
    parts->Params().ParamByName("BUDGET_ID").SetAsInt64(1);
    parts->SetPacketSize(7);
    parts->Open();
    // Open brings in the first packet and stops there, so the store holds seven rows and still
    // knows that more are to come.
    EXPECT_EQ(parts->RowCount(), 7);
    EXPECT_FALSE(parts->AllFetched());
    // RecordCount is the total on the server and is known from the first packet on, while RowCount
    // counts the rows the store holds so far.
    EXPECT_EQ(parts->RecordCount(), whole->RowCount());
    // Starts at one because Open has already fetched the first packet; the loop adds one for each
    // further packet that arrives.
    Integer packets = 1;
    while (parts->FetchNextPacket()) ++packets;
    EXPECT_TRUE(parts->AllFetched());
    // This is division rounded up: 21 rows give 27 / 7 = 3 packets and 22 rows give 28 / 7 = 4. A
    // row count that divides evenly must not cost an extra empty packet.
    EXPECT_EQ(packets, (whole->RowCount() + 6) / 7);
    EXPECT_EQ(Column(*parts, "CODE"), Column(*whole, "CODE"));
    // The codes alone could agree while the rows behind them differ, so the identifiers are
    // compared in order as well.
    EXPECT_EQ(Column(*parts, "ID"), Column(*whole, "ID"));
}

// Reads dates, integers, currency and decimal values through the typed getters, to show that the
// text on the wire turns into the type that the store declares for the field.
TEST_F(SampleFetchTest, ValuesArriveInTheStoresTypes) {
    auto terms = MakeStore("PLANTERM",
                           {{"BUDGET_ID", ril::ndtLargeInt},
                            {"TERM_KIND", ril::ndtLargeInt},
                            {"TERM", ril::ndtLargeInt},
                            {"TERM_START", ril::ndtDateTime},
                            {"CAPTION"},
                            {"TERM_END", ril::ndtDateTime}},
                           {{"BUDGET_ID", ril::ndtLargeInt}});
    terms->Params().ParamByName("BUDGET_ID").SetAsInt64(1);
    terms->Open();
    const Integer year2027 = RowOf(*terms, "CAPTION", "2027 год");
    ASSERT_GE(year2027, 0);
    // Both dates are compared as whole values, so a time of day or a swap of day and month on the
    // way would show. The end date is the last day of the year itself, not the first day of the
    // next.
    EXPECT_EQ(terms->GetItem(year2027, terms->GetFieldIndex("TERM_START")).AsDateTime(),
              rtl::EncodeDate(2027, 1, 1));
    EXPECT_EQ(terms->GetItem(year2027, terms->GetFieldIndex("TERM_END")).AsDateTime(),
              rtl::EncodeDate(2027, 12, 31));
    EXPECT_EQ(terms->GetAsLong(year2027, terms->GetFieldIndex("TERM")), 2);

    auto lines = MakeStore("BUDGETLINE",
                           {{"KCSR_CODE"},
                            {"Q1_AMT", ril::ndtCurrency},
                            {"Q2_AMT", ril::ndtCurrency},
                            {"Q3_AMT", ril::ndtCurrency},
                            {"Q4_AMT", ril::ndtCurrency}},
                           {{"BUDGET_ID", ril::ndtLargeInt}, {"ESTIMATE_ID", ril::ndtLargeInt}});
    // BUDGET_ID is declared but left without a value, so the estimate alone selects the lines.
    lines->Params().ParamByName("ESTIMATE_ID").SetAsInt64(3);
    lines->Open();
    const Integer meals = RowOf(*lines, "KCSR_CODE", "01401L3040");
    ASSERT_GE(meals, 0);
    // The expected amount is built from text, so the kopecks are compared exactly and do not pass
    // through a binary fraction.
    EXPECT_EQ(lines->GetAsCurrency(meals, lines->GetFieldIndex("Q2_AMT")), rtl::StrToCurr("1640533.33"));
    // The total relies on a default Currency being zero. The four quarters must add up to exactly
    // 5844000, which also ties the other three amounts to the 1640533.33 checked above.
    rtl::Currency year;
    for (const char* q : {"Q1_AMT", "Q2_AMT", "Q3_AMT", "Q4_AMT"})
        year += lines->GetAsCurrency(meals, lines->GetFieldIndex(q));
    EXPECT_EQ(year, rtl::StrToCurr("5844000"));

    auto tariffs =
        MakeStore("TARIFFONSERVICE", {{"ORG_CAPTION"}, {"MANAGER_CAPTION"}, {"TARIFF", ril::ndtBCD}},
                  {{"BUDGET_ID", ril::ndtLargeInt}});
    tariffs->Params().ParamByName("BUDGET_ID").SetAsInt64(1);
    tariffs->Open();
    // Exactly one tariff is expected for budget 1, which is what makes reading row 0 below valid.
    ASSERT_EQ(tariffs->RowCount(), 1);
    // The field is declared as BCD but read as currency, so the check covers the conversion
    // between the two as well as the value.
    EXPECT_EQ(tariffs->GetAsCurrency(0, tariffs->GetFieldIndex("TARIFF")), rtl::Currency(98500));
    EXPECT_EQ(tariffs->GetAsString(0, tariffs->GetFieldIndex("MANAGER_CAPTION")),
              "Управление образования администрации Заречного муниципального района");
}

// The error must cross from the server to the caller of Open as an ENError that keeps its code and
// names the provider asked for, and the store must be left closed and empty.
TEST_F(SampleFetchTest, UnknownProviderIsAServerErrorThatTheStoreRaises) {
    auto store = MakeStore("KFSR_OLD", CodeFields(), {{"BUDGET_ID", ril::ndtLargeInt}});
    // The block is written out because both the code and the message are inspected. FAIL leaves
    // the test if Open returns normally, so an answered fetch cannot slip past the checks.
    try {
        store->Open();
        FAIL() << "the fetch of an unknown provider was answered";
    } catch (const ril::ENError& e) {
        EXPECT_EQ(e.Code(), sample::seUnknownProvider);
        EXPECT_THAT(e.Message(), HasSubstr("«KFSR_OLD»"));
    }
    // A failed Open must not leave the store half open: it is inactive and holds no rows.
    EXPECT_FALSE(store->Active());
    EXPECT_EQ(store->RowCount(), 0);
}

// Sends request text directly, since a store would not produce these forms. Each case must end in
// its own error code with a message, and the server must still answer a correct fetch afterwards.
TEST_F(SampleFetchTest, MalformedFetchesAreServerErrorsAndTheServerGoesOn) {
    struct Case {
        const char* Name;
        const char* Request;
        Integer Code;
    };
    // The codes separate kinds of fault. A broken shape is malformed, a wrong action or root
    // element is an unknown request, a parameter that is unknown or whose value does not fit its
    // type is a bad parameter, and a column the provider lacks is an unknown field. Names of
    // parameters are compared without regard to case, so BUDGET_ID and budget_id count as given
    // twice. A packet of 0 or -5 is refused, while -1 is a valid value that other tests here send.
    const Case cases[] = {
        {"no XML", "<DATASTORE action=\"fetch\" provider=\"KFSR\"", sample::seMalformedRequest},
        {"empty text", "", sample::seMalformedRequest},
        {"two roots", "<DATASTORE action=\"fetch\" provider=\"KFSR\"/><X/>", sample::seMalformedRequest},
        {"no provider", "<DATASTORE action=\"fetch\"/>", sample::seMalformedRequest},
        {"unknown action", "<DATASTORE action=\"drop\" provider=\"KFSR\"/>", sample::seUnknownRequest},
        {"no action", "<DATASTORE provider=\"KFSR\"/>", sample::seUnknownRequest},
        {"unknown element", "<KFSR action=\"fetch\"/>", sample::seUnknownRequest},
        {"unknown child", "<DATASTORE action=\"fetch\" provider=\"KFSR\"><ROW/></DATASTORE>",
         sample::seMalformedRequest},
        {"text inside", "<DATASTORE action=\"fetch\" provider=\"KFSR\">KFSR</DATASTORE>",
         sample::seMalformedRequest},
        {"parameter without name",
         "<DATASTORE action=\"fetch\" provider=\"KFSR\"><PARAM type=\"1\" value=\"1\"/></DATASTORE>",
         sample::seMalformedRequest},
        {"parameter without type",
         "<DATASTORE action=\"fetch\" provider=\"KFSR\"><PARAM name=\"BUDGET_ID\" value=\"1\"/></DATASTORE>",
         sample::seMalformedRequest},
        {"type no number",
         "<DATASTORE action=\"fetch\" provider=\"KFSR\"><PARAM name=\"BUDGET_ID\" type=\"x\" "
         "value=\"1\"/></DATASTORE>",
         sample::seMalformedRequest},
        {"parameter twice",
         "<DATASTORE action=\"fetch\" provider=\"KFSR\"><PARAM name=\"BUDGET_ID\" type=\"1\" value=\"1\"/>"
         "<PARAM name=\"budget_id\" type=\"1\" value=\"2\"/></DATASTORE>",
         sample::seMalformedRequest},
        {"unknown parameter",
         "<DATASTORE action=\"fetch\" provider=\"KFSR\"><PARAM name=\"ORG_ID\" type=\"1\" "
         "value=\"1\"/></DATASTORE>",
         sample::seBadParameter},
        {"integer parameter no integer",
         "<DATASTORE action=\"fetch\" provider=\"KFSR\"><PARAM name=\"BUDGET_ID\" type=\"2\" "
         "value=\"1.5\"/></DATASTORE>",
         sample::seBadParameter},
        {"date parameter no date",
         "<DATASTORE action=\"fetch\" provider=\"KFSR\"><PARAM name=\"BUDGET_ID\" type=\"6\" "
         "value=\"31.12.2026\"/>"
         "</DATASTORE>",
         sample::seBadParameter},
        {"filter the sample has no rule for",
         "<DATASTORE action=\"fetch\" provider=\"DOCTYPECODE\"><PARAM name=\"GOODS_ID\" type=\"0\" "
         "value=\"5\"/>"
         "</DATASTORE>",
         sample::seBadParameter},
        {"field without name", "<DATASTORE action=\"fetch\" provider=\"KFSR\"><FIELD/></DATASTORE>",
         sample::seMalformedRequest},
        {"field twice",
         "<DATASTORE action=\"fetch\" provider=\"KFSR\"><FIELD name=\"CODE\"/><FIELD "
         "name=\"CODE\"/></DATASTORE>",
         sample::seMalformedRequest},
        {"unknown field",
         "<DATASTORE action=\"fetch\" provider=\"KFSR\"><FIELD name=\"AMOUNT\"/></DATASTORE>",
         sample::seUnknownField},
        {"packet zero", "<DATASTORE action=\"fetch\" provider=\"KFSR\" from=\"0\" packet=\"0\"/>",
         sample::seMalformedRequest},
        {"packet below -1", "<DATASTORE action=\"fetch\" provider=\"KFSR\" from=\"0\" packet=\"-5\"/>",
         sample::seMalformedRequest},
        {"negative from", "<DATASTORE action=\"fetch\" provider=\"KFSR\" from=\"-1\" packet=\"10\"/>",
         sample::seMalformedRequest},
        {"from no number", "<DATASTORE action=\"fetch\" provider=\"KFSR\" from=\"ten\" packet=\"10\"/>",
         sample::seMalformedRequest},
        {"entity reference",
         "<!DOCTYPE d [<!ENTITY x \"KFSR\">]><DATASTORE action=\"fetch\" provider=\"&x;\"/>",
         sample::seMalformedRequest},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        String message;
        // The call fills the message as well as returning the code. The string is declared inside
        // the loop, so text from an earlier case cannot satisfy the check below.
        EXPECT_EQ(ErrorCodeOf(c.Request, &message), c.Code);
        EXPECT_FALSE(message.empty());
    }
    // Nothing of that broke the server: a proper fetch is answered.
    auto store = MakeStore("KFSR", CodeFields(), {{"BUDGET_ID", ril::ndtLargeInt}});
    store->Params().ParamByName("BUDGET_ID").SetAsInt64(1);
    store->Open();
    EXPECT_GT(store->RowCount(), 0);
}

TEST_F(SampleFetchTest, ARequiredFieldIsSentInEveryRowAndEmptyWhereItHasNoValue) {
    // The top codes of KFSR have no parent: the answer carries their PARENT_CODE empty.
    const Int64 topCodes =
        QueryInt("SELECT COUNT(*) FROM KFSR WHERE PARENT_CODE IS NULL OR PARENT_CODE = ''");
    ASSERT_GT(topCodes, 0);
    // The request is sent as text because the test needs the attributes of each ROW as they
    // travel; a store would show a missing attribute and an empty one less directly.
    const xml::TXMLDocument answer = ril::Servintf->ExecXMLDocument(
        "<DATASTORE action=\"fetch\" provider=\"KFSR\"><FIELD name=\"CODE\"/><FIELD name=\"PARENT_CODE\" "
        "required=\"1\"/><FIELD name=\"CAPTION\"/></DATASTORE>");
    Int64 rows = 0, empty = 0;
    for (const xml::TXMLElement& row : answer.DocumentElement().ChildElements("ROW")) {
        ++rows;
        String parent;
        // An attribute that is absent and one that is empty would both read as empty text, so
        // presence is tested separately. The row's code is printed to identify a failure.
        EXPECT_TRUE(row.TryGetAttribute("PARENT_CODE", parent)) << row.GetAttribute("CODE");
        if (parent.empty()) ++empty;
    }
    // The request has no BUDGET_ID, so the rows of both budgets are expected and the count is
    // taken over the whole table.
    EXPECT_EQ(rows, QueryInt("SELECT COUNT(*) FROM KFSR"));
    EXPECT_EQ(empty, topCodes);

    // A store whose fetch requires the field opens, the top codes' parents Null.
    auto store = MakeStore("KFSR", CodeFields());
    // The mark has to be set before Open, because Open is what sends the fetch.
    store->FieldDefs().Find("PARENT_CODE")->SetFetchRequired(true);
    store->Open();
    EXPECT_EQ(store->RowCount(), rows);
    const Integer parent = store->FieldIndexByName("PARENT_CODE");
    // The empty attribute must arrive in the store as Null and not as empty text, so the number of
    // Nulls has to equal the number of top codes found in the database.
    Int64 nulls = 0;
    for (Integer r = 0; r < store->RowCount(); ++r)
        if (store->GetItem(r, parent).IsNull()) ++nulls;
    EXPECT_EQ(nulls, topCodes);
}

// Tries SQL fragments first as parameter values and then as names, and compares the row counts of
// the tables before and after. Values must simply match nothing, while names must be refused with
// the proper error code.
TEST_F(SampleFetchTest, InjectionAttemptsChangeNothingAndSelectNothing) {
    // Every table's rows, to compare after the attempts.
    auto snapshot = [this] {
        std::map<String, Int64> counts;
        // The names are read to the end before the counting starts, so the tables are not queried
        // while this list is still being stepped through.
        sample::TSqlStatement s(Server->Database(),
                                "SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY name");
        while (s.Step()) counts[s.ColumnText(0)] = 0;
        // The count is a reference into the map, so the assignment fills the entry. A dropped
        // table would be absent from a later snapshot and a new one would appear in it, so
        // comparing two maps catches these as well as changed counts.
        for (auto& [table, count] : counts)
            count = QueryInt("SELECT COUNT(*) FROM " + sample::QuoteIdent(table));
        return counts;
    };
    const std::map<String, Int64> before = snapshot();
    // Shows that the snapshot really has rows to lose; two empty snapshots would be equal whatever
    // happened between them.
    ASSERT_GT(before.at("KFSR"), 0);

    // Text values of a filter on a number column: bound as text, they match no row.
    for (const char* value :
         {"1 OR 1=1", "4' OR '1'='1", "4); DROP TABLE KFSR; --", "4\"; DELETE FROM ORG; --"}) {
        SCOPED_TRACE(value);
        // ORG_ID is a string among the parameters although the field is an integer. Declared so,
        // the text reaches the filter as a value; as an integer parameter it would be refused for
        // its form, as one of the requests below is.
        auto store = MakeStore("FHDPLANSTRUCT", {{"ORG_ID", ril::ndtLargeInt}, {"STRUCT_NAME"}},
                               {{"BUDGET_ID", ril::ndtLargeInt}, {"ORG_ID", ril::ndtString}});
        store->Params().ParamByName("BUDGET_ID").SetAsInt64(1);
        store->Params().ParamByName("ORG_ID").SetAsString(value);
        store->Open();
        EXPECT_EQ(store->RowCount(), 0);
    }
    // The same parameter with a proper value does select.
    auto proper = MakeStore("FHDPLANSTRUCT", {{"ORG_ID", ril::ndtLargeInt}}, {{"ORG_ID", ril::ndtString}});
    proper->Params().ParamByName("ORG_ID").SetAsString("4");
    proper->Open();
    // The text 4 finds the organisation numbered 4. Without this check, the empty results above
    // could just as well come from a text filter that matches nothing at all.
    EXPECT_EQ(proper->RowCount(), QueryInt("SELECT COUNT(*) FROM FHDPLANSTRUCT WHERE ORG_ID = 4"));

    // Names are never written into SQL unless the database has them: provider, parameter and field.
    const struct {
        const char* Request;
        Integer Code;
    } attempts[] = {
        {"<DATASTORE action=\"fetch\" provider=\"KFSR; DROP TABLE KFSR; --\"/>", sample::seUnknownProvider},
        {"<DATASTORE action=\"fetch\" provider=\"KFSR\"><PARAM name=\"BUDGET_ID = 1 OR 1\" type=\"1\" "
         "value=\"1\"/>"
         "</DATASTORE>",
         sample::seBadParameter},
        {"<DATASTORE action=\"fetch\" provider=\"KFSR\"><PARAM name=\"BUDGET_ID\" type=\"1\" value=\"1 OR "
         "1=1\"/>"
         "</DATASTORE>",
         sample::seBadParameter},
        {"<DATASTORE action=\"fetch\" provider=\"KFSR\"><FIELD name=\"CODE FROM KFSR; DROP TABLE KFSR; --\"/>"
         "</DATASTORE>",
         sample::seUnknownField},
        {"<DATASTORE action=\"fetch\" provider=\"KFSR\"><FIELD name=\"CODE&quot;, (SELECT VALUE FROM "
         "SYSPARAMS), "
         "&quot;CODE\"/></DATASTORE>",
         sample::seUnknownField},
        {"<DATASTORE action=\"fetch\" provider=\"KFSR\" from=\"0; DELETE FROM KFSR\" packet=\"-1\"/>",
         sample::seMalformedRequest},
    };
    for (const auto& a : attempts) {
        SCOPED_TRACE(a.Request);
        EXPECT_EQ(ErrorCodeOf(a.Request), a.Code);
    }
    // Taken once after both groups, so it covers the parameter values as well as the refused
    // requests.
    EXPECT_EQ(snapshot(), before);
}

// SHOW_ALL must be accepted as a known parameter without acting as a filter: the fetch with it has
// to give the same codes in the same order as the fetch without it.
TEST_F(SampleFetchTest, FlagParametersAreTakenWithoutNarrowingTheSample) {
    for (const char* provider : {"INDUSTRYCODE", "GRANTINVESTMENT"}) {
        SCOPED_TRACE(provider);
        auto plain = MakeStore(provider, {{"CODE"}}, {{"BUDGET_ID", ril::ndtLargeInt}});
        plain->Params().ParamByName("BUDGET_ID").SetAsInt64(1);
        plain->Open();
        auto all = MakeStore(provider, {{"CODE"}},
                             {{"BUDGET_ID", ril::ndtLargeInt}, {"SHOW_ALL", ril::ndtLargeInt}});
        all->Params().ParamByName("BUDGET_ID").SetAsInt64(1);
        all->Params().ParamByName("SHOW_ALL").SetAsInt64(1);
        all->Open();
        // Guards the comparison below, which two empty results would also pass.
        EXPECT_GT(plain->RowCount(), 0);
        EXPECT_EQ(Column(*all, "CODE"), Column(*plain, "CODE"));
    }
}

// Every provider answers a fetch of all its columns, without parameters and with each of its
// filters given a value, and has sample rows.
TEST_F(SampleFetchTest, EveryProviderAnswersWithEachOfItsFilters) {
    // Goes through the provider table itself, so a provider added there is covered without a
    // change here, and must come with sample rows and a source that exists in the database.
    for (const sample::TProviderDef& p : sample::SampleProviders()) {
        SCOPED_TRACE(p.Name);
        // The fields asked for are read from the database, so this also shows that each column of
        // the source can be fetched under its own name.
        const std::vector<String> columns = Server->Database().Columns(p.Source);
        ASSERT_FALSE(columns.empty()) << p.Source;
        String fields;
        for (const String& c : columns) fields += "<FIELD name=\"" + c + "\"/>";
        // The text stops after the opening tag. Fields, and later a parameter, are appended before
        // the closing tag, so one beginning serves both kinds of request.
        const String request =
            "<DATASTORE action=\"fetch\" provider=\"" + p.Name + "\" from=\"0\" packet=\"-1\">";
        const xml::TXMLDocument answer = ril::Servintf->ExecXMLDocument(request + fields + "</DATASTORE>");
        EXPECT_EQ(answer.DocumentElement().TagName(), "ROWS");
        EXPECT_GT(answer.DocumentElement().ChildElements("ROW").size(), 0u);
        for (const sample::TProviderParam& param : p.Params) {
            // Parameters with another rule are left out, since the point is that each filter can
            // be turned into a working condition.
            if (param.Rule != sample::prFilter) continue;
            SCOPED_TRACE(param.Name);
            const String given = "<PARAM name=\"" + param.Name + "\" type=\"2\" value=\"1\"/>";
            // Code 0 means that the request was answered without an error. The value 1 need not
            // match a row, so the number of rows is not checked.
            EXPECT_EQ(ErrorCodeOf(request + given + fields + "</DATASTORE>"), 0);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The sample data itself

// Each code fits its code type's mask: as many characters as the mask has positions (exactly, for
// a type that is not left-aligned), each one allowed by its position's letter.
TEST_F(SampleFetchTest, EveryCodeFitsTheMaskOfItsCodeType) {
    // For each code type of each budget, the mask is reduced to one letter per character, the
    // budget's dictionary gives the characters allowed for a letter, and each code of the type's
    // table is compared with both.
    sample::TSqlStatement types(Server->Database(), "SELECT BUDGET_ID, NAME, TREE_MASK FROM CODETYPE");
    Integer checked = 0;
    while (types.Step()) {
        const Int64 budget = types.ColumnInt64(0);
        const String name = types.ColumnText(1);
        String mask = types.ColumnText(2);
        // A leading $ marks a left-aligned type. It is a flag and not a position, so it is removed
        // before the length is compared.
        const bool left = !mask.empty() && mask[0] == '$';
        if (left) mask.erase(0, 1);
        // Dots only separate groups and have no character in the code. The mask 99.9.99.A9999
        // becomes 99999A9999, ten positions, which fits 01401L3040 with its L under the A.
        mask = rtl::StringReplace(mask, ".", "", {rtl::rfReplaceAll});
        SCOPED_TRACE(rtl::Format("%s of budget %d", name, budget));
        // Maps a mask letter to the text of characters it allows. It is built anew for each code
        // type, because the letters belong to a budget.
        std::map<char, String> dictionary;
        sample::TSqlStatement d(Server->Database(),
                                "SELECT NAME, DICTIONARY FROM BUDGETMASK WHERE BUDGET_ID = ?1");
        d.BindInt64(1, budget);
        while (d.Step()) dictionary[d.ColumnText(0).at(0)] = d.ColumnText(1);
        // Must come before the codes are checked: indexing the map with an unknown letter would
        // silently add an empty entry, and then each code would be reported instead of the missing
        // letter.
        for (const char letter : mask) ASSERT_TRUE(dictionary.count(letter)) << "mask letter " << letter;
        // The code type's name is also the name of the table that holds its codes, so it is quoted
        // as an identifier.
        sample::TSqlStatement codes(Server->Database(),
                                    "SELECT CODE FROM " + sample::QuoteIdent(name) + " WHERE BUDGET_ID = ?1");
        codes.BindInt64(1, budget);
        while (codes.Step()) {
            const String code = codes.ColumnText(0);
            SCOPED_TRACE(code);
            // A left-aligned code may stop short of the mask's end, while for other types a
            // missing character is an error.
            if (left)
                EXPECT_LE(code.size(), mask.size());
            else
                EXPECT_EQ(code.size(), mask.size());
            // Both lengths bound the loop, so a code of the wrong length is still compared as far
            // as it goes and neither string is read past its end. The position is reported
            // counting from one.
            for (std::size_t i = 0; i < code.size() && i < mask.size(); ++i)
                EXPECT_NE(dictionary[mask[i]].find(code[i]), String::npos) << "position " << i + 1;
            ++checked;
        }
    }
    // Makes sure that the loops did real work; with no code types or empty catalogues the test
    // would otherwise pass without comparing anything.
    EXPECT_GT(checked, 100);
}

// Counts the rows whose reference has no target and expects zero. References are resolved within
// one budget, so a code that exists only in the other budget does not count as found.
TEST_F(SampleFetchTest, ParentsAndLineCodesExistInTheirBudgetsCatalogues) {
    for (const char* table : {"KFSR", "KCSR", "KVR", "KES", "KADM", "KDF", "KDE", "KDR"}) {
        SCOPED_TRACE(table);
        const String t = sample::QuoteIdent(table);
        // The table is joined to itself as child c and parent p. A top code must hold NULL here,
        // because empty text would be looked up like a code and counted as an orphan.
        EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM " + t +
                           " c WHERE c.PARENT_CODE IS NOT NULL AND NOT EXISTS (SELECT 1 FROM " + t +
                           " p WHERE p.BUDGET_ID = c.BUDGET_ID AND p.CODE = c.PARENT_CODE)"),
                  0);
    }
    // Pairs a column of the budget lines with its catalogue. The names are listed because they
    // don't follow one pattern: KESR_CODE refers to KES and KADMR_CODE to KADM.
    const struct {
        const char* Field;
        const char* Table;
    } codes[] = {{"KFSR_CODE", "KFSR"},  {"KCSR_CODE", "KCSR"}, {"KVR_CODE", "KVR"}, {"KESR_CODE", "KES"},
                 {"KADMR_CODE", "KADM"}, {"KDF_CODE", "KDF"},   {"KDE_CODE", "KDE"}, {"KDR_CODE", "KDR"}};
    for (const auto& c : codes) {
        SCOPED_TRACE(c.Field);
        // A line with NULL in the column is counted too, since a comparison with NULL finds no
        // catalogue row. Each budget line therefore needs a value for all eight codes.
        EXPECT_EQ(QueryInt(rtl::Format(
                      "SELECT COUNT(*) FROM BUDGETLINE l WHERE NOT EXISTS (SELECT 1 FROM %s k WHERE "
                      "k.BUDGET_ID = l.BUDGET_ID AND k.CODE = l.%s)",
                      c.Table, c.Field)),
                  0);
    }
    // A line's estimate belongs to the line's budget, and its chief administrator code is that of
    // the estimate's organisation.
    EXPECT_EQ(
        QueryInt(
            "SELECT COUNT(*) FROM BUDGETLINE l JOIN ESTIMATE e ON e.ID = l.ESTIMATE_ID "
            "JOIN ORG o ON o.ID = e.ORG_ID WHERE e.BUDGET_ID <> l.BUDGET_ID OR o.KADM_CODE <> l.KADMR_CODE"),
        0);
}

// ---------------------------------------------------------------------------------------------
// The base package's modules load from the sample server

TEST_F(SampleFetchTest, SystemAndOrganisationModulesLoadThroughTheCacheManager) {
    // The modules are created without an owner, so these pointers delete them. They stand first in
    // the test because the objects declared below refer to them and must be destroyed earlier.
    const std::unique_ptr<sor::TSysDM> sys(vcl::Create<sor::TSysDM>(nullptr));
    const std::unique_ptr<mub2::TMUB2StdDM> org(vcl::Create<mub2::TMUB2StdDM>(nullptr));
    // Keeps the two global module pointers and puts them back at the end of the test, even when an
    // assertion leaves early. Being declared after the modules, it is destroyed before them, so
    // the globals don't go on pointing at deleted objects.
    struct TGlobals {
        sor::TSysDM* Sys = sor::SysDM;
        sor::TStdDM* Std = sor::StdDM;
        ~TGlobals() {
            sor::SysDM = Sys;
            sor::StdDM = Std;
        }
    } globals;
    sor::SysDM = sys.get();
    sor::StdDM = org.get();
    // User and budget are set before loading, as the abilities checked below depend on whose they
    // are.
    sys->SetUserID(1);
    sys->SetCurBudgetID(1);
    // Declared last, so it goes out of scope before the modules that are registered with it by
    // reference.
    sor::TCacheManager manager;
    manager.RegisterModule(*sys);
    manager.RegisterModule(*org);
    manager.Load();
    // The fallback passed here is "0", so the expected "1" can only come from the loaded data. The
    // next line shows the reverse, where an unknown name gives back the caller's default.
    EXPECT_EQ(sys->GetSysParamValue("limdoc.controls.enabled", true, "0"), "1");
    EXPECT_EQ(sys->GetSysParamValue("no.such.parameter", true, "default"), "default");
    EXPECT_EQ(sys->GetProviderParams("BUDGETLINE"), "budgetline.columns");
    EXPECT_TRUE(sys->HasAbility("Online.Access.UnusualMode"));
    EXPECT_FALSE(sys->HasAbility("ExpAssignment.DenyLimitChange"));  // the other user's
    EXPECT_EQ(sys->GetAccessMode("ESTIMATE"), 3);
    EXPECT_EQ(org->GetOrgCaption(4), QueryText("SELECT CAPTION FROM ORG WHERE ID = 4"));
    EXPECT_TRUE(org->IsOrgAccountBankAccount(1));
    EXPECT_TRUE(org->IsOrgAccountUfkAccount(2));
    EXPECT_EQ(org->GetBICFromOrgAccountID(6), "045354601");
    // The argument is an account and the result an organisation; that both are 4 is a matter of
    // the sample's numbering.
    EXPECT_EQ(org->GetOrgFromAccount(4), 4);
    // Every store of the package's organisation module has rows in the sample; rows come with the
    // columns of other tables where the providers show them.
    for (const ril::TNDataStore* store : org->Stores()) {
        SCOPED_TRACE(store->Name());
        EXPECT_TRUE(store->Active());
        EXPECT_GT(store->RowCount(), 0);
    }
    // Locate moves the data set to the row that the next line reads from, so a failure must stop
    // the test before the wrong row is read.
    ASSERT_TRUE(org->cds_LocalOrgAccount->Locate("ID", rtl::Variant(rtl::Int64(1)), {}));
    EXPECT_EQ(org->cds_LocalOrgAccount->FieldByName("NAME")->AsString(), "ООО «Школьное питание»");
    ASSERT_TRUE(org->cds_LocalOrg->Locate("ID", rtl::Variant(rtl::Int64(3)), {}));
    EXPECT_EQ(org->cds_LocalOrg->FieldByName("ORGSTATUS_CAPTION")->AsString(), "Ликвидирована");
    EXPECT_EQ(org->GetOrgKPPList(4, false), "561201001,561202001,561245001");
    EXPECT_EQ(org->GetCashPlanPeriod("cashplan.expense.period"), "2");
    EXPECT_EQ(org->GetOrgAccountCredentialsCode(4), "00902");
}

// The expense module loads every one of its stores from the sample server, and the code types it
// registers carry the sample's masks, labels and codes.
class SampleExpenseTest : public testkit::PackageFixture {
protected:
    // The order matters: the transport must be in place before a module can fetch, the code
    // utilities before the modules that use them, and budget, year and user before anything is
    // loaded. Each module's global pointer is set as soon as it is created, because later modules
    // reach the earlier ones through it.
    void SetUp() override {
        Server = sample::TSampleServer::Open(Folder.File("sample.db"), false);
        ril::Servintf->SetTransport(Server);
        // The unit is created only if nobody has done so yet, so the fixture does not initialise
        // it a second time.
        if (!mub2::BudgetCodeUtilsInitialized()) Unit.emplace();
        mub2::InitClientParams();
        // The application becomes the owner of this and the following modules, so the fixture's
        // pointers to them are not deleted here.
        Sys = vcl::Create<sor::TSysDM>(vcl::Application);
        sor::SysDM = Sys;
        Sys->SetCurBudgetID(1);
        Sys->SetFinYear(2026);
        Sys->SetUserID(1);
        Std = vcl::Create<sor::TStdDM>(vcl::Application);
        sor::StdDM = Std;
        // The profile module, whose catalogue the expense module's CacheLoaded reads.
        mub2::BudgetDM = vcl::Create<mub2::TBudgetDM>(vcl::Application);
        DM = vcl::Create<mub2::TExpenseDM>(vcl::Application);
        mub2::ExpenseDM = DM;
    }

    // Declared before Server, so the fixture gives up its own hold on the server, and with it the
    // database file, before the folder object is destroyed.
    sampletest::TempFolder Folder;
    // Shared with the transport, which gets the same pointer in SetUp.
    std::shared_ptr<sample::TSampleServer> Server;
    // Stays empty when the code utilities were already initialised elsewhere; otherwise it keeps
    // them alive as long as the fixture.
    std::optional<mub2::TBudgetCodeUtilsUnit> Unit;
    sor::TCacheManager Manager;
    sor::TSysDM* Sys = nullptr;
    sor::TStdDM* Std = nullptr;
    mub2::TExpenseDM* DM = nullptr;
};

TEST_F(SampleExpenseTest, TheExpenseModuleLoadsAndRegistersTheSamplesCodeTypes) {
    // The organisation module stays unloaded: the base package's one lacks a field of the account
    // data set that the expense module shows (the package's own organisation module adds it).
    Manager.LoadModule(*Sys);
    // The system module has to be loaded first. A throw is fatal here, because the checks below
    // read stores and code types that only a complete load provides.
    ASSERT_NO_THROW(Manager.LoadModule(*DM));
    for (ril::TNDataStore* store : DM->Stores()) {
        SCOPED_TRACE(store->Name());
        EXPECT_TRUE(store->Active());
    }
    EXPECT_EQ(DM->KFSR->RowCount(), 20);               // budget 1 only
    EXPECT_EQ(DM->Estimate->RowCount(), 7);            // every budget of 2026
    EXPECT_EQ(DM->CodeTypeAllBudget->RowCount(), 36);  // both budgets, the client module's types too
    // The mask comes back with its dots, as the database holds it. The formatted code further down
    // follows from it: 01401L3040 is cut into groups of 2, 1, 2 and 5 characters and becomes
    // 01.4.01.L3040.
    EXPECT_EQ(mub2::GetCodeMask("KCSR"), "99.9.99.A9999");
    EXPECT_EQ(mub2::GetCodeLabel("KADMI"), "КВСР");
    EXPECT_EQ(mub2::GetCodeLabel("KES"), "КОСГУ");
    EXPECT_EQ(mub2::GetCodeCaption("KVR"), "Вид расходов");
    EXPECT_EQ(mub2::GetCodeDescription("KVR", "244"), "Прочая закупка товаров, работ и услуг");
    EXPECT_EQ(mub2::GetCodeDescription("KES", "221"), "Услуги связи");
    EXPECT_EQ(mub2::GetFormattedCode("KCSR", "01401L3040"), "01.4.01.L3040");
    // This code comes back unchanged, so formatting must not add separators of its own.
    EXPECT_EQ(mub2::GetFormattedCode("KESR", "221"), "221");
    EXPECT_EQ(mub2::GetBudgetMaskNameChars(), "9A");
    // The leading $ is part of the returned mask, so a caller that counts positions has to leave
    // it out.
    EXPECT_EQ(mub2::GetCodeMaskFresh("GRANTINVESTMENT"), "$AAAAAAAAAAAAAAAAAAAA");
}

}  // namespace
