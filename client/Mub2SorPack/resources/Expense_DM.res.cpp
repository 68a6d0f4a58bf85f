// The component resource of TExpenseDM: 39 stores, 33 data sets with their persistent fields, and
// the bindings of the module's handlers.
#include "Mub2SorPack/core/Expense_DM.h"

#include <functional>
#include <initializer_list>

#include "Mub2SorPack/resources/DataSetFields.h"
#include "Mub2SorPack/resources/ResourceDefs.h"
#include "sorpack/StdDM.h"
#include "vcl/Builder.h"

namespace mub2 {

namespace {

using res::C;
using res::CachedStore;
using res::D;
using res::L;
using res::S;
using res::TDataSetFields;
using res::TDef;
using ril::TNDataSet;
using ril::TNDataStore;

// The fields of stores that read the same provider twice (the organisation's rows, and all rows),
// and of the additional codes' catalogues (KDF, KDE, KDR).
const std::initializer_list<TDef> cIndustryCodeFields = {
    {"BUDGET_ID", L}, {"CAPTION", S, 3000},     {"PARENT_ID", L},      {"CODE", S, 17},
    {"ORG_ID", L},    {"DESCRIPTION", S, 2000}, {"PARENT_CODE", S, 17}};
// Shared by the GrantInvestment and GrantInvestmentAll stores, so both have the same row layout. A
// text field made by TDataSetFields copies its length from here: one over CODE gets 20, while CODE
// of the industry codes gives 17. A changed size therefore reaches the data sets of both stores.
const std::initializer_list<TDef> cGrantInvestmentFields = {
    {"BUDGET_ID", L},         {"CAPTION", S, 3000},   {"CODE", S, 20},  {"ORG_ID", L},        {"FTYPE", L},
    {"DESCRIPTION", S, 2000}, {"PARENT_CODE", S, 20}, {"CONTROLFK", L}, {"PL_FAIP_OBJ_ID", L}};
// There is no CAPTION in this list, so a text field for CAPTION over KDF, KDE or KDR would find no
// definition in StoreFieldSize and raise. For that reason cds_KDE cannot use cCodeDataSetFields.
// As a named list at namespace scope it keeps its elements for the whole run, while a braced list
// written inside a call lasts only until that call is done.
const std::initializer_list<TDef> cAdditionalCodeFields = {
    {"BUDGET_ID", L}, {"CODE", S, 15}, {"DESCRIPTION", S, 2000}, {"PARENT_CODE", S, 15}};

// The persistent fields of the data sets of a code catalogue (KCSR, KADM, KFSR, KVR), of the
// industry codes and of the grants and investments, in their order.
const char* const cCodeDataSetFields[] = {"ID",          "BUDGET_ID",   "CODE",   "VERSION",
                                          "DESCRIPTION", "PARENT_CODE", "CAPTION"};
// AddEach pairs these names with member pointers by position. The count is checked at compile time
// but the order is not: VERSION is second here and fourth in cCodeDataSetFields, so a member list
// cannot be carried over from one kind of data set to the other without reordering it.
const char* const cIndustryCodeDataSetFields[] = {"ID",        "VERSION", "BUDGET_ID", "CAPTION",
                                                  "PARENT_ID", "CODE",    "ORG_ID"};
// DESCRIPTION, PARENT_CODE and CONTROLFK are fields of the store that get no persistent field. To
// bind one of them, add its name here and a member at the same position in both AddEach calls that
// use this array, or the static_assert fails.
const char* const cGrantInvestmentDataSetFields[] = {"ID",   "VERSION", "BUDGET_ID", "CAPTION",
                                                     "CODE", "ORG_ID",  "FTYPE",     "PL_FAIP_OBJ_ID"};

// A data set over the store: index fields ID, required fields checked before posting.
void DataSet(vcl::TBuilder& b, TExpenseDM& Self, const char* Name, TNDataSet** Field, TNDataStore* Store,
             const std::function<void(TDataSetFields&)>& Fields) {
    // The setup makes the fields as well as configuring the data set, so on return both the data
    // set and its field members can be used. The component's name must be in place by the time the
    // setup runs, because TDataSetFields builds the field names from it: LineGroup_cds and CODE
    // give LineGroup_cdsCODE.
    b.Create<TNDataSet>(&Self, nullptr, Name, Field, [&](TNDataSet& d) {
        // The store has to be attached before Fields runs. StoreFieldSize asks the data set for
        // its store to size each text field, and a null store raises there just as a missing field
        // does.
        d.SetDataStore(Store);
        // Only a default: Fields runs later and may replace it, as cds_PlanTerm_ does.
        d.SetIndexFields("ID");
        d.SetValidateRequiredFields(true);
        // Lives only for this setup and holds references to the builder, the module and the data
        // set, so a callback must use it at once and not keep it.
        TDataSetFields fields(b, Self, d);
        Fields(fields);
    });
}

// The organisation module's account store, when that module exists.
TNDataStore* OrgAccountOfStdDM() {
    // A null result leaves cds_OrgAccount without a store, and then its fields can be made only if
    // none of them is a text field, since StoreFieldSize raises when it has no store to search.
    // The pointer is read once, while this module's resource runs, so a StdDM created later is not
    // picked up here.
    return sor::StdDM ? sor::StdDM->OrgAccount : nullptr;
}

}  // namespace

// Works in three passes whose order matters. Each CachedStore call fills a store pointer in Self;
// the data sets follow, because DataSet takes that pointer by value and text fields take their
// lengths from the store; the lookup of cds_Estimate_ is linked last. A data set moved above its
// store would get whatever the member held before. Seven stores get no data set here: KDF, KDR,
// RepKind, ConAccSetup, PlaceOrderMethod, ConTypeRestriction and CodeTypeAllBudget.
void TExpenseDM_Resource(TExpenseDM& Self) {
    vcl::TBuilder b(Self);
    Self.OnDestroy = vcl::Method(&Self, &TExpenseDM::DataModuleDestroy);

    // PROGRAM_EXPENSES sets this catalogue apart from KVR, KFSR and KADM, whose row fields are
    // otherwise the same. ID and VERSION are not listed, here or for the other stores, although
    // data sets below bind fields of both names.
    CachedStore(b, Self, "KCSR", &Self.KCSR, "KCSR", {{"BUDGET_ID", L}},
                {{"BUDGET_ID", L},
                 {"CODE", S, 15},
                 {"DESCRIPTION", S, 2000},
                 {"PARENT_CODE", S, 15},
                 {"CAPTION", S, 254},
                 {"PROGRAM_EXPENSES", L}},
                {"CODE"});
    // Has the same five row fields as KFSR and KADM, and cCodeDataSetFields relies on that.
    // Dropping a text field such as CAPTION from one of these stores makes its data set raise
    // while the module is being built.
    CachedStore(b, Self, "KVR", &Self.KVR, "KVR", {{"BUDGET_ID", L}},
                {{"BUDGET_ID", L},
                 {"CODE", S, 15},
                 {"DESCRIPTION", S, 2000},
                 {"PARENT_CODE", S, 15},
                 {"CAPTION", S, 254}},
                {"CODE"});
    CachedStore(b, Self, "KDF", &Self.KDF, "KDF", {{"BUDGET_ID", L}}, cAdditionalCodeFields, {"CODE"});
    CachedStore(b, Self, "KDE", &Self.KDE, "KDE", {{"BUDGET_ID", L}}, cAdditionalCodeFields, {"CODE"});
    CachedStore(b, Self, "KDR", &Self.KDR, "KDR", {{"BUDGET_ID", L}}, cAdditionalCodeFields, {"CODE"});
    // FINYEAR stands in the first list only. It is not a row field of this store, so cds_Estimate_
    // has no field for it, whereas BUDGET_ID and ORG_ID stand in both lists and are bound.
    CachedStore(b, Self, "Estimate", &Self.Estimate, "ESTIMATE",
                {{"BUDGET_ID", L}, {"ORG_ID", L}, {"FINYEAR", L}},
                {{"MSGSITE_ID", L},
                 {"BUDGET_ID", L},
                 {"ESTKIND_ID", L},
                 {"ORG_ID", L},
                 {"PARENT_ID", L},
                 {"CAPTION", S, 512},
                 {"ACCEPT_FLAG", L},
                 {"ACTUAL_FLAG", L},
                 {"TREASURY_FLAG", L},
                 {"ACCESS_MODE", L},
                 {"READONLY", L},
                 {"DEF_LINEGROUP_CODE", L},
                 {"DEF_MEMGROUP_CODE", L},
                 {"FINSOURCE_ID", L},
                 {"ESTYPE", L},
                 {"USE_FIN_FLAG", L},
                 {"UPPER70N", L},
                 {"PERSONAL_ACCOUNT_FLAG", L},
                 {"BUDGET_TYPE", L},
                 {"BRING_ASS_FLAG", L},
                 {"BRING_LIM_FLAG", L},
                 {"INTER_BUDG_TRANS_FLAG", L},
                 {"DIRECT_APPR_POF_FLAG", L},
                 {"FACE_ACC", L}},
                {});
    CachedStore(b, Self, "ConGroup", &Self.ConGroup, "CONGROUP", {},
                {{"CODE", S, 15}, {"CAPTION", S, 100}, {"DESCRIPTION", S, 500}}, {});
    CachedStore(b, Self, "ConType", &Self.ConType, "CONTYPE", {},
                {{"CAPTION", S, 100}, {"DESCRIPTION", S, 500}, {"ISCONTRACT", L}}, {});
    CachedStore(b, Self, "FinType", &Self.FinType, "FINTYPE", {},
                {{"CAPTION", S, 100},
                 {"DOCUMENTS_FLAG", L},
                 {"TREASURY_FLAG", L},
                 {"ESTIMATES_FLAG", L},
                 {"VISIBLE_FLAG", L}},
                {});
    CachedStore(b, Self, "RepKind", &Self.RepKind, "REPKIND", {},
                {{"CAPTION", S, 100},
                 {"FINANCE_FLAG", L},
                 {"CASH_FLAG", L},
                 {"FACT_FLAG", L},
                 {"PAYABLES_FLAG", L},
                 {"RECEIVABLES_FLAG", L},
                 {"CONTRACTOR_FLAG", L},
                 {"EXPENSE_FLAG", L},
                 {"DESCRIPTION_FLAG", L}},
                {});
    CachedStore(b, Self, "KFSR", &Self.KFSR, "KFSR", {{"BUDGET_ID", L}},
                {{"BUDGET_ID", L},
                 {"CODE", S, 15},
                 {"DESCRIPTION", S, 2000},
                 {"PARENT_CODE", S, 15},
                 {"CAPTION", S, 254}},
                {"CODE"});
    // CAPTION is the text that the lookup field in cds_Estimate_ brings in. Lookup does not ask a
    // store for the length, so the 100 given here is repeated by hand in that call, and a change
    // of one needs a change of the other.
    CachedStore(b, Self, "EstKind", &Self.EstKind, "ESTKIND", {}, {{"CAPTION", S, 100}, {"FINSOURCE_ID", L}},
                {});
    // Three names meet here: the member is ExpBudget, the provider is BUDGET and the data set over
    // it is cds_Budget_. EXECUTOR_ID, BALANCEOUTBOOK70N_ID, TREASURYBOOK70N_ID and FINYEAR_CAPTION
    // are row fields for which that data set makes no persistent field.
    CachedStore(b, Self, "ExpBudget", &Self.ExpBudget, "BUDGET", {},
                {{"FINYEAR", L},
                 {"TERRITORY_ID", L},
                 {"REPBOOK_ID", L},
                 {"BUDGLEVEL_ID", L},
                 {"PARENT_ID", L},
                 {"ORG_ID", L},
                 {"CAPTION", S, 512},
                 {"EXECUTOR_ID", L},
                 {"CURDATE", D},
                 {"MAINACC_ID", L},
                 {"COMMIT_DATE", D},
                 {"CLOSED_PERIOD", D},
                 {"BUDGKIND", L},
                 {"MAINBOOK70N_ID", L},
                 {"BUDGBOOK70N_ID", L},
                 {"PAYORDERACC_ID", L},
                 {"RECEIVERBOOK70N_ID", L},
                 {"BALANCEOUTBOOK70N_ID", L},
                 {"TREASURYBOOK70N_ID", L},
                 {"CODE", L},
                 {"IS_CONSBUDGET", L},
                 {"COLONY_KIND", L},
                 {"PERIOD", L},
                 {"PLANKIND", L},
                 {"SPECIALFUNDSACC_ID", L},
                 {"SF_ACCOUNT_ID", L},
                 {"INPAYMENTACC_ID", L},
                 {"FINYEAR_CAPTION", S, 550},
                 {"PPO_ID", L},
                 {"DOMEN_ID", L},
                 {"ACCESS_MODE", L}},
                {});
    CachedStore(b, Self, "BudgLevel", &Self.BudgLevel, "BUDGLEVEL", {},
                {{"CAPTION", S, 100}, {"CODE", S, 2}, {"BUDGTYPE", L}, {"PPO_CODE", S, 2}}, {});
    // CodeTypeAllBudget reads the same provider with the same row fields; the difference is the
    // BUDGET_ID in the first list, which is empty there. The row fields are written out twice, so
    // the two lists must be kept in step by hand.
    CachedStore(b, Self, "CodeType", &Self.CodeType, "CODETYPE", {{"BUDGET_ID", L}},
                {{"NAME", S, 50},
                 {"CAPTION", S, 100},
                 {"TREE_MASK", S, 30},
                 {"CODE_LABEL", S, 100},
                 {"IS_COMMON", L},
                 {"BUDGET_ID", L}},
                {});
    CachedStore(b, Self, "BudgCarry", &Self.BudgCarry, "BUDGCARRY", {},
                {{"CAPTION", S, 100}, {"PLANTERMKIND_ID", L}}, {});
    // TERM_START leads the index of cds_PlanTerm_, so it must stay among the row fields.
    CachedStore(b, Self, "PlanTerm", &Self.PlanTerm, "PLANTERM", {{"BUDGET_ID", L}},
                {{"BUDGET_ID", L},
                 {"TERM_KIND", L},
                 {"TERM", L},
                 {"TERM_START", D},
                 {"CAPTION", S, 100},
                 {"TERM_END", D}},
                {});
    // CODE is L here, not text as in the code catalogues, and so has the same type as
    // DEF_LINEGROUP_CODE in Estimate. DESCRIPTION is a row field that LineGroup_cds leaves without
    // a persistent field.
    CachedStore(b, Self, "LineGroup", &Self.LineGroup, "LINEGROUP", {{"BUDGET_ID", L}},
                {{"BUDGET_ID", L}, {"CODE", L}, {"CAPTION", S, 100}, {"DESCRIPTION", S, 255}}, {});
    CachedStore(b, Self, "SymbCash", &Self.SymbCash, "SYMBCASH", {}, {{"DESCRIPTION", S, 255}}, {});
    // The provider's name differs from the member's: it is PLANTERMKIND, as in the PLANTERMKIND_ID
    // field of BudgCarry.
    CachedStore(b, Self, "TermKind", &Self.TermKind, "PLANTERMKIND", {}, {{"CAPTION", S, 255}}, {});
    // ANAL_KIND and DIRECTION come on top of the row fields that KVR, KFSR and KADM have. KES_CODE
    // in ConAccSetup has the same length of 15 as CODE here, so a change of one calls for a look
    // at the other.
    CachedStore(b, Self, "KES", &Self.KES, "KES", {{"BUDGET_ID", L}},
                {{"BUDGET_ID", L},
                 {"CODE", S, 15},
                 {"ANAL_KIND", L},
                 {"DIRECTION", L},
                 {"DESCRIPTION", S, 2000},
                 {"PARENT_CODE", S, 15},
                 {"CAPTION", S, 254}},
                {"CODE"});
    CachedStore(b, Self, "KADM", &Self.KADM, "KADM", {{"BUDGET_ID", L}},
                {{"BUDGET_ID", L},
                 {"CODE", S, 15},
                 {"DESCRIPTION", S, 2000},
                 {"PARENT_CODE", S, 15},
                 {"CAPTION", S, 254}},
                {"CODE"});
    CachedStore(b, Self, "ConAccSetup", &Self.ConAccSetup, "CONACCSETUP", {{"BUDGET_ID", L}},
                {{"BUDGET_ID", L}, {"KES_CODE", S, 15}, {"ACCOUNT_ID", L}}, {});
    CachedStore(b, Self, "PlaceOrderMethod", &Self.PlaceOrderMethod, "PLACEORDERMETHOD", {},
                {{"CAPTION", S, 100}}, {});
    CachedStore(b, Self, "PrimaryDocType", &Self.PrimaryDocType, "PRIMARYDOCTYPE", {},
                {{"CAPTION", S, 255}, {"DESCRIPTION", S, 500}}, {});
    // BUDGET_ID is a row field but is absent from the first list, unlike in the stores that name
    // it in both. Code that wants the rows of one budget has to compare the field itself.
    CachedStore(b, Self, "ConTypeRestriction", &Self.ConTypeRestriction, "CONTYPERESTRICTION", {},
                {{"BUDGET_ID", L}, {"CONTYPE_ID", L}}, {});
    CachedStore(b, Self, "CodeTypeAllBudget", &Self.CodeTypeAllBudget, "CODETYPE", {},
                {{"NAME", S, 50},
                 {"CAPTION", S, 100},
                 {"TREE_MASK", S, 30},
                 {"CODE_LABEL", S, 100},
                 {"IS_COMMON", L},
                 {"BUDGET_ID", L}},
                {});
    // Each row carries the caption of its group beside the group's id, with the same length of 256
    // as CAPTION in IndicatorGroup, so cds_Indicator_ binds it without a lookup.
    CachedStore(b, Self, "Indicator", &Self.Indicator, "INDICATOR", {{"BUDGET_ID", L}},
                {{"BUDGET_ID", L},
                 {"CAPTION", S, 3000},
                 {"INDICATORGROUP_ID", L},
                 {"INDICATORGROUP_CAPTION", S, 256}},
                {});
    CachedStore(b, Self, "IndustryCode", &Self.IndustryCode, "INDUSTRYCODE", {{"BUDGET_ID", L}},
                cIndustryCodeFields, {});
    CachedStore(b, Self, "GrantInvestment", &Self.GrantInvestment, "GRANTINVESTMENT", {{"BUDGET_ID", L}},
                cGrantInvestmentFields, {});
    CachedStore(
        b, Self, "BudgetOrgAccount", &Self.BudgetOrgAccount, "BUDGETORGACCOUNT", {{"BUDGET_ID", L}},
        {{"BUDGET_ID", L}, {"BUDGETORGACCOUNTTYPE_ID", L}, {"ORGACCOUNT_ID", L}, {"UNCLASSIFIED_ID", L}}, {});
    // The same name can have different types in the two lists: ORG_ID is S in the first and L
    // among the row fields. The S entries of the first list give no length, while STRUCT_NAME, a
    // row field, gives 600. This is the only call here that puts ID in the last list and that goes
    // on to set key fields on the store CachedStore returns.
    CachedStore(b, Self, "FhdPlanStruct", &Self.FhdPlanStruct, "FHDPLANSTRUCT",
                {{"BUDGET_ID", L},
                 {"VIEW_ALL", L},
                 {"PURPOSEFULGRANT_ID", S},
                 {"KFSR_CODE", S},
                 {"KCSR_CODE", S},
                 {"KVR_CODE", S},
                 {"KESR_CODE", S},
                 {"KADMR_CODE", S},
                 {"KDF_CODE", S},
                 {"KDE_CODE", S},
                 {"KDR_CODE", S},
                 {"FSR_ID", S},
                 {"ORG_ID", S},
                 {"FTYPE", L}},
                {{"ORG_ID", L}, {"FTYPE", L}, {"STRUCT_NAME", S, 600}}, {"ID"})
        .SetKeyFields("ID");
    CachedStore(b, Self, "IndicatorGroup", &Self.IndicatorGroup, "INDICATORGROUP", {}, {{"CAPTION", S, 256}},
                {});
    CachedStore(b, Self, "BudgetMask", &Self.BudgetMask, "BUDGETMASK", {{"BUDGET_ID", L}},
                {{"BUDGET_ID", L}, {"NAME", S, 8}, {"DICTIONARY", S, 255}}, {});
    // The captions of the organisation and the manager come in the row next to their ids, so
    // cds_TariffOnService binds them as ordinary fields and needs no lookup data set, unlike
    // cds_Estimate_ with its kind. TARIFF is the only field of type C among these stores.
    CachedStore(b, Self, "TariffOnService", &Self.TariffOnService, "TARIFFONSERVICE", {{"BUDGET_ID", L}},
                {{"BUDGET_ID", L},
                 {"ORG_ID", L},
                 {"MANAGER_ID", L},
                 {"ORG_CAPTION", S, 255},
                 {"MANAGER_CAPTION", S, 255},
                 {"STATESERVICE_ID", L},
                 {"STATESERVICE_CODE", S, 20},
                 {"TARIFF", C},
                 {"KESR_CODE", S, 15},
                 {"INDUSTRYCODE_ID", L},
                 {"FSR_ID", L},
                 {"GRANTINVESTMENT_ID", L},
                 {"STATESERVICE_NAME", S, 255},
                 {"AVAILABLE", L}},
                {});
    // SHOW_ALL in the first list is all that separates this store from IndustryCode, apart from
    // its name, and the same holds for GrantInvestmentAll and GrantInvestment. It is not a row
    // field, so the data sets have nothing to bind for it.
    CachedStore(b, Self, "IndustryCodeAll", &Self.IndustryCodeAll, "INDUSTRYCODE",
                {{"BUDGET_ID", L}, {"SHOW_ALL", L}}, cIndustryCodeFields, {});
    // The first list names GOODS_ID instead of a budget. GOODS_ID is not a row field, so a row
    // does not tell which value it was read for.
    CachedStore(b, Self, "DocTypeCode", &Self.DocTypeCode, "DOCTYPECODE", {{"GOODS_ID", S}},
                {{"CODE", S, 2}, {"CAPTION", S, 1000}}, {});
    CachedStore(b, Self, "st_FundSource", &Self.st_FundSource, "FUNDSOURCE", {{"BUDGET_ID", L}},
                {{"BUDGET_ID", L}, {"CAPTION", S, 3000}, {"CODE", S, 20}, {"PERMISSION_TYPE_ID", L}}, {});
    CachedStore(b, Self, "GrantInvestmentAll", &Self.GrantInvestmentAll, "GRANTINVESTMENT",
                {{"BUDGET_ID", L}, {"SHOW_ALL", L}}, cGrantInvestmentFields, {});

    DataSet(b, Self, "cds_PlanTerm_", &Self.cds_PlanTerm_, Self.PlanTerm, [&](TDataSetFields& f) {
        // Replaces the ID index that DataSet set just before this callback. Terms are ordered by
        // start date and, where two start together, by ID: if IDs 9 and 4 start on 1 January and
        // ID 2 on 1 February, the order is 4, 9, 2.
        f.DataSet().SetIndexFields("TERM_START;ID");
        f.Add("ID", &Self.cds_PlanTerm_ID);
        f.Add("VERSION", &Self.cds_PlanTerm_VERSION);
        f.Add("BUDGET_ID", &Self.cds_PlanTerm_BUDGET_ID);
        f.Add("TERM", &Self.cds_PlanTerm_TERM);
        f.Add("TERM_START", &Self.cds_PlanTerm_TERM_START);
        f.Add("CAPTION", &Self.cds_PlanTerm_CAPTION);
        f.Add("TERM_KIND", &Self.cds_PlanTerm_TERM_KIND);
        f.Add("TERM_END", &Self.cds_PlanTerm_TERM_END);
    });
    DataSet(b, Self, "cds_Budget_", &Self.cds_Budget_, Self.ExpBudget, [&](TDataSetFields& f) {
        f.Add("ID", &Self.cds_Budget_ID);
        f.Add("TERRITORY_ID", &Self.cds_Budget_TERRITORY_ID);
        f.Add("COMMIT_DATE", &Self.cds_Budget_COMMIT_DATE);
        f.Add("ORG_ID", &Self.cds_Budget_ORG_ID);
        // A label is set only where one is passed. The other fields keep the default display
        // label, which in the VCL is the field name.
        f.Add("CAPTION", &Self.cds_Budget_CAPTION, "Наименование");
        f.Add("FINYEAR", &Self.cds_Budget_FINYEAR);
        f.Add("PARENT_ID", &Self.cds_Budget_PARENT_ID);
        f.Add("CURDATE", &Self.cds_Budget_CURDATE);
        f.Add("CLOSED_PERIOD", &Self.cds_Budget_CLOSED_PERIOD);
        f.Add("MAINACC_ID", &Self.cds_Budget_MAINACC_ID, "Основной бюджетный счет");
        f.Add("REPBOOK_ID", &Self.cds_Budget_REPBOOK_ID);
        f.Add("BUDGLEVEL_ID", &Self.cds_Budget_BUDGLEVEL_ID);
        f.Add("BUDGKIND", &Self.cds_Budget_BUDGKIND);
        f.Add("MAINBOOK70N_ID", &Self.cds_Budget_MAINBOOK70N_ID);
        f.Add("BUDGBOOK70N_ID", &Self.cds_Budget_BUDGBOOK70N_ID);
        f.Add("PAYORDERACC_ID", &Self.cds_Budget_PAYORDERACC_ID);
        f.Add("CODE", &Self.cds_Budget_CODE);
        f.Add("IS_CONSBUDGET", &Self.cds_Budget_IS_CONSBUDGET);
        f.Add("COLONY_KIND", &Self.cds_Budget_COLONY_KIND);
        f.Add("PERIOD", &Self.cds_Budget_PERIOD);
        f.Add("PLANKIND", &Self.cds_Budget_PLANKIND);
        f.Add("SPECIALFUNDSACC_ID", &Self.cds_Budget_SPECIALFUNDSACC_ID);
        f.Add("SF_ACCOUNT_ID", &Self.cds_Budget_SF_ACCOUNT_ID);
        f.Add("INPAYMENTACC_ID", &Self.cds_Budget_INPAYMENTACC_ID, "Счет для учета поступлений");
        f.Add("RECEIVERBOOK70N_ID", &Self.cds_Budget_RECEIVERBOOK70N_ID);
        f.Add("PPO_ID", &Self.cds_Budget_PPO_ID, "ППО");
        f.Add("DOMEN_ID", &Self.cds_Budget_DOMEN_ID, "Домен");
        f.Add("ACCESS_MODE", &Self.cds_Budget_ACCESS_MODE);
    });
    DataSet(b, Self, "cds_FinType_", &Self.cds_FinType_, Self.FinType, [&](TDataSetFields& f) {
        f.Add("ID", &Self.cds_FinType_ID);
        f.Add("DOCUMENTS_FLAG", &Self.cds_FinType_DOCUMENTS_FLAG);
        f.Add("TREASURY_FLAG", &Self.cds_FinType_TREASURY_FLAG);
        f.Add("ESTIMATES_FLAG", &Self.cds_FinType_ESTIMATES_FLAG);
        f.Add("VISIBLE_FLAG", &Self.cds_FinType_VISIBLE_FLAG);
        f.Add("CAPTION", &Self.cds_FinType_CAPTION);
    });
    DataSet(b, Self, "cds_Estimate_", &Self.cds_Estimate_, Self.Estimate, [&](TDataSetFields& f) {
        f.DataSet().SetReadOnly(true);
        f.Add("ID", &Self.cds_Estimate_ID);
        f.Add("ESTKIND_ID", &Self.cds_Estimate_ESTKIND_ID);
        f.Add("ORG_ID", &Self.cds_Estimate_ORG_ID);
        f.Add("PARENT_ID", &Self.cds_Estimate_PARENT_ID);
        f.Add("CAPTION", &Self.cds_Estimate_CAPTION);
        f.Add("ACCEPT_FLAG", &Self.cds_Estimate_ACCEPT_FLAG);
        f.Add("ACTUAL_FLAG", &Self.cds_Estimate_ACTUAL_FLAG);
        f.Add("TREASURY_FLAG", &Self.cds_Estimate_TREASURY_FLAG);
        // Matches ESTKIND_ID of the current estimate with ID in the lookup data set and takes
        // CAPTION from the record found: an estimate with ESTKIND_ID 3 shows the caption of kind
        // 3. cds_EstKind_ does not exist yet at this point, so the lookup data set is linked at
        // the end of the function. ESTKIND_ID must stay a field of this data set for the match to
        // work.
        f.Lookup("lkEstKindCaption", &Self.cds_Estimate_lkEstKindCaption, 100, "ESTKIND_ID", "ID", "CAPTION");
        f.Add("ACCESS_MODE", &Self.cds_Estimate_ACCESS_MODE);
        f.Add("MSGSITE_ID", &Self.cds_Estimate_MSGSITE_ID);
        f.Add("BUDGET_ID", &Self.cds_Estimate_BUDGET_ID);
        f.Add("READONLY", &Self.cds_Estimate_READONLY, "Только чтение");
        f.Add("DEF_LINEGROUP_CODE", &Self.cds_Estimate_DEF_LINEGROUP_CODE);
        f.Add("DEF_MEMGROUP_CODE", &Self.cds_Estimate_DEF_MEMGROUP_CODE);
        f.Add("FINSOURCE_ID", &Self.cds_Estimate_FINSOURCE_ID);
        f.Add("ESTYPE", &Self.cds_Estimate_ESTYPE);
        f.Add("USE_FIN_FLAG", &Self.cds_Estimate_USE_FIN_FLAG);
        f.Add("UPPER70N", &Self.cds_Estimate_UPPER70N, "Бланк расходов первого уровня по 70н");
        f.Add("PERSONAL_ACCOUNT_FLAG", &Self.cds_Estimate_PERSONAL_ACCOUNT_FLAG);
        f.Add("BUDGET_TYPE", &Self.cds_Estimate_BUDGET_TYPE);
        f.Add("BRING_ASS_FLAG", &Self.cds_Estimate_BRING_ASS_FLAG);
        f.Add("BRING_LIM_FLAG", &Self.cds_Estimate_BRING_LIM_FLAG);
        f.Add("INTER_BUDG_TRANS_FLAG", &Self.cds_Estimate_INTER_BUDG_TRANS_FLAG);
        f.Add("DIRECT_APPR_POF_FLAG", &Self.cds_Estimate_DIRECT_APPR_POF_FLAG);
        f.Add("FACE_ACC", &Self.cds_Estimate_FACE_ACC);
    });
    // Serves as the lookup data set of cds_Estimate_, with ID as the key matched and CAPTION as
    // the result, so neither field can be dropped without breaking that lookup.
    DataSet(b, Self, "cds_EstKind_", &Self.cds_EstKind_, Self.EstKind, [&](TDataSetFields& f) {
        f.Add("ID", &Self.cds_EstKind_ID);
        f.Add("CAPTION", &Self.cds_EstKind_CAPTION);
        f.Add("FINSOURCE_ID", &Self.cds_EstKind_FINSOURCE_ID);
    });
    DataSet(b, Self, "LineGroup_cds", &Self.LineGroup_cds, Self.LineGroup, [&](TDataSetFields& f) {
        // This is the only data set here that gets an event handler. The spelling is part of the
        // event's name and has to be repeated as it stands.
        f.DataSet().OnLookupNotFoound = vcl::Method(&Self, &TExpenseDM::LineGroup_cdsLookupNotFoound);
        f.Add("ID", &Self.LineGroup_cdsID);
        f.Add("BUDGET_ID", &Self.LineGroup_cdsBUDGET_ID);
        f.Add("CODE", &Self.LineGroup_cdsCODE);
        f.Add("CAPTION", &Self.LineGroup_cdsCAPTION);
    });
    DataSet(b, Self, "cds_CodeType_", &Self.cds_CodeType_, Self.CodeType, [&](TDataSetFields& f) {
        f.Add("ID", &Self.cds_CodeType_ID);
        f.Add("VERSION", &Self.cds_CodeType_VERSION);
        f.Add("NAME", &Self.cds_CodeType_NAME);
        f.Add("CAPTION", &Self.cds_CodeType_CAPTION);
        f.Add("TREE_MASK", &Self.cds_CodeType_TREE_MASK);
        f.Add("CODE_LABEL", &Self.cds_CodeType_CODE_LABEL);
        f.Add("IS_COMMON", &Self.cds_CodeType_IS_COMMON, "Общий");
        f.Add("BUDGET_ID", &Self.cds_CodeType_BUDGET_ID);
    });
    DataSet(b, Self, "cds_SymbCash_", &Self.cds_SymbCash_, Self.SymbCash, [&](TDataSetFields& f) {
        f.Add("ID", &Self.cds_SymbCash_ID);
        f.Add("DESCRIPTION", &Self.cds_SymbCash_DESCRIPTION);
    });
    DataSet(b, Self, "cds_BudgCarry_", &Self.cds_BudgCarry_, Self.BudgCarry, [&](TDataSetFields& f) {
        // Fields join the data set in the order they are made, so VERSION comes first here and ID
        // third. Code that takes fields by index depends on this order.
        f.Add("VERSION", &Self.cds_BudgCarry_VERSION);
        f.Add("CAPTION", &Self.cds_BudgCarry_CAPTION);
        f.Add("ID", &Self.cds_BudgCarry_ID);
        f.Add("PLANTERMKIND_ID", &Self.cds_BudgCarry_PLANTERMKIND_ID);
    });
    DataSet(b, Self, "cds_TermKind_", &Self.cds_TermKind_, Self.TermKind, [&](TDataSetFields& f) {
        f.Add("ID", &Self.cds_TermKind_ID);
        f.Add("VERSION", &Self.cds_TermKind_VERSION);
        f.Add("CAPTION", &Self.cds_TermKind_CAPTION);
    });
    DataSet(b, Self, "cds_Congroup_", &Self.cds_Congroup_, Self.ConGroup, [&](TDataSetFields& f) {
        f.Add("ID", &Self.cds_Congroup_ID);
        f.Add("VERSION", &Self.cds_Congroup_VERSION);
        f.Add("CODE", &Self.cds_Congroup_CODE);
        f.Add("CAPTION", &Self.cds_Congroup_CAPTION);
        f.Add("DESCRIPTION", &Self.cds_Congroup_DESCRIPTION);
    });
    DataSet(b, Self, "cds_BudgLevel_", &Self.cds_BudgLevel_, Self.BudgLevel, [&](TDataSetFields& f) {
        f.Add("ID", &Self.cds_BudgLevel_ID);
        f.Add("VERSION", &Self.cds_BudgLevel_VERSION);
        f.Add("CAPTION", &Self.cds_BudgLevel_CAPTION);
        f.Add("CODE", &Self.cds_BudgLevel_CODE);
        f.Add("BUDGTYPE", &Self.cds_BudgLevel_BUDGTYPE);
        f.Add("PPO_CODE", &Self.cds_BudgLevel_PPO_CODE);
    });
    // The store belongs to another module, so its row fields are not defined in this function, and
    // the names bound here have to match that store's definitions.
    DataSet(b, Self, "cds_OrgAccount", &Self.cds_OrgAccount, OrgAccountOfStdDM(), [&](TDataSetFields& f) {
        f.Add("ID", &Self.cds_OrgAccountID);
        f.Add("VERSION", &Self.cds_OrgAccountVERSION);
        f.Add("BUDGET_FLAG", &Self.cds_OrgAccountBUDGET_FLAG);
        f.Add("HAS_PERMISSION", &Self.cds_OrgAccountHAS_PERMISSION);
        f.Add("ORGACCTYPE_ID", &Self.cds_OrgAccountORGACCTYPE_ID);
    });
    DataSet(b, Self, "cds_PrimaryDocType_", &Self.cds_PrimaryDocType_, Self.PrimaryDocType,
            [&](TDataSetFields& f) {
                f.Add("ID", &Self.cds_PrimaryDocType_ID);
                f.Add("VERSION", &Self.cds_PrimaryDocType_VERSION);
                f.Add("CAPTION", &Self.cds_PrimaryDocType_CAPTION);
                f.Add("DESCRIPTION", &Self.cds_PrimaryDocType_DESCRIPTION);
            });
    // The first four names and the last three are those of cCodeDataSetFields, but ANAL_KIND and
    // DIRECTION stand between them, so the fields are added one by one to keep this order.
    DataSet(b, Self, "cds_KES", &Self.cds_KES, Self.KES, [&](TDataSetFields& f) {
        f.Add("ID", &Self.cds_KESID);
        f.Add("BUDGET_ID", &Self.cds_KESBUDGET_ID);
        f.Add("CODE", &Self.cds_KESCODE);
        f.Add("VERSION", &Self.cds_KESVERSION);
        f.Add("ANAL_KIND", &Self.cds_KESANAL_KIND);
        f.Add("DIRECTION", &Self.cds_KESDIRECTION);
        f.Add("DESCRIPTION", &Self.cds_KESDESCRIPTION);
        f.Add("PARENT_CODE", &Self.cds_KESPARENT_CODE);
        f.Add("CAPTION", &Self.cds_KESCAPTION);
    });
    DataSet(b, Self, "cds_KDE", &Self.cds_KDE, Self.KDE, [&](TDataSetFields& f) {
        f.Add("ID", &Self.cds_KDEID);
        f.Add("BUDGET_ID", &Self.cds_KDEBUDGET_ID);
        f.Add("CODE", &Self.cds_KDECODE);
        f.Add("VERSION", &Self.cds_KDEVERSION);
        f.Add("DESCRIPTION", &Self.cds_KDEDESCRIPTION);
        f.Add("PARENT_CODE", &Self.cds_KDEPARENT_CODE);
    });
    DataSet(b, Self, "cds_ConType_", &Self.cds_ConType_, Self.ConType, [&](TDataSetFields& f) {
        f.Add("ID", &Self.cds_ConType_ID);
        f.Add("VERSION", &Self.cds_ConType_VERSION);
        f.Add("CAPTION", &Self.cds_ConType_CAPTION);
        f.Add("DESCRIPTION", &Self.cds_ConType_DESCRIPTION);
        // Add returns the new field, which lets the default be set in the same statement. In the
        // VCL a default expression supplies the value of a field left empty in a new record, so a
        // new row has ISCONTRACT 1 unless told otherwise.
        f.Add("ISCONTRACT", &Self.cds_ConType_ISCONTRACT).SetDefaultExpression("1");
    });
    DataSet(b, Self, "cds_Indicator_", &Self.cds_Indicator_, Self.Indicator, [&](TDataSetFields& f) {
        // Add would name this component cds_Indicator_ID, but the member has a name of its own, so
        // Named takes the component name and the store field separately: LargeintField1 is still
        // bound to ID. The last two fields of this data set go back to the usual naming.
        f.Named("LargeintField1", "ID", &Self.LargeintField1);
        f.Named("LargeintField2", "VERSION", &Self.LargeintField2);
        f.Named("LargeintField3", "BUDGET_ID", &Self.LargeintField3);
        f.Named("StringField1", "CAPTION", &Self.StringField1);
        f.Add("INDICATORGROUP_ID", &Self.cds_Indicator_INDICATORGROUP_ID);
        f.Add("INDICATORGROUP_CAPTION", &Self.cds_Indicator_INDICATORGROUP_CAPTION);
    });
    DataSet(b, Self, "cds_IndustryCode_", &Self.cds_IndustryCode_, Self.IndustryCode, [&](TDataSetFields& f) {
        f.AddEach(cIndustryCodeDataSetFields, &Self.cds_IndustryCode_ID, &Self.cds_IndustryCode_VERSION,
                  &Self.cds_IndustryCode_BUDGET_ID, &Self.cds_IndustryCode_CAPTION,
                  &Self.cds_IndustryCode_PARENT_ID, &Self.cds_IndustryCode_CODE,
                  &Self.cds_IndustryCode_ORG_ID);
    });
    DataSet(b, Self, "cds_GrantInvestment_", &Self.cds_GrantInvestment_, Self.GrantInvestment,
            [&](TDataSetFields& f) {
                f.AddEach(cGrantInvestmentDataSetFields, &Self.cds_GrantInvestment_ID,
                          &Self.cds_GrantInvestment_VERSION, &Self.cds_GrantInvestment_BUDGET_ID,
                          &Self.cds_GrantInvestment_CAPTION, &Self.cds_GrantInvestment_CODE,
                          &Self.cds_GrantInvestment_ORG_ID, &Self.cds_GrantInvestment_FTYPE,
                          &Self.cds_GrantInvestment_PL_FAIP_OBJ_ID);
            });
    DataSet(b, Self, "cds_BudgetOrgAccount_", &Self.cds_BudgetOrgAccount_, Self.BudgetOrgAccount,
            [&](TDataSetFields& f) {
                f.Add("ID", &Self.cds_BudgetOrgAccount_ID);
                f.Add("BUDGETORGACCOUNTTYPE_ID", &Self.cds_BudgetOrgAccount_BUDGETORGACCOUNTTYPE_ID);
                f.Add("ORGACCOUNT_ID", &Self.cds_BudgetOrgAccount_ORGACCOUNT_ID);
                f.Add("UNCLASSIFIED_ID", &Self.cds_BudgetOrgAccount_UNCLASSIFIED_ID);
            });
    DataSet(b, Self, "cds_FhdPlanStruct_", &Self.cds_FhdPlanStruct_, Self.FhdPlanStruct,
            [&](TDataSetFields& f) {
                // Like cds_Estimate_, this data set is read-only, so the check of required fields
                // that DataSet turns on has no posting to precede.
                f.DataSet().SetReadOnly(true);
                f.Add("ID", &Self.cds_FhdPlanStruct_ID);
                f.Add("VERSION", &Self.cds_FhdPlanStruct_VERSION);
                f.Add("ORG_ID", &Self.cds_FhdPlanStruct_ORG_ID);
                f.Add("FTYPE", &Self.cds_FhdPlanStruct_FTYPE);
                f.Add("STRUCT_NAME", &Self.cds_FhdPlanStruct_STRUCT_NAME, "Структура");
            });
    DataSet(b, Self, "cds_KCSR", &Self.cds_KCSR, Self.KCSR, [&](TDataSetFields& f) {
        f.AddEach(cCodeDataSetFields, &Self.cds_KCSRID, &Self.cds_KCSRBUDGET_ID, &Self.cds_KCSRCODE,
                  &Self.cds_KCSRVERSION, &Self.cds_KCSRDESCRIPTION, &Self.cds_KCSRPARENT_CODE,
                  &Self.cds_KCSRCAPTION);
        // Made after the seven shared fields and so the eighth of the data set. The stores of the
        // other three catalogues have no such row field.
        f.Add("PROGRAM_EXPENSES", &Self.cds_KCSRPROGRAM_EXPENSES);
    });
    DataSet(b, Self, "cds_KADM", &Self.cds_KADM, Self.KADM, [&](TDataSetFields& f) {
        f.AddEach(cCodeDataSetFields, &Self.cds_KADMID, &Self.cds_KADMBUDGET_ID, &Self.cds_KADMCODE,
                  &Self.cds_KADMVERSION, &Self.cds_KADMDESCRIPTION, &Self.cds_KADMPARENT_CODE,
                  &Self.cds_KADMCAPTION);
    });
    DataSet(b, Self, "cds_KFSR", &Self.cds_KFSR, Self.KFSR, [&](TDataSetFields& f) {
        f.AddEach(cCodeDataSetFields, &Self.cds_KFSRID, &Self.cds_KFSRBUDGET_ID, &Self.cds_KFSRCODE,
                  &Self.cds_KFSRVERSION, &Self.cds_KFSRDESCRIPTION, &Self.cds_KFSRPARENT_CODE,
                  &Self.cds_KFSRCAPTION);
    });
    DataSet(b, Self, "cds_KVR", &Self.cds_KVR, Self.KVR, [&](TDataSetFields& f) {
        f.AddEach(cCodeDataSetFields, &Self.cds_KVRID, &Self.cds_KVRBUDGET_ID, &Self.cds_KVRCODE,
                  &Self.cds_KVRVERSION, &Self.cds_KVRDESCRIPTION, &Self.cds_KVRPARENT_CODE,
                  &Self.cds_KVRCAPTION);
    });
    DataSet(b, Self, "cds_IndicatorGroup_", &Self.cds_IndicatorGroup_, Self.IndicatorGroup,
            [&](TDataSetFields& f) {
                f.Add("ID", &Self.cds_IndicatorGroup_ID);
                f.Add("VERSION", &Self.cds_IndicatorGroup_VERSION);
                f.Add("CAPTION", &Self.cds_IndicatorGroup_CAPTION);
            });
    DataSet(b, Self, "cds_BudgetMask_", &Self.cds_BudgetMask_, Self.BudgetMask, [&](TDataSetFields& f) {
        // These fields and those of cds_Indicator_ are owned by the same module, and a VCL owner
        // refuses two components of one name. A further field of this kind therefore needs a
        // number that neither data set uses.
        f.Named("LargeintField11", "ID", &Self.LargeintField11);
        f.Named("LargeintField12", "VERSION", &Self.LargeintField12);
        f.Named("LargeintField14", "BUDGET_ID", &Self.LargeintField14);
        f.Add("NAME", &Self.cds_BudgetMask_NAME);
        f.Add("DICTIONARY", &Self.cds_BudgetMask_DICTIONARY);
    });
    DataSet(b, Self, "cds_DocTypeCode_", &Self.cds_DocTypeCode_, Self.DocTypeCode, [&](TDataSetFields& f) {
        f.Add("ID", &Self.cds_DocTypeCode_ID);
        f.Add("VERSION", &Self.cds_DocTypeCode_VERSION);
        f.Add("CODE", &Self.cds_DocTypeCode_CODE);
        f.Add("CAPTION", &Self.cds_DocTypeCode_CAPTION);
    });
    DataSet(b, Self, "cds_TariffOnService", &Self.cds_TariffOnService, Self.TariffOnService,
            [&](TDataSetFields& f) {
                f.Add("ID", &Self.cds_TariffOnServiceID);
                f.Add("VERSION", &Self.cds_TariffOnServiceVERSION);
                f.Add("BUDGET_ID", &Self.cds_TariffOnServiceBUDGET_ID);
                f.Add("ORG_ID", &Self.cds_TariffOnServiceORG_ID);
                f.Add("MANAGER_ID", &Self.cds_TariffOnServiceMANAGER_ID);
                f.Add("ORG_CAPTION", &Self.cds_TariffOnServiceORG_CAPTION);
                f.Add("MANAGER_CAPTION", &Self.cds_TariffOnServiceMANAGER_CAPTION);
                f.Add("STATESERVICE_ID", &Self.cds_TariffOnServiceSTATESERVICE_ID);
                f.Add("STATESERVICE_CODE", &Self.cds_TariffOnServiceSTATESERVICE_CODE);
                f.Add("TARIFF", &Self.cds_TariffOnServiceTARIFF);
                f.Add("KESR_CODE", &Self.cds_TariffOnServiceKESR_CODE);
                f.Add("INDUSTRYCODE_ID", &Self.cds_TariffOnServiceINDUSTRYCODE_ID);
                f.Add("FSR_ID", &Self.cds_TariffOnServiceFSR_ID);
                f.Add("GRANTINVESTMENT_ID", &Self.cds_TariffOnServiceGRANTINVESTMENT_ID);
                f.Add("STATESERVICE_NAME", &Self.cds_TariffOnServiceSTATESERVICE_NAME);
                f.Add("AVAILABLE", &Self.cds_TariffOnServiceAVAILABLE);
            });
    DataSet(b, Self, "cds_IndustryCodeAll_", &Self.cds_IndustryCodeAll_, Self.IndustryCodeAll,
            [&](TDataSetFields& f) {
                // Takes the same array of names as cds_IndustryCode_ with members of its own, so a
                // name added to the array needs a new member in both calls.
                f.AddEach(cIndustryCodeDataSetFields, &Self.cds_IndustryCodeAll_ID,
                          &Self.cds_IndustryCodeAll_VERSION, &Self.cds_IndustryCodeAll_BUDGET_ID,
                          &Self.cds_IndustryCodeAll_CAPTION, &Self.cds_IndustryCodeAll_PARENT_ID,
                          &Self.cds_IndustryCodeAll_CODE, &Self.cds_IndustryCodeAll_ORG_ID);
            });
    // The data set's name is in lower case while its store is st_FundSource. The field names
    // follow the data set, as in cds_fundsourceID.
    DataSet(b, Self, "cds_fundsource", &Self.cds_fundsource, Self.st_FundSource, [&](TDataSetFields& f) {
        f.Add("ID", &Self.cds_fundsourceID);
        f.Add("VERSION", &Self.cds_fundsourceVERSION);
        f.Add("BUDGET_ID", &Self.cds_fundsourceBUDGET_ID);
        f.Add("CAPTION", &Self.cds_fundsourceCAPTION);
        f.Add("CODE", &Self.cds_fundsourceCODE);
        f.Add("PERMISSION_TYPE_ID", &Self.cds_fundsourcePERMISSION_TYPE_ID);
    });
    DataSet(b, Self, "cds_GrantInvestmentAll_", &Self.cds_GrantInvestmentAll_, Self.GrantInvestmentAll,
            [&](TDataSetFields& f) {
                // In the grants' array CODE follows CAPTION directly, with no PARENT_ID between
                // them, so the members cannot be listed in the order used for the industry codes.
                f.AddEach(cGrantInvestmentDataSetFields, &Self.cds_GrantInvestmentAll_ID,
                          &Self.cds_GrantInvestmentAll_VERSION, &Self.cds_GrantInvestmentAll_BUDGET_ID,
                          &Self.cds_GrantInvestmentAll_CAPTION, &Self.cds_GrantInvestmentAll_CODE,
                          &Self.cds_GrantInvestmentAll_ORG_ID, &Self.cds_GrantInvestmentAll_FTYPE,
                          &Self.cds_GrantInvestmentAll_PL_FAIP_OBJ_ID);
            });
    // References to components made after the component that refers to them.
    Self.cds_Estimate_lkEstKindCaption->SetLookupDataSet(Self.cds_EstKind_);
}

}  // namespace mub2
