// OrgEditUFKFrame: Tfr_OrgEditUFK, the payer or receiver block that document forms embed: the base
// organisation frame (sor::Tfr_OrgEdit: tax code, KPP, name, account, bank) with the treasury
// details that follow from the account in treasury (UFK) mode, the territorial treasury body (OFK,
// name and code), the treasury office (UFK) and its account, and an optional OKTMO code; local
// organisations and local accounts from the host's references.
//
// Every lookup reads the package's organisation module MUB2StdDM (which the host also installs as
// sor::StdDM); the organisation code and the OFK code come from its GetOrgCode request. Without an
// organisation module the treasury rules raise rtl::EAssertionFailed.
//
// Treasury mode is on when Init receives both the UFK name field (and it is visible) and the UFK
// account number field. The allowed account types are then {2, 3, 5, 8, 9}, otherwise {2}, each with
// the base frame's further types.
//
// The account-change rule (cdsAccountIDChange) in treasury mode, for the document's account id:
//  - none: every treasury field, the bank details and the account number are cleared;
//  - an account of type 1 or 6 stands for its keeper account (KEEPERACC_ID), and its keeper
//    organisation (KEEPER_ID) is the UFK organisation unless the keeper account says otherwise;
//  - a treasury account (types 3, 5, 8, 9): the OFK is its KEEPER_ID organisation, the UFK its
//    EXECUTER_ID organisation, and the UFK account is chosen by the account's type: for types 5 and
//    9 by the budget flag (CheckBudgetFlag, for a type 1 account kept there) or TypeUFKAccount (1 the
//    executor account, 2 the special-funds account, the executor's when there is none); for the
//    other treasury types the keeper account in cash documents (dtCash), else the executor
//    account, the income account for a type 8 receiver's face account ("cds_Doc_REC_FACE_ACC_ID"),
//    and the card-account table's first kind for that type when it has one;
//  - the UFK account reference offers the UFK organisation's bank accounts
//    ("ACC_Types=2,ORG_ID=<id>", with "LIST_VIEW_ID=<ids>" as one quoted item for types 5 and 9 and
//    the card-account table), nothing ("-1") without a UFK organisation; the BIC and filial come
//    from the UFK account then;
//  - an account that the organisation module does not hold fails with its error "Не найден счет с
//    ID <id> в справочнике счетов" before any treasury field changes (the document stays in edit).
// A read-only frame stays read-only: no rule makes one of its edits editable.
//
// The reference parameter texts hold each name once: setting LIST_VIEW_ID again replaces it.
//
// Checks and edit states (OrgEditUFKChecks.cpp): Validate, ValidateOkato (OKTMO: empty, or 8 or 11
// digits, nothing else), the read-only, reset and button rules of the UFK account edit, the
// emptiness and manual-entry tests. Local organisations (OrgEditUFKLocalOrg.cpp): two buttons that
// open the host references "localorgRef" (class LOCALORG) and "localorgAccRef" (LOCALORGACCOUNT)
// under the client object, whose picks fill the organisation or the account; only the references
// the frame created or was given answer it.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "Mub2SorPack/core/MUB2Std_DM.h"
#include "mub_lib_rt/QvDBEdit.h"
#include "sorpack/OrgEdit.h"
#include "vcl/Buttons.h"

namespace mub2 {

using rtl::Int64;
using rtl::Integer;
using rtl::String;

// A column of the organisation-account row that the card-account table names.
enum TAccCardAccount : Integer {
    acaKeeperAcc = 1,
    acaExecuterAcc = 2,
    acaSpecialFundsAcc = 3,
    acaIncomeAcc = 4
};

// The name of the receiver's face account field component, which the account-change rule knows.
inline constexpr const char* cRecFaceAccFieldName = "cds_Doc_REC_FACE_ACC_ID";
// The name of the receiver's account field component, which the UFK account edit's change knows.
inline constexpr const char* cRecAccFieldName = "cds_Doc_REC_ACC_ID";

class Tfr_OrgEditUFK : public sor::Tfr_OrgEdit {
public:
    explicit Tfr_OrgEditUFK(vcl::TComponent* AOwner);
    ~Tfr_OrgEditUFK() override;

    // ---- Published components (the resource) ----
    vcl::TLabel* lblOFK = nullptr;
    qv::TQvDBEdit* edtOFK = nullptr;
    vcl::TLabel* lblUFK = nullptr;
    qv::TQvDBEdit* edtUFK = nullptr;
    vcl::TLabel* lblUFKAcc = nullptr;
    sor::TExDBReferenceEdit* edtUFKAcc = nullptr;
    vcl::TLabel* lblCode = nullptr;
    qv::TQvDBEdit* edt_Code = nullptr;
    vcl::TLabel* lblFilialCode = nullptr;
    qv::TQvDBEdit* edt_FilialCode = nullptr;
    vcl::TLabel* lblOKATO = nullptr;
    sor::TExDBReferenceEdit* edt_OKATO = nullptr;

    // ---- Init ----
    // Full.
    void Init(const hostapi::IClientObjectPtr& Obj, vcl::TDataSource* ds, vcl::TField* fldOrgID,
              vcl::TField* fldTaxCode, vcl::TField* fldOrgName, vcl::TField* fldOrgKPP,
              vcl::TField* fldOrgCode, vcl::TField* fldAccountID, vcl::TField* fldUFKAccID,
              vcl::TField* fldAccountName, vcl::TField* fldBIC, vcl::TField* fldCorAccount,
              vcl::TField* fldBankName, vcl::TField* fldFilialName, vcl::TField* fldFilialCode,
              vcl::TField* fldOFKCode, vcl::TField* fldOFKName, vcl::TField* fldUFKName,
              vcl::TField* fldUFKAccNumber, vcl::TField* fldOKATO, bool AShowAccountRest,
              Integer AMaxAccountLength);
    // Without OKTMO.
    void Init(const hostapi::IClientObjectPtr& Obj, vcl::TDataSource* ds, vcl::TField* fldOrgID,
              vcl::TField* fldTaxCode, vcl::TField* fldOrgName, vcl::TField* fldOrgKPP,
              vcl::TField* fldOrgCode, vcl::TField* fldAccountID, vcl::TField* fldUFKAccID,
              vcl::TField* fldAccountName, vcl::TField* fldBIC, vcl::TField* fldCorAccount,
              vcl::TField* fldBankName, vcl::TField* fldFilialName, vcl::TField* fldFilialCode,
              vcl::TField* fldOFKCode, vcl::TField* fldOFKName, vcl::TField* fldUFKName,
              vcl::TField* fldUFKAccNumber, bool AShowAccountRest, Integer AMaxAccountLength);
    // Short: no organisation code, OFK, UFK or OKTMO fields; CheckBudgetFlag off.
    void Init(const hostapi::IClientObjectPtr& Obj, vcl::TDataSource* ds, vcl::TField* fldOrgID,
              vcl::TField* fldTaxCode, vcl::TField* fldOrgName, vcl::TField* fldOrgKPP,
              vcl::TField* fldAccountID, vcl::TField* fldUFKAccID, vcl::TField* fldAccountName,
              vcl::TField* fldBIC, vcl::TField* fldCorAccount, vcl::TField* fldBankName,
              vcl::TField* fldFilialName, vcl::TField* fldFilialCode, bool AShowAccountRest,
              Integer AMaxAccountLength);
    // Short with OKTMO.
    void Init(const hostapi::IClientObjectPtr& Obj, vcl::TDataSource* ds, vcl::TField* fldOrgID,
              vcl::TField* fldTaxCode, vcl::TField* fldOrgName, vcl::TField* fldOrgKPP,
              vcl::TField* fldAccountID, vcl::TField* fldUFKAccID, vcl::TField* fldAccountName,
              vcl::TField* fldBIC, vcl::TField* fldCorAccount, vcl::TField* fldBankName,
              vcl::TField* fldFilialName, vcl::TField* fldFilialCode, vcl::TField* fldOKATO,
              bool AShowAccountRest, Integer AMaxAccountLength);

    // ---- Properties ----
    // 1 the executor account, 2 the special-funds account; any other value stores 1.
    Integer TypeUFKAccount() const { return FTypeUFKAccount; }
    void SetTypeUFKAccount(Integer Value);
    bool CheckBudgetFlag() const { return FCheckBudgetFlag; }
    void SetCheckBudgetFlag(bool Value) { FCheckBudgetFlag = Value; }
    bool OrgChanged() const { return FOrgChanged; }
    void SetOrgChanged(bool Value) { FOrgChanged = Value; }
    bool dtCash() const { return FdtCash; }
    void SetdtCash(bool Value) { FdtCash = Value; }
    bool AccTypesReadOnly() const { return FAccTypesReadOnly; }
    void SetAccTypesReadOnly(bool Value) { FAccTypesReadOnly = Value; }
    const String& SavedRefParams() const { return fSavedRParams; }
    // Stores the text and builds the account reference's parameters again with it.
    void setSavedRParams(const String& Value);
    bool CalcBicForEmptyAccount() const { return FCalcBicForEmptyAccount; }
    void SetCalcBicForEmptyAccount(bool Value) { FCalcBicForEmptyAccount = Value; }
    sor::TOrgNameBinding LocalOrgNameBinding() const { return FLocalOrgNameBinding; }
    void SetLocalOrgNameBinding(sor::TOrgNameBinding Value) { FLocalOrgNameBinding = Value; }
    bool UFKMode() const { return FUFKMode; }
    const String& UFKAccMask() const { return FUFKAccMask; }
    // The client object given to Init; none before.
    hostapi::IClientObjectPtr GetObj() const { return ClientObj(); }
    // The local organisation and account last taken (0: none).
    Int64 LocalOrgID() const { return FLocalOrgID; }
    Int64 LocalOrgAccID() const { return FLocalOrgAccID; }

    // ---- Treasury operations ----
    // Adds one item per account type to the card-account table, each with all the kinds.
    void AddUFKAccCardAccount(const std::vector<sor::TAccountType>& AccTypes,
                              const std::vector<TAccCardAccount>& CardAccounts);
    // The kinds the card-account table holds for the type (the first item of that type); none when
    // it has no item for it.
    const rtl::TStringList* CardAccountKinds(Integer AccountType) const;
    void SetUFKMode(bool Value);
    void SetUFKAccMask();
    void SetUFKAccRefParams();
    sor::TAccountType GetCurrUFKAccType();
    String GetBankAccount();
    void OnGetUFKAccText(vcl::TField* Sender, String& Text, bool DisplayText);

    // ---- Overrides ----
    void SetReadOnly(bool Value) override;
    void SetRefParams() override;
    void cdsAccountIDChange(vcl::TField* Sender) override;
    void cdsOrgIDChange(vcl::TField* Sender) override;
    void RestoreOrgFields(Int64 OrgID) override;
    void SetFrameAccountEditMask() override;
    void Reset() override;
    void Validate() override;
    sor::TAccountType GetCurrAccType() override;
    void NotifyEvent(const hostapi::IClientObjectPtr& Sender, hostapi::TOleEnum EventCode,
                     const rtl::Variant& Param, rtl::Word& Result) override;
    void SetCaption(rtl::TObject* Sender) override;
    void actClearOrgExecute(rtl::TObject* Sender) override;
    void cmb_BICRefToEdit(rtl::TObject* Sender, rtl::Variant& LookupResult, bool ToReference) override;

    // ---- Checks and edit states ----
    void ValidateOkato();
    // Clears the edit (its Clear) even when it is read-only, which it is again afterwards.
    static void ControlClear(sor::TCustomReferenceEdit* Edit);
    bool isOrgEmpty();
    bool isAccountEmpty();
    bool isManualEnter();
    vcl::TSpeedButton* AddMacrosButton();
    void cmb_AccountChange(rtl::TObject* Sender);
    void edtUFKAccChange(rtl::TObject* Sender);

    // ---- Local organisations ----
    vcl::TSpeedButton* AddLocalButton();
    vcl::TSpeedButton* AddLocalAccountButton();
    void CallLocalOrgRef(rtl::TObject* Sender);
    void CallLocalAccountOrgRef(rtl::TObject* Sender);
    void SetLocalOrgBtnEnabled(bool AValue);
    void SetLocalOrgAccountBtnEnabled(bool AValue);
    vcl::TSpeedButton* LocalOrgBtn() const { return FLocalOrgBtn; }
    vcl::TSpeedButton* LocalOrgAccBtn() const { return FLocalOrgAccBtn; }
    // The parameter text the local-account reference is created with (see CallLocalAccountOrgRef).
    String LocalAccountRefParams();

protected:
    void ReadResource() override;
    void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override;

    // isManualEnter with the KPP test given: the first of the manual-entry tests that holds.
    bool ManualEnter(const std::function<bool()>& KppTyped);
    // The organisation module; rtl::EAssertionFailed when there is none.
    static TMUB2StdDM& OrgDM();
    // A 64-bit column of the account's row, looked up (0 when none or Null).
    static Int64 AccountColumn(Int64 AccountID, const char* Column);
    // The organisation module holds an account of that id (0: none).
    static bool AccountExists(Int64 AccountID);
    // The column of a card-account kind; nullptr outside 1..4.
    static const char* CardAccountColumn(Integer Kind);
    // The field is missing or Null.
    static bool NullField(const vcl::TField* Field) { return !Field || Field->IsNull(); }
    // The edit takes the state, unless the frame is read-only, which keeps every edit read-only.
    void SetEditReadOnly(vcl::TCustomEdit* Edit, bool Value);
    // The UFK account edit shows the account (its id and number written into the UFK fields).
    void SetUFKAccValue(Int64 AccountID);
    // Clears the UFK account id and number fields and the UFK account edit.
    void ClearUFKAccount();
    // Sets (or replaces) the quoted LIST_VIEW_ID item of the UFK account reference's parameters.
    void SetUFKAccListView(const String& List);

    vcl::TField* FFldOrgCode = nullptr;
    vcl::TField* FFldUFKAccID = nullptr;
    vcl::TField* FFldOFKCode = nullptr;
    vcl::TField* FFldOFKName = nullptr;
    vcl::TField* FFldUFKName = nullptr;
    vcl::TField* FFldUFKAccNumber = nullptr;
    vcl::TField* FFldOKATO = nullptr;

private:
    // Fills the bank (BIC, name, correspondent account) of bank id BankID and the filial code of
    // filial id FilialID, each when found.
    void FillBankAndFilial(Int64 BankID, Int64 FilialID);
    void LocalOrgPicked(const hostapi::IReferencePtr& Reference);
    void LocalAccountPicked(const hostapi::IReferencePtr& Reference);
    // The child reference of the client object, or the one the kernel creates with the parameter
    // text (the frame its sink); remembered as the frame's own.
    hostapi::IReferencePtr LocalReference(const String& ChildName, const String& ClassName,
                                          const std::function<String()>& Params,
                                          std::weak_ptr<hostapi::IClientObject>& Remembered);

    bool FOFKVisible = false;
    bool FUFKMode = false;
    String FUFKAccMask;
    Integer FOldedtUFKLeft = 0;
    bool FdtCash = false;
    bool FAccTypesReadOnly = true;
    bool FOrgChanged = false;
    String fSavedRParams;
    Integer FTypeUFKAccount = 0;
    bool FCheckBudgetFlag = false;
    // The card-account table: items are account types, each owning the list of its kinds.
    std::unique_ptr<rtl::TStringList> FUFKAccCardAccount;
    std::vector<std::unique_ptr<rtl::TStringList>> FCardKinds;
    bool FCalcBicForEmptyAccount = false;
    Int64 FLocalOrgID = 0;
    Int64 FLocalOrgAccID = 0;
    vcl::TSpeedButton* FLocalOrgBtn = nullptr;
    vcl::TSpeedButton* FLocalOrgAccBtn = nullptr;
    sor::TOrgNameBinding FLocalOrgNameBinding = sor::onbDescription;
    // The two references, held without a reference.
    std::weak_ptr<hostapi::IClientObject> FLocalOrgRef;
    std::weak_ptr<hostapi::IClientObject> FLocalOrgAccRef;
    // edtUFKAccChange: the text and key field name remembered of the receiver's account edit.
    String FRememberedUFKText;
    String FRememberedFieldName;
};

// The resource of Tfr_OrgEditUFK: the base's, then the treasury components.
void Tfr_OrgEditUFK_Resource(Tfr_OrgEditUFK& Self);

}  // namespace mub2
