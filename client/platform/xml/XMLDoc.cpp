#include "xml/XMLDoc.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <pugixml.hpp>
#include <vector>

#include "xml/XMLAttributeIndex.h"

namespace xml {

using rtl::String;

// The storage of a document. Its first top-level node is the holder, a hidden element under which
// every detached node lives; the root element, when there is one, follows it.
struct TXMLDocStorage {
    pugi::xml_document Doc;
    pugi::xml_node Holder;
    TXMLParseError LastError;
    TAttributeIndex Attributes;

    TXMLDocStorage() : Holder(Doc.append_child(pugi::node_element)) {
        if (!Holder) throw std::bad_alloc();
    }
};

namespace {

const char* const cNullNode = "XML: узел не задан";
const char* const cNotElement = "Interface not supported";
const char* const cOtherDocument = "XML: узел принадлежит другому документу";
const char* const cOwnDescendant = "XML: узел нельзя вставить в него самого или в его потомка";
const char* const cNotAChild = "XML: узел не является дочерним узлом этого элемента";
const char* const cHasRoot = "XML: документ уже содержит корневой элемент";

// Comments, processing instructions and the declaration are not kept; the document type
// declaration is kept only to be refused; top-level text is kept only to be refused.
const unsigned cParseOptions = pugi::parse_default | pugi::parse_doctype | pugi::parse_fragment;

inline pugi::xml_node N(pugi::xml_node_struct* p) {
    return pugi::xml_node(p);
}

inline void Ensure(bool done) {
    if (!done) throw std::bad_alloc();
}

inline void CheckValue(const String& value) {
    CheckXMLValue(value);
}

// The XML text of a node is pugixml's own output: it escapes every value that needs it and walks
// the tree without recursion. (A serialiser of our own, which can reach the nodes only through
// pugixml's public handles, was a third slower on large answers.)
struct TStringWriter final : pugi::xml_writer {
    explicit TStringWriter(String& out) : Out(out) {}
    void write(const void* data, size_t size) override { Out.append(static_cast<const char*>(data), size); }
    String& Out;
};

String Print(pugi::xml_node n) {
    String out;
    TStringWriter writer(out);
    n.print(writer, "", pugi::format_raw, pugi::encoding_utf8);
    return out;
}

// ---- The indented form ----
//
// Written here rather than by pugixml, whose indentation grows with the depth without end (a deep
// document's indented form grows with the square of its depth). Below cMaxIndentLevel it is
// pugixml's indented form byte for byte, less its final line break: the same escaping as the
// compact form, empty elements as "<E />", and once an element's content has shown text or CDATA,
// what follows in it stays on the same line.

// Lines deeper than this are indented as this level.
constexpr unsigned cMaxIndentLevel = 32;

void AppendIndent(String& out, unsigned level) {
    out.append(2 * std::min(level, cMaxIndentLevel), ' ');
}

// A value escaped as the compact form escapes it: in attribute values &, <, " and every control
// character; in text &, <, > and the control characters other than tab, line feed and carriage
// return. A control character becomes a two-digit character reference.
void AppendEscaped(String& out, const char* s, bool attribute) {
    while (*s) {
        const char* plain = s;
        while (true) {
            const unsigned char c = static_cast<unsigned char>(*s);
            if (c == 0 || c == '&' || c == '<' || (attribute ? c == '"' : c == '>')) break;
            if (c < 32 && (attribute || (c != '\t' && c != '\n' && c != '\r'))) break;
            ++s;
        }
        out.append(plain, static_cast<std::size_t>(s - plain));
        const unsigned char c = static_cast<unsigned char>(*s);
        if (c == 0) break;
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += "&#";
                out += static_cast<char>('0' + c / 10);
                out += static_cast<char>('0' + c % 10);
                out += ';';
        }
        ++s;
    }
}

void AppendCData(String& out, const char* s) {
    // "]]>" would end the section: it is split over two, "]]" in one and ">" in the next.
    do {
        out += "<![CDATA[";
        const char* from = s;
        while (*s && !(s[0] == ']' && s[1] == ']' && s[2] == '>')) ++s;
        if (*s) s += 2;
        out.append(from, static_cast<std::size_t>(s - from));
        out += "]]>";
    } while (*s);
}

void AppendTextNode(String& out, pugi::xml_node n) {
    if (n.type() == pugi::node_cdata)
        AppendCData(out, n.value());
    else
        AppendEscaped(out, n.value(), false);
}

String PrintIndented(pugi::xml_node root) {
    String out;
    // Whether the next tag goes on a new line and is indented: not once text has been written.
    bool newLine = false, indent = true;
    unsigned level = 0;
    pugi::xml_node n = root;
    while (true) {
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) {
            AppendTextNode(out, n);
            newLine = indent = false;
        } else {
            if (newLine) out += '\n';
            if (indent) AppendIndent(out, level);
            out += '<';
            out += n.name();
            for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
                out += ' ';
                out += a.name();
                out += "=\"";
                AppendEscaped(out, a.value(), true);
                out += '"';
            }
            newLine = indent = true;
            if (n.first_child()) {
                out += '>';
                n = n.first_child();
                ++level;
                continue;
            }
            out += " />";
        }
        // The next node in document order, closing the elements that end on the way.
        while (n != root && !n.next_sibling()) {
            n = n.parent();
            --level;
            if (newLine) out += '\n';
            if (indent) AppendIndent(out, level);
            out += "</";
            out += n.name();
            out += '>';
            newLine = indent = true;
        }
        if (n == root) break;
        n = n.next_sibling();
    }
    return out;
}

// The node after n in document order inside the subtree of root; null at its end.
pugi::xml_node NextInSubtree(pugi::xml_node n, pugi::xml_node root) {
    if (pugi::xml_node child = n.first_child()) return child;
    while (n != root) {
        if (pugi::xml_node next = n.next_sibling()) return next;
        n = n.parent();
    }
    return {};
}

bool IsText(pugi::xml_node n) {
    return n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata;
}

const char* StatusReason(pugi::xml_parse_status status) {
    switch (status) {
        case pugi::status_out_of_memory:
            return "недостаточно памяти";
        case pugi::status_unrecognized_tag:
            return "нераспознанный тег";
        case pugi::status_bad_pi:
            return "ошибка в объявлении XML или инструкции обработки";
        case pugi::status_bad_comment:
            return "ошибка в комментарии";
        case pugi::status_bad_cdata:
            return "ошибка в секции CDATA";
        case pugi::status_bad_doctype:
            return "ошибка в объявлении типа документа";
        case pugi::status_bad_pcdata:
            return "ошибка в тексте";
        case pugi::status_bad_start_element:
            return "ошибка в открывающем теге";
        case pugi::status_bad_attribute:
            return "ошибка в атрибуте";
        case pugi::status_bad_end_element:
            return "ошибка в закрывающем теге";
        case pugi::status_end_element_mismatch:
            return "закрывающий тег не соответствует открытому элементу";
        case pugi::status_no_document_element:
            return "нет корневого элемента";
        default:
            return "внутренняя ошибка разбора";
    }
}

const char* const cDoctypeRefused = "объявление типа документа (DTD) не допускается";
const char* const cTextOutside = "текст вне корневого элемента";
const char* const cSecondRoot = "больше одного корневого элемента";
const char* const cZeroInText = "символ с кодом 0";
const char* const cBadCharRef = "ссылка на недопустимый символ";

// Character references are decoded where the parser decodes them (text and attribute values) and
// as it reads them: "&#" digits ";" or "&#x" hexadecimal digits ";", anything else being literal
// text. The parser writes any number it reads as a character, so a reference to no character
// (zero, a surrogate, a number past U+10FFFF or beyond 32 bits) would cut a value short or put
// invalid UTF-8 into it: such a reference is a parse error, found here in the text that parsed.
//
// Whether the reference at text[i] ("&#...") names no character.
bool IsBadCharRef(const String& text, std::size_t i) {
    std::size_t p = i + 2;
    const bool hex = p < text.size() && text[p] == 'x';
    if (hex) ++p;
    unsigned long value = 0;
    const std::size_t first = p;
    for (; p < text.size(); ++p) {
        const char c = text[p];
        unsigned digit = 0;
        if (c >= '0' && c <= '9')
            digit = static_cast<unsigned>(c - '0');
        else if (hex && ((c | ' ') >= 'a' && (c | ' ') <= 'f'))
            digit = static_cast<unsigned>((c | ' ') - 'a' + 10);
        else
            break;
        value = std::min<unsigned long>(value * (hex ? 16 : 10) + digit, 0x110000);
    }
    if (p == first || p == text.size() || text[p] != ';') return false;  // literal text
    return value == 0 || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF;
}

// What a text holds that the parser cannot be trusted with: the first zero byte (null when there
// is none) and whether a character reference ("&#") stands before it. The text is looked at piece
// by piece, in order, each piece while it is in the cache: the two searches of a piece (and the
// copy that LoadXML makes of it) read memory once.
class TTextScan {
public:
    static constexpr std::size_t cPiece = 64 * 1024;

    explicit TTextScan(const String& Text) : FText(Text.c_str()) {}
    // Looks at the bytes [From, To) of the text, the pieces before them having been looked at.
    void Scan(std::size_t From, std::size_t To) {
        if (FZero) return;
        const char* p = FText + From;
        const char* end = static_cast<const char*>(std::memchr(p, 0, To - From));
        FZero = end;
        if (!end) end = FText + To;
        // p[1] may be the text's terminating zero, never past it.
        for (; !FCharRefs &&
               (p = static_cast<const char*>(std::memchr(p, '&', static_cast<std::size_t>(end - p))));
             ++p)
            FCharRefs = p[1] == '#';
    }
    void ScanAll(std::size_t Size) {
        for (std::size_t from = 0; from < Size; from += cPiece) Scan(from, std::min(Size, from + cPiece));
    }
    const char* Zero() const { return FZero; }
    bool CharRefs() const { return FCharRefs; }

private:
    const char* FText;
    const char* FZero = nullptr;
    bool FCharRefs = false;
};

// The offset of the first reference to no character in the text and attribute values of a text
// that parsed; -1 when there is none. Comments, CDATA sections and processing instructions decode
// nothing and are passed over; inside a tag only the quoted values are looked at.
rtl::Int64 BadCharRefOffset(const String& text) {
    const std::size_t n = text.size();
    auto skipPast = [&](std::size_t from, const char* end) {
        const std::size_t at = text.find(end, from);
        return at == String::npos ? n : at + std::strlen(end);
    };
    std::size_t i = 0;
    while (i < n) {
        const char c = text[i];
        if (c == '&') {
            if (i + 1 < n && text[i + 1] == '#' && IsBadCharRef(text, i)) return static_cast<rtl::Int64>(i);
            ++i;
        } else if (c != '<') {
            ++i;
        } else if (text.compare(i, 4, "<!--") == 0) {
            i = skipPast(i + 4, "-->");
        } else if (text.compare(i, 9, "<![CDATA[") == 0) {
            i = skipPast(i + 9, "]]>");
        } else if (text.compare(i, 2, "<?") == 0) {
            i = skipPast(i + 2, "?>");
        } else if (text.compare(i, 2, "<!") == 0) {
            return -1;  // a document type declaration, which can stand only at the top: refused
        } else {
            // A tag: its quoted values may hold references, and ">" or "<" as text.
            for (++i; i < n && text[i] != '>'; ++i) {
                const char quote = text[i];
                if (quote != '"' && quote != '\'') continue;
                for (++i; i < n && text[i] != quote; ++i)
                    if (text[i] == '&' && i + 1 < n && text[i + 1] == '#' && IsBadCharRef(text, i))
                        return static_cast<rtl::Int64>(i);
            }
            ++i;
        }
    }
    return -1;
}

// Where a top-level node that the checks refuse begins: the text is parsed once more on its own
// (only on this failure path, where the parser can tell the offsets) and the offset of the
// index-th top-level node is taken back to its "<" (a text node begins where it begins).
rtl::Int64 TopLevelOffset(const String& text, std::size_t index) {
    pugi::xml_document doc;
    if (!doc.load_buffer(text.data(), text.size(), cParseOptions, pugi::encoding_utf8)) return -1;
    pugi::xml_node n = doc.first_child();
    for (std::size_t i = 0; n && i < index; ++i) n = n.next_sibling();
    if (!n) return -1;
    std::ptrdiff_t offset = n.offset_debug();
    if (offset < 0) return -1;
    if (n.type() != pugi::node_pcdata)
        while (offset > 0 && text[static_cast<std::size_t>(offset)] != '<') --offset;
    return offset;
}

void SetPlace(TXMLParseError& error, const String& text, rtl::Int64 offset) {
    // The parser places an error at the end of the text one byte past it.
    if (offset > static_cast<rtl::Int64>(text.size())) offset = static_cast<rtl::Int64>(text.size());
    error.Offset = offset;
    if (offset < 0) return;
    const std::size_t end = static_cast<std::size_t>(offset);
    error.Line = 1;
    error.LinePos = 1;
    for (std::size_t i = 0; i < end; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            ++error.Line;
            error.LinePos = 1;
        } else if ((c & 0xC0) != 0x80) {
            ++error.LinePos;
        }
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TXMLNode

TXMLNode::TXMLNode(std::shared_ptr<TXMLDocStorage> Doc, pugi::xml_node_struct* Node)
    : FDoc(Node ? std::move(Doc) : nullptr), FNode(Node) {}

void TXMLNode::Check() const {
    if (!FNode) throw EXMLError(cNullNode);
}

TXMLNodeType TXMLNode::NodeType() const {
    Check();
    switch (N(FNode).type()) {
        case pugi::node_pcdata:
            return ntText;
        case pugi::node_cdata:
            return ntCData;
        default:
            return ntElement;
    }
}

bool TXMLNode::IsElement() const {
    Check();
    return N(FNode).type() == pugi::node_element;
}

String TXMLNode::NodeName() const {
    switch (NodeType()) {
        case ntText:
            return "#text";
        case ntCData:
            return "#cdata-section";
        default:
            return N(FNode).name();
    }
}

TXMLElement TXMLNode::AsElement() const {
    if (!IsElement()) throw EXMLError(cNotElement);
    return TXMLElement(FDoc, FNode);
}

TXMLDocument TXMLNode::OwnerDocument() const {
    Check();
    return TXMLDocument(FDoc);
}

String TXMLNode::Text() const {
    Check();
    const pugi::xml_node n = N(FNode);
    if (IsText(n)) return n.value();
    const pugi::xml_node first = n.first_child();
    if (first && !first.next_sibling() && IsText(first)) return first.value();
    String result;
    for (pugi::xml_node d = first; d; d = NextInSubtree(d, n))
        if (IsText(d)) result.append(d.value());
    return result;
}

void TXMLNode::SetText(const String& Value) const {
    Check();
    CheckValue(Value);
    pugi::xml_node n = N(FNode);
    if (IsText(n)) {
        Ensure(n.set_value(Value.data(), Value.size()));
        return;
    }
    pugi::xml_node first = n.first_child();
    if (first && !first.next_sibling() && first.type() == pugi::node_pcdata && !Value.empty()) {
        Ensure(first.set_value(Value.data(), Value.size()));
        return;
    }
    while (pugi::xml_node child = n.first_child()) Ensure(FDoc->Holder.append_move(child));
    if (!Value.empty()) {
        pugi::xml_node text = n.append_child(pugi::node_pcdata);
        Ensure(text && text.set_value(Value.data(), Value.size()));
    }
}

namespace {
// Whether children of p are in sight: p is an element of the tree, not the document itself nor
// the holder of detached nodes.
inline bool ShowsChildren(pugi::xml_node p, const TXMLDocStorage& doc) {
    return p.type() == pugi::node_element && p != doc.Holder;
}
}  // namespace

TXMLElement TXMLNode::ParentNode() const {
    Check();
    const pugi::xml_node p = N(FNode).parent();
    return ShowsChildren(p, *FDoc) ? TXMLElement(FDoc, p.internal_object()) : TXMLElement();
}

TXMLNode TXMLNode::FirstChild() const {
    Check();
    return TXMLNode(FDoc, N(FNode).first_child().internal_object());
}

TXMLNode TXMLNode::LastChild() const {
    Check();
    return TXMLNode(FDoc, N(FNode).last_child().internal_object());
}

TXMLNode TXMLNode::NextSibling() const {
    Check();
    const pugi::xml_node n = N(FNode);
    return ShowsChildren(n.parent(), *FDoc) ? TXMLNode(FDoc, n.next_sibling().internal_object()) : TXMLNode();
}

TXMLNode TXMLNode::PreviousSibling() const {
    Check();
    const pugi::xml_node n = N(FNode);
    return ShowsChildren(n.parent(), *FDoc) ? TXMLNode(FDoc, n.previous_sibling().internal_object())
                                            : TXMLNode();
}

bool TXMLNode::HasChildNodes() const {
    Check();
    return !N(FNode).first_child().empty();
}

std::vector<TXMLNode> TXMLNode::ChildNodes() const {
    Check();
    std::vector<TXMLNode> result;
    for (pugi::xml_node c = N(FNode).first_child(); c; c = c.next_sibling())
        result.push_back(TXMLNode(FDoc, c.internal_object()));
    return result;
}

String TXMLNode::XML() const {
    Check();
    return Print(N(FNode));
}

String TXMLNode::FormattedXML() const {
    Check();
    return PrintIndented(N(FNode));
}

// ---------------------------------------------------------------------------------------------
// TXMLElement

String TXMLElement::TagName() const {
    Check();
    return N(FNode).name();
}

String TXMLElement::GetAttribute(const String& Name) const {
    Check();
    return N(FNode).attribute(Name.c_str()).value();
}

bool TXMLElement::TryGetAttribute(const String& Name, String& Value) const {
    Check();
    const pugi::xml_attribute a = N(FNode).attribute(Name.c_str());
    if (!a) return false;
    Value = a.value();
    return true;
}

rtl::TStringDynArray TXMLElement::GetAttributes(const rtl::TStringDynArray& Names) const {
    Check();
    const pugi::xml_node n = N(FNode);
    rtl::TStringDynArray values;
    values.reserve(Names.size());
    // The hint stays an attribute of this element: nothing changes the element during the reads.
    pugi::xml_attribute hint;
    for (const String& name : Names) values.emplace_back(n.attribute(name.c_str(), hint).value());
    return values;
}

bool TXMLElement::HasAttribute(const String& Name) const {
    Check();
    return !N(FNode).attribute(Name.c_str()).empty();
}

void TXMLElement::SetAttribute(const String& Name, const String& Value) const {
    Check();
    CheckValue(Value);
    FDoc->Attributes.Set(FNode, Name, Value);
}

void TXMLElement::AppendAttribute(const String& Name, const String& Value) const {
    Check();
    CheckValue(Value);
    FDoc->Attributes.Append(FNode, Name, Value);
}

void TXMLElement::RemoveAttribute(const String& Name) const {
    Check();
    FDoc->Attributes.Remove(FNode, Name);
}

std::vector<TXMLAttribute> TXMLElement::Attributes() const {
    Check();
    std::vector<TXMLAttribute> result;
    for (pugi::xml_attribute a = N(FNode).first_attribute(); a; a = a.next_attribute())
        result.push_back({a.name(), a.value()});
    return result;
}

rtl::Integer TXMLElement::AttributeCount() const {
    Check();
    rtl::Integer count = 0;
    for (pugi::xml_attribute a = N(FNode).first_attribute(); a; a = a.next_attribute()) ++count;
    return count;
}

namespace {
// Raises unless child may be placed under parent (both of the document doc).
void CheckInsert(const std::shared_ptr<TXMLDocStorage>& doc, pugi::xml_node parent,
                 const std::shared_ptr<TXMLDocStorage>& childDoc, pugi::xml_node child) {
    if (childDoc != doc) throw EXMLError(cOtherDocument);
    for (pugi::xml_node p = parent; p; p = p.parent())
        if (p == child) throw EXMLError(cOwnDescendant);
}
}  // namespace

TXMLNode TXMLElement::AppendChild(const TXMLNode& Child) const {
    Check();
    Child.Check();
    CheckInsert(FDoc, N(FNode), Child.FDoc, N(Child.FNode));
    Ensure(N(FNode).append_move(N(Child.FNode)));
    return Child;
}

TXMLElement TXMLElement::AppendChild(const TXMLElement& Child) const {
    AppendChild(static_cast<const TXMLNode&>(Child));
    return Child;
}

TXMLNode TXMLElement::InsertBefore(const TXMLNode& Child, const TXMLNode& RefChild) const {
    if (!RefChild) return AppendChild(Child);
    Check();
    Child.Check();
    if (N(RefChild.FNode).parent() != N(FNode)) throw EXMLError(cNotAChild);
    CheckInsert(FDoc, N(FNode), Child.FDoc, N(Child.FNode));
    if (Child != RefChild) Ensure(N(FNode).insert_move_before(N(Child.FNode), N(RefChild.FNode)));
    return Child;
}

TXMLNode TXMLElement::RemoveChild(const TXMLNode& Child) const {
    Check();
    Child.Check();
    if (N(Child.FNode).parent() != N(FNode)) throw EXMLError(cNotAChild);
    Ensure(FDoc->Holder.append_move(N(Child.FNode)));
    return Child;
}

TXMLElement TXMLElement::AppendElement(const String& TagName) const {
    Check();
    CheckXMLName(TagName);
    pugi::xml_node_struct* const e = N(FNode).append_child(TagName.c_str()).internal_object();
    Ensure(e != nullptr);
    return TXMLElement(FDoc, e);
}

TXMLElement TXMLElement::FirstChildElement(const String& TagName) const {
    Check();
    for (pugi::xml_node c = N(FNode).first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && (TagName.empty() || TagName == c.name()))
            return TXMLElement(FDoc, c.internal_object());
    return {};
}

TXMLElement TXMLElement::NextSiblingElement() const {
    for (TXMLNode s = NextSibling(); s; s = s.NextSibling())
        if (s.IsElement()) return TXMLElement(FDoc, s.FNode);
    return {};
}

TXMLElement TXMLElement::PreviousSiblingElement() const {
    for (TXMLNode s = PreviousSibling(); s; s = s.PreviousSibling())
        if (s.IsElement()) return TXMLElement(FDoc, s.FNode);
    return {};
}

std::vector<TXMLElement> TXMLElement::ChildElements(const String& TagName) const {
    Check();
    std::vector<TXMLElement> result;
    for (pugi::xml_node c = N(FNode).first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && (TagName.empty() || TagName == c.name()))
            result.push_back(TXMLElement(FDoc, c.internal_object()));
    return result;
}

std::vector<TXMLElement> TXMLElement::GetElementsByTagName(const String& TagName) const {
    Check();
    std::vector<TXMLElement> result;
    const pugi::xml_node root = N(FNode);
    for (pugi::xml_node d = root.first_child(); d; d = NextInSubtree(d, root))
        if (d.type() == pugi::node_element && TagName == d.name())
            result.push_back(TXMLElement(FDoc, d.internal_object()));
    return result;
}

TXMLElement TXMLElement::FirstElementByTagName(const String& TagName) const {
    Check();
    const pugi::xml_node root = N(FNode);
    for (pugi::xml_node d = root.first_child(); d; d = NextInSubtree(d, root))
        if (d.type() == pugi::node_element && TagName == d.name())
            return TXMLElement(FDoc, d.internal_object());
    return {};
}

// ---------------------------------------------------------------------------------------------
// TXMLDocument

TXMLDocument::TXMLDocument() : FDoc(std::make_shared<TXMLDocStorage>()) {}

namespace {
// Detaches every top-level node after the holder: the root and anything a failed parse left. A
// document type declaration (which has no children and may stand only at the top) is dropped.
void DetachTopLevel(TXMLDocStorage& doc) {
    while (pugi::xml_node n = doc.Holder.next_sibling()) {
        if (n.type() == pugi::node_doctype)
            Ensure(doc.Doc.remove_child(n));
        else
            Ensure(doc.Holder.append_move(n));
    }
}

// Parses the text into the document after its holder, scanning the text on the way.
//
// A document that holds nothing but its holder (no node was ever made in it, or none is left: nodes
// are never freed, so no handle can name one) parses from a copy that it makes itself, piece by
// piece, scanning each piece as it is copied, and hands to the parser to keep; the holder is made
// anew in front. Any other document keeps its nodes: the parser appends to it and copies the text
// itself, and the text is scanned first.
pugi::xml_parse_result ParseInto(TXMLDocStorage& doc, const String& text, TTextScan& scan) {
    const std::size_t size = text.size();
    if (doc.Holder.first_child() || size == 0) {
        scan.ScanAll(size);
        return doc.Doc.append_buffer(text.data(), size, cParseOptions, pugi::encoding_utf8);
    }
    // The copy ends in a zero, as the parser's own copy does, so that it reads the same.
    char* copy = static_cast<char*>(pugi::get_memory_allocation_function()(size + 1));
    if (!copy) throw std::bad_alloc();
    copy[size] = 0;
    for (std::size_t from = 0; from < size; from += TTextScan::cPiece) {
        const std::size_t to = std::min(size, from + TTextScan::cPiece);
        std::memcpy(copy + from, text.data() + from, to - from);
        scan.Scan(from, to);
    }
    doc.Attributes.Clear();
    const pugi::xml_parse_result parsed =
        doc.Doc.load_buffer_inplace_own(copy, size + 1, cParseOptions, pugi::encoding_utf8);
    doc.Holder = doc.Doc.prepend_child(pugi::node_element);
    Ensure(!doc.Holder.empty());
    return parsed;
}
}  // namespace

bool TXMLDocument::LoadXML(const String& Text) const {
    TXMLDocStorage& doc = *FDoc;
    DetachTopLevel(doc);
    doc.LastError = {};
    TTextScan scan(Text);
    const pugi::xml_parse_result parsed = ParseInto(doc, Text, scan);
    const char* reason = nullptr;
    rtl::Int64 offset = -1;
    if (!parsed) {
        reason = StatusReason(parsed.status);
        offset = parsed.offset;
    } else if (scan.Zero()) {
        // The parser takes a zero character for the end of the text and would drop what follows.
        reason = cZeroInText;
        offset = scan.Zero() - Text.data();
    } else if (const rtl::Int64 badRef = scan.CharRefs() ? BadCharRefOffset(Text) : -1; badRef >= 0) {
        reason = cBadCharRef;
        offset = badRef;
    } else {
        std::size_t index = 1, elements = 0;  // the holder is top-level node 0
        for (pugi::xml_node n = doc.Holder.next_sibling(); n && !reason; n = n.next_sibling(), ++index) {
            if (n.type() == pugi::node_doctype)
                reason = cDoctypeRefused;
            else if (IsText(n))
                reason = cTextOutside;
            else if (n.type() == pugi::node_element && ++elements > 1)
                reason = cSecondRoot;
            if (reason) offset = TopLevelOffset(Text, index - 1);
        }
        if (!reason && elements == 0) {
            reason = StatusReason(pugi::status_no_document_element);
            offset = static_cast<rtl::Int64>(Text.size());
        }
    }
    if (!reason) return true;
    DetachTopLevel(doc);
    doc.LastError.Failed = true;
    doc.LastError.Reason = reason;
    SetPlace(doc.LastError, Text, offset);
    return false;
}

const TXMLParseError& TXMLDocument::ParseError() const {
    return FDoc->LastError;
}

TXMLDocument TXMLDocument::Parse(const String& Text) {
    TXMLDocument doc;
    if (!doc.LoadXML(Text)) {
        const TXMLParseError& e = doc.ParseError();
        throw EXMLError("Ошибка разбора XML: " + e.Reason + " (строка " + std::to_string(e.Line) +
                        ", позиция " + std::to_string(e.LinePos) + ")");
    }
    return doc;
}

TXMLElement TXMLDocument::DocumentElement() const {
    for (pugi::xml_node n = FDoc->Holder.next_sibling(); n; n = n.next_sibling())
        if (n.type() == pugi::node_element) return TXMLElement(FDoc, n.internal_object());
    return {};
}

void TXMLDocument::SetDocumentElement(const TXMLElement& Element) const {
    Element.Check();
    if (Element.FDoc != FDoc) throw EXMLError(cOtherDocument);
    if (DocumentElement() == Element) return;
    DetachTopLevel(*FDoc);
    Ensure(FDoc->Doc.append_move(N(Element.FNode)));
}

TXMLElement TXMLDocument::AppendChild(const TXMLElement& Element) const {
    if (DocumentElement()) throw EXMLError(cHasRoot);
    SetDocumentElement(Element);
    return Element;
}

TXMLElement TXMLDocument::CreateElement(const String& TagName) const {
    CheckXMLName(TagName);
    const pugi::xml_node e = FDoc->Holder.append_child(TagName.c_str());
    Ensure(!e.empty());
    return TXMLElement(FDoc, e.internal_object());
}

namespace {
pugi::xml_node CreateText(TXMLDocStorage& doc, pugi::xml_node_type type, const String& text) {
    CheckValue(text);
    pugi::xml_node n = doc.Holder.append_child(type);
    Ensure(n && n.set_value(text.data(), text.size()));
    return n;
}
}  // namespace

TXMLNode TXMLDocument::CreateTextNode(const String& Text) const {
    return TXMLNode(FDoc, CreateText(*FDoc, pugi::node_pcdata, Text).internal_object());
}

TXMLNode TXMLDocument::CreateCDATASection(const String& Text) const {
    return TXMLNode(FDoc, CreateText(*FDoc, pugi::node_cdata, Text).internal_object());
}

TXMLNode TXMLDocument::ImportNode(const TXMLNode& Source) const {
    Source.Check();
    const pugi::xml_node copy = FDoc->Holder.append_copy(N(Source.FNode));
    Ensure(!copy.empty());
    return TXMLNode(FDoc, copy.internal_object());
}

TXMLElement TXMLDocument::ImportNode(const TXMLElement& Source) const {
    return TXMLElement(FDoc, ImportNode(static_cast<const TXMLNode&>(Source)).FNode);
}

String TXMLDocument::XML() const {
    const TXMLElement root = DocumentElement();
    return root ? root.XML() : String();
}

String TXMLDocument::FormattedXML() const {
    const TXMLElement root = DocumentElement();
    return root ? root.FormattedXML() : String();
}

}  // namespace xml
