/*
 * Answers three lookups about organisations and their accounts: a code in a budget, a type for an
 * FSR_ID and a bank name rule. Each handler checks its attributes, runs its query and reads a
 * single value through a shared helper. A value that is absent or NULL gives an answer without the
 * attribute, while an unknown organisation or account is an error.
 */
#include "sample_server/OrganisationRequests.h"

#include "sample_server/EchoText.h"
#include "sample_server/RequestAttributes.h"
#include "sample_server/SampleServer.h"

namespace sample {

namespace {

// The first column of the statement's first row; False when it gives no row.
bool FirstValue(TSqlStatement& Statement, String& Value, bool& IsNull) {
    // Without a row both outputs keep the caller's values. With a row Value is set even for NULL,
    // so callers must look at IsNull before using it.
    if (!Statement.Step()) return false;
    IsNull = Statement.ColumnIsNull(0);
    Value = Statement.ColumnText(0);
    return true;
}

String GetOrgCode(const xml::TXMLElement& Request, TSampleDatabase& Database) {
    const Int64 budget = IdAttribute(Request, "BUDGET_ID");
    const Int64 org = IdAttribute(Request, "ORG_ID");
    // This separate query tells an unknown organisation, which is an error, from one that merely
    // has no code in the budget.
    TSqlStatement exists(Database, "SELECT \"ID\" FROM \"ORG\" WHERE \"ID\" = ?1");
    exists.BindInt64(1, org);
    if (!exists.Step())
        throw ESampleServerError(seBadData, rtl::Format("Организация ID=%s не найдена", rtl::IntToStr(org)));
    TSqlStatement code(
        Database,
        "SELECT \"ORG_CODE\" FROM \"ORG_BUDGET_CODE\" WHERE \"BUDGET_ID\" = ?1 AND \"ORG_ID\" = ?2");
    code.BindInt64(1, budget);
    code.BindInt64(2, org);
    String value;
    bool isNull = true;
    if (!FirstValue(code, value, isNull) || isNull) return Answer("ORG", {});
    return Answer("ORG", {{"ORG_CODE", value}});
}

String GetFtypeFromFsr(const xml::TXMLElement& Request, TSampleDatabase& Database) {
    const String refName = RequiredAttr(Request, "ref_name");
    if (refName != "GRANTINVESTMENTTYPE")
        Malformed("Справочник «" + EchoText(refName) + "» не отвечает на запрос get_ftype_from_fsr");
    // An FSR_ID without a row is no error here; it gives the same empty answer as a NULL type.
    TSqlStatement type(Database, "SELECT \"FTYPE\" FROM \"GRANTINVESTMENTTYPE\" WHERE \"ID\" = ?1");
    type.BindInt64(1, IdAttribute(Request, "FSR_ID"));
    String value;
    bool isNull = true;
    if (!FirstValue(type, value, isNull) || isNull) return Answer("REFERENCE", {});
    return Answer("REFERENCE", {{"FTYPE", value}});
}

String GetBankNameRule(const xml::TXMLElement& Request, TSampleDatabase& Database) {
    const Int64 docClass = IdAttribute(Request, "docclass_id");
    const Int64 account = IdAttribute(Request, "acc_id");
    TSqlStatement type(Database, "SELECT \"ORGACCTYPE_ID\" FROM \"ORGACCOUNT\" WHERE \"ID\" = ?1");
    type.BindInt64(1, account);
    if (!type.Step())
        throw ESampleServerError(seBadData,
                                 rtl::Format("Счёт организации ID=%s не найден", rtl::IntToStr(account)));
    // A rule with an empty column fits any value there. IS NULL sorts as 0 before 1, so exact
    // matches come first and the payment code outweighs the account type: a rule for the code
    // alone (0, 1) beats one for the type alone (1, 0). The lowest ID settles ties.
    TSqlStatement rule(Database,
                       "SELECT \"BANKNAME_RULE\" FROM \"BANKNAME_RULE\" WHERE \"DOCCLASS_ID\" = ?1 "
                       "AND (\"PAYDOC_CODE\" IS NULL OR \"PAYDOC_CODE\" = ?2) "
                       "AND (\"ORGACCTYPE_ID\" IS NULL OR \"ORGACCTYPE_ID\" = ?3) "
                       "ORDER BY \"PAYDOC_CODE\" IS NULL, \"ORGACCTYPE_ID\" IS NULL, \"ID\" LIMIT 1");
    rule.BindInt64(1, docClass);
    String paydoc;
    if (Request.TryGetAttribute("paydoc_code", paydoc))
        rule.BindText(2, paydoc);
    else
        rule.BindNull(2);
    if (type.ColumnIsNull(0))
        rule.BindNull(3);
    else
        rule.BindInt64(3, type.ColumnInt64(0));
    String value;
    bool isNull = true;
    // If the best rule holds NULL, the answer is empty; a less specific rule is not tried.
    if (!FirstValue(rule, value, isNull) || isNull) return Answer("ORGACCOUNT", {});
    return Answer("ORGACCOUNT", {{"BANKNAME_RULE", value}});
}

}  // namespace

void RegisterOrganisationRequests(TSampleServer& Server) {
    Server.RegisterHandler("ORG", "get_org_code", GetOrgCode);
    Server.RegisterHandler("REFERENCE", "get_ftype_from_fsr", GetFtypeFromFsr);
    Server.RegisterHandler("ORGACCOUNT", "get_bankname_rule", GetBankNameRule);
}

}  // namespace sample
