// The component resource of Tfr_ExpBudgetCodesFilter.
#include "Mub2SorPack/frames/BudgetCodesFilterFrame.h"

#include "vcl/Builder.h"

namespace mub2 {

void Tfr_ExpBudgetCodesFilter_Resource(Tfr_ExpBudgetCodesFilter& Self) {
    using namespace vcl;
    TCustomFilterFrame_Resource(Self);
    TBuilder b(Self);
    Self.SetWidth(440);
    Self.SetHeight(137);
    Self.Constraints().SetMinHeight(137);
    Self.Bevel->SetVisible(false);

    struct TRowDef {
        const char* Label;
        TLabel** LabelField;
        const char* Caption;
        const char* Edit;
        sor::TReferenceEdit** EditField;
        const char* RefName;
        const char* KeyField;
        const char* ResultField;
        const char* RefParams;
        const char* Box;
        TCheckBox** BoxField;
    };
    // clang-format off
    const TRowDef rows[] = {
        {"QvLabel1", &Self.QvLabel1, "КФСР:", "cmb_KFSR", &Self.cmb_KFSR, "KFSR", "CODE", "CODE", "", "chk_KFSR",
         &Self.chk_KFSR},
        {"QvLabel8", &Self.QvLabel8, "КЦСР:", "cmb_KCSR", &Self.cmb_KCSR, "KCSR", "CODE", "CODE", "", "chk_KCSR",
         &Self.chk_KCSR},
        {"QvLabel11", &Self.QvLabel11, "КВР:", "cmb_KVR", &Self.cmb_KVR, "KVR", "CODE", "CODE", "", "chk_KVR",
         &Self.chk_KVR},
        {"QvLabel12", &Self.QvLabel12, "КОСГУ:", "cmb_KESR", &Self.cmb_KESR, "KESR", "CODE", "CODE", "", "chk_KESR",
         &Self.chk_KESR},
        {"QvLabel9", &Self.QvLabel9, "КВСР:", "cmb_KADMR", &Self.cmb_KADMR, "KADMR", "CODE", "CODE", "",
         "chk_KADMR", &Self.chk_KADMR},
        {"QvLabel10", &Self.QvLabel10, "Доп. ФК:", "cmb_KDF", &Self.cmb_KDF, "KDF", "CODE", "CODE", "", "chk_KDF",
         &Self.chk_KDF},
        {"QvLabel13", &Self.QvLabel13, "Доп. ЭК:", "cmb_KDE", &Self.cmb_KDE, "KDE", "CODE", "CODE", "", "chk_KDE",
         &Self.chk_KDE},
        {"QvLabel14", &Self.QvLabel14, "Доп. КР:", "cmb_KDR", &Self.cmb_KDR, "KDR", "CODE", "CODE", "", "chk_KDR",
         &Self.chk_KDR},
        {"Label1", &Self.Label1, "КВФО:", "cmb_FSR", &Self.cmb_FSR, "FINSOURCE", "ID", "ID", "MULTISELECT=1",
         "chk_FSR", &Self.chk_FSR},
        {"lbl_PURPOSEFULGRANT", &Self.lbl_PURPOSEFULGRANT, "Код цели:", "cmb_PURPOSEFULGRANT",
         &Self.cmb_PURPOSEFULGRANT, "MUBPURPOSEFULGRANT", "ID", "CODE", "MULTISELECT=1", "chk_PURPOSEFULGRANT",
         &Self.chk_PURPOSEFULGRANT},
    };
    // clang-format on
    Integer top = 4;
    Integer tabOrder = 0;
    for (const TRowDef& r : rows) {
        const bool code = String(r.KeyField) == "CODE";
        b.Create<TLabel>(&Self, &Self, r.Label, r.LabelField, [&](TLabel& c) {
            c.SetBounds(4, top + 3, 90, 13);
            c.SetCaption(r.Caption);
        });
        b.Create<sor::TReferenceEdit>(&Self, &Self, r.Edit, r.EditField, [&](sor::TReferenceEdit& c) {
            c.SetBounds(96, top, 300, 21);
            c.SetTabOrder(tabOrder++);
            c.SetRefName(r.RefName);
            c.SetRefParams(r.RefParams);
            c.SetKeyFieldName(r.KeyField);
            c.SetResultFieldName(r.ResultField);
            // Typed codes are taken; the identifiers only by a pick.
            if (code) c.SetRefOnly(false);
        });
        b.Create<TCheckBox>(&Self, &Self, r.Box, r.BoxField, [&](TCheckBox& c) {
            c.SetBounds(402, top + 2, 17, 17);
            c.SetTabOrder(tabOrder++);
            c.SetHint("Кроме выбранных значений");
            c.SetShowHint(true);
        });
        top += 24;
    }
    Self.cmb_FSR->OnKeyPress = Method(&Self, &Tfr_ExpBudgetCodesFilter::cmb_FSRKeyPress);

    b.Create<TActionList>(&Self, nullptr, "ActionList", &Self.ActionList);
    b.Create<TAction>(&Self, Self.ActionList, "actBudgetRef", &Self.actBudgetRef, [&](TAction& c) {
        c.SetCaption("Бюджет");
        c.OnExecute = Method(&Self, &Tfr_ExpBudgetCodesFilter::actBudgetRefExecute);
    });
    b.Create<TButton>(&Self, &Self, "btnBudgetRef", &Self.btnBudgetRef, [&](TButton& c) {
        c.SetBounds(4, top, 75, 25);
        c.SetTabOrder(tabOrder++);
        c.SetAction(Self.actBudgetRef);
    });
}

}  // namespace mub2
