// Expense_DM: the cached reference data of the expense side of the budget.
//
// TExpenseDM holds the expense classifiers (KFSR, KCSR, KVR, KDF, KDE, KDR, KES, KADM), budgets,
// estimates, plan terms, line groups, the code-type catalogues, budget masks and the smaller
// catalogues of the expense documents. Its stores are fetched per budget by the cache manager and
// held in the client's cache; forms, frames and the other modules read them through the module's
// data sets. The stores, data sets and persistent fields come from the module's resource
// (resources/Expense_DM.res.cpp) and are published fields named after their components.
//
// Life cycle, as the cache manager drives it:
//   Init         before the fetch: BUDGET_ID := the manager's budget id on KFSR, KCSR, KVR, KDF, KDE,
//                KDR, KES, KADM, PlanTerm, LineGroup, CodeType, Indicator, IndustryCode,
//                IndustryCodeAll, GrantInvestment, GrantInvestmentAll, BudgetOrgAccount,
//                FhdPlanStruct, BudgetMask, TariffOnService and st_FundSource (21 stores);
//                SHOW_ALL := 1 on IndustryCodeAll and GrantInvestmentAll; FINYEAR of Estimate := the
//                system module's fiscal year. Estimate's BUDGET_ID and ORG_ID, ConAccSetup's
//                BUDGET_ID, DocTypeCode's GOODS_ID and FhdPlanStruct's filter parameters are left
//                to the operations that use those stores.
//   CacheLoaded  after the fetch: registers the expense code types and the budget-mask dictionary
//                (RegisterCodeTypes). The registry refuses a name twice, so a second CacheLoaded in
//                one process stops at the first code type with "Классификатор KFSR уже
//                зарегистрирован"; an error of the registry ends CacheLoaded where it happens.
//                Then the value lookuper of the line profile EXPENSE_LINE is built
//                (ExpenseLineLookuper; the profile module BudgetDM is loaded before), replacing one
//                an earlier CacheLoaded built.
//   destroy      DataModuleDestroy frees what CacheLoaded made, then runs the base's handler; the
//                registered code types stay in the registry until the package is unloaded.
//
// Besides its life cycle and code types (Expense_DM.cpp) the module answers questions about budgets
// and estimates (BudgetsAndEstimates.cpp), gives the plan terms of the current budget and the grid
// columns of a provider (PlanTermsAndColumns.cpp), and looks up classification attributes, accounts,
// default codes and clarification lists (ExpenseLookups.cpp).
//
// The module is the registry's code-type catalogue (ICodeTypeCatalogue): the rows of cds_CodeType_,
// one per code type of the current budget, read by exact NAME.
//
// ExpenseDM is the module the host created; nothing in the package sets it. A module freed while
// ExpenseDM names it resets ExpenseDM, so that no reader finds a freed module there.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "Mub2SorPack/core/BudgetCodeUtils.h"
#include "Mub2SorPack/core/PlanTermsAndColumns.h"
#include "rilpack/NDataSet.h"
#include "sorpack/StdCachedDM.h"
#include "sorpack/StdDM.h"
#include "vcl/DBFields.h"

namespace sor {
class TSysDM;
}
namespace vcl {
class TComboBox;
}
namespace ril {
class TInt64List;
}

namespace mub2 {

class TValueLookuper;

using rtl::Int64;
using rtl::Integer;
using rtl::String;

using TInt64Array = std::vector<Int64>;
// A question about a 64-bit identifier.
using TInt64Predicate = std::function<bool(Int64)>;

// One item of a clarification list: its text and its number.
struct TCrItem {
    String Name;
    Integer Num = 0;
    friend bool operator==(const TCrItem&, const TCrItem&) = default;
};

// The clarification lists of a get_cr_data answer (TExpenseDM::SetCrData).
struct TCrData {
    std::vector<TCrItem> AnalKinds;
    std::vector<TCrItem> Directions;
    Integer DefaultAnalKind = 0;
    Integer DefaultDirection = 0;
};

// Reads the answer text of get_cr_data: the root's DEFAULT_CR_ANALKIND and DEFAULT_CR_DIRECTION
// (integers; absent, empty or no integer: 0), every CR_ANALKIND and every CR_DIRECTION element below
// the root at any depth, in document order, with NAME (absent: empty) and NUM. An analytic kind's NUM
// that is no integer reads 0; a direction's NUM is converted as the runtime's variants convert text
// to an integer (a number with decimals rounded), and one that is absent, empty, no number or out of
// range raises rtl::EConvertError. An error answer raises ril::ENError, text that is no XML
// ril::ENError as ril::TServintf::ParseResult does.
TCrData ReadCrData(const String& Answer);

class TExpenseDM : public sor::TStdCachedDM, public ICodeTypeCatalogue {
public:
    explicit TExpenseDM(vcl::TComponent* AOwner);
    ~TExpenseDM() override;

    // ---- Stores ----
    ril::TNDataStore* KCSR = nullptr;
    ril::TNDataStore* KVR = nullptr;
    ril::TNDataStore* KDF = nullptr;
    ril::TNDataStore* KDE = nullptr;
    ril::TNDataStore* KDR = nullptr;
    ril::TNDataStore* Estimate = nullptr;
    ril::TNDataStore* ConGroup = nullptr;
    ril::TNDataStore* ConType = nullptr;
    ril::TNDataStore* FinType = nullptr;
    ril::TNDataStore* RepKind = nullptr;
    ril::TNDataStore* KFSR = nullptr;
    ril::TNDataStore* EstKind = nullptr;
    ril::TNDataStore* ExpBudget = nullptr;
    ril::TNDataStore* BudgLevel = nullptr;
    ril::TNDataStore* CodeType = nullptr;
    ril::TNDataStore* BudgCarry = nullptr;
    ril::TNDataStore* PlanTerm = nullptr;
    ril::TNDataStore* LineGroup = nullptr;
    ril::TNDataStore* SymbCash = nullptr;
    ril::TNDataStore* TermKind = nullptr;
    ril::TNDataStore* KES = nullptr;
    ril::TNDataStore* KADM = nullptr;
    ril::TNDataStore* ConAccSetup = nullptr;
    ril::TNDataStore* PlaceOrderMethod = nullptr;
    ril::TNDataStore* PrimaryDocType = nullptr;
    ril::TNDataStore* ConTypeRestriction = nullptr;
    ril::TNDataStore* CodeTypeAllBudget = nullptr;
    ril::TNDataStore* Indicator = nullptr;
    ril::TNDataStore* IndustryCode = nullptr;
    ril::TNDataStore* GrantInvestment = nullptr;
    ril::TNDataStore* BudgetOrgAccount = nullptr;
    ril::TNDataStore* FhdPlanStruct = nullptr;
    ril::TNDataStore* IndicatorGroup = nullptr;
    ril::TNDataStore* BudgetMask = nullptr;
    ril::TNDataStore* TariffOnService = nullptr;
    ril::TNDataStore* IndustryCodeAll = nullptr;
    ril::TNDataStore* DocTypeCode = nullptr;
    ril::TNDataStore* st_FundSource = nullptr;
    ril::TNDataStore* GrantInvestmentAll = nullptr;

    // ---- Data sets and their persistent fields ----
    // cds_OrgAccount shows the OrgAccount store of the organisation module (sor::StdDM, when it
    // exists as the module is made), not a store of this module.
    ril::TNDataSet* cds_PlanTerm_ = nullptr;
    vcl::TLargeintField* cds_PlanTerm_ID = nullptr;
    vcl::TLargeintField* cds_PlanTerm_VERSION = nullptr;
    vcl::TLargeintField* cds_PlanTerm_BUDGET_ID = nullptr;
    vcl::TLargeintField* cds_PlanTerm_TERM = nullptr;
    vcl::TDateTimeField* cds_PlanTerm_TERM_START = nullptr;
    vcl::TWideStringField* cds_PlanTerm_CAPTION = nullptr;
    vcl::TLargeintField* cds_PlanTerm_TERM_KIND = nullptr;
    vcl::TDateTimeField* cds_PlanTerm_TERM_END = nullptr;

    ril::TNDataSet* cds_Budget_ = nullptr;
    vcl::TLargeintField* cds_Budget_ID = nullptr;
    vcl::TLargeintField* cds_Budget_TERRITORY_ID = nullptr;
    vcl::TDateTimeField* cds_Budget_COMMIT_DATE = nullptr;
    vcl::TLargeintField* cds_Budget_ORG_ID = nullptr;
    vcl::TWideStringField* cds_Budget_CAPTION = nullptr;
    vcl::TLargeintField* cds_Budget_FINYEAR = nullptr;
    vcl::TLargeintField* cds_Budget_PARENT_ID = nullptr;
    vcl::TDateTimeField* cds_Budget_CURDATE = nullptr;
    vcl::TDateTimeField* cds_Budget_CLOSED_PERIOD = nullptr;
    vcl::TLargeintField* cds_Budget_MAINACC_ID = nullptr;
    vcl::TLargeintField* cds_Budget_REPBOOK_ID = nullptr;
    vcl::TLargeintField* cds_Budget_BUDGLEVEL_ID = nullptr;
    vcl::TLargeintField* cds_Budget_BUDGKIND = nullptr;
    vcl::TLargeintField* cds_Budget_MAINBOOK70N_ID = nullptr;
    vcl::TLargeintField* cds_Budget_BUDGBOOK70N_ID = nullptr;
    vcl::TLargeintField* cds_Budget_PAYORDERACC_ID = nullptr;
    vcl::TLargeintField* cds_Budget_CODE = nullptr;
    vcl::TLargeintField* cds_Budget_IS_CONSBUDGET = nullptr;
    vcl::TLargeintField* cds_Budget_COLONY_KIND = nullptr;
    vcl::TLargeintField* cds_Budget_PERIOD = nullptr;
    vcl::TLargeintField* cds_Budget_PLANKIND = nullptr;
    vcl::TLargeintField* cds_Budget_SPECIALFUNDSACC_ID = nullptr;
    vcl::TLargeintField* cds_Budget_SF_ACCOUNT_ID = nullptr;
    vcl::TLargeintField* cds_Budget_INPAYMENTACC_ID = nullptr;
    vcl::TLargeintField* cds_Budget_RECEIVERBOOK70N_ID = nullptr;
    vcl::TLargeintField* cds_Budget_PPO_ID = nullptr;
    vcl::TLargeintField* cds_Budget_DOMEN_ID = nullptr;
    vcl::TLargeintField* cds_Budget_ACCESS_MODE = nullptr;

    ril::TNDataSet* cds_FinType_ = nullptr;
    vcl::TLargeintField* cds_FinType_ID = nullptr;
    vcl::TLargeintField* cds_FinType_DOCUMENTS_FLAG = nullptr;
    vcl::TLargeintField* cds_FinType_TREASURY_FLAG = nullptr;
    vcl::TLargeintField* cds_FinType_ESTIMATES_FLAG = nullptr;
    vcl::TLargeintField* cds_FinType_VISIBLE_FLAG = nullptr;
    vcl::TWideStringField* cds_FinType_CAPTION = nullptr;

    ril::TNDataSet* cds_Estimate_ = nullptr;
    vcl::TLargeintField* cds_Estimate_ID = nullptr;
    vcl::TLargeintField* cds_Estimate_ESTKIND_ID = nullptr;
    vcl::TLargeintField* cds_Estimate_ORG_ID = nullptr;
    vcl::TLargeintField* cds_Estimate_PARENT_ID = nullptr;
    vcl::TWideStringField* cds_Estimate_CAPTION = nullptr;
    vcl::TLargeintField* cds_Estimate_ACCEPT_FLAG = nullptr;
    vcl::TLargeintField* cds_Estimate_ACTUAL_FLAG = nullptr;
    vcl::TLargeintField* cds_Estimate_TREASURY_FLAG = nullptr;
    vcl::TWideStringField* cds_Estimate_lkEstKindCaption = nullptr;
    vcl::TLargeintField* cds_Estimate_ACCESS_MODE = nullptr;
    vcl::TLargeintField* cds_Estimate_MSGSITE_ID = nullptr;
    vcl::TLargeintField* cds_Estimate_BUDGET_ID = nullptr;
    vcl::TLargeintField* cds_Estimate_READONLY = nullptr;
    vcl::TLargeintField* cds_Estimate_DEF_LINEGROUP_CODE = nullptr;
    vcl::TLargeintField* cds_Estimate_DEF_MEMGROUP_CODE = nullptr;
    vcl::TLargeintField* cds_Estimate_FINSOURCE_ID = nullptr;
    vcl::TLargeintField* cds_Estimate_ESTYPE = nullptr;
    vcl::TLargeintField* cds_Estimate_USE_FIN_FLAG = nullptr;
    vcl::TLargeintField* cds_Estimate_UPPER70N = nullptr;
    vcl::TLargeintField* cds_Estimate_PERSONAL_ACCOUNT_FLAG = nullptr;
    vcl::TLargeintField* cds_Estimate_BUDGET_TYPE = nullptr;
    vcl::TLargeintField* cds_Estimate_BRING_ASS_FLAG = nullptr;
    vcl::TLargeintField* cds_Estimate_BRING_LIM_FLAG = nullptr;
    vcl::TLargeintField* cds_Estimate_INTER_BUDG_TRANS_FLAG = nullptr;
    vcl::TLargeintField* cds_Estimate_DIRECT_APPR_POF_FLAG = nullptr;
    vcl::TLargeintField* cds_Estimate_FACE_ACC = nullptr;

    ril::TNDataSet* cds_EstKind_ = nullptr;
    vcl::TLargeintField* cds_EstKind_ID = nullptr;
    vcl::TWideStringField* cds_EstKind_CAPTION = nullptr;
    vcl::TLargeintField* cds_EstKind_FINSOURCE_ID = nullptr;

    ril::TNDataSet* LineGroup_cds = nullptr;
    vcl::TLargeintField* LineGroup_cdsID = nullptr;
    vcl::TLargeintField* LineGroup_cdsBUDGET_ID = nullptr;
    vcl::TLargeintField* LineGroup_cdsCODE = nullptr;
    vcl::TWideStringField* LineGroup_cdsCAPTION = nullptr;

    ril::TNDataSet* cds_CodeType_ = nullptr;
    vcl::TLargeintField* cds_CodeType_ID = nullptr;
    vcl::TLargeintField* cds_CodeType_VERSION = nullptr;
    vcl::TWideStringField* cds_CodeType_NAME = nullptr;
    vcl::TWideStringField* cds_CodeType_CAPTION = nullptr;
    vcl::TWideStringField* cds_CodeType_TREE_MASK = nullptr;
    vcl::TWideStringField* cds_CodeType_CODE_LABEL = nullptr;
    vcl::TLargeintField* cds_CodeType_IS_COMMON = nullptr;
    vcl::TLargeintField* cds_CodeType_BUDGET_ID = nullptr;

    ril::TNDataSet* cds_SymbCash_ = nullptr;
    vcl::TLargeintField* cds_SymbCash_ID = nullptr;
    vcl::TWideStringField* cds_SymbCash_DESCRIPTION = nullptr;

    ril::TNDataSet* cds_BudgCarry_ = nullptr;
    vcl::TLargeintField* cds_BudgCarry_VERSION = nullptr;
    vcl::TWideStringField* cds_BudgCarry_CAPTION = nullptr;
    vcl::TLargeintField* cds_BudgCarry_ID = nullptr;
    vcl::TLargeintField* cds_BudgCarry_PLANTERMKIND_ID = nullptr;

    ril::TNDataSet* cds_TermKind_ = nullptr;
    vcl::TLargeintField* cds_TermKind_ID = nullptr;
    vcl::TLargeintField* cds_TermKind_VERSION = nullptr;
    vcl::TWideStringField* cds_TermKind_CAPTION = nullptr;

    ril::TNDataSet* cds_Congroup_ = nullptr;
    vcl::TLargeintField* cds_Congroup_ID = nullptr;
    vcl::TLargeintField* cds_Congroup_VERSION = nullptr;
    vcl::TWideStringField* cds_Congroup_CODE = nullptr;
    vcl::TWideStringField* cds_Congroup_CAPTION = nullptr;
    vcl::TWideStringField* cds_Congroup_DESCRIPTION = nullptr;

    ril::TNDataSet* cds_BudgLevel_ = nullptr;
    vcl::TLargeintField* cds_BudgLevel_ID = nullptr;
    vcl::TLargeintField* cds_BudgLevel_VERSION = nullptr;
    vcl::TWideStringField* cds_BudgLevel_CAPTION = nullptr;
    vcl::TWideStringField* cds_BudgLevel_CODE = nullptr;
    vcl::TLargeintField* cds_BudgLevel_BUDGTYPE = nullptr;
    vcl::TWideStringField* cds_BudgLevel_PPO_CODE = nullptr;

    ril::TNDataSet* cds_OrgAccount = nullptr;
    vcl::TLargeintField* cds_OrgAccountID = nullptr;
    vcl::TLargeintField* cds_OrgAccountVERSION = nullptr;
    vcl::TLargeintField* cds_OrgAccountBUDGET_FLAG = nullptr;
    vcl::TLargeintField* cds_OrgAccountHAS_PERMISSION = nullptr;
    vcl::TLargeintField* cds_OrgAccountORGACCTYPE_ID = nullptr;

    ril::TNDataSet* cds_PrimaryDocType_ = nullptr;
    vcl::TLargeintField* cds_PrimaryDocType_ID = nullptr;
    vcl::TLargeintField* cds_PrimaryDocType_VERSION = nullptr;
    vcl::TWideStringField* cds_PrimaryDocType_CAPTION = nullptr;
    vcl::TWideStringField* cds_PrimaryDocType_DESCRIPTION = nullptr;

    ril::TNDataSet* cds_KES = nullptr;
    vcl::TLargeintField* cds_KESID = nullptr;
    vcl::TLargeintField* cds_KESBUDGET_ID = nullptr;
    vcl::TWideStringField* cds_KESCODE = nullptr;
    vcl::TLargeintField* cds_KESVERSION = nullptr;
    vcl::TLargeintField* cds_KESANAL_KIND = nullptr;
    vcl::TLargeintField* cds_KESDIRECTION = nullptr;
    vcl::TWideStringField* cds_KESDESCRIPTION = nullptr;
    vcl::TWideStringField* cds_KESPARENT_CODE = nullptr;
    vcl::TWideStringField* cds_KESCAPTION = nullptr;

    ril::TNDataSet* cds_KDE = nullptr;
    vcl::TLargeintField* cds_KDEID = nullptr;
    vcl::TLargeintField* cds_KDEBUDGET_ID = nullptr;
    vcl::TWideStringField* cds_KDECODE = nullptr;
    vcl::TLargeintField* cds_KDEVERSION = nullptr;
    vcl::TWideStringField* cds_KDEDESCRIPTION = nullptr;
    vcl::TWideStringField* cds_KDEPARENT_CODE = nullptr;

    ril::TNDataSet* cds_ConType_ = nullptr;
    vcl::TLargeintField* cds_ConType_ID = nullptr;
    vcl::TLargeintField* cds_ConType_VERSION = nullptr;
    vcl::TWideStringField* cds_ConType_CAPTION = nullptr;
    vcl::TWideStringField* cds_ConType_DESCRIPTION = nullptr;
    vcl::TLargeintField* cds_ConType_ISCONTRACT = nullptr;

    ril::TNDataSet* cds_Indicator_ = nullptr;
    vcl::TLargeintField* LargeintField1 = nullptr;
    vcl::TLargeintField* LargeintField2 = nullptr;
    vcl::TLargeintField* LargeintField3 = nullptr;
    vcl::TWideStringField* StringField1 = nullptr;
    vcl::TLargeintField* cds_Indicator_INDICATORGROUP_ID = nullptr;
    vcl::TWideStringField* cds_Indicator_INDICATORGROUP_CAPTION = nullptr;

    ril::TNDataSet* cds_IndustryCode_ = nullptr;
    vcl::TLargeintField* cds_IndustryCode_ID = nullptr;
    vcl::TLargeintField* cds_IndustryCode_VERSION = nullptr;
    vcl::TLargeintField* cds_IndustryCode_BUDGET_ID = nullptr;
    vcl::TWideStringField* cds_IndustryCode_CAPTION = nullptr;
    vcl::TLargeintField* cds_IndustryCode_PARENT_ID = nullptr;
    vcl::TWideStringField* cds_IndustryCode_CODE = nullptr;
    vcl::TLargeintField* cds_IndustryCode_ORG_ID = nullptr;

    ril::TNDataSet* cds_GrantInvestment_ = nullptr;
    vcl::TLargeintField* cds_GrantInvestment_ID = nullptr;
    vcl::TLargeintField* cds_GrantInvestment_VERSION = nullptr;
    vcl::TLargeintField* cds_GrantInvestment_BUDGET_ID = nullptr;
    vcl::TWideStringField* cds_GrantInvestment_CAPTION = nullptr;
    vcl::TWideStringField* cds_GrantInvestment_CODE = nullptr;
    vcl::TLargeintField* cds_GrantInvestment_ORG_ID = nullptr;
    vcl::TLargeintField* cds_GrantInvestment_FTYPE = nullptr;
    vcl::TLargeintField* cds_GrantInvestment_PL_FAIP_OBJ_ID = nullptr;

    ril::TNDataSet* cds_BudgetOrgAccount_ = nullptr;
    vcl::TLargeintField* cds_BudgetOrgAccount_ID = nullptr;
    vcl::TLargeintField* cds_BudgetOrgAccount_BUDGETORGACCOUNTTYPE_ID = nullptr;
    vcl::TLargeintField* cds_BudgetOrgAccount_ORGACCOUNT_ID = nullptr;
    vcl::TLargeintField* cds_BudgetOrgAccount_UNCLASSIFIED_ID = nullptr;

    ril::TNDataSet* cds_FhdPlanStruct_ = nullptr;
    vcl::TLargeintField* cds_FhdPlanStruct_ID = nullptr;
    vcl::TLargeintField* cds_FhdPlanStruct_VERSION = nullptr;
    vcl::TLargeintField* cds_FhdPlanStruct_ORG_ID = nullptr;
    vcl::TLargeintField* cds_FhdPlanStruct_FTYPE = nullptr;
    vcl::TWideStringField* cds_FhdPlanStruct_STRUCT_NAME = nullptr;

    ril::TNDataSet* cds_KCSR = nullptr;
    vcl::TLargeintField* cds_KCSRID = nullptr;
    vcl::TLargeintField* cds_KCSRBUDGET_ID = nullptr;
    vcl::TWideStringField* cds_KCSRCODE = nullptr;
    vcl::TLargeintField* cds_KCSRVERSION = nullptr;
    vcl::TWideStringField* cds_KCSRDESCRIPTION = nullptr;
    vcl::TWideStringField* cds_KCSRPARENT_CODE = nullptr;
    vcl::TWideStringField* cds_KCSRCAPTION = nullptr;
    vcl::TLargeintField* cds_KCSRPROGRAM_EXPENSES = nullptr;

    ril::TNDataSet* cds_KADM = nullptr;
    vcl::TLargeintField* cds_KADMID = nullptr;
    vcl::TLargeintField* cds_KADMBUDGET_ID = nullptr;
    vcl::TWideStringField* cds_KADMCODE = nullptr;
    vcl::TLargeintField* cds_KADMVERSION = nullptr;
    vcl::TWideStringField* cds_KADMDESCRIPTION = nullptr;
    vcl::TWideStringField* cds_KADMPARENT_CODE = nullptr;
    vcl::TWideStringField* cds_KADMCAPTION = nullptr;

    ril::TNDataSet* cds_KFSR = nullptr;
    vcl::TLargeintField* cds_KFSRID = nullptr;
    vcl::TLargeintField* cds_KFSRBUDGET_ID = nullptr;
    vcl::TWideStringField* cds_KFSRCODE = nullptr;
    vcl::TLargeintField* cds_KFSRVERSION = nullptr;
    vcl::TWideStringField* cds_KFSRDESCRIPTION = nullptr;
    vcl::TWideStringField* cds_KFSRPARENT_CODE = nullptr;
    vcl::TWideStringField* cds_KFSRCAPTION = nullptr;

    ril::TNDataSet* cds_KVR = nullptr;
    vcl::TLargeintField* cds_KVRID = nullptr;
    vcl::TLargeintField* cds_KVRBUDGET_ID = nullptr;
    vcl::TWideStringField* cds_KVRCODE = nullptr;
    vcl::TLargeintField* cds_KVRVERSION = nullptr;
    vcl::TWideStringField* cds_KVRDESCRIPTION = nullptr;
    vcl::TWideStringField* cds_KVRPARENT_CODE = nullptr;
    vcl::TWideStringField* cds_KVRCAPTION = nullptr;

    ril::TNDataSet* cds_IndicatorGroup_ = nullptr;
    vcl::TLargeintField* cds_IndicatorGroup_ID = nullptr;
    vcl::TLargeintField* cds_IndicatorGroup_VERSION = nullptr;
    vcl::TWideStringField* cds_IndicatorGroup_CAPTION = nullptr;

    ril::TNDataSet* cds_BudgetMask_ = nullptr;
    vcl::TLargeintField* LargeintField11 = nullptr;
    vcl::TLargeintField* LargeintField12 = nullptr;
    vcl::TLargeintField* LargeintField14 = nullptr;
    vcl::TWideStringField* cds_BudgetMask_NAME = nullptr;
    vcl::TWideStringField* cds_BudgetMask_DICTIONARY = nullptr;

    ril::TNDataSet* cds_DocTypeCode_ = nullptr;
    vcl::TLargeintField* cds_DocTypeCode_ID = nullptr;
    vcl::TLargeintField* cds_DocTypeCode_VERSION = nullptr;
    vcl::TWideStringField* cds_DocTypeCode_CODE = nullptr;
    vcl::TWideStringField* cds_DocTypeCode_CAPTION = nullptr;

    ril::TNDataSet* cds_TariffOnService = nullptr;
    vcl::TLargeintField* cds_TariffOnServiceID = nullptr;
    vcl::TLargeintField* cds_TariffOnServiceVERSION = nullptr;
    vcl::TLargeintField* cds_TariffOnServiceBUDGET_ID = nullptr;
    vcl::TLargeintField* cds_TariffOnServiceORG_ID = nullptr;
    vcl::TLargeintField* cds_TariffOnServiceMANAGER_ID = nullptr;
    vcl::TWideStringField* cds_TariffOnServiceORG_CAPTION = nullptr;
    vcl::TWideStringField* cds_TariffOnServiceMANAGER_CAPTION = nullptr;
    vcl::TLargeintField* cds_TariffOnServiceSTATESERVICE_ID = nullptr;
    vcl::TWideStringField* cds_TariffOnServiceSTATESERVICE_CODE = nullptr;
    vcl::TBCDField* cds_TariffOnServiceTARIFF = nullptr;
    vcl::TWideStringField* cds_TariffOnServiceKESR_CODE = nullptr;
    vcl::TLargeintField* cds_TariffOnServiceINDUSTRYCODE_ID = nullptr;
    vcl::TLargeintField* cds_TariffOnServiceFSR_ID = nullptr;
    vcl::TLargeintField* cds_TariffOnServiceGRANTINVESTMENT_ID = nullptr;
    vcl::TWideStringField* cds_TariffOnServiceSTATESERVICE_NAME = nullptr;
    vcl::TLargeintField* cds_TariffOnServiceAVAILABLE = nullptr;

    ril::TNDataSet* cds_IndustryCodeAll_ = nullptr;
    vcl::TLargeintField* cds_IndustryCodeAll_ID = nullptr;
    vcl::TLargeintField* cds_IndustryCodeAll_VERSION = nullptr;
    vcl::TLargeintField* cds_IndustryCodeAll_BUDGET_ID = nullptr;
    vcl::TWideStringField* cds_IndustryCodeAll_CAPTION = nullptr;
    vcl::TLargeintField* cds_IndustryCodeAll_PARENT_ID = nullptr;
    vcl::TWideStringField* cds_IndustryCodeAll_CODE = nullptr;
    vcl::TLargeintField* cds_IndustryCodeAll_ORG_ID = nullptr;

    ril::TNDataSet* cds_fundsource = nullptr;
    vcl::TLargeintField* cds_fundsourceID = nullptr;
    vcl::TLargeintField* cds_fundsourceVERSION = nullptr;
    vcl::TLargeintField* cds_fundsourceBUDGET_ID = nullptr;
    vcl::TWideStringField* cds_fundsourceCAPTION = nullptr;
    vcl::TWideStringField* cds_fundsourceCODE = nullptr;
    vcl::TLargeintField* cds_fundsourcePERMISSION_TYPE_ID = nullptr;

    ril::TNDataSet* cds_GrantInvestmentAll_ = nullptr;
    vcl::TLargeintField* cds_GrantInvestmentAll_ID = nullptr;
    vcl::TLargeintField* cds_GrantInvestmentAll_VERSION = nullptr;
    vcl::TLargeintField* cds_GrantInvestmentAll_BUDGET_ID = nullptr;
    vcl::TWideStringField* cds_GrantInvestmentAll_CAPTION = nullptr;
    vcl::TWideStringField* cds_GrantInvestmentAll_CODE = nullptr;
    vcl::TLargeintField* cds_GrantInvestmentAll_ORG_ID = nullptr;
    vcl::TLargeintField* cds_GrantInvestmentAll_FTYPE = nullptr;
    vcl::TLargeintField* cds_GrantInvestmentAll_PL_FAIP_OBJ_ID = nullptr;

    // ---- Life cycle ----
    void Init(sor::TCacheManager& Manager) override;
    void CacheLoaded(sor::TCacheManager& Manager) override;
    // Bound to the module's destruction.
    void DataModuleDestroy(rtl::TObject* Sender) override;

    // ---- Code types ----
    // Registers KFSR, KCSR, KVR, KDF, KDE, KDR, KES and KADM (codes unique), GRANTINVESTMENT,
    // FUNDSOURCE and INDUSTRYCODE (codes not checked), in this order, then the budget masks.
    void RegisterCodeTypes();
    // The store of a code type, the name upper-cased: this module's store of the same name for the
    // eight expense classifiers, GrantInvestment for GRANTINVESTMENT, st_FundSource for
    // FUNDSOURCE; for any other name the store the cache manager finds under it. nullptr when none.
    ril::TNDataStore* getCodeTypeDataStore(const String& Name);
    // False only for "GRANTINVESTMENT" written exactly so.
    bool needCheckUnique(const String& Name);
    // Registers the code type again from its store (getCodeTypeDataStore), the uniqueness check
    // as needCheckUnique says (CheckUnique takes no part); nothing when there is no store.
    void RefreshCodeType(const String& aCodeType, bool CheckUnique);
    // TREE_MASK of the first CodeTypeAllBudget row (the code types of every budget), in row order,
    // whose BUDGET_ID is BudgetID and whose NAME is the name exactly, after KADMR/KADMI/KADMD are
    // read as KADM and KESR/KESI/KESD as KES; empty when none.
    String GetBudgetMask(Int64 BudgetID, const String& CodeTypeName);
    // DESCRIPTION of the row of the code type's store whose CODE is aCode (through its index on
    // CODE, by a scan of its rows when it has none); empty when there is no store, no such row, or
    // the store has no CODE or no DESCRIPTION field.
    String getCodeDescription(const String& aCodeType, const String& aCode);
    // CODE_LABEL of the catalogue row named CodeName exactly, KADMR read as KADM and KESR as KES
    // (no other alias); empty when none.
    String getCodeLabel(const String& CodeName);
    // TREE_MASK of the catalogue row named CodeName exactly (no aliases); empty when none.
    String getCodetypeMask(const String& CodeName) override;

    // PERIOD of the cds_Budget_ row whose ID is AId, without moving the data set; -1 when there is
    // no such row or the field is empty.
    Integer GetBudgetPeriod(Int64 AId);

    // ---- Budgets and estimates (BudgetsAndEstimates.cpp) ----
    // Budgets are the rows of cds_Budget_ (store ExpBudget), estimates those of cds_Estimate_ (store
    // Estimate), cached for every budget of the fiscal year: what concerns the current budget (the
    // system module's) restricts them by BUDGET_ID. Kind 3 (ESTKIND_ID) is the financial body's
    // estimate; an estimate whose parent is of kind 3 is a main administrator's. Getters look the row
    // up by ID without moving the data set, unless they say they locate it; a missing row or an empty
    // field (or text that is no number) answers the default given.

    // CAPTION; empty.
    String GetBudgetCaption(Int64 AId);
    // ACCESS_MODE; 0.
    Int64 GetBudgetAccessMode(Int64 AId);
    // PLANKIND; rtl::EConvertError when the budget or its PLANKIND is missing.
    Integer GetBudgetPlanKind(Int64 AId);
    // PARENT_ID; -1.
    Int64 GetBudgetParent(Int64 AId);
    // FINYEAR; -1.
    Integer GetBudgetFinYear(Int64 AId);
    // PPO_ID; -1.
    Integer GetBudgetPpo(Int64 AId);
    // CAPTION of the contract type (cds_ConType_); empty.
    String GetConTypeCaption(Int64 AId);
    // Fields of the estimate: BUDGET_ID -1, CAPTION empty, ESTKIND_ID as decimal text (empty),
    // ORG_ID -1, PARENT_ID -1, DEF_LINEGROUP_CODE -1, DEF_MEMGROUP_CODE -1, FACE_ACC -1,
    // BUDGET_TYPE 0.
    Int64 GetEstimateBudget(Int64 AId);
    String GetEstimateCaption(Int64 AId);
    String GetEstimateKind(Int64 AId);
    Int64 GetEstimateOrg(Int64 estimate_ID);
    Int64 GetEstimateParent(Int64 AId);
    Int64 GetEstimateDefLineGroupCode(Int64 AId);
    Int64 GetEstimateDefMemGroupCode(Int64 AId);
    Int64 GetEstimateFaceAcc(Int64 estimate_ID);
    Integer GetBudgetType(Int64 aEstimateID);
    // USE_FIN_FLAG is 1; PERSONAL_ACCOUNT_FLAG, BRING_ASS_FLAG, BRING_LIM_FLAG, INTER_BUDG_TRANS_FLAG
    // are "1". False when missing.
    bool GetUseFinFlag(Int64 aEstimateID);
    bool IsEstimateRecipientsWOPersonalAccounts(Int64 EstimateID);
    bool IsEstimateHasAssFlag(Int64 EstimateID);
    bool IsEstimateHasLimFlag(Int64 EstimateID);
    bool IsEstimateInterBudgTrans(Int64 EstimateID);
    // FINSOURCE_ID and FACE_ACC of the estimate, located (cds_Estimate_ moves to it); 0 when missing.
    Int64 GetFinSource(Int64 Estimate_ID);
    Int64 GetFaceAcc(Int64 Estimate_ID);
    // ORG_ID of the budget, through the ExpBudget store's index on ID; -1.
    Int64 GetFOOrgID(Int64 BudgetID);

    // The budget that corresponds to the current one for the organisation's PPO (MUB2StdDM's
    // cds_Org_): among the fiscal year's budgets of that PPO, the other one when they are exactly the
    // current budget and one other; 0 otherwise (also for a Null OrgId or an organisation without a
    // PPO). cds_Budget_ is left ordered by FINYEAR, PPO_ID and ID, without range.
    Int64 GetCorrespBudget(const Variant& OrgId);
    // The IDs of the financial body's actual estimates of the budget (kind 3, ACTUAL_FLAG 1, of the
    // budget's organisation), ascending; none when the budget or its organisation is missing.
    TInt64Array GetEstimateFO(Int64 BudgetID);
    // Some estimate has AId as its parent.
    bool IsEstimateHasChildren(Int64 AId);
    // The only recipient of the estimate as the server gives it (EXPBUDGETTREE get_children,
    // GET_CATEGORY RECIPIENT_ID): the VALUE of the answer's only child element; -1 when the answer
    // has none or more than one. A VALUE that is no integer raises rtl::EConvertError; server errors
    // pass on.
    Int64 GetEstimateRecipientIfOne(Int64 estimate_id);
    // The organisation's estimates in the current budget: the highest ID, 0 when none.
    Int64 GetOrgEstimate(Int64 Org_ID);
    // The lowest ID of the organisation's estimates of kind EstKindID in the current budget; -1.
    Int64 GetOrgEstimate(Int64 Org_ID, Integer EstKindID);
    // The IDs of the organisation's estimates in the current budget, ascending, as comma text.
    String GetOrgEstimateList(Int64 Org_ID);
    // The comma text EstimateList followed by the current budget's estimates whose parent is in the
    // list, taken in one walk in ascending ID order (so a descendant with a lower ID than the
    // ancestor it is reached through is not found).
    String GetEstimateDownsList(const String& EstimateList);
    // The account (StdDM's cds_OrgAccount_) and the estimate (cds_Estimate_) are located by ID and
    // belong to one organisation; False when either is missing. Both cursors stay on the rows found.
    bool IsOrgAccountBelongsToEstimate(Int64 OrgAccount_ID, Int64 Estimate_ID);
    // The kind IDs of the EstKind store, in store order, that are in the comma text id (with_out
    // False) or not (with_out True), as comma text.
    String getEstKindList(const String& id, bool with_out);
    // The estimate's parent is of kind 3.
    bool IsGRBS(Int64 Estimate_id);
    // The main administrator's estimate above the estimate, in the current budget: the first one
    // reached from it, parent by parent, for which IsGRBS holds; -1 when the estimate is itself one,
    // when the chain ends without one, or when it comes back to an estimate it has passed.
    Int64 GetGRBS(Int64 Estimate_id);
    // The first ancestor of the estimate whose kind is not 3 and whose USE_FIN_FLAG is 1; -1 when
    // there is none (the chain ends, or comes back to an estimate it has passed).
    Int64 GetFinRouteEstimateParent(Int64 aEstimate);
    // The next estimate of a financing route climbing from RootEstimate. BackRouteStore holds the
    // route's lines so far (LINE_NUMBER from 1, ESTIMATE_ID). Empty: ANewEstimate_ID := the root's
    // GetFinRouteEstimateParent, True (also for -1). Otherwise from the line numbered as the store
    // has rows (none: False, ANewEstimate_ID unchanged): its estimate is located and ANewEstimate_ID
    // := its GetFinRouteEstimateParent (-1 for an estimate not cached); True when above 0.
    bool GetNextFinRouteEstimate(Int64& ANewEstimate_ID, ril::TNDataStore* BackRouteStore,
                                 Int64 RootEstimate);
    // BUDGKIND of the budget, located (cds_Budget_ moves to it), is 1; rtl::Exception "Budget (id=N)
    // not found." when it is not cached.
    bool IsPlanningBudget(Int64 aBudget_ID);
    bool IsCurrBudgPlanning();
    // The current budget's period (BudgetDM) is 1; AId takes no part.
    bool IsBudgetOneYear(Int64 AId);
    // The system parameter "budget.year_lim_period" as an integer; 0 when unset or no number.
    Integer GetSysYearLimPeriod();
    // The organisation module's (MUB2StdDM) cash-plan period of "cashplan.expense.period" is "1".
    bool ExpCashPlanByQuarter();
    // The contract group's CODE, formatted by the contract-group mask, a blank and its CAPTION
    // (located: cds_Congroup_ moves to it); "<Не найдено в справочнике>" when there is none.
    String GetCongroupCaption(Int64 aCongroupID);

    // ---- Plan terms and provider columns (PlanTermsAndColumns.cpp) ----
    // The plan terms of the loaded PlanTerm rows in the order TERM_KIND, TERM_START, TERM (all kinds,
    // or those of TermKindID); a one-year budget (period 1) keeps only term 1 of kind 1. The data set
    // cds_PlanTerm_ is left ordered so, its cursor past the last row.
    TTerms GetTerms();
    TTerms GetTerms(Integer TermKindID);
    // The per-term column templates of the provider, from the column XML of the system parameter
    // that the provider's parameters name (BUDGTERMCOL, WOSPENDINGCOL, TERMCOL, ACCTERMCOL at any
    // depth, in this order, each in document order). TERM_KIND that is no integer raises
    // rtl::EConvertError.
    TTermColumns GetTermColumns(const String& AProviderName);
    // The fixed grid columns of the provider from the same XML (ACCCOL, BUDGRESTCOL, COL below the
    // root, in this order, each in document order). Text that is no XML gives none.
    TProviderColumns GetProviderColumns(const String& AProviderName);

    // ---- Classification lookups and default codes (ExpenseLookups.cpp) ----
    // The getters look the key up without moving the data set (a closed one is opened first);
    // "missing" is no row or an empty field.

    // Of the KES code (cds_KES): -1 when its DIRECTION is 2, else 1 (missing: 1); its DIRECTION as
    // it stands (missing: 0); its ANAL_KIND (missing: 0).
    Integer getKES_Direction(const String& aCode);
    Integer getRealKES_Direction(const String& aCode);
    Integer getKES_AnalKind(const String& aCode);
    // Of the organisation account (cds_OrgAccount): its ORGACCTYPE_ID as an account type (missing
    // or outside 0..9: atNone); whether its BUDGET_FLAG is 1 (missing: True, an account the module
    // does not know counts as a budget account).
    sor::TAccountType OrgAccountType(Int64 OrgAccount_ID);
    bool IsBudgetOrgAccount(Int64 OrgAccount_ID);
    // Accounts of autonomous institutions: the rows of cds_BudgetOrgAccount_ whose
    // BUDGETORGACCOUNTTYPE_ID is 1, in the data set's order. The store holds the current budget's
    // accounts, so GetAutonomAccID answers for it whatever BudgetID says: the ORGACCOUNT_ID of the
    // first such row (0 when none).
    Int64 GetAutonomAccID(Int64 BudgetID);
    // List := the accounts of those rows, every one (OrgID 0) or those whose organisation
    // (sor::StdDM's GetOrgFromAccount) is OrgID; the data set is walked from its first record and
    // left after its last.
    void GetAutonomAccList(Int64 OrgID, ril::TInt64List& List);
    // Walking those rows from the first record: True at the first account EvaluateMethod holds for
    // (the data set stays on it); False after the last.
    bool IsAutonomAccount(const TInt64Predicate& EvaluateMethod);
    // Of the grant investment (cds_GrantInvestment_): CAPTION and CODE (empty), ORG_ID and
    // PL_FAIP_OBJ_ID (-1). Of the industry code (cds_IndustryCode_): ORG_ID (-1) and CODE ("-1").
    String GetGrantInvestmentCaption(Int64 ID);
    String GetGrantInvestmentCode(Int64 ID);
    Int64 GetGrantInvestmentCodeOrg(Int64 ID);
    Int64 GetGrantInvestmentCodePlFaipObj(Int64 ID);
    Int64 GetIndustryCodeOrg(Int64 ID);
    String GetIndustryCodeCode(Int64 ID);
    // MAINACC_ID of the budget, through the ExpBudget store's index on ID; -1.
    Int64 GetMainAccID(Int64 BudgetID);
    // The current record of cds is a default line of autonomous and budget institutions: for every
    // coordinate of the profile AUBU_WO_WO_SPENDING the record's value (empty read as "0") is the
    // default expression of the field of that name (a field cds lacks raises its field-not-found
    // error).
    bool IsAUBULineDefault(ril::TNDataSet* cds);

    // The budget's default codes: the row whose CODE is the code type's zero code (the mask's
    // positions all "0") and whose BUDGET_ID is BudgetID, located (the data set moves to it); the
    // grant investment's row has besides ORG_ID 0 and FTYPE 3. The stores hold the current budget's
    // codes, so any other budget has none. No row raises rtl::Exception "Нет <what> по умолчанию для
    // бюджета ID=" + BudgetID: "Отраслевого кода" (INDUSTRYCODE, cds_IndustryCode_, the row's ID),
    // "Кода субсидии" (GRANTINVESTMENT, cds_GrantInvestment_, ID), "КОСГУ" (KES, cds_KES, CODE),
    // "КВР" (KVR, cds_KVR, CODE).
    Int64 GetDefIndustryCode(Int64 BudgetID);
    Int64 GetDefGrantInvestment(Int64 BudgetID);
    String GetDefKesCode(Int64 BudgetID);
    String GetDefKvrCode(Int64 BudgetID);

    // Clarification notices: the analytic kinds and directions the server allows for a KES code
    // and document classes, asked with
    //   <AUBUCLARIFYNOTICE action="get_cr_data" KESR_CODE=".." BUDGET_ID=".." PAYDOC_CLASS=".."
    //                      DOC_CLASS=".." [FOR_AUBUOPERATION_CERTIFICATE="1"]/>
    // (BUDGET_ID the system module's current budget; the last attribute only with
    // ForAuBuOparationCert), read by ReadCrData; each combo box then holds the items of its list
    // (text NAME, number NUM) and selects the last item whose number is its default, none when no
    // item has it. A combo box is filled only from a whole answer: a server or transport error, or
    // an answer that does not read, leaves both as they were.
    void SetCrData(const String& KesCode, Integer DocClass, Integer PayDocClass,
                   vcl::TComboBox* cmbCrAnalkind, vcl::TComboBox* cmbCrDirection, bool ForAuBuOparationCert);
    // The fixed lists, no item selected: analytic kinds 2 "Расходы", 1 "Доходы", 3 "Источники";
    // directions 1 "Выплаты", 2 "Поступления", 3 "Восстановление выплат", 4 "Возрат поступлений",
    // 5 "Отражение остатков". DocClass takes no part.
    void SetDefCrData(vcl::TComboBox* cmbCrAnalkind, vcl::TComboBox* cmbCrDirection, Int64 DocClass);

    // ---- The registry's catalogue (cds_CodeType_) ----
    bool CodeTypeCatalogueIsEmpty() override;
    bool FindCodeTypeRow(const String& Name, TCodeTypeRow& Row) override;
    void RefreshCodeTypeCatalogue() override;

    // ---- Display texts ----
    // The value lookuper of the profile EXPENSE_LINE; none before the first CacheLoaded and after
    // DataModuleDestroy. Owned by the module.
    TValueLookuper* ExpenseLineLookuper() const { return FExpenseLineLookuper.get(); }

    // ---- Handlers ----
    // A lookup in LineGroup_cds found nothing: on the key field CODE, the line-group store is
    // fetched again and ATryAgain says whether that happened; on other fields ATryAgain is left.
    void LineGroup_cdsLookupNotFoound(ril::TNDataSet* ADataSet, const String& AColumns, bool& ATryAgain);

protected:
    void ReadResource() override;

private:
    // The system module (sor::SysDM) and the current budget's period (BudgetDM); the module cannot
    // answer without them (rtl::EAssertionFailed).
    static sor::TSysDM& Sys();
    static Integer CurBudgetPeriod();
    // GetTerms of every kind (TermKindID nullptr) or of one.
    TTerms ReadTerms(const Integer* TermKindID);
    // The field of the budget's row, through the ExpBudget store's index on ID, as a number; -1 when
    // there is no such budget or the field is empty or no number.
    Int64 ExpBudgetInt64(Int64 BudgetID, const char* Field);
    std::unique_ptr<TValueLookuper> FExpenseLineLookuper;
};

// The resource of TExpenseDM: its stores, data sets and fields, and the handlers' bindings.
void TExpenseDM_Resource(TExpenseDM& Self);

// The group lengths of contract-group codes (one digit per group): the system parameter
// "contract.congroup.code_mask", "3" when it is empty.
String GetCongroupCodeMask();
// The sum of the digits of GetCongroupCodeMask (other characters count 0).
Integer GetCongroupCodeMaskLength();

// The expense module of the process; set by the host.
extern TExpenseDM* ExpenseDM;

}  // namespace mub2
