/*
 * Keeps one process-wide set of selected-row colours: setting replaces all four together, and
 * reading gives a reference to that same set.
 */
#include "rilpack/GridColors.h"

namespace ril {

namespace {
TGridSelectedRowColors FColors;
}

void SetGridSelectedRowColor(vcl::TColor FocusedTextColor, vcl::TColor FocusedBkColor, vcl::TColor TextColor,
                             vcl::TColor BkColor) {
    FColors = {FocusedTextColor, FocusedBkColor, TextColor, BkColor};
}

const TGridSelectedRowColors& GridSelectedRowColors() {
    return FColors;
}

}  // namespace ril
