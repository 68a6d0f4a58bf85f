// The component resource of TChequeAndCardDataFrame.
#include "Mub2SorPack/frames/ChequeAndCardData_Frame.h"

#include "Mub2SorPack/resources/PersonFrameResource.h"
#include "vcl/DBCtrls.h"

namespace mub2 {

// Builds the cheque-and-card frame on top of the cheque frame it extends.
// Tfr_ChequeData2_Resource, which itself begins with Tfr_ChequeData_Resource, makes the inherited
// controls first; the choice of cash method and the card number are added after them.
void TChequeAndCardDataFrame_Resource(TChequeAndCardDataFrame& Self) {
    using namespace vcl;
    Tfr_ChequeData2_Resource(Self);
    TBuilder b(Self);
    b.Create<TDBRadioGroup>(&Self, &Self, "rgWayToGetCash", &Self.rgWayToGetCash, [&](TDBRadioGroup& c) {
        c.SetBounds(4, 0, 595, 40);
        c.SetAlign(alTop);
        c.SetCaption("Cпособ получения наличных");
        c.SetColumns(2);
        c.Items().Add("чек");
        c.Items().Add("карта");
        // Values pair with Items by position: a stored 0 selects the first item and 1 the second,
        // so both lists must be reordered together.
        c.Values().Add("0");
        c.Values().Add("1");
        c.SetTabOrder(0);
        c.OnChange = Method(&Self, &TChequeAndCardDataFrame::rgWayToGetCashChange);
    });
    // Sits to the right of the trusted person's edit, in the same row: 8 + 356 + 8 = 372.
    res::LabelledControl<sor::TExDBReferenceEdit>(b, Self, "lblCardNumber", &Self.lblCardNumber,
                                                  "Номер карты", "edtCardNumber", &Self.edtCardNumber, 372,
                                                  56, 220, 17, [](sor::TExDBReferenceEdit& c) {
                                                      c.SetRefName("DEBITCARD");
                                                      c.SetKeyFieldName("ID");
                                                      c.SetResultFieldName("CARD_NUMBER");
                                                      c.SetAlterDataField("CARD_NUMBER");
                                                      c.SetMaxLength(20);
                                                  });
}

}  // namespace mub2
