// The component resource of Tfr_ExpBudgetCodesFilter.
#include "Mub2SorPack/frames/BudgetCodesFilterFrame.h"

#include "Mub2SorPack/resources/FilterFrameRows.h"
#include "vcl/Builder.h"

namespace mub2 {

// Lays out ten budget code filters, one under another, from a table, and puts a button driven by
// an action below them. The common filter frame's resource runs first, because the bevel hidden
// here comes from it. One running top and one running tab order pass through the rows and on to
// the button, so a row added to the table moves the button down by itself. The row loop also fills
// the frame's edit pointers, so handlers for single edits are bound after it.
void Tfr_ExpBudgetCodesFilter_Resource(Tfr_ExpBudgetCodesFilter& Self) {
    using namespace vcl;
    TCustomFilterFrame_Resource(Self);
    TBuilder b(Self);
    Self.SetWidth(440);
    Self.SetHeight(137);
    // The minimum equals the initial height, so the frame can grow but not shrink below its
    // designed size; change both numbers together.
    Self.Constraints().SetMinHeight(137);
    Self.Bevel->SetVisible(false);

    // clang-format off
    const res::TFilterRowDef rows[] = {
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
    for (const res::TFilterRowDef& r : rows) {
        // Eight rows of the table are keyed by CODE and become typeable; FINSOURCE and
        // MUBPURPOSEFULGRANT are keyed by ID and do not. The key column of the table alone decides
        // this, so a new row needs no code here.
        sor::TReferenceEdit& edit = res::FilterRow(b, Self, r, {96, 300}, top, tabOrder);
        // Typed codes are taken; the identifiers only by a pick.
        if (String(r.KeyField) == "CODE") edit.SetRefOnly(false);
        // After ten rows top is 4 + 10 * 24 = 244, which the button below uses as its own top.
        top += 24;
    }
    Self.cmb_FSR->OnKeyPress = Method(&Self, &Tfr_ExpBudgetCodesFilter::cmb_FSRKeyPress);

    b.Create<TActionList>(&Self, nullptr, "ActionList", &Self.ActionList);
    // The list must be created first: its pointer, stored in Self.ActionList by the call above, is
    // read here as an argument.
    b.Create<TAction>(&Self, Self.ActionList, "actBudgetRef", &Self.actBudgetRef, [&](TAction& c) {
        c.SetCaption("Бюджет");
        c.OnExecute = Method(&Self, &Tfr_ExpBudgetCodesFilter::actBudgetRefExecute);
    });
    b.Create<TButton>(&Self, &Self, "btnBudgetRef", &Self.btnBudgetRef, [&](TButton& c) {
        c.SetBounds(4, top, 75, 25);
        // Takes the position that follows those used by the rows.
        c.SetTabOrder(tabOrder++);
        // The button gets no caption or click handler of its own; both come from the linked
        // action, which therefore has to exist already.
        c.SetAction(Self.actBudgetRef);
    });
}

}  // namespace mub2
