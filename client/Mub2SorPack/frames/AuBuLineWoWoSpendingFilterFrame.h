// AuBuLineWoWoSpendingFilterFrame: Tfr_AuBuLineWoWoSpendingFilter, the spending filter with the KVR
// code too: lbl_KVR, cmb_KVR (reference KVR, typed codes taken, FieldChanged at every change),
// chk_KVR; field KVR_CODE (integer, ctCode) after the inherited ones. Init captions lbl_KVR with the
// caption of KVR in AUBU_WO_WO_SPENDING followed by ":", then does the inherited Init.
#pragma once

#include "Mub2SorPack/frames/AuBuLineWoWoSpendingAndKvrFilterFrame.h"

namespace mub2 {

class Tfr_AuBuLineWoWoSpendingFilter : public Tfr_AuBuLineWoWoSpendingAndKvrFilter {
public:
    explicit Tfr_AuBuLineWoWoSpendingFilter(vcl::TComponent* AOwner)
        : Tfr_AuBuLineWoWoSpendingAndKvrFilter(AOwner) {}

    vcl::TLabel* lbl_KVR = nullptr;
    sor::TReferenceEdit* cmb_KVR = nullptr;
    vcl::TCheckBox* chk_KVR = nullptr;

    void Init(const hostapi::IClientObjectPtr& AObj, vcl::TNotifyEvent AOnChanged,
              vcl::TNotifyEvent AOnReference, bool AMultiSelect) override;
    using Tfr_AuBuLineWoWoSpendingAndKvrFilter::Init;

protected:
    void ReadResource() override;
    void AfterConstruction() override;
};

void Tfr_AuBuLineWoWoSpendingFilter_Resource(Tfr_AuBuLineWoWoSpendingFilter& Self);

}  // namespace mub2
