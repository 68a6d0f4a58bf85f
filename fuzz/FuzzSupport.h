// What the fuzz targets share: the input as text and in parts, and the check that ends a run.
//
// A target is one LLVMFuzzerTestOneInput over one reader of outside text. It feeds the input to
// the reader, lets the errors the reader documents pass (they are its answer to bad input), and
// checks what the reader promises of what it accepts (FUZZ_CHECK). Anything else that goes wrong
// (a crash, a sanitizer's report, an exception the reader does not document, a leak, a hang, a
// failed check) ends the run, and libFuzzer keeps the input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace fuzz {

// The input as text, byte for byte.
inline std::string Text(const std::uint8_t* Data, std::size_t Size) {
    return std::string(reinterpret_cast<const char*>(Data), Size);
}

// Whether the text is UTF-8 of Unicode scalar values (no surrogate, nothing past U+10FFFF, no
// overlong form).
inline bool IsValidUtf8(const std::string& s) {
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t n = 0;
        unsigned cp = 0;
        if (c >= 0xC2 && c <= 0xDF)
            n = 1, cp = c & 0x1Fu;
        else if (c >= 0xE0 && c <= 0xEF)
            n = 2, cp = c & 0x0Fu;
        else if (c >= 0xF0 && c <= 0xF4)
            n = 3, cp = c & 0x07u;
        else
            return false;
        if (s.size() - i <= n) return false;
        for (std::size_t k = 1; k <= n; ++k) {
            const unsigned char t = static_cast<unsigned char>(s[i + k]);
            if ((t & 0xC0) != 0x80) return false;
            cp = cp << 6 | (t & 0x3Fu);
        }
        if ((n == 2 && cp < 0x800) || (n == 3 && cp < 0x10000) || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += n + 1;
    }
    return true;
}

// Ends the run with a message: what was expected and what was found.
[[noreturn]] inline void Fail(const char* File, int Line, const char* Check, const std::string& Detail) {
    std::fprintf(stderr, "%s:%d: fuzz check failed: %s\n%s\n", File, Line, Check, Detail.c_str());
    std::fflush(stderr);
    std::abort();
}

// The input taken apart: a few bytes for choices, then texts separated by a zero byte.
class TInput {
public:
    TInput(const std::uint8_t* Data, std::size_t Size) : FData(Data), FSize(Size) {}

    bool AtEnd() const { return FPos >= FSize; }
    // The next byte; 0 at the end.
    std::uint8_t Byte() { return FPos < FSize ? FData[FPos++] : 0; }
    bool Bool() { return (Byte() & 1) != 0; }
    // One of Count choices, from the next byte.
    std::size_t Choice(std::size_t Count) { return Count == 0 ? 0 : Byte() % Count; }
    // A value of a trivially copyable type from the next sizeof(T) bytes (zeros past the end).
    template <typename T>
    T Value() {
        unsigned char bytes[sizeof(T)] = {};
        for (unsigned char& b : bytes) b = Byte();
        T value;
        std::memcpy(&value, bytes, sizeof value);
        return value;
    }
    // The text up to the next zero byte (which is passed over) or to the end.
    std::string Part() {
        const std::size_t from = FPos;
        while (FPos < FSize && FData[FPos] != 0) ++FPos;
        std::string part(reinterpret_cast<const char*>(FData + from), FPos - from);
        if (FPos < FSize) ++FPos;
        return part;
    }
    // The rest of the input.
    std::string Rest() {
        std::string rest(reinterpret_cast<const char*>(FData + FPos), FSize - FPos);
        FPos = FSize;
        return rest;
    }

private:
    const std::uint8_t* FData;
    std::size_t FSize;
    std::size_t FPos = 0;
};

}  // namespace fuzz

// Fails the run unless Condition holds; Detail (a std::string expression) says what was found.
#define FUZZ_CHECK(Condition, Detail)                                             \
    do {                                                                          \
        if (!(Condition)) ::fuzz::Fail(__FILE__, __LINE__, #Condition, (Detail)); \
    } while (false)
