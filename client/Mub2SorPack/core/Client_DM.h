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
// need it, and those that read system parameters, raise rtl::EAssertionFailed when there is no
// system module. The purposeful grants, goods prices, requirements and further references are
// implemented in ClientGrantsAndPrices.cpp.
//
// ClientDM is the module the host created; nothing in the package sets it. A module freed while
// ClientDM names it resets ClientDM.
#pragma once

#include "rilpack/NDataSet.h"
#include "rtl/Currency.h"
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
    // The ID of the first receiver of the organisation in cds_Receiver_'s order, located; 0 when none.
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
    // The grant of an income code: the current budget's default grant (taken first, so the call
    // raises when there is none) for an empty code or "0"; otherwise, walking cds_PurposefulGrant_
    // from its first record, the only unblocked grant (BLOCK_FLAG 0) of the current budget whose
    // KD_CODE is the code; the default when there is none or more than one.
    Int64 GetPurposefulgrantIDByKD(const String& KD_CODE);
    // The grant of a pair of expense codes, asked of the server: the current budget's default grant
    // is taken first (raising before anything is sent when there is none), then
    // <REFERENCE ref_name="PURPOSEFULGRANT" action="get_purposefulgrant" KCSR_CODE=".." KVR_CODE=".."/>
    // is sent; the answer's PURPOSEFULGRANT_ID as a 64-bit integer, the default when it is absent
    // or no number. Transport and server errors pass to the caller.
    Int64 GetPurposefulgrantID(const String& KCSR_CODE, const String& KVR_CODE);
    // True for the document classes whose grant is filled in automatically (19, 25, 26, 27, 42, 58,
    // 69, 127, 128) when the system parameter "purposefulgrant.autofill" (default "1") is "1";
    // False for any other class, without reading the parameter.
    bool GetAutofillPurposefulgrant(Integer DocumentclassId);
    // Fill a document's grant field F with a new grant N (see Decide below): by the income code,
    // F = the field Prefix + FieldName, N = ClientDM's GetPurposefulgrantIDByKD of the field
    // Prefix + "KD_CODE"; by the expense codes, F = Prefix + "PURPOSEFULGRANT_ID", N = ClientDM's
    // GetPurposefulgrantID of Prefix + "KCSR_CODE" and Prefix + "KVR_CODE", only when both are
    // neither Null nor empty (otherwise nothing changes). First of all the current budget's default
    // grant D is taken from this module (raising when there is none). F null, 0 or D: F := N.
    // Otherwise F holds a grant the user chose: when it is N nothing; when ShowMes and N is not D
    // the user is asked "КБК документа был изменен. Изменить код цели?" (Yes/No) and Yes sets
    // F := N. A field the data set lacks raises its field-not-found error; F is written as the
    // data set allows (it must be editing).
    void AutofillPurposefulgrantByKD(vcl::TDataSet* cds, const String& Prefix, const String& FieldName,
                                     bool ShowMes);
    void AutofillPurposefulgrant(vcl::TDataSet* cds, const String& Prefix, bool ShowMes);
    // Whether the grant is bound to expense codes of the two comma lists (no blanks; an empty list
    // takes any code): True at once when both lists are empty; otherwise cds_Purposefulgrant_ExpKBK
    // is fetched again and walked from its first record for a binding of the grant whose KCSR_CODE
    // and KVR_CODE are whole entries of their lists.
    bool filterPG(Int64 Id, const String& kcsr_list, const String& kvr_list);
    // CODE of the grant located by ID in cds_PurposefulGrant_ (empty); its KD_CODE ("0" also when
    // empty); its CONTROLFK_FLAG looked up (0).
    String GetPurposefulgrantCode(Int64 ID);
    String GetKDByPFG(Int64 Pfg_id);
    Int64 GetControlFKFlag(const rtl::Variant& PG_ID);
    // DESCRIPTION and CODE of the grant located by ID among the grants of every budget
    // (cds_PurposefulGrantAllBudget_); empty when none.
    String GetPurposefulgrantCaption(Int64 ID);
    String GetPurposefulgrantCodeFromAllBudget(Int64 ID);
    // The codes of a comma list of grant ids, joined by ","; ids that are no number are looked up as
    // -1, grants without a code are left out; empty for an empty list.
    String GetPurposefulgrantCodeList(const String& IdList);

    // ---- Goods prices ----
    // The reference price of a goods item found by the column FieldName holding Value, asked of the
    // server: <GOODS action=".." FIELD_NAME=".." FIELD_VALUE=".." [GOODS_PRICE=".."]/> (every value
    // escaped; GOODS_PRICE, the text of GoodsPrice, only when it is not Null), the answer's
    // attribute ResultAttribute read as an amount with "." (rtl::EConvertError when it is absent or
    // no number). Transport and server errors pass to the caller.
    rtl::Currency GetStdGoodsCheckPrice(const String& FieldName, const String& Value, const String& Action,
                                        const String& ResultAttribute, const rtl::Variant& GoodsPrice);
    // Action "read_price", answer CHECK_PRICE; "read_budget_price", answer CHECK_BUDGET_PRICE.
    rtl::Currency GetGoodsCheckPrice(const String& FieldName, const String& Value);
    rtl::Currency GetGoodsCheckPrice(const String& FieldName, const String& Value,
                                     const rtl::Variant& GoodsPrice);
    rtl::Currency GetGoodsCheckBudgetPrice(const String& FieldName, const String& Value);
    rtl::Currency GetGoodsCheckBudgetPrice(const String& FieldName, const String& Value,
                                           const rtl::Variant& GoodsPrice);
    // The two codes joined by "." when both are non-empty, else the non-empty one, else empty.
    String GetComplexGoodsCode(const String& GoodsCode, const String& GoodsRealCode);

    // ---- Requirements of a document's organisation ----
    // id and taxcode name the document's organisation-id and tax-code fields. Without an
    // organisation id (its text empty) the tax code is made required unless "org.permit_empty_taxcode"
    // (default "0") is "1"; with one, exactly when "org.require_taxcode" (default "1") is "1". Nothing
    // here makes a field optional again.
    void RequireTaxcodeOnParam(vcl::TDataSet* cds, const String& id, const String& taxcode);
    // The field named kpp is made required when "org.require_kpp" (default "1") is "1".
    void RequireKppOnParam(vcl::TDataSet* cds, const String& kpp);

    // ---- Further references ----
    // FINSOURCE_ID of the type of funds located by CODE in cds_KDT_ (0).
    Int64 GetFinSource(const String& KDT_CODE);
    // DIRECTION of the source code looked up by CODE in cds_KI_, read as decimal text (0).
    Integer getKI_Direction(const String& aCode);
    // PGTYPE (0) and NAME (empty) of the payment base, NAME of the payment type, looked up by ID.
    Integer GetPayGroundType(Int64 Id);
    String GetPayGroundName(Int64 Id);
    String GetPayTypeName(Int64 Id);
    // KDT_CODE of the first binding of the permission type (cds_PermissionTypeAcc_), looked up.
    String GetPermissionTypeAccKDTCode(Int64 PermissionTypeID);
    // DESCRIPTION of the special note located by ID (empty).
    String getSpecnoteCaption(Integer Id);
    // ID of the GIS GMP role looked up by NAME (0).
    Int64 GetRoleGisGmpIdByName(const String& name);
    // CAPTION (empty), START_DATE and END_DATE of the liquidity parameter looked up by ID. No row
    // (or no date): StartDate raises rtl::EConvertError, EndDate gives the zero date.
    String GetLiquidAccBudgetParamCaption(Int64 Id);
    rtl::TDateTime GetLiquidAccBudgetParamStartDate(Int64 Id);
    rtl::TDateTime GetLiquidAccBudgetParamEndDate(Int64 Id);

protected:
    void ReadResource() override;

private:
    // The system module's current budget id; rtl::EAssertionFailed without a system module.
    static Int64 CurBudgetID();
    // The field of the record located by the key in the data set (opened when closed; the data set
    // moves to it), and the field of the record the key finds read without moving the data set;
    // Null when no record has the key.
    static rtl::Variant LocateField(ril::TNDataSet* DataSet, const String& KeyFields,
                                    const rtl::Variant& KeyValues, const String& Field);
    static rtl::Variant LookupField(ril::TNDataSet* DataSet, const String& KeyFields,
                                    const rtl::Variant& KeyValues, const String& Field);
    // The fill decision of the two Autofill routines (see there).
    static void DecidePurposefulgrant(vcl::TField* Field, Int64 NewGrant, Int64 DefaultGrant, bool ShowMes);

    bool FNeedRefetchAccAction = false;
};

// The resource of TClientDM: its stores, data sets and fields, and the handlers' bindings.
void TClientDM_Resource(TClientDM& Self);

// The client module of the process; set by the host.
extern TClientDM* ClientDM;

}  // namespace mub2
