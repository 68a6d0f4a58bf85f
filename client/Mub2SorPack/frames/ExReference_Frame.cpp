/*
 * Reads a field of the current row straight from the host reference, refusing an absent reference
 * before the call.
 */
#include "Mub2SorPack/frames/ExReference_Frame.h"

namespace mub2 {

rtl::Variant TExReferenceFrame::GetRefValue(const hostapi::IReferencePtr& Reference,
                                            const rtl::String& FieldName) {
    if (!Reference) throw rtl::Exception("Справочник не задан");
    return Reference->GetFieldValue(FieldName);
}

}  // namespace mub2
