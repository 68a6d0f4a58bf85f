// XML helpers of the control library over the runtime's document model (xml/XMLDoc.h): requests
// built in a document of their own, values stored under a name, and copies of elements into
// other documents.
#pragma once

#include "xml/XMLDoc.h"

namespace qv {

using rtl::Integer;
using rtl::String;

// A new document whose document element is a new element named TagName; answers that element
// (it keeps its document alive). This is how a request is built, so that the XML layer escapes
// every value put into it.
xml::TXMLElement CreateElement(const String& TagName);

// Where SetXMLValue stores a value.
inline constexpr Integer xstAttribute = 0;  // the attribute Name of the element
inline constexpr Integer xstText = 1;       // a child element Name holding the value as its text
inline constexpr Integer xstCData = 2;      // a child element Name holding the value as one CDATA section

// Stores Value under Name in Element as StoreType says. An attribute already there keeps its
// place; for the child kinds the first child element named Name, when there is one, gets the value
// in place of all it held, otherwise a new child element is appended. An empty value gives an empty
// attribute, an empty child element (xstText) or a child element holding one empty CDATA section
// (xstCData). A CDATA value may hold anything, XML text and "]]>" included: it reads back as it
// was (the element's Text()). Another StoreType raises xml::EXMLError.
//
// Example: SetXMLValue(<PROFILES NAME="x"/>, "PARAM_VALUE", "<PROFILES/>", xstCData) gives
//   <PROFILES NAME="x"><PARAM_VALUE><![CDATA[<PROFILES/>]]></PARAM_VALUE></PROFILES>
void SetXMLValue(const xml::TXMLElement& Element, const String& Name, const String& Value, Integer StoreType);

// Makes a deep copy of Source (its attributes in their order and all its descendants) named
// NewName and puts it in Doc as its document element, in place of the one Doc had (which is left
// detached); answers the copy. Source may belong to any document, Doc included, and is not changed.
xml::TXMLElement CloneXMLNodeToXMLDoc(const xml::TXMLElement& Source, const xml::TXMLDocument& Doc,
                                      const String& NewName);

}  // namespace qv
