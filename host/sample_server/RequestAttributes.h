// What the sample server's request handlers read from a request and how they answer: required
// attributes, integer attributes, and an answer element with attributes. A request that lacks an
// attribute or carries a value of the wrong form is answered with a server error that names the
// request and the attribute.
#pragma once

#include <utility>
#include <vector>

#include "rilpack/Utils.h"
#include "rtl/SysUtils.h"
#include "sample_server/EchoText.h"
#include "sample_server/SampleDatabase.h"
#include "xml/XMLDoc.h"

namespace sample {

[[noreturn]] inline void Malformed(const String& Message) {
    throw ESampleServerError(seMalformedRequest, Message);
}

// The attribute's text; a malformed request when it is absent.
inline String RequiredAttr(const xml::TXMLElement& Request, const String& Name) {
    String value;
    if (!Request.TryGetAttribute(Name, value))
        Malformed(rtl::Format("В запросе %s нет атрибута %s", Request.TagName(), Name));
    return value;
}

// The attribute as a decimal integer; a server error naming the request otherwise (an absent
// attribute included).
inline Int64 IdAttribute(const xml::TXMLElement& Request, const String& Name) {
    const String text = ril::GetStrAttr(Request, Name);
    Int64 value = 0;
    const bool decimal = !text.empty() && text.find_first_not_of("-0123456789") == String::npos;
    if (!decimal || !rtl::TryStrToInt64(text, value))
        throw ESampleServerError(seBadParameter, "Атрибут " + Name + " запроса " + Request.TagName() +
                                                     " должен быть целым числом, а не «" + EchoText(text) +
                                                     "»");
    return value;
}

// An answer: the element with the attributes given, in this order.
inline String Answer(const String& Element, const std::vector<std::pair<String, String>>& Attributes) {
    xml::TXMLDocument doc;
    const xml::TXMLElement root = doc.AppendChild(doc.CreateElement(Element));
    for (const auto& [name, value] : Attributes) root.SetAttribute(name, value);
    return doc.XML();
}

}  // namespace sample
