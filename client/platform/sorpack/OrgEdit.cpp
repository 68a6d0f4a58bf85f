/*
 * Keeps the organisation, account and bank fields of a document in step. Init stores the field
 * pointers, binds the edits and hooks three change events; after that a write to one of those
 * fields runs a handler that writes the dependent fields, and such a write may run another handler
 * inside the first. The write helpers skip a write that would change nothing, which keeps these
 * chains short. Lookups go through StdDM, and the account reference's parameters are rebuilt
 * whenever the organisation or the allowed types change.
 */
#include "sorpack/OrgEdit.h"

#include "mub_lib_rt/QvUtils.h"
#include "rtl/Classes.h"
#include "rtl/SysUtils.h"

namespace sor {

namespace {

// Plain range tests do not depend on the locale, and the bytes of non-Latin letters simply fail
// them.
bool IsDigit(char C) {
    return C >= '0' && C <= '9';
}

bool IsKppReasonChar(char C) {
    return IsDigit(C) || (C >= 'A' && C <= 'Z');
}

}  // namespace

Tfr_OrgEdit::Tfr_OrgEdit(vcl::TComponent* AOwner) : TStdFrame(AOwner) {}

Tfr_OrgEdit::~Tfr_OrgEdit() {
    // The hooked handlers capture this frame, so fields that outlive it must get their earlier
    // handlers back.
    UnhookFields();
}

void Tfr_OrgEdit::ReadResource() {
    Tfr_OrgEdit_Resource(*this);
}

void Tfr_OrgEdit::Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) {
    TStdFrame::Notification(AComponent, Operation);
    if (Operation != vcl::opRemove) return;
    // A freed field must leave the list, since UnhookFields later writes to the OnChange of each
    // field still in it. The slots below become null for the same reason: the write helpers test
    // for null.
    std::erase_if(FHooks, [&](const THook& h) { return h.Field == AComponent; });
    for (vcl::TField** f :
         {&FFldOrgID, &FFldTaxCode, &FFldOrgName, &FFldOrgKPP, &FFldAccountID, &FFldAccountName, &FFldBIC,
          &FFldCorAccount, &FFldBankName, &FFldFilialName, &FFldFilialCode}) {
        if (*f == AComponent) *f = nullptr;
    }
    if (FDataSource == AComponent) FDataSource = nullptr;
}

void Tfr_OrgEdit::Init(const hostapi::IClientObjectPtr& Obj, vcl::TDataSource* ds, vcl::TField* fldOrgID,
                       vcl::TField* fldTaxCode, vcl::TField* fldOrgName, vcl::TField* fldOrgKPP,
                       vcl::TField* fldAccountID, vcl::TField* fldAccountName, vcl::TField* fldBIC,
                       vcl::TField* fldCorAccount, vcl::TField* fldBankName, vcl::TField* fldFilialName,
                       vcl::TField* fldFilialCode, bool AShowAccountRest, Integer AMaxAccountLength,
                       bool APayOrderCtrl, bool ACheckExceptions) {
    // Hooks come off before new ones are added; otherwise a second Init with the same fields would
    // run each frame handler twice per change.
    UnhookFields();
    FClientObj = Obj;
    SetReference(FDataSource, ds);
    const std::pair<vcl::TField**, vcl::TField*> fields[] = {
        {&FFldOrgID, fldOrgID},
        {&FFldTaxCode, fldTaxCode},
        {&FFldOrgName, fldOrgName},
        {&FFldOrgKPP, fldOrgKPP},
        {&FFldAccountID, fldAccountID},
        {&FFldAccountName, fldAccountName},
        {&FFldBIC, fldBIC},
        {&FFldCorAccount, fldCorAccount},
        {&FFldBankName, fldBankName},
        {&FFldFilialName, fldFilialName},
        {&FFldFilialCode, fldFilialCode},
    };
    for (const auto& [slot, field] : fields) SetReference(*slot, field);
    FShowAccountRest = AShowAccountRest;
    FPayOrderCtrl = APayOrderCtrl;
    FCheckExceptions = ACheckExceptions;

    const auto fieldName = [](const vcl::TField* f) { return f ? f->FieldName() : String(); };
    const auto bindRef = [&](TExDBReferenceEdit* Edit, vcl::TField* Key, vcl::TField* Shown) {
        Edit->SetObj(Obj);
        Edit->SetDataSource(ds);
        Edit->SetDataField(fieldName(Key));
        Edit->SetAlterDataField(fieldName(Shown));
    };
    const auto bindEdit = [&](qv::TQvDBEdit* Edit, vcl::TField* Field) {
        Edit->SetDataSource(ds);
        Edit->SetDataField(fieldName(Field));
    };
    // cmb_TaxCode and cmb_Name share the organisation id as their key, so a pick in either one
    // leads to cdsOrgIDChange.
    bindRef(cmb_TaxCode, fldOrgID, fldTaxCode);
    bindEdit(edt_KPP, fldOrgKPP);
    bindRef(cmb_Name, fldOrgID, fldOrgName);
    bindRef(cmb_Account, fldAccountID, fldAccountName);
    bindRef(cmb_BIC, fldBIC, fldBIC);
    bindEdit(edt_CorAccount, fldCorAccount);
    bindEdit(edt_BankName, fldBankName);
    bindRef(cmb_Filial, fldFilialCode, fldFilialName);
    cmb_Account->SetMaxLength(AMaxAccountLength);

    HookField(fldOrgID, &Tfr_OrgEdit::cdsOrgIDChange);
    HookField(fldAccountID, &Tfr_OrgEdit::cdsAccountIDChange);
    HookField(fldBIC, &Tfr_OrgEdit::cdsBICChange);
    // The hooks hear only later changes, so the mask and the parameters for the values already in
    // the record are set here. Both calls read what was bound above and must stay after it.
    SetFrameAccountEditMask();
    SetRefParams();
}

void Tfr_OrgEdit::HookField(vcl::TField* Field, void (Tfr_OrgEdit::*Handler)(vcl::TField*)) {
    if (!Field) return;
    // The earlier handler is kept twice: in FHooks to be put back, and in the closure to be
    // called.
    FHooks.push_back({Field, Field->OnChange});
    Field->FreeNotification(this);
    vcl::TFieldNotifyEvent previous = Field->OnChange;
    Field->OnChange = [this, previous, Handler](vcl::TField* Sender) {
        if (previous) previous(Sender);
        (this->*Handler)(Sender);
    };
}

void Tfr_OrgEdit::UnhookFields() {
    for (THook& h : FHooks) h.Field->OnChange = std::move(h.Previous);
    FHooks.clear();
}

vcl::TDataSet* Tfr_OrgEdit::DocDataSet() const {
    return FDataSource ? FDataSource->DataSet() : nullptr;
}

void Tfr_OrgEdit::EditDocument() {
    vcl::TDataSet* ds = DocDataSet();
    if (!ds || !ds->Active()) return;
    if (ds->State() != vcl::dsEdit && ds->State() != vcl::dsInsert) ds->Edit();
}

void Tfr_OrgEdit::SetFieldText(vcl::TField* Field, const String& Value) {
    // Equal text leaves the document out of edit state and ends nested changes: cdsAccountIDChange
    // writes the BIC, cdsBICChange then fills the bank name, and the outer handler's own write of
    // that name does nothing.
    if (!Field || Field->AsString() == Value) return;
    EditDocument();
    Field->SetAsString(Value);
}

void Tfr_OrgEdit::ClearField(vcl::TField* Field) {
    if (!Field || Field->IsNull()) return;
    EditDocument();
    Field->Clear();
}

Int64 Tfr_OrgEdit::FieldID(const vcl::TField* Field) {
    if (!Field || Field->IsNull()) return 0;
    return rtl::StrToInt64Def(Field->AsString(), 0);
}

Int64 Tfr_OrgEdit::ValueID(const TCustomReferenceEdit* Edit) {
    if (!Edit || Edit->Value().IsNull()) return 0;
    return rtl::StrToInt64Def(rtl::VarToStr(Edit->Value()), 0);
}

Int64 Tfr_OrgEdit::KeyID(const TDBReferenceEdit* Edit) {
    if (!Edit) return 0;
    // A bound key field decides alone: when it is Null the result is 0, even if the edit still
    // shows a value.
    if (const vcl::TField* key = Edit->Field()) return FieldID(key);
    return ValueID(Edit);
}

// ---- Account types and masks ----

void Tfr_OrgEdit::SetAllowedAccountTypes(TAccountTypes Value) {
    FAllowedAccountTypes = Value;
    SetRefParams();
}

void Tfr_OrgEdit::SetAccountEditMask(Int64 AccountType) {
    cmb_Account->SetEditMask(StdDM ? StdDM->GetAccountMask(AccountType) : String());
}

void Tfr_OrgEdit::SetFrameAccountEditMask() {
    SetAccountEditMask(GetCurrAccType());
}

TAccountType Tfr_OrgEdit::GetCurrAccType() {
    const Int64 id = KeyID(cmb_Account);
    return id != 0 && StdDM ? StdDM->GetOrgAccountType(id) : atNone;
}

// Builds a list within a list. With organisation 12 and allowed types numbered 1 and 2, the inner
// text is 1,2 and the result is ORG_ID=12,"ACC_Types=1,2"; the quotes keep the inner comma from
// splitting the item. The loop relies on the account types being numbered without gaps from atNone
// to atType9.
void Tfr_OrgEdit::SetRefParams() {
    rtl::TStringList types;
    for (Integer t = atNone; t <= atType9; ++t) {
        if (FAllowedAccountTypes.Contains(static_cast<TAccountType>(t))) types.Add(rtl::IntToStr(t));
    }
    rtl::TStringList params;
    params.Add("ORG_ID=" + rtl::IntToStr(FieldID(FFldOrgID)));
    params.Add("ACC_Types=" + types.CommaText());
    cmb_Account->SetRefParams(params.CommaText());
}

// ---- Changes of the document's fields ----

void Tfr_OrgEdit::cdsOrgIDChange(vcl::TField* Sender) {
    const Int64 org = FieldID(Sender);
    // An emptied id skips this block: tax code, KPP, name and account keep their values, and only
    // the parameters (ORG_ID=0) and the caption follow.
    if (org != 0) {
        RestoreOrgFields(org);
        const Int64 account = FieldID(FFldAccountID);
        if (account != 0 && StdDM && StdDM->GetOrgFromAccount(account) != org) {
            // The shown number goes first, because clearing the id runs cdsAccountIDChange and
            // with it OnAccountChange, whose listener then finds both fields empty.
            ClearField(FFldAccountName);
            ClearField(FFldAccountID);
        }
    }
    SetRefParams();
    SetCaption(this);
}

void Tfr_OrgEdit::cdsAccountIDChange(vcl::TField* Sender) {
    const Int64 id = FieldID(Sender);
    SetFrameAccountEditMask();
    LoadAccountRest(id);
    if (id == 0 || !StdDM) {
        ClearBICRefs();
        // Combined with the frame's own state, so that losing the account does not open these
        // edits in a read-only frame.
        cmb_BIC->SetReadOnly(GetReadOnly());
        cmb_Filial->SetReadOnly(GetReadOnly());
    } else {
        EditDocument();
        const String bic = StdDM->GetBICFromOrgAccountID(id);
        const String filial = StdDM->GetFilialCodeFromOrgAccountID(id);
        SetFieldText(FFldBIC, bic);
        // Not left to cdsBICChange alone: when the new account is at the same bank, the BIC text
        // is equal, SetFieldText writes nothing and that handler does not run.
        if (FFldCorAccount) SetFieldText(FFldCorAccount, StdDM->GetBankFieldByBIC(bic, "CORACCOUNT"));
        CalcBankName();
        SetFieldText(FFldFilialCode, filial);
        if (FFldFilialName) SetFieldText(FFldFilialName, StdDM->GetFilialFromOrgAccountID(id));
        // Each edit is locked by its own value: an account with a BIC but no filial code locks
        // cmb_BIC and leaves cmb_Filial open.
        cmb_BIC->SetReadOnly(GetReadOnly() || !bic.empty());
        cmb_Filial->SetReadOnly(GetReadOnly() || !filial.empty());
    }
    // Runs last, so a listener sees the bank fields already filled or emptied.
    if (OnAccountChange) OnAccountChange(Sender);
}

void Tfr_OrgEdit::cdsBICChange(vcl::TField* Sender) {
    const String bic = Sender ? Sender->AsString() : String();
    // Asking for the bank's own BIC serves as the existence test. For an unknown bank the
    // correspondent account already in the document is kept, while the bank name is still
    // recalculated.
    const bool known = StdDM && !StdDM->GetBankFieldByBIC(bic, "BIC").empty();
    if (known && FFldCorAccount) SetFieldText(FFldCorAccount, StdDM->GetBankFieldByBIC(bic, "CORACCOUNT"));
    CalcBankName();
}

// Writes the bank name only; both callers handle the correspondent account themselves, before
// calling this.
void Tfr_OrgEdit::CalcBankName() {
    if (!FFldBankName) return;
    const String bic = FFldBIC ? FFldBIC->AsString() : String();
    SetFieldText(FFldBankName, StdDM ? StdDM->GetBankFieldByBIC(bic, "DESCRIPTION") : String());
}

void Tfr_OrgEdit::LoadAccountRest(Int64 AccountID) {
    (void)AccountID;
}

void Tfr_OrgEdit::RestoreOrgFields(Int64 OrgID) {
    if (!StdDM) return;
    SetFieldText(FFldTaxCode, StdDM->GetOrgTAXCODE(OrgID));
    SetFieldText(FFldOrgKPP, StdDM->GetOrgKPP(OrgID));
    SetFieldText(FFldOrgName, FOrgNameBinding == onbDescription ? StdDM->GetOrgDescription(OrgID)
                                                                : StdDM->GetOrgCaption(OrgID));
}

// ---- Clearing ----

void Tfr_OrgEdit::Clear() {
    // Clearing the organisation id runs cdsOrgIDChange with id 0, which restores nothing, so the
    // tax code, name and KPP cleared after it stay empty.
    for (vcl::TField* f : {FFldAccountName, FFldAccountID, FFldOrgID, FFldTaxCode, FFldOrgName, FFldOrgKPP})
        ClearField(f);
    // Needed although clearing the account id also leads here: if that field was already Null,
    // ClearField did nothing and no handler ran.
    ClearBICRefs();
    // Edits without a bound field hold text of their own, which clearing the fields does not
    // reach. The casts give the braced list a single element type.
    for (vcl::TCustomEdit* e :
         {static_cast<vcl::TCustomEdit*>(cmb_TaxCode), static_cast<vcl::TCustomEdit*>(edt_KPP),
          static_cast<vcl::TCustomEdit*>(cmb_Name), static_cast<vcl::TCustomEdit*>(cmb_Account)})
        e->SetText(String());
}

void Tfr_OrgEdit::ClearBICRefs() {
    // The BIC goes first: clearing it runs cdsBICChange, and anything that handler writes to the
    // next two fields is emptied after it.
    for (vcl::TField* f : {FFldBIC, FFldCorAccount, FFldBankName, FFldFilialCode, FFldFilialName})
        ClearField(f);
    for (vcl::TCustomEdit* e :
         {static_cast<vcl::TCustomEdit*>(cmb_BIC), static_cast<vcl::TCustomEdit*>(edt_CorAccount),
          static_cast<vcl::TCustomEdit*>(edt_BankName), static_cast<vcl::TCustomEdit*>(cmb_Filial)})
        e->SetText(String());
}

void Tfr_OrgEdit::actClearOrgExecute(rtl::TObject* Sender) {
    (void)Sender;
    Clear();
    // Clear runs no organisation handler when the id was already Null, so parameters and caption
    // are renewed here, the caption after cmb_Name has been emptied.
    SetRefParams();
    SetCaption(this);
}

// ---- States and checks ----

void Tfr_OrgEdit::SetReadOnly(bool Value) {
    TStdFrame::SetReadOnly(Value);
    for (vcl::TCustomEdit* e :
         {static_cast<vcl::TCustomEdit*>(cmb_TaxCode), static_cast<vcl::TCustomEdit*>(edt_KPP),
          static_cast<vcl::TCustomEdit*>(cmb_Name), static_cast<vcl::TCustomEdit*>(cmb_Account),
          static_cast<vcl::TCustomEdit*>(cmb_BIC), static_cast<vcl::TCustomEdit*>(edt_CorAccount),
          static_cast<vcl::TCustomEdit*>(edt_BankName), static_cast<vcl::TCustomEdit*>(cmb_Filial)}) {
        e->SetReadOnly(Value);
        e->SetColor(Value ? vcl::clBtnFace : vcl::clWindow);
    }
    actClearOrg->SetEnabled(!Value);
}

// Derives the mask, parameters and caption again from the current values without writing to any
// document field.
void Tfr_OrgEdit::Reset() {
    SetFrameAccountEditMask();
    SetRefParams();
    SetCaption(this);
}

String Tfr_OrgEdit::GetKpp() {
    return rtl::Trim(edt_KPP->Text());
}

void Tfr_OrgEdit::CheckKpp(const String& Kpp) {
    if (Kpp.empty()) return;
    bool valid = Kpp.size() == 9;
    // Positions 4 and 5, counted from 0, are the two that may be letters: "7701AB001" passes,
    // "7701ab001" fails. A wrong length skips the loop, and the first bad character ends it.
    for (std::size_t i = 0; valid && i < Kpp.size(); ++i)
        valid = (i == 4 || i == 5) ? IsKppReasonChar(Kpp[i]) : IsDigit(Kpp[i]);
    if (!valid) throw rtl::Exception("Неверный формат КПП: " + Kpp);
}

void Tfr_OrgEdit::Validate() {
    try {
        CheckKpp(GetKpp());
    } catch (const rtl::Exception&) {
        qv::SetFocusAlways(edt_KPP, false);
        // Rethrows the same exception, so the caller still learns that the check failed.
        throw;
    }
}

void Tfr_OrgEdit::edt_KPPEnter(rtl::TObject* Sender) {
    (void)Sender;
    FKppOnEnter = GetKpp();
}

void Tfr_OrgEdit::edt_KPPExit(rtl::TObject* Sender) {
    (void)Sender;
    CheckKpp(GetKpp());
}

void Tfr_OrgEdit::SetCaption(rtl::TObject* Sender) {
    (void)Sender;
    // Qualified because this class's SetCaption, which takes a sender, hides the frame's setter
    // that takes the text.
    vcl::TFrame::SetCaption(cmb_Name->Text());
}

// ---- Picks ----

void Tfr_OrgEdit::cmb_TaxCodeRefToEdit(rtl::TObject* Sender, rtl::Variant& LookupResult, bool ToReference) {
    (void)Sender;
    (void)LookupResult;
    (void)ToReference;
}

void Tfr_OrgEdit::cmb_BICRefToEdit(rtl::TObject* Sender, rtl::Variant& LookupResult, bool ToReference) {
    (void)Sender;
    (void)LookupResult;
    (void)ToReference;
}

}  // namespace sor
