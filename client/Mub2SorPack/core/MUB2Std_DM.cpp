#include "Mub2SorPack/core/MUB2Std_DM.h"

#include "Mub2SorPack/core/DataSetWalks.h"
#include "Mub2SorPack/core/MubUtils.h"
#include "rilpack/Servintf.h"
#include "rilpack/Utils.h"
#include "rtl/DateUtils.h"
#include "rtl/SysUtils.h"
#include "sorpack/SysDM.h"
#include "vcl/MaskUtils.h"
#include "xml/XMLDoc.h"

namespace mub2 {

TMUB2StdDM* MUB2StdDM = nullptr;

namespace {

constexpr const char* sAccountNotFound = "Не найден счет с ID %s в справочнике счетов";

// The document class whose bank-name rule depends on the payment document's code.
constexpr Int64 cPayDocClass = 195;
// PERSONAGE of an individual.
constexpr Int64 cPersonageIndividual = 2;

// The account-kind bits and the flags they stand for.
constexpr std::pair<const char*, Integer> cAccountKindFlags[] = {
    {"BUDGET_FLAG", 1},
    {"DISTRIBUTIVE_FLAG", 2},
    {"CASH_FLAG", 4},
    {"OTHER_RECEIVER_FLAG", 8},
};

std::unique_ptr<rtl::TStringList> NewBankList() {
    auto list = std::make_unique<rtl::TStringList>();
    list->SetSorted(false);
    list->SetDuplicates(rtl::dupAccept);
    list->SetCaseSensitive(false);
    return list;
}

Int64 Int64Or(const rtl::Variant& Value, Int64 Default) {
    return Value.IsNull() || Value.IsEmpty() ? Default : Value.AsInt64();
}

// The system module; rtl::EAssertionFailed when none is set.
sor::TSysDM& SystemModule() {
    if (!sor::SysDM) throw rtl::EAssertionFailed("The organisation module needs the system module (SysDM)");
    return *sor::SysDM;
}

// Roles and a role mask, as 64-bit masks, have a common bit and a positive combination.
bool HasRole(Int64 Roles, Integer RoleMask) {
    return (Roles & static_cast<Int64>(RoleMask)) > 0;
}

// Adds the value unless the list holds it already (as the list compares).
void AddDistinct(rtl::TStringList* List, const String& Value) {
    if (List && List->IndexOf(Value) < 0) List->Add(Value);
}

// The text without its last character (the separator that follows the last item); empty stays empty.
String WithoutLastSeparator(String Text) {
    if (!Text.empty()) Text.pop_back();
    return Text;
}

// Sends the request and answers the root element of the parsed answer.
xml::TXMLElement AnswerOf(const xml::TXMLElement& Request, bool AsText) {
    const String answer = AsText ? ril::Servintf->ExecXML(Request.XML()) : ril::Servintf->ExecXML(Request);
    return ril::TServintf::ParseResult(answer).DocumentElement();
}

}  // namespace

TMUB2StdDM::TMUB2StdDM(vcl::TComponent* AOwner) : sor::TStdDM(AOwner) {}

TMUB2StdDM::~TMUB2StdDM() {
    if (MUB2StdDM == this) MUB2StdDM = nullptr;
}

void TMUB2StdDM::ReadResource() {
    TMUB2StdDM_Resource(*this);
}

// ---- Life cycle ----

void TMUB2StdDM::DataModuleCreate(rtl::TObject* Sender) {
    (void)Sender;
    ListBankType = NewBankList();
    ListBankStatus = NewBankList();
    ListBankCity = NewBankList();
    ListBankRegion = NewBankList();
}

void TMUB2StdDM::DataModuleDestroy(rtl::TObject* Sender) {
    ListBankType.reset();
    ListBankStatus.reset();
    ListBankCity.reset();
    ListBankRegion.reset();
    sor::TStdDM::DataModuleDestroy(Sender);
}

void TMUB2StdDM::Init(sor::TCacheManager& Manager) {
    sor::TStdDM::Init(Manager);
    CashBudgSetup->Params().ParamByName("BUDGET_ID").SetAsInt64(Manager.CurBudgetID());
}

bool TMUB2StdDM::NeedRefetch(ril::TNDataStore* Store) {
    return Store == OrgAccount || sor::TStdDM::NeedRefetch(Store);
}

// ---- Reading accounts ----

rtl::Variant TMUB2StdDM::LocatedValue(ril::TNDataSet* DataSet, Int64 ID, const String& FieldName) {
    if (!DataSet || !DataSet->Active() || !DataSet->Locate("ID", rtl::Variant(ID), {})) return rtl::Null();
    return DataSet->FieldByName(FieldName)->Value();
}

rtl::Variant TMUB2StdDM::LookedUpValue(ril::TNDataSet* DataSet, const rtl::Variant& ID,
                                       const String& FieldName) {
    if (!DataSet || !DataSet->Active()) return rtl::Null();
    return DataSet->Lookup("ID", ID, FieldName);
}

sor::TStdDM& TMUB2StdDM::OrganisationModule() {
    if (!sor::StdDM) throw rtl::EAssertionFailed("The organisation module's question needs sor::StdDM");
    return *sor::StdDM;
}

rtl::Variant TMUB2StdDM::LocatedAccountValue(Int64 AccountID, const String& FieldName) {
    return LocatedValue(cds_OrgAccount_, AccountID, FieldName);
}

Int64 TMUB2StdDM::LocatedAccountInt64(Int64 AccountID, const String& FieldName, Int64 Default) {
    return Int64Or(LocatedAccountValue(AccountID, FieldName), Default);
}

Int64 TMUB2StdDM::AccountInt64(Int64 AccountID, const String& FieldName, Int64 Default) {
    return Int64Or(LookupValue(cds_OrgAccount_, AccountID, FieldName), Default);
}

bool TMUB2StdDM::AccountFlagAboveZero(Int64 AccountID, const String& FieldName) {
    if (!LocateOrgAccount(AccountID))
        throw rtl::Exception(rtl::Format(sAccountNotFound, rtl::IntToStr(AccountID)));
    return OrgAccountInt64(FieldName) > 0;
}

bool TMUB2StdDM::ClosedRow(const vcl::TDataSet& DataSet) {
    const vcl::TField* closeDate = DataSet.FieldByName("CLOSE_DATE");
    if (closeDate->IsNull()) return false;
    return rtl::DateOf(closeDate->AsDateTime()) <= rtl::DateOf(SystemModule().CurDate());
}

// ---- Account questions ----

Int64 TMUB2StdDM::GetOrgAccountOrgID(Int64 AccountID) {
    return LocatedAccountInt64(AccountID, "ORG_ID", -1);
}

bool TMUB2StdDM::IsOrgAccountDistributive(Int64 AccountID) {
    return LocatedAccountInt64(AccountID, "DISTRIBUTIVE_FLAG", 0) == 1;
}

Integer TMUB2StdDM::GetOrgAccountKind(Int64 AccountID) {
    if (!LocateOrgAccount(AccountID)) return 0;
    Integer kind = 0;
    for (const auto& [field, bit] : cAccountKindFlags)
        if (OrgAccountInt64(field) == 1) kind |= bit;
    return kind;
}

String TMUB2StdDM::GetOrgAccountNumber(Int64 AccountID) {
    return rtl::VarToStr(LocatedAccountValue(AccountID, "ACCOUNT_NUMBER"));
}

Int64 TMUB2StdDM::GetOrgAccountCredentials(Int64 AccountID) {
    return LocatedAccountInt64(AccountID, "CREDENTIALS_ID", 0);
}

Int64 TMUB2StdDM::GetOfkIdByOrgAccountID(Int64 AccountID) {
    return AccountInt64(AccountID, "KEEPER_ID", -1);
}

Int64 TMUB2StdDM::GetUfkIdByOrgAccountID(Int64 AccountID) {
    return AccountInt64(AccountID, "EXECUTER_ID", -1);
}

Int64 TMUB2StdDM::GetKeeperId(Int64 AccountID) {
    return AccountInt64(AccountID, "KEEPER_ID", 0);
}

Int64 TMUB2StdDM::GetExecuterId(Int64 AccountID) {
    return AccountInt64(AccountID, "EXECUTER_ID", 0);
}

Int64 TMUB2StdDM::GetIncomeAccId(Int64 AccountID) {
    return AccountInt64(AccountID, "INCOMEACC_ID", 0);
}

Int64 TMUB2StdDM::GetSpecialfundsAccId(Int64 AccountID) {
    return AccountInt64(AccountID, "SPECIALFUNDSACC_ID", 0);
}

Integer TMUB2StdDM::GetOrgAccessToOrgAccount(Int64 AccountID) {
    return static_cast<Integer>(AccountInt64(AccountID, "ACCESS_MODE", 0));
}

bool TMUB2StdDM::IsOrgAccActual(Int64 AccountID) {
    return LookupValue(cds_OrgAccount_, AccountID, "CLOSE_DATE").IsNull();
}

bool TMUB2StdDM::IsOrgAccountBudgetAccount(Int64 AccountID) {
    return AccountFlagAboveZero(AccountID, "BUDGET_FLAG");
}

bool TMUB2StdDM::IsOrgAccountCashAccount(Int64 AccountID) {
    return AccountFlagAboveZero(AccountID, "CASH_FLAG");
}

void TMUB2StdDM::cds_OrgAccount_ACCOUNT_NUMBERGetText(vcl::TField* Sender, String& Text, bool DisplayText) {
    (void)Sender;
    (void)DisplayText;
    const Int64 type = cds_OrgAccount_->FieldByName("ORGACCTYPE_ID")->AsLargeInt();
    const String number = cds_OrgAccount_->FieldByName("ACCOUNT_NUMBER")->AsString();
    Text = IsAccountWithTypeBankAccount(type) && !number.empty()
               ? vcl::FormatMaskText(GetAccountMask(type), number)
               : number;
}

// ---- The only account ----

Int64 TMUB2StdDM::GetOrgAccountIfOrgHasOneAccount(Int64 Org_ID, TAccountTypes AccountTypes,
                                                  TAccountType* pSelectedAccType, bool AllowClosed,
                                                  Integer DistributiveFlag) {
    if (!cds_OrgAccount_->Active()) return 0;
    Integer count = 0;
    Int64 found = 0;
    ril::TNDataSet& accounts = *cds_OrgAccount_;
    WalkRange(accounts, "ORG_ID;ID", rtl::Variant(Org_ID), [&] {
        const Int64 type = accounts.FieldByName("ORGACCTYPE_ID")->AsLargeInt();
        if (pSelectedAccType) *pSelectedAccType = ToAccountType(type);
        if (!AccountTypes.Empty() && !AccountTypeIn(type, AccountTypes)) return true;
        if (!AllowClosed && ClosedRow(accounts)) return true;
        if (DistributiveFlag != -1 &&
            accounts.FieldByName("DISTRIBUTIVE_FLAG")->AsLargeInt() != DistributiveFlag)
            return true;
        ++count;
        found = accounts.FieldByName("ID")->AsLargeInt();
        return true;
    });
    return count == 1 ? found : 0;
}

Int64 TMUB2StdDM::GetOrgAccountIfLOrgHasOneAccount(Int64 Org_ID, bool AllowClosed, Integer* OrgAccountCount) {
    Integer count = 0;
    Int64 found = 0;
    if (cds_LocalOrgAccount->Active()) {
        ril::TNDataSet& accounts = *cds_LocalOrgAccount;
        WalkRange(accounts, "LOCALORG_ID;ID", rtl::Variant(Org_ID), [&] {
            if (!AllowClosed && ClosedRow(accounts)) return true;
            ++count;
            found = accounts.FieldByName("ID")->AsLargeInt();
            return true;
        });
    }
    if (OrgAccountCount) *OrgAccountCount = count;
    return count == 1 ? found : 0;
}

// ---- Filials ----

String TMUB2StdDM::TreasuryFilialField(Int64 AccountID, const String& FieldName) {
    const rtl::Variant executor = LookupValue(cds_OrgAccount_, AccountID, "EXECUTERACC_ID");
    if (executor.IsNull()) return {};
    const rtl::Variant filial = LookupValue(cds_OrgAccount_, executor.AsInt64(), "FILIAL_ID");
    if (filial.IsNull()) return {};
    return LookupText(cds_Filial_, filial.AsInt64(), FieldName);
}

String TMUB2StdDM::GetFilialFromOrgAccountID(Int64 AccountID) {
    if (!IsOrgAccountUfkAccount(AccountID)) return sor::TStdDM::GetFilialFromOrgAccountID(AccountID);
    return TreasuryFilialField(AccountID, "NAME");
}

String TMUB2StdDM::GetFilialCodeFromOrgAccountID(Int64 AccountID) {
    if (!IsOrgAccountUfkAccount(AccountID)) return sor::TStdDM::GetFilialCodeFromOrgAccountID(AccountID);
    return TreasuryFilialField(AccountID, "CODE");
}

// ---- Organisations, budgets, credentials ----

String TMUB2StdDM::GetTerritoryByOrgId(Int64 OrgID) {
    return LookupText(cds_Org_, OrgID, "TERRITORY_ID");
}

String TMUB2StdDM::GetPPOByOrgId(Int64 OrgID) {
    return LookupText(cds_Org_, OrgID, "PPO_ID");
}

Integer TMUB2StdDM::GetOrgAccessToOrg(Int64 OrgID) {
    return static_cast<Integer>(Int64Or(LookupValue(cds_Org_, OrgID, "ACCESS_MODE"), 0));
}

String TMUB2StdDM::GetKadmCodeByOrgId(Int64 OrgID) {
    return GetNonEmptyStr(LookupText(cds_Org_, OrgID, "KADM_CODE"), "0");
}

String TMUB2StdDM::GetOrgKADMCode(Int64 OrgID) {
    return GetNonEmptyStr(LookupText(cds_Org_, OrgID, "KADM_CODE"), "-1");
}

String TMUB2StdDM::GetOrgRisouSnils(Int64 OrgID) {
    return LookupText(cds_Org_, OrgID, "RISOU_SNILS");
}

String TMUB2StdDM::GetOrgRisouDocType(Int64 OrgID) {
    return LookupText(cds_Org_, OrgID, "RISOU_DOC_TYPE");
}

String TMUB2StdDM::GetOrgRisouDocNumber(Int64 OrgID) {
    return LookupText(cds_Org_, OrgID, "RISOU_DOC_NUMBER");
}

Integer TMUB2StdDM::GetOrgRisouCountryId(Int64 OrgID) {
    return static_cast<Integer>(Int64Or(LookupValue(cds_Org_, OrgID, "RISOU_COUNTRY_ID"), 0));
}

String TMUB2StdDM::GetOkato(Int64 OrgID) {
    return LookupText(cds_Org_, OrgID, "OKATO");
}

bool TMUB2StdDM::IsOrgActual(Int64 OrgID) {
    return LookupValue(cds_Org_, OrgID, "CLOSE_DATE").IsNull();
}

Int64 TMUB2StdDM::GetOrgPersonage(const rtl::Variant& OrgID) {
    return Int64Or(LookedUpValue(cds_Org_, OrgID.IsNull() ? rtl::Variant("0") : OrgID, "PERSONAGE"), 0);
}

Int64 TMUB2StdDM::GetManagerId(Int64 OrgID) {
    return Int64Or(LocatedValue(cds_Org_, OrgID, "MANAGER_ID"), 0);
}

Int64 TMUB2StdDM::GetOrgRole(Int64 OrgID) {
    return Int64Or(LocatedValue(cds_Org_, OrgID, "ROLEMASK"), 0);
}

Int64 TMUB2StdDM::GetBudgetPPOId(Int64 BudgetID) {
    return Int64Or(LookupValue(cdsBudget_, BudgetID, "PPO_ID"), -1);
}

String TMUB2StdDM::GetCredentialsKindCaption(Int64 KindID) {
    return LookupText(cds_CredentialsKind_, KindID, "CAPTION");
}

bool TMUB2StdDM::OrgHasRoleByID(Int64 OrgID, Integer RoleMask) {
    return HasRole(GetOrgRole(OrgID), RoleMask);
}

bool TMUB2StdDM::OrgHasRole(const String& TaxCode, Integer RoleMask) {
    if (!cds_Org_->Active()) return false;
    bool found = false;
    ril::TNDataSet& orgs = *cds_Org_;
    WalkRange(orgs, "TAXCODE;ID", rtl::Variant(TaxCode), [&] {
        found = HasRole(orgs.FieldByName("ROLEMASK")->AsLargeInt(), RoleMask);
        return !found;
    });
    return found;
}

bool TMUB2StdDM::IsOrgPerson(const rtl::Variant& OrgID, const String& OrgTaxcode) {
    if (!MUB2StdDM) throw rtl::EAssertionFailed("IsOrgPerson needs the organisation module (MUB2StdDM)");
    if (MUB2StdDM->GetOrgPersonage(OrgID) == cPersonageIndividual) return true;
    const Integer length = rtl::Length(OrgTaxcode);
    return OrgID.IsNull() && (length == 12 || length == 0);
}

String TMUB2StdDM::GetOrgKPPList(Int64 Org_ID, bool UseEmptyMainKPP) {
    String additional;
    if (cds_OrgKpp_->Active()) {
        ril::TNDataSet& kpp = *cds_OrgKpp_;
        WalkRange(kpp, "ORG_ID;ID", rtl::Variant(Org_ID), [&] {
            additional += kpp.FieldByName("KPP")->AsString() + ",";
            return true;
        });
    }
    additional = WithoutLastSeparator(additional);
    const String main = LookupText(cds_Org_, Org_ID, "KPP");
    if (!main.empty()) return additional.empty() ? main : main + "," + additional;
    if (UseEmptyMainKPP) return "," + additional;
    return additional;
}

String TMUB2StdDM::GetOrgIDList(const String& Org_TAXCODE, const String& Org_KPP) {
    String result;
    if (!cds_LocalOrg->Active() || cds_LocalOrg->IsEmpty()) return result;
    ril::TNDataSet& orgs = *cds_LocalOrg;
    WalkDataSet(orgs, [&] {
        if (!Org_TAXCODE.empty() && Org_TAXCODE != orgs.FieldByName("TAXCODE")->AsString()) return;
        if (!Org_KPP.empty() && Org_KPP != orgs.FieldByName("KPP")->AsString()) return;
        result += rtl::IntToStr(orgs.FieldByName("ID")->AsLargeInt()) + ",";
    });
    return WithoutLastSeparator(result);
}

String TMUB2StdDM::GetOrgAccountCredentialsCode(Int64 AccID) {
    if (!LocateOrgAccount(AccID)) return {};
    const String code = OrgAccountString("CREDENTIALS_CODE");
    const Int64 credentials = OrgAccountInt64("CREDENTIALS_ID");
    if (code.empty() && credentials > 0) return GetOrgCode(credentials);
    return code;
}

// ---- Banks, responsible persons ----

String TMUB2StdDM::GetBankDescription(const String& Bic, Integer BankRule) {
    ril::TNDataSet* banks = OrganisationModule().cds_Bank_;
    auto field = [&](const char* Name) {
        return banks && banks->Active() ? rtl::VarToStr(banks->Lookup("BIC", rtl::Variant(Bic), Name))
                                        : String();
    };
    if (BankRule == 0) return field("DESCRIPTION");
    return field("DESCRIPTION") + " " + field("CITY_TYPE") + " " + field("CITY_NAME");
}

Int64 TMUB2StdDM::GetAppointmentId(Int64 PersonID) {
    return Int64Or(LocatedValue(cds_Respperson_, PersonID, "APPOINTMENT_ID"), 0);
}

String TMUB2StdDM::GetPhone(Int64 PersonID) {
    return rtl::VarToStr(LocatedValue(cds_Respperson_, PersonID, "PHONE"));
}

String TMUB2StdDM::GetAppointmentName(Int64 PersonID) {
    return rtl::VarToStr(LocatedValue(cds_Respperson_, PersonID, "APPOINTMENT_NAME"));
}

String TMUB2StdDM::GetAppointmentCaption(Int64 AppID) {
    return LookupText(OrganisationModule().cds_Appointment_, AppID, "CAPTION");
}

String TMUB2StdDM::GetAppointmentCaption(const String& AppID) {
    if (AppID.empty()) return {};
    return GetAppointmentCaption(rtl::StrToInt64(AppID));
}

// ---- Requests ----

String TMUB2StdDM::GetOrgCode(Int64 Org_ID) {
    xml::TXMLDocument request;
    const xml::TXMLElement root = request.AppendChild(request.CreateElement("ORG"));
    root.SetAttribute("action", "get_org_code");
    root.SetAttribute("BUDGET_ID", rtl::IntToStr(SystemModule().CurBudgetID()));
    root.SetAttribute("ORG_ID", rtl::IntToStr(Org_ID));
    return ril::GetStrAttr(AnswerOf(root, false), "ORG_CODE");
}

String TMUB2StdDM::GetFtypeFromFSR(Int64 FsrId) {
    xml::TXMLDocument request;
    const xml::TXMLElement root = request.AppendChild(request.CreateElement("REFERENCE"));
    root.SetAttribute("action", "get_ftype_from_fsr");
    root.SetAttribute("ref_name", "GRANTINVESTMENTTYPE");
    root.SetAttribute("FSR_ID", rtl::IntToStr(FsrId));
    return ril::GetStrAttr(AnswerOf(root, true), "FTYPE");
}

Integer TMUB2StdDM::GetBankNameRule(Int64 DocClassID, Int64 AccID, const String& PaydocCode) {
    xml::TXMLDocument request;
    const xml::TXMLElement root = request.AppendChild(request.CreateElement("ORGACCOUNT"));
    root.SetAttribute("action", "get_bankname_rule");
    root.SetAttribute("docclass_id", rtl::IntToStr(DocClassID));
    root.SetAttribute("acc_id", rtl::IntToStr(AccID));
    if (DocClassID == cPayDocClass) root.SetAttribute("paydoc_code", PaydocCode);
    return ril::GetIntAttr(AnswerOf(root, false), "BANKNAME_RULE", 1);
}

String TMUB2StdDM::GetCashPlanPeriod(const String& ParamName) {
    sor::TSysDM& sys = SystemModule();
    const String listKey = ParamName + ".budget";
    const String list = sys.GetSysParamValue(listKey, true, "");
    if (!list.empty()) {
        xml::TXMLDocument doc;
        if (!doc.LoadXML(list))
            throw rtl::Exception(rtl::Format("Системный параметр «%s» не является документом XML: %s",
                                             listKey, doc.ParseError().Reason));
        const Int64 budget = sys.CurBudgetID();
        for (const xml::TXMLElement& line : doc.DocumentElement().GetElementsByTagName("LINE")) {
            Int64 id = 0;
            if (rtl::TryStrToInt64(ril::GetStrAttr(line, "BUDGET_ID"), id) && id == budget)
                return ril::GetStrAttr(line, "PERIOD");
        }
    }
    return sys.GetSysParamValue(ParamName, true, "1");
}

// ---- Handlers ----

void TMUB2StdDM::BankBeforeFetch(ril::TNDataStore* Store) {
    (void)Store;
    rtl::TStringList* lists[] = {ListBankType.get(), ListBankStatus.get(), ListBankCity.get(),
                                 ListBankRegion.get()};
    for (rtl::TStringList* list : lists)
        if (list) list->Clear();
    if (!cds_Bank_->Active() || cds_Bank_->IsEmpty()) return;
    ril::TNDataSet& banks = *cds_Bank_;
    WalkDataSet(banks, [&] {
        AddDistinct(ListBankType.get(), banks.FieldByName("BANK_TYPE")->AsString());
        AddDistinct(ListBankStatus.get(), banks.FieldByName("STATUS")->AsString());
        AddDistinct(ListBankCity.get(), banks.FieldByName("CITY_NAME")->AsString());
        AddDistinct(ListBankRegion.get(), banks.FieldByName("REGION")->AsString());
    });
}

void TMUB2StdDM::cds_Respperson_CalcFields(vcl::TDataSet* DataSet) {
    (void)DataSet;
    cds_Respperson_APPOINTMENT_CAPTION->SetAsString(
        GetAppointmentCaption(cds_Respperson_->FieldByName("APPOINTMENT_ID")->AsLargeInt()));
}

}  // namespace mub2
