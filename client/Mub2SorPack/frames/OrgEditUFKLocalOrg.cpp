// Tfr_OrgEditUFK: the local-organisation and local-account buttons, the host references they open
// and the answers of those references.
//
// Parameter texts: each name=value item is one comma-text item, written in double quotes (inner
// double quotes doubled) when its value holds a comma, a double quote or a character up to and
// including the space, so that a typed text can never add or change a parameter. The ORG item of
// the local-account text is always quoted (its value is a comma list).
//
// Answers: only event code 0 from the reference the frame created (or found) for that purpose is
// taken, compared as objects; a pick is not taken while the edit it would fill is read-only.
#include "Mub2SorPack/frames/OrgEditUFKFrame.h"
#include "sorpack/Client_utils.h"

namespace mub2 {

namespace {

constexpr const char* kLocalOrgRef = "localorgRef";
constexpr const char* kLocalOrgAccRef = "localorgAccRef";

// The item as comma text: quoted when Always or when it holds a comma, a double quote or a
// character up to and including the space.
String ParamItem(const String& Item, bool Always = false) {
    bool quote = Always;
    for (unsigned char c : Item) quote = quote || c <= ' ' || c == '"' || c == ',';
    if (!quote) return Item;
    String quoted = "\"";
    for (char c : Item) {
        quoted += c;
        if (c == '"') quoted += '"';
    }
    return quoted + "\"";
}

String RecordText(const hostapi::IReferencePtr& Reference, const char* Field) {
    return rtl::VarToStr(Reference->GetFieldValue(Field));
}

Int64 RecordID(const hostapi::IReferencePtr& Reference, const char* Field) {
    return rtl::StrToInt64Def(RecordText(Reference, Field), 0);
}

}  // namespace

vcl::TSpeedButton* Tfr_OrgEditUFK::AddLocalButton() {
    vcl::TSpeedButton* button = sor::AddButtonToEditExt(cmb_TaxCode, sor::ebgEllipsis);
    button->SetCaption("...");
    button->SetHint("Локальные организации");
    button->SetEnabled(!cmb_TaxCode->RefOnly());
    return button;
}

vcl::TSpeedButton* Tfr_OrgEditUFK::AddLocalAccountButton() {
    vcl::TSpeedButton* button = sor::AddButtonToEditExt(cmb_Account, sor::ebgEllipsis);
    button->SetCaption("...");
    button->SetHint("Локальные счета организации");
    button->SetEnabled(!cmb_Account->RefOnly());
    return button;
}

void Tfr_OrgEditUFK::SetLocalOrgBtnEnabled(bool AValue) {
    if (FLocalOrgBtn) FLocalOrgBtn->SetEnabled(AValue);
}

void Tfr_OrgEditUFK::SetLocalOrgAccountBtnEnabled(bool AValue) {
    if (FLocalOrgAccBtn) FLocalOrgAccBtn->SetEnabled(AValue);
}

hostapi::IReferencePtr Tfr_OrgEditUFK::LocalReference(const String& ChildName, const String& ClassName,
                                                      const std::function<String()>& Params,
                                                      std::weak_ptr<hostapi::IClientObject>& Remembered) {
    const hostapi::IClientObjectPtr obj = GetObj();
    if (!obj) return nullptr;
    hostapi::IReferencePtr reference = hostapi::Supports<hostapi::IReference>(obj->FindChild(ChildName));
    if (!reference) {
        hostapi::ILocalKernelPtr kernel = obj->GetLocalKernel();
        if (!kernel) kernel = hostapi::LocalKernel;
        if (!kernel) return nullptr;
        reference =
            hostapi::Supports<hostapi::IReference>(kernel->CreateObject(ClassName, obj, ChildName, Params()));
        if (!reference) return nullptr;
        reference->SetNotifySink(this);
    } else if (!hostapi::SameObject(Remembered.lock(), reference)) {
        // A reference of the client object that another frame opened: this frame is its sink now.
        reference->SetNotifySink(this);
    }
    Remembered = reference;
    return reference;
}

void Tfr_OrgEditUFK::CallLocalOrgRef(rtl::TObject* Sender) {
    (void)Sender;
    const auto params = [&] {
        return ParamItem("TAXCODE=" + cmb_TaxCode->Text()) + "," + ParamItem("KPP=" + edt_KPP->Text());
    };
    const hostapi::IReferencePtr reference = LocalReference(kLocalOrgRef, "LOCALORG", params, FLocalOrgRef);
    if (!reference) return;
    reference->SetReadOnly(cmb_TaxCode->ReadOnly());
    reference->Show();
}

String Tfr_OrgEditUFK::LocalAccountRefParams() {
    const String number = cmb_Account->AlterField() ? cmb_Account->AlterField()->AsString() : String();
    const String bic = FFldBIC ? FFldBIC->AsString() : String();
    const String taxCode = cmb_TaxCode->AlterField() ? cmb_TaxCode->AlterField()->AsString() : String();
    const String kpp = edt_KPP->Field() ? edt_KPP->Field()->AsString() : String();
    String text;
    if (!number.empty()) text += ParamItem("ACCOUNT_NUMBER=" + number);
    if (!bic.empty()) text += "," + ParamItem("BIC=" + bic);
    if (!taxCode.empty() && !kpp.empty())
        text += "," + ParamItem("ORG=" + OrgDM().GetOrgIDList(taxCode, kpp), true);
    return text;
}

void Tfr_OrgEditUFK::CallLocalAccountOrgRef(rtl::TObject* Sender) {
    (void)Sender;
    const hostapi::IReferencePtr reference = LocalReference(
        kLocalOrgAccRef, "LOCALORGACCOUNT", [&] { return LocalAccountRefParams(); }, FLocalOrgAccRef);
    if (!reference) return;
    reference->SetReadOnly(cmb_Account->ReadOnly());
    reference->Show();
}

void Tfr_OrgEditUFK::NotifyEvent(const hostapi::IClientObjectPtr& Sender, hostapi::TOleEnum EventCode,
                                 const rtl::Variant& Param, rtl::Word& Result) {
    sor::Tfr_OrgEdit::NotifyEvent(Sender, EventCode, Param, Result);
    if (EventCode != hostapi::neResult || !Sender) return;
    const hostapi::IReferencePtr reference = hostapi::Supports<hostapi::IReference>(Sender);
    if (!reference) return;
    if (hostapi::SameObject(Sender, FLocalOrgRef.lock())) {
        if (!cmb_TaxCode->ReadOnly()) LocalOrgPicked(reference);
    } else if (hostapi::SameObject(Sender, FLocalOrgAccRef.lock())) {
        if (!cmb_Account->ReadOnly()) LocalAccountPicked(reference);
    }
}

void Tfr_OrgEditUFK::LocalOrgPicked(const hostapi::IReferencePtr& Reference) {
    const Int64 localOrg = RecordID(Reference, "ID");
    Clear();
    cmb_Filial->SetText(String());
    FLocalOrgID = localOrg;
    const String taxCode = RecordText(Reference, "TAXCODE");
    SetFieldText(FFldTaxCode, taxCode);
    cmb_TaxCode->SetText(taxCode);
    SetFieldText(FFldOrgKPP, RecordText(Reference, "KPP"));
    SetFieldText(
        FFldOrgName,
        RecordText(Reference, FLocalOrgNameBinding == sor::onbDescription ? "DESCRIPTION" : "CAPTION"));
    if (cmb_Account->RefOnly()) return;

    TMUB2StdDM& dm = OrgDM();
    // Set last: showing the account number (an account without an organisation account's id) is a
    // change of the account edit, which forgets the local account.
    const Int64 localAccount = dm.GetOrgAccountIfLOrgHasOneAccount(FLocalOrgID, false, nullptr);
    ril::TNDataSet* accounts = dm.cds_LocalOrgAccount;
    if (FFldAccountName && localAccount > 0 && accounts && accounts->Active() &&
        accounts->Locate("ID", rtl::Variant(localAccount), {})) {
        const Int64 bank = accounts->FieldByName("BANK_ID")->AsLargeInt();
        const Int64 filial = accounts->FieldByName("FILIAL_ID")->AsLargeInt();
        const String number = accounts->FieldByName("ACCOUNT_NUMBER")->AsString();
        FillBankAndFilial(bank, filial);
        SetFieldText(FFldAccountName, number);
        cmb_Account->SetText(number);
    }
    FLocalOrgAccID = localAccount;
}

void Tfr_OrgEditUFK::LocalAccountPicked(const hostapi::IReferencePtr& Reference) {
    const Int64 localAccount = RecordID(Reference, "ID");
    ClearBICRefs();
    SetEditReadOnly(cmb_BIC, false);
    SetEditReadOnly(cmb_Filial, false);
    FLocalOrgAccID = localAccount;
    if (!FFldAccountName) return;
    ClearField(FFldAccountID);
    ClearField(FFldAccountName);
    const String number = RecordText(Reference, "ACCOUNT_NUMBER");
    SetFieldText(FFldAccountName, number);
    cmb_Account->SetText(number);
    FillBankAndFilial(RecordID(Reference, "BANK_ID"), RecordID(Reference, "FILIAL_ID"));
    FLocalOrgAccID = localAccount;
}

void Tfr_OrgEditUFK::FillBankAndFilial(Int64 BankID, Int64 FilialID) {
    TMUB2StdDM& dm = OrgDM();
    ril::TNDataSet* banks = dm.cds_Bank_;
    if (BankID > 0 && banks && banks->Active() && !banks->Lookup("ID", rtl::Variant(BankID), "ID").IsNull()) {
        const auto bankText = [&](const char* Field) {
            return rtl::VarToStr(banks->Lookup("ID", rtl::Variant(BankID), Field));
        };
        if (cmb_BIC->Field()) SetFieldText(FFldBIC, bankText("BIC"));
        if (edt_BankName->Field()) SetFieldText(FFldBankName, bankText("DESCRIPTION"));
        if (edt_CorAccount->Field()) SetFieldText(FFldCorAccount, bankText("CORACCOUNT"));
        CalcBankName();
    }
    ril::TNDataSet* filials = dm.cds_Filial_;
    if (cmb_Filial->Field() && FilialID > 0 && filials && filials->Active()) {
        if (!filials->Lookup("ID", rtl::Variant(FilialID), "ID").IsNull())
            SetFieldText(FFldFilialCode,
                         rtl::VarToStr(filials->Lookup("ID", rtl::Variant(FilialID), "CODE")));
    }
}

}  // namespace mub2
