#include "Mub2SorPack/core/MUB2Std_DM.h"

#include "Mub2SorPack/core/DataSetWalks.h"
#include "rtl/DateUtils.h"
#include "rtl/SysUtils.h"
#include "sorpack/SysDM.h"
#include "vcl/MaskUtils.h"

namespace mub2 {

TMUB2StdDM* MUB2StdDM = nullptr;

namespace {

constexpr const char* sAccountNotFound = "Не найден счет с ID %s в справочнике счетов";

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

rtl::Variant TMUB2StdDM::LocatedAccountValue(Int64 AccountID, const String& FieldName) {
    if (!LocateOrgAccount(AccountID)) return rtl::Null();
    return cds_OrgAccount_->FieldByName(FieldName)->Value();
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
    if (!sor::SysDM) throw rtl::EAssertionFailed("The organisation module needs the system module (SysDM)");
    return rtl::DateOf(closeDate->AsDateTime()) <= rtl::DateOf(sor::SysDM->CurDate());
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

}  // namespace mub2
