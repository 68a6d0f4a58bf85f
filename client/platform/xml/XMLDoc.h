// XML document object model of the runtime: documents, elements, attributes, text and CDATA nodes.
//
// Ownership. A document and every node handle taken from it share the document's storage: the
// storage lives as long as the last handle to it, so a handle never outlives what it points at.
// Handles are cheap values (a reference-counted pointer to the storage and a pointer to the node);
// copying one copies the reference, not the node, and, as with pointers, a const handle still
// changes what it points at: every operation is const. Two handles are equal when they name the
// same node. Handles of one document must not be used from two threads at once.
//
// Nodes are never freed before their document: a node that leaves the tree (RemoveChild, children
// replaced by SetText, the old content of a document that loads new text) is kept detached, so a
// handle to it stays valid and the node may be appended again. A new element (CreateElement,
// ImportNode) starts detached: it has no parent and no siblings until it is appended.
//
// Text. All text is UTF-8. The XML text of a node (XML) is compact, carries no XML declaration and
// escapes every value so that it reads back as it was: in attribute values (always in double
// quotes) &, < and " become entity references and every control character (tab, line feed and
// carriage return included) a character reference; in text &, < and > become entity references
// and control characters other than tab, line feed and carriage return character references.
// ' and > need no escaping in a double-quoted value and are written as they are. CDATA sections
// are written as they are ("]]>" split over two sections). One exception: a carriage return in
// text or CDATA reads back as a line feed, by XML's line-end rule.
//
// Parsing (LoadXML). The text must be one well-formed document: exactly one root element and no
// text outside it. Text between elements that is only white space is dropped; comments, processing
// instructions and the XML declaration are skipped. A document type declaration (DTD) is refused,
// so no entity is ever declared, expanded or fetched; only the predefined entities (&amp; &lt; &gt;
// &quot; &apos;) and character references are decoded, and any other entity reference is kept as
// its literal text. A character reference to no character (zero, a surrogate, a number past
// U+10FFFF) is a parse error, as a zero byte in the text is. Line ends are normalised to line
// feeds, as XML requires.
//
// Operations on a null handle and misuse (a node of another document, a name that is no XML name,
// a zero character in a value) raise EXMLError; the parser itself never raises.
#pragma once

#include <memory>
#include <vector>

#include "rtl/Exceptions.h"
#include "rtl/Types.h"

namespace pugi {
struct xml_node_struct;
}

namespace xml {

class TXMLDocument;
class TXMLElement;

struct TXMLDocStorage;

// Errors of the XML layer.
class EXMLError : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

enum TXMLNodeType { ntElement, ntText, ntCData };

// Why the last LoadXML failed. Offset is the byte offset into the text, Line and LinePos count
// from 1 (LinePos in characters); all three are -1 after a successful load.
struct TXMLParseError {
    bool Failed = false;
    rtl::String Reason;
    rtl::Int64 Offset = -1;
    rtl::Integer Line = -1;
    rtl::Integer LinePos = -1;
};

struct TXMLAttribute {
    rtl::String Name;
    rtl::String Value;
    bool operator==(const TXMLAttribute&) const = default;
};

// A node of a document: an element, a text node or a CDATA section; or null.
class TXMLNode {
public:
    TXMLNode() = default;

    bool IsNull() const { return FNode == nullptr; }
    explicit operator bool() const { return FNode != nullptr; }
    friend bool operator==(const TXMLNode& a, const TXMLNode& b) { return a.FNode == b.FNode; }

    TXMLNodeType NodeType() const;
    bool IsElement() const;
    // The tag name of an element, "#text" for a text node, "#cdata-section" for a CDATA section.
    rtl::String NodeName() const;
    // This node as an element; raises EXMLError "Interface not supported" for another kind.
    TXMLElement AsElement() const;
    TXMLDocument OwnerDocument() const;

    // A text or CDATA node: its value. An element: the text of all its text and CDATA
    // descendants, in document order.
    rtl::String Text() const;
    // A text or CDATA node: sets its value. An element: replaces its children by one text node
    // (by none when the text is empty).
    void SetText(const rtl::String& Value) const;

    // The parent element; null for a root element and a detached node.
    TXMLElement ParentNode() const;
    TXMLNode FirstChild() const;
    TXMLNode LastChild() const;
    TXMLNode NextSibling() const;
    TXMLNode PreviousSibling() const;
    bool HasChildNodes() const;
    std::vector<TXMLNode> ChildNodes() const;

    // The node's XML text: compact, or indented by two blanks per level for display (elements
    // that hold text are not indented inside, so no text changes). Levels past the 32nd are
    // indented as the 32nd, so that the indented form of a deep document stays linear in its size.
    rtl::String XML() const;
    rtl::String FormattedXML() const;

protected:
    friend class TXMLDocument;
    friend class TXMLElement;
    TXMLNode(std::shared_ptr<TXMLDocStorage> Doc, pugi::xml_node_struct* Node);
    // Raises EXMLError when the handle is null.
    void Check() const;

    std::shared_ptr<TXMLDocStorage> FDoc;
    pugi::xml_node_struct* FNode = nullptr;
};

// An element: a tag name, attributes in insertion order, and child nodes.
class TXMLElement : public TXMLNode {
public:
    TXMLElement() = default;

    rtl::String TagName() const;

    // Attributes. GetAttribute gives the empty text for an absent attribute. SetAttribute keeps
    // the place of an attribute that is already there and appends a new one at the end.
    rtl::String GetAttribute(const rtl::String& Name) const;
    bool TryGetAttribute(const rtl::String& Name, rtl::String& Value) const;
    // The values of the named attributes, in the order of Names (the empty text for an absent
    // one). Each search starts after the attribute found last, so names asked in the order the
    // attributes stand cost one pass over them. A name that stands twice in the element (a text
    // that is no well-formed XML, which the parser lets through; SetAttribute never makes one) may
    // answer its later value, where GetAttribute answers the first.
    rtl::TStringDynArray GetAttributes(const rtl::TStringDynArray& Names) const;
    bool HasAttribute(const rtl::String& Name) const;
    void SetAttribute(const rtl::String& Name, const rtl::String& Value) const;
    // Adds the attribute at the end without looking for one of that name: for an element that has
    // none of that name (a new element being filled), where it does what SetAttribute does, without
    // the search. The caller makes sure of that; a second attribute of one name is not checked for.
    void AppendAttribute(const rtl::String& Name, const rtl::String& Value) const;
    // Nothing happens when the attribute is absent.
    void RemoveAttribute(const rtl::String& Name) const;
    std::vector<TXMLAttribute> Attributes() const;
    rtl::Integer AttributeCount() const;

    // Children. The child must belong to the same document; it is taken from where it stands
    // (detached or in the tree) and placed here. A node cannot become its own descendant.
    // AppendChild and InsertBefore return the child. InsertBefore with a null reference node
    // appends. RemoveChild detaches a child of this element and returns it.
    TXMLNode AppendChild(const TXMLNode& Child) const;
    TXMLElement AppendChild(const TXMLElement& Child) const;
    TXMLNode InsertBefore(const TXMLNode& Child, const TXMLNode& RefChild) const;
    TXMLNode RemoveChild(const TXMLNode& Child) const;
    // Creates an element of the owner document and appends it.
    TXMLElement AppendElement(const rtl::String& TagName) const;

    // Child elements only: the first (with that tag name, when one is given), the elements
    // among the siblings, and all of them (with that tag name), in document order.
    TXMLElement FirstChildElement(const rtl::String& TagName = {}) const;
    TXMLElement NextSiblingElement() const;
    TXMLElement PreviousSiblingElement() const;
    std::vector<TXMLElement> ChildElements(const rtl::String& TagName = {}) const;

    // Descendants (the element itself not included) with the tag name, in document order;
    // the first of them (null when there is none).
    std::vector<TXMLElement> GetElementsByTagName(const rtl::String& TagName) const;
    TXMLElement FirstElementByTagName(const rtl::String& TagName) const;

private:
    friend class TXMLNode;
    friend class TXMLDocument;
    using TXMLNode::TXMLNode;
};

// A document. Constructing one makes a new empty document; copies refer to the same document.
class TXMLDocument {
public:
    TXMLDocument();

    // Replaces the content by the parsed text. On failure the document is left empty, ParseError
    // tells why and the result is False. Handles to the old content stay valid (detached).
    bool LoadXML(const rtl::String& Text) const;
    const TXMLParseError& ParseError() const;
    // A new document from the text; raises EXMLError with the reason and place when it fails.
    static TXMLDocument Parse(const rtl::String& Text);

    // The root element; null when the document is empty.
    TXMLElement DocumentElement() const;
    // Makes the element (of this document) the root; the previous root is detached.
    void SetDocumentElement(const TXMLElement& Element) const;
    // Makes the element the root of an empty document; raises EXMLError when there is a root.
    TXMLElement AppendChild(const TXMLElement& Element) const;

    // New nodes of this document, detached.
    TXMLElement CreateElement(const rtl::String& TagName) const;
    TXMLNode CreateTextNode(const rtl::String& Text) const;
    TXMLNode CreateCDATASection(const rtl::String& Text) const;
    // A deep copy of a node of any document (this one included), detached in this document.
    TXMLNode ImportNode(const TXMLNode& Source) const;
    TXMLElement ImportNode(const TXMLElement& Source) const;

    // The XML text of the root element (empty for an empty document).
    rtl::String XML() const;
    rtl::String FormattedXML() const;

    friend bool operator==(const TXMLDocument& a, const TXMLDocument& b) { return a.FDoc == b.FDoc; }

private:
    friend class TXMLNode;
    explicit TXMLDocument(std::shared_ptr<TXMLDocStorage> Doc) : FDoc(std::move(Doc)) {}
    std::shared_ptr<TXMLDocStorage> FDoc;
};

}  // namespace xml
