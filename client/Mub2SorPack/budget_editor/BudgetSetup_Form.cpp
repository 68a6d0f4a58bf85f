/*
 * Keeps the colour of negative amounts in two places, a stored field and the colour box, and moves
 * it between them around the base dialog's own steps. Setting the colour writes both, Apply copies
 * the box to the field, and Restore copies the field to the box. The settings list carries the
 * field's value, and a profile is stored from that list and loaded back through it.
 */
#include "Mub2SorPack/budget_editor/BudgetSetup_Form.h"

#include "rtl/SysUtils.h"

namespace mub2 {

void Tfrm_BudgetSetup::ReadResource() {
    Tfrm_BudgetSetup_Resource(*this);
}

void Tfrm_BudgetSetup::SetNegativeAmtColor(vcl::TColor Value) {
    FNegativeAmtColor = Value;
    // The box may be absent; the field then holds the colour alone, and Apply leaves it as it is.
    if (cbxNegativeAmtColor) cbxNegativeAmtColor->SetSelected(Value);
}

void Tfrm_BudgetSetup::GetFormParams(rtl::TStrings& Params) {
    sor::Tfrm_StdEditorSetup::GetFormParams(Params);
    Params.Add("NegativeAmtColor=" + rtl::IntToStr(FNegativeAmtColor));
    Params.Add(String("GroupMode=") + (GroupMode() ? "True" : "False"));
}

void Tfrm_BudgetSetup::SetFormParams(const rtl::TStrings& Params) {
    sor::Tfrm_StdEditorSetup::SetFormParams(Params);
    SetNegativeAmtColor(rtl::StrToIntDef(Params.Values("NegativeAmtColor"), vcl::clWindowText));
    SetGroupMode(Params.Values("GroupMode") == "True");
}

void Tfrm_BudgetSetup::InternalLoadFromControls(bool Value) {
    sor::Tfrm_StdEditorSetup::InternalLoadFromControls(Value);
    SetNegativeAmtColor(vcl::clWindowText);
}

void Tfrm_BudgetSetup::Apply() {
    // Taken before the base's Apply, so whatever that call sets off already sees the new colour.
    if (cbxNegativeAmtColor) FNegativeAmtColor = cbxNegativeAmtColor->Selected();
    sor::Tfrm_StdEditorSetup::Apply();
}

void Tfrm_BudgetSetup::Restore() {
    sor::Tfrm_StdEditorSetup::Restore();
    if (cbxNegativeAmtColor) cbxNegativeAmtColor->SetSelected(FNegativeAmtColor);
}

void Tfrm_BudgetSetup::RestoreDefaults() {
    sor::Tfrm_StdEditorSetup::RestoreDefaults();
    SetNegativeAmtColor(vcl::clWindowText);
}

void Tfrm_BudgetSetup::FormShow(rtl::TObject* Sender) {
    sor::Tfrm_StdEditorSetup::FormShow(Sender);
    if (PageControl) PageControl->SetWidth(Width() - 25);
}

String Tfrm_BudgetSetup::AppliedSettingsText() {
    // GetFormParams reads the stored colour, not the box, so without Apply first a colour just
    // picked would be missing from the text.
    Apply();
    rtl::TStringList params;
    GetFormParams(params);
    return params.DelimitedText();
}

void Tfrm_BudgetSetup::fr_ProfileSetupactAddExecute(rtl::TObject* Sender) {
    (void)Sender;
    fr_ProfileSetup->Add(AppliedSettingsText());
}

void Tfrm_BudgetSetup::fr_ProfileSetupactSaveExecute(rtl::TObject* Sender) {
    (void)Sender;
    fr_ProfileSetup->Save(AppliedSettingsText());
}

void Tfrm_BudgetSetup::fr_ProfileSetupactApplyExecute(rtl::TObject* Sender) {
    (void)Sender;
    rtl::TStringList params;
    params.SetDelimitedText(fr_ProfileSetup->GetParams());
    SetFormParams(params);
    const auto change = [this] {
        for (sor::TSetupListFrame* page : std::initializer_list<sor::TSetupListFrame*>{
                 fr_GridSetupList, fr_TreeSetupList, fr_GrouppingSetup})
            if (page) page->Change();
    };
    change();
    // The Apply at the end copies the box into the field, so the box must show the loaded colour
    // by then.
    Restore();
    change();
    Apply();
}

}  // namespace mub2
