/*
 * Holds the process's current font list and the shared objects that carry a font type in a string
 * list. FontEnumerator reads the list through CurrentEnumerator, which builds the default on first
 * use: fontconfig's fonts, or else the fixed standard ones. SetFontEnumerator swaps that same
 * shared pointer. The type objects are a separate cache with a lock of its own.
 */
#include "vcl/Fonts.h"

#include <initializer_list>
#include <map>
#include <mutex>

namespace vcl {

namespace {

class TFontTypeObject : public rtl::TObject {
public:
    explicit TFontTypeObject(rtl::Integer Value) : FValue(Value) {}
    rtl::Integer Value() const { return FValue; }

private:
    rtl::Integer FValue;
};

std::shared_ptr<IFontEnumerator> DefaultEnumerator() {
    if (auto fonts = FontconfigFonts()) return fonts;
    return std::make_shared<TFixedFontList>(StandardScreenFonts());
}

// Answers a reference to the static pointer, not a copy, so that SetFontEnumerator can assign
// through it.
std::shared_ptr<IFontEnumerator>& CurrentEnumerator() {
    static std::shared_ptr<IFontEnumerator> enumerator = DefaultEnumerator();
    return enumerator;
}

}  // namespace

std::vector<TScreenFont> StandardScreenFonts() {
    std::vector<TScreenFont> fonts;
    // Expands one row into a record per character set: Arial gives six entries, Symbol gives one.
    const auto add = [&](const rtl::String& Name, std::initializer_list<rtl::Byte> CharSets,
                         rtl::Integer Type) {
        for (const rtl::Byte c : CharSets) fonts.push_back({Name, c, Type});
    };
    // An initializer_list does not own its elements; their array lives as long as this variable,
    // so the list must not outlive the function.
    const std::initializer_list<rtl::Byte> european = {ANSI_CHARSET,  RUSSIAN_CHARSET, EASTEUROPE_CHARSET,
                                                       GREEK_CHARSET, TURKISH_CHARSET, BALTIC_CHARSET};
    add("Times New Roman", european, TRUETYPE_FONTTYPE);
    add("Arial", european, TRUETYPE_FONTTYPE);
    add("Courier New", european, TRUETYPE_FONTTYPE);
    add("Tahoma", european, TRUETYPE_FONTTYPE);
    add("Verdana", european, TRUETYPE_FONTTYPE);
    add("Georgia", european, TRUETYPE_FONTTYPE);
    add("Trebuchet MS", european, TRUETYPE_FONTTYPE);
    add("Lucida Console", european, TRUETYPE_FONTTYPE);
    add("Microsoft Sans Serif", european, TRUETYPE_FONTTYPE);
    add("Comic Sans MS", {ANSI_CHARSET, RUSSIAN_CHARSET}, TRUETYPE_FONTTYPE);
    add("Arial Unicode MS", {ANSI_CHARSET, RUSSIAN_CHARSET, SHIFTJIS_CHARSET}, TRUETYPE_FONTTYPE);
    add("@Arial Unicode MS", {ANSI_CHARSET, RUSSIAN_CHARSET, SHIFTJIS_CHARSET}, TRUETYPE_FONTTYPE);
    add("Symbol", {SYMBOL_CHARSET}, TRUETYPE_FONTTYPE);
    add("Wingdings", {SYMBOL_CHARSET}, TRUETYPE_FONTTYPE);
    add("Webdings", {SYMBOL_CHARSET}, TRUETYPE_FONTTYPE);
    add("MS Sans Serif", {ANSI_CHARSET, RUSSIAN_CHARSET}, RASTER_FONTTYPE);
    add("MS Serif", {ANSI_CHARSET, RUSSIAN_CHARSET}, RASTER_FONTTYPE);
    add("Courier", {ANSI_CHARSET, RUSSIAN_CHARSET}, RASTER_FONTTYPE);
    add("Small Fonts", {ANSI_CHARSET, RUSSIAN_CHARSET}, RASTER_FONTTYPE);
    add("System", {ANSI_CHARSET, RUSSIAN_CHARSET}, RASTER_FONTTYPE);
    add("Fixedsys", {ANSI_CHARSET, RUSSIAN_CHARSET}, RASTER_FONTTYPE);
    add("Terminal", {OEM_CHARSET, RUSSIAN_CHARSET}, RASTER_FONTTYPE);
    add("Modern", {OEM_CHARSET}, 0);
    return fonts;
}

// The old list is copied out before the assignment, so a test can pass the answer back in to
// restore it. A null Value builds the default afresh, which reads fontconfig's fonts again.
std::shared_ptr<IFontEnumerator> SetFontEnumerator(std::shared_ptr<IFontEnumerator> Value) {
    auto previous = CurrentEnumerator();
    CurrentEnumerator() = Value ? std::move(Value) : DefaultEnumerator();
    return previous;
}

// The reference holds no ownership: it is valid while the list stays installed or someone else
// keeps its shared pointer.
const IFontEnumerator& FontEnumerator() {
    return *CurrentEnumerator();
}

rtl::TObject* FontTypeObject(rtl::Integer FontType) {
    static std::mutex lock;
    static std::map<rtl::Integer, std::unique_ptr<TFontTypeObject>> objects;
    const std::lock_guard<std::mutex> guard(lock);
    // Indexing makes an empty slot for a new type and the next line fills it, so equal types share
    // one pointer.
    auto& object = objects[FontType];
    if (!object) object = std::make_unique<TFontTypeObject>(FontType);
    return object.get();
}

// A 0 can also mean a real vector font, so callers cannot tell that from a foreign object.
rtl::Integer FontTypeOfObject(const rtl::TObject* Object) {
    const auto* type = dynamic_cast<const TFontTypeObject*>(Object);
    return type ? type->Value() : 0;
}

}  // namespace vcl
