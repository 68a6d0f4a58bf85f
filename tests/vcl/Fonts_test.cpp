// The screen's fonts: the installed list, the default one, and font types as item objects.
#include "vcl/Fonts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

using namespace vcl;

TEST(Fonts, AnInstalledListIsWhatTheScreenOffers) {
    // SetFontEnumerator hands back the enumerator it replaces, which the test puts back at the end
    // so that other tests are not affected.
    auto previous = SetFontEnumerator(std::make_shared<TFixedFontList>(
        std::vector<TScreenFont>{{"Arial", RUSSIAN_CHARSET, TRUETYPE_FONTTYPE}}));
    EXPECT_EQ(FontEnumerator().EnumFonts(),
              (std::vector<TScreenFont>{{"Arial", RUSSIAN_CHARSET, TRUETYPE_FONTTYPE}}));
    // Null does not mean an empty list: the service falls back to a list that has fonts.
    SetFontEnumerator(nullptr);
    EXPECT_FALSE(FontEnumerator().EnumFonts().empty());
    SetFontEnumerator(previous);
}

TEST(Fonts, TheStandardListHasTheUsualFonts) {
    const std::vector<TScreenFont> fonts = StandardScreenFonts();
    // Name and character set must match in the same entry, since one face can be listed under
    // several sets.
    const auto has = [&](const rtl::String& Name, rtl::Byte CharSet) {
        return std::find_if(fonts.begin(), fonts.end(), [&](const TScreenFont& f) {
                   return f.FaceName == Name && f.CharSet == CharSet;
               }) != fonts.end();
    };
    EXPECT_TRUE(has("Times New Roman", RUSSIAN_CHARSET));
    EXPECT_TRUE(has("Symbol", SYMBOL_CHARSET));
    EXPECT_TRUE(has("Terminal", OEM_CHARSET));
    EXPECT_TRUE(has("@Arial Unicode MS", ANSI_CHARSET));
}

// What fontconfig offers depends on the machine; where it has fonts, each comes once per
// character set, with a name.
TEST(Fonts, FontconfigListsEachFontOncePerCharacterSet) {
    // The result is null where fontconfig gives no fonts, so the test is skipped there and does
    // not fail.
    const auto fonts = FontconfigFonts();
    if (!fonts) GTEST_SKIP() << "no fontconfig fonts here";
    std::set<std::pair<rtl::String, rtl::Byte>> seen;
    for (const TScreenFont& f : fonts->EnumFonts()) {
        EXPECT_FALSE(f.FaceName.empty());
        // The second value from emplace is false if the pair was there already. The same face with
        // another character set is a new pair.
        EXPECT_TRUE(seen.emplace(f.FaceName, f.CharSet).second) << f.FaceName;
    }
    EXPECT_FALSE(seen.empty());
}

TEST(Fonts, FontTypesAsItemObjects) {
    // A type must give the same pointer each time, so item objects can be compared directly; null
    // reads back as type 0.
    EXPECT_EQ(FontTypeObject(TRUETYPE_FONTTYPE), FontTypeObject(TRUETYPE_FONTTYPE));
    EXPECT_NE(FontTypeObject(TRUETYPE_FONTTYPE), FontTypeObject(RASTER_FONTTYPE));
    EXPECT_EQ(FontTypeOfObject(FontTypeObject(RASTER_FONTTYPE)), RASTER_FONTTYPE);
    EXPECT_EQ(FontTypeOfObject(nullptr), 0);
}

}  // namespace
