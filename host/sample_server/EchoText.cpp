#include "sample_server/EchoText.h"

#include <cstdio>

namespace sample {

namespace {

// The length of the UTF-8 sequence that begins at Text[I] and its code point; 0 when the bytes
// there are no valid sequence (overlong forms, surrogates and values past U+10FFFF included).
std::size_t DecodeAt(const String& Text, std::size_t I, char32_t& Cp) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(Text[k]); };
    const unsigned char b = byte(I);
    std::size_t n = 0;
    char32_t min = 0;
    if (b < 0x80) {
        Cp = b;
        return 1;
    } else if ((b & 0xE0) == 0xC0) {
        n = 2, Cp = b & 0x1F, min = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
        n = 3, Cp = b & 0x0F, min = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
        n = 4, Cp = b & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (I + n > Text.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((byte(I + k) & 0xC0) != 0x80) return 0;
        Cp = (Cp << 6) | (byte(I + k) & 0x3F);
    }
    if (Cp < min || Cp > 0x10FFFF || (Cp >= 0xD800 && Cp <= 0xDFFF)) return 0;
    return n;
}

bool Escaped(char32_t Cp) {
    return Cp < 0x20 || (Cp >= 0x7F && Cp <= 0x9F) || (Cp >= 0x202A && Cp <= 0x202E) ||
           (Cp >= 0x2066 && Cp <= 0x2069);
}

String Hex(const char* Format, unsigned Value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, Format, Value);
    return buffer;
}

}  // namespace

String EchoText(const String& Text, Integer MaxChars) {
    String out;
    Integer chars = 0;
    for (std::size_t i = 0; i < Text.size();) {
        if (MaxChars > 0 && chars >= MaxChars) return out + "…";
        char32_t cp = 0;
        const std::size_t n = DecodeAt(Text, i, cp);
        String piece;
        if (n == 0) {
            piece = Hex("\\x%02X", static_cast<unsigned char>(Text[i]));
        } else if (cp == '\n') {
            piece = "\\n";
        } else if (cp == '\r') {
            piece = "\\r";
        } else if (cp == '\t') {
            piece = "\\t";
        } else if (Escaped(cp)) {
            piece = cp < 0x80 ? Hex("\\x%02X", static_cast<unsigned>(cp))
                              : Hex("\\u%04X", static_cast<unsigned>(cp));
        } else {
            out.append(Text, i, n);
            ++chars;
            i += n;
            continue;
        }
        // An escape counts as the characters it is written with; it is kept whole or not at all.
        const Integer length = static_cast<Integer>(piece.size());
        if (MaxChars > 0 && chars + length > MaxChars) return out + "…";
        out += piece;
        chars += length;
        i += n == 0 ? 1 : n;
    }
    return out;
}

}  // namespace sample
