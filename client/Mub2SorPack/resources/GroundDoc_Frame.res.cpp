// The component resource of Tfr_GroundDoc.
#include "Mub2SorPack/frames/GroundDoc_Frame.h"

#include "vcl/Builder.h"

namespace mub2 {

// Builds the frame from the outside in. Create fills the field it is given, and later calls read
// that field as the parent, so pnlMain must come before pnlTop, and pnlTop before its two halves.
// The data-aware edits get only a field name here, which has to match the data set they are bound
// to; no data source is set.
void Tfr_GroundDoc_Resource(Tfr_GroundDoc& Self) {
    using namespace vcl;
    TBuilder b(Self);
    // The fixed offsets below are worked out against this 480 by 140 size.
    Self.SetBounds(0, 0, 480, 140);
    b.Create<TPanel>(&Self, &Self, "pnlMain", &Self.pnlMain, [](TPanel& c) {
        c.SetAlign(alClient);
        c.SetBevelInner(bvRaised);
        c.SetBevelOuter(bvLowered);
    });
    // This strip is 26 high, and the controls placed straight on pnlMain start at 30, so a taller
    // strip would run into the number and date row.
    b.Create<qv::TQvPanel>(&Self, Self.pnlMain, "pnlTop", &Self.pnlTop, [](qv::TQvPanel& c) {
        c.SetAlign(alTop);
        c.SetHeight(26);
    });
    // Takes whatever pnlTopRight leaves. While that panel is hidden this one fills the strip; once
    // it is shown, about 250 pixels remain, still enough for the kind edit, which ends at 232.
    b.Create<TPanel>(&Self, Self.pnlTop, "pnlTopLeft", &Self.pnlTopLeft,
                     [](TPanel& c) { c.SetAlign(alClient); });
    b.Create<TLabel>(&Self, Self.pnlTopLeft, "lbl_GroundDocKind", &Self.lbl_GroundDocKind, [](TLabel& c) {
        c.SetBounds(8, 6, 24, 13);
        c.SetCaption("Вид:");
    });
    b.Create<qv::TQvDBEdit>(&Self, Self.pnlTopLeft, "edt_GroundDocKind", &Self.edt_GroundDocKind,
                            [](qv::TQvDBEdit& c) {
                                c.SetBounds(72, 2, 160, 21);
                                c.SetDataField("GROUND_DOC_KIND");
                            });
    b.Create<TPanel>(&Self, Self.pnlTop, "pnlTopRight", &Self.pnlTopRight, [](TPanel& c) {
        c.SetAlign(alRight);
        c.SetWidth(230);
        c.SetVisible(false);
    });
    b.Create<TLabel>(&Self, Self.pnlTopRight, "lblBasePaymentFlag", &Self.lblBasePaymentFlag, [](TLabel& c) {
        c.SetBounds(4, 6, 90, 13);
        c.SetCaption("Признак основания платежа:");
    });
    b.Create<TComboBox>(&Self, Self.pnlTopRight, "cmbBasePaymentFlag", &Self.cmbBasePaymentFlag,
                        [](TComboBox& c) {
                            c.SetBounds(100, 2, 126, 21);
                            c.SetStyle(csDropDownList);
                            // A drop-down list accepts no typed text, so this blank item is the
                            // way to choose no flag. Items are numbered as added: 0 blank, 1 and 2
                            // the two flags. Code that goes by the item index depends on this
                            // order.
                            c.Items().Add("  ");
                            c.Items().Add("основание платежа");
                            c.Items().Add("документ-основание");
                        });
    b.Create<TLabel>(&Self, Self.pnlMain, "lbl_GroundDocNumber", &Self.lbl_GroundDocNumber, [](TLabel& c) {
        c.SetBounds(8, 34, 40, 13);
        c.SetCaption("Номер:");
    });
    b.Create<qv::TQvDBEdit>(&Self, Self.pnlMain, "edt_GroundDocNumber", &Self.edt_GroundDocNumber,
                            [](qv::TQvDBEdit& c) {
                                c.SetBounds(72, 30, 200, 21);
                                c.SetTabOrder(0);
                                c.SetDataField("GROUND_DOC_NUMBER");
                            });
    b.Create<TLabel>(&Self, Self.pnlMain, "lbl_GroundDocDate", &Self.lbl_GroundDocDate, [](TLabel& c) {
        c.SetBounds(300, 34, 30, 13);
        c.SetCaption("Дата:");
    });
    b.Create<ril::TNDBDateEdit>(&Self, Self.pnlMain, "edt_GroundDocDate", &Self.edt_GroundDocDate,
                                [](ril::TNDBDateEdit& c) {
                                    c.SetBounds(340, 30, 100, 21);
                                    c.SetTabOrder(1);
                                    c.SetMaxLength(10);
                                    // Holds the edit 40 pixels from the right edge (480 - 440)
                                    // when the frame is widened.
                                    c.SetAnchors({akTop, akRight});
                                    c.SetDataField("GROUND_DOC_DATE");
                                });
    b.Create<TLabel>(&Self, Self.pnlMain, "lbl_GroundDocDesc", &Self.lbl_GroundDocDesc, [](TLabel& c) {
        c.SetBounds(8, 60, 50, 13);
        c.SetCaption("Предмет:");
    });
    b.Create<qv::TQvDBMemo>(&Self, Self.pnlMain, "edt_GroundDocDesc", &Self.edt_GroundDocDesc,
                            [](qv::TQvDBMemo& c) {
                                c.SetBounds(72, 56, 368, 76);
                                c.SetTabOrder(2);
                                c.SetMaxLength(512);
                                c.SetScrollBars(ssBoth);
                                // The memo takes up growth in both directions. It ends at 72 + 368
                                // = 440, in line with the date edit, and at 56 + 76 = 132, eight
                                // above the bottom.
                                c.SetAnchors({akLeft, akTop, akRight, akBottom});
                                c.SetDataField("GROUND_DOC_DESC");
                            });
}

}  // namespace mub2
