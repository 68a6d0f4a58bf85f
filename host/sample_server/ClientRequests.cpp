/*
 * Answers two kinds of client question: which purposeful grant a pair of expense codes is bound
 * to, and what reference price a goods item has. Both price actions run through one function,
 * which picks a fixed statement by the requested column, checks the value against that column's
 * type and binds it. The actions differ only in the answer's attribute and the result column they
 * read.
 */
#include "sample_server/ClientRequests.h"

#include "rilpack/Utils.h"
#include "rtl/Currency.h"
#include "rtl/SysUtils.h"
#include "sample_server/EchoText.h"
#include "sample_server/RequestAttributes.h"
#include "sample_server/SampleServer.h"

namespace sample {

namespace {

String GetPurposefulGrant(const xml::TXMLElement& Request, TSampleDatabase& Database) {
    const String refName = RequiredAttr(Request, "ref_name");
    if (refName != "PURPOSEFULGRANT")
        Malformed("Справочник «" + EchoText(refName) + "» не отвечает на запрос get_purposefulgrant");
    // DISTINCT makes repeated bindings of one grant count once, and LIMIT 2 is enough to tell one
    // grant from several. Rows with grants 7 and 7 give 7; rows with 7 and 9 give an empty answer.
    TSqlStatement grants(Database,
                         "SELECT DISTINCT \"PURPOSEFULGRANT_ID\" FROM \"PURPOSEFULGRANT_EXPKBK\" "
                         "WHERE \"KCSR_CODE\" = ?1 AND \"KVR_CODE\" = ?2 ORDER BY 1 LIMIT 2");
    grants.BindText(1, RequiredAttr(Request, "KCSR_CODE"));
    grants.BindText(2, RequiredAttr(Request, "KVR_CODE"));
    std::vector<String> found;
    while (grants.Step()) found.push_back(rtl::IntToStr(grants.ColumnInt64(0)));
    if (found.size() != 1) return Answer("REFERENCE", {});
    return Answer("REFERENCE", {{"PURPOSEFULGRANT_ID", found.front()}});
}

// The columns of the goods table a price request may name, with the type of their values. Amounts
// are kept as decimal text and compared as numbers ("52.80" is 52.8).
enum TColumnType { ctInteger, ctText, ctAmount };
// Ties a request's field name to the way its value is parsed and to the query that searches by it.
struct TGoodsColumn {
    const char* Name;
    TColumnType Type;
    // Takes the value as ?1 and must return PRICE as column 0 and BUDGET_PRICE as column 1,
    // because TPriceAction picks the price by that position.
    const char* Statement;
};
const TGoodsColumn cGoodsColumns[] = {
    {"ID", ctInteger,
     "SELECT \"PRICE\", \"BUDGET_PRICE\" FROM \"GOODS\" WHERE \"ID\" = ?1 ORDER BY \"ID\" LIMIT 1"},
    {"CODE", ctText,
     "SELECT \"PRICE\", \"BUDGET_PRICE\" FROM \"GOODS\" WHERE \"CODE\" = ?1 ORDER BY \"ID\" LIMIT 1"},
    {"CAPTION", ctText,
     "SELECT \"PRICE\", \"BUDGET_PRICE\" FROM \"GOODS\" WHERE \"CAPTION\" = ?1 ORDER BY \"ID\" LIMIT 1"},
    {"UNIT_ID", ctInteger,
     "SELECT \"PRICE\", \"BUDGET_PRICE\" FROM \"GOODS\" WHERE \"UNIT_ID\" = ?1 ORDER BY \"ID\" LIMIT 1"},
    {"PRICE", ctAmount,
     "SELECT \"PRICE\", \"BUDGET_PRICE\" FROM \"GOODS\" WHERE CAST(\"PRICE\" AS REAL) = CAST(?1 AS REAL) "
     "ORDER BY \"ID\" LIMIT 1"},
    {"BUDGET_PRICE", ctAmount,
     "SELECT \"PRICE\", \"BUDGET_PRICE\" FROM \"GOODS\" WHERE CAST(\"BUDGET_PRICE\" AS REAL) = CAST(?1 AS "
     "REAL) ORDER BY \"ID\" LIMIT 1"},
};

// The answer attribute and the column of the statement's row (0 PRICE, 1 BUDGET_PRICE) of an action.
struct TPriceAction {
    // Also names the missing price in the error message.
    const char* Attribute;
    Integer Column;
};

// Finds the goods item by the requested field and returns the price that Action selects. The field
// name is settled first, because it decides how the value is parsed; later messages can show it
// unescaped, as it then equals a name of the table.
String ReadPrice(const xml::TXMLElement& Request, TSampleDatabase& Database, const TPriceAction& Action) {
    const String fieldName = RequiredAttr(Request, "FIELD_NAME");
    const String value = RequiredAttr(Request, "FIELD_VALUE");
    const TGoodsColumn* column = nullptr;
    for (const TGoodsColumn& c : cGoodsColumns)
        if (fieldName == c.Name) column = &c;
    if (!column) throw ESampleServerError(seUnknownField, "У товаров нет поля «" + EchoText(fieldName) + "»");
    String offered;
    rtl::Currency amount;
    // Only the success of this parse matters. The amount is not used, and the same variable is
    // filled again when the search column is an amount.
    if (Request.TryGetAttribute("GOODS_PRICE", offered) && !rtl::TryStrToCurr(offered, amount))
        throw ESampleServerError(seBadParameter,
                                 "Цена товара «" + EchoText(offered) + "» не является числом");

    TSqlStatement goods(Database, column->Statement);
    // Each case binds ?1 exactly once, in the form its statement compares with.
    switch (column->Type) {
        case ctInteger: {
            Int64 id = 0;
            if (!rtl::TryStrToInt64(value, id))
                throw ESampleServerError(seBadParameter, "Значение «" + EchoText(value) + "» поля " +
                                                             fieldName + " не является целым числом");
            goods.BindInt64(1, id);
            break;
        }
        // The value must parse as an amount before it is bound, so text that is no number never
        // reaches the CAST in the statement.
        case ctAmount:
            if (!rtl::TryStrToCurr(value, amount))
                throw ESampleServerError(seBadParameter, "Значение «" + EchoText(value) + "» поля " +
                                                             fieldName + " не является числом");
            goods.BindText(1, rtl::CurrToStr(amount));
            break;
        case ctText:
            goods.BindText(1, value);
            break;
    }
    if (!goods.Step())
        throw ESampleServerError(seBadData,
                                 "Не найден товар, у которого " + fieldName + " = «" + EchoText(value) + "»");
    rtl::Currency price;
    // A stored price that does not parse is reported as an error instead of being answered as
    // zero. The answer is written from the parsed amount, not copied from the stored text.
    if (!rtl::TryStrToCurr(goods.ColumnText(Action.Column), price))
        throw ESampleServerError(seBadData, "У товара нет цены " + String(Action.Attribute));
    return Answer("GOODS", {{Action.Attribute, rtl::CurrToStr(price)}});
}

}  // namespace

void RegisterClientRequests(TSampleServer& Server) {
    Server.RegisterHandler("REFERENCE", "get_purposefulgrant", GetPurposefulGrant);
    // The number is the result column: 0 reads PRICE here, and 1 reads BUDGET_PRICE in the next
    // handler.
    Server.RegisterHandler("GOODS", "read_price",
                           [](const xml::TXMLElement& Request, TSampleDatabase& Database) {
                               return ReadPrice(Request, Database, {"CHECK_PRICE", 0});
                           });
    Server.RegisterHandler("GOODS", "read_budget_price",
                           [](const xml::TXMLElement& Request, TSampleDatabase& Database) {
                               return ReadPrice(Request, Database, {"CHECK_BUDGET_PRICE", 1});
                           });
}

}  // namespace sample
