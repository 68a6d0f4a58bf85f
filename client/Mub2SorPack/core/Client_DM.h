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

    // ---- Life cycle ----
    // Bound to the module's creation: installs OnCurDateChange as the system module's (sor::SysDM)
    // working-date-change handler when there is a system module (it holds one handler: the one
    // before is replaced), and sets the account-action refetch flag.
    void DataModuleCreate(rtl::TObject* Sender);
    // Before the fetch: BUDGET_ID := the manager's budget id through the currency setter (the id as a
    // whole amount; rtl::EOverflow beyond the range of an amount) on Currency, Asset, PN, PayNote,
    // FixAss, KDT, KD, KDD, KI, KDI, KSD, KSI, AccAction, AccBook, CarryName, Account, BudgAccount,
    // DirectionType, PlanLimReference, CarryKBK, PermissionTypeAcc, PayIndex, KBK_EXP_BUDGET,
    // KBK_INC_BUDGET, KBK_SRC_BUDGET and LiquidAccBudgetParam, and through the 64-bit setter on
    // RepDataSrc, UniRepForm, UniAnRepFormTemplate, StateService and IBInc; FINYEAR := the system
    // module's fiscal year on Direction, AssignSource, PurposefulGrant, PurposefulGrantDefCodes,
    // SourceIndoc, srcSourceSrcDoc, FundSource and Receiver. The parameters of the other stores are
    // left to their users. rtl::EAssertionFailed without a system module.
    void Init(sor::TCacheManager& Manager) override;
    // After the fetch: registers the code types KI, KDI, KD, KDT, KDD, KSD and KSI over the stores of
    // the same names, in this order, each with its codes checked for uniqueness (the registry reads
    // the expense module's catalogue, so that module loads first; an error of the registry ends
    // CacheLoaded where it happens); then sets the account-action refetch flag.
    void CacheLoaded(sor::TCacheManager& Manager) override;
    // True when the base says so; for AccAction also when the refetch flag is set or its header
    // FORWARD is above 0; for any other store False.
    bool NeedRefetch(ril::TNDataStore* Store) override;
    // True when the base says so, and for AccAction.
    bool StoreServerAlterVersion(ril::TNDataStore* Store) override;
    // The working date changed to NewDate (OldDate is not read): the registry value
    // "PreviousWorkDate" under ril::RegRootKeyPath() is read (missing or unreadable: the zero date);
    // when NewDate is earlier than it, or AccAction's header FORWARD is above 0, the refetch flag is
    // set and an active AccAction is fetched again at once; then NewDate is written as
    // "PreviousWorkDate". A failed write (or refetch) passes to the caller.
    void OnCurDateChange(rtl::TDateTime OldDate, rtl::TDateTime NewDate);
    // Bound to the module's destruction: the working-date handler leaves the system module, then
    // the base's handler runs.
    void DataModuleDestroy(rtl::TObject* Sender) override;
    // Whether the cache manager fetches AccAction again at its next ask. The flag is set at creation,
    // after every load and by a working-date change that calls for it, and is never cleared: the
    // account actions carry balances that the server changes by itself, so they are fetched again at
    // every load.
    bool NeedRefetchAccAction() const { return FNeedRefetchAccAction; }

    // ---- Receivers, accounts, currencies, territories ----
    // The receiver located by ID in cds_Receiver_: its ORG_ID (0), CAPTION (empty), the caption and
    // the description of its organisation as the organisation module sor::StdDM gives them (empty;
    // rtl::EAssertionFailed when a receiver is found and there is no organisation module).
    Int64 GetReceiverOrg(Int64 Receiver_ID);
    String GetReceiverCaption(Int64 Receiver_ID);
    String GetReceiverOrgCaption(Int64 Receiver_ID);
    String GetReceiverOrgDescription(Int64 Receiver_ID);
    // The ID of the first receiver (in ID order) of the organisation, located; 0 when none.
    Int64 GetOrgByReceiver(Int64 orgId);
    // The receiver of a payer in the current budget: cds_Receiver_ is ordered by
    // "BUDGET_ID;ORG_ID;ID" and restricted to the budget and the payer; the first receiver with
    // ISDEFAULT above 0, else the first one; 0 when none. The range is removed afterwards (also
    // when an error passes); the order stays "BUDGET_ID;ORG_ID;ID".
    Int64 GetReceiverFromPayer(Int64 aPayer);
    // The IDs of the payer's receivers in every budget, in ID order, joined by ","; empty when none.
    // The order and range of cds_Receiver_ are put back afterwards (also when an error passes).
    String GetReceiversFromPayer(Int64 aPayer);
    // ACCOUNT_NUMBER of the account looked up by ID (empty); the ID of the account located by its
    // number (0).
    String GetAccountNumber(Int64 Account_ID);
    Int64 GetAccountIdByNumber(const String& Account_Number);
    // The organisation account bound to the accounting account in cds_BudgetAccount: walking from
    // the first row, the first binding's ORGACCOUNT_ID; a second binding met after a non-zero one
    // makes it 0 and ends the walk there (bindings [0, 7] give 7, [7, 0] give 0). 0 without a
    // binding. The data set stays where the walk ended.
    Int64 GetOrgAccountID(Int64 AccountID);
    // ASSETKIND_ID of the asset located by ID (0).
    Int64 GetAssetKind(Int64 AssetID);
    // DESCRIPTION of the bank operation located by ID (empty).
    String GetBankOperDescription(Int64 Id);
    // CAPTION and CODE of the territory looked up by ID (empty); a Null id is looked up as the empty
    // text.
    String GetTerritoryCaption(Int64 Territory_ID);
    String GetTerritoryCode(const rtl::Variant& Territory_ID);
    // CAPTION of the PPO located by ID (empty); its ACCESS_MODE looked up (0).
    String GetPpoCaption(Int64 ID);
    Integer GetOrgAccessToPPO(Int64 PpoID);
    // ACCOUNT_EDITMASK of the accounting book with that ID, read through AccBook's index on ID
    // (empty; also while the store is not loaded).
    String GetBookAccountMask(Int64 AccBook_ID);
    // The currency of the current budget with IS_DEFAULT 1, located in cds_Currency: its ID (0) and
    // its NAME (empty).
    Int64 GetDefaultCurrency();
    String GetDefaultCurrencyName();
    // A change of a store bound to it: the organisation module's account store (sor::StdDM's
    // OrgAccount) is refreshed when it is active. No store of this module's resource binds it.
    void cds_AOrgAccount_DataStoreChange(rtl::TObject* Sender);

    // ---- Purposeful grants ----
    // The id of the budget's default purposeful grant: the row of cds_PurposefulGrant_ whose CODE is
    // "0" and whose BUDGET_ID is BudgetID, located (the data set moves to it). rtl::Exception
    // "Нет Кода цели по умолчанию для бюджета ID=" + the budget id when there is none.
    Int64 GetDefPurposefulGrant(Int64 BudgetID);

protected:
    void ReadResource() override;

private:
    // The system module's current budget id; rtl::EAssertionFailed without a system module.
    static Int64 CurBudgetID();

    bool FNeedRefetchAccAction = false;
};

// The resource of TClientDM: its stores, data sets and fields, and the handlers' bindings.
void TClientDM_Resource(TClientDM& Self);

// The client module of the process; set by the host.
extern TClientDM* ClientDM;

}  // namespace mub2
