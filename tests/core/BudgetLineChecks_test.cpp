// The budget-line server checks: the exact requests, their gates and the decoding of the answers.
#include "Mub2SorPack/core/BudgetLineChecks.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "rilpack/NError.h"
#include "testkit/ExpenseModuleFixture.h"
#include "testkit/StoreFixtures.h"
#include "xml/XMLDoc.h"

namespace {

using namespace expensetest;

// Differs from the 501 that KeyForm passes, so a request shows whether its grant came from the
// caller or from the budget's default.
constexpr Int64 cDefaultGrant = 500;

// The current budget 77 has the default purposeful grant 500; the profile LINE_KEY keys a line by
// its estimate and its KVR code.
class BudgetLineChecksTest : public ExpenseModuleTest {
protected:
    // The rows must be in place before Load(), and the base SetUp comes before both.
    void SetUp() override {
        ExpenseModuleTest::SetUp();
        // Budget 78 gets no such row, which the missing-grant test below relies on.
        AddRow("PURPOSEFULGRANT", cDefaultGrant, {{"BUDGET_ID", "77"}, {"CODE", "0"}});
        AddRow("BUDGET.PROFILE", 1, {{"NAME", "LINE_KEY"}});
        // FIELD_NAME, not NAME, becomes the attribute in the request: this coordinate goes out as
        // ESTIMATE_ID, the next one as KVR_CODE. ORDER puts the estimate first.
        AddRow("BUDGET.PROFILECOORDINATE", 1,
               {{"PROFILE_NAME", "LINE_KEY"},
                {"NAME", "ESTIMATE"},
                {"FIELD_NAME", "ESTIMATE_ID"},
                {"TYPE", "0"},
                {"ORDER", "1"}});
        AddRow("BUDGET.PROFILECOORDINATE", 2,
               {{"PROFILE_NAME", "LINE_KEY"},
                {"NAME", "KVR"},
                {"FIELD_NAME", "KVR_CODE"},
                {"TYPE", "0"},
                {"ORDER", "2"}});
        Load();
        // Drops whatever loading sent, so that a test can expect an empty request list when a gate
        // stops the check.
        Server().ClearRequests();
    }

    // Answers the check with the answer text (every time).
    void Answer(const String& Element, const String& Action, const String& Text) {
        // Clearing first lets a loop give a new answer to the same action in each round. It also
        // removes the rules for other actions, so a test that needs two answers calls this helper
        // first and adds the second with Server().On.
        Server().ClearRules();
        Server().On(Element, Action, Text);
    }
    // Covers one element name. The tests that expect silence mostly look at Server().Requests()
    // instead, which would also show a request under another element.
    std::vector<String> Sent(const String& Element) const { return Server().RequestsOf(Element); }

    // Lines go in unchecked, so malformed pairs reach the code under test. In calls such as
    // f(*Pairs(...)) the temporary list lives until the full expression ends, which is long enough
    // for the check to read it.
    static std::unique_ptr<rtl::TStringList> Pairs(const std::vector<String>& Lines) {
        auto list = std::make_unique<rtl::TStringList>();
        for (const String& line : Lines) list->Add(line);
        return list;
    }

    // The message of the ENError the call raises; empty when it raises none.
    static String ErrorOf(const std::function<void()>& Call) {
        try {
            // An exception of another type is not caught here and fails the test. A missing error
            // comes back as empty text, which then differs from the message the test expects.
            Call();
        } catch (const ril::ENError& e) {
            return e.Message();
        }
        return String();
    }
};

// The key form sends no BUDGET_ID. The empty KADMR_CODE still goes out as an empty attribute, and
// the ampersand of KDR_CODE is escaped.
const char* const cKeyRequest =
    R"(<BUDGETLINE action="check_bring_lim_ass" ESTIMATE_ID="5" RECIPIENT_ID="0" KFSR_CODE="0102" )"
    R"(KCSR_CODE="9910000110" KVR_CODE="121" KESR_CODE="211" KADMR_CODE="" KDF_CODE="000" KDE_CODE="000" )"
    R"(KDR_CODE="01&amp;01" FSR_ID="0" PURPOSEFULGRANT_ID="501"/>)";

// The arguments stand in the order of the attributes in cKeyRequest. Only the estimate varies,
// because it decides whether a request is sent.
Integer KeyForm(Int64 Estimate = 5) {
    return mub2::getBringLimAss(Estimate, 0, "0102", "9910000110", "121", "211", "", "000", "000", "01&01", 0,
                                501);
}

TEST_F(BudgetLineChecksTest, KeyFormSendsEveryAttributeInItsOrder) {
    Answer("BUDGETLINE", "check_bring_lim_ass", R"(<RESULT result="3"/>)");
    EXPECT_EQ(KeyForm(), 3);
    EXPECT_EQ(Sent("BUDGETLINE"), std::vector<String>{cKeyRequest});
}

// Estimate 0 ends the check before the server is reached: the result is 0, meaning neither flag,
// and no answer needs to be prepared.
TEST_F(BudgetLineChecksTest, KeyFormWithoutEstimateAsksNothing) {
    EXPECT_EQ(KeyForm(0), 0);
    EXPECT_TRUE(Server().Requests().empty());
}

// Bit 1 is the Lim flag and bit 2 the Ass flag. 4294967297 is 2^32 + 1, so its low half is 1;
// 8589934594 is 2 * 2^32 + 2, which leaves 2. -1 has all bits set and so both flags, while 4 comes
// back unchanged but sets neither.
TEST_F(BudgetLineChecksTest, ResultsDecodeToTheFlagsOfTheirLow32Bits) {
    const struct {
        const char* Result;
        Integer Flags;
        bool Lim, Ass;
    } cases[] = {
        {"3", 3, true, true},   {"2", 2, false, true},          {"1", 1, true, false},
        {"0", 0, false, false}, {"4", 4, false, false},         {"4294967297", 1, true, false},
        {"-1", -1, true, true}, {"8589934594", 2, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Result);
        Answer("BUDGETLINE", "check_bring_lim_ass", String(R"(<RESULT result=")") + c.Result + "\"/>");
        const Integer flags = KeyForm();
        EXPECT_EQ(flags, c.Flags);
        EXPECT_EQ(mub2::HasLimFlag(flags), c.Lim);
        EXPECT_EQ(mub2::HasAssFlag(flags), c.Ass);
    }
}

// A missing attribute and an unreadable one give different messages, and the bad value is quoted,
// even when it is empty. For text that is not well-formed XML only the beginning of the message is
// fixed.
TEST_F(BudgetLineChecksTest, AnswersThatAreNotWhatTheCheckExpectsRaiseNamingTheRequest) {
    const struct {
        const char* Name;
        const char* Answer;
        const char* Error;
    } cases[] = {
        {"no result", "<RESULT/>",
         "Неверный ответ сервера на запрос BUDGETLINE check_bring_lim_ass: нет атрибута result"},
        {"an empty result", R"(<RESULT result=""/>)",
         "Неверный ответ сервера на запрос BUDGETLINE check_bring_lim_ass: атрибут result «» не является "
         "целым "
         "числом"},
        {"a result that is no number", R"(<RESULT result="да"/>)",
         "Неверный ответ сервера на запрос BUDGETLINE check_bring_lim_ass: атрибут result «да» не является "
         "целым "
         "числом"},
        {"no XML", "<RESULT result=\"3\">",
         "Неверный ответ сервера на запрос BUDGETLINE check_bring_lim_ass: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Answer("BUDGETLINE", "check_bring_lim_ass", c.Answer);
        const String error = ErrorOf([] { KeyForm(); });
        // Cuts the message to the expected length, because the broken XML case leaves open what
        // follows the colon.
        EXPECT_EQ(error.substr(0, String(c.Error).size()), c.Error);
        EXPECT_FALSE(error.empty());
    }
}

// An error reported by the server keeps its own code and text; it is not wrapped in the message
// about a wrong answer.
TEST_F(BudgetLineChecksTest, ServerErrorsPassAsTheServerGaveThem) {
    Server().OnError("BUDGETLINE", "check_bring_lim_ass", 2112, "Бланк расходов закрыт");
    try {
        KeyForm();
        // Reached only when KeyForm returns normally; without it a lost error would let the test
        // pass.
        ADD_FAILURE() << "no error";
    } catch (const ril::ENError& e) {
        EXPECT_EQ(e.Code(), 2112);
        EXPECT_EQ(e.Message(), "Бланк расходов закрыт");
    }
}

// BUDGET_ID comes first even when the caller lists it later: ESTIMATE_ID=5, BUDGET_ID=79 goes out
// as 79, then 5. A repeated name keeps its first place and value, so KVR_CODE stays 100 and the
// later 200 is dropped. The estimate gate compares text, so "00" is sent while "0" or a missing
// estimate is not.
TEST_F(BudgetLineChecksTest, PairsFormSendsTheCurrentBudgetThenThePairsInTheirOrder) {
    Answer("BUDGETLINE", "check_bring_lim_ass", R"(<RESULT result="2"/>)");
    const struct {
        const char* Name;
        std::vector<String> Pairs;
        const char* Request;  // nullptr: none sent
    } cases[] = {
        {"two pairs",
         {"ESTIMATE_ID=5", "KVR_CODE=100"},
         R"(<BUDGETLINE action="check_bring_lim_ass" BUDGET_ID="77" ESTIMATE_ID="5" KVR_CODE="100"/>)"},
        {"a name twice sends its first value",
         {"KVR_CODE=100", "ESTIMATE_ID=5", "KVR_CODE=200"},
         R"(<BUDGETLINE action="check_bring_lim_ass" BUDGET_ID="77" KVR_CODE="100" ESTIMATE_ID="5"/>)"},
        {"a budget of its own replaces the current one in place",
         {"ESTIMATE_ID=5", "BUDGET_ID=79"},
         R"(<BUDGETLINE action="check_bring_lim_ass" BUDGET_ID="79" ESTIMATE_ID="5"/>)"},
        {"values are escaped",
         {"ESTIMATE_ID=5", "KFSR_CODE=01<02&\""},
         R"(<BUDGETLINE action="check_bring_lim_ass" BUDGET_ID="77" ESTIMATE_ID="5" KFSR_CODE="01&lt;02&amp;&quot;"/>)"},
        {"an estimate that is not exactly \"0\"",
         {"ESTIMATE_ID=00"},
         R"(<BUDGETLINE action="check_bring_lim_ass" BUDGET_ID="77" ESTIMATE_ID="00"/>)"},
        {"no pairs", {}, nullptr},
        {"no estimate", {"KVR_CODE=100"}, nullptr},
        {"estimate 0", {"ESTIMATE_ID=0", "KVR_CODE=100"}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Requests accumulate on the server, so each round needs an empty list for its exact
        // comparison.
        Server().ClearRequests();
        // The prepared answer is 2, so a result of 0 can come only from the gate and not from the
        // server.
        EXPECT_EQ(mub2::getBringLimAss(*Pairs(c.Pairs)), c.Request ? 2 : 0);
        EXPECT_EQ(Sent("BUDGETLINE"), c.Request ? std::vector<String>{c.Request} : std::vector<String>{});
    }
}

// The four lines have no equals sign, an empty name, a name starting with a digit and a name with
// a space. None gives a valid XML attribute name.
TEST_F(BudgetLineChecksTest, PairsThatNameNoAttributeAreRefusedBeforeSending) {
    for (const char* line : {"ESTIMATE_ID", "=5", "1KVR_CODE=5", "KVR CODE=5"}) {
        SCOPED_TRACE(line);
        // The good estimate in front passes the estimate gate, so the refusal is due to the second
        // line. The error is an EXMLError, not the ENError used for bad answers.
        EXPECT_THROW(mub2::getBringLimAss(*Pairs({"ESTIMATE_ID=5", line})), xml::EXMLError);
        EXPECT_THROW(mub2::CanDisableLim(*Pairs({"ESTIMATE_ID=5", line})), xml::EXMLError);
    }
    EXPECT_TRUE(Server().Requests().empty());
}

TEST_F(BudgetLineChecksTest, ProfileFormsSendTheProfileKeyOfTheCurrentRecord) {
    // Declared before the data set, so it is destroyed after it.
    vcl::TComponent owner(nullptr);
    ril::TNDataStore* store =
        testkit::NewStore(&owner, {"ESTIMATE_ID", "KVR_CODE"}, {{"5", "121"}, {"6", ""}});
    ril::TNDataSet lines(&owner);
    lines.SetDataStore(store);
    lines.Open();
    // Must precede the On call below, since Answer removes the existing rules.
    Answer("BUDGETLINE", "check_bring_lim_ass", R"(<RESULT result="1"/>)");
    Server().On("BUDGETLINE", "check_can_disable_lim", R"(<RESULT result="1"/>)");

    EXPECT_EQ(mub2::getBringLimAss({"#LINE_KEY"}, &lines, "0"), 1);
    // Uses the same profile key as the call above, but this action goes out without BUDGET_ID.
    EXPECT_TRUE(mub2::CanDisableLim({"#LINE_KEY"}, &lines, "0"));
    lines.Next();  // an empty code takes the default text
    // Record 6 has an empty KVR_CODE, so the third argument "0" is sent in its place.
    EXPECT_EQ(mub2::getBringLimAss({"#LINE_KEY"}, &lines, "0"), 1);
    EXPECT_EQ(
        Sent("BUDGETLINE"),
        (std::vector<String>{
            R"(<BUDGETLINE action="check_bring_lim_ass" BUDGET_ID="77" ESTIMATE_ID="5" KVR_CODE="121"/>)",
            R"(<BUDGETLINE action="check_can_disable_lim" ESTIMATE_ID="5" KVR_CODE="121"/>)",
            R"(<BUDGETLINE action="check_bring_lim_ass" BUDGET_ID="77" ESTIMATE_ID="6" KVR_CODE="0"/>)",
        }));
}

// The attributes go out in a fixed order whatever their order in the element. A missing one
// becomes 0, or 500 for the grant, but one that is present and empty stays empty:
// PURPOSEFULGRANT_ID="" does not turn into 500. NOTE is not part of the key and is dropped.
TEST_F(BudgetLineChecksTest, ElementFormCopiesTheKeyWithZerosAndTheDefaultGrantForWhatIsMissing) {
    Answer("BUDGETLINE", "check_bring_lim_ass", R"(<RESULT result="3"/>)");
    const struct {
        const char* Name;
        const char* Element;
        const char* Request;  // nullptr: none sent
    } cases[] = {
        {"only an estimate", R"(<LINE ESTIMATE_ID="5"/>)",
         R"(<BUDGETLINE action="check_bring_lim_ass" ESTIMATE_ID="5" RECIPIENT_ID="0" KFSR_CODE="0" )"
         R"(KCSR_CODE="0" KVR_CODE="0" KESR_CODE="0" KADMR_CODE="0" KDF_CODE="0" KDE_CODE="0" KDR_CODE="0" )"
         R"(FSR_ID="0" PURPOSEFULGRANT_ID="500"/>)"},
        {"attributes in any order, empty ones copied, others left out",
         R"(<LINE PURPOSEFULGRANT_ID="" KVR_CODE="121" NOTE="x" ESTIMATE_ID="5" RECIPIENT_ID="7" FSR_ID="3"/>)",
         R"(<BUDGETLINE action="check_bring_lim_ass" ESTIMATE_ID="5" RECIPIENT_ID="7" KFSR_CODE="0" )"
         R"(KCSR_CODE="0" KVR_CODE="121" KESR_CODE="0" KADMR_CODE="0" KDF_CODE="0" KDE_CODE="0" KDR_CODE="0" )"
         R"(FSR_ID="3" PURPOSEFULGRANT_ID=""/>)"},
        {"no estimate", R"(<LINE KVR_CODE="121"/>)", nullptr},
        {"estimate 0", R"(<LINE ESTIMATE_ID="0" KVR_CODE="121"/>)", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Server().ClearRequests();
        const xml::TXMLDocument doc = xml::TXMLDocument::Parse(c.Element);
        EXPECT_EQ(mub2::getBringLimAss(doc.DocumentElement()), c.Request ? 3 : 0);
        EXPECT_EQ(Sent("BUDGETLINE"), c.Request ? std::vector<String>{c.Request} : std::vector<String>{});
    }
}

// The default grant is looked up before the element's own 501 is considered, so a budget without a
// default raises an error and nothing is sent.
TEST_F(BudgetLineChecksTest, ElementFormNeedsTheDefaultGrantEvenWhenTheElementHasAGrant) {
    Sys->SetCurBudgetID(78);  // a budget without a default grant
    const xml::TXMLDocument doc =
        xml::TXMLDocument::Parse(R"(<LINE ESTIMATE_ID="5" PURPOSEFULGRANT_ID="501"/>)");
    try {
        mub2::getBringLimAss(doc.DocumentElement());
        ADD_FAILURE() << "no error";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "Нет Кода цели по умолчанию для бюджета ID=78");
    }
    EXPECT_TRUE(Server().Requests().empty());
}

// Here the whole number must equal 1. 4294967297 is refused, although getBringLimAss would reduce
// it to 1.
TEST_F(BudgetLineChecksTest, LimitsMayBeSwitchedOffOnlyWhenTheResultIsOne) {
    const struct {
        const char* Answer;
        bool Allowed;
    } cases[] = {{R"(<R result="1"/>)", true},
                 {R"(<R result="2"/>)", false},
                 {R"(<R result="0"/>)", false},
                 {R"(<R result="4294967297"/>)", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Answer);
        Server().ClearRequests();
        Answer("BUDGETLINE", "check_can_disable_lim", c.Answer);
        EXPECT_EQ(mub2::CanDisableLim(*Pairs({"ESTIMATE_ID=5", "KVR_CODE=121"})), c.Allowed);
        EXPECT_EQ(Sent("BUDGETLINE"),
                  std::vector<String>{
                      R"(<BUDGETLINE action="check_can_disable_lim" ESTIMATE_ID="5" KVR_CODE="121"/>)"});
    }
    Server().ClearRequests();
    // A missing estimate or estimate 0 gives false without asking the server, so limits are not
    // switched off for a line without an estimate.
    EXPECT_FALSE(mub2::CanDisableLim(*Pairs({"KVR_CODE=121"})));
    EXPECT_FALSE(mub2::CanDisableLim(*Pairs({"ESTIMATE_ID=0"})));
    EXPECT_TRUE(Server().Requests().empty());
    for (const char* answer : {"<R/>", R"(<R result="один"/>)"}) {
        SCOPED_TRACE(answer);
        Answer("BUDGETLINE", "check_can_disable_lim", answer);
        // Pos counts from 1, so 1 means that the message begins with this text; 0 would mean it is
        // absent.
        EXPECT_EQ(rtl::Pos("Неверный ответ сервера на запрос BUDGETLINE check_can_disable_lim: ",
                           ErrorOf([] { mub2::CanDisableLim(*Pairs({"ESTIMATE_ID=5"})); })),
                  1);
    }
}

// The comparison is exact: upper case, an empty value or a trailing space all count as not voted.
TEST_F(BudgetLineChecksTest, BudgetIsVotedOnlyWhenTheServerSaysYes) {
    const struct {
        const char* Answer;
        bool Voted;
    } cases[] = {{R"(<R voted="yes"/>)", true},
                 {R"(<R voted="YES"/>)", false},
                 {R"(<R voted="no"/>)", false},
                 {R"(<R voted=""/>)", false},
                 {R"(<R voted="yes "/>)", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Answer);
        Server().ClearRequests();
        Answer("BUDGLOG", "check_budget_voted", c.Answer);
        EXPECT_EQ(mub2::IsBudgetCommited(77), c.Voted);
        // The budget number passed in does not appear in the request, which carries the action
        // alone.
        EXPECT_EQ(Server().Requests(), std::vector<String>{R"(<BUDGLOG action="check_budget_voted"/>)"});
    }
    // A missing attribute raises an error, whereas the empty one above simply means false.
    Answer("BUDGLOG", "check_budget_voted", "<R/>");
    EXPECT_EQ(ErrorOf([] { mub2::IsBudgetCommited(77); }),
              "Неверный ответ сервера на запрос BUDGLOG check_budget_voted: нет атрибута voted");
    Answer("BUDGLOG", "check_budget_voted", "voted");
    EXPECT_EQ(rtl::Pos("Неверный ответ сервера на запрос BUDGLOG check_budget_voted: ",
                       ErrorOf([] { mub2::IsBudgetCommited(77); })),
              1);
}

}  // namespace
