// Basic types of the runtime that the package's code is written against.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rtl {

// Text is UTF-8 held in std::string. Counting and indexing characters goes through the
// code-point helpers of SysUtils.h, never through size() or operator[].
using String = std::string;
using Integer = std::int32_t;
using Cardinal = std::uint32_t;
using Int64 = std::int64_t;
using Word = std::uint16_t;
using Byte = std::uint8_t;
using TStringDynArray = std::vector<String>;
// Exact intermediate products of 64-bit values (of Currency's arithmetic and comparisons). The type
// is an extension of g++ and clang, marked as one.
__extension__ typedef __int128 Int128;

// Root of the class hierarchy: what string lists hold as objects and what components derive from.
// ClassName is the class's own name without namespace ("TStringList"), taken from the run-time type,
// so a class need not declare it; class tests are dynamic_cast.
class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;
    String ClassName() const;
    bool ClassNameIs(const String& name) const;
};

}  // namespace rtl
