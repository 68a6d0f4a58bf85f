/*
 * Converts text between Windows code pages and UTF-8 over ICU, going through UTF-16 in both
 * directions. Converters are opened on first use and kept in a map of the thread, so callers
 * borrow them without closing or locking. DecodeText is the entry for text of unknown encoding: it
 * tests the bytes with IsValidUTF8 and hands them to CodePageToUTF8 when the test fails. Failures
 * are reported through results (false, or a string of question marks), not through exceptions
 * raised here.
 */
#include "rtl/CodePages.h"

#include <unicode/ucnv.h>

#include <map>
#include <memory>
#include <vector>

#include "rtl/SysUtils.h"

namespace rtl {

namespace {

struct TConverterCloser {
    void operator()(UConverter* Converter) const { ucnv_close(Converter); }
};
using TConverterPtr = std::unique_ptr<UConverter, TConverterCloser>;

UConverter* TryOpen(const String& Name) {
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(Name.c_str(), &status);
    if (U_FAILURE(status)) {
        if (converter) ucnv_close(converter);
        return nullptr;
    }
    return converter;
}

// The names ICU may know the code page by, the likeliest first.
std::vector<String> ConverterNames(Integer CodePage) {
    const String n = IntToStr(CodePage);
    switch (CodePage) {
        case CP_UTF8:
            return {"UTF-8"};
        case 10000:
            return {"macintosh"};
        case 20866:
            return {"KOI8-R"};
        case 21866:
            return {"KOI8-U"};
        default:
            break;
    }
    // The part number is the distance from 28590: 28591 gives ISO-8859-1 and 28605 gives
    // ISO-8859-15.
    if (CodePage >= 28591 && CodePage <= 28605) return {"ISO-8859-" + IntToStr(CodePage - 28590)};
    return {"windows-" + n, "cp" + n, "ibm-" + n};
}

// The converter of the code page (Windows-1252 for one ICU does not know), kept for the thread;
// reset before it is handed out.
UConverter& Converter(Integer CodePage) {
    // Each thread has its own map because a converter carries conversion state. The reference
    // stays valid while the thread runs, but two calls for one page return the same object, so
    // finish one conversion before starting another.
    thread_local std::map<Integer, TConverterPtr> converters;
    auto it = converters.find(CodePage);
    if (it == converters.end()) {
        UConverter* opened = nullptr;
        if (CodePage > 0)
            for (const String& name : ConverterNames(CodePage))
                if ((opened = TryOpen(name)) != nullptr) break;
        if (!opened) opened = TryOpen("windows-1252");
        // Stored under the number asked for, even when the fallback was opened, so the names of an
        // unknown page are tried once per thread.
        it = converters.emplace(CodePage, TConverterPtr(opened)).first;
    }
    ucnv_reset(it->second.get());
    return *it->second;
}

void AppendUTF8(String& Out, char32_t Char) {
    Out += FromCodePoint(Char);
}

}  // namespace

bool IsValidUTF8(const std::string& Bytes) {
    const std::size_t n = Bytes.size();
    std::size_t i = 0;
    while (i < n) {
        const auto b0 = static_cast<unsigned char>(Bytes[i]);
        if (b0 < 0x80) {
            ++i;
            continue;
        }
        std::size_t need;
        char32_t cp;
        char32_t min;
        // C0 and C1 could start only overlong forms, and leads from F5 up lie past the Unicode
        // range, so neither is accepted as a first byte.
        if (b0 >= 0xC2 && b0 <= 0xDF) {
            need = 1, cp = b0 & 0x1Fu, min = 0x80;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            need = 2, cp = b0 & 0x0Fu, min = 0x800;
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            need = 3, cp = b0 & 0x07u, min = 0x10000;
        } else {
            return false;
        }
        // The last continuation byte sits at i + need and must exist: E2 82 alone has n = 2 and
        // need = 2, so it is refused before the loop reads past the end.
        if (i + need >= n) return false;
        for (std::size_t k = 1; k <= need; ++k) {
            const auto b = static_cast<unsigned char>(Bytes[i + k]);
            if ((b & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (b & 0x3Fu);
        }
        // The lead byte alone does not rule these out: E0 80 80 decodes to 0, below its minimum of
        // 0x800, and ED A0 80 decodes to the surrogate D800.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += need + 1;
    }
    return true;
}

String CodePageToUTF8(const std::string& Bytes, Integer CodePage) {
    if (Bytes.empty()) return String();
    UConverter& converter = Converter(CodePage);
    std::u16string units(Bytes.size() * 2 + 4, u'\0');
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = ucnv_toUChars(&converter, units.data(), static_cast<int32_t>(units.size()),
                                         Bytes.data(), static_cast<int32_t>(Bytes.size()), &status);
    // Running out of room in the buffer is a failure status too. The result then keeps the byte
    // count of the input, with no part of the text decoded.
    if (U_FAILURE(status) || length < 0) return String(Bytes.size(), '?');
    units.resize(static_cast<std::size_t>(length));
    String out;
    out.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            // Joins a surrogate pair into one character: D83D DE00 gives 0x10000 + 0xF400 + 0x200
            // = 0x1F600. The second unit is skipped, or it would be written again by itself.
            c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00u);
            ++i;
        }
        AppendUTF8(out, c);
    }
    return out;
}

bool TryCharToCodePage(char32_t Char, Integer CodePage, std::string& Bytes) {
    if (Char > 0x10FFFF || (Char >= 0xD800 && Char <= 0xDFFF)) return false;
    char16_t units[2];
    int32_t count = 1;
    if (Char >= 0x10000) {
        units[0] = static_cast<char16_t>(0xD800 + ((Char - 0x10000) >> 10));
        units[1] = static_cast<char16_t>(0xDC00 + ((Char - 0x10000) & 0x3FF));
        count = 2;
    } else {
        units[0] = static_cast<char16_t>(Char);
    }
    UConverter& converter = Converter(CodePage);
    UErrorCode status = U_ZERO_ERROR;
    // With ICU's default callback an unmapped character would turn into a substitute and look like
    // a success; stopping makes it an error. The setting stays on the cached converter, but
    // decoding runs in the other direction and is not affected.
    ucnv_setFromUCallBack(&converter, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    if (U_FAILURE(status)) return false;
    char out[16];
    const int32_t length = ucnv_fromUChars(&converter, out, sizeof out, units, count, &status);
    if (U_FAILURE(status) || length <= 0) return false;
    Bytes.append(out, static_cast<std::size_t>(length));
    return true;
}

String DecodeText(const std::string& Bytes) {
    // Empty input counts as valid and comes back empty. Pure ASCII passes here too, so
    // Windows-1251 is used just for bytes that break the UTF-8 rules.
    if (IsValidUTF8(Bytes)) return StartsStr("\xEF\xBB\xBF", Bytes) ? Bytes.substr(3) : Bytes;
    return CodePageToUTF8(Bytes, CP_WINDOWS_1251);
}

}  // namespace rtl
