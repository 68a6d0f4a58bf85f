/*
 * Answers questions about accounts, organisations and banks from the module's cached data sets.
 * Account questions first call LocateOrgAccount and then read the row it leaves current, following
 * BANK_ID or FILIAL_ID into another data set where needed. OrgAccountString and OrgAccountInt64
 * check nothing themselves, so they must come after a successful locate. The lookup helpers turn a
 * closed data set or a zero ID into an empty answer.
 */
#include "sorpack/StdDM.h"

#include "rilpack/NDataSet.h"

namespace sor {

TStdDM* StdDM = nullptr;

namespace {

// Treasury account types, and those whose number has the treasury edit mask.
constexpr TAccountTypes kUfkAccountTypes{atType3, atType5, atType8, atType9};
constexpr TAccountTypes kUfkMaskTypes{atType3, atType5};

}  // namespace

TStdDM::TStdDM(vcl::TComponent* AOwner) : TStdCachedDM(AOwner) {}

TStdDM::~TStdDM() {
    // The host may have set another module since, so the global is cleared only while it still
    // points to this one.
    if (StdDM == this) StdDM = nullptr;
}

void TStdDM::ReadResource() {
    TStdDM_Resource(*this);
}

bool TStdDM::LocateOrgAccount(Int64 AccountID) {
    if (AccountID == 0 || !cds_OrgAccount_ || !cds_OrgAccount_->Active()) return false;
    return cds_OrgAccount_->Locate("ID", rtl::Variant(AccountID), {});
}

String TStdDM::OrgAccountString(const String& FieldName) const {
    return cds_OrgAccount_->FieldByName(FieldName)->AsString();
}

Int64 TStdDM::OrgAccountInt64(const String& FieldName) const {
    return cds_OrgAccount_->FieldByName(FieldName)->AsLargeInt();
}

rtl::Variant TStdDM::LookupValue(ril::TNDataSet* DataSet, Int64 ID, const String& FieldName) {
    // An empty reference column arrives here as 0 from OrgAccountInt64, so it gives Null without a
    // search.
    if (ID == 0 || !DataSet || !DataSet->Active()) return rtl::Null();
    return DataSet->Lookup("ID", rtl::Variant(ID), FieldName);
}

String TStdDM::LookupText(ril::TNDataSet* DataSet, Int64 ID, const String& FieldName) {
    // Null becomes the empty text, so callers cannot tell a missing row from an empty field.
    return rtl::VarToStr(LookupValue(DataSet, ID, FieldName));
}

TAccountType TStdDM::ToAccountType(Int64 Value) {
    // The range is tested on the 64-bit value before the cast, since a narrowing cast could turn a
    // large number into a valid type. So 7 gives atType7, while 12 and -1 give atNone.
    return Value >= 0 && Value <= atType9 ? static_cast<TAccountType>(Value) : atNone;
}

bool TStdDM::AccountTypeIn(Int64 AccountType, TAccountTypes Types) {
    return AccountType >= 0 && AccountType <= atType9 &&
           Types.Contains(static_cast<TAccountType>(AccountType));
}

TAccountType TStdDM::GetOrgAccountType(Int64 AccountID) {
    if (!LocateOrgAccount(AccountID)) return atNone;
    return ToAccountType(OrgAccountInt64("ORGACCTYPE_ID"));
}

bool TStdDM::IsOrgAccountBankAccount(Int64 AccountID) {
    return IsAccountWithTypeBankAccount(GetOrgAccountType(AccountID));
}

bool TStdDM::IsOrgAccountUfkAccount(Int64 AccountID) {
    // A missing account comes back as atNone, which passes the range test but is not in the set,
    // so the answer is false.
    return AccountTypeIn(GetOrgAccountType(AccountID), kUfkAccountTypes);
}

Int64 TStdDM::GetOrgFromAccount(Int64 AccountID) {
    return LocateOrgAccount(AccountID) ? OrgAccountInt64("ORG_ID") : 0;
}

String TStdDM::GetBICFromOrgAccountID(Int64 AccountID) {
    if (!LocateOrgAccount(AccountID)) return {};
    // For an account whose BANK_ID is 7, this returns the BIC of the row with ID 7 in cds_Bank_; a
    // closed bank data set gives the empty text, as a missing bank does.
    return LookupText(cds_Bank_, OrgAccountInt64("BANK_ID"), "BIC");
}

String TStdDM::GetOrgAccountCaption(Int64 AccountID) {
    return LocateOrgAccount(AccountID) ? OrgAccountString("ACCOUNT_NUMBER") : String();
}

String TStdDM::GetFilialFromOrgAccountID(Int64 AccountID) {
    if (!LocateOrgAccount(AccountID)) return {};
    return LookupText(cds_Filial_, OrgAccountInt64("FILIAL_ID"), "NAME");
}

String TStdDM::GetFilialCodeFromOrgAccountID(Int64 AccountID) {
    if (!LocateOrgAccount(AccountID)) return {};
    return LookupText(cds_Filial_, OrgAccountInt64("FILIAL_ID"), "CODE");
}

String TStdDM::GetAccountMask(Int64 AccountType) const {
    if (IsAccountWithTypeBankAccount(AccountType)) return "!>99999\\.aaa\\.9\\.9999\\.9999999;0;_";
    // Uses the narrower set: types 8 and 9 count as treasury accounts in IsOrgAccountUfkAccount
    // but get no mask here.
    if (IsAccountWithTypeUFKAccount(AccountType)) return "!cc\\.cc\\.c\\.cccccc;0;_";
    return {};
}

bool TStdDM::IsAccountWithTypeBankAccount(Int64 AccountType) {
    return AccountType == atBank;
}

bool TStdDM::IsAccountWithTypeUFKAccount(Int64 AccountType) {
    return AccountTypeIn(AccountType, kUfkMaskTypes);
}

String TStdDM::GetOrgDescription(Int64 OrgID) {
    return LookupText(cds_Org_, OrgID, "DESCRIPTION");
}

String TStdDM::GetOrgCaption(Int64 OrgID) {
    return LookupText(cds_Org_, OrgID, "CAPTION");
}

String TStdDM::GetOrgTAXCODE(Int64 OrgID) {
    return LookupText(cds_Org_, OrgID, "TAXCODE");
}

String TStdDM::GetOrgKPP(Int64 OrgID) {
    return LookupText(cds_Org_, OrgID, "KPP");
}

String TStdDM::GetOrgKADMD(Int64 OrgID) {
    return LookupText(cds_Org_, OrgID, "KADM_CODE");
}

String TStdDM::GetBankFieldByBIC(const String& BIC, const String& FieldName) {
    // LookupValue searches by ID only, so this search by BIC repeats its checks on the data set.
    if (BIC.empty() || !cds_Bank_ || !cds_Bank_->Active()) return {};
    return rtl::VarToStr(cds_Bank_->Lookup("BIC", rtl::Variant(BIC), FieldName));
}

}  // namespace sor
