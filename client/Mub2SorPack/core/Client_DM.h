// Client_DM: the client module, the largest cached reference module of the package.
//
// TClientDM holds 104 cached stores: classification codes of income (KD, KDD, KDI, KI), of financing
// sources (KDT, KSD, KSI), purposeful grants and their bindings, accounting books, accounts and
// account actions, assets and currencies, payment and document references, directions, report
// sources, loans and securities references. The cache manager fetches them; forms, frames and the
// other modules read them through the module's 87 data sets. The stores, data sets and persistent
// fields come from the module's resource (resources/Client_DM.res.cpp), a table of declarations:
//   - every store: the 64-bit ID and VERSION (both fetch-required), the 64-bit header RECORD_COUNT,
//     all rows in one fetch, index fields ID and an index on ID; KBK_EXP_BUDGET, KBK_INC_BUDGET and
//     KBK_SRC_BUDGET are indexed on "ID;BEGIN_DATE;END_DATE" instead; AccAction has the further
//     64-bit header FORWARD;
//   - key fields ID on Ln_DocType, BudgetLocal, SiteGate, CarryKBK, ConsRepType, SlaveBudget,
//     PBSRepType, UniAnRepFormTemplate, Ppo, FORepType and LiquidAccBudgetParam, "CODE;BUDGET_ID"
//     on PurposefulGrantDefCodes;
//   - parameters, all 64-bit: BUDGET_ID on 49 stores (not utilized on OrgBook and OrgBookCaption),
//     FINYEAR on 10, ASSETKIND_ID on 9, ACCBOOK_ID and BALANCEACC_ID on AccAction and Account,
//     CLOSE_DATE on Account, ACCPLAN_ID on BalanceAcc;
//   - data sets: index fields ID, required fields checked before posting, a persistent field for
//     every store field named after the data set and the field (cds_Receiver_ + ORG_ID:
//     cds_Receiver_ORG_ID, cds_Currency + NAME: cds_CurrencyNAME), owned by the module and found by
//     name (FindComponent); cds_AssetKind_, cds_Asset_, cds_PayDocAuthor_, cds_PayGround_,
//     cds_PayType_ and cds_RoleGisGmp are read-only.
// Stores and data sets are published fields named after their components.
//
// "The current budget" is the system module's current budget id (sor::SysDM); the operations that
// need it raise rtl::EAssertionFailed when there is no system module.
//
// ClientDM is the module the host created; nothing in the package sets it. A module freed while
// ClientDM names it resets ClientDM.
#pragma once

#include "rilpack/NDataSet.h"
#include "sorpack/StdCachedDM.h"

namespace mub2 {

using rtl::Int64;
using rtl::Integer;
using rtl::String;

class TClientDM : public sor::TStdCachedDM {
public:
    explicit TClientDM(vcl::TComponent* AOwner);
    ~TClientDM() override;

    // ---- Stores ----
    ril::TNDataStore* KDD = nullptr;
    ril::TNDataStore* KD = nullptr;
    ril::TNDataStore* KDT = nullptr;
    ril::TNDataStore* Receiver = nullptr;
    ril::TNDataStore* Ln_Purpose = nullptr;
    ril::TNDataStore* Ln_PayType = nullptr;
    ril::TNDataStore* Ln_CalcMethod = nullptr;
    ril::TNDataStore* KDI = nullptr;
    ril::TNDataStore* KI = nullptr;
    ril::TNDataStore* M_Unit = nullptr;
    ril::TNDataStore* Goods = nullptr;
    ril::TNDataStore* AccBook = nullptr;
    ril::TNDataStore* AccType = nullptr;
    ril::TNDataStore* AccAction = nullptr;
    ril::TNDataStore* Account = nullptr;
    ril::TNDataStore* AccPlan = nullptr;
    ril::TNDataStore* AssetKind = nullptr;
    ril::TNDataStore* Currency = nullptr;
    ril::TNDataStore* Asset = nullptr;
    ril::TNDataStore* PN = nullptr;
    ril::TNDataStore* FixAss = nullptr;
    ril::TNDataStore* PayNote = nullptr;
    ril::TNDataStore* BalanceAcc = nullptr;
    ril::TNDataStore* BankOper = nullptr;
    ril::TNDataStore* BudgAccount = nullptr;
    ril::TNDataStore* ExtStatus = nullptr;
    ril::TNDataStore* Territory = nullptr;
    ril::TNDataStore* PayDocAuthor = nullptr;
    ril::TNDataStore* PayGround = nullptr;
    ril::TNDataStore* PayType = nullptr;
    ril::TNDataStore* RefinRates = nullptr;
    ril::TNDataStore* PayIndex = nullptr;
    ril::TNDataStore* AnnouncementType = nullptr;
    ril::TNDataStore* PermissionType = nullptr;
    ril::TNDataStore* FundSource = nullptr;
    ril::TNDataStore* IMNS = nullptr;
    ril::TNDataStore* Direction = nullptr;
    ril::TNDataStore* DirectionType = nullptr;
    ril::TNDataStore* Ln_Character = nullptr;
    ril::TNDataStore* Ln_Guarantee = nullptr;
    ril::TNDataStore* CILetterDocType = nullptr;
    ril::TNDataStore* CIContractType = nullptr;
    ril::TNDataStore* Ln_DocType = nullptr;
    ril::TNDataStore* AssignSource = nullptr;
    ril::TNDataStore* FinSource = nullptr;
    ril::TNDataStore* PlanLimReference = nullptr;
    ril::TNDataStore* CarryName = nullptr;
    ril::TNDataStore* RepCalcFields = nullptr;
    ril::TNDataStore* OrgBook = nullptr;
    ril::TNDataStore* OrgBookCaption = nullptr;
    ril::TNDataStore* BudgetLocal = nullptr;
    ril::TNDataStore* SiteGate = nullptr;
    ril::TNDataStore* CarryKBK = nullptr;
    ril::TNDataStore* DirectionExecForm = nullptr;
    ril::TNDataStore* ChargeKind = nullptr;
    ril::TNDataStore* PurposefulGrant = nullptr;
    ril::TNDataStore* ConsRepType = nullptr;
    ril::TNDataStore* PermissionTypeAcc = nullptr;
    ril::TNDataStore* SlaveBudget = nullptr;
    ril::TNDataStore* RepDataSrc = nullptr;
    ril::TNDataStore* UniRepForm = nullptr;
    ril::TNDataStore* RepDataSrcGroup = nullptr;
    ril::TNDataStore* UniRepFormGroup = nullptr;
    ril::TNDataStore* SourceIndoc = nullptr;
    ril::TNDataStore* M_UnitGroup = nullptr;
    ril::TNDataStore* DirectionHead = nullptr;
    ril::TNDataStore* PermissionName = nullptr;
    ril::TNDataStore* ResppersonDocs = nullptr;
    ril::TNDataStore* srcSourceSrcDoc = nullptr;
    ril::TNDataStore* PayIndexGroup = nullptr;
    ril::TNDataStore* JudicalAuthority = nullptr;
    ril::TNDataStore* Country = nullptr;
    ril::TNDataStore* SympSecrExpSchedule = nullptr;
    ril::TNDataStore* TypeExpSchedule = nullptr;
    ril::TNDataStore* BudgMandatePlanRef = nullptr;
    ril::TNDataStore* IBInc = nullptr;
    ril::TNDataStore* GoodsReal = nullptr;
    ril::TNDataStore* PBSRepType = nullptr;
    ril::TNDataStore* SpecNote = nullptr;
    ril::TNDataStore* Sc_Kind = nullptr;
    ril::TNDataStore* Sc_IssueForm = nullptr;
    ril::TNDataStore* Sc_PlacementKind = nullptr;
    ril::TNDataStore* Sc_RedemptionOrder = nullptr;
    ril::TNDataStore* StockExchange = nullptr;
    ril::TNDataStore* UniAnRepFormTemplate = nullptr;
    ril::TNDataStore* Purposefulgrant_ExpKBK = nullptr;
    ril::TNDataStore* KSD = nullptr;
    ril::TNDataStore* KSI = nullptr;
    ril::TNDataStore* UniDocType = nullptr;
    ril::TNDataStore* Ppo = nullptr;
    ril::TNDataStore* KBK_EXP_BUDGET = nullptr;
    ril::TNDataStore* KBK_INC_BUDGET = nullptr;
    ril::TNDataStore* KBK_SRC_BUDGET = nullptr;
    ril::TNDataStore* AnyDocType = nullptr;
    ril::TNDataStore* PurposefulGrantDefCodes = nullptr;
    ril::TNDataStore* PFGFSource = nullptr;
    ril::TNDataStore* PurposefulgrantAims = nullptr;
    ril::TNDataStore* StateService = nullptr;
    ril::TNDataStore* Ln_BondType = nullptr;
    ril::TNDataStore* RoleGisGmp = nullptr;
    ril::TNDataStore* PurposefulGrantAllBudget = nullptr;
    ril::TNDataStore* FORepType = nullptr;
    ril::TNDataStore* LiquidAccBudgetParam = nullptr;
    ril::TNDataStore* DebitCard = nullptr;

    // ---- Data sets ----
    ril::TNDataSet* cds_KDD_ = nullptr;
    ril::TNDataSet* cds_KD_ = nullptr;
    ril::TNDataSet* cds_KDT_ = nullptr;
    ril::TNDataSet* cds_Receiver_ = nullptr;
    ril::TNDataSet* cds_Ln_Purpose_ = nullptr;
    ril::TNDataSet* cds_LnPayType_ = nullptr;
    ril::TNDataSet* cds_Ln_CalcMethod_ = nullptr;
    ril::TNDataSet* cds_KI_ = nullptr;
    ril::TNDataSet* cds_Unit_ = nullptr;
    ril::TNDataSet* cds_Goods_ = nullptr;
    ril::TNDataSet* cds_AccBook_ = nullptr;
    ril::TNDataSet* cds_Account_ = nullptr;
    ril::TNDataSet* cds_AccPlan_ = nullptr;
    ril::TNDataSet* cds_AssetKind_ = nullptr;
    ril::TNDataSet* cds_Currency = nullptr;
    ril::TNDataSet* cds_Asset_ = nullptr;
    ril::TNDataSet* cds_BalanceAcc_ = nullptr;
    ril::TNDataSet* cds_BankOper_ = nullptr;
    ril::TNDataSet* cds_BudgetAccount = nullptr;
    ril::TNDataSet* cds_ExtStatus_ = nullptr;
    ril::TNDataSet* cds_Territory_ = nullptr;
    ril::TNDataSet* cds_PayDocAuthor_ = nullptr;
    ril::TNDataSet* cds_PayGround_ = nullptr;
    ril::TNDataSet* cds_PayType_ = nullptr;
    ril::TNDataSet* cds_AnnouncementType_ = nullptr;
    ril::TNDataSet* cds_Permission_Type_ = nullptr;
    ril::TNDataSet* cds_FundSource_ = nullptr;
    ril::TNDataSet* cdsIMNS_ = nullptr;
    ril::TNDataSet* cdsDirection_ = nullptr;
    ril::TNDataSet* cdsDirectionType_ = nullptr;
    ril::TNDataSet* cds_Ln_Character_ = nullptr;
    ril::TNDataSet* cds_Ln_Guarantee_ = nullptr;
    ril::TNDataSet* cds_CILetterDocType = nullptr;
    ril::TNDataSet* cds_CIContractType = nullptr;
    ril::TNDataSet* cds_Ln_DocType_ = nullptr;
    ril::TNDataSet* cds_AssignSource_ = nullptr;
    ril::TNDataSet* cds_FinSource_ = nullptr;
    ril::TNDataSet* cds_PlanLimReference_ = nullptr;
    ril::TNDataSet* cds_RepCalcFields = nullptr;
    ril::TNDataSet* cds_OrgBook_ = nullptr;
    ril::TNDataSet* cds_OrgBookCaption_ = nullptr;
    ril::TNDataSet* cds_SiteGate_ = nullptr;
    ril::TNDataSet* cds_CarryKBK_ = nullptr;
    ril::TNDataSet* cds_DirectionExecForm_ = nullptr;
    ril::TNDataSet* cds_ChargeKind_ = nullptr;
    ril::TNDataSet* cds_PurposefulGrant_ = nullptr;
    ril::TNDataSet* cds_ConsRepType_ = nullptr;
    ril::TNDataSet* cds_PermissionTypeAcc_ = nullptr;
    ril::TNDataSet* cds_RepDataSrc = nullptr;
    ril::TNDataSet* cds_UniRepForm = nullptr;
    ril::TNDataSet* cds_RepDataSrcGroup = nullptr;
    ril::TNDataSet* cds_UniRepFormGroup = nullptr;
    ril::TNDataSet* cds_SourceIndoc_ = nullptr;
    ril::TNDataSet* cds_UnitGroup_ = nullptr;
    ril::TNDataSet* cds_DirectionHead = nullptr;
    ril::TNDataSet* cds_PermissionName = nullptr;
    ril::TNDataSet* cds_ResppersonDocs = nullptr;
    ril::TNDataSet* cds_SourceSrcDoc_ = nullptr;
    ril::TNDataSet* cds_PayIndexGroup = nullptr;
    ril::TNDataSet* cds_JudicalAuthority_ = nullptr;
    ril::TNDataSet* cds_Country_ = nullptr;
    ril::TNDataSet* cds_SympSecrExpSchedule = nullptr;
    ril::TNDataSet* cds_TypeExpSchedule = nullptr;
    ril::TNDataSet* cds_BudgMandatePlanRef_ = nullptr;
    ril::TNDataSet* cds_GoodsReal_ = nullptr;
    ril::TNDataSet* cds_PBSRepType = nullptr;
    ril::TNDataSet* cds_SpecNote = nullptr;
    ril::TNDataSet* cds_Sc_Kind_ = nullptr;
    ril::TNDataSet* cdsUniAnRepFormTemplate = nullptr;
    ril::TNDataSet* cds_Purposefulgrant_ExpKBK = nullptr;
    ril::TNDataSet* cds_KSD = nullptr;
    ril::TNDataSet* cds_KSI = nullptr;
    ril::TNDataSet* cds_UniDocType_ = nullptr;
    ril::TNDataSet* cds_Ppo_ = nullptr;
    ril::TNDataSet* cds_KbkExpBudget_ = nullptr;
    ril::TNDataSet* cds_KbkIncBudget_ = nullptr;
    ril::TNDataSet* cds_KbkSrcBudget_ = nullptr;
    ril::TNDataSet* cds_AnyDocType_ = nullptr;
    ril::TNDataSet* cds_PFGFSource = nullptr;
    ril::TNDataSet* cds_PurposefulgrantAims = nullptr;
    ril::TNDataSet* cds_StateService = nullptr;
    ril::TNDataSet* cds_Ln_BondType = nullptr;
    ril::TNDataSet* cds_RoleGisGmp = nullptr;
    ril::TNDataSet* cds_PurposefulGrantAllBudget_ = nullptr;
    ril::TNDataSet* cds_FORepType = nullptr;
    ril::TNDataSet* cds_LiquidAccBudgetParam_ = nullptr;
    ril::TNDataSet* cds_DebitCard_ = nullptr;

    // ---- Purposeful grants ----
    // The id of the budget's default purposeful grant: the row of cds_PurposefulGrant_ whose CODE is
    // "0" and whose BUDGET_ID is BudgetID, located (the data set moves to it). rtl::Exception
    // "Нет Кода цели по умолчанию для бюджета ID=" + the budget id when there is none.
    Int64 GetDefPurposefulGrant(Int64 BudgetID);

protected:
    void ReadResource() override;
};

// The resource of TClientDM: its stores, data sets and fields, and the handlers' bindings.
void TClientDM_Resource(TClientDM& Self);

// The client module of the process; set by the host.
extern TClientDM* ClientDM;

}  // namespace mub2
