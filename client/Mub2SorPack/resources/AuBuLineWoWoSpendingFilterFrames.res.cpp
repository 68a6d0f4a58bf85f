// The component resources of the spending filter frames: Tfr_AuBuLineWoWoSpendingAndKvrFilter, its
// descendant Tfr_AuBuLineWoWoSpendingFilter (the KVR row) and that one's descendant
// Tfr_AuBuLineWoWoSpendingOnlyCodeFilter (industry and grant codes keyed by their codes).
#include "Mub2SorPack/frames/AuBuLineWoWoSpendingOnlyCodeFilterFrame.h"
#include "vcl/Builder.h"

namespace mub2 {

namespace {

struct TSpendingRow {
    const char* Label;
    vcl::TLabel** LabelField;
    const char* Caption;
    const char* Edit;
    sor::TReferenceEdit** EditField;
    const char* RefName;
    const char* KeyField;
    const char* ResultField;
    const char* Box;
    vcl::TCheckBox** BoxField;
};

// A row at Top; the edit's other settings are the caller's.
sor::TReferenceEdit& SpendingRow(vcl::TBuilder& b, vcl::TComponent& Self, const TSpendingRow& r,
                                 rtl::Integer Top) {
    using namespace vcl;
    auto* parent = dynamic_cast<TWinControl*>(&Self);
    b.Create<TLabel>(&Self, parent, r.Label, r.LabelField, [&](TLabel& c) {
        c.SetBounds(4, Top + 3, 130, 13);
        c.SetCaption(r.Caption);
    });
    sor::TReferenceEdit& edit =
        b.Create<sor::TReferenceEdit>(&Self, parent, r.Edit, r.EditField, [&](sor::TReferenceEdit& c) {
            c.SetBounds(136, Top, 260, 21);
            c.SetRefName(r.RefName);
            c.SetKeyFieldName(r.KeyField);
            c.SetResultFieldName(r.ResultField);
        });
    b.Create<TCheckBox>(&Self, parent, r.Box, r.BoxField, [&](TCheckBox& c) {
        c.SetBounds(402, Top + 2, 17, 17);
        c.SetHint("Кроме выбранных значений");
        c.SetShowHint(true);
    });
    return edit;
}

}  // namespace

void Tfr_AuBuLineWoWoSpendingAndKvrFilter_Resource(Tfr_AuBuLineWoWoSpendingAndKvrFilter& Self) {
    using namespace vcl;
    using TFrame = Tfr_AuBuLineWoWoSpendingAndKvrFilter;
    TCustomFilterFrame_Resource(Self);
    TBuilder b(Self);
    Self.SetWidth(430);
    Self.SetHeight(104);
    Self.Bevel->SetVisible(false);

    sor::TReferenceEdit& kesr = SpendingRow(b, Self,
                                            {"lbl_KESR", &Self.lbl_KESR, "КОСГУ:", "cmb_KESR", &Self.cmb_KESR,
                                             "KES", "CODE", "CODE", "chk_KESR", &Self.chk_KESR},
                                            4);
    kesr.SetRefOnly(false);
    kesr.OnChange = Method(&Self, &TFrame::FieldChanged);
    SpendingRow(
        b, Self,
        {"lbl_IndustryCode", &Self.lbl_IndustryCode, "Отраслевой код:", "cmb_IndustryCode",
         &Self.cmb_IndustryCode, "INDUSTRYCODE", "ID", "CODE", "chk_IndustryCode", &Self.chk_IndustryCode},
        28);
    sor::TReferenceEdit& fsr = SpendingRow(b, Self,
                                           {"lbl_Fsr", &Self.lbl_Fsr, "КВФО:", "cmb_FSR", &Self.cmb_FSR,
                                            "FINSOURCE", "ID", "ID", "chk_FSR", &Self.chk_FSR},
                                           52);
    fsr.SetRefParams("MULTISELECT=1");
    fsr.OnChange = Method(&Self, &TFrame::FieldChanged);
    fsr.OnKeyPress = Method(&Self, &TFrame::cmb_FSRKeyPress);
    SpendingRow(b, Self,
                {"lbl_GrantInvestment", &Self.lbl_GrantInvestment,
                 "Субсидии и инвестиции:", "cmb_GrantInvestment", &Self.cmb_GrantInvestment,
                 "GRANTINVESTMENT", "ID", "CODE", "chk_GrantInvestment", &Self.chk_GrantInvestment},
                76);
}

void Tfr_AuBuLineWoWoSpendingFilter_Resource(Tfr_AuBuLineWoWoSpendingFilter& Self) {
    using namespace vcl;
    Tfr_AuBuLineWoWoSpendingAndKvrFilter_Resource(Self);
    TBuilder b(Self);
    Self.SetHeight(128);
    sor::TReferenceEdit& kvr = SpendingRow(b, Self,
                                           {"lbl_KVR", &Self.lbl_KVR, "КВР:", "cmb_KVR", &Self.cmb_KVR, "KVR",
                                            "CODE", "CODE", "chk_KVR", &Self.chk_KVR},
                                           100);
    kvr.SetRefOnly(false);
    kvr.OnChange = Method(static_cast<Tfr_AuBuLineWoWoSpendingAndKvrFilter*>(&Self),
                          &Tfr_AuBuLineWoWoSpendingAndKvrFilter::FieldChanged);
}

void Tfr_AuBuLineWoWoSpendingOnlyCodeFilter_Resource(Tfr_AuBuLineWoWoSpendingOnlyCodeFilter& Self) {
    Tfr_AuBuLineWoWoSpendingFilter_Resource(Self);
    for (sor::TReferenceEdit* edit : {Self.cmb_IndustryCode, Self.cmb_GrantInvestment}) {
        edit->SetKeyFieldName("CODE");
        edit->SetRefOnly(false);
    }
}

}  // namespace mub2
