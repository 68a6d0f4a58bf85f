// The colours in which every data grid of the process shows its selected rows.
#pragma once

#include "vcl/Graphics.h"

namespace ril {

struct TGridSelectedRowColors {
    // Text and background of the selected rows of a grid that has the focus; clNone keeps the
    // grid's own highlight.
    vcl::TColor FocusedTextColor = vcl::clNone;
    vcl::TColor FocusedBkColor = vcl::clNone;
    // Text and background of the selected rows of a grid without the focus.
    vcl::TColor TextColor = vcl::clNone;
    vcl::TColor BkColor = vcl::clNone;
};

void SetGridSelectedRowColor(vcl::TColor FocusedTextColor, vcl::TColor FocusedBkColor, vcl::TColor TextColor,
                             vcl::TColor BkColor);
const TGridSelectedRowColors& GridSelectedRowColors();

}  // namespace ril
