// The component resource of TStdDocListWithEstForm.
#include "Mub2SorPack/budget_editor/StdDocListWithEst_Form.h"

#include "vcl/Builder.h"

namespace mub2 {

// Extends the document list form with an estimate filter. The inherited resource must run first:
// the three controls are placed on pnl_Filter, which this function does not create.
void TStdDocListWithEstForm_Resource(TStdDocListWithEstForm& Self) {
    sor::TStdDocListForm_Resource(Self);
    vcl::TBuilder b(Self);
    // Set after the inherited resource, so it replaces a caption given there.
    Self.SetCaption("StdDocListWithEstForm");
    b.Create<vcl::TLabel>(&Self, Self.pnl_Filter, "lblEstimate", &Self.lblEstimate, [](vcl::TLabel& c) {
        c.SetBounds(144, 49, 90, 16);
        c.SetCaption("Бланк расходов:");
    });
    b.Create<vcl::TCheckBox>(&Self, Self.pnl_Filter, "cbShowChildEstimate", &Self.cbShowChildEstimate,
                             [](vcl::TCheckBox& c) {
                                 c.SetBounds(200, 49, 130, 17);
                                 c.SetCaption("подведомственные");
                                 // The part before the bar is the short pop-up hint and the part
                                 // after it the long one.
                                 c.SetHint(
                                     "Показывать подведомственные|Показывать документы по подведомственным "
                                     "бланков расходовам");
                                 // Checked from the start, so the documents of subordinate
                                 // estimates are included until the user clears it.
                                 c.SetChecked(true);
                             });
    b.Create<sor::TReferenceEdit>(&Self, Self.pnl_Filter, "cmb_Estimate", &Self.cmb_Estimate,
                                  [](sor::TReferenceEdit& c) {
                                      c.SetBounds(144, 68, 209, 24);
                                      c.SetRefName("ESTIMATE");
                                      c.SetRefParams("ESTIMATES");
                                      // The editor identifies the chosen row by ID and takes
                                      // CAPTION as its result.
                                      c.SetKeyFieldName("ID");
                                      c.SetResultFieldName("CAPTION");
                                  });
}

}  // namespace mub2
