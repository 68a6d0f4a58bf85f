// The screen's fonts as fontconfig knows them (built only with fontconfig; see Fonts.h).
#include "vcl/Fonts.h"

#ifdef MUB_HAVE_FONTCONFIG

#include <fontconfig/fontconfig.h>

#include <map>
#include <set>
#include <utility>

namespace vcl {

namespace {

struct TCharSetTest {
    rtl::Byte CharSet;
    std::vector<FcChar32> Chars;  // all held: the font offers the character set
};

// Two or three sample letters stand for a whole set: a font that holds U+0416 and U+044F is listed
// as RUSSIAN_CHARSET without a look at the other Cyrillic letters.
const std::vector<TCharSetTest>& CharSetTests() {
    static const std::vector<TCharSetTest> tests = {
        {ANSI_CHARSET, {0x41, 0x7A, 0xE9}}, {RUSSIAN_CHARSET, {0x416, 0x44F}},
        {GREEK_CHARSET, {0x3A9, 0x3B1}},    {EASTEUROPE_CHARSET, {0x141, 0x151}},
        {TURKISH_CHARSET, {0x11F, 0x130}},  {BALTIC_CHARSET, {0x113, 0x172}},
    };
    return tests;
}

bool HoldsAll(FcCharSet* Set, const std::vector<FcChar32>& Chars) {
    for (const FcChar32 c : Chars)
        if (!FcCharSetHasChar(Set, c)) return false;
    return true;
}

// The outline format decides first, so a TrueType font counts as such whatever its scalable flag
// says. A font that lacks both properties keeps scalable at FcTrue and ends as 0, the vector kind.
rtl::Integer FontTypeOf(FcPattern* Font) {
    FcChar8* format = nullptr;
    if (FcPatternGetString(Font, FC_FONTFORMAT, 0, &format) == FcResultMatch && format) {
        const rtl::String f(reinterpret_cast<const char*>(format));
        if (f == "TrueType" || f == "CFF") return TRUETYPE_FONTTYPE;
    }
    FcBool scalable = FcTrue;
    if (FcPatternGetBool(Font, FC_SCALABLE, 0, &scalable) == FcResultMatch && !scalable)
        return RASTER_FONTTYPE;
    return 0;
}

// fontconfig's fonts, read once: the screen's fonts are the same for the whole process, as the
// class library's screen object keeps them.
class TFontconfigFonts : public IFontEnumerator {
public:
    TFontconfigFonts() : FFonts(ReadFonts()) {}
    std::vector<TScreenFont> EnumFonts() const override { return FFonts; }

private:
    static std::vector<TScreenFont> ReadFonts() {
        std::vector<TScreenFont> fonts;
        FcConfig* config = FcInitLoadConfigAndFonts();
        if (!config) return fonts;
        FcPattern* pattern = FcPatternCreate();
        FcObjectSet* objects = FcObjectSetCreate();
        // The patterns from FcFontList carry just the properties named here. Without FC_SCALABLE,
        // FontTypeOf would answer 0 for a bitmap font instead of RASTER_FONTTYPE.
        for (const char* name : {FC_FAMILY, FC_CHARSET, FC_FONTFORMAT, FC_SCALABLE})
            FcObjectSetAdd(objects, name);
        FcFontSet* set = pattern && objects ? FcFontList(config, pattern, objects) : nullptr;
        // Faces of one family, such as regular and bold, can come as separate patterns. The first
        // one seen for a name and character set is kept, and its type stands for the family there.
        std::set<std::pair<rtl::String, rtl::Byte>> seen;
        for (int i = 0; set && i < set->nfont; ++i) {
            FcPattern* font = set->fonts[i];
            FcChar8* family = nullptr;
            FcCharSet* chars = nullptr;
            if (FcPatternGetString(font, FC_FAMILY, 0, &family) != FcResultMatch || !family) continue;
            if (FcPatternGetCharSet(font, FC_CHARSET, 0, &chars) != FcResultMatch || !chars) continue;
            // The family string belongs to the pattern, so it is copied before FcFontSetDestroy
            // frees it.
            const rtl::String name(reinterpret_cast<const char*>(family));
            const rtl::Integer type = FontTypeOf(font);
            const auto add = [&](rtl::Byte CharSet) {
                if (seen.emplace(name, CharSet).second) fonts.push_back({name, CharSet, type});
            };
            bool latin = false;
            for (const TCharSetTest& test : CharSetTests()) {
                if (!HoldsAll(chars, test.Chars)) continue;
                add(test.CharSet);
                if (test.CharSet == ANSI_CHARSET) latin = true;
            }
            // 0xF041 is the letter A, 0x41, moved into the symbol area at 0xF000. A font that
            // passed the ANSI test is not listed as a symbol font even when it holds this
            // character.
            if (!latin && FcCharSetHasChar(chars, 0xF041)) add(SYMBOL_CHARSET);
        }
        if (set) FcFontSetDestroy(set);
        if (objects) FcObjectSetDestroy(objects);
        if (pattern) FcPatternDestroy(pattern);
        FcConfigDestroy(config);
        return fonts;
    }

    std::vector<TScreenFont> FFonts;
};

}  // namespace

// An empty list becomes nullptr, which makes DefaultEnumerator fall back to the standard fonts.
std::shared_ptr<IFontEnumerator> FontconfigFonts() {
    auto fonts = std::make_shared<TFontconfigFonts>();
    if (fonts->EnumFonts().empty()) return nullptr;
    return fonts;
}

}  // namespace vcl

#else

namespace vcl {

// Same signature as above, so DefaultEnumerator needs no build check of its own.
std::shared_ptr<IFontEnumerator> FontconfigFonts() {
    return nullptr;
}

}  // namespace vcl

#endif
