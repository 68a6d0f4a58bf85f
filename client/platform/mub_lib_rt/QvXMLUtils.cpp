/*
 * Builds, fills and copies XML elements through the document model. The element parameters are
 * handles: a const reference still lets the node behind it be changed.
 */
#include "mub_lib_rt/QvXMLUtils.h"

#include "rtl/SysUtils.h"

namespace qv {

xml::TXMLElement CreateElement(const String& TagName) {
    const xml::TXMLDocument doc;
    return doc.AppendChild(doc.CreateElement(TagName));
}

void SetXMLValue(const xml::TXMLElement& Element, const String& Name, const String& Value,
                 Integer StoreType) {
    switch (StoreType) {
        case xstAttribute:
            Element.SetAttribute(Name, Value);
            return;
        case xstText:
        case xstCData: {
            xml::TXMLElement child = Element.FirstChildElement(Name);
            if (!child) child = Element.AppendElement(Name);
            if (StoreType == xstText) {
                child.SetText(Value);
            } else {
                // Empties the child first; the CDATA section would otherwise be appended after its
                // earlier content.
                child.SetText({});
                child.AppendChild(Element.OwnerDocument().CreateCDATASection(Value));
            }
            return;
        }
        default:
            throw xml::EXMLError(rtl::Format("Unknown XML store type %d", StoreType));
    }
}

xml::TXMLElement CloneXMLNodeToXMLDoc(const xml::TXMLElement& Source, const xml::TXMLDocument& Doc,
                                      const String& NewName) {
    // The copy starts as a new element because it needs another name, so attributes and children
    // are carried over one by one.
    const xml::TXMLElement copy = Doc.CreateElement(NewName);
    for (const xml::TXMLAttribute& a : Source.Attributes()) copy.SetAttribute(a.Name, a.Value);
    for (const xml::TXMLNode& child : Source.ChildNodes()) copy.AppendChild(Doc.ImportNode(child));
    // Replacing the document element comes last, so a Source that is Doc's current one is read in
    // full before it is detached.
    Doc.SetDocumentElement(copy);
    return copy;
}

}  // namespace qv
