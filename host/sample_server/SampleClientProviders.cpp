/*
 * Turns a fixed table of provider names into the definitions the server works with. For each row
 * the parameter names are split and given a rule one by one, then the code catalogues receive
 * their sort order. The year filter is public because it is a rule of its own, usable by other
 * provider lists as well.
 */
#include "sample_server/SampleClientProviders.h"

#include "rtl/Classes.h"
#include "rtl/SysUtils.h"

namespace sample {

namespace {

// A provider: its name, the relation when it is not the one of the same name, and its parameters
// (blank-separated).
struct TClientProvider {
    const char* Name;
    // Null means the relation is named like the provider.
    const char* Source;
    // An empty string declares a provider without parameters.
    const char* Params;
};

// The code catalogues, served in code order.
const char* const cCodeCatalogues[] = {"KD", "KDD", "KDI", "KDT", "KI", "KSD", "KSI"};

// Every parameter filters on its own column, but these: FINYEAR selects the budgets of the year;
// the close date of the accounts has no rule in the sample and is taken only without a value.
TProviderParam ParamOf(const String& Name) {
    // The year is not compared with a column of the relation itself, so it needs a condition of
    // its own in place of the plain column filter.
    if (Name == "FINYEAR") return FinYearFilter();
    if (Name == "CLOSE_DATE") return {Name, prUnsupported, {}};
    return {Name, prFilter, {}};
}

}  // namespace

TProviderParam FinYearFilter() {
    // The condition works through BUDGET_ID, so it fits only relations that have that column. If
    // budgets 3 and 7 belong to the year asked for, the rows with BUDGET_ID 3 or 7 are selected.
    return {"FINYEAR", prFilter,
            "\"BUDGET_ID\" IN (SELECT \"ID\" FROM \"BUDGET\" WHERE \"FINYEAR\" = :FINYEAR)"};
}

std::vector<TProviderDef> ClientProviders() {
    // The order of the rows is the order of the returned list. A parameter name written here must
    // be a column of the relation unless ParamOf treats it specially. ACCOUNT, for example, gets
    // four column filters and the unsupported CLOSE_DATE. In this table FINYEAR stands only beside
    // BUDGET_ID, the column its filter needs.
    static const TClientProvider providers[] = {
        {"KDD", nullptr, "BUDGET_ID"},
        {"KD", nullptr, "BUDGET_ID"},
        {"KDT", nullptr, "BUDGET_ID"},
        {"RECEIVER", nullptr, "BUDGET_ID FINYEAR"},
        {"LN_PURPOSE", nullptr, ""},
        {"LN_PAYTYPE", nullptr, ""},
        {"LN_CALCMETHOD", nullptr, ""},
        {"KDI", nullptr, "BUDGET_ID"},
        {"KI", nullptr, "BUDGET_ID"},
        {"UNIT", nullptr, ""},
        {"GOODS", nullptr, ""},
        {"ACCBOOK", nullptr, "BUDGET_ID"},
        {"ACCTYPE", nullptr, ""},
        {"ACCACTION", nullptr, "BUDGET_ID ACCBOOK_ID BALANCEACC_ID"},
        {"ACCOUNT", nullptr, "BUDGET_ID ASSETKIND_ID ACCBOOK_ID BALANCEACC_ID CLOSE_DATE"},
        {"ACCPLAN", nullptr, ""},
        {"ASSETKIND", nullptr, ""},
        {"CURRENCY", nullptr, "BUDGET_ID ASSETKIND_ID"},
        {"ASSET", nullptr, "BUDGET_ID ASSETKIND_ID"},
        {"PN", nullptr, "BUDGET_ID ASSETKIND_ID"},
        {"FIXASS", nullptr, "BUDGET_ID ASSETKIND_ID"},
        {"PAYNOTE", nullptr, "BUDGET_ID ASSETKIND_ID"},
        {"BALANCEACC", nullptr, "ACCPLAN_ID"},
        {"BANKOPER", nullptr, ""},
        {"BUDGACCOUNT", nullptr, "BUDGET_ID"},
        {"EXTSTATUS", nullptr, ""},
        {"TERRITORY", nullptr, ""},
        {"PAYDOCAUTHOR", nullptr, ""},
        {"PAYGROUND", nullptr, ""},
        {"PAYTYPE", nullptr, ""},
        {"REFINRATE", nullptr, ""},
        {"PAYINDEX", nullptr, "BUDGET_ID"},
        {"ANNOUNCEMENT_TYPE", nullptr, "BUDGET_ID ASSETKIND_ID"},
        {"PERMISSION_TYPE", nullptr, ""},
        {"IMNS", nullptr, ""},
        {"DIRECTION", nullptr, "BUDGET_ID FINYEAR"},
        {"DIRECTIONTYPE", nullptr, "BUDGET_ID"},
        {"LN_CHARACTER", nullptr, ""},
        {"LN_GUARANTEE", nullptr, ""},
        {"CI_LETTERDOCTYPE", nullptr, ""},
        {"CI_CONTRACTTYPE", nullptr, ""},
        {"LN_DOCTYPE", nullptr, ""},
        {"ASSIGN_SOURCE", nullptr, "BUDGET_ID FINYEAR"},
        {"FINSOURCE", nullptr, "BUDGET_ID"},
        {"PLANLIMREFERENCE", nullptr, "BUDGET_ID"},
        {"CARRYNAME", nullptr, "BUDGET_ID"},
        {"REPCALCFIELDS", nullptr, ""},
        {"ORGBOOK", nullptr, "BUDGET_ID"},
        {"ORGBOOKCAPT", nullptr, "BUDGET_ID"},
        {"BUDGETLOCAL", nullptr, ""},
        {"SITEGATE", nullptr, ""},
        {"CARRYKBK", nullptr, "BUDGET_ID"},
        {"DIRECTIONEXECFORM", nullptr, ""},
        {"CHARGEKIND", nullptr, ""},
        {"PURPOSEFULGRANT", nullptr, "BUDGET_ID FINYEAR"},
        {"CONSREPTYPE", nullptr, ""},
        {"PERMISSION_TYPE_ACC", nullptr, "BUDGET_ID"},
        {"SLAVEBUDGET", nullptr, ""},
        {"REPDATASRC", nullptr, "BUDGET_ID"},
        {"UNIREPFORM", nullptr, "BUDGET_ID"},
        {"REPDATASRC_GROUP", nullptr, ""},
        {"UNIREPFORM_GROUP", nullptr, ""},
        {"SOURCE_INDOC", nullptr, "BUDGET_ID FINYEAR"},
        {"UNIT_GROUP", nullptr, ""},
        {"DIRECTIONHEAD", nullptr, ""},
        {"PERMISSIONNAME", nullptr, ""},
        {"RESPPERSONDOCS", nullptr, ""},
        {"SOURCE_SRCDOC", nullptr, "BUDGET_ID FINYEAR"},
        {"PAYINDEXGROUP", nullptr, ""},
        {"JUDICAL_AUTHORITY", nullptr, ""},
        {"COUNTRY", nullptr, ""},
        {"SYMPSECREXPSCHEDULE", nullptr, "BUDGET_ID ASSETKIND_ID"},
        {"TYPEEXPSCHEDULE", nullptr, "BUDGET_ID ASSETKIND_ID"},
        {"BUDGMANDATEPLANREF", nullptr, "BUDGET_ID"},
        {"IBINC", nullptr, "BUDGET_ID"},
        {"GOODSREAL", nullptr, ""},
        {"PBSREPTYPE", nullptr, ""},
        {"SPECNOTE", nullptr, ""},
        {"SC_KIND", nullptr, ""},
        {"SC_ISSUEFORM", nullptr, ""},
        {"SC_PLACEMENTKIND", nullptr, ""},
        {"SC_REDEMPTIONORDER", nullptr, ""},
        {"STOCKEXCHANGE", nullptr, ""},
        {"UNIANREPFORMTEMPLATE", nullptr, "BUDGET_ID"},
        {"PURPOSEFULGRANT_EXPKBK", nullptr, "BUDGET_ID FINYEAR"},
        {"KSD", nullptr, "BUDGET_ID"},
        {"KSI", nullptr, "BUDGET_ID"},
        {"UNIDOCTYPE", nullptr, ""},
        {"PPO", nullptr, ""},
        {"KBK_EXP_BUDGET", nullptr, "BUDGET_ID"},
        {"KBK_INC_BUDGET", nullptr, "BUDGET_ID"},
        {"KBK_SRC_BUDGET", nullptr, "BUDGET_ID"},
        {"ANYDOCTYPE", nullptr, ""},
        {"PURPOSEFULGRANTDEFCODES", nullptr, "BUDGET_ID FINYEAR"},
        {"PURPOSEFULGRANT_FSOURCE", nullptr, ""},
        {"PURPOSEFULGRANT_AIMS", nullptr, "BUDGET_ID FINYEAR"},
        {"STATESERVICE", nullptr, "BUDGET_ID"},
        {"LN_BONDTYPE", nullptr, ""},
        {"ROLEGISGMP", nullptr, ""},
        {"PURPOSEFULGRANTALLBUDGET", "PURPOSEFULGRANT", "BUDGET_ID"},
        {"FOREPTYPE", nullptr, ""},
        {"LIQUIDACCBUDGETPARAM", nullptr, "BUDGET_ID"},
        {"DEBITCARD", nullptr, ""},
    };
    std::vector<TProviderDef> defs;
    for (const TClientProvider& p : providers) {
        // The fallback to the provider's own name is taken by nearly the whole table.
        // PURPOSEFULGRANTALLBUDGET is the exception: it reads the relation PURPOSEFULGRANT but
        // offers BUDGET_ID alone, so unlike the provider PURPOSEFULGRANT it cannot be narrowed by
        // year.
        TProviderDef def{p.Name, p.Source ? p.Source : p.Name, {}};
        rtl::TStringList params;
        // The names are separated by blanks, so "BUDGET_ID FINYEAR" gives two entries, which
        // ParamOf turns into a column filter and the year filter. The list is new for each
        // provider, so no names carry over from the row before.
        params.SetDelimitedText(p.Params);
        for (Integer i = 0; i < params.Count(); ++i) def.Params.push_back(ParamOf(params[i]));
        // The comparison is by text and uses the provider's name, not its relation: a provider
        // under another name that reads one of these relations would not get this order. ID
        // settles the order of rows with equal codes. Providers not in the catalogue list keep the
        // default OrderBy.
        for (const char* code : cCodeCatalogues)
            if (def.Name == code) def.OrderBy = "\"CODE\", \"ID\"";
        // The definition is complete by now and is not used again in this pass, so it can be
        // moved.
        defs.push_back(std::move(def));
    }
    return defs;
}

}  // namespace sample
