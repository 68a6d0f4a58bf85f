// The sample server's side of the expense budget editor: the tree's get_children over the lines,
// and the line providers with their list parameters.
#include <gtest/gtest.h>

#include "SampleTestKit.h"
#include "sample_server/BudgetEditorProviders.h"

namespace {

using rtl::Integer;
using rtl::String;
using sampletest::SampleServerTest;

// Without a filter the request is a single closed element; with one, the entries are wrapped in an
// outer FILTER element, which has the same name as the entries inside it.
String Tree(const String& Attributes, const String& Filter = String()) {
    return "<EXPLINESTREE action=\"get_children\" " + Attributes +
           (Filter.empty() ? "/>" : "><FILTER>" + Filter + "</FILTER></EXPLINESTREE>");
}

// One condition on a list parameter. Several are joined by plain concatenation. The value is not
// escaped, so it must not contain characters that XML reserves.
String Entry(const String& Name, const String& Value) {
    return "<FILTER PARAM_NAME=\"" + Name + "\" PARAM_VALUE=\"" + Value + "\"/>";
}

// Codes come with the group they belong to in PARENT, and groups that no line uses itself follow
// as dummies up to the root "0". KVR 244 has parent 240, so 240 is added under 200, and 200 under
// 0. Identifier categories such as ESTIMATE_ID have neither PARENT nor DUMMY.
TEST_F(SampleServerTest, TheTreeAnswersTheValuesOfACategoryBelowThePath) {
    const struct {
        const char* What;
        // The attributes besides the category form the path that narrows the lines. In the filter
        // case the leading minus holds for the whole list, so neither 121 nor 129 is answered, and
        // the space after the comma in "0102, 0104" does no harm.
        String Request;
        const char* Answer;
    } cases[] = {
        {"estimates of a budget", Tree(R"(GET_CATEGORY="ESTIMATE_ID" BUDGET_ID="1")"),
         R"(<EXPLINESTREE><ESTIMATE_ID VALUE="2"/><ESTIMATE_ID VALUE="3"/><ESTIMATE_ID VALUE="4"/>)"
         R"(<ESTIMATE_ID VALUE="5"/></EXPLINESTREE>)"},
        {"budgets of a year", Tree(R"(GET_CATEGORY="BUDGET_ID" FIN_YEAR="2026")"),
         R"(<EXPLINESTREE><BUDGET_ID VALUE="1"/><BUDGET_ID VALUE="2"/></EXPLINESTREE>)"},
        {"codes with their groups, the groups no line has as dummies",
         Tree(R"(GET_CATEGORY="KFSR_CODE" BUDGET_ID="1" ESTIMATE_ID="2")"),
         R"(<EXPLINESTREE><KFSR_CODE VALUE="0102" PARENT="0100"/><KFSR_CODE VALUE="0104" PARENT="0100"/>)"
         R"(<KFSR_CODE VALUE="0111" PARENT="0100"/><KFSR_CODE VALUE="0409" PARENT="0400"/>)"
         R"(<KFSR_CODE VALUE="1001" PARENT="1000"/><KFSR_CODE VALUE="0100" PARENT="0" DUMMY="1"/>)"
         R"(<KFSR_CODE VALUE="0400" PARENT="0" DUMMY="1"/><KFSR_CODE VALUE="1000" PARENT="0" DUMMY="1"/>)"
         R"(</EXPLINESTREE>)"},
        {"the documents' keys count when incomplete lines are asked for",
         Tree(R"(GET_INCOMPLETE="yes" GET_CATEGORY="KFSR_CODE" BUDGET_ID="1" ESTIMATE_ID="5")"),
         R"(<EXPLINESTREE><KFSR_CODE VALUE="0106" PARENT="0100"/><KFSR_CODE VALUE="1401" PARENT="1400"/>)"
         R"(<KFSR_CODE VALUE="0100" PARENT="0" DUMMY="1"/><KFSR_CODE VALUE="1400" PARENT="0" DUMMY="1"/>)"
         R"(</EXPLINESTREE>)"},
        {"a filter of the provider's list parameters, excluding",
         Tree(R"(PROGMODE="yes" GET_CATEGORY="KVR_CODE" BUDGET_ID="1" ESTIMATE_ID="2")",
              Entry("KVR_CODE_LIST", "-121,129") + Entry("KFSR_CODE_LIST", "0102, 0104")),
         R"(<EXPLINESTREE><KVR_CODE VALUE="244" PARENT="240"/><KVR_CODE VALUE="247" PARENT="240"/>)"
         R"(<KVR_CODE VALUE="240" PARENT="200" DUMMY="1"/><KVR_CODE VALUE="200" PARENT="0" DUMMY="1"/>)"
         R"(</EXPLINESTREE>)"},
        {"nothing below", Tree(R"(GET_CATEGORY="KCSR_CODE" BUDGET_ID="1" ESTIMATE_ID="4" KFSR_CODE="0102")"),
         "<EXPLINESTREE/>"},
        {"an identifier category", Tree(R"(GET_CATEGORY="RECIPIENT_ID" BUDGET_ID="2")"),
         R"(<EXPLINESTREE><RECIPIENT_ID VALUE="0"/></EXPLINESTREE>)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        // Compares exact text, so the order counts too: the values found on lines come first, the
        // dummy groups after them. A path with nothing below it gives an empty element, not an
        // error.
        EXPECT_EQ(ril::Servintf->ExecXML(c.Request), c.Answer);
    }
}

TEST_F(SampleServerTest, TheTreeRefusesWhatItDoesNotKnow) {
    const struct {
        String Request;
        // The code tells two kinds of refusal apart. An unknown category, attribute or child
        // element makes the request malformed; a value of the wrong type or a filter name that is
        // not accepted is a bad parameter.
        Integer Code;
    } cases[] = {
        {Tree(R"(GET_CATEGORY="NOSUCH_CODE" BUDGET_ID="1")"), sample::seMalformedRequest},
        {Tree(R"(GET_CATEGORY="KFSR_CODE" BUDGET_ID="1" OTHER="1")"), sample::seMalformedRequest},
        {Tree(R"(GET_CATEGORY="KFSR_CODE" BUDGET_ID="1 OR 1=1")"), sample::seBadParameter},
        {Tree(R"(GET_CATEGORY="KFSR_CODE" BUDGET_ID="1")", Entry("NOSUCH_LIST", "1")),
         sample::seBadParameter},
        {Tree(R"(GET_CATEGORY="KFSR_CODE" BUDGET_ID="1")", Entry("GROUP_FIELDS", "KFSR_CODE")),
         sample::seBadParameter},
        {R"(<EXPLINESTREE action="get_children" GET_CATEGORY="KFSR_CODE"><OTHER/></EXPLINESTREE>)",
         sample::seMalformedRequest},
    };
    for (const auto& c : cases) {
        // These cases have no names, so the request itself marks a failure.
        SCOPED_TRACE(c.Request);
        EXPECT_EQ(ErrorCodeOf(c.Request), c.Code);
    }
}

TEST_F(SampleServerTest, TheEditorsCategoriesAreTheFieldsOfTheLineProfile) {
    // The column is called ORDER, a reserved word in SQL, hence the quotes around it.
    sample::TSqlStatement fields(
        Server->Database(),
        "SELECT FIELD_NAME FROM BUDGET_PROFILECOORDINATE WHERE PROFILE_NAME = 'EXPENSE_LINE' "
        "ORDER BY \"ORDER\"");
    std::vector<String> profile;
    while (fields.Step()) profile.push_back(fields.ColumnText(0));
    // Compares the sequences, so a field added to the profile, or moved within it, must be changed
    // in ExpenseLineFields in the same way.
    EXPECT_EQ(profile, sample::ExpenseLineFields());
}

// A store of the lines provider (or one of the documents' providers) with a few fields and the
// parameters given.
std::vector<String> Ids(const String& Provider, const std::vector<std::pair<String, String>>& Params) {
    // BUDGET_ID alone is declared as a number, the rest as strings. Its value may still be a list
    // such as "2,2", which is why the values are set as text below.
    std::vector<sampletest::TDef> params;
    for (const auto& p : Params)
        params.push_back({p.first, p.first == "BUDGET_ID" ? ril::ndtLargeInt : ril::ndtString});
    // ID is not among the two fields named here, yet it is read back by name after opening.
    auto store = sampletest::MakeStore(Provider, {{"KFSR_CODE"}, {"Q1_AMT", ril::ndtCurrency}}, params);
    for (const auto& p : Params) store->Params().ParamByName(p.first).SetAsString(p.second);
    // The parameters must have their values before this call, because it runs the selection with
    // them.
    store->Open();
    std::vector<String> ids;
    // Rows are taken in the order the provider gives them, so the expected ids depend on that
    // order as well.
    for (Integer r = 0; r < store->RowCount(); ++r)
        ids.push_back(store->GetAsString(r, store->FieldIndexByName("ID")));
    return ids;
}

TEST_F(SampleServerTest, TheLineProvidersSelectByListsOfKeys) {
    // A key repeated in the list does not repeat its rows.
    EXPECT_EQ(Ids("EXPBUDGETLINES", {{"BUDGET_ID", "2,2"}}), (std::vector<String>{"15", "16", "17"}));
    // An empty list parameter sets no condition; it does not mean that nothing matches.
    EXPECT_EQ(Ids("EXPBUDGETLINES",
                  {{"BUDGET_ID", "1"}, {"KFSR_CODE_LIST", "0102,0104"}, {"ESTIMATE_ID_LIST", ""}}),
              (std::vector<String>{"1", "2", "3", "4", "5"}));
    // A leading exclamation mark excludes: without budget 1, the rows left are those of budget 2,
    // the same three as above.
    EXPECT_EQ(Ids("EXPBUDGETLINES", {{"BUDGET_ID_LIST", "!1"}}), (std::vector<String>{"15", "16", "17"}));
    EXPECT_EQ(Ids("EXPBUDGETLINESDOCS", {{"BUDGET_ID", "1"}, {"KFSR_CODE_LIST", "0113"}, {"PROGMODE", ""}}),
              (std::vector<String>{"4", "5"}))
        << "the documents' rows of a key no line has";
    String message;
    auto store = sampletest::MakeStore("EXPBUDGETLINES", {{"KFSR_CODE"}}, {{"BUDGET_ID", ril::ndtLargeInt}});
    // Setting the text is expected to pass; the bad second item is refused when the store opens.
    store->Params().ParamByName("BUDGET_ID").SetAsString("1,x");
    EXPECT_THROW(store->Open(), ril::ENError) << "every item of a list is checked against its type";
}

}  // namespace
