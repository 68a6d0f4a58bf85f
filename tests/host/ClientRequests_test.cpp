// The sample server's answers to the client module's grant and price requests.
#include "sample_server/ClientRequests.h"

#include <gtest/gtest.h>

#include "SampleTestKit.h"
#include "rilpack/Utils.h"

namespace {

using rtl::Integer;
using rtl::String;

// Adds a short way to ask for a grant; the price tests build their own requests because their
// attributes vary.
class ClientRequestsTest : public sampletest::SampleServerTest {
protected:
    // Returns the grant's id as text, or "<absent>" when the answer carries no PURPOSEFULGRANT_ID.
    // The tests use that marker to tell a valid answer without a grant from an error.
    static String Grant(const String& Kcsr, const String& Kvr) {
        return AnswerAttr(
            R"(<REFERENCE ref_name="PURPOSEFULGRANT" action="get_purposefulgrant" KCSR_CODE=")" + Kcsr +
                R"(" KVR_CODE=")" + Kvr + R"("/>)",
            "PURPOSEFULGRANT_ID");
    }
};

// A grant is named only when the pair of codes leads to exactly one. Different pairs may share a
// grant: KVR 244 and 612 both lead from 01401L3040 to grant 2. Unknown codes are no error and
// simply give no grant.
TEST_F(ClientRequestsTest, TheGrantOfAPairOfExpenseCodes) {
    struct TCase {
        const char* Name;
        const char* Kcsr;
        const char* Kvr;
        const char* Grant;
    } cases[] = {
        {"bound to one grant", "01401L3040", "244", "2"},
        {"the same grant through another pair", "01401L3040", "612", "2"},
        {"a pair of the settlement", "9910000190", "244", "7"},
        {"a pair bound to no grant", "0140100590", "244", "<absent>"},
        {"unknown codes", "X", "Y", "<absent>"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Grant(c.Kcsr, c.Kvr), c.Grant);
    }
    // A pair bound to two grants names none.
    sample::TSqlStatement(
        Server->Database(),
        "INSERT INTO PURPOSEFULGRANT_EXPKBK (BUDGET_ID, PURPOSEFULGRANT_ID, KCSR_CODE, KVR_CODE) "
        "VALUES (1, 3, '01401L3040', '244')")
        .Execute();
    // The same pair gave grant 2 in the first case. The inserted row binds it to grant 3 too, so
    // the server no longer chooses. This has to stay after the loop, whose first case needs the
    // pair to be unambiguous.
    EXPECT_EQ(Grant("01401L3040", "244"), "<absent>");
}

TEST_F(ClientRequestsTest, MalformedGrantRequestsAreRefused) {
    // In turn: a reference of another name, no reference name, and a missing KCSR_CODE. Unlike
    // unknown codes above, each of these is an error.
    for (const char* request : {
             R"(<REFERENCE ref_name="KFSR" action="get_purposefulgrant" KCSR_CODE="1" KVR_CODE="2"/>)",
             R"(<REFERENCE action="get_purposefulgrant" KCSR_CODE="1" KVR_CODE="2"/>)",
             R"(<REFERENCE ref_name="PURPOSEFULGRANT" action="get_purposefulgrant" KVR_CODE="2"/>)",
         }) {
        SCOPED_TRACE(request);
        EXPECT_EQ(ErrorCodeOf(request), sample::seMalformedRequest);
    }
}

// The client names any of several columns to search by, and the action decides which price comes
// back: read_price answers in CHECK_PRICE, read_budget_price in CHECK_BUDGET_PRICE.
TEST_F(ClientRequestsTest, ThePriceOfAGoodsItemByAColumnOfTheGoodsTable) {
    struct TCase {
        const char* Name;
        const char* Action;
        const char* Field;
        const char* Value;
        const char* Attribute;
        // Compared as text, so the form matters: a decimal point and no trailing zeros, as in
        // 389.9 or 352.
        const char* Price;
    } cases[] = {
        {"by code", "read_price", "CODE", "17.12.14.129", "CHECK_PRICE", "389.9"},
        {"budget price by code", "read_budget_price", "CODE", "17.12.14.129", "CHECK_BUDGET_PRICE", "352"},
        {"by id", "read_budget_price", "ID", "2", "CHECK_BUDGET_PRICE", "4210.5"},
        {"by caption", "read_price", "CAPTION", "Бензин автомобильный АИ-92", "CHECK_PRICE", "54.35"},
        {"by a price", "read_price", "BUDGET_PRICE", "52.80", "CHECK_PRICE", "54.35"},
        {"the first of a unit", "read_price", "UNIT_ID", "1", "CHECK_PRICE", "389.9"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        xml::TXMLDocument doc;
        // The request is built as a document, not as a string, so that captions are escaped
        // properly and the same element can be sent again with one more attribute.
        const xml::TXMLElement request = doc.AppendChild(doc.CreateElement("GOODS"));
        request.SetAttribute("action", c.Action);
        request.SetAttribute("FIELD_NAME", c.Field);
        request.SetAttribute("FIELD_VALUE", c.Value);
        EXPECT_EQ(AnswerAttr(request.XML(), c.Attribute), c.Price);
        // The price offered changes nothing.
        request.SetAttribute("GOODS_PRICE", "1.5");
        // With GOODS_PRICE="1.5" added, the lookup by code still answers 389.9: the offered price
        // is accepted but does not take part in the result.
        EXPECT_EQ(AnswerAttr(request.XML(), c.Attribute), c.Price);
    }
}

// Column names must match exactly, so "code" is as unknown as "CODE = CODE OR 1". A value is only
// ever compared: "' OR '1'='1" matches no item and gives bad data, not the first row. An offered
// price must still be a number, and "1,5" with a comma is refused although "1.5" passes in the
// test above.
TEST_F(ClientRequestsTest, PriceRequestsTheServerCannotAnswer) {
    struct TCase {
        const char* Name;
        const char* Request;
        Integer Code;
    } cases[] = {
        {"a column the goods table lacks",
         R"(<GOODS action="read_price" FIELD_NAME="NAME" FIELD_VALUE="1"/>)", sample::seUnknownField},
        {"a column written as SQL",
         R"(<GOODS action="read_price" FIELD_NAME="CODE = CODE OR 1" FIELD_VALUE="1"/>)",
         sample::seUnknownField},
        {"a column in the wrong case", R"(<GOODS action="read_price" FIELD_NAME="code" FIELD_VALUE="1"/>)",
         sample::seUnknownField},
        {"no such goods item", R"(<GOODS action="read_price" FIELD_NAME="CODE" FIELD_VALUE="' OR '1'='1"/>)",
         sample::seBadData},
        {"an id that is no number", R"(<GOODS action="read_price" FIELD_NAME="ID" FIELD_VALUE="два"/>)",
         sample::seBadParameter},
        {"a price offered that is no number",
         R"(<GOODS action="read_price" FIELD_NAME="ID" FIELD_VALUE="1" GOODS_PRICE="1,5"/>)",
         sample::seBadParameter},
        {"no FIELD_VALUE", R"(<GOODS action="read_budget_price" FIELD_NAME="ID"/>)",
         sample::seMalformedRequest},
        {"an unknown action", R"(<GOODS action="read_cost" FIELD_NAME="ID" FIELD_VALUE="1"/>)",
         sample::seUnknownRequest},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Only the code is compared here, so the wording of the messages may change without
        // breaking this test.
        EXPECT_EQ(ErrorCodeOf(c.Request), c.Code);
    }
}

}  // namespace
