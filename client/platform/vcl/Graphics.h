// Colours, fonts, and the measuring of text.
//
// TColor is a signed 32-bit value: an RGB colour as red + 256 * green + 65536 * blue, or a system
// colour with the high byte 0xFF and the system colour's index in the low byte (clWindow is
// 0xFF000005, negative as an integer). ColorToRGB resolves system colours through the host's colour
// scheme; the headless host has the standard Windows scheme.
//
// Text is measured by the one replaceable text measurer. The default is fixed-pitch: every character
// (code point) is CharWidth pixels wide and a line LineHeight pixels high, whatever the font, so that
// widths computed from texts are predictable; a host that draws replaces it.
#pragma once

#include <memory>

#include "rtl/Types.h"
#include "vcl/Component.h"
#include "vcl/Sets.h"

namespace vcl {

using TColor = rtl::Integer;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clWhite = 0xFFFFFF;

// System colours.
inline constexpr TColor SystemColor(rtl::Integer Index) {
    return static_cast<TColor>(0xFF000000u | static_cast<rtl::Cardinal>(Index));
}
inline constexpr TColor clScrollBar = SystemColor(0);
inline constexpr TColor clBackground = SystemColor(1);
inline constexpr TColor clActiveCaption = SystemColor(2);
inline constexpr TColor clInactiveCaption = SystemColor(3);
inline constexpr TColor clMenu = SystemColor(4);
inline constexpr TColor clWindow = SystemColor(5);
inline constexpr TColor clWindowFrame = SystemColor(6);
inline constexpr TColor clMenuText = SystemColor(7);
inline constexpr TColor clWindowText = SystemColor(8);
inline constexpr TColor clCaptionText = SystemColor(9);
inline constexpr TColor clActiveBorder = SystemColor(10);
inline constexpr TColor clInactiveBorder = SystemColor(11);
inline constexpr TColor clAppWorkSpace = SystemColor(12);
inline constexpr TColor clHighlight = SystemColor(13);
inline constexpr TColor clHighlightText = SystemColor(14);
inline constexpr TColor clBtnFace = SystemColor(15);
inline constexpr TColor clBtnShadow = SystemColor(16);
inline constexpr TColor clGrayText = SystemColor(17);
inline constexpr TColor clBtnText = SystemColor(18);
inline constexpr TColor clInactiveCaptionText = SystemColor(19);
inline constexpr TColor clBtnHighlight = SystemColor(20);
inline constexpr TColor cl3DDkShadow = SystemColor(21);
inline constexpr TColor cl3DLight = SystemColor(22);
inline constexpr TColor clInfoText = SystemColor(23);
inline constexpr TColor clInfoBk = SystemColor(24);

inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clDefault = 0x20000000;

// The RGB value of a colour: system colours resolved through the colour scheme (an unknown system
// colour gives 0), clNone and clDefault and RGB colours as they are.
TColor ColorToRGB(TColor Color);

// Value * Numerator / Denominator in 64 bits, rounded half away from zero; -1 when Denominator is 0.
rtl::Integer MulDiv(rtl::Integer Value, rtl::Integer Numerator, rtl::Integer Denominator);

// Logical pixels per inch of the screen, by which font sizes in points turn into pixel heights.
inline constexpr rtl::Integer ScreenPixelsPerInch = 96;

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
// As an integer (Bits()): bold 1, italic 2, underline 4, strike-out 8.
using TFontStyles = TSet<TFontStyle>;

class TFont : public TObject {
public:
    TFont() = default;

    const String& Name() const { return FName; }
    void SetName(const String& Value);
    // Size in points; Height in pixels, negative for the character height without leading. Each
    // follows from the other at ScreenPixelsPerInch.
    rtl::Integer Size() const;
    void SetSize(rtl::Integer Value);
    rtl::Integer Height() const { return FHeight; }
    void SetHeight(rtl::Integer Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    TFontStyles Style() const { return FStyle; }
    void SetStyle(TFontStyles Value);

    // Takes name, height, colour and style of Source.
    void Assign(const TFont& Source);

    // Called after each change.
    TNotifyEvent OnChange;

private:
    void Changed();

    String FName = "MS Sans Serif";
    rtl::Integer FHeight = -11;  // 8 points
    TColor FColor = clWindowText;
    TFontStyles FStyle;
};

// Measures text for layout (grid column widths, scaled sizes).
class ITextMeasurer {
public:
    virtual ~ITextMeasurer() = default;
    virtual rtl::Integer TextWidth(const TFont& Font, const String& Text) const = 0;
    virtual rtl::Integer TextHeight(const TFont& Font, const String& Text) const = 0;
};

class TFixedPitchMeasurer : public ITextMeasurer {
public:
    explicit TFixedPitchMeasurer(rtl::Integer CharWidth = 8, rtl::Integer LineHeight = 16)
        : FCharWidth(CharWidth), FLineHeight(LineHeight) {}
    // Code points times CharWidth.
    rtl::Integer TextWidth(const TFont& Font, const String& Text) const override;
    rtl::Integer TextHeight(const TFont& Font, const String& Text) const override;

private:
    rtl::Integer FCharWidth;
    rtl::Integer FLineHeight;
};

// Installs the measurer and answers the one it replaces; nullptr puts the default back.
std::shared_ptr<ITextMeasurer> SetTextMeasurer(std::shared_ptr<ITextMeasurer> Measurer);
const ITextMeasurer& TextMeasurer();

// A drawing surface; headless it measures text in its font.
class TCanvas : public TObject {
public:
    TFont& Font() { return FFont; }
    const TFont& Font() const { return FFont; }
    rtl::Integer TextWidth(const String& Text) const { return TextMeasurer().TextWidth(FFont, Text); }
    rtl::Integer TextHeight(const String& Text) const { return TextMeasurer().TextHeight(FFont, Text); }

private:
    TFont FFont;
};

}  // namespace vcl
