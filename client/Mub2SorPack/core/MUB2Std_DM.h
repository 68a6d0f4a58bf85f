// MUB2Std_DM: the package's organisation module.
//
// TMUB2StdDM is the base package's organisation module (sor::TStdDM: organisations, their accounts,
// banks, budgets, appointments and filials) grown by the budget-execution client: fourteen further
// cached stores, further fields of the inherited stores, and the questions that the organisation,
// treasury-account, responsible-person and cheque frames and the document modules ask about
// accounts, organisations, banks and responsible persons.
//
// The host creates it into MUB2StdDM and sets sor::StdDM to the same object, so that the base
// package's own calls reach the overrides below and the operations that read "the organisation
// module" (the bank and appointment data sets, the calculated appointment caption) read this one.
// A module freed while MUB2StdDM names it resets MUB2StdDM (the base resets sor::StdDM).
//
// Stores of the resource (resources/MUB2Std_DM.res.cpp), after the base's six, each cached (ID and
// VERSION always fetched, header RECORD_COUNT, index on ID); L a 64-bit integer, S n a text of at
// most n characters, D a date-time:
//
//   store                 provider                fields besides ID and VERSION
//   CashBudgSetup         "CASHBUDGSETUP"         BUDGET_ID, SITE_ID, ORG_ID, ORGACC_ID, ESTIMATE_ID,
//                                                 RECEIVER_ID, COUNTERAGENT_ID (all L); key fields ID;
//                                                 parameter BUDGET_ID L, not sent (set by Init)
//   OperKind              "OPERKIND"              CODE S 15, DESCRIPTION S 1000
//   OrgStatus             "ORGSTATUS"             CODE S 10, CAPTION S 255
//   Respperson            "RESPPERSON"            ORG_ID L, APPOINTMENT_ID L, FIO S 255, PHONE S 255,
//                                                 ACTUAL_FLAG L, APPOINTMENT_NAME S 255, ACCESS_MODE L,
//                                                 NOTE S 255; parameters ORG_ID L (sent),
//                                                 APPOINTMENT_ID L (not sent)
//   UniRepSrc             "UNIREPSRC"             CAPTION S 1000, DATACLASS_ID L, REPFORM_NAME S 50
//   OrgKppStore           "ORGKPP"                ORG_ID L, KPP S 20
//   BudgetOrgAccountType  "BUDGETORGACCOUNTTYPE"  CAPTION S 100
//   GrantInvestmentType   "GRANTINVESTMENTTYPE"   CAPTION S 255, FSR S 255
//   OrgRolesGis           "ORGROLESGIS"           ROLEGISGMP_ID L, ROLEGISGMP_CODE S 6, ORG_ID L
//   LocalOrgAccount       "LOCALORGACCOUNT"       ACCOUNT_NUMBER S 35, LOCALORG_ID L, OPEN_DATE D,
//                                                 CLOSE_DATE D, BANK_ID L, FILIAL_ID L,
//                                                 ORG_DESCRIPTION S 2000, NAME S 100
//   LocalOrg              "LOCALORG"              OPEN_DATE D, CLOSE_DATE D, TAXCODE S 12, KPP S 9,
//                                                 CAPTION S 255, DESCRIPTION S 2000, PERSONAGE L,
//                                                 LAW_ADDRESS S 300, POSTAL_ADDRESS S 300, PHONE S 100,
//                                                 WEBSITE S 2000, EMAIL S 2000, PROP_FORM S 200,
//                                                 OKPO S 20, OKONH S 20, OKOPF S 20, COUNTRY_ID L,
//                                                 ORGSTATUS_ID L, TERRITORY_ID L, ORGSTATUS_CAPTION S 255
//   OrgType               "ORGTYPE"               CODE S 2, CAPTION S 360
//   Credentials           "CREDENTIALS"           CODE S 3, CAPTION S 4000, CREDENTIALS_KIND_ID L
//   CredentialsKind       "CREDENTIALS_KIND"      CODE S 2, CAPTION S 255
//
// Fields the resource adds to the inherited stores (after the base's fields, in this order):
//   Org         OKATO S 11, ORGSTATUS_ID L, PHONE S 100, COUNTRY_ID L, PERSONAGE L, DOMEN_ID L,
//               PPO_ID L, PARENT_ORG_ID L, ACCESS_MODE L, RISOU_SNILS S 11, RISOU_DOC_TYPE S 6,
//               RISOU_DOC_NUMBER S 20, RISOU_COUNTRY_ID L, MAIN_ADMIN_ID L, NUBP L, AGGREGATOR_ID L,
//               OKTMO S 11, UQ_REGISTRY_NUMBER S 20, ORGTYPE_ID L
//   OrgAccount  BUDGET_FLAG L, EXECUTER_ID L, EXECUTERACC_ID L, KEEPERACC_ID L, CASH_FLAG L,
//               OTHER_RECEIVER_FLAG L, SPECIALFUNDSACC_ID L, INCOMEACC_ID L, CREDENTIALS_FLAG L,
//               CREDENTIALS_ID L, ACCESS_MODE L, CREDENTIALS_CODE S 50
//   Bank        STATUS S 20, ZIP S 6, ADDRESS S 40, REGION S 40, INTUSE L, EXTUSE L, PHONE S 40,
//               FAX S 40, EMAIL S 40, REGN S 10, CONTACTFIO S 50
//   Budget      PPO_ID L
// and their persistent fields in the base's data sets, some with labels (OKATO "ОКАТО", OKTMO
// "ОКТМО", PHONE "Телефон/факс", ACCESS_MODE "Доступ", ...; the bank's STATUS "Статус", ZIP "Индекс",
// ...). Data sets of the module's own stores, each indexed on ID and editable: cds_OrgStatus_,
// cds_Respperson_ (with the calculated APPOINTMENT_CAPTION), cds_UniRepSrc_ (read-only; its ID field
// is the component cds_REPSRC_TYPE), cds_OrgKpp_, cds_BudgetOrgAccountType_,
// cds_GrantInvestmentType_, cds_OrgRolesGis, cds_LocalOrgAccount, cds_LocalOrg, cds_OrgType_,
// cds_Credentials_, cds_CredentialsKind_. CashBudgSetup and OperKind have none.
//
// Life cycle: creation makes the four bank lists (empty, unsorted, duplicates allowed, compared
// ignoring case); Init (the cache manager, before the fetch) sets BUDGET_ID of CashBudgSetup to the
// manager's budget id; NeedRefetch answers True for the account store OrgAccount, so the accounts
// are fetched again at every load, and the base's answer for every other store; the destroy
// handler frees the bank lists, then runs the base's.
//
// Account questions. "Locate" moves cds_OrgAccount_ to the account's row and reads it there (the
// caller may read further columns of the account from the current row); "lookup" reads one field
// of the row without moving the data set. An account that is not there, or a Null field, answers
// the default named below; only IsOrgAccountBudgetAccount and IsOrgAccountCashAccount raise for a
// missing account. Flags count only when they are exactly 1.
//
// Account masks: GetAccountMask and IsAccountWithTypeUFKAccount are the base's (one rule for every
// caller): bank accounts "!>99999\.aaa\.9\.9999\.9999999;0;_", treasury personal accounts (types 3
// and 5) "!cc\.cc\.c\.cccccc;0;_", others none. The number of a bank account is shown (the
// ACCOUNT_NUMBER field of cds_OrgAccount_, its text and display text) formatted by its mask
// (vcl::FormatMaskText); every other number as stored.
//
// Organisations, budgets, credentials, responsible persons (cds_Org_, cdsBudget_,
// cds_CredentialsKind_, cds_Respperson_) answer in the same way: "locate" moves the data set to the
// row, "lookup" reads without moving it, a missing row or a Null field gives the default. The bank
// texts and the appointment captions are read through the process's organisation module sor::StdDM
// (this module in the host), rtl::EAssertionFailed when there is none.
//
// Requests. Three questions go to the server afresh at every call, each built as an XML document
// whose root is the request (the XML layer escapes every value, ids are decimal text) and sent
// through ril::Servintf; the answer is read from its root element's attributes:
//   <ORG action="get_org_code" BUDGET_ID=".." ORG_ID=".."/>                       ORG_CODE (empty)
//   <REFERENCE action="get_ftype_from_fsr" ref_name="GRANTINVESTMENTTYPE" FSR_ID=".."/>  FTYPE (empty)
//   <ORGACCOUNT action="get_bankname_rule" docclass_id=".." acc_id=".." [paydoc_code=".."]/>
//                                                 BANKNAME_RULE as an integer (1 when absent or no number)
// paydoc_code is sent for document class 195 only. The REFERENCE request is handed over as its XML
// text, the other two as elements. An error answer or a failed transport reaches the caller as the
// ril::ENError the server interface raises; the module keeps nothing of a request.
//
// The single-account searches walk the organisation's (local organisation's) accounts through an
// index and a range on the shared data set and put its index back afterwards (DataSetWalks.h).
// An account "closed" is one whose CLOSE_DATE is on or before the system module's working date
// (dates compared by day).
#pragma once

#include <memory>

#include "rilpack/NDataSet.h"
#include "rtl/Classes.h"
#include "sorpack/StdDM.h"
#include "vcl/DBFields.h"

namespace mub2 {

using rtl::Int64;
using rtl::Integer;
using rtl::String;
using sor::TAccountType;
using sor::TAccountTypes;

// Budget-organisation account types (the BudgetOrgAccountType store's rows name them); no
// operation of the package uses the enumeration.
enum TBudgetOrgAccountType { boatUnknown, boatAuBuOperation, boatAuBuCash };

class TMUB2StdDM : public sor::TStdDM {
public:
    explicit TMUB2StdDM(vcl::TComponent* AOwner);
    ~TMUB2StdDM() override;

    // ---- Stores ----
    ril::TNDataStore* CashBudgSetup = nullptr;
    ril::TNDataStore* OperKind = nullptr;
    ril::TNDataStore* OrgStatus = nullptr;
    ril::TNDataStore* Respperson = nullptr;
    ril::TNDataStore* UniRepSrc = nullptr;
    ril::TNDataStore* OrgKppStore = nullptr;
    ril::TNDataStore* BudgetOrgAccountType = nullptr;
    ril::TNDataStore* GrantInvestmentType = nullptr;
    ril::TNDataStore* OrgRolesGis = nullptr;
    ril::TNDataStore* LocalOrgAccount = nullptr;
    ril::TNDataStore* LocalOrg = nullptr;
    ril::TNDataStore* OrgType = nullptr;
    ril::TNDataStore* Credentials = nullptr;
    ril::TNDataStore* CredentialsKind = nullptr;

    // ---- Data sets and the fields the module works with ----
    ril::TNDataSet* cds_OrgStatus_ = nullptr;
    ril::TNDataSet* cds_Respperson_ = nullptr;
    vcl::TWideStringField* cds_Respperson_APPOINTMENT_CAPTION = nullptr;
    ril::TNDataSet* cds_UniRepSrc_ = nullptr;
    vcl::TLargeintField* cds_REPSRC_TYPE = nullptr;
    ril::TNDataSet* cds_OrgKpp_ = nullptr;
    ril::TNDataSet* cds_BudgetOrgAccountType_ = nullptr;
    ril::TNDataSet* cds_GrantInvestmentType_ = nullptr;
    ril::TNDataSet* cds_OrgRolesGis = nullptr;
    ril::TNDataSet* cds_LocalOrgAccount = nullptr;
    ril::TNDataSet* cds_LocalOrg = nullptr;
    ril::TNDataSet* cds_OrgType_ = nullptr;
    ril::TNDataSet* cds_Credentials_ = nullptr;
    ril::TNDataSet* cds_CredentialsKind_ = nullptr;
    // The base's account-number field, whose text the module gives (cds_OrgAccount_ACCOUNT_NUMBERGetText).
    vcl::TField* cds_OrgAccount_ACCOUNT_NUMBER = nullptr;

    // ---- Public fields ----
    // No operation of the package reads or writes it.
    bool FCheckExistOrg = false;
    // The distinct BANK_TYPE, STATUS, CITY_NAME and REGION values of the bank data set, made by
    // BankBeforeFetch; empty from creation until then, none after the destroy handler.
    std::unique_ptr<rtl::TStringList> ListBankType;
    std::unique_ptr<rtl::TStringList> ListBankStatus;
    std::unique_ptr<rtl::TStringList> ListBankCity;
    std::unique_ptr<rtl::TStringList> ListBankRegion;

    // ---- Life cycle ----
    void Init(sor::TCacheManager& Manager) override;
    bool NeedRefetch(ril::TNDataStore* Store) override;
    // Bound to the module's creation and destruction.
    void DataModuleCreate(rtl::TObject* Sender);
    void DataModuleDestroy(rtl::TObject* Sender) override;

    // ---- Accounts (cds_OrgAccount_) ----
    // Locate: ORG_ID (-1), DISTRIBUTIVE_FLAG is 1 (False), the kind (0; bits 1 BUDGET_FLAG,
    // 2 DISTRIBUTIVE_FLAG, 4 CASH_FLAG, 8 OTHER_RECEIVER_FLAG, each when exactly 1), the number
    // (empty), CREDENTIALS_ID (0).
    Int64 GetOrgAccountOrgID(Int64 AccountID);
    bool IsOrgAccountDistributive(Int64 AccountID);
    Integer GetOrgAccountKind(Int64 AccountID);
    String GetOrgAccountNumber(Int64 AccountID);
    Int64 GetOrgAccountCredentials(Int64 AccountID);
    // Lookup: KEEPER_ID and EXECUTER_ID (-1; GetKeeperId and GetExecuterId: 0), INCOMEACC_ID (0),
    // SPECIALFUNDSACC_ID (0), ACCESS_MODE (0), CLOSE_DATE is Null (True).
    Int64 GetOfkIdByOrgAccountID(Int64 AccountID);
    Int64 GetUfkIdByOrgAccountID(Int64 AccountID);
    Int64 GetKeeperId(Int64 AccountID);
    Int64 GetExecuterId(Int64 AccountID);
    Int64 GetIncomeAccId(Int64 AccountID);
    Int64 GetSpecialfundsAccId(Int64 AccountID);
    Integer GetOrgAccessToOrgAccount(Int64 AccountID);
    bool IsOrgAccActual(Int64 AccountID);
    // Locate: BUDGET_FLAG, CASH_FLAG above 0. An account that is not there raises rtl::Exception
    // "Не найден счет с ID <id> в справочнике счетов".
    bool IsOrgAccountBudgetAccount(Int64 AccountID);
    bool IsOrgAccountCashAccount(Int64 AccountID);

    // The display text of the current account's number (see above); Sender and DisplayText are
    // not consulted.
    void cds_OrgAccount_ACCOUNT_NUMBERGetText(vcl::TField* Sender, String& Text, bool DisplayText);

    // The id of the organisation's only account that passes the filters, else 0: of the types in
    // AccountTypes (an empty set: every type), not closed unless AllowClosed, and with that
    // DISTRIBUTIVE_FLAG unless DistributiveFlag is -1. When pSelectedAccType is given it is left
    // holding the type of the last account visited (in ID order), whether that one passed or not.
    Int64 GetOrgAccountIfOrgHasOneAccount(Int64 Org_ID, TAccountTypes AccountTypes,
                                          TAccountType* pSelectedAccType, bool AllowClosed,
                                          Integer DistributiveFlag);
    // The id of the local organisation's only account (cds_LocalOrgAccount) not closed unless
    // AllowClosed, else 0; the number of such accounts is written through OrgAccountCount when given.
    Int64 GetOrgAccountIfLOrgHasOneAccount(Int64 Org_ID, bool AllowClosed, Integer* OrgAccountCount);

    // The filial of the account: a treasury account's (IsOrgAccountUfkAccount) is that of its
    // executor account (EXECUTERACC_ID): its FILIAL_ID's NAME (CODE) in cds_Filial_, empty when the
    // executor account has none; any other account answers as the base does.
    String GetFilialFromOrgAccountID(Int64 AccountID) override;
    String GetFilialCodeFromOrgAccountID(Int64 AccountID) override;

    // ---- Organisations (cds_Org_), budgets, credentials ----
    // Lookup: TERRITORY_ID and PPO_ID as decimal text (empty), ACCESS_MODE (0), KADM_CODE ("0" and
    // "-1" when empty), RISOU_SNILS, RISOU_DOC_TYPE, RISOU_DOC_NUMBER, OKATO (empty),
    // RISOU_COUNTRY_ID (0), CLOSE_DATE is Null (True).
    String GetTerritoryByOrgId(Int64 OrgID);
    String GetPPOByOrgId(Int64 OrgID);
    Integer GetOrgAccessToOrg(Int64 OrgID);
    String GetKadmCodeByOrgId(Int64 OrgID);
    String GetOrgKADMCode(Int64 OrgID);
    String GetOrgRisouSnils(Int64 OrgID);
    String GetOrgRisouDocType(Int64 OrgID);
    String GetOrgRisouDocNumber(Int64 OrgID);
    Integer GetOrgRisouCountryId(Int64 OrgID);
    String GetOkato(Int64 OrgID);
    bool IsOrgActual(Int64 OrgID);
    // PERSONAGE looked up (0); a Null id is looked up as "0", an id that is no number finds nothing.
    Int64 GetOrgPersonage(const rtl::Variant& OrgID);
    // Locate: MANAGER_ID (0), ROLEMASK (0).
    Int64 GetManagerId(Int64 OrgID);
    Int64 GetOrgRole(Int64 OrgID);
    // PPO_ID of the budget looked up in cdsBudget_ (-1); CAPTION of the credentials kind (empty).
    Int64 GetBudgetPPOId(Int64 BudgetID);
    String GetCredentialsKindCaption(Int64 KindID);

    // The organisation's roles (ROLEMASK) and RoleMask, as 64-bit masks, have a common bit and
    // their combination is positive.
    bool OrgHasRoleByID(Int64 OrgID, Integer RoleMask);
    // The same test over the organisations with that TAXCODE (exactly); False when none passes.
    // cds_Org_ is walked through "TAXCODE;ID" and a range and gets its index fields back.
    bool OrgHasRole(const String& TaxCode, Integer RoleMask);
    // An individual: the organisation's PERSONAGE (asked of MUB2StdDM) is 2, or there is no
    // organisation (Null) and the tax code has 12 characters or none.
    bool IsOrgPerson(const rtl::Variant& OrgID, const String& OrgTaxcode);
    // The organisation's KPP codes joined by ",": its main KPP, then the additional ones of
    // cds_OrgKpp_ in ID order. An empty main KPP stands as an empty first entry when
    // UseEmptyMainKPP (so "," alone without additional ones), else it is left out.
    String GetOrgKPPList(Int64 Org_ID, bool UseEmptyMainKPP);
    // The ids of the local organisations (cds_LocalOrg, in ID order) whose TAXCODE and KPP equal the
    // given ones exactly (an empty argument matches every row), joined by ",".
    String GetOrgIDList(const String& Org_TAXCODE, const String& Org_KPP);
    // The account's CREDENTIALS_CODE (the account located; empty without one); when it is empty and
    // CREDENTIALS_ID is above 0, the code the server gives for that organisation (GetOrgCode).
    String GetOrgAccountCredentialsCode(Int64 AccID);

    // ---- Banks, responsible persons ----
    // The bank of that BIC in sor::StdDM's bank data set: its DESCRIPTION (rule 0), or DESCRIPTION,
    // CITY_TYPE and CITY_NAME joined by single blanks (any other rule; each empty when absent).
    String GetBankDescription(const String& Bic, Integer BankRule);
    // The responsible person located in cds_Respperson_: APPOINTMENT_ID (0), PHONE and
    // APPOINTMENT_NAME (empty).
    Int64 GetAppointmentId(Int64 PersonID);
    String GetPhone(Int64 PersonID);
    String GetAppointmentName(Int64 PersonID);
    // CAPTION of the appointment in sor::StdDM's appointment data set (empty). The text form: empty
    // for an empty text, rtl::EConvertError for a text that is no integer.
    String GetAppointmentCaption(Int64 AppID);
    String GetAppointmentCaption(const String& AppID);

    // ---- Requests (see above) ----
    String GetOrgCode(Int64 Org_ID);
    String GetFtypeFromFSR(Int64 FsrId);
    Integer GetBankNameRule(Int64 DocClassID, Int64 AccID, const String& PaydocCode);

    // The cash-plan period setting of the current budget: the PERIOD (empty when it has none) of the
    // first LINE element (any depth below the root, in document order) whose BUDGET_ID is the current
    // budget in the XML of the system parameter ParamName + ".budget"; without such a line (or with
    // that parameter empty) the system parameter ParamName itself, "1" when it is not set. A
    // ".budget" parameter that is not well-formed XML raises rtl::Exception naming it.
    String GetCashPlanPeriod(const String& ParamName);

    // ---- Handlers ----
    // Before the bank store fetches: the four bank lists are made again from the rows cds_Bank_
    // holds then (distinct values in the order first met, compared ignoring case, the empty value
    // counted like any other); the data set comes back to its record.
    void BankBeforeFetch(ril::TNDataStore* Store);
    // APPOINTMENT_CAPTION of the person: the caption of its APPOINTMENT_ID (GetAppointmentCaption).
    void cds_Respperson_CalcFields(vcl::TDataSet* DataSet);

protected:
    void ReadResource() override;

private:
    // The field of the row with that ID, found by Locate (the data set moves to it) or looked up
    // (it does not); Null when the data set is closed or has no such row.
    static rtl::Variant LocatedValue(ril::TNDataSet* DataSet, Int64 ID, const String& FieldName);
    static rtl::Variant LookedUpValue(ril::TNDataSet* DataSet, const rtl::Variant& ID,
                                      const String& FieldName);
    // The process's organisation module; rtl::EAssertionFailed when none is set.
    static sor::TStdDM& OrganisationModule();

    // Locates the account and answers the field's value (Null when there is no such account).
    rtl::Variant LocatedAccountValue(Int64 AccountID, const String& FieldName);
    // The located account's field as a 64-bit integer, Default when absent or Null.
    Int64 LocatedAccountInt64(Int64 AccountID, const String& FieldName, Int64 Default);
    // The looked-up account's field as a 64-bit integer, Default when absent or Null.
    Int64 AccountInt64(Int64 AccountID, const String& FieldName, Int64 Default);
    // BUDGET_FLAG or CASH_FLAG above 0 of the located account; raises for a missing one.
    bool AccountFlagAboveZero(Int64 AccountID, const String& FieldName);
    // The executor account's filial field (NAME or CODE) of a treasury account.
    String TreasuryFilialField(Int64 AccountID, const String& FieldName);
    // The row's CLOSE_DATE lies on or before the working date.
    static bool ClosedRow(const vcl::TDataSet& DataSet);
};

// The resource of TMUB2StdDM: the base's, then the module's stores, fields, data sets and bindings.
void TMUB2StdDM_Resource(TMUB2StdDM& Self);

// The organisation module of the package, set by the host; not owned.
extern TMUB2StdDM* MUB2StdDM;

}  // namespace mub2
