// The component resource of Tfr_OrgEdit.
#include "sorpack/OrgEdit.h"
#include "vcl/Builder.h"

namespace sor {

namespace {

// Where an edit stands: left, top and width (edits are 21 pixels high).
struct TBounds {
    Integer Left;
    Integer Top;
    Integer Width;
};

}  // namespace

// Builds the frame's children by code, in an order that matters: each Create fills the member
// whose address it gets, and later lines go through those members, so a control has to be created
// before its extra settings or handlers are assigned.
void Tfr_OrgEdit_Resource(Tfr_OrgEdit& Self) {
    using namespace vcl;
    TBuilder b(Self);
    Self.SetBounds(0, 0, 777, 150);

    b.Create<TActionList>(&Self, nullptr, "alOrgEdit", &Self.alOrgEdit);
    // The action is created under alOrgEdit, whose pointer is read here, so the list has to exist
    // first.
    b.Create<TAction>(&Self, Self.alOrgEdit, "actClearOrg", &Self.actClearOrg, [&](TAction& c) {
        c.SetCaption("Очистить");
        c.SetHint("Очистить реквизиты организации");
        c.OnExecute = Method(&Self, &Tfr_OrgEdit::actClearOrgExecute);
    });

    const auto label = [&](const char* Name, TLabel** Field, const char* Caption, Integer Left, Integer Top) {
        b.Create<TLabel>(&Self, &Self, Name, Field, [&](TLabel& c) {
            c.SetCaption(Caption);
            c.SetLeft(Left);
            c.SetTop(Top);
        });
    };
    // Key and result field decide what a picked row yields: cmb_TaxCode on ORG takes ID as its
    // value and TAXCODE as its text.
    const auto reference = [&](const char* Name, TExDBReferenceEdit** Field, const char* RefName,
                               const char* KeyField, const char* ResultField, TBounds Bounds) {
        b.Create<TExDBReferenceEdit>(&Self, &Self, Name, Field, [&](TExDBReferenceEdit& c) {
            c.SetBounds(Bounds.Left, Bounds.Top, Bounds.Width, 21);
            c.SetRefName(RefName);
            c.SetKeyFieldName(KeyField);
            c.SetResultFieldName(ResultField);
            // RefOnly starts as true, so typed text is taken only because it is switched off here.
            c.SetRefOnly(false);
            c.SetTabStop(true);
            c.SetColor(clWindow);
        });
    };
    const auto edit = [&](const char* Name, qv::TQvDBEdit** Field, TBounds Bounds) {
        b.Create<qv::TQvDBEdit>(&Self, &Self, Name, Field, [&](qv::TQvDBEdit& c) {
            c.SetBounds(Bounds.Left, Bounds.Top, Bounds.Width, 21);
            c.SetColor(clWindow);
        });
    };

    // Rows are 26 pixels apart: edits stand at tops 4, 30, 56, 82 and 108, their labels 4 lower.
    // The last edit ends at 108 + 21 = 129, within the frame's height of 150.
    label("lblTaxCode", &Self.lblTaxCode, "ИНН:", 4, 8);
    reference("cmb_TaxCode", &Self.cmb_TaxCode, "ORG", "ID", "TAXCODE", {60, 4, 113});
    label("lblKPP", &Self.lblKPP, "КПП:", 196, 8);
    edit("edt_KPP", &Self.edt_KPP, {232, 4, 100});
    Self.edt_KPP->SetMaxLength(9);
    Self.edt_KPP->OnEnter = Method(&Self, &Tfr_OrgEdit::edt_KPPEnter);
    Self.edt_KPP->OnExit = Method(&Self, &Tfr_OrgEdit::edt_KPPExit);
    label("lblName", &Self.lblName, "Наименование:", 4, 34);
    // The widest edit ends at 100 + 673 = 773, 4 pixels short of the frame's width of 777.
    reference("cmb_Name", &Self.cmb_Name, "ORG", "ID", "DESCRIPTION", {100, 30, 673});
    label("lblAccount", &Self.lblAccount, "Счет:", 4, 60);
    reference("cmb_Account", &Self.cmb_Account, "ORGACCOUNT", "ID", "ACCOUNT_NUMBER", {60, 56, 200});
    label("lblBIC", &Self.lblBIC, "БИК:", 290, 60);
    // BIC is both key and result, so value and text start from the same row field; OnRefToEdit may
    // still change the text.
    reference("cmb_BIC", &Self.cmb_BIC, "BANK", "BIC", "BIC", {326, 56, 90});
    label("lblCorAccount", &Self.lblCorAccount, "Корр. счет:", 430, 60);
    edit("edt_CorAccount", &Self.edt_CorAccount, {500, 56, 160});
    label("lblBankName", &Self.lblBankName, "Банк:", 4, 86);
    edit("edt_BankName", &Self.edt_BankName, {60, 82, 600});
    Self.cmb_TaxCode->OnRefToEdit = Method(&Self, &Tfr_OrgEdit::cmb_TaxCodeRefToEdit);
    Self.cmb_BIC->OnRefToEdit = Method(&Self, &Tfr_OrgEdit::cmb_BICRefToEdit);
    label("lblFilial", &Self.lblFilial, "Филиал:", 4, 112);
    reference("cmb_Filial", &Self.cmb_Filial, "FILIAL", "CODE", "NAME", {60, 108, 300});
}

}  // namespace sor
