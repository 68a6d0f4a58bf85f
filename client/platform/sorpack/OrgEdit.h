// Tfr_OrgEdit: the base of the organisation frames, the payer or receiver block of a document
// form. Init binds its edits to the document's fields (through the document's data source):
//
//   edit            kind                 key field (DataField)   shown field (AlterDataField)
//   cmb_TaxCode     reference "ORG"      organisation id         tax code
//   edt_KPP         data edit            KPP
//   cmb_Name        reference "ORG"      organisation id         organisation name
//   cmb_Account     reference            account id              account number
//                   "ORGACCOUNT"
//   cmb_BIC         reference "BANK"     BIC                     BIC
//   edt_CorAccount  data edit            correspondent account
//   edt_BankName    data edit            bank name
//   cmb_Filial      reference "FILIAL"   filial code             filial name
//
// and from then on hears the changes of the organisation id, account id and BIC fields: each runs
// the frame's cdsOrgIDChange, cdsAccountIDChange or cdsBICChange after the handler the field had
// before Init (which keeps running). A pick in a reference edit writes the picked key into its key
// field and the lookup result into its shown field (the reference edits do), which in turn runs the
// change operations.
//
// The base rules, all reading the process's organisation module sor::StdDM (none: nothing is
// looked up):
//  - an organisation (cdsOrgIDChange): RestoreOrgFields fills the tax code, KPP and name from the
//    organisation (the name from its DESCRIPTION, or its CAPTION when OrgNameBinding is onbCaption);
//    an account of another organisation is cleared; the account reference's parameters are built
//    again (SetRefParams);
//  - an account (cdsAccountIDChange): the account edit's mask follows the account's type; a cleared
//    account clears the bank details (ClearBICRefs) and makes cmb_BIC and cmb_Filial editable; a
//    chosen one writes its BIC and filial code and the bank's name and correspondent account, and
//    cmb_BIC and cmb_Filial are read-only while they hold what the account gave; then the account-
//    change event OnAccountChange runs with the field;
//  - a BIC (cdsBICChange): the bank name of that BIC (CalcBankName, empty for a bank the
//    organisation module does not know) and, for a known bank, its correspondent account.
// The account reference's parameters (SetRefParams) are the comma text of ORG_ID=<organisation id,
// 0 for none> and ACC_Types=<the allowed account types joined by ","> (one quoted item).
//
// KPP: a KPP is empty or nine characters: four digits, two digits or capital Latin letters, three
// digits (CheckKpp raises "Неверный формат КПП: <text>" otherwise). The KPP edit checks it when the
// user leaves it (edt_KPPExit, the KPP exit check) and Validate checks it before a save, moving
// the focus to edt_KPP first.
//
// Read-only: SetReadOnly makes every edit read-only (or editable again) and disables the clear
// action. The clear action (actClearOrgExecute) empties every bound field (Clear).
#pragma once

#include "hostapi/HostIntf.h"
#include "mub_lib_rt/QvDBEdit.h"
#include "sorpack/RefEdit.h"
#include "sorpack/StdDM.h"
#include "sorpack/StdFrame.h"
#include "vcl/ActnList.h"
#include "vcl/DB.h"
#include "vcl/StdCtrls.h"

namespace sor {

// Where an organisation's name is taken from: DESCRIPTION or CAPTION.
enum TOrgNameBinding : Integer { onbDescription = 0, onbCaption = 1 };

class Tfr_OrgEdit : public TStdFrame {
public:
    explicit Tfr_OrgEdit(vcl::TComponent* AOwner);
    ~Tfr_OrgEdit() override;

    // ---- Published components (the resource) ----
    vcl::TLabel* lblTaxCode = nullptr;
    TExDBReferenceEdit* cmb_TaxCode = nullptr;
    vcl::TLabel* lblKPP = nullptr;
    qv::TQvDBEdit* edt_KPP = nullptr;
    vcl::TLabel* lblName = nullptr;
    TExDBReferenceEdit* cmb_Name = nullptr;
    vcl::TLabel* lblAccount = nullptr;
    TExDBReferenceEdit* cmb_Account = nullptr;
    vcl::TLabel* lblBIC = nullptr;
    TExDBReferenceEdit* cmb_BIC = nullptr;
    vcl::TLabel* lblCorAccount = nullptr;
    qv::TQvDBEdit* edt_CorAccount = nullptr;
    vcl::TLabel* lblBankName = nullptr;
    qv::TQvDBEdit* edt_BankName = nullptr;
    vcl::TLabel* lblFilial = nullptr;
    TExDBReferenceEdit* cmb_Filial = nullptr;
    vcl::TActionList* alOrgEdit = nullptr;
    vcl::TAction* actClearOrg = nullptr;

    // Binds the frame (see above). Fields may be none; AShowAccountRest asks for the account's rest
    // to be shown (LoadAccountRest), AMaxAccountLength limits the typed account number (0: none).
    // APayOrderCtrl and ACheckExceptions are the document's control switches, kept for the
    // document modules (PayOrderCtrl, CheckExceptions). A second Init binds anew.
    void Init(const hostapi::IClientObjectPtr& Obj, vcl::TDataSource* ds, vcl::TField* fldOrgID,
              vcl::TField* fldTaxCode, vcl::TField* fldOrgName, vcl::TField* fldOrgKPP,
              vcl::TField* fldAccountID, vcl::TField* fldAccountName, vcl::TField* fldBIC,
              vcl::TField* fldCorAccount, vcl::TField* fldBankName, vcl::TField* fldFilialName,
              vcl::TField* fldFilialCode, bool AShowAccountRest, Integer AMaxAccountLength,
              bool APayOrderCtrl, bool ACheckExceptions);

    // ---- Virtual operations ----
    void SetReadOnly(bool Value) override;
    virtual void SetRefParams();
    virtual void cdsAccountIDChange(vcl::TField* Sender);
    virtual void cdsOrgIDChange(vcl::TField* Sender);
    virtual void cdsBICChange(vcl::TField* Sender);
    virtual void RestoreOrgFields(Int64 OrgID);
    virtual void SetFrameAccountEditMask();
    virtual String GetKpp();
    virtual void Reset();
    virtual void Validate();
    // Shows the rest of the account; the base shows none (the document modules that show rests
    // override it).
    virtual void LoadAccountRest(Int64 AccountID);
    // The type of the account in cmb_Account (atNone without one).
    virtual TAccountType GetCurrAccType();

    // ---- Account types ----
    TAccountTypes AllowedAccountTypes() const { return FAllowedAccountTypes; }
    void SetAllowedAccountTypes(TAccountTypes Value);
    // Further types the document allows beside the frame's own choice.
    TAccountTypes ExtAccountTypes() const { return FExtAccountTypes; }
    void SetExtAccountTypes(TAccountTypes Value) { FExtAccountTypes = Value; }
    // The account edit's mask: that of the account type (StdDM's GetAccountMask).
    void SetAccountEditMask(Int64 AccountType);

    // ---- Other operations ----
    // Empties every bound field and edit (the document data set put into edit).
    void Clear();
    // Empties the BIC, correspondent account, bank name and filial fields and edits.
    void ClearBICRefs();
    // The bank name and correspondent account fields := those of the bank of the BIC field's value
    // (emptied when no bank has it); each only when bound.
    void CalcBankName();
    // Raises rtl::Exception for a KPP that is not empty and not of the KPP form (see above).
    static void CheckKpp(const String& Kpp);

    TOrgNameBinding OrgNameBinding() const { return FOrgNameBinding; }
    void SetOrgNameBinding(TOrgNameBinding Value) { FOrgNameBinding = Value; }
    bool PayOrderCtrl() const { return FPayOrderCtrl; }
    bool CheckExceptions() const { return FCheckExceptions; }
    bool ShowAccountRest() const { return FShowAccountRest; }
    // The client object given to Init, held without a reference; none before Init and once gone.
    hostapi::IClientObjectPtr ClientObj() const { return FClientObj.lock(); }
    vcl::TDataSource* DocSource() const { return FDataSource; }
    vcl::TDataSet* DocDataSet() const;

    // The account-change event: runs at the end of every account change with the account field.
    vcl::TFieldNotifyEvent OnAccountChange;

    // ---- Published handlers (virtual, so that a descendant's rule runs where the resource binds
    // the base's) ----
    virtual void actClearOrgExecute(rtl::TObject* Sender);
    // The frame's caption: the name the frame shows (cmb_Name's text).
    virtual void SetCaption(rtl::TObject* Sender);
    void edt_KPPEnter(rtl::TObject* Sender);
    void edt_KPPExit(rtl::TObject* Sender);
    // The pick events of the tax code and BIC edits (the edits write what they take into their
    // fields themselves); the base does nothing more.
    virtual void cmb_TaxCodeRefToEdit(rtl::TObject* Sender, rtl::Variant& LookupResult, bool ToReference);
    virtual void cmb_BICRefToEdit(rtl::TObject* Sender, rtl::Variant& LookupResult, bool ToReference);

protected:
    void ReadResource() override;
    void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override;

    // Puts the document data set into edit unless it is being edited already; nothing without one.
    void EditDocument();
    // Writes Value into the field when it is bound and holds another text (the data set put into
    // edit); Clears it likewise.
    void SetFieldText(vcl::TField* Field, const String& Value);
    void ClearField(vcl::TField* Field);
    // The field's value as a 64-bit id: 0 when none, Null or no number.
    static Int64 FieldID(const vcl::TField* Field);
    // The key value of a reference edit as a 64-bit id (0 when Null or no number): that of its key
    // field when it is bound (which is current also while the field's change is being handled),
    // else the edit's value.
    // Field changes are heard before the edits show them: their handlers read KeyID.
    static Int64 KeyID(const TDBReferenceEdit* Edit);
    // The edit's own value as a 64-bit id (0 when Null or no number): what the edit shows now, which
    // its change handlers read (a pick changes the value before the edit writes its field).
    static Int64 ValueID(const TCustomReferenceEdit* Edit);

    // The bound fields (none when not given or freed since).
    vcl::TField* FFldOrgID = nullptr;
    vcl::TField* FFldTaxCode = nullptr;
    vcl::TField* FFldOrgName = nullptr;
    vcl::TField* FFldOrgKPP = nullptr;
    vcl::TField* FFldAccountID = nullptr;
    vcl::TField* FFldAccountName = nullptr;
    vcl::TField* FFldBIC = nullptr;
    vcl::TField* FFldCorAccount = nullptr;
    vcl::TField* FFldBankName = nullptr;
    vcl::TField* FFldFilialName = nullptr;
    vcl::TField* FFldFilialCode = nullptr;

private:
    // Runs the frame's operation after the field's earlier handler; the hooks are taken off again
    // at the next Init and when the frame goes.
    void HookField(vcl::TField* Field, void (Tfr_OrgEdit::*Handler)(vcl::TField*));
    void UnhookFields();

    struct THook {
        vcl::TField* Field;
        vcl::TFieldNotifyEvent Previous;
    };
    std::vector<THook> FHooks;
    vcl::TDataSource* FDataSource = nullptr;
    std::weak_ptr<hostapi::IClientObject> FClientObj;
    TAccountTypes FAllowedAccountTypes{atBank};
    TAccountTypes FExtAccountTypes;
    TOrgNameBinding FOrgNameBinding = onbDescription;
    bool FShowAccountRest = false;
    bool FPayOrderCtrl = false;
    bool FCheckExceptions = false;
    String FKppOnEnter;
};

// The resource of Tfr_OrgEdit. Descendants' resources call it first.
void Tfr_OrgEdit_Resource(Tfr_OrgEdit& Self);

}  // namespace sor
