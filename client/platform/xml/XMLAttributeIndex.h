// The names of a document's attributes, for the layer's writers (TXMLElement's SetAttribute and
// AppendAttribute), and the checks of names and values. Used by XMLDoc.cpp only.
//
// A writer that gives a fresh element many attributes would otherwise search all the attributes
// before it at every one, and check every name again at every element. The index is one table of
// the names the document's writers have met: each knows whether it has been checked as an XML name,
// and the attribute of that name in the element written last, when it has one. Moving to another
// element does not empty the table: its entries of the element before are told apart by a stamp.
//
// It serves the element written last while nothing but Set, Append and Remove has changed that
// element's attributes (Forget is told of anything else) and nothing has freed the document's nodes (Clear).
// Nodes are never freed while their document lives otherwise (detached ones move under the
// holder), so an element's address names it for that time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <pugixml.hpp>
#include <vector>

#include "rtl/Types.h"

namespace xml {

// Whether the text is an XML name: a letter, "_" or ":" first, then also digits, "-" and "."; any
// non-ASCII byte is taken as part of a name character.
bool IsXMLName(const char* Name, std::size_t Length);
// Raises EXMLError unless the name is an XML name.
void CheckXMLName(const rtl::String& Name);
// Raises EXMLError when the text holds a zero character, which XML cannot hold.
inline void CheckXMLValue(const rtl::String& Value);

namespace bytes {
inline std::uint64_t Load8(const char* p) {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    return word;
}
inline std::uint32_t Load4(const char* p) {
    std::uint32_t word;
    std::memcpy(&word, p, 4);
    return word;
}
inline bool HasZeroByte(std::uint64_t word) {
    return ((word - 0x0101010101010101ULL) & ~word & 0x8080808080808080ULL) != 0;
}
inline bool HasZeroByte(std::uint32_t word) {
    return ((word - 0x01010101U) & ~word & 0x80808080U) != 0;
}
// Whether the bytes are the same, a word at a time (the last word may overlap the ones before).
inline bool Same(const char* a, const char* b, std::size_t Length) {
    if (Length >= 8) {
        for (std::size_t i = 0; i + 8 < Length; i += 8)
            if (Load8(a + i) != Load8(b + i)) return false;
        return Load8(a + Length - 8) == Load8(b + Length - 8);
    }
    if (Length >= 4) return Load4(a) == Load4(b) && Load4(a + Length - 4) == Load4(b + Length - 4);
    for (std::size_t i = 0; i < Length; ++i)
        if (a[i] != b[i]) return false;
    return true;
}
// Whether the bytes hold a zero one: short texts a word at a time, longer ones by memchr.
inline bool HoldsZero(const char* p, std::size_t Length) {
    if (Length >= 8)
        return Length > 16 ? std::memchr(p, 0, Length) != nullptr
                           : HasZeroByte(Load8(p)) || HasZeroByte(Load8(p + Length - 8));
    if (Length >= 4) return HasZeroByte(Load4(p)) || HasZeroByte(Load4(p + Length - 4));
    bool zero = false;
    for (std::size_t i = 0; i < Length; ++i) zero |= p[i] == 0;
    return zero;
}
}  // namespace bytes

[[noreturn]] void RaiseZeroInValue();

inline void CheckXMLValue(const rtl::String& Value) {
    if (bytes::HoldsZero(Value.data(), Value.size())) RaiseZeroInValue();
}

class TAttributeIndex {
public:
    // Elements with fewer attributes that were not written last are searched as they stand, but
    // for a fresh one (none yet).
    static constexpr std::size_t cIndexedFrom = 16;

    // Sets the element's attribute of that name to the value; when it has none, checks the name
    // and appends one. A name is looked for as the element's own search reads it (up to a zero
    // byte, which no XML name holds).
    void Set(pugi::xml_node_struct* Element, const rtl::String& Name, const rtl::String& Value) {
        // Most often the element is the one written last, and the name the one that followed the
        // name written last the time before: new in the element and checked already.
        if (Element == FElement && FGuess != cNone) {
            const TEntry& e = FEntries[FGuess];
            if (e.Stamp != FStamp && e.Checked && e.Length == Name.size() &&
                bytes::Same(FNames.data() + e.Offset, Name.data(), Name.size())) {
                AppendGuessed(Name, Value);
                return;
            }
        }
        SetSearched(Element, Name, Value);
    }
    // Checks the name and appends an attribute of that name and value without looking for one.
    void Append(pugi::xml_node_struct* Element, const rtl::String& Name, const rtl::String& Value);
    // Removes the element's attribute of that name (the first, when it stands twice); nothing when
    // it has none. The element written last stays served, unless a name stands twice in it.
    void Remove(pugi::xml_node_struct* Element, const rtl::String& Name);
    // The element's attributes changed other than through Set, Append and Remove.
    void Forget(pugi::xml_node_struct* Element) {
        if (Element == FElement) FElement = nullptr;
    }
    // Every node of the document was freed.
    void Clear();

private:
    static constexpr std::uint32_t cNone = UINT32_MAX;

    // A name met, in the order they were met.
    struct TEntry {
        std::uint64_t Hash = 0;
        std::size_t Offset = 0;  // of the name in FNames
        std::size_t Length = 0;
        pugi::xml_attribute Attribute;  // of the element written last when Stamp is the current one
        std::uint32_t Stamp = 0;
        // The name that was written after this one the last time (a guess for the next one: a
        // writer fills its elements with the same names in the same order).
        std::uint32_t Next = cNone;
        bool Checked = false;  // the name is an XML name
    };

    void SetSearched(pugi::xml_node_struct* Element, const rtl::String& Name, const rtl::String& Value);
    // Appends the attribute to the element. When that fails (no memory), the element may have
    // gained the attribute without its value: the index forgets the element.
    pugi::xml_attribute AppendTo(pugi::xml_node Element, const rtl::String& Name, const rtl::String& Value) {
        pugi::xml_attribute a = Element.append_attribute(Name.c_str());
        if (!a.set_value(Value.data(), Value.size())) {  // fails for a null attribute too
            FElement = nullptr;
            throw std::bad_alloc();
        }
        return a;
    }
    // Appends the attribute of the guessed entry's name (which the element written last has not).
    void AppendGuessed(const rtl::String& Name, const rtl::String& Value) {
        const pugi::xml_attribute a = AppendTo(FElementNode, Name, Value);
        // What Written does, less what the guess tells already: the entry came after FWritten.
        TEntry& e = FEntries[FGuess];
        e.Attribute = a;
        e.Stamp = FStamp;
        FWritten = FGuess;
        FGuess = e.Next;
    }
    // Starts serving the element unless it is a small one with attributes (false).
    bool Track(pugi::xml_node_struct* Element);
    // The entry of the name; cNone when it has none.
    std::uint32_t Find(const char* Name, std::size_t Length, std::uint64_t& Hash);
    std::uint32_t Add(std::uint64_t Hash, const char* Name, std::size_t Length);
    void Place(std::uint32_t Entry);
    // The element written last has the attribute of the entry's name: the entry says so, and the
    // entry written before it learns that it came next.
    void Written(std::uint32_t Entry, pugi::xml_attribute Attribute) {
        TEntry& e = FEntries[Entry];
        e.Attribute = Attribute;
        e.Stamp = FStamp;
        if (FWritten == cNone)
            FFirst = Entry;
        else
            FEntries[FWritten].Next = Entry;
        FWritten = Entry;
        FGuess = e.Next;
    }

    pugi::xml_node_struct* FElement = nullptr;
    pugi::xml_node FElementNode;  // the same, as a handle (when FElement is not null)
    bool FTwice = false;          // a name stands twice in it (the table knows its first only)
    std::uint32_t FStamp = 0;
    std::uint32_t FFirst = cNone;    // the entry written first in the element written last
    std::uint32_t FWritten = cNone;  // the entry written last in it
    std::uint32_t FGuess = cNone;    // the one written after that the time before
    std::vector<TEntry> FEntries;
    std::vector<std::uint32_t> FTable;  // entry + 1 by hash (0: free); a power of two, at most half full
    rtl::String FNames;
};

}  // namespace xml
