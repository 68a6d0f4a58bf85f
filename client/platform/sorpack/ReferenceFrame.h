// TReferenceFrame: the base of frames that show a row of a host reference. The frame reads the
// values of the reference's current row through GetRefValue; the base reads them from the row's XML
// data (an element whose attributes are the row's fields), descendants may ask otherwise.
#pragma once

#include "hostapi/HostIntf.h"
#include "sorpack/StdFrame.h"

namespace sor {

class TReferenceFrame : public TStdFrame {
public:
    explicit TReferenceFrame(vcl::TComponent* AOwner) : TStdFrame(AOwner) {}

    // The value of the field of the reference's current row: the attribute of that name of the
    // reference's XML data; Null when the data holds no such attribute or no element. A reference that
    // is none raises rtl::Exception; a failing host call raises hostapi::EHostError.
    virtual rtl::Variant GetRefValue(const hostapi::IReferencePtr& Reference, const rtl::String& FieldName);
};

}  // namespace sor
