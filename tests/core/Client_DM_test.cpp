/*
 * Exercises the client data module against a fake server. One group of tests walks the created
 * module's components and compares them with tables written out here, so a change to a store,
 * field, index or parameter must be made in both places. The other group puts rows into the fake
 * server's providers, runs an operation of the module, and checks its result, the number of
 * fetches it caused and the state it leaves its data sets in. The fixture supplies the module, the
 * server and the system module that holds the current budget and work date.
 */
#include "Mub2SorPack/core/Client_DM.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>

#include "ClientDMTestKit.h"
#include "Mub2SorPack/core/BudgetCodeUtils.h"
#include "rilpack/Params.h"
#include "rilpack/Utils.h"
#include "rtl/Classes.h"
#include "rtl/SysUtils.h"
#include "sorpack/StdDM.h"
#include "sorpack/SysDM.h"
#include "vcl/Forms.h"

namespace {

using namespace clientdmtest;

// ---- The resource ----

// The stores in their order: component name, provider and data set (none: nullptr).
struct TStoreCase {
    const char* Name;
    // Written out because it does not follow from the name: M_Unit reads from UNIT, RefinRates
    // from REFINRATE and CILetterDocType from CI_LETTERDOCTYPE.
    const char* Provider;
    const char* DataSet;
};

// Row i is compared with the i-th store of the module, so a new store needs its row at the same
// position, not at the end. A row inserted one place too early makes the rows after it fail as
// well.
const TStoreCase cStores[] = {
    {"KDD", "KDD", "cds_KDD_"},
    {"KD", "KD", "cds_KD_"},
    {"KDT", "KDT", "cds_KDT_"},
    {"Receiver", "RECEIVER", "cds_Receiver_"},
    {"Ln_Purpose", "LN_PURPOSE", "cds_Ln_Purpose_"},
    {"Ln_PayType", "LN_PAYTYPE", "cds_LnPayType_"},
    {"Ln_CalcMethod", "LN_CALCMETHOD", "cds_Ln_CalcMethod_"},
    {"KDI", "KDI", nullptr},
    {"KI", "KI", "cds_KI_"},
    {"M_Unit", "UNIT", "cds_Unit_"},
    {"Goods", "GOODS", "cds_Goods_"},
    {"AccBook", "ACCBOOK", "cds_AccBook_"},
    {"AccType", "ACCTYPE", nullptr},
    {"AccAction", "ACCACTION", nullptr},
    {"Account", "ACCOUNT", "cds_Account_"},
    {"AccPlan", "ACCPLAN", "cds_AccPlan_"},
    {"AssetKind", "ASSETKIND", "cds_AssetKind_"},
    {"Currency", "CURRENCY", "cds_Currency"},
    {"Asset", "ASSET", "cds_Asset_"},
    {"PN", "PN", nullptr},
    {"FixAss", "FIXASS", nullptr},
    {"PayNote", "PAYNOTE", nullptr},
    {"BalanceAcc", "BALANCEACC", "cds_BalanceAcc_"},
    {"BankOper", "BANKOPER", "cds_BankOper_"},
    {"BudgAccount", "BUDGACCOUNT", "cds_BudgetAccount"},
    {"ExtStatus", "EXTSTATUS", "cds_ExtStatus_"},
    {"Territory", "TERRITORY", "cds_Territory_"},
    {"PayDocAuthor", "PAYDOCAUTHOR", "cds_PayDocAuthor_"},
    {"PayGround", "PAYGROUND", "cds_PayGround_"},
    {"PayType", "PAYTYPE", "cds_PayType_"},
    {"RefinRates", "REFINRATE", nullptr},
    {"PayIndex", "PAYINDEX", nullptr},
    {"AnnouncementType", "ANNOUNCEMENT_TYPE", "cds_AnnouncementType_"},
    {"PermissionType", "PERMISSION_TYPE", "cds_Permission_Type_"},
    {"FundSource", "FUNDSOURCE", "cds_FundSource_"},
    {"IMNS", "IMNS", "cdsIMNS_"},
    {"Direction", "DIRECTION", "cdsDirection_"},
    {"DirectionType", "DIRECTIONTYPE", "cdsDirectionType_"},
    {"Ln_Character", "LN_CHARACTER", "cds_Ln_Character_"},
    {"Ln_Guarantee", "LN_GUARANTEE", "cds_Ln_Guarantee_"},
    {"CILetterDocType", "CI_LETTERDOCTYPE", "cds_CILetterDocType"},
    {"CIContractType", "CI_CONTRACTTYPE", "cds_CIContractType"},
    {"Ln_DocType", "LN_DOCTYPE", "cds_Ln_DocType_"},
    {"AssignSource", "ASSIGN_SOURCE", "cds_AssignSource_"},
    {"FinSource", "FINSOURCE", "cds_FinSource_"},
    {"PlanLimReference", "PLANLIMREFERENCE", "cds_PlanLimReference_"},
    {"CarryName", "CARRYNAME", nullptr},
    {"RepCalcFields", "REPCALCFIELDS", "cds_RepCalcFields"},
    {"OrgBook", "ORGBOOK", "cds_OrgBook_"},
    {"OrgBookCaption", "ORGBOOKCAPT", "cds_OrgBookCaption_"},
    {"BudgetLocal", "BUDGETLOCAL", nullptr},
    {"SiteGate", "SITEGATE", "cds_SiteGate_"},
    {"CarryKBK", "CARRYKBK", "cds_CarryKBK_"},
    {"DirectionExecForm", "DIRECTIONEXECFORM", "cds_DirectionExecForm_"},
    {"ChargeKind", "CHARGEKIND", "cds_ChargeKind_"},
    {"PurposefulGrant", "PURPOSEFULGRANT", "cds_PurposefulGrant_"},
    {"ConsRepType", "CONSREPTYPE", "cds_ConsRepType_"},
    {"PermissionTypeAcc", "PERMISSION_TYPE_ACC", "cds_PermissionTypeAcc_"},
    {"SlaveBudget", "SLAVEBUDGET", nullptr},
    {"RepDataSrc", "REPDATASRC", "cds_RepDataSrc"},
    {"UniRepForm", "UNIREPFORM", "cds_UniRepForm"},
    {"RepDataSrcGroup", "REPDATASRC_GROUP", "cds_RepDataSrcGroup"},
    {"UniRepFormGroup", "UNIREPFORM_GROUP", "cds_UniRepFormGroup"},
    {"SourceIndoc", "SOURCE_INDOC", "cds_SourceIndoc_"},
    {"M_UnitGroup", "UNIT_GROUP", "cds_UnitGroup_"},
    {"DirectionHead", "DIRECTIONHEAD", "cds_DirectionHead"},
    {"PermissionName", "PERMISSIONNAME", "cds_PermissionName"},
    {"ResppersonDocs", "RESPPERSONDOCS", "cds_ResppersonDocs"},
    {"srcSourceSrcDoc", "SOURCE_SRCDOC", "cds_SourceSrcDoc_"},
    {"PayIndexGroup", "PAYINDEXGROUP", "cds_PayIndexGroup"},
    {"JudicalAuthority", "JUDICAL_AUTHORITY", "cds_JudicalAuthority_"},
    {"Country", "COUNTRY", "cds_Country_"},
    {"SympSecrExpSchedule", "SYMPSECREXPSCHEDULE", "cds_SympSecrExpSchedule"},
    {"TypeExpSchedule", "TYPEEXPSCHEDULE", "cds_TypeExpSchedule"},
    {"BudgMandatePlanRef", "BUDGMANDATEPLANREF", "cds_BudgMandatePlanRef_"},
    {"IBInc", "IBINC", nullptr},
    {"GoodsReal", "GOODSREAL", "cds_GoodsReal_"},
    {"PBSRepType", "PBSREPTYPE", "cds_PBSRepType"},
    {"SpecNote", "SPECNOTE", "cds_SpecNote"},
    {"Sc_Kind", "SC_KIND", "cds_Sc_Kind_"},
    {"Sc_IssueForm", "SC_ISSUEFORM", nullptr},
    {"Sc_PlacementKind", "SC_PLACEMENTKIND", nullptr},
    {"Sc_RedemptionOrder", "SC_REDEMPTIONORDER", nullptr},
    {"StockExchange", "STOCKEXCHANGE", nullptr},
    {"UniAnRepFormTemplate", "UNIANREPFORMTEMPLATE", "cdsUniAnRepFormTemplate"},
    {"Purposefulgrant_ExpKBK", "PURPOSEFULGRANT_EXPKBK", "cds_Purposefulgrant_ExpKBK"},
    {"KSD", "KSD", "cds_KSD"},
    {"KSI", "KSI", "cds_KSI"},
    {"UniDocType", "UNIDOCTYPE", "cds_UniDocType_"},
    {"Ppo", "PPO", "cds_Ppo_"},
    {"KBK_EXP_BUDGET", "KBK_EXP_BUDGET", "cds_KbkExpBudget_"},
    {"KBK_INC_BUDGET", "KBK_INC_BUDGET", "cds_KbkIncBudget_"},
    {"KBK_SRC_BUDGET", "KBK_SRC_BUDGET", "cds_KbkSrcBudget_"},
    {"AnyDocType", "ANYDOCTYPE", "cds_AnyDocType_"},
    {"PurposefulGrantDefCodes", "PURPOSEFULGRANTDEFCODES", nullptr},
    {"PFGFSource", "PURPOSEFULGRANT_FSOURCE", "cds_PFGFSource"},
    {"PurposefulgrantAims", "PURPOSEFULGRANT_AIMS", "cds_PurposefulgrantAims"},
    {"StateService", "STATESERVICE", "cds_StateService"},
    {"Ln_BondType", "LN_BONDTYPE", "cds_Ln_BondType"},
    {"RoleGisGmp", "ROLEGISGMP", "cds_RoleGisGmp"},
    {"PurposefulGrantAllBudget", "PURPOSEFULGRANTALLBUDGET", "cds_PurposefulGrantAllBudget_"},
    {"FORepType", "FOREPTYPE", "cds_FORepType"},
    {"LiquidAccBudgetParam", "LIQUIDACCBUDGETPARAM", "cds_LiquidAccBudgetParam_"},
    {"DebitCard", "DEBITCARD", "cds_DebitCard_"},
};

// Compares the whole resource with the table in one pass: first the totals, then each store with
// its row, then the data set bound to the store and that data set's persistent fields.
TEST_F(ClientDMTest, ResourceDeclaresTheStoresAndDataSetsInTheirOrder) {
    const std::vector<ril::TNDataStore*> stores = DM->Stores();
    // These two size checks stop the test instead of letting it go on, because the loop below uses
    // one index for both lists. With unequal lengths it would read past the end of the table.
    ASSERT_EQ(stores.size(), 104u);
    ASSERT_EQ(std::size(cStores), 104u);
    Integer dataSets = 0;
    // Data sets are counted over the module's components, not over the table, so one that no row
    // mentions is noticed too. The total follows from the table: 104 rows less the 17 whose data
    // set is nullptr gives 87.
    for (Integer i = 0; i < DM->ComponentCount(); ++i)
        if (dynamic_cast<ril::TNDataSet*>(DM->Components(i))) ++dataSets;
    EXPECT_EQ(dataSets, 87);
    for (std::size_t i = 0; i < stores.size(); ++i) {
        const TStoreCase& c = cStores[i];
        SCOPED_TRACE(c.Name);
        ril::TNDataStore& s = *stores[i];
        EXPECT_EQ(s.Name(), c.Name);
        EXPECT_EQ(s.ProviderName(), c.Provider);
        EXPECT_EQ(s.PacketSize(), -1);
        // Both service columns are 64-bit and required in a fetch for each store, which is why the
        // later field table leaves them out and starts counting after them.
        for (const char* field : {"ID", "VERSION"}) {
            const ril::TNFieldDef* def = s.FieldDefs().Find(field);
            ASSERT_NE(def, nullptr) << field;
            EXPECT_EQ(def->DataType(), ril::ndtLargeInt);
            EXPECT_TRUE(def->FetchRequired());
        }
        EXPECT_EQ(s.IndexFields(), "ID");
        if (c.DataSet) {
            auto* d = Named<ril::TNDataSet>(c.DataSet);
            ASSERT_NE(d, nullptr) << c.DataSet;
            EXPECT_EQ(d->DataStore(), &s);
            EXPECT_EQ(d->IndexFields(), "ID");
            EXPECT_TRUE(d->ValidateRequiredFields());
            // A persistent field per store field, named after the data set and the field.
            EXPECT_EQ(d->Fields().Count(), s.FieldCount());
            for (const String& field : s.GetFieldNames()) {
                // The component name is plain concatenation: "cds_Receiver_" and "ORG_ID" give
                // cds_Receiver_ORG_ID. Some data set names have no trailing underscore, so
                // "cds_Currency" and "NAME" give cds_CurrencyNAME. Renaming a data set therefore
                // means renaming its field components as well.
                auto* f = Named<vcl::TField>(c.DataSet + field);
                ASSERT_NE(f, nullptr) << c.DataSet << field;
                EXPECT_EQ(f->DataSet(), d);
                EXPECT_EQ(f->FieldName(), field);
            }
        }
    }
    // The published fields are the components.
    EXPECT_EQ(DM->PurposefulGrant, Named<ril::TNDataStore>("PurposefulGrant"));
    EXPECT_EQ(DM->cds_PurposefulGrant_, Named<ril::TNDataSet>("cds_PurposefulGrant_"));
    EXPECT_EQ(DM->DebitCard, stores.back());
    // Two names spelled in full, one from a data set that ends in an underscore and one from a
    // data set that does not. They hold the naming rule down independently of the concatenation
    // used in the loop.
    EXPECT_NE(Named<vcl::TField>("cds_Receiver_ORG_ID"), nullptr);
    EXPECT_NE(Named<vcl::TField>("cds_CurrencyNAME"), nullptr);
}

// Gathers only the deviations from the usual settings over the whole module and compares the
// complete maps. A store that gains a special setting fails the test just as one that loses it
// does.
TEST_F(ClientDMTest, ResourceSpecialCases) {
    std::map<String, String> keyFields, indexes, headers;
    std::set<String> readOnly;
    for (ril::TNDataStore* s : DM->Stores()) {
        if (!s->KeyFields().empty()) keyFields[s->Name()] = s->KeyFields();
        // Joins the field lists of the store's index definitions with a bar between them. A single
        // definition over ID gives "ID"; a second one over CODE would give "ID|CODE" and so be
        // reported as a deviation.
        String index;
        for (Integer i = 0; i < s->IndexDefs().Count(); ++i)
            index += (i ? "|" : "") + s->IndexDefs()[i].Fields();
        if (index != "ID") indexes[s->Name()] = index;
    }
    // The null check in the condition matters: most components walked here, such as stores and
    // fields, are not data sets, and the cast gives nullptr for them.
    for (Integer i = 0; i < DM->ComponentCount(); ++i)
        if (auto* d = dynamic_cast<ril::TNDataSet*>(DM->Components(i)); d && d->ReadOnly())
            readOnly.insert(d->Name());

    // Stores that are not in this map have no key fields at all. Eleven of those listed use ID,
    // while PurposefulGrantDefCodes is keyed by the pair of code and budget.
    const std::map<String, String> expectedKeys = {
        {"Ln_DocType", "ID"}, {"BudgetLocal", "ID"},          {"SiteGate", "ID"},
        {"CarryKBK", "ID"},   {"ConsRepType", "ID"},          {"SlaveBudget", "ID"},
        {"PBSRepType", "ID"}, {"UniAnRepFormTemplate", "ID"}, {"Ppo", "ID"},
        {"FORepType", "ID"},  {"LiquidAccBudgetParam", "ID"}, {"PurposefulGrantDefCodes", "CODE;BUDGET_ID"}};
    EXPECT_EQ(keyFields, expectedKeys);
    // These three stores have one index definition over three fields, not three definitions; the
    // semicolons separate fields inside a definition.
    const std::map<String, String> expectedIndexes = {{"KBK_EXP_BUDGET", "ID;BEGIN_DATE;END_DATE"},
                                                      {"KBK_INC_BUDGET", "ID;BEGIN_DATE;END_DATE"},
                                                      {"KBK_SRC_BUDGET", "ID;BEGIN_DATE;END_DATE"}};
    EXPECT_EQ(indexes, expectedIndexes);
    const std::set<String> expectedReadOnly = {"cds_AssetKind_", "cds_Asset_",   "cds_PayDocAuthor_",
                                               "cds_PayGround_", "cds_PayType_", "cds_RoleGisGmp"};
    EXPECT_EQ(readOnly, expectedReadOnly);
}

// Parameters: name -> the stores that declare it, and those on which it is not utilized.
TEST_F(ClientDMTest, ResourceDeclaresTheStoreParameters) {
    // Counts by parameter name how many declarations there are, so the test fails when a store
    // gains or loses a parameter even though the failure does not say which store it was. The
    // trace only names the store for the type check.
    std::map<String, Integer> count;
    std::set<String> notUtilized;
    for (ril::TNDataStore* s : DM->Stores()) {
        const ril::TNParams& params = s->Params();
        for (Integer i = 0; i < params.Count(); ++i) {
            SCOPED_TRACE(s->Name() + "." + params[i].Name());
            EXPECT_EQ(params[i].DataType(), ril::ndtLargeInt);
            ++count[params[i].Name()];
            if (!params[i].Utilized()) notUtilized.insert(s->Name() + "." + params[i].Name());
        }
    }
    const std::map<String, Integer> expected = {{"BUDGET_ID", 49}, {"FINYEAR", 10},      {"ASSETKIND_ID", 9},
                                                {"ACCBOOK_ID", 2}, {"BALANCEACC_ID", 2}, {"CLOSE_DATE", 1},
                                                {"ACCPLAN_ID", 1}};
    EXPECT_EQ(count, expected);
    EXPECT_EQ(notUtilized, (std::set<String>{"OrgBook.BUDGET_ID", "OrgBookCaption.BUDGET_ID"}));
    // Together with the counts above this fixes the owners: ACCBOOK_ID and BALANCEACC_ID are
    // declared twice each, and both are found on each of these two stores, so no other store has
    // them.
    for (const char* name : {"AccAction", "Account"}) {
        SCOPED_TRACE(name);
        const ril::TNDataStore* s = Named<ril::TNDataStore>(name);
        EXPECT_NE(s->Params().IndexOf("ACCBOOK_ID"), -1);
        EXPECT_NE(s->Params().IndexOf("BALANCEACC_ID"), -1);
    }
    EXPECT_NE(DM->Account->Params().IndexOf("CLOSE_DATE"), -1);
    EXPECT_NE(DM->BalanceAcc->Params().IndexOf("ACCPLAN_ID"), -1);
}

// The store fields that the module's operations read: name:type, L a 64-bit integer, S text of the
// length given (any length when none is), D a date, C currency; fields besides ID and VERSION.
struct TFieldsCase {
    const char* Store;
    // A comma-separated list in the order of the store's field definitions. The order counts,
    // since the test compares by position and not by name.
    const char* Fields;
};

// The rows may stand in any order, because each store is looked up by name. Adjacent literals are
// joined by the compiler, so a break inside an entry does no harm: "ASSIGNCURYEAR1:" followed by
// "C," reads as one entry. The two grant stores differ in one field: PurposefulGrantAllBudget has
// no SEND_DATE at the end.
const TFieldsCase cFields[] = {
    {"KDD", "BUDGET_ID:L,CODE:S15,DESCRIPTION:S2000,PARENT_CODE:S15"},
    {"KDI", "BUDGET_ID:L,CODE:S15,DESCRIPTION:S2000,PARENT_CODE:S15"},
    {"KSD", "BUDGET_ID:L,CODE:S15,DESCRIPTION:S2000,PARENT_CODE:S15"},
    {"KSI", "BUDGET_ID:L,CODE:S15,DESCRIPTION:S2000,PARENT_CODE:S15"},
    {"KD", "BUDGET_ID:L,CODE:S100,DESCRIPTION:S2000,PARENT_CODE:S100"},
    {"KI", "BUDGET_ID:L,CODE:S100,DESCRIPTION:S2000,PARENT_CODE:S100,DIRECTION:L"},
    {"KDT", "BUDGET_ID:L,CODE:S15,DESCRIPTION:S1000,PARENT_CODE:S15,FINSOURCE_ID:L,IS_ACTIVE:L"},
    {"Receiver", "ORG_ID:L,CAPTION:S255,ISDEFAULT:L,BUDGET_ID:L,ORG_CAPTION:S255,ESTIMATE_ID:L,ISACTUAL:L"},
    {"AccBook",
     "CAPTION:S100,BUDGET_ID:L,ACCPLAN_ID:L,CURRENCY_ID:L,BEGDATE:D,ACCOUNT_EDITMASK:S100,NAME:S50"},
    {"AccAction",
     "BUDGET_ID:L,ACCBOOK_ID:L,BALANCEACC_ID:L,ACCOUNT_NUMBER:S35,BALANCE_TYPE:L,ANAL_KIND:L,ASSETKIND_ID:L,"
     "ASSET_ID:L,ACCTYPE_ID:L,OPEN_DATE:D,CLOSE_DATE:D,POSITION_ACCOUNT:L,PROFIT_ACCOUNT:L,LOSS_ACCOUNT:L,"
     "DESCRIPTION:S255,REST:C,DEBIT_RSV:C,CREDIT_RSV:C,DAY_DEBIT:C,DAY_CREDIT:C,DEBIT_ALL:C,CREDIT_ALL:C,"
     "ACCOUNT_VERSION:L"},
    {"Account",
     "BUDGET_ID:L,ACCBOOK_ID:L,BALANCEACC_ID:L,ACCOUNT_NUMBER:S35,BALANCE_TYPE:L,ANAL_KIND:L,ASSETKIND_ID:L,"
     "ASSET_ID:L,OPEN_DATE:D,CLOSE_DATE:D,DESCRIPTION:S255,ACCTYPE_ID:L"},
    {"BudgAccount", "BUDGET_ID:L,ORGACCOUNT_ID:L,ACCOUNT_ID:L"},
    {"Currency",
     "BUDGET_ID:L,ASSETKIND_ID:L,NAME:S50,EXCHANGE_RATE:C,EXCHANGE_DIVISOR:L,DESCRIPTION:S255,ISO_CODE:S10,"
     "IS_DEFAULT:L"},
    {"Asset", "BUDGET_ID:L,ASSETKIND_ID:L,NAME:S50,EXCHANGE_RATE:C,EXCHANGE_DIVISOR:L,DESCRIPTION:S255"},
    {"BankOper", "DESCRIPTION:S100"},
    {"Territory", "CAPTION:S100,PARENT_ID:L,OKATO:S11,IMNS_ID:L,CODE:S20,BUDGLEVEL_ID:L,OKTMO:S11"},
    {"Ppo", "PARENT_ID:L,CAPTION:S255,ACCESS_MODE:L,TERRITORY_ID:L"},
    {"PurposefulGrant",
     "CODE:S20,DESCRIPTION:S2000,CONTROLFK_FLAG:L,CHARGE_AMOUNT:C,DISTRIB_RSV_AMOUNT:C,DISTRIB_AMOUNT:C,"
     "OUT_RSV_AMOUNT:C,OUT_AMOUNT:C,FINANCE_AMOUNT:C,BUDGET_ID:L,PARENT_ID:L,ASSIGNCURYEAR:C,ASSIGNCURYEAR1:"
     "C,"
     "ASSIGNCURYEAR2:C,LIMSCURYEAR:C,LIMSCURYEAR1:C,LIMSCURYEAR2:C,KD_CODE:S100,BLOCK_FLAG:L,KDF_CODE:S15,"
     "PURPOSEFULGRANT_FSOURCE_ID:L,PAY_FORM:L,ORDER_FORM:L,COFINANCING:L,DISABLED_CHECKS:L,SEND_DATE:D"},
    {"PurposefulGrantAllBudget",
     "CODE:S20,DESCRIPTION:S2000,CONTROLFK_FLAG:L,CHARGE_AMOUNT:C,DISTRIB_RSV_AMOUNT:C,DISTRIB_AMOUNT:C,"
     "OUT_RSV_AMOUNT:C,OUT_AMOUNT:C,FINANCE_AMOUNT:C,BUDGET_ID:L,PARENT_ID:L,ASSIGNCURYEAR:C,ASSIGNCURYEAR1:"
     "C,"
     "ASSIGNCURYEAR2:C,LIMSCURYEAR:C,LIMSCURYEAR1:C,LIMSCURYEAR2:C,KD_CODE:S100,BLOCK_FLAG:L,KDF_CODE:S15,"
     "PURPOSEFULGRANT_FSOURCE_ID:L,PAY_FORM:L,ORDER_FORM:L,COFINANCING:L,DISABLED_CHECKS:L"},
    {"Purposefulgrant_ExpKBK", "BUDGET_ID:L,PURPOSEFULGRANT_ID:L,KCSR_CODE:S15,KVR_CODE:S15"},
    {"PayGround", "NAME:S2,DESCRIPTION:S255,IS_ACTUAL:L,PGTYPE:L"},
    {"PayType", "NAME:S2,DESCRIPTION:S255"},
    {"PermissionTypeAcc", "BUDGET_ID:L,KDT_CODE:S15,PERMISSION_TYPE_ID:L"},
    {"SpecNote", "DESCRIPTION:S255"},
    {"RoleGisGmp", "NAME:S255"},
    {"LiquidAccBudgetParam",
     "BUDGET_ID:L,CAPTION:S254,ANAL_KIND:L,CR_DIRECTION:L,START_DATE:D,END_DATE:D,KFSR_CODE:S,KCSR_CODE:S,"
     "KVR_CODE:S,KESR_CODE:S,KADMR_CODE:S,KDF_CODE:S,KDE_CODE:S,KDR_CODE:S,FSR_ID:S,PURPOSEFULGRANT_ID:S,"
     "KD_CODE:S,KDD_CODE:S,KADMD_CODE:S,KESD_CODE:S,FSD_ID:S,PURPOSEFULGRANTD_ID:S,KI_CODE:S,KDI_CODE:S,"
     "KESI_CODE:S,KADMI_CODE:S,FSI_ID:S,PURPOSEFULGRANTI_ID:S"},
};

// name:type of a field definition; a text's length only when Sized.
String FieldText(const ril::TNFieldDef& Def, bool Sized) {
    // Both integer kinds come out as L, so the table does not tell a plain integer from a 64-bit
    // one.
    switch (ril::NormalizeDataType(Def.DataType())) {
        case ril::ndtInteger:
        case ril::ndtLargeInt:
            return Def.Name() + ":L";
        case ril::ndtDateTime:
            return Def.Name() + ":D";
        case ril::ndtCurrency:
            return Def.Name() + ":C";
        case ril::ndtString:
            return Def.Name() + ":S" + (Sized ? rtl::IntToStr(Def.Size()) : String());
        default:
            // No entry in the table ends in a question mark, so a field of another type fails the
            // comparison and the message shows the field's name.
            return Def.Name() + ":?";
    }
}

// Turns each actual field definition into the notation of the table and compares text with text,
// so a failure prints the wanted and the found type side by side.
TEST_F(ClientDMTest, ResourceDeclaresTheFieldsTheOperationsRead) {
    for (const TFieldsCase& c : cFields) {
        SCOPED_TRACE(c.Store);
        const ril::TNDataStore* s = Named<ril::TNDataStore>(c.Store);
        ASSERT_NE(s, nullptr);
        rtl::TStringList expected;
        expected.SetCommaText(c.Fields);
        // The two extra fields are ID and VERSION, which hold positions 0 and 1. For KDD the list
        // has four entries, so six fields are required and entry 0, BUDGET_ID, is compared with
        // definition 2. The check must stop the test, as the loop indexes the definitions by the
        // length of the list.
        ASSERT_EQ(s->FieldCount(), expected.Count() + 2);
        for (Integer i = 0; i < expected.Count(); ++i) {
            const String& want = expected[i];
            // An entry that ends in ":S" gives no length, so the actual length is left out of the
            // text as well: "KFSR_CODE:S" accepts any length, while "CODE:S15" ends in "15" and
            // requires exactly 15. The size test comes first because subtracting 2 from a shorter
            // size would wrap round.
            const bool sized = !(want.size() > 2 && want.substr(want.size() - 2) == ":S");
            EXPECT_EQ(FieldText(s->FieldDefs()[i + 2], sized), want);
        }
    }
    // The five columns of a liquidity parameter after its budget are always fetched.
    for (const char* field : {"CAPTION", "ANAL_KIND", "CR_DIRECTION", "START_DATE", "END_DATE"})
        EXPECT_TRUE(DM->LiquidAccBudgetParam->FieldDefs().Find(field)->FetchRequired()) << field;
    // The counterpart of the loop above: a code column of the same store is not forced into a
    // fetch, which shows that the flag is set per field.
    EXPECT_FALSE(DM->LiquidAccBudgetParam->FieldDefs().Find("KFSR_CODE")->FetchRequired());
}

// ---- The default purposeful grant ----

TEST_F(ClientDMTest, DefaultGrantIsTheGrantWithCodeZeroOfTheBudget) {
    // Each row but the third closes off one wrong match: "01" and "00" must not count as the code
    // "0", whether by prefix or by numeric value, and row 2 has the right code but belongs to
    // another budget. The wanted row is neither first nor last among those of its budget.
    Grants()
        .AddRow(Grant(1, cBudget, "01"))
        .AddRow(Grant(2, cOtherBudget, "0"))
        .AddRow(Grant(3, cBudget, "0"))
        .AddRow(Grant(4, cBudget, "00"));
    EXPECT_EQ(DM->GetDefPurposefulGrant(cBudget), 3);
    EXPECT_EQ(DM->cds_PurposefulGrant_->FieldByName("ID")->AsLargeInt(), 3) << "the data set is moved to it";
    EXPECT_EQ(DM->GetDefPurposefulGrant(cOtherBudget), 2);
    // Two searches for different budgets have run by now. Both were answered from the rows already
    // held by the client, so the second budget cost no request.
    EXPECT_EQ(Server().FetchCount("PURPOSEFULGRANT"), 1) << "fetched once, when the data set first opened";
}

// The other budget does have a grant with code "0". The search must not fall back on it, and it
// must raise an error instead of returning 0 as the lookups further down do.
TEST_F(ClientDMTest, ABudgetWithoutDefaultGrantRaisesNamingTheBudget) {
    Grants().AddRow(Grant(1, cBudget, "01")).AddRow(Grant(2, cOtherBudget, "0"));
    try {
        DM->GetDefPurposefulGrant(cBudget);
        FAIL() << "no error";
    } catch (const rtl::Exception& e) {
        // Compares the whole text, including the budget's ID, so rewording the message in the
        // module breaks this test.
        EXPECT_EQ(e.Message(), "Нет Кода цели по умолчанию для бюджета ID=77");
    }
}

// ---- Life cycle ----

TEST_F(ClientDMTest, InitSetsTheBudgetAndTheYearOfTheStoresItNamesAndLeavesTheOthers) {
    // Loads the module once and then reads back, per provider, the parameters that the fake server
    // received. The check is thus made on what was sent, not on what the stores hold.
    Load();
    const std::set<String> currencyBudget = {"CURRENCY",
                                             "ASSET",
                                             "PN",
                                             "PAYNOTE",
                                             "FIXASS",
                                             "KDT",
                                             "KD",
                                             "KDD",
                                             "KI",
                                             "KDI",
                                             "KSD",
                                             "KSI",
                                             "ACCACTION",
                                             "ACCBOOK",
                                             "CARRYNAME",
                                             "ACCOUNT",
                                             "BUDGACCOUNT",
                                             "DIRECTIONTYPE",
                                             "PLANLIMREFERENCE",
                                             "CARRYKBK",
                                             "PERMISSION_TYPE_ACC",
                                             "PAYINDEX",
                                             "KBK_EXP_BUDGET",
                                             "KBK_INC_BUDGET",
                                             "KBK_SRC_BUDGET",
                                             "LIQUIDACCBUDGETPARAM"};
    const std::set<String> int64Budget = {"REPDATASRC", "UNIREPFORM", "UNIANREPFORMTEMPLATE", "STATESERVICE",
                                          "IBINC"};
    // Eight stores get the year, while ten declare FINYEAR; the two others must send it empty.
    const std::set<String> finYear = {
        "DIRECTION",    "ASSIGN_SOURCE", "PURPOSEFULGRANT", "PURPOSEFULGRANTDEFCODES",
        "SOURCE_INDOC", "SOURCE_SRCDOC", "FUNDSOURCE",      "RECEIVER"};
    ASSERT_EQ(currencyBudget.size(), 26u);
    Integer budgets = 0, years = 0;
    for (ril::TNDataStore* store : DM->Stores()) {
        const String provider = store->ProviderName();
        SCOPED_TRACE(provider);
        const std::map<String, String> params = FetchParams(provider);
        // One load means one fetch per store. A second fetch here would point to a parameter being
        // changed after the store had already been opened.
        ASSERT_EQ(Server().FetchCount(provider), 1);
        for (const auto& [name, value] : params) {
            // Stays empty for a parameter that is in neither group, so a value written to a store
            // by mistake is caught as well as one that was forgotten.
            String expected;
            if (name == "BUDGET_ID" && (currencyBudget.count(provider) || int64Budget.count(provider))) {
                expected = "77";
                ++budgets;
            } else if (name == "FINYEAR" && finYear.count(provider)) {
                expected = "2024";
                ++years;
            }
            EXPECT_EQ(value, expected) << name;
        }
    }
    // Guards against a loop that passes by checking too little: if a listed store did not declare
    // the parameter, no comparison would be made for it. The 31 are the 26 and 5 providers named
    // above; the other 18 of the 49 BUDGET_ID declarations are sent empty.
    EXPECT_EQ(budgets, 31);
    EXPECT_EQ(years, 8);
    // The currency setter writes a whole amount as the 64-bit setter does.
    EXPECT_EQ(DM->Currency->Params().ParamByName("BUDGET_ID").AsCurrency(), rtl::Currency(77));
}

// The budget goes through a currency value for part of the stores, which narrows the range of
// usable IDs. An ID that does not fit must end the load while the request list is still empty, so
// that no store is filled for a half-set budget.
TEST_F(ClientDMTest, ABudgetIdBeyondTheRangeOfAnAmountIsRefusedBeforeAnythingIsFetched) {
    ServeEveryStore();
    Sys->SetCurBudgetID(922337203685478);
    EXPECT_THROW(Manager.LoadModule(*DM), rtl::EOverflow);
    EXPECT_TRUE(Server().Fetches().empty());
    // A currency amount is a 64-bit integer counted in ten-thousandths. The largest,
    // 9223372036854775807, stands for 922337203685477.5807, so 922337203685477 still fits and the
    // next whole number does not. The load that follows also shows that the failed one left the
    // module able to load.
    Sys->SetCurBudgetID(922337203685477);  // the largest whole amount
    Load();
    EXPECT_EQ(FetchParams("KD").at("BUDGET_ID"), "922337203685477");
}

TEST_F(ClientDMTest, CacheLoadedRegistersItsCodeTypesInOrder) {
    ServeEveryStore();
    Server().Provider("KD").AddRow(
        {{"ID", "1"}, {"VERSION", "1"}, {"CODE", "101"}, {"DESCRIPTION", "Налог"}});
    TFakeCatalogue catalogue({"KI", "KDI", "KD", "KDT", "KDD", "KSD", "KSI"});
    // Declared after the catalogue on purpose: locals are destroyed in reverse order, so the scope
    // ends while the catalogue it points to still exists.
    const TCatalogueScope scope(&catalogue);
    Manager.LoadModule(*DM);
    // The order is part of what the module promises here; the next test depends on it to tell
    // which code types come before and after an error.
    EXPECT_EQ(catalogue.Asked, (std::vector<String>{"KI", "KDI", "KD", "KDT", "KDD", "KSD", "KSI"}));
    ASSERT_NE(mub2::FindCodeType("KD"), nullptr);
    // The description comes from the KD row served above, so the registered code type reads the
    // store that this load filled.
    EXPECT_EQ(mub2::GetCodeDescription("KD", "101"), "Налог");
    EXPECT_EQ(mub2::GetCodeLabel("KSI"), "ЛKSI");
}

// Registration is not all or nothing. It runs through the code types in order, and the first error
// leaves the load by exception: the type at fault is not registered and the later ones are never
// asked for.
TEST_F(ClientDMTest, ARegistryErrorEndsCacheLoadedWhereItHappens) {
    ServeEveryStore();
    // Two rows with the same CODE in one code table are what triggers the error. KDI is the second
    // type in the order, so the stop can be told apart from a failure at the very start.
    for (const char* id : {"1", "2"})
        Server().Provider("KDI").AddRow({{"ID", id}, {"VERSION", "1"}, {"CODE", "101"}});
    TFakeCatalogue catalogue({"KI", "KDI", "KD", "KDT", "KDD", "KSD", "KSI"});
    const TCatalogueScope scope(&catalogue);
    EXPECT_THROW(Manager.LoadModule(*DM), rtl::EAssertionFailed);
    EXPECT_EQ(catalogue.Asked, (std::vector<String>{"KI", "KDI"}));
    EXPECT_EQ(mub2::FindCodeType("KDI"), nullptr);
    EXPECT_EQ(mub2::FindCodeType("KD"), nullptr);
}

// The store of account actions is the exception to the client cache: its answers to the two cache
// questions are both true, and those for Account, used here as the ordinary case, are both false.
TEST_F(ClientDMTest, AccountActionsAreFetchedAgainAtEveryLoad) {
    EXPECT_TRUE(DM->NeedRefetchAccAction()) << "set at creation";
    EXPECT_TRUE(DM->NeedRefetch(DM->AccAction));
    EXPECT_TRUE(DM->StoreServerAlterVersion(DM->AccAction));
    EXPECT_FALSE(DM->NeedRefetch(DM->Account));
    EXPECT_FALSE(DM->StoreServerAlterVersion(DM->Account));
    Load();
    Load();
    Load();
    // Three loads give three fetches for the account actions and one for the accounts, whose rows
    // from the first load are kept.
    EXPECT_EQ(Server().FetchCount("ACCACTION"), 3);
    EXPECT_EQ(Server().FetchCount("ACCOUNT"), 1);
    EXPECT_TRUE(DM->NeedRefetchAccAction()) << "never cleared";
    // FORWARD is declared as a 64-bit header.
    Server().Provider("ACCACTION").SetHeader("FORWARD", "2");
    // The header arrives with an answer of the server, so a new fetch is needed before the changed
    // value can be read from the store.
    DM->AccAction->Refetch();
    EXPECT_EQ(DM->AccAction->GetHeaderValue("FORWARD").AsInt64(), 2);
}

// A settings store that refuses to write.
class TReadOnlySettings : public ril::TMemorySettingsStore {
public:
    void WriteValue(const String& Key, const String& Name, const String& Value) override {
        // Throws before the base class is called, so a refused write leaves the earlier value in
        // place. Reading is not affected, and a test can still look at what is stored.
        if (Refuse) throw rtl::Exception("Нет доступа к реестру");
        TMemorySettingsStore::WriteValue(Key, Name, Value);
    }
    // Off at first, so that the fixture can load the module and tests can prepare a stored date; a
    // test switches it on just before the write that has to fail.
    bool Refuse = false;
};

class ClientDMWorkDateTest : public ClientDMTest {
protected:
    void SetUp() override {
        // The order matters. The base fixture must be set up before the module is used, the memory
        // store is put in place before loading so that the settings are read and written there,
        // and the requests made by the load are cleared last so that tests count only their own.
        ClientDMTest::SetUp();
        ril::SetSettingsStore(Settings);
        Load();
        Server().ClearRequests();
    }
    // Reads the settings directly, not through the module, and keeps "no value" apart from a
    // value: nullopt means that no date was ever written.
    std::optional<String> Stored() {
        String text;
        if (!Settings->ReadValue(ril::RegRootKeyPath(), "PreviousWorkDate", text)) return std::nullopt;
        return text;
    }
    static rtl::TDateTime Day(const char* Text) { return ril::NStringToDateTime(Text); }

    std::shared_ptr<TReadOnlySettings> Settings = std::make_shared<TReadOnlySettings>();
};

// There is one place for a handler, and the last module created holds it. Freeing that module
// empties the place and does not give it back to the earlier module, although that one still
// exists.
TEST_F(ClientDMWorkDateTest, TheModuleIsTheSystemModulesWorkDateHandler) {
    EXPECT_TRUE(Sys->HasCurDateChangeHandler());
    Sys->SetCurDate(Day("2024-03-01"));
    EXPECT_EQ(Stored(), "2024-03-01");
    // A module made later takes the place of this one; a freed module leaves no handler behind.
    auto* second = vcl::Create<TClientDM>(vcl::Application);
    Sys->SetCurDate(Day("2024-03-02"));
    EXPECT_EQ(Stored(), "2024-03-02");
    second->Free();
    EXPECT_FALSE(Sys->HasCurDateChangeHandler());
    // The date changes in the system module, but nobody is there to store it, so the settings keep
    // the day before.
    Sys->SetCurDate(Day("2024-03-03"));
    EXPECT_EQ(Stored(), "2024-03-02");
}

// The account actions are fetched at once when their store is open and either the new date lies
// before the stored one or the last answer had a non-zero FORWARD. With 2024-03-05 stored, a
// change to 2024-03-04 fetches; from 2024-03-01 to 2024-03-05 it fetches only with a FORWARD such
// as 3. A stored date that is absent or unreadable does not count as later.
TEST_F(ClientDMWorkDateTest, AnEarlierWorkDateOrForwardOperationsFetchTheAccountActionsAtOnce) {
    struct TCase {
        const char* Name;
        const char* Stored;  // nullptr: none
        const char* NewDate;
        const char* Forward;  // nullptr: the answer has no FORWARD
        bool Active;
        bool Fetched;
    } cases[] = {
        {"first run, no stored date", nullptr, "2024-03-01", nullptr, true, false},
        {"a later date", "2024-03-01", "2024-03-05", nullptr, true, false},
        {"the same date", "2024-03-05", "2024-03-05", "0", true, false},
        {"an earlier date", "2024-03-05", "2024-03-04", nullptr, true, true},
        {"forward operations", "2024-03-01", "2024-03-05", "3", true, true},
        {"first run with forward operations", nullptr, "2024-03-05", "1", true, true},
        {"an unreadable stored date", "вчера", "2024-03-05", nullptr, true, false},
        {"an earlier date, the store not loaded", "2024-03-05", "2024-03-04", nullptr, false, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The previous case has left its new date in the settings, so it is removed first;
        // otherwise the first-run cases would start with a stored date.
        Settings->DeleteValue(ril::RegRootKeyPath(), "PreviousWorkDate");
        if (c.Stored) Settings->WriteValue(ril::RegRootKeyPath(), "PreviousWorkDate", c.Stored);
        ril::TNDataStore& actions = *DM->AccAction;
        Server().Provider("ACCACTION").SetHeader("FORWARD", c.Forward ? c.Forward : "");
        if (c.Active) {
            // Brings the FORWARD value of this case into the store, since the handler can only
            // judge by the answer received last.
            actions.Refetch();
        } else {
            actions.Close();
        }
        // Must come after the preparation, or the fetch made there would be counted as one caused
        // by the date change.
        Server().ClearRequests();
        // Calls the handler directly, so the decision rests on the stored date and not on the date
        // that the system module holds.
        DM->OnCurDateChange(0, Day(c.NewDate));
        EXPECT_EQ(Server().FetchCount("ACCACTION"), c.Fetched ? 1 : 0);
        EXPECT_EQ(actions.Active(), c.Active);
        // The new date is stored in each case, whether or not a fetch was made and even when the
        // store is closed. The next change is then compared with this one.
        EXPECT_EQ(Stored(), c.NewDate);
        EXPECT_TRUE(DM->NeedRefetchAccAction());
    }
}

// The system module sets its date before it calls the handler, so an error in the handler reaches
// the caller but does not undo the change. Afterwards the date in memory and the one in the
// settings differ.
TEST_F(ClientDMWorkDateTest, AFailedWriteOfTheWorkDatePassesToTheCaller) {
    Settings->Refuse = true;
    EXPECT_THROW(Sys->SetCurDate(Day("2024-03-01")), rtl::Exception);
    EXPECT_EQ(Sys->CurDate(), Day("2024-03-01")) << "the new date stays";
    EXPECT_EQ(Stored(), std::nullopt);
}

// ---- Receivers, accounts, currencies ----

class ClientDMLookupTest : public ClientDMTest {
protected:
    // Builds a receiver row from texts, as the fake server takes its values. The caption may be
    // left out by tests that only follow the IDs.
    static TRow Receiver(const char* Id, const char* Budget, const char* Org, const char* IsDefault,
                         const char* Caption = "") {
        return {{"ID", Id},      {"VERSION", "1"},         {"BUDGET_ID", Budget},
                {"ORG_ID", Org}, {"ISDEFAULT", IsDefault}, {"CAPTION", Caption}};
    }
};

// Payer 5 has no default, so its first row, 11, is taken. For payer 6 row 22 wins over the earlier
// 21, which is no default, and over the later 23. Payer 7 has a default receiver, but only in
// budget 78, and the current budget is 77, so the result is 0.
TEST_F(ClientDMLookupTest, TheReceiverOfAPayerInTheCurrentBudget) {
    Server()
        .Provider("RECEIVER")
        .AddRow(Receiver("11", "77", "5", "0"))
        .AddRow(Receiver("12", "77", "5", "0"))
        .AddRow(Receiver("21", "77", "6", "0"))
        .AddRow(Receiver("22", "77", "6", "1"))
        .AddRow(Receiver("23", "77", "6", "2"))
        .AddRow(Receiver("31", "78", "7", "1"))
        .AddRow(Receiver("32", "77", "8", ""))
        .AddRow(Receiver("33", "77", "8", "1"));
    struct TCase {
        const char* Name;
        Int64 Payer;
        Int64 Receiver;
    } cases[] = {
        {"none in the budget", 7, 0}, {"no default: the first", 5, 11},
        {"the first default", 6, 22}, {"an empty ISDEFAULT is no default", 8, 33},
        {"an unknown payer", 99, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(DM->GetReceiverFromPayer(c.Payer), c.Receiver);
        // The method switches the data set to this index and leaves it so; a caller that relies on
        // another order must set it again. The range, however, is lifted, and all 8 rows are
        // visible again even after a search that found nothing.
        EXPECT_EQ(DM->cds_Receiver_->IndexFields(), "BUDGET_ID;ORG_ID;ID");
        EXPECT_FALSE(DM->cds_Receiver_->RangeActive());
        EXPECT_EQ(DM->cds_Receiver_->RecordCount(), 8);
    }
}

// Unlike the search for a single receiver, this one ignores the current budget and puts the
// caller's index back. Its result is a comma-separated list of IDs.
TEST_F(ClientDMLookupTest, TheReceiversOfAPayerInEveryBudget) {
    Server()
        .Provider("RECEIVER")
        .AddRow(Receiver("31", "78", "5", "0"))
        .AddRow(Receiver("11", "77", "5", "0"))
        .AddRow(Receiver("21", "77", "6", "1"));
    DM->cds_Receiver_->Open();
    DM->cds_Receiver_->SetIndexFields("CAPTION");
    // Row 31 was served first, so the list does not follow the order of arrival. Row 11 comes
    // first both by ID and by budget.
    EXPECT_EQ(DM->GetReceiversFromPayer(5), "11,31");
    EXPECT_EQ(DM->GetReceiversFromPayer(6), "21");
    EXPECT_EQ(DM->GetReceiversFromPayer(7), "");
    EXPECT_EQ(DM->cds_Receiver_->IndexFields(), "CAPTION");
    EXPECT_FALSE(DM->cds_Receiver_->RangeActive());
}

// Follows the path from a receiver through its ORG_ID to the organisation, whose caption and
// description come from a second module. Receiver 12 breaks the path at the first step, and the
// unknown IDs have no row to start from.
TEST_F(ClientDMLookupTest, TheReceiverAndItsOrganisation) {
    auto* std = vcl::Create<sor::TStdDM>(vcl::Application);
    sor::StdDM = std;
    Server().Provider("ORG").AddRow(
        {{"ID", "5"}, {"VERSION", "1"}, {"CAPTION", "Школа № 1"}, {"DESCRIPTION", "МБОУ «Школа № 1»"}});
    std->cds_Org_->Open();  // as the cache manager opens it
    Server()
        .Provider("RECEIVER")
        .AddRow(Receiver("11", "77", "5", "0", "Получатель школы"))
        .AddRow(Receiver("12", "77", "", "0"));
    EXPECT_EQ(DM->GetReceiverOrg(11), 5);
    EXPECT_EQ(DM->GetReceiverCaption(11), "Получатель школы");
    EXPECT_EQ(DM->GetReceiverOrgCaption(11), "Школа № 1");
    EXPECT_EQ(DM->GetReceiverOrgDescription(11), "МБОУ «Школа № 1»");
    // The argument is the organisation's ID and the result is the receiver's, so 5 leads back to
    // receiver 11.
    EXPECT_EQ(DM->GetOrgByReceiver(5), 11);
    EXPECT_EQ(DM->GetReceiverOrg(12), 0) << "no organisation";
    EXPECT_EQ(DM->GetReceiverOrgCaption(12), "");
    // Zero and an ID without a row give the same neutral results, so callers cannot tell "not set"
    // from "not found" and need no check of their own before asking.
    for (const Int64 missing : {Int64(0), Int64(99)}) {
        EXPECT_EQ(DM->GetReceiverOrg(missing), 0);
        EXPECT_EQ(DM->GetReceiverCaption(missing), "");
        EXPECT_EQ(DM->GetReceiverOrgCaption(missing), "");
        EXPECT_EQ(DM->GetReceiverOrgDescription(missing), "");
    }
    EXPECT_EQ(DM->GetOrgByReceiver(99), 0);
}

// The result is 0 unless the binding is unambiguous, and the order of the rows has a say. A row
// met while the result is still 0 may set it, so 0 followed by 7 gives 7. A further row met after
// a non-zero result cancels it, so both 7 then 9 and 7 then 0 give 0.
TEST_F(ClientDMLookupTest, TheOrganisationAccountOfAnAccountingAccount) {
    struct TCase {
        const char* Name;
        std::vector<std::pair<const char*, const char*>> Bindings;  // ACCOUNT_ID, ORGACCOUNT_ID
        Int64 Result;
    } cases[] = {
        {"bound once", {{"1", "7"}, {"2", "8"}}, 7},
        {"bound twice", {{"1", "7"}, {"2", "8"}, {"1", "9"}}, 0},
        {"a zero binding before", {{"1", "0"}, {"1", "7"}}, 7},
        {"a zero binding after", {{"1", "7"}, {"1", "0"}}, 0},
        {"not bound", {{"2", "8"}}, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto& table = Server().Provider("BUDGACCOUNT");
        table.Clear();
        // Rising IDs keep the bindings in the order written in the case, which the two cases with
        // a zero binding depend on.
        Integer id = 0;
        for (const auto& [account, orgAccount] : c.Bindings)
            table.AddRow({{"ID", rtl::IntToStr(++id)},
                          {"VERSION", "1"},
                          {"ACCOUNT_ID", account},
                          {"ORGACCOUNT_ID", orgAccount}});
        // Once an earlier case has opened the data set, it still holds that case's rows and must
        // be read again after the table is replaced. In the first case it is not open yet, and
        // there is nothing to refresh.
        if (DM->cds_BudgetAccount->Active()) DM->cds_BudgetAccount->Refresh();
        EXPECT_EQ(DM->GetOrgAccountID(1), c.Result);
    }
}

// Row 1 is a default currency too and comes first, but belongs to budget 78; row 2 has the right
// budget but is not the default. Only row 3 meets both conditions.
TEST_F(ClientDMLookupTest, TheDefaultCurrencyOfTheCurrentBudget) {
    auto row = [](const char* Id, const char* Budget, const char* Name, const char* IsDefault) {
        return TRow{
            {"ID", Id}, {"VERSION", "1"}, {"BUDGET_ID", Budget}, {"NAME", Name}, {"IS_DEFAULT", IsDefault}};
    };
    Server()
        .Provider("CURRENCY")
        .AddRow(row("1", "78", "Рубль", "1"))
        .AddRow(row("2", "77", "Доллар США", "0"))
        .AddRow(row("3", "77", "Рубль", "1"));
    EXPECT_EQ(DM->GetDefaultCurrency(), 3);
    EXPECT_EQ(DM->GetDefaultCurrencyName(), "Рубль");
    // No currency row belongs to budget 79. The next call already answers for the new budget
    // without the module being loaded again, so the budget is read at each call and not
    // remembered.
    Sys->SetCurBudgetID(79);
    EXPECT_EQ(DM->GetDefaultCurrency(), 0);
    EXPECT_EQ(DM->GetDefaultCurrencyName(), "");
}

// Checks the simple lookups by ID, each with a value that is found and several with an ID that is
// not: numbers then come back as 0 and texts as empty. Nothing is loaded beforehand, so those that
// find a row see to it themselves that the data is there.
TEST_F(ClientDMLookupTest, AccountsAssetsTerritoriesAndBooks) {
    Server().Provider("ACCOUNT").AddRow({{"ID", "4"}, {"VERSION", "1"}, {"ACCOUNT_NUMBER", "40201810"}});
    Server().Provider("ASSET").AddRow({{"ID", "6"}, {"VERSION", "1"}, {"ASSETKIND_ID", "2"}});
    Server().Provider("BANKOPER").AddRow({{"ID", "8"}, {"VERSION", "1"}, {"DESCRIPTION", "Зачисление"}});
    Server()
        .Provider("TERRITORY")
        .AddRow({{"ID", "9"}, {"VERSION", "1"}, {"CAPTION", "Заречный"}, {"CODE", "53612"}});
    Server().Provider("PPO").AddRow(
        {{"ID", "3"}, {"VERSION", "1"}, {"CAPTION", "ППО района"}, {"ACCESS_MODE", "4"}});
    Server().Provider("ACCBOOK").AddRow({{"ID", "2"}, {"VERSION", "1"}, {"ACCOUNT_EDITMASK", "99999.999"}});
    EXPECT_EQ(DM->GetAccountNumber(4), "40201810");
    EXPECT_EQ(DM->GetAccountNumber(5), "");
    EXPECT_EQ(DM->GetAccountIdByNumber("40201810"), 4);
    EXPECT_EQ(DM->GetAccountIdByNumber("40201811"), 0);
    EXPECT_EQ(DM->GetAssetKind(6), 2);
    EXPECT_EQ(DM->GetAssetKind(7), 0);
    EXPECT_EQ(DM->GetBankOperDescription(8), "Зачисление");
    EXPECT_EQ(DM->GetTerritoryCaption(9), "Заречный");
    EXPECT_EQ(DM->GetTerritoryCode(Int64(9)), "53612");
    // The parameter takes a variant, so a Null from an empty field may be passed on directly. This
    // is also why the ID above is given an explicit 64-bit type.
    EXPECT_EQ(DM->GetTerritoryCode(rtl::Null()), "");
    EXPECT_EQ(DM->GetPpoCaption(3), "ППО района");
    EXPECT_EQ(DM->GetOrgAccessToPPO(3), 4);
    EXPECT_EQ(DM->GetOrgAccessToPPO(1), 0);
    // The one lookup here that does not open its store. The row is already on the server, yet the
    // mask is empty until the store is opened, so a caller must have loaded the books first.
    EXPECT_EQ(DM->GetBookAccountMask(2), "") << "the book store is not loaded";
    DM->AccBook->Open();
    EXPECT_EQ(DM->GetBookAccountMask(2), "99999.999");
    EXPECT_EQ(DM->GetBookAccountMask(3), "");
}

// The handler goes through three states: no organisation module, a module whose store is closed,
// and one whose store is open. Only the last may cause a request; a change must not load a store
// that nobody has used yet.
TEST_F(ClientDMLookupTest, AChangeBoundToTheHandlerRefreshesTheOrganisationAccounts) {
    DM->cds_AOrgAccount_DataStoreChange(nullptr);  // no organisation module: nothing
    auto* std = vcl::Create<sor::TStdDM>(vcl::Application);
    sor::StdDM = std;
    Server().Provider("ORGACCOUNT");
    DM->cds_AOrgAccount_DataStoreChange(nullptr);
    EXPECT_EQ(Server().FetchCount("ORGACCOUNT"), 0) << "not loaded: not fetched";
    std->OrgAccount->Open();
    DM->cds_AOrgAccount_DataStoreChange(nullptr);
    // One fetch comes from opening the store and the second from the handler.
    EXPECT_EQ(Server().FetchCount("ORGACCOUNT"), 2);
}

}  // namespace
