/*
 * Looks up one field of a reference's current row by parsing its XML data anew on each call, so no
 * parsed row is kept between calls.
 */
#include "sorpack/ReferenceFrame.h"

#include "xml/XMLDoc.h"

namespace sor {

rtl::Variant TReferenceFrame::GetRefValue(const hostapi::IReferencePtr& Reference,
                                          const rtl::String& FieldName) {
    if (!Reference) throw rtl::Exception("Справочник не задан");
    const rtl::String data = Reference->GetXMLData();
    xml::TXMLDocument doc;
    // Empty or unparsable data counts as having no value, not as an error.
    if (data.empty() || !doc.LoadXML(data)) return rtl::Null();
    rtl::String value;
    if (!doc.DocumentElement().TryGetAttribute(FieldName, value)) return rtl::Null();
    return rtl::Variant(value);
}

}  // namespace sor
