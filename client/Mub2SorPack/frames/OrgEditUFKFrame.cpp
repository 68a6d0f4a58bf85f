// Tfr_OrgEditUFK: construction, Init, treasury mode, the account-change rule, the reference
// parameters and the masks.
#include "Mub2SorPack/frames/OrgEditUFKFrame.h"

#include "rtl/SysUtils.h"
#include "sorpack/SysDM.h"
#include "vcl/MaskUtils.h"

namespace mub2 {

using sor::TAccountType;
using sor::TAccountTypes;

namespace {

// What SetUFKMode allows in the account edit while treasury mode is on; outside it only atBank
// remains. ExtAccountTypes is added in both cases.
constexpr TAccountTypes kUFKModeAccountTypes{sor::atBank, sor::atType3, sor::atType5, sor::atType8,
                                             sor::atType9};
// The UFK account reference's parameters as the resource has them, and its parameter names.
constexpr const char* kUFKAccRefParams = "ACC_Types=2";
constexpr const char* kListViewID = "LIST_VIEW_ID";

bool IsType(Integer Type, std::initializer_list<Integer> Types) {
    for (Integer t : Types) {
        if (t == Type) return true;
    }
    return false;
}

// Narrows the UFK account reference to one organisation: id 5 gives "ACC_Types=2,ORG_ID=5".
String UFKOrgParams(Int64 OrgID) {
    return String(kUFKAccRefParams) + ",ORG_ID=" + rtl::IntToStr(OrgID);
}

}  // namespace

Tfr_OrgEditUFK::Tfr_OrgEditUFK(vcl::TComponent* AOwner)
    : sor::Tfr_OrgEdit(AOwner), FUFKAccCardAccount(std::make_unique<rtl::TStringList>()) {}

Tfr_OrgEditUFK::~Tfr_OrgEditUFK() = default;

void Tfr_OrgEditUFK::ReadResource() {
    Tfr_OrgEditUFK_Resource(*this);
}

void Tfr_OrgEditUFK::Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) {
    sor::Tfr_OrgEdit::Notification(AComponent, Operation);
    if (Operation != vcl::opRemove) return;
    // A field being destroyed is taken out of its slot, so the null tests throughout the class
    // hold and no slot points at a freed field.
    for (vcl::TField** f : {&FFldOrgCode, &FFldUFKAccID, &FFldOFKCode, &FFldOFKName, &FFldUFKName,
                            &FFldUFKAccNumber, &FFldOKATO}) {
        if (*f == AComponent) *f = nullptr;
    }
}

// The one way to the organisation module: callers get a reference and need no null test, as a
// missing module raises an exception here.
TMUB2StdDM& Tfr_OrgEditUFK::OrgDM() {
    if (!MUB2StdDM)
        throw rtl::EAssertionFailed("The organisation frame needs the organisation module MUB2StdDM");
    return *MUB2StdDM;
}

// Reads an id column of an account. The answer 0 covers every kind of "nothing": id 0, a data set
// that is absent or closed, an unknown account, a Null column and a text that is no integer.
// Callers that must know whether the account is there use AccountExists.
Int64 Tfr_OrgEditUFK::AccountColumn(Int64 AccountID, const char* Column) {
    if (AccountID == 0) return 0;
    ril::TNDataSet* accounts = OrgDM().cds_OrgAccount_;
    if (!accounts || !accounts->Active()) return 0;
    const rtl::Variant v = accounts->Lookup("ID", rtl::Variant(AccountID), Column);
    return v.IsNull() ? 0 : rtl::StrToInt64Def(rtl::VarToStr(v), 0);
}

bool Tfr_OrgEditUFK::AccountExists(Int64 AccountID) {
    if (AccountID == 0) return false;
    ril::TNDataSet* accounts = OrgDM().cds_OrgAccount_;
    // Looks the id up for itself: a Null answer means that no record has it.
    return accounts && accounts->Active() && !accounts->Lookup("ID", rtl::Variant(AccountID), "ID").IsNull();
}

// The column of an account record that holds the linked account of the given kind; an unknown kind
// gives nullptr, which has to be tested before the name goes to AccountColumn.
const char* Tfr_OrgEditUFK::CardAccountColumn(Integer Kind) {
    switch (Kind) {
        case acaKeeperAcc:
            return "KEEPERACC_ID";
        case acaExecuterAcc:
            return "EXECUTERACC_ID";
        case acaSpecialFundsAcc:
            return "SPECIALFUNDSACC_ID";
        case acaIncomeAcc:
            return "INCOMEACC_ID";
        default:
            return nullptr;
    }
}

// Passing False opens the edit only when the frame itself is not read-only, so the account rules
// cannot unlock a frame shown for reading.
void Tfr_OrgEditUFK::SetEditReadOnly(vcl::TCustomEdit* Edit, bool Value) {
    Edit->SetReadOnly(Value || GetReadOnly());
}

// ---- Init ----

void Tfr_OrgEditUFK::Init(const hostapi::IClientObjectPtr& Obj, vcl::TDataSource* ds, vcl::TField* fldOrgID,
                          vcl::TField* fldTaxCode, vcl::TField* fldOrgName, vcl::TField* fldOrgKPP,
                          vcl::TField* fldOrgCode, vcl::TField* fldAccountID, vcl::TField* fldUFKAccID,
                          vcl::TField* fldAccountName, vcl::TField* fldBIC, vcl::TField* fldCorAccount,
                          vcl::TField* fldBankName, vcl::TField* fldFilialName, vcl::TField* fldFilialCode,
                          vcl::TField* fldOFKCode, vcl::TField* fldOFKName, vcl::TField* fldUFKName,
                          vcl::TField* fldUFKAccNumber, vcl::TField* fldOKATO, bool AShowAccountRest,
                          Integer AMaxAccountLength) {
    // Set before any edit is bound, so a change of the UFK account during the binding already
    // derives the bank details without a picked account.
    FCalcBicForEmptyAccount = true;
    const std::pair<vcl::TField**, vcl::TField*> fields[] = {
        {&FFldOrgCode, fldOrgCode}, {&FFldUFKAccID, fldUFKAccID}, {&FFldOFKCode, fldOFKCode},
        {&FFldOFKName, fldOFKName}, {&FFldUFKName, fldUFKName},   {&FFldUFKAccNumber, fldUFKAccNumber},
        {&FFldOKATO, fldOKATO},
    };
    for (const auto& [slot, field] : fields) SetReference(*slot, field);
    // Has to come before SetUFKMode, which reads it to show the OFK edit and to place the UFK
    // edit.
    FOFKVisible = fldOFKName != nullptr;
    // Treasury mode needs both the UFK name and the UFK account number, and the name field must be
    // visible; otherwise the frame works as a plain bank account frame.
    SetUFKMode(fldUFKName && fldUFKAccNumber && fldUFKName->Visible());

    // The two local buttons are made once, so a repeated Init does not put a second pair on the
    // frame.
    if (!FLocalOrgBtn) {
        FLocalOrgBtn = AddLocalButton();
        FLocalOrgBtn->OnClick = vcl::Method(this, &Tfr_OrgEditUFK::CallLocalOrgRef);
    }
    if (!FLocalOrgAccBtn) {
        FLocalOrgAccBtn = AddLocalAccountButton();
        FLocalOrgAccBtn->OnClick = vcl::Method(this, &Tfr_OrgEditUFK::CallLocalAccountOrgRef);
    }

    // Without the system module the payment order control is off and the exception check is on.
    const bool payOrderCtrl =
        sor::SysDM && sor::SysDM->GetSysParamValue("payorder.ctrl_type", false, "") == "1";
    const bool checkExceptions = !(sor::SysDM && sor::SysDM->HasAbility("IgnoreAllException"));
    // Runs after the field slots and the mode are set, because overridden methods that the base
    // may reach, such as cdsAccountIDChange, read them.
    sor::Tfr_OrgEdit::Init(Obj, ds, fldOrgID, fldTaxCode, fldOrgName, fldOrgKPP, fldAccountID, fldAccountName,
                           fldBIC, fldCorAccount, fldBankName, fldFilialName, fldFilialCode, AShowAccountRest,
                           AMaxAccountLength, payOrderCtrl, checkExceptions);

    const auto fieldName = [](const vcl::TField* f) { return f ? f->FieldName() : String(); };
    if (fldOrgCode) {
        edt_Code->SetDataSource(ds);
        edt_Code->SetDataField(fldOrgCode->FieldName());
    }
    if (FOFKVisible) {
        edtOFK->SetDataSource(ds);
        edtOFK->SetDataField(fldOFKName->FieldName());
    }
    // The mode was set above only with the name and number fields given, so both are used here
    // without a null test; the id field may still be missing, and fieldName then gives an empty
    // name.
    if (FUFKMode) {
        edtUFK->SetDataSource(ds);
        edtUFK->SetDataField(fldUFKName->FieldName());
        edtUFKAcc->SetObj(Obj);
        edtUFKAcc->SetDataSource(ds);
        edtUFKAcc->SetAlterDataField(fldUFKAccNumber->FieldName());
        edtUFKAcc->SetDataField(fieldName(fldUFKAccID));
        // The key's text is shown through the mask that SetUFKAccMask keeps in FUFKAccMask.
        if (fldUFKAccID) fldUFKAccID->OnGetText = vcl::Method(this, &Tfr_OrgEditUFK::OnGetUFKAccText);
    }
    if (fldFilialCode) {
        edt_FilialCode->SetDataSource(ds);
        edt_FilialCode->SetDataField(fldFilialCode->FieldName());
        lblFilialCode->SetCaption(fldFilialCode->DisplayLabel());
    }
    if (fldOKATO) {
        lblOKATO->SetCaption(fldOKATO->DisplayLabel());
        edt_OKATO->SetObj(Obj);
        edt_OKATO->SetDataSource(ds);
        edt_OKATO->SetDataField(fldOKATO->FieldName());
        // The key and the shown field are the same one: the code is its own key, so a typed code
        // is stored just like a picked one.
        edt_OKATO->SetAlterDataField(fldOKATO->FieldName());
    }
    cmb_Account->SetLargeValue(0);
    // Each Init goes back to type 1, so an owner that wants type 2 has to set it after Init.
    SetTypeUFKAccount(1);
}

void Tfr_OrgEditUFK::Init(const hostapi::IClientObjectPtr& Obj, vcl::TDataSource* ds, vcl::TField* fldOrgID,
                          vcl::TField* fldTaxCode, vcl::TField* fldOrgName, vcl::TField* fldOrgKPP,
                          vcl::TField* fldOrgCode, vcl::TField* fldAccountID, vcl::TField* fldUFKAccID,
                          vcl::TField* fldAccountName, vcl::TField* fldBIC, vcl::TField* fldCorAccount,
                          vcl::TField* fldBankName, vcl::TField* fldFilialName, vcl::TField* fldFilialCode,
                          vcl::TField* fldOFKCode, vcl::TField* fldOFKName, vcl::TField* fldUFKName,
                          vcl::TField* fldUFKAccNumber, bool AShowAccountRest, Integer AMaxAccountLength) {
    // The form without an OKATO field: the full Init gets none and leaves the OKATO edit unbound.
    Init(Obj, ds, fldOrgID, fldTaxCode, fldOrgName, fldOrgKPP, fldOrgCode, fldAccountID, fldUFKAccID,
         fldAccountName, fldBIC, fldCorAccount, fldBankName, fldFilialName, fldFilialCode, fldOFKCode,
         fldOFKName, fldUFKName, fldUFKAccNumber, nullptr, AShowAccountRest, AMaxAccountLength);
}

void Tfr_OrgEditUFK::Init(const hostapi::IClientObjectPtr& Obj, vcl::TDataSource* ds, vcl::TField* fldOrgID,
                          vcl::TField* fldTaxCode, vcl::TField* fldOrgName, vcl::TField* fldOrgKPP,
                          vcl::TField* fldAccountID, vcl::TField* fldUFKAccID, vcl::TField* fldAccountName,
                          vcl::TField* fldBIC, vcl::TField* fldCorAccount, vcl::TField* fldBankName,
                          vcl::TField* fldFilialName, vcl::TField* fldFilialCode, bool AShowAccountRest,
                          Integer AMaxAccountLength) {
    // Goes through the overload with OKATO below, so it also ends with treasury mode off and
    // FCheckBudgetFlag cleared.
    Init(Obj, ds, fldOrgID, fldTaxCode, fldOrgName, fldOrgKPP, fldAccountID, fldUFKAccID, fldAccountName,
         fldBIC, fldCorAccount, fldBankName, fldFilialName, fldFilialCode, nullptr, AShowAccountRest,
         AMaxAccountLength);
}

void Tfr_OrgEditUFK::Init(const hostapi::IClientObjectPtr& Obj, vcl::TDataSource* ds, vcl::TField* fldOrgID,
                          vcl::TField* fldTaxCode, vcl::TField* fldOrgName, vcl::TField* fldOrgKPP,
                          vcl::TField* fldAccountID, vcl::TField* fldUFKAccID, vcl::TField* fldAccountName,
                          vcl::TField* fldBIC, vcl::TField* fldCorAccount, vcl::TField* fldBankName,
                          vcl::TField* fldFilialName, vcl::TField* fldFilialCode, vcl::TField* fldOKATO,
                          bool AShowAccountRest, Integer AMaxAccountLength) {
    // No code, OFK or UFK fields are passed on, so the full Init switches treasury mode off and
    // hides the UFK edits.
    Init(Obj, ds, fldOrgID, fldTaxCode, fldOrgName, fldOrgKPP, nullptr, fldAccountID, fldUFKAccID,
         fldAccountName, fldBIC, fldCorAccount, fldBankName, fldFilialName, fldFilialCode, nullptr, nullptr,
         nullptr, nullptr, fldOKATO, AShowAccountRest, AMaxAccountLength);
    cmb_Account->SetLargeValue(0);
    // Cleared after the full Init. In cdsAccountIDChange an account of type 1 then follows
    // FTypeUFKAccount instead of the budget test.
    FCheckBudgetFlag = false;
}

// ---- Properties ----

void Tfr_OrgEditUFK::SetTypeUFKAccount(Integer Value) {
    // Only 1 and 2 are known to cdsAccountIDChange; any other value, such as 0 or 3, becomes 1, so
    // one of its branches always applies.
    FTypeUFKAccount = (Value == 1 || Value == 2) ? Value : 1;
}

void Tfr_OrgEditUFK::setSavedRParams(const String& Value) {
    fSavedRParams = Value;
    // The parameters are rebuilt at once, so the account reference sees the new text without
    // waiting for another change.
    SetRefParams();
}

// Registers, for each account type, the kinds of linked account that may serve as its UFK account.
// The order of CardAccounts matters: cdsAccountIDChange takes the first kind that has a column.
void Tfr_OrgEditUFK::AddUFKAccCardAccount(const std::vector<TAccountType>& AccTypes,
                                          const std::vector<TAccCardAccount>& CardAccounts) {
    for (TAccountType type : AccTypes) {
        auto kinds = std::make_unique<rtl::TStringList>();
        for (TAccCardAccount kind : CardAccounts) kinds->Add(rtl::IntToStr(static_cast<Integer>(kind)));
        // The list keeps a bare pointer while FCardKinds owns the object; moving the unique_ptr
        // afterwards leaves the object where it is, so the pointer stays valid as long as
        // FCardKinds holds it.
        FUFKAccCardAccount->AddObject(rtl::IntToStr(static_cast<Integer>(type)), kinds.get());
        FCardKinds.push_back(std::move(kinds));
    }
}

// Gives nullptr for a type that was never registered, which callers take as "no special rule".
const rtl::TStringList* Tfr_OrgEditUFK::CardAccountKinds(Integer AccountType) const {
    const Integer index = FUFKAccCardAccount->IndexOf(rtl::IntToStr(AccountType));
    return index < 0 ? nullptr : static_cast<const rtl::TStringList*>(FUFKAccCardAccount->Objects(index));
}

// ---- Treasury mode ----

void Tfr_OrgEditUFK::SetUFKMode(bool Value) {
    FUFKMode = Value;
    edtOFK->SetVisible(Value && FOFKVisible);
    lblOFK->SetVisible(Value && FOFKVisible);
    for (vcl::TControl* c : std::initializer_list<vcl::TControl*>{edtUFK, lblUFK, edtUFKAcc, lblUFKAcc})
        c->SetVisible(Value);
    if (Value) {
        // Without the OFK edit the UFK edit stretches over its place. With OFK at 10 and UFK at
        // 210, 200 wide, the distance is 200: UFK moves to 10 and becomes 400 wide, its right edge
        // staying at 410. The nonzero FOldedtUFKLeft marks the move as done, so a second call does
        // not widen it again.
        if (!FOFKVisible && FOldedtUFKLeft == 0) {
            FOldedtUFKLeft = edtUFK->Left();
            const Integer distance = edtUFK->Left() - edtOFK->Left();
            edtUFK->SetBounds(edtOFK->Left(), edtUFK->Top(), edtUFK->Width() + distance, edtUFK->Height());
            lblUFK->SetLeft(lblOFK->Left());
        } else if (FOFKVisible && FOldedtUFKLeft != 0) {
            // The way back: with the old left 210 and OFK at 10 the width shrinks by 200 again,
            // and the mark is reset so that a later move is possible.
            const Integer distance = FOldedtUFKLeft - edtOFK->Left();
            edtUFK->SetBounds(FOldedtUFKLeft, edtUFK->Top(), edtUFK->Width() - distance, edtUFK->Height());
            lblUFK->SetLeft(edtUFK->Left());
            FOldedtUFKLeft = 0;
        }
    }
    SetAllowedAccountTypes((Value ? kUFKModeAccountTypes : TAccountTypes{sor::atBank}) + ExtAccountTypes());
}

// ---- The account-change rule ----

void Tfr_OrgEditUFK::ClearUFKAccount() {
    // Both fields go before the edit, which is cleared through ControlClear because the account
    // rules may have locked it.
    ClearField(FFldUFKAccNumber);
    ClearField(FFldUFKAccID);
    ControlClear(edtUFKAcc);
}

void Tfr_OrgEditUFK::SetUFKAccValue(Int64 AccountID) {
    // The id first: the edit's change (at the number's) then sees the new account.
    EditDocument();
    // Written only when it differs, so an unchanged id causes no change event of its own.
    if (FFldUFKAccID && FieldID(FFldUFKAccID) != AccountID) FFldUFKAccID->SetAsLargeInt(AccountID);
    if (FFldUFKAccNumber) SetFieldText(FFldUFKAccNumber, OrgDM().GetOrgAccountCaption(AccountID));
}

// Derives the treasury fields from the picked account: resolve the account that counts, set the
// bank edits, choose the organisation (org) and its UFK account (ufk), write them, and lock or
// open the edits last. Outside treasury mode, or without a sender, the base's rule applies.
void Tfr_OrgEditUFK::cdsAccountIDChange(vcl::TField* Sender) {
    if (!FUFKMode || !Sender) {
        sor::Tfr_OrgEdit::cdsAccountIDChange(Sender);
        return;
    }
    TMUB2StdDM& dm = OrgDM();
    // Not constant: for the types 1 and 6 it is replaced by the keeper's account below, and all
    // later lookups then concern that one.
    Int64 id = FieldID(Sender);
    SetFrameAccountEditMask();
    LoadAccountRest(id);

    // With no account all that was derived from one is emptied and the BIC and filial open for
    // manual entry. OnAccountChange is still told before the early return.
    if (id == 0) {
        if (FOFKVisible) ClearField(FFldOFKName);
        ClearField(FFldOFKCode);
        ClearField(FFldUFKName);
        ClearUFKAccount();
        ClearBICRefs();
        SetEditReadOnly(cmb_BIC, false);
        SetEditReadOnly(cmb_Filial, false);
        ClearField(FFldAccountName);
        if (OnAccountChange) OnAccountChange(Sender);
        return;
    }

    // An account that the module does not hold fails here, before any treasury field changes.
    EditDocument();
    // The type and budget mark of the account as picked, read before id may be replaced; the
    // choice of the UFK account needs them later.
    const Integer typeOrig = dm.GetOrgAccountType(id);
    const bool isBudget = dm.IsOrgAccountBudgetAccount(id);

    Int64 org = 0;
    Int64 ufk = 0;
    // Such an account is served through its keeper. If account 50 of type 1 has KEEPERACC_ID 70,
    // then id and ufk become 70 while typeOrig stays 1. Without a keeper account id becomes 0, the
    // type 0, and the edit is locked at the end.
    if (IsType(typeOrig, {1, 6})) {
        org = AccountColumn(id, "KEEPER_ID");
        ufk = AccountColumn(id, "KEEPERACC_ID");
        id = ufk;
    }
    const bool isBank = id != 0 && dm.IsOrgAccountBankAccount(id);
    const bool isUfk = id != 0 && dm.IsOrgAccountUfkAccount(id);
    const Integer type = id != 0 ? dm.GetOrgAccountType(id) : 0;
    // For a type 1 account kept at a bank, the organisation is the one the bank account belongs
    // to, not the keeper read above.
    if (typeOrig == 1 && isBank) org = dm.GetOrgFromAccount(id);

    // The bank details: those of a bank account, the filial also of a treasury account.
    const bool accountGiven = !Sender->IsNull();
    // With an account given, the BIC stays open only for a bank account and the filial for a bank
    // or UFK account; the fields of a locked edit are emptied so that no value of the former
    // account remains.
    const bool bicReadOnly = GetReadOnly() || (accountGiven && !isBank);
    const bool filialReadOnly = GetReadOnly() || (accountGiven && !isBank && !isUfk);
    cmb_BIC->SetReadOnly(bicReadOnly);
    if (bicReadOnly) {
        ClearField(FFldBIC);
        cmb_BIC->SetText(String());
    }
    cmb_Filial->SetReadOnly(filialReadOnly);
    if (filialReadOnly) {
        ClearField(FFldFilialCode);
        ClearField(FFldFilialName);
    }
    if (isBank) {
        SetFieldText(FFldBIC, dm.GetBICFromOrgAccountID(id));
    } else {
        ClearField(FFldBIC);
        cmb_BIC->SetText(String());
    }
    if (isBank || isUfk) {
        SetFieldText(FFldFilialCode, dm.GetFilialCodeFromOrgAccountID(id));
    } else {
        ClearField(FFldFilialCode);
        ClearField(FFldFilialName);
    }
    // A starting state only; the branches below open or lock the edit again depending on the type.
    SetEditReadOnly(edtUFKAcc, cmb_Account->ReadOnly());

    const bool treasury59 = IsType(type, {5, 9});
    if (isUfk) {
        // For a UFK account the keeper is shown as OFK, while org is overwritten with the
        // executer, whose accounts the UFK account edit then offers.
        const Int64 ofk = AccountColumn(id, "KEEPER_ID");
        if (FOFKVisible) SetFieldText(FFldOFKName, dm.GetOrgDescription(ofk));
        if (FFldOFKCode) SetFieldText(FFldOFKCode, dm.GetOrgCode(ofk));
        org = AccountColumn(id, "EXECUTER_ID");
        const Int64 executer = AccountColumn(id, "EXECUTERACC_ID");
        if (treasury59) {
            SetEditReadOnly(edtUFKAcc, false);
            const Int64 specialFunds = AccountColumn(id, "SPECIALFUNDSACC_ID");
            // A type 1 account under the budget flag takes the executer's account when it is a
            // budget one, else the special funds account, even if that is 0.
            if (typeOrig == 1 && FCheckBudgetFlag) {
                ufk = isBudget ? executer : specialFunds;
            } else if (FTypeUFKAccount == 1) {
                ufk = executer;
            } else if (FTypeUFKAccount == 2) {
                // The special funds account is preferred, with the executer's as fallback:
                // SPECIALFUNDSACC_ID 0 and EXECUTERACC_ID 31 give 31.
                ufk = specialFunds != 0 ? specialFunds : executer;
            }
        } else if (FdtCash) {
            ufk = AccountColumn(id, "KEEPERACC_ID");
        } else {
            ufk = executer;
            if (Sender->Name() == cRecFaceAccFieldName && type == 8) ufk = AccountColumn(id, "INCOMEACC_ID");
            // A registered card account overrides the choice made above. Only the first kind with
            // a known column is tried: the loop ends there even when its account is 0, and ufk
            // then keeps its value.
            if (const rtl::TStringList* kinds = CardAccountKinds(type)) {
                for (Integer i = 0; i < kinds->Count(); ++i) {
                    const char* column =
                        CardAccountColumn(static_cast<Integer>(rtl::StrToInt64Def(kinds->Strings(i), 0)));
                    if (!column) continue;
                    if (const Int64 card = AccountColumn(id, column); card != 0) ufk = card;
                    break;
                }
            }
        }
    } else {
        ClearField(FFldOFKCode);
        ClearField(FFldOFKName);
    }

    if (org > 0) {
        // Replaces the whole parameter text, which also drops a LIST_VIEW_ID left from the former
        // account; it therefore has to precede SetUFKAccListView.
        edtUFKAcc->SetRefParams(UFKOrgParams(org));
        if (treasury59) {
            SetUFKAccListView(rtl::IntToStr(AccountColumn(id, "EXECUTERACC_ID")) + "," +
                              rtl::IntToStr(AccountColumn(id, "SPECIALFUNDSACC_ID")));
        }
        SetFieldText(FFldUFKName, dm.GetOrgDescription(org));
        // The edit is opened for the write and then given back its state. An id that the module
        // does not hold is not written; the old UFK account is cleared instead.
        if (AccountExists(ufk)) {
            const bool readOnly = edtUFKAcc->ReadOnly();
            edtUFKAcc->SetReadOnly(false);
            SetUFKAccValue(ufk);
            edtUFKAcc->SetReadOnly(readOnly);
        } else {
            ClearUFKAccount();
        }
        // The bank details now follow the UFK account and replace those set from id above.
        if (ufk != 0) {
            SetFieldText(FFldBIC, dm.GetBICFromOrgAccountID(ufk));
            CalcBankName();
            SetUFKAccMask();
            SetFieldText(FFldFilialCode, dm.GetFilialCodeFromOrgAccountID(ufk));
        }
        // Once an organisation is known, the BIC comes from its account and is no longer typed.
        cmb_BIC->SetReadOnly(true);
    } else {
        // Neither empty nor the resource's text, so SetUFKAccRefParams at the end leaves it in
        // place.
        edtUFKAcc->SetRefParams("-1");
        ClearField(FFldUFKName);
        ClearUFKAccount();
    }

    // The UFK account edit's button and state.
    if (FFldUFKName && FFldUFKName->IsNull()) {
        if (KeyID(edtUFKAcc) != 0) ControlClear(edtUFKAcc);
        edtUFKAcc->SetReadOnly(true);
        edtUFKAcc->SetButtonEnabled(false);
    } else {
        edtUFKAcc->SetButtonEnabled(true);
    }
    if (id == 0) {
        edtUFKAcc->SetReadOnly(true);
        edtUFKAcc->SetButtonEnabled(false);
    } else if (IsType(type, {2, 3, 7, 8})) {
        edtUFKAcc->SetReadOnly(true);
    }
    // Has to come after the lock for the types 2, 3, 7 and 8, as it is the exception to it: for
    // this field a type 8 account leaves the edit open.
    if (Sender->Name() == cRecFaceAccFieldName && type == 8) SetEditReadOnly(edtUFKAcc, false);

    if (OnAccountChange) OnAccountChange(Sender);
    // Comes last because it opens the edit again for account types with registered card kinds,
    // whatever was locked above.
    SetUFKAccRefParams();
}

// ---- Reference parameters ----

void Tfr_OrgEditUFK::SetUFKAccListView(const String& List) {
    rtl::TStringList params;
    params.SetCommaText(edtUFKAcc->RefParams());
    // Removes every earlier entry of that name, so repeated calls do not pile up lists.
    for (Integer i = params.IndexOfName(kListViewID); i >= 0; i = params.IndexOfName(kListViewID))
        params.Delete(i);
    String text = params.Count() > 0 ? params.CommaText() + "," : String();
    // The quotes keep the commas of the list inside one comma-text item: the list "31,32" after
    // ACC_Types=2,ORG_ID=5 gives ACC_Types=2,ORG_ID=5,"LIST_VIEW_ID=31,32".
    edtUFKAcc->SetRefParams(text + "\"" + kListViewID + "=" + List + "\"");
}

void Tfr_OrgEditUFK::SetUFKAccRefParams() {
    const Int64 accId = KeyID(cmb_Account);
    if (accId == 0) return;
    TMUB2StdDM& dm = OrgDM();
    const Integer t = dm.GetOrgAccountType(accId);
    const String current = edtUFKAcc->RefParams();
    // Only an empty text or the resource's own is replaced, so an organisation already set by
    // cdsAccountIDChange is kept.
    if (current.empty() || current == kUFKAccRefParams) {
        // Starts from organisation 0 and lets the later test win: the keeper for the types 1 and
        // 6, the executer for a UFK account.
        String params = UFKOrgParams(0);
        if (IsType(t, {1, 6})) params = UFKOrgParams(dm.GetKeeperId(accId));
        if (dm.IsOrgAccountUfkAccount(accId)) params = UFKOrgParams(dm.GetExecuterId(accId));
        edtUFKAcc->SetRefParams(params);
    }
    const rtl::TStringList* kinds = CardAccountKinds(t);
    if (!kinds) return;
    SetEditReadOnly(edtUFKAcc, false);
    String joined;
    bool first = true;
    // Goes through the kinds in the order of their numbers, not of their registration, and needs a
    // column for each of them.
    for (Integer kind = acaKeeperAcc; kind <= acaIncomeAcc; ++kind) {
        if (kinds->IndexOf(rtl::IntToStr(kind)) < 0) continue;
        const Int64 value = AccountColumn(accId, CardAccountColumn(kind));
        // A kind without an account leaves an empty item: 31, nothing and 33 give "31,,33". A
        // single kind without one leaves the text empty, and no list is set.
        joined += (first ? "" : ",") + (value != 0 ? rtl::IntToStr(value) : String());
        first = false;
    }
    if (!joined.empty()) SetUFKAccListView(joined);
}

void Tfr_OrgEditUFK::SetRefParams() {
    sor::Tfr_OrgEdit::SetRefParams();
    String text = cmb_Account->RefParams();
    if (!fSavedRParams.empty()) {
        // The comma is added only between two texts, and not when the saved one brings its own:
        // "A=1" and "B=2" give "A=1,B=2", as do "A=1" and ",B=2".
        if (!text.empty() && fSavedRParams.front() != ',') text += ",";
        text += fSavedRParams;
    }
    rtl::TStringList params;
    params.SetCommaText(text);
    // Set by name after the merge, so the frame's own flag replaces one that came with the saved
    // parameters.
    params.SetValues("AccTypesReadOnly", FAccTypesReadOnly ? "1" : "0");
    if (FOrgChanged) params.SetValues("ORGCHANGED", "1");
    cmb_Account->SetRefParams(params.CommaText());
    SetUFKAccRefParams();
}

// ---- Masks and display ----

void Tfr_OrgEditUFK::SetUFKAccMask() {
    // The UFK mask needs a bound key field; the mask of the account edit is refreshed in either
    // case.
    if (vcl::TField* key = edtUFKAcc->Field()) {
        FUFKAccMask = OrgDM().GetAccountMask(GetCurrUFKAccType());
        key->SetEditMask(FUFKAccMask);
    }
    SetAccountEditMask(GetCurrAccType());
}

void Tfr_OrgEditUFK::SetFrameAccountEditMask() {
    // With no account picked but a BIC and a UFK account present, the account is typed by hand,
    // and the base has no type to take a mask from; the mask of atType3 is used.
    if (FUFKMode && KeyID(cmb_Account) == 0 && !cmb_BIC->Text().empty() && !edtUFKAcc->Text().empty()) {
        SetAccountEditMask(sor::atType3);
        return;
    }
    sor::Tfr_OrgEdit::SetFrameAccountEditMask();
}

void Tfr_OrgEditUFK::OnGetUFKAccText(vcl::TField* Sender, String& Text, bool DisplayText) {
    Text = Sender->AsString();
    // The mask is applied only for display; while editing, the plain text is given, so mask
    // characters do not get into the value.
    if (DisplayText && !Sender->IsNull() && !FUFKAccMask.empty())
        Text = vcl::FormatMaskText(FUFKAccMask, Text);
}

TAccountType Tfr_OrgEditUFK::GetCurrAccType() {
    const TAccountType type = sor::Tfr_OrgEdit::GetCurrAccType();
    // Callers never see atNone: a frame without an account type behaves as one with a bank
    // account.
    return type == sor::atNone ? sor::atBank : type;
}

TAccountType Tfr_OrgEditUFK::GetCurrUFKAccType() {
    const Int64 id = FieldID(FFldUFKAccID);
    // Here atNone is kept, unlike in GetCurrAccType, so SetUFKAccMask asks for the mask of atNone
    // while there is no UFK account.
    return id == 0 ? sor::atNone : OrgDM().GetOrgAccountType(id);
}

String Tfr_OrgEditUFK::GetBankAccount() {
    // A bank account answers for itself; for other types, or with no account name field bound, the
    // number of the UFK account is given, and an empty text when that is not bound either.
    if (GetCurrAccType() == sor::atBank && FFldAccountName) return FFldAccountName->AsString();
    if (edtUFKAcc->Field()) {
        if (const vcl::TField* number = edtUFKAcc->AlterField()) return number->AsString();
    }
    return {};
}

}  // namespace mub2
