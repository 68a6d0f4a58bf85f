// The sample server's save task of the expense budget editor (TASK with change_doc_lines): the
// deltas applied to the lines, new and deleted lines, forecast amounts by term, the changed
// documents in the answer, and a failing task that changes nothing.
#include <gtest/gtest.h>

#include "SampleTestKit.h"
#include "rilpack/NError.h"
#include "xml/XMLDoc.h"

namespace {

using rtl::String;
using sampletest::SampleServerTest;

// Line 4 of the sample: budget 1, estimate 2, KFSR 0104, KCSR 9910000190, KVR 244.
const char* const cLine4Key =
    R"(ESTIMATE_ID="2" RECIPIENT_ID="0" KFSR_CODE="0104" KCSR_CODE="9910000190" KVR_CODE="244" KESR_CODE="221" )"
    R"(KADMR_CODE="901" KDF_CODE="000" KDE_CODE="000" KDR_CODE="01001" PURPOSEFULGRANT_ID="0")";
const char* const cNewKey =
    R"(ESTIMATE_ID="2" RECIPIENT_ID="0" KFSR_CODE="0104" KCSR_CODE="9910000190" KVR_CODE="853" KESR_CODE="291" )"
    R"(KADMR_CODE="901" KDF_CODE="000" KDE_CODE="000" KDR_CODE="01001" PURPOSEFULGRANT_ID="0")";

// Result is pasted as it stands into the opening TASK tag and picks what the answer reports; the
// default asks for the changed documents. Lines holds the row elements, which go inside a
// container that bears the same name as the rows.
String PlanTask(const String& Lines, const String& Result = "changed_docs_in_res=\"\"") {
    return "<TASK " + Result +
           "><BUDGETPLANCHANGE BUDGET_ID=\"1\" CHANGE_DATE=\"2026-03-15\" action=\"change_doc_lines\">"
           "<BUDGETPLANCHANGELINE>" +
           Lines + "</BUDGETPLANCHANGELINE></BUDGETPLANCHANGE></TASK>";
}

class BudgetChangeTest : public SampleServerTest {
protected:
    // Joins the four amounts in SQL so that one comparison covers the whole year. A NULL in one
    // quarter would turn the whole expression into NULL, so a match also shows that no quarter is
    // NULL.
    String Quarters(rtl::Int64 Id) const {
        return QueryText(
            "SELECT Q1_AMT || ' ' || Q2_AMT || ' ' || Q3_AMT || ' ' || Q4_AMT FROM BUDGETLINE WHERE ID = " +
            rtl::IntToStr(Id));
    }
    // Counts the whole table, across budgets, so the tests compare it with a count taken before
    // the task and not with a fixed number.
    rtl::Int64 Lines() const { return QueryInt("SELECT COUNT(*) FROM BUDGETLINE"); }
};

TEST_F(BudgetChangeTest, DeltasNewLinesAndDeletedLinesGoInOneTaskAndTheChangeDocumentIsAnswered) {
    const rtl::Int64 lines = Lines();
    const String answer = ril::Servintf->ExecXML(PlanTask(
        String("<BUDGETPLANCHANGELINE ") + cLine4Key +
        R"( Q1_DELTA="0" Q2_DELTA="-5000.5" Q3_DELTA="5000" Q4_DELTA="0"/>)" + "<BUDGETPLANCHANGELINE " +
        cNewKey + R"( inserted="True" Q1_DELTA="100" Q2_DELTA="0" Q3_DELTA="0" Q4_DELTA="0"/>)" +
        R"(<BUDGETPLANCHANGELINE ESTIMATE_ID="2" RECIPIENT_ID="0" KFSR_CODE="0104" KCSR_CODE="9910000190" KVR_CODE="247" )"
        R"(KESR_CODE="223" KADMR_CODE="901" KDF_CODE="000" KDE_CODE="101" KDR_CODE="01001" PURPOSEFULGRANT_ID="0" )"
        R"(deleted="True" Q1_DELTA="-310000" Q2_DELTA="-150000" Q3_DELTA="-120000" Q4_DELTA="-280000"/>)"));
    EXPECT_EQ(Quarters(4), "45000 39999.5 50000 45000");
    EXPECT_EQ(Lines(), lines + 1) << "one line more; the deleted one has documents behind it";
    EXPECT_EQ(Quarters(5), "0 0 0 0") << "it keeps its place without its amounts";
    EXPECT_EQ(QueryText("SELECT Q1_AMT FROM BUDGETLINE WHERE KVR_CODE = '853'"), "100");
    // The document with the highest id is taken to be the one this task wrote, which relies on ids
    // growing as documents are added.
    const rtl::Int64 doc = QueryInt("SELECT MAX(ID) FROM BUDGETCHANGE_DOC");
    // Comparing the whole answer also shows that three changed lines give one document of class
    // 160, not one document per line.
    EXPECT_EQ(answer, "<TASK><CHANGED_DOCS><DOC DOCUMENTCLASS_ID=\"160\" DOC_ID=\"" + rtl::IntToStr(doc) +
                          "\" kind=\"0\"/></CHANGED_DOCS></TASK>");
}

TEST_F(BudgetChangeTest, ADeletedLineWithoutDocumentsIsRemoved) {
    const rtl::Int64 lines = Lines();
    // Only the first quarter's delta is sent: a row may leave out the others, in an insert as well
    // as in a delete.
    ril::Servintf->ExecXML(
        PlanTask("<BUDGETPLANCHANGELINE " + String(cNewKey) + R"( inserted="True" Q1_DELTA="100"/>)"));
    // Has to follow the insert, since it takes back the 100 put there. This line is new and has no
    // documents behind it, so the row itself goes instead of staying with zero amounts.
    ril::Servintf->ExecXML(
        PlanTask("<BUDGETPLANCHANGELINE " + String(cNewKey) + R"( deleted="True" Q1_DELTA="-100"/>)"));
    EXPECT_EQ(Lines(), lines);
    EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM BUDGETLINE WHERE KVR_CODE = '853'"), 0);
}

TEST_F(BudgetChangeTest, TheWorkLogIsAnsweredWhenAskedFor) {
    // The second argument replaces the default Result, so this task asks for the work description
    // and not for the changed documents.
    const String answer = ril::Servintf->ExecXML(PlanTask(
        String("<BUDGETPLANCHANGELINE ") + cLine4Key + R"( Q1_DELTA="1"/>)", "work_description_in_res=\"\""));
    EXPECT_NE(answer.find("<WORK_DESCRIPTION>Изменено строк росписи: 1</WORK_DESCRIPTION>"), String::npos)
        << answer;
    // The list of documents was asked for, so it is answered even when empty, as an element
    // without children.
    EXPECT_EQ(ril::Servintf->ExecXML("<TASK changed_docs_in_res=\"\"/>"), "<TASK><CHANGED_DOCS/></TASK>")
        << "an empty task changes nothing";
}

TEST_F(BudgetChangeTest, AForecastDeltaGoesToTheTermOfTheDocument) {
    // The document's TERM and the digit ending DELTA_AMT2 are both 2, and the amounts are read
    // back under that term. Rows name their line by BUDGETLINE_ID here, not by the full key of
    // codes.
    const String task =
        R"(<TASK changed_docs_in_res=""><BUDGETPROGCHANGE BUDGET_ID="1" CHANGE_DATE="2026-03-15" action="change_doc_lines" TERM="2">)"
        R"(<BUDGETPROGCHANGELINE><BUDGETPROGCHANGELINE ESTIMATE_ID="2" BUDGETLINE_ID="1" DELTA_AMT2="4000" BUDGCARRY_ID="1"/>)"
        R"(<BUDGETPROGCHANGELINE ESTIMATE_ID="2" BUDGETLINE_ID="4" DELTA_AMT2="7.5" BUDGCARRY_ID="1"/>)"
        R"(</BUDGETPROGCHANGELINE></BUDGETPROGCHANGE></TASK>)";
    const String answer = ril::Servintf->ExecXML(task);
    EXPECT_EQ(QueryText("SELECT PLAN_AMT FROM BUDGETLINE_TERMAMOUNT WHERE BUDGETLINE_ID = 1 AND TERM = 2"),
              "2550000");
    EXPECT_EQ(QueryText("SELECT PLAN_AMT FROM BUDGETLINE_TERMAMOUNT WHERE BUDGETLINE_ID = 4 AND TERM = 2"),
              "7.5");
    EXPECT_NE(answer.find("DOCUMENTCLASS_ID=\"164\""), String::npos);
}

TEST_F(BudgetChangeTest, AFailingTaskChangesNothing) {
    // Read once before the loop, so each case is held against the same starting state and a
    // leftover of one case would also fail those after it.
    const String before = Quarters(4);
    const rtl::Int64 lines = Lines();
    const rtl::Int64 docs = QueryInt("SELECT COUNT(*) FROM BUDGETCHANGE_DOC");
    const struct {
        const char* Name;
        String Line;
    } cases[] = {
        {"a line not there and not inserted",
         String("<BUDGETPLANCHANGELINE ") + cNewKey + R"( Q1_DELTA="1"/>)"},
        {"an amount that is no number",
         String("<BUDGETPLANCHANGELINE ") + cLine4Key + R"( Q1_DELTA="1,5"/>)"},
        {"an estimate that is no number", R"(<BUDGETPLANCHANGELINE ESTIMATE_ID="2 OR 1=1" Q1_DELTA="1"/>)"},
        {"an unknown field", String("<BUDGETPLANCHANGELINE ") + cLine4Key + R"( "X;DROP"="1"/>)"},
        {"an unknown attribute", String("<BUDGETPLANCHANGELINE ") + cLine4Key + R"( NAME="1"/>)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The first line applies, the second fails: neither stays.
        const String task =
            PlanTask(String("<BUDGETPLANCHANGELINE ") + cLine4Key + R"( Q1_DELTA="1000"/>)" + c.Line);
        // A failed expectation does not end the test, so the state is checked even if nothing is
        // thrown. Had the valid first row stayed, the first quarter would read 46000 instead of
        // 45000.
        EXPECT_THROW(ril::Servintf->ExecXML(task), ril::ENError);
        EXPECT_EQ(Quarters(4), before);
        EXPECT_EQ(Lines(), lines);
        EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM BUDGETCHANGE_DOC"), docs);
    }
}

}  // namespace
