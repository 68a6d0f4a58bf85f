#include "vcl/Graphics.h"

#include <cstdint>
#include <cstdlib>
#include <iterator>

#include "rtl/SysUtils.h"

namespace vcl {

namespace {

constexpr TColor RGB(int r, int g, int b) {
    return r | (g << 8) | (b << 16);
}

// The standard Windows colour scheme, by system colour index.
constexpr TColor SystemScheme[] = {
    RGB(200, 200, 200),  // scroll bar
    RGB(0, 0, 0),        // background
    RGB(153, 180, 209),  // active caption
    RGB(191, 205, 219),  // inactive caption
    RGB(240, 240, 240),  // menu
    RGB(255, 255, 255),  // window
    RGB(100, 100, 100),  // window frame
    RGB(0, 0, 0),        // menu text
    RGB(0, 0, 0),        // window text
    RGB(0, 0, 0),        // caption text
    RGB(180, 180, 180),  // active border
    RGB(244, 247, 252),  // inactive border
    RGB(171, 171, 171),  // application work space
    RGB(0, 120, 215),    // highlight
    RGB(255, 255, 255),  // highlight text
    RGB(240, 240, 240),  // button face
    RGB(160, 160, 160),  // button shadow
    RGB(109, 109, 109),  // grey text
    RGB(0, 0, 0),        // button text
    RGB(0, 0, 0),        // inactive caption text
    RGB(255, 255, 255),  // button highlight
    RGB(105, 105, 105),  // 3D dark shadow
    RGB(227, 227, 227),  // 3D light
    RGB(0, 0, 0),        // info text
    RGB(255, 255, 225),  // info background
    RGB(0, 0, 0),        // (unused)
    RGB(0, 102, 204),    // hot light
    RGB(185, 209, 234),  // gradient active caption
    RGB(215, 228, 242),  // gradient inactive caption
    RGB(51, 153, 255),   // menu highlight
    RGB(240, 240, 240),  // menu bar
};

std::shared_ptr<ITextMeasurer>& CurrentMeasurer() {
    static std::shared_ptr<ITextMeasurer> measurer = std::make_shared<TFixedPitchMeasurer>();
    return measurer;
}

}  // namespace

TColor ColorToRGB(TColor Color) {
    if (Color >= 0) return Color;
    const auto index = static_cast<rtl::Cardinal>(Color) & 0xFFu;
    if (index < std::size(SystemScheme)) return SystemScheme[index];
    return 0;
}

rtl::Integer MulDiv(rtl::Integer Value, rtl::Integer Numerator, rtl::Integer Denominator) {
    if (Denominator == 0) return -1;
    const std::int64_t product = static_cast<std::int64_t>(Value) * Numerator;
    const std::int64_t d = Denominator;
    const bool negative = (product < 0) != (d < 0);
    const std::int64_t q = (std::llabs(product) + std::llabs(d) / 2) / std::llabs(d);
    return static_cast<rtl::Integer>(negative ? -q : q);
}

void TFont::Changed() {
    if (OnChange) OnChange(this);
}

void TFont::SetName(const String& Value) {
    if (Value == FName) return;
    FName = Value;
    Changed();
}

rtl::Integer TFont::Size() const {
    return -MulDiv(FHeight, 72, ScreenPixelsPerInch);
}

void TFont::SetSize(rtl::Integer Value) {
    SetHeight(-MulDiv(Value, ScreenPixelsPerInch, 72));
}

void TFont::SetHeight(rtl::Integer Value) {
    if (Value == FHeight) return;
    FHeight = Value;
    Changed();
}

void TFont::SetColor(TColor Value) {
    if (Value == FColor) return;
    FColor = Value;
    Changed();
}

void TFont::SetStyle(TFontStyles Value) {
    if (Value == FStyle) return;
    FStyle = Value;
    Changed();
}

void TFont::Assign(const TFont& Source) {
    if (&Source == this) return;
    if (FName == Source.FName && FHeight == Source.FHeight && FColor == Source.FColor &&
        FStyle == Source.FStyle)
        return;
    FName = Source.FName;
    FHeight = Source.FHeight;
    FColor = Source.FColor;
    FStyle = Source.FStyle;
    Changed();
}

rtl::Integer TFixedPitchMeasurer::TextWidth(const TFont&, const String& Text) const {
    return rtl::Length(Text) * FCharWidth;
}

rtl::Integer TFixedPitchMeasurer::TextHeight(const TFont&, const String&) const {
    return FLineHeight;
}

std::shared_ptr<ITextMeasurer> SetTextMeasurer(std::shared_ptr<ITextMeasurer> Measurer) {
    auto previous = CurrentMeasurer();
    CurrentMeasurer() = Measurer ? std::move(Measurer) : std::make_shared<TFixedPitchMeasurer>();
    return previous;
}

const ITextMeasurer& TextMeasurer() {
    return *CurrentMeasurer();
}

}  // namespace vcl
