/*
 * Prepares the package's cached references for loading and answers lookups in them. Init sets the
 * budget and fiscal-year parameters before the fetch, CacheLoaded registers the code types after
 * it, and NeedRefetch and StoreServerAlterVersion single out AccAction for special treatment. A
 * change of the working date, reported through the handler installed at creation, can have that
 * store fetched again. The lookup methods share the module's data sets: those that locate or walk
 * move the current record, and GetReceiverFromPayer leaves another record order behind, so callers
 * should not rely on a position across calls.
 */
#include "Mub2SorPack/core/Client_DM.h"

#include "Mub2SorPack/core/BudgTreeUtils.h"
#include "Mub2SorPack/core/BudgetCodeUtils.h"
#include "rilpack/Utils.h"
#include "rtl/SysUtils.h"
#include "sorpack/Registry.h"
#include "sorpack/StdDM.h"
#include "sorpack/SysDM.h"

namespace mub2 {

TClientDM* ClientDM = nullptr;

namespace {

using rtl::Variant;

// The registry value that keeps the working date of the last change.
const char* const cPreviousWorkDate = "PreviousWorkDate";

using TStoreField = ril::TNDataStore* TClientDM::*;

// The stores whose BUDGET_ID Init sets through the currency setter, and through the 64-bit setter.
constexpr TStoreField cCurrencyBudgetStores[] = {
    &TClientDM::Currency,
    &TClientDM::Asset,
    &TClientDM::PN,
    &TClientDM::PayNote,
    &TClientDM::FixAss,
    &TClientDM::KDT,
    &TClientDM::KD,
    &TClientDM::KDD,
    &TClientDM::KI,
    &TClientDM::KDI,
    &TClientDM::KSD,
    &TClientDM::KSI,
    &TClientDM::AccAction,
    &TClientDM::AccBook,
    &TClientDM::CarryName,
    &TClientDM::Account,
    &TClientDM::BudgAccount,
    &TClientDM::DirectionType,
    &TClientDM::PlanLimReference,
    &TClientDM::CarryKBK,
    &TClientDM::PermissionTypeAcc,
    &TClientDM::PayIndex,
    &TClientDM::KBK_EXP_BUDGET,
    &TClientDM::KBK_INC_BUDGET,
    &TClientDM::KBK_SRC_BUDGET,
    &TClientDM::LiquidAccBudgetParam,
};
constexpr TStoreField cInt64BudgetStores[] = {
    &TClientDM::RepDataSrc,   &TClientDM::UniRepForm, &TClientDM::UniAnRepFormTemplate,
    &TClientDM::StateService, &TClientDM::IBInc,
};
// The stores whose FINYEAR Init sets.
constexpr TStoreField cFinYearStores[] = {
    &TClientDM::Direction,       &TClientDM::AssignSource,
    &TClientDM::PurposefulGrant, &TClientDM::PurposefulGrantDefCodes,
    &TClientDM::SourceIndoc,     &TClientDM::srcSourceSrcDoc,
    &TClientDM::FundSource,      &TClientDM::Receiver,
};

// The code types of the module, in the order CacheLoaded registers them, over the stores of the
// same names.
struct TCodeTypeStore {
    const char* Name;
    // A member pointer is resolved against a module only when the table is used, so the tables can
    // be constants although the store objects are created later.
    TStoreField Store;
};
constexpr TCodeTypeStore cCodeTypeStores[] = {
    {"KI", &TClientDM::KI},   {"KDI", &TClientDM::KDI}, {"KD", &TClientDM::KD},   {"KDT", &TClientDM::KDT},
    {"KDD", &TClientDM::KDD}, {"KSD", &TClientDM::KSD}, {"KSI", &TClientDM::KSI},
};

// The 64-bit value of the store's header; 0 when it has none.
Int64 HeaderValue(const ril::TNDataStore* Store, const String& Header) {
    return Store->GetHeaderAsInt64(Header, 0);
}

// The key of a budget's default currency in cds_Currency (on "BUDGET_ID;IS_DEFAULT").
Variant DefaultCurrencyKey(Int64 BudgetID) {
    // Both parts are passed as text, in the order of the key fields: budget 12 gives "12" and "1".
    return rtl::VarArrayOf({Variant(rtl::IntToStr(BudgetID)), Variant("1")});
}

// The organisation module; rtl::EAssertionFailed when there is none.
sor::TStdDM& OrganisationModule() {
    if (!sor::StdDM) throw rtl::EAssertionFailed("The client module needs the organisation module (StdDM)");
    return *sor::StdDM;
}

// Removes the data set's range when it goes, and puts its order back when asked to.
class TRangeGuard {
public:
    // The order is remembered when the guard is constructed. A caller that wants it back has to
    // create the guard before changing the order, as GetReceiversFromPayer does;
    // GetReceiverFromPayer creates it afterwards and passes false.
    TRangeGuard(ril::TNDataSet& DataSet, bool RestoreOrder)
        : FDataSet(DataSet), FRestore(RestoreOrder), FIndexFields(DataSet.IndexFields()) {}
    // The range goes first, since it was set on the fields of the order that is about to be
    // replaced. Errors are swallowed because an exception leaving a destructor would end the
    // program.
    ~TRangeGuard() {
        try {
            FDataSet.CancelRange();
            if (FRestore) FDataSet.SetIndexFields(FIndexFields);
        } catch (...) {
            // The order was valid before; nothing to report from a destructor.
        }
    }
    TRangeGuard(const TRangeGuard&) = delete;
    TRangeGuard& operator=(const TRangeGuard&) = delete;

private:
    ril::TNDataSet& FDataSet;
    bool FRestore;
    String FIndexFields;
};

}  // namespace

TClientDM::TClientDM(vcl::TComponent* AOwner) : sor::TStdCachedDM(AOwner) {}

TClientDM::~TClientDM() {
    // The handler holds a pointer to this module, so if it stayed installed, a change of the
    // working date after destruction would call into freed memory.
    if (sor::SysDM) sor::SysDM->RemoveOnCurDateChange(this);
    if (ClientDM == this) ClientDM = nullptr;
}

// Null stands both for no such record and for a record whose field is Null, so the defaults that
// callers put in its place cover both cases.
Variant TClientDM::LocateField(ril::TNDataSet* DataSet, const String& KeyFields, const Variant& KeyValues,
                               const String& Field) {
    ril::TNDataSet& d = sor::OpenedDataSet(DataSet);
    return d.Locate(KeyFields, KeyValues, {}) ? d.FieldByName(Field)->Value() : rtl::Null();
}

Variant TClientDM::LookupField(ril::TNDataSet* DataSet, const String& KeyFields, const Variant& KeyValues,
                               const String& Field) {
    return sor::OpenedDataSet(DataSet).Lookup(KeyFields, KeyValues, Field);
}

Int64 TClientDM::CurBudgetID() {
    if (!sor::SysDM) throw rtl::EAssertionFailed("The client module needs the system module (SysDM)");
    return sor::SysDM->CurBudgetID();
}

// ---- Life cycle ----

void TClientDM::DataModuleCreate(rtl::TObject* Sender) {
    (void)Sender;
    if (sor::SysDM)
        sor::SysDM->SetOnCurDateChange(
            [this](rtl::TDateTime OldDate, rtl::TDateTime NewDate) { OnCurDateChange(OldDate, NewDate); },
            this);
    FNeedRefetchAccAction = true;
}

void TClientDM::Init(sor::TCacheManager& Manager) {
    sor::TStdCachedDM::Init(Manager);
    const Int64 budgetID = Manager.CurBudgetID();
    // Converted once, before the first parameter is set below, so an id too large for an amount
    // stops the 64-bit parameters from being set as well.
    const rtl::Currency budgetAmount(budgetID);  // rtl::EOverflow beyond the range of an amount
    for (const TStoreField store : cCurrencyBudgetStores)
        (this->*store)->Params().ParamByName("BUDGET_ID").SetAsCurrency(budgetAmount);
    for (const TStoreField store : cInt64BudgetStores)
        (this->*store)->Params().ParamByName("BUDGET_ID").SetAsInt64(budgetID);
    if (!sor::SysDM) throw rtl::EAssertionFailed("The client module needs the system module (SysDM)");
    const Int64 finYear = sor::SysDM->FinYear();
    for (const TStoreField store : cFinYearStores)
        (this->*store)->Params().ParamByName("FINYEAR").SetAsInt64(finYear);
}

void TClientDM::CacheLoaded(sor::TCacheManager& Manager) {
    sor::TStdCachedDM::CacheLoaded(Manager);
    for (const TCodeTypeStore& entry : cCodeTypeStores)
        RegisterCodeType(entry.Name, this->*entry.Store, true);
    FNeedRefetchAccAction = true;
}

bool TClientDM::NeedRefetch(ril::TNDataStore* Store) {
    if (sor::TStdCachedDM::NeedRefetch(Store)) return true;
    if (Store != AccAction) return false;
    // The flag is never cleared (see NeedRefetchAccAction), so FORWARD decides only when it is off.
    return FNeedRefetchAccAction || HeaderValue(AccAction, "FORWARD") > 0;
}

bool TClientDM::StoreServerAlterVersion(ril::TNDataStore* Store) {
    return sor::TStdCachedDM::StoreServerAlterVersion(Store) || Store == AccAction;
}

// The comparison detects a step back in time. With 10 March stored, a change to 5 March sets the
// flag and stores 5 March; a later change to 8 March is compared with 5 March, so the date alone
// then calls for no refetch.
void TClientDM::OnCurDateChange(rtl::TDateTime OldDate, rtl::TDateTime NewDate) {
    (void)OldDate;
    sor::TRegistry registry;
    if (!registry.OpenKey(ril::RegRootKeyPath(), true)) return;
    rtl::TDateTime previous = 0;
    try {
        previous = registry.ReadDate(cPreviousWorkDate);
    } catch (const sor::ERegistryException&) {
        previous = 0;  // never stored, or unreadable: the zero date
    }
    if (NewDate < previous || HeaderValue(AccAction, "FORWARD") > 0) {
        FNeedRefetchAccAction = true;
        if (AccAction->Active()) AccAction->Refetch();
    }
    // Written after the refetch: if that raises, the old date stays stored, and the same step back
    // is recognised again when it is repeated.
    registry.WriteDate(cPreviousWorkDate, NewDate);
    registry.CloseKey();
}

void TClientDM::DataModuleDestroy(rtl::TObject* Sender) {
    if (sor::SysDM) sor::SysDM->RemoveOnCurDateChange(this);
    sor::TStdCachedDM::DataModuleDestroy(Sender);
}

// ---- Receivers, accounts, currencies, territories ----

Int64 TClientDM::GetReceiverOrg(Int64 Receiver_ID) {
    return VarToIntDef(LocateField(cds_Receiver_, "ID", Receiver_ID, "ORG_ID"), 0);
}

String TClientDM::GetReceiverCaption(Int64 Receiver_ID) {
    return rtl::VarToStr(LocateField(cds_Receiver_, "ID", Receiver_ID, "CAPTION"));
}

String TClientDM::GetReceiverOrgCaption(Int64 Receiver_ID) {
    // The locate positions the data set for the read on the next line, so nothing that moves
    // cds_Receiver_ may come between them. The organisation module is asked only once the receiver
    // is found, so an unknown receiver gives the empty text even without that module.
    if (!sor::OpenedDataSet(cds_Receiver_).Locate("ID", Receiver_ID, {})) return String();
    return OrganisationModule().GetOrgCaption(cds_Receiver_->FieldByName("ORG_ID")->AsLargeInt());
}

String TClientDM::GetReceiverOrgDescription(Int64 Receiver_ID) {
    if (!sor::OpenedDataSet(cds_Receiver_).Locate("ID", Receiver_ID, {})) return String();
    return OrganisationModule().GetOrgDescription(cds_Receiver_->FieldByName("ORG_ID")->AsLargeInt());
}

// Searches by organisation and returns the receiver's id, the reverse of GetReceiverOrg. When an
// organisation has several receivers, the one found depends on the current order of cds_Receiver_,
// which GetReceiverFromPayer changes.
Int64 TClientDM::GetOrgByReceiver(Int64 orgId) {
    return VarToIntDef(LocateField(cds_Receiver_, "ORG_ID", orgId, "ID"), 0);
}

// Inside the range the records come in ID order, so the first one has the lowest ID. With
// receivers 4, 7 and 9, where only 7 has ISDEFAULT 1, result starts as 4 and becomes 7; without a
// default it stays 4.
Int64 TClientDM::GetReceiverFromPayer(Int64 aPayer) {
    ril::TNDataSet& receivers = sor::OpenedDataSet(cds_Receiver_);
    // The order has to be set before the range, whose two values apply to its first two fields.
    receivers.SetIndexFields("BUDGET_ID;ORG_ID;ID");
    const TRangeGuard range(receivers, false);
    const Int64 budgetID = CurBudgetID();
    receivers.SetRange({Variant(budgetID), Variant(aPayer)}, {Variant(budgetID), Variant(aPayer)});
    if (receivers.IsEmpty()) return 0;
    receivers.First();
    Int64 result = receivers.FieldByName("ID")->AsLargeInt();
    for (; !receivers.Eof(); receivers.Next()) {
        if (VarToIntDef(receivers.FieldByName("ISDEFAULT")->Value(), 0) > 0) {
            result = receivers.FieldByName("ID")->AsLargeInt();
            break;
        }
    }
    return result;
}

String TClientDM::GetReceiversFromPayer(Int64 aPayer) {
    ril::TNDataSet& receivers = sor::OpenedDataSet(cds_Receiver_);
    const TRangeGuard range(receivers, true);
    receivers.SetIndexFields("ORG_ID;ID");
    receivers.SetRange({Variant(aPayer)}, {Variant(aPayer)});
    String result;
    for (receivers.First(); !receivers.Eof(); receivers.Next())
        result += receivers.FieldByName("ID")->AsString() + ",";
    if (!result.empty()) result.pop_back();
    return result;
}

String TClientDM::GetAccountNumber(Int64 Account_ID) {
    return rtl::VarToStr(LookupField(cds_Account_, "ID", Account_ID, "ACCOUNT_NUMBER"));
}

Int64 TClientDM::GetAccountIdByNumber(const String& Account_Number) {
    return VarToIntDef(LocateField(cds_Account_, "ACCOUNT_NUMBER", Account_Number, "ID"), 0);
}

Int64 TClientDM::GetOrgAccountID(Int64 AccountID) {
    ril::TNDataSet& bindings = sor::OpenedDataSet(cds_BudgetAccount);
    vcl::TField* account = bindings.FieldByName("ACCOUNT_ID");
    vcl::TField* orgAccount = bindings.FieldByName("ORGACCOUNT_ID");
    Int64 result = 0;
    for (bindings.First(); !bindings.Eof(); bindings.Next()) {
        if (account->IsNull() || account->AsLargeInt() != AccountID) continue;
        if (result != 0) return 0;  // bound more than once
        // A Null ORGACCOUNT_ID is kept as 0, which the test above cannot tell from "nothing found
        // yet", so a Null followed by 7 gives 7.
        result = VarToIntDef(orgAccount->Value(), 0);
    }
    return result;
}

Int64 TClientDM::GetAssetKind(Int64 AssetID) {
    return VarToIntDef(LocateField(cds_Asset_, "ID", AssetID, "ASSETKIND_ID"), 0);
}

String TClientDM::GetBankOperDescription(Int64 Id) {
    return rtl::VarToStr(LocateField(cds_BankOper_, "ID", Id, "DESCRIPTION"));
}

String TClientDM::GetTerritoryCaption(Int64 Territory_ID) {
    return rtl::VarToStr(LookupField(cds_Territory_, "ID", Territory_ID, "CAPTION"));
}

String TClientDM::GetTerritoryCode(const Variant& Territory_ID) {
    const Variant key = Territory_ID.IsNull() ? Variant(String()) : Territory_ID;
    return rtl::VarToStr(LookupField(cds_Territory_, "ID", key, "CODE"));
}

String TClientDM::GetPpoCaption(Int64 ID) {
    return rtl::VarToStr(LocateField(cds_Ppo_, "ID", ID, "CAPTION"));
}

Integer TClientDM::GetOrgAccessToPPO(Int64 PpoID) {
    return static_cast<Integer>(VarToIntDef(LookupField(cds_Ppo_, "ID", PpoID, "ACCESS_MODE"), 0));
}

// Reads the store directly, so no data set is opened or moved. A negative position means the key
// was not found; otherwise index->Get turns the position into the record that GetAsString reads.
String TClientDM::GetBookAccountMask(Int64 AccBook_ID) {
    const ril::TNIndexDef* index = AccBook->IndexDefs().FindKey("ID", false);
    if (!index || !AccBook->Active()) return String();
    const Integer pos = index->FindByKeyWithCheck({Variant(AccBook_ID)});
    if (pos < 0) return String();
    return AccBook->GetAsString(index->Get(pos), AccBook->FieldIndexByName("ACCOUNT_EDITMASK"));
}

Int64 TClientDM::GetDefaultCurrency() {
    return VarToIntDef(
        LocateField(cds_Currency, "BUDGET_ID;IS_DEFAULT", DefaultCurrencyKey(CurBudgetID()), "ID"), 0);
}

String TClientDM::GetDefaultCurrencyName() {
    return rtl::VarToStr(
        LocateField(cds_Currency, "BUDGET_ID;IS_DEFAULT", DefaultCurrencyKey(CurBudgetID()), "NAME"));
}

void TClientDM::cds_AOrgAccount_DataStoreChange(rtl::TObject* Sender) {
    (void)Sender;
    // Each pointer is tested before it is followed, and an account store that is not active is
    // left alone rather than opened.
    if (sor::StdDM && sor::StdDM->OrgAccount && sor::StdDM->OrgAccount->Active())
        sor::StdDM->OrgAccount->Refresh();
}

void TClientDM::ReadResource() {
    // The store and data set pointers start as null and Init follows them without a test, so the
    // resource has to be read before Init runs.
    TClientDM_Resource(*this);
}

}  // namespace mub2
