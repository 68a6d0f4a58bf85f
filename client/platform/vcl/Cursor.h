// The mouse cursor of the screen: what the user sees over every form of the process. Long
// operations show the hourglass (crHourGlass) and put the default (crDefault) back when they end;
// the forms' own cursors show again under crDefault. Headless, the value is kept for whoever asks
// (a host that draws, a test).
#pragma once

#include "rtl/Types.h"

namespace vcl {

// Cursor identifiers of the class library: 0 the default, negative the standard cursors.
using TCursor = rtl::Integer;
inline constexpr TCursor crDefault = 0;
inline constexpr TCursor crArrow = -2;
inline constexpr TCursor crHourGlass = -11;

// The screen's cursor; crDefault at start.
TCursor ScreenCursor();
void SetScreenCursor(TCursor Value);

}  // namespace vcl
