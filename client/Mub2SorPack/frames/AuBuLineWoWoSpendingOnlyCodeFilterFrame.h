// AuBuLineWoWoSpendingOnlyCodeFilterFrame: Tfr_AuBuLineWoWoSpendingOnlyCodeFilter, the spending
// filter whose industry-code and grant-and-investment edits take codes (their key field is CODE and
// codes may be typed): its parameter text carries their codes instead of their identifiers.
//
// GetFilterParams: the inherited text, read back; the entries INDUSTRYCODE_ID_LIST and
// GRANTINVESTMENT_ID_LIST are removed, each remembering "-" when its value began with it (an
// excluded entry with values); then INDUSTRYCODE_CODE_LIST and GRANTINVESTMENT_CODE_LIST are appended
// in every case: the remembered "-" and the edit's text as normalised filter values. The codes are
// group codes of the edit's code type: every one is validated as such (ValidateGroupCodeException),
// and none may begin with "-" or "!", which the parameter text reserves for the exclusion.
#pragma once

#include "Mub2SorPack/frames/AuBuLineWoWoSpendingFilterFrame.h"

namespace mub2 {

class Tfr_AuBuLineWoWoSpendingOnlyCodeFilter : public Tfr_AuBuLineWoWoSpendingFilter {
public:
    explicit Tfr_AuBuLineWoWoSpendingOnlyCodeFilter(vcl::TComponent* AOwner)
        : Tfr_AuBuLineWoWoSpendingFilter(AOwner) {}

    String GetFilterParams(rtl::TStrings* aList = nullptr) override;

protected:
    void ReadResource() override;
};

void Tfr_AuBuLineWoWoSpendingOnlyCodeFilter_Resource(Tfr_AuBuLineWoWoSpendingOnlyCodeFilter& Self);

}  // namespace mub2
