// The screen's fonts: the one replaceable service that lists the fonts the user can pick, each once
// for every character set it offers (as the screen's font enumeration gives them), with its kind.
//
// The default list is fontconfig's (read once, when it is first installed) when the build has
// fontconfig and it knows at least one font:
// each family once per character set whose letters it holds (ANSI, Cyrillic, Greek, East European,
// Turkish, Baltic; symbol for a font without Latin letters that holds the symbol area U+F020 ..
// U+F0FF), TrueType for TrueType and CFF outlines, raster for bitmap fonts. Otherwise it is a fixed
// list of the fonts of a standard Windows desktop. Tests install a list of their own.
#pragma once

#include <memory>
#include <vector>

#include "rtl/Types.h"

namespace vcl {

// Character sets of fonts.
inline constexpr rtl::Byte ANSI_CHARSET = 0;
inline constexpr rtl::Byte DEFAULT_CHARSET = 1;
inline constexpr rtl::Byte SYMBOL_CHARSET = 2;
inline constexpr rtl::Byte SHIFTJIS_CHARSET = 128;
inline constexpr rtl::Byte GREEK_CHARSET = 161;
inline constexpr rtl::Byte TURKISH_CHARSET = 162;
inline constexpr rtl::Byte BALTIC_CHARSET = 186;
inline constexpr rtl::Byte RUSSIAN_CHARSET = 204;
inline constexpr rtl::Byte EASTEUROPE_CHARSET = 238;
inline constexpr rtl::Byte OEM_CHARSET = 255;

// Kinds of fonts: bits of TScreenFont::FontType (0 is a vector font).
inline constexpr rtl::Integer RASTER_FONTTYPE = 1;
inline constexpr rtl::Integer DEVICE_FONTTYPE = 2;
inline constexpr rtl::Integer TRUETYPE_FONTTYPE = 4;

struct TScreenFont {
    rtl::String FaceName;
    rtl::Byte CharSet = ANSI_CHARSET;
    rtl::Integer FontType = 0;
    friend bool operator==(const TScreenFont&, const TScreenFont&) = default;
};

class IFontEnumerator {
public:
    virtual ~IFontEnumerator() = default;
    virtual std::vector<TScreenFont> EnumFonts() const = 0;
};

// A list given in advance.
class TFixedFontList : public IFontEnumerator {
public:
    explicit TFixedFontList(std::vector<TScreenFont> Fonts) : FFonts(std::move(Fonts)) {}
    std::vector<TScreenFont> EnumFonts() const override { return FFonts; }

private:
    std::vector<TScreenFont> FFonts;
};

// The fonts of a standard Windows desktop.
std::vector<TScreenFont> StandardScreenFonts();

// fontconfig's fonts; nullptr when the build has no fontconfig or it knows no font.
std::shared_ptr<IFontEnumerator> FontconfigFonts();

// Installs the list and answers the one it replaces; nullptr installs the default again.
std::shared_ptr<IFontEnumerator> SetFontEnumerator(std::shared_ptr<IFontEnumerator> Value);
const IFontEnumerator& FontEnumerator();

// The font type as an object of a string list's item (one shared object per type, which no list
// frees), and back (0 for nullptr or another object).
rtl::TObject* FontTypeObject(rtl::Integer FontType);
rtl::Integer FontTypeOfObject(const rtl::TObject* Object);

}  // namespace vcl
