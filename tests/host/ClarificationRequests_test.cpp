// The sample server's clarification lists (get_cr_data), read as the expense module reads them.
#include "sample_server/ClarificationRequests.h"

#include <gtest/gtest.h>

#include <vector>

#include "Mub2SorPack/core/Expense_DM.h"
#include "SampleTestKit.h"

namespace {

using rtl::Integer;
using rtl::String;

// Builds requests for the tests and flattens the lists in the answers to plain text, so that a
// failed comparison prints readable items.
class ClarificationRequestsTest : public sampletest::SampleServerTest {
protected:
    // Both arguments go into the XML as they stand, so they must already be fit for an attribute.
    // More is placed just before the closing "/>" and needs its own leading blank, as in '
    // FOR_AUBUOPERATION_CERTIFICATE="1"'.
    static String Request(const String& Kes, const String& More = String()) {
        return R"(<AUBUCLARIFYNOTICE action="get_cr_data" KESR_CODE=")" + Kes +
               R"(" BUDGET_ID="1" PAYDOC_CLASS="3" DOC_CLASS="41")" + More + "/>";
    }
    // Joins number and name, so an item numbered 1 reads "1 Выплаты". The order is kept, which
    // makes the comparisons check the order of the lists as well as their content.
    static std::vector<String> Items(const std::vector<mub2::TCrItem>& Items) {
        std::vector<String> texts;
        for (const mub2::TCrItem& item : Items) texts.push_back(rtl::IntToStr(item.Num) + " " + item.Name);
        return texts;
    }
};

// The two lists are the same for each of the three codes; only the defaults follow the code. Code
// 610, for example, selects kind 3 and direction 2.
TEST_F(ClarificationRequestsTest, EveryKindAndTheDirectionsWithTheCodesDefaults) {
    const struct {
        const char* Name;
        const char* Kes;
        Integer Kind, Direction;
    } cases[] = {
        {"an expense paid out", "211", 2, 1},
        {"income received", "130", 1, 2},
        {"a source's disposal", "610", 3, 2},
    };
    const std::vector<String> kinds = {"1 Доходы", "2 Расходы", "3 Источники финансирования дефицита"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Goes the whole way of the client: the request runs through the server interface and
        // ReadCrData turns the answer into the lists and defaults.
        const mub2::TCrData data = mub2::ReadCrData(ril::Servintf->ExecXML(Request(c.Kes)));
        EXPECT_EQ(data.DefaultAnalKind, c.Kind);
        EXPECT_EQ(data.DefaultDirection, c.Direction);
        EXPECT_EQ(Items(data.AnalKinds), kinds);
        EXPECT_EQ(Items(data.Directions),
                  (std::vector<String>{"1 Выплаты", "2 Поступления", "3 Восстановление выплат",
                                       "4 Возврат поступлений", "5 Отражение остатков"}));
    }
}

// The certificate flag removes directions 3 and 4, yet the last one keeps its number 5, so a
// number must not be taken for a position in the list. The three kinds are unaffected.
TEST_F(ClarificationRequestsTest, AnOperationCertificateTakesFewerDirections) {
    const mub2::TCrData data =
        mub2::ReadCrData(ril::Servintf->ExecXML(Request("211", R"( FOR_AUBUOPERATION_CERTIFICATE="1")")));
    EXPECT_EQ(Items(data.Directions),
              (std::vector<String>{"1 Выплаты", "2 Поступления", "5 Отражение остатков"}));
    EXPECT_EQ(data.AnalKinds.size(), 3u);
}

TEST_F(ClarificationRequestsTest, BadRequestsAreRefused) {
    // The cases fix which error belongs to which mistake. A missing KESR_CODE or a flag of "0"
    // makes the request malformed, while a missing DOC_CLASS counts as a bad parameter, like a
    // budget "x". Well-formed values that find nothing, code 999 or budget 9, are bad data.
    const struct {
        const char* Name;
        String Request;
        Integer Code;
    } cases[] = {
        {"a code the budget lacks", Request("999"), sample::seBadData},
        {"no code",
         R"(<AUBUCLARIFYNOTICE action="get_cr_data" BUDGET_ID="1" PAYDOC_CLASS="3" DOC_CLASS="41"/>)",
         sample::seMalformedRequest},
        {"a budget that is no number",
         R"(<AUBUCLARIFYNOTICE action="get_cr_data" KESR_CODE="211" BUDGET_ID="x" PAYDOC_CLASS="3" DOC_CLASS="41"/>)",
         sample::seBadParameter},
        {"no document class",
         R"(<AUBUCLARIFYNOTICE action="get_cr_data" KESR_CODE="211" BUDGET_ID="1" PAYDOC_CLASS="3"/>)",
         sample::seBadParameter},
        {"a certificate flag other than 1", Request("211", R"( FOR_AUBUOPERATION_CERTIFICATE="0")"),
         sample::seMalformedRequest},
        {"a budget the sample does not have",
         R"(<AUBUCLARIFYNOTICE action="get_cr_data" KESR_CODE="211" BUDGET_ID="9" PAYDOC_CLASS="3" DOC_CLASS="41"/>)",
         sample::seBadData},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        String message;
        // The server's message is fetched with the code only to be printed if the codes differ.
        EXPECT_EQ(ErrorCodeOf(c.Request, &message), c.Code) << message;
    }
    String message;
    ErrorCodeOf(Request("999"), &message);
    // The text names both the code and the budget searched; the 1 comes from the BUDGET_ID that
    // Request always writes.
    EXPECT_EQ(message, "Код КОСГУ «999» не найден в бюджете 1");
}

}  // namespace
