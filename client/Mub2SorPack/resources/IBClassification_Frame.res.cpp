// The component resources of the classification frames: TIBClassificationFrame (no components),
// TIBPayIncClassificationFrame (the income codes) and TIBRecExpClassificationFrame (the expense
// codes in two rows).
#include "Mub2SorPack/frames/IBClassification_Frame.h"

#include <vector>

#include "vcl/Builder.h"
#include "vcl/StdCtrls.h"

namespace mub2 {

namespace {

struct TColumnDef {
    const char* Field;  // KFSR_CODE: the label lbl_KFSR_CODE over the edit ref_KFSR_CODE
    rtl::Integer Width;
};

// Rows of label-over-edit columns, left to right, first row first (also the tab order).
void ClassificationRows(TIBClassificationFrame& Self, const std::vector<std::vector<TColumnDef>>& Rows) {
    vcl::TBuilder b(Self);
    rtl::Integer tabOrder = 0;
    rtl::Integer top = 0;
    for (const std::vector<TColumnDef>& row : Rows) {
        rtl::Integer left = 0;
        for (const TColumnDef& column : row) {
            const String label = String("lbl_") + column.Field;
            b.Create<vcl::TLabel>(&Self, &Self, label, [&](vcl::TLabel& c) {
                c.SetBounds(left, top, column.Width, 13);
                c.SetCaption(label);
            });
            b.Create<sor::TReferenceEdit>(&Self, &Self, String("ref_") + column.Field,
                                          [&](sor::TReferenceEdit& c) {
                                              c.SetBounds(left, top + 15, column.Width, 21);
                                              c.SetTabOrder(tabOrder++);
                                              c.SetKeyFieldName("ID");
                                              c.SetResultFieldName("CAPTION");
                                          });
            left += column.Width + 4;
        }
        top += 45;
    }
}

}  // namespace

void TIBClassificationFrame_Resource(TIBClassificationFrame& Self) {
    Self.SetBounds(0, 0, 321, 79);
}

void TIBPayIncClassificationFrame_Resource(TIBPayIncClassificationFrame& Self) {
    TIBClassificationFrame_Resource(Self);
    Self.SetBounds(0, 0, 584, 56);
    ClassificationRows(Self,
                       {{{"KADMD_CODE", 120}, {"KD_CODE", 192}, {"KESD_CODE", 120}, {"KDD_CODE", 120}}});
}

void TIBRecExpClassificationFrame_Resource(TIBRecExpClassificationFrame& Self) {
    TIBClassificationFrame_Resource(Self);
    Self.SetBounds(0, 0, 629, 101);
    ClassificationRows(
        Self,
        {{{"KFSR_CODE", 120}, {"KCSR_CODE", 120}, {"KVR_CODE", 120}, {"KESR_CODE", 120}, {"KADMR_CODE", 120}},
         {{"KDF_CODE", 120}, {"KDE_CODE", 120}, {"KDR_CODE", 120}}});
}

}  // namespace mub2
