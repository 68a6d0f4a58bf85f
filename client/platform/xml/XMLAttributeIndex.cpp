#include "xml/XMLAttributeIndex.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "xml/XMLDoc.h"

namespace xml {

using rtl::String;

namespace {

struct TNameTable {
    unsigned char Kind[256] = {};  // 1: may start a name, 2: may only continue one
    TNameTable() {
        for (int c = 0; c < 256; ++c) {
            if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || c >= 0x80)
                Kind[c] = 1;
            else if ((c >= '0' && c <= '9') || c == '-' || c == '.')
                Kind[c] = 2;
        }
    }
};
const TNameTable cNames;

// The table of names forgets what it knows when an element is begun after it has grown past this
// many names, so that a writer of ever new names does not keep them all.
constexpr std::size_t cMaxNames = 1 << 14;

inline std::uint64_t Mix(std::uint64_t h, std::uint64_t word) {
    h = (h ^ word) * 0xff51afd7ed558ccdULL;
    return h ^ (h >> 32);
}

// The hash of a name, eight bytes at a time (the last eight may overlap the ones before).
inline std::uint64_t Hash(const char* Name, std::size_t Length) {
    std::uint64_t h = Length * 0x9e3779b97f4a7c15ULL;
    if (Length >= 8) {
        std::size_t i = 0;
        for (; i + 8 < Length; i += 8) h = Mix(h, bytes::Load8(Name + i));
        h = Mix(h, bytes::Load8(Name + Length - 8));
    } else if (Length >= 4) {
        h = Mix(h, bytes::Load4(Name) | std::uint64_t(bytes::Load4(Name + Length - 4)) << 32);
    } else if (Length > 0) {
        const auto byte = [&](std::size_t i) { return std::uint64_t(static_cast<unsigned char>(Name[i])); };
        h = Mix(h, byte(0) | byte(Length / 2) << 8 | byte(Length - 1) << 16);
    }
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ULL;
    return h ^ (h >> 33);
}

inline void SetValue(pugi::xml_attribute a, const String& Value) {
    // Fails for a null attribute too: an append that found no memory.
    if (!a.set_value(Value.data(), Value.size())) throw std::bad_alloc();
}

}  // namespace

bool IsXMLName(const char* Name, std::size_t Length) {
    if (Length == 0 || cNames.Kind[static_cast<unsigned char>(Name[0])] != 1) return false;
    unsigned char bad = 0;
    for (std::size_t i = 1; i < Length; ++i) bad |= cNames.Kind[static_cast<unsigned char>(Name[i])] == 0;
    return bad == 0;
}

void CheckXMLName(const String& Name) {
    if (!IsXMLName(Name.data(), Name.size())) throw EXMLError("XML: недопустимое имя \"" + Name + "\"");
}

void RaiseZeroInValue() {
    throw EXMLError("XML: символ с кодом 0 недопустим в тексте XML");
}

void TAttributeIndex::SetSearched(pugi::xml_node_struct* Element, const String& Name, const String& Value) {
    pugi::xml_node n(Element);
    if (Element != FElement && !Track(Element)) {
        pugi::xml_attribute a = n.attribute(Name.c_str());
        if (!a) {
            CheckXMLName(Name);
            a = n.append_attribute(Name.c_str());
        }
        SetValue(a, Value);
        return;
    }
    std::uint64_t hash = 0;
    std::uint32_t entry = Find(Name.data(), Name.size(), hash);
    if (entry != cNone && FEntries[entry].Stamp == FStamp) {
        SetValue(FEntries[entry].Attribute, Value);
        Written(entry, FEntries[entry].Attribute);
        return;
    }
    if ((entry == cNone || !FEntries[entry].Checked) && !IsXMLName(Name.data(), Name.size())) {
        // No XML name, but its text up to a zero byte may name an attribute of the element.
        if (const pugi::xml_attribute a = n.attribute(Name.c_str())) {
            SetValue(a, Value);
            return;
        }
        CheckXMLName(Name);
    }
    const pugi::xml_attribute a = AppendTo(n, Name, Value);
    if (entry == cNone) entry = Add(hash, Name.data(), Name.size());
    FEntries[entry].Checked = true;
    Written(entry, a);
}

void TAttributeIndex::Append(pugi::xml_node_struct* Element, const String& Name, const String& Value) {
    pugi::xml_node n(Element);
    if (Element != FElement) {
        CheckXMLName(Name);
        SetValue(n.append_attribute(Name.c_str()), Value);
        return;
    }
    std::uint64_t hash = 0;
    std::uint32_t entry = Find(Name.data(), Name.size(), hash);
    if (entry == cNone || !FEntries[entry].Checked) CheckXMLName(Name);
    const pugi::xml_attribute a = AppendTo(n, Name, Value);
    if (entry == cNone) entry = Add(hash, Name.data(), Name.size());
    FEntries[entry].Checked = true;
    // A second attribute of a name that is there already: the element's search answers the first.
    if (FEntries[entry].Stamp == FStamp) FTwice = true;
    Written(entry, FEntries[entry].Stamp == FStamp ? FEntries[entry].Attribute : a);
}

void TAttributeIndex::Remove(pugi::xml_node_struct* Element, const String& Name) {
    pugi::xml_node n(Element);
    // A name with a zero byte is looked for as the element's own search reads it, up to that byte.
    if (Element == FElement && !FTwice && !bytes::HoldsZero(Name.data(), Name.size())) {
        std::uint64_t hash = 0;
        const std::uint32_t entry = Find(Name.data(), Name.size(), hash);
        if (entry == cNone || FEntries[entry].Stamp != FStamp) return;  // the element has none
        TEntry& e = FEntries[entry];
        e.Stamp = 0;  // no stamp is 0 while an element is served
        n.remove_attribute(e.Attribute);
        return;
    }
    Forget(Element);
    n.remove_attribute(Name.c_str());
}

void TAttributeIndex::Clear() {
    FElement = nullptr;
    FFirst = FWritten = FGuess = cNone;
    FEntries.clear();
    FTable.clear();
    FNames.clear();
}

bool TAttributeIndex::Track(pugi::xml_node_struct* Element) {
    pugi::xml_node n(Element);
    std::size_t count = 0;
    for (pugi::xml_attribute a = n.first_attribute(); a && count < cIndexedFrom; a = a.next_attribute())
        ++count;
    if (count != 0 && count < cIndexedFrom) return false;
    FElement = nullptr;
    if (FEntries.size() > cMaxNames) Clear();
    if (++FStamp == 0) {  // stamps wrapped: no entry may look current
        Clear();
        FStamp = 1;
    }
    FWritten = cNone;
    FGuess = FFirst;
    FTwice = false;
    for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
        const char* name = a.name();
        const std::size_t length = std::strlen(name);
        std::uint64_t hash = 0;
        std::uint32_t entry = Find(name, length, hash);
        if (entry == cNone) entry = Add(hash, name, length);
        // A name that stands twice (a text the parser let through) answers its first, as the
        // element's search does.
        if (FEntries[entry].Stamp == FStamp) FTwice = true;
        Written(entry, FEntries[entry].Stamp == FStamp ? FEntries[entry].Attribute : a);
    }
    FElement = Element;
    FElementNode = n;
    return true;
}

std::uint32_t TAttributeIndex::Find(const char* Name, std::size_t Length, std::uint64_t& NameHash) {
    // The name written after the one written last, the last time: most often the one asked for.
    if (FGuess != cNone) {
        const TEntry& e = FEntries[FGuess];
        if (e.Length == Length && bytes::Same(FNames.data() + e.Offset, Name, Length)) return FGuess;
    }
    NameHash = Hash(Name, Length);
    if (FTable.empty()) return cNone;
    const std::size_t mask = FTable.size() - 1;
    for (std::size_t i = NameHash & mask; FTable[i] != 0; i = (i + 1) & mask) {
        const std::uint32_t entry = FTable[i] - 1;
        const TEntry& e = FEntries[entry];
        if (e.Hash == NameHash && e.Length == Length && bytes::Same(FNames.data() + e.Offset, Name, Length))
            return entry;
    }
    return cNone;
}

std::uint32_t TAttributeIndex::Add(std::uint64_t NameHash, const char* Name, std::size_t Length) {
    TEntry e;
    e.Hash = NameHash;
    e.Offset = FNames.size();
    e.Length = Length;
    try {
        FNames.append(Name, Length);
        FEntries.push_back(e);
        if (FEntries.size() * 2 > FTable.size()) {
            FTable.assign(std::max<std::size_t>(64, FTable.size() * 2), 0);
            for (std::uint32_t i = 0; i + 1 < FEntries.size(); ++i) Place(i);
        }
    } catch (...) {
        Clear();  // an entry that the table does not find would let a name in twice
        throw;
    }
    const auto entry = static_cast<std::uint32_t>(FEntries.size() - 1);
    Place(entry);
    return entry;
}

void TAttributeIndex::Place(std::uint32_t Entry) {
    const std::size_t mask = FTable.size() - 1;
    std::size_t i = FEntries[Entry].Hash & mask;
    while (FTable[i] != 0) i = (i + 1) & mask;
    FTable[i] = Entry + 1;
}

}  // namespace xml
