// GroundDoc_Frame: Tfr_GroundDoc, the basis document of a payment (kind, number, date, subject)
// bound to a data source: edt_GroundDocKind (GROUND_DOC_KIND), edt_GroundDocNumber
// (GROUND_DOC_NUMBER), edt_GroundDocDate (GROUND_DOC_DATE, at most 10 characters) and
// edt_GroundDocDesc (GROUND_DOC_DESC, at most 512 characters) on the panels of its resource. The
// panel pnlTopRight with the basis-of-payment flag (cmbBasePaymentFlag: "  ", "основание платежа",
// "документ-основание") is hidden and bound to nothing.
#pragma once

#include "mub_lib_rt/QvDBEdit.h"
#include "mub_lib_rt/QvDBMemo.h"
#include "rilpack/NDBDateEdit.h"
#include "sorpack/Doc_Frame.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"

namespace mub2 {

class Tfr_GroundDoc : public sor::Tfr_Doc {
public:
    explicit Tfr_GroundDoc(vcl::TComponent* AOwner) : sor::Tfr_Doc(AOwner) {}

    vcl::TPanel* pnlMain = nullptr;
    vcl::TLabel* lbl_GroundDocNumber = nullptr;
    qv::TQvDBEdit* edt_GroundDocNumber = nullptr;
    vcl::TLabel* lbl_GroundDocDate = nullptr;
    ril::TNDBDateEdit* edt_GroundDocDate = nullptr;
    vcl::TLabel* lbl_GroundDocDesc = nullptr;
    qv::TQvDBMemo* edt_GroundDocDesc = nullptr;
    qv::TQvPanel* pnlTop = nullptr;
    vcl::TPanel* pnlTopLeft = nullptr;
    vcl::TLabel* lbl_GroundDocKind = nullptr;
    qv::TQvDBEdit* edt_GroundDocKind = nullptr;
    vcl::TPanel* pnlTopRight = nullptr;
    vcl::TLabel* lblBasePaymentFlag = nullptr;
    vcl::TComboBox* cmbBasePaymentFlag = nullptr;

    // Binds the frame to the client object (Tfr_Doc::Init), then the kind, number, date and subject
    // edits, in this order, to the data source.
    void Init(const hostapi::IClientObjectPtr& AObj, vcl::TDataSource* DataSource);
    using sor::Tfr_Doc::Init;

protected:
    void ReadResource() override;
};

void Tfr_GroundDoc_Resource(Tfr_GroundDoc& Self);

}  // namespace mub2
