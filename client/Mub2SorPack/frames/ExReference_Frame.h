// ExReference_Frame: TExReferenceFrame, the reference frame of the base package that asks the host
// reference object itself for the values of its current row.
#pragma once

#include "sorpack/ReferenceFrame.h"

namespace mub2 {

class TExReferenceFrame : public sor::TReferenceFrame {
public:
    explicit TExReferenceFrame(vcl::TComponent* AOwner) : sor::TReferenceFrame(AOwner) {}

    // The value the reference gives for the field of its current row (Null when empty). A reference
    // that is none raises rtl::Exception; a failing host call raises hostapi::EHostError.
    rtl::Variant GetRefValue(const hostapi::IReferencePtr& Reference, const rtl::String& FieldName) override;
};

}  // namespace mub2
