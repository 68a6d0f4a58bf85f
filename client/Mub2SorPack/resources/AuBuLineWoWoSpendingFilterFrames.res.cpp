// The component resources of the spending filter frames: Tfr_AuBuLineWoWoSpendingAndKvrFilter, its
// descendant Tfr_AuBuLineWoWoSpendingFilter (the KVR row) and that one's descendant
// Tfr_AuBuLineWoWoSpendingOnlyCodeFilter (industry and grant codes keyed by their codes).
#include "Mub2SorPack/frames/AuBuLineWoWoSpendingOnlyCodeFilterFrame.h"
#include "Mub2SorPack/resources/FilterFrameRows.h"
#include "vcl/Builder.h"

namespace mub2 {

namespace {

// Builds the controls of three filter frames that extend one another. Each resource function first
// runs its ancestor's function and then adds to or alters what that created, so a later level can
// rely on the edits of an earlier one being there. The first level lays out four rows from a
// table, the second adds the KVR row beneath them, and the last switches two existing edits from
// identifiers to codes without creating anything. This one layout serves the rows of both levels
// that create them, which keeps their columns in line.
const res::TFilterRowLayout cLayout = {136, 260};

}  // namespace

void Tfr_AuBuLineWoWoSpendingAndKvrFilter_Resource(Tfr_AuBuLineWoWoSpendingAndKvrFilter& Self) {
    using namespace vcl;
    using TFrame = Tfr_AuBuLineWoWoSpendingAndKvrFilter;
    TCustomFilterFrame_Resource(Self);
    TBuilder b(Self);
    Self.SetWidth(430);
    Self.SetHeight(104);
    Self.Bevel->SetVisible(false);

    // clang-format off
    const res::TFilterRowDef rows[] = {
        {"lbl_KESR", &Self.lbl_KESR, "КОСГУ:", "cmb_KESR", &Self.cmb_KESR, "KES", "CODE", "CODE", "", "chk_KESR",
         &Self.chk_KESR},
        {"lbl_IndustryCode", &Self.lbl_IndustryCode, "Отраслевой код:", "cmb_IndustryCode", &Self.cmb_IndustryCode,
         "INDUSTRYCODE", "ID", "CODE", "", "chk_IndustryCode", &Self.chk_IndustryCode},
        {"lbl_Fsr", &Self.lbl_Fsr, "КВФО:", "cmb_FSR", &Self.cmb_FSR, "FINSOURCE", "ID", "ID", "MULTISELECT=1",
         "chk_FSR", &Self.chk_FSR},
        {"lbl_GrantInvestment", &Self.lbl_GrantInvestment, "Субсидии и инвестиции:", "cmb_GrantInvestment",
         &Self.cmb_GrantInvestment, "GRANTINVESTMENT", "ID", "CODE", "", "chk_GrantInvestment",
         &Self.chk_GrantInvestment},
    };
    // clang-format on
    Integer top = 4;
    // Starts at 0 and is not advanced by the loop itself; FilterRow is handed the variable for
    // each row.
    Integer tabOrder = 0;
    for (const res::TFilterRowDef& r : rows) {
        res::FilterRow(b, Self, r, cLayout, top, tabOrder);
        // One row is 24 high, so the four rows start at 4, 28, 52 and 76, and the next free
        // position is 100.
        top += 24;
    }
    // This row is keyed by CODE, so a typed code can serve as its value. The other three are keyed
    // by ID and keep the setting FilterRow leaves them with.
    Self.cmb_KESR->SetRefOnly(false);
    Self.cmb_KESR->OnChange = Method(&Self, &TFrame::FieldChanged);
    Self.cmb_FSR->OnChange = Method(&Self, &TFrame::FieldChanged);
    Self.cmb_FSR->OnKeyPress = Method(&Self, &TFrame::cmb_FSRKeyPress);
}

void Tfr_AuBuLineWoWoSpendingFilter_Resource(Tfr_AuBuLineWoWoSpendingFilter& Self) {
    using TBase = Tfr_AuBuLineWoWoSpendingAndKvrFilter;
    Tfr_AuBuLineWoWoSpendingAndKvrFilter_Resource(Self);
    vcl::TBuilder b(Self);
    Self.SetHeight(128);
    // Continues after the four inherited rows: an edit and a check box in each make 4 * 2 = 8
    // positions, 0 to 7.
    Integer tabOrder = 8;
    // The row's top, 100, is the inherited 4 + 4 * 24, and the height grows by the same 24, from
    // 104 to 128. Changing the number of base rows means changing 100, 128 and the starting tab
    // order together.
    sor::TReferenceEdit& kvr = res::FilterRow(b, Self,
                                              {"lbl_KVR", &Self.lbl_KVR, "КВР:", "cmb_KVR", &Self.cmb_KVR,
                                               "KVR", "CODE", "CODE", "", "chk_KVR", &Self.chk_KVR},
                                              cLayout, 100, tabOrder);
    kvr.SetRefOnly(false);
    // The upcast gives Method an object pointer of the class named in the member pointer; the
    // handler still runs on this same frame.
    kvr.OnChange = vcl::Method(static_cast<TBase*>(&Self), &TBase::FieldChanged);
}

void Tfr_AuBuLineWoWoSpendingOnlyCodeFilter_Resource(Tfr_AuBuLineWoWoSpendingOnlyCodeFilter& Self) {
    Tfr_AuBuLineWoWoSpendingFilter_Resource(Self);
    for (sor::TReferenceEdit* edit : {Self.cmb_IndustryCode, Self.cmb_GrantInvestment}) {
        // The base table keys both edits by ID and shows CODE. With CODE as the key too, the typed
        // text is itself a key value, which is why the next call can lift the pick-only
        // restriction.
        edit->SetKeyFieldName("CODE");
        edit->SetRefOnly(false);
    }
}

}  // namespace mub2
