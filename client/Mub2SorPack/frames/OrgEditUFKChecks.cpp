// Tfr_OrgEditUFK: validation, the read-only, reset and button rules, the handlers of the account,
// UFK account and BIC edits, the restoring of the organisation fields, the clear action and the
// emptiness and manual-entry tests.
#include "Mub2SorPack/frames/OrgEditUFKFrame.h"
#include "mub_lib_rt/QvUtils.h"
#include "rtl/SysUtils.h"
#include "sorpack/Client_utils.h"

namespace mub2 {

namespace {

bool IsTreasuryCheckType(Integer Type) {
    return Type == 3 || Type == 5 || Type == 8 || Type == 9;
}

// A text of ASCII digits only (no sign, no blank).
bool AllDigits(const String& Text) {
    if (Text.empty()) return false;
    for (char c : Text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// An unbound field reads as an empty text, so the emptiness tests below can pass Field() or
// AlterField() on without a check of their own.
String FieldText(const vcl::TField* Field) {
    return Field ? Field->AsString() : String();
}

// A reference edit is empty when its key field is Null and its shown field's text empty; an edit
// with no field bound counts as empty.
bool RefEditEmpty(const sor::TExDBReferenceEdit* Edit) {
    const vcl::TField* key = Edit->Field();
    if (key && !key->IsNull()) return false;
    return FieldText(Edit->AlterField()).empty();
}

bool PlainEditEmpty(const qv::TQvDBEdit* Edit) {
    return FieldText(Edit->Field()).empty();
}

// The key field is bound and Null while the shown field's text is not empty: a text typed without
// a pick.
bool TypedWithoutPick(const sor::TExDBReferenceEdit* Edit) {
    const vcl::TField* key = Edit->Field();
    return key && key->IsNull() && !FieldText(Edit->AlterField()).empty();
}

}  // namespace

// ---- Validation ----

void Tfr_OrgEditUFK::Validate() {
    // The base's checks run first; an exception from them ends the validation before any UFK field
    // is looked at.
    sor::Tfr_OrgEdit::Validate();
    if (FUFKMode && IsTreasuryCheckType(GetCurrAccType())) {
        String caption;
        // Notes the label's caption and moves the focus without throwing, so the checks below all
        // run and the last one that fails decides the message: with the UFK name and the OFK name
        // both missing, the message carries the caption of lblOFK.
        const auto fail = [&](const vcl::TLabel* Label, vcl::TWinControl* Focus) {
            caption = Label->Caption();
            qv::SetFocusAlways(Focus, false);
        };
        if (FFldUFKAccID && FFldUFKAccID->IsNull()) fail(lblUFKAcc, edtUFKAcc);
        // With FdtCash set the UFK name may stay empty; the UFK account is still asked for.
        if (!FdtCash && NullField(FFldUFKName)) fail(lblUFK, cmb_Account);
        if (FOFKVisible && NullField(FFldOFKName)) fail(lblOFK, cmb_Account);
        if (!caption.empty()) {
            // The caption's last character is cut off, so a label ending in a colon, such as
            // "Счет:", is quoted in the message as "Счет".
            const String name = rtl::Copy(caption, 1, rtl::Length(caption) - 1);
            throw rtl::Exception(rtl::Format("Поле \"%s\" не заполнено. Измените счет.", name));
        }
    }
    ValidateOkato();
}

void Tfr_OrgEditUFK::ValidateOkato() {
    // Only a text the user can change is judged: a hidden, disabled or read-only edit passes
    // whatever it holds.
    if (!edt_OKATO->Visible() || !edt_OKATO->Enabled() || edt_OKATO->ReadOnly()) return;
    const String text = edt_OKATO->Text();
    const Integer length = rtl::Length(rtl::Trim(text));
    if (length != 0 && length != 8 && length != 11) {
        qv::SetFocusAlways(edt_OKATO, false);
        throw rtl::Exception("Поле «ОКТМО» должно быть пустым или иметь длину 8 или 11 символов.");
    }
    // The length test took the trimmed text, this one takes the text as it stands: "12345678 "
    // with a trailing blank counts as 8 long above and is refused here.
    if (!text.empty() && !AllDigits(text)) {
        qv::SetFocusAlways(edt_OKATO, false);
        throw rtl::Exception("Неверный формат ввода ОКТМО");
    }
}

// ---- Edit states ----

void Tfr_OrgEditUFK::SetReadOnly(bool Value) {
    sor::Tfr_OrgEdit::SetReadOnly(Value);
    // These two edits only show what cdsAccountIDChange writes for the picked account, so they
    // stay locked even when the frame is opened for editing.
    edtOFK->SetReadOnly(true);
    edtUFK->SetReadOnly(true);
    // From here the UFK account edit can only be locked further: it stays open just when the
    // account edit is open, a UFK name is there and its button is enabled.
    if (!edtUFKAcc->ReadOnly()) {
        edtUFKAcc->SetReadOnly(cmb_Account->ReadOnly());
        if (!edtUFKAcc->ReadOnly() && NullField(FFldUFKName)) edtUFKAcc->SetReadOnly(true);
        if (!edtUFKAcc->ReadOnly() && !edtUFKAcc->ButtonEnabled()) edtUFKAcc->SetReadOnly(true);
    }
    const Integer type = GetCurrAccType();
    // In treasury mode the BIC can be typed only for the types 0, 2 and 4. GetCurrAccType answers
    // atBank in place of atNone, so a frame with no account type yet is judged as a bank account.
    cmb_BIC->SetReadOnly(Value || (FUFKMode && type != 0 && type != 2 && type != 4));
}

void Tfr_OrgEditUFK::Reset() {
    sor::Tfr_OrgEdit::Reset();
    SetUFKAccMask();
    // Unlike SetReadOnly, this sets the state outright and may open an edit that was locked; the
    // type rules below then lock it again where needed.
    edtUFKAcc->SetReadOnly(cmb_Account->ReadOnly() || NullField(FFldUFKName));
    const Int64 account = KeyID(cmb_Account);
    if (account != 0) {
        const Integer type = OrgDM().GetOrgAccountType(account);
        // Types registered through AddUFKAccCardAccount are exempt from the locks, since the user
        // picks among their card accounts.
        if (!CardAccountKinds(type)) {
            if (type == 2 || type == 3 || type == 7 || type == 8) edtUFKAcc->SetReadOnly(true);
            // For the types 1 and 6 the edit is locked only once a UFK account is filled in; while
            // it is missing, the user may still supply it.
            if ((type == 1 || type == 6) && !NullField(FFldUFKAccID)) edtUFKAcc->SetReadOnly(true);
        }
    }
    edtUFKAcc->SetButtonEnabled(!NullField(FFldUFKName));
}

void Tfr_OrgEditUFK::cdsOrgIDChange(vcl::TField* Sender) {
    sor::Tfr_OrgEdit::cdsOrgIDChange(Sender);
    // An edit that is locked already stays so; the change of organisation can only lock an open
    // one.
    if (!edtUFKAcc->ReadOnly()) edtUFKAcc->SetReadOnly(cmb_Account->ReadOnly() || NullField(FFldUFKName));
}

// Clears an edit whatever its read-only state. The former state is put back on both ways out, so
// an exception from Clear does not leave a locked edit open.
void Tfr_OrgEditUFK::ControlClear(sor::TCustomReferenceEdit* Edit) {
    const bool readOnly = Edit->ReadOnly();
    Edit->SetReadOnly(false);
    try {
        Edit->Clear();
    } catch (...) {
        Edit->SetReadOnly(readOnly);
        throw;
    }
    Edit->SetReadOnly(readOnly);
}

// ---- Handlers ----

void Tfr_OrgEditUFK::cmb_AccountChange(rtl::TObject* Sender) {
    (void)Sender;
    const vcl::TField* key = cmb_Account->Field();
    // Only the removal of the account is handled in this block; the details of a newly picked one
    // are filled by cdsAccountIDChange.
    if (key && key->IsNull()) {
        ClearField(FFldUFKAccID);
        ClearField(FFldUFKAccNumber);
        edtUFKAcc->SetText(String());
        if (edtUFKAcc->Field()) ControlClear(edtUFKAcc);
        edtUFKAcc->SetReadOnly(true);
        // The bank edits open for manual entry once no account dictates them, unless the whole
        // frame is read-only (SetEditReadOnly).
        SetEditReadOnly(cmb_BIC, false);
        SetEditReadOnly(cmb_Filial, false);
        FLocalOrgAccID = 0;
    }
    edtUFKAcc->SetButtonEnabled(!NullField(FFldUFKName));
}

void Tfr_OrgEditUFK::edtUFKAccChange(rtl::TObject* Sender) {
    // Keeps the text as it was before the bank fields below are written, but only for a sender of
    // exactly this class bound to the field cRecAccFieldName. The end of the method compares
    // against it.
    if (const auto* edit = dynamic_cast<const sor::TExDBReferenceEdit*>(Sender);
        edit && edit->ClassName() == "TExDBReferenceEdit" && edit->Field() &&
        edit->Field()->Name() == cRecAccFieldName) {
        FRememberedUFKText = edtUFKAcc->Text();
        FRememberedFieldName = edit->Field()->Name();
    }
    if (cmb_BIC->Field()) {
        TMUB2StdDM& dm = OrgDM();
        const Int64 account = KeyID(cmb_Account);
        // Without a picked account the bank details are still derived from the UFK account while
        // FCalcBicForEmptyAccount is set, as Init does.
        const bool calc = KeyID(cmb_Account) != 0 || FCalcBicForEmptyAccount;
        const Int64 ufk = ValueID(edtUFKAcc);
        if (calc && ufk != 0) {
            SetFieldText(FFldBIC, dm.GetBICFromOrgAccountID(ufk));
            if (cmb_Filial->Field()) SetFieldText(FFldFilialCode, dm.GetFilialCodeFromOrgAccountID(ufk));
            CalcBankName();
            SetUFKAccMask();
        } else if (!(account > 0 && dm.IsOrgAccountBankAccount(account))) {
            ClearField(FFldBIC);
            ClearField(FFldBankName);
            ClearField(FFldFilialCode);
        }
    }
    // The text differs from the remembered one, for instance because writing the bank fields
    // changed it, so the UFK account and the BIC taken from it are dropped together.
    if (FRememberedFieldName == cRecAccFieldName && edtUFKAcc->Text() != FRememberedUFKText) {
        // Forgotten before Clear, so that if Clear runs this handler again, it does not meet the
        // old text and clear a second time.
        FRememberedFieldName.clear();
        edtUFKAcc->Clear();
        if (cmb_BIC->Field()) {
            cmb_BIC->SetReadOnly(false);
            cmb_BIC->Clear();
            cmb_BIC->SetReadOnly(true);
        }
    }
}

void Tfr_OrgEditUFK::cmb_BICRefToEdit(rtl::TObject* Sender, rtl::Variant& LookupResult, bool ToReference) {
    sor::Tfr_OrgEdit::cmb_BICRefToEdit(Sender, LookupResult, ToReference);
    // Only a pick coming back from the reference fills fields; the way into the reference and an
    // empty pick end here.
    if (ToReference || LookupResult.IsNull()) return;
    EditDocument();
    // The correspondent account and the bank name are filled only when empty, so values already in
    // the document survive the pick.
    if (FFldCorAccount && FFldCorAccount->AsString().empty()) {
        if (const hostapi::IReferencePtr reference = cmb_BIC->Reference())
            SetFieldText(FFldCorAccount, rtl::VarToStr(reference->GetFieldValue("CORACCOUNT")));
    }
    if (FFldBankName && FFldBankName->AsString().empty()) CalcBankName();
}

void Tfr_OrgEditUFK::RestoreOrgFields(Int64 OrgID) {
    EditDocument();
    sor::Tfr_OrgEdit::RestoreOrgFields(OrgID);
    if (vcl::TField* code = edt_Code->Field()) SetFieldText(code, OrgDM().GetOrgCode(OrgID));
    // A hidden OKATO edit leaves its field untouched, so the document keeps the value the user
    // cannot see.
    if (edt_OKATO->Visible() && edt_OKATO->Field()) SetFieldText(edt_OKATO->Field(), OrgDM().GetOkato(OrgID));
}

void Tfr_OrgEditUFK::SetCaption(rtl::TObject* Sender) {
    sor::Tfr_OrgEdit::SetCaption(Sender);
    // Without a tax code the ids kept for the local organisation and its account no longer belong
    // to what is shown, so both are forgotten.
    if (cmb_TaxCode->Text().empty()) {
        FLocalOrgID = 0;
        FLocalOrgAccID = 0;
    }
}

void Tfr_OrgEditUFK::actClearOrgExecute(rtl::TObject* Sender) {
    sor::Tfr_OrgEdit::actClearOrgExecute(Sender);
    ClearField(FFldOrgCode);
    ClearField(FFldOKATO);
    edt_OKATO->Clear();
    edt_OKATO->SetText(String());
    // ControlClear is used because the edit is often locked by the account rules at this point.
    if (edtUFKAcc->Field()) ControlClear(edtUFKAcc);
}

// ---- Emptiness and manual entry ----

bool Tfr_OrgEditUFK::isOrgEmpty() {
    return RefEditEmpty(cmb_TaxCode) && PlainEditEmpty(edt_KPP) && RefEditEmpty(cmb_Name);
}

bool Tfr_OrgEditUFK::isAccountEmpty() {
    // The bank name is trimmed first, so one made only of blanks counts as empty; the other texts
    // are taken as they are.
    return RefEditEmpty(cmb_Account) && PlainEditEmpty(edtUFK) && RefEditEmpty(edtUFKAcc) &&
           RefEditEmpty(cmb_BIC) && rtl::Trim(FieldText(edt_BankName->Field())).empty() &&
           PlainEditEmpty(edt_CorAccount) && FieldText(cmb_Filial->Field()).empty();
}

bool Tfr_OrgEditUFK::isManualEnter() {
    const hostapi::IReferencePtr reference = cmb_TaxCode->Reference();
    // The KPP counts as typed when it differs from that of the picked record. With no reference it
    // is compared with an empty text, so any KPP then means manual entry; an unbound KPP field
    // never does.
    return ManualEnter([&] {
        const vcl::TField* kpp = edt_KPP->Field();
        return kpp &&
               kpp->AsString() != (reference ? rtl::VarToStr(reference->GetFieldValue("KPP")) : String());
    });
}

// The tests run from the tax code to the filial and stop at the first that holds. KppTyped is
// passed in so that a caller can bring its own rule for the KPP while sharing the others.
bool Tfr_OrgEditUFK::ManualEnter(const std::function<bool()>& KppTyped) {
    const hostapi::IReferencePtr reference = cmb_TaxCode->Reference();
    const auto record = [&](const char* Name) {
        return reference ? rtl::VarToStr(reference->GetFieldValue(Name)) : String();
    };
    if (TypedWithoutPick(cmb_TaxCode)) return true;
    if (KppTyped()) return true;
    // The shown name is compared with the record's column that the name edit is bound to; taking
    // the other column would report a picked organisation as typed whenever its caption and
    // description differ.
    if (const vcl::TField* name = cmb_Name->AlterField();
        name &&
        name->AsString() != record(OrgNameBinding() == sor::onbDescription ? "DESCRIPTION" : "CAPTION"))
        return true;
    return TypedWithoutPick(cmb_Account) || TypedWithoutPick(cmb_Filial);
}

vcl::TSpeedButton* Tfr_OrgEditUFK::AddMacrosButton() {
    // Only the hint is set here; the button is handed back without a click handler.
    vcl::TSpeedButton* button = sor::AddButtonToEditExt(cmb_Name, sor::ebgEllipsis);
    button->SetHint("Заполнить наименование получателя по макросам");
    return button;
}

}  // namespace mub2
