// What the resources of the filter frames place their rows with: one row is a label, a reference
// edit and its exclusion box (hint "Кроме выбранных значений"), left to right at one height.
#pragma once

#include "sorpack/RefEdit.h"
#include "vcl/Builder.h"
#include "vcl/StdCtrls.h"

namespace mub2::res {

struct TFilterRowDef {
    const char* Label;
    vcl::TLabel** LabelField;
    const char* Caption;
    const char* Edit;
    sor::TReferenceEdit** EditField;
    const char* RefName;
    const char* KeyField;
    const char* ResultField;
    const char* RefParams;
    const char* Box;
    vcl::TCheckBox** BoxField;
};

// Where a frame's rows stand: the edit's left edge and width; the label before it, the box after.
struct TFilterRowLayout {
    rtl::Integer EditLeft;
    rtl::Integer EditWidth;
};

// The row at Top, on Frame; the tab order goes on from TabOrder. The edit's other settings are the
// caller's.
sor::TReferenceEdit& FilterRow(vcl::TBuilder& b, vcl::TWinControl& Frame, const TFilterRowDef& Row,
                               const TFilterRowLayout& Layout, rtl::Integer Top, rtl::Integer& TabOrder);

}  // namespace mub2::res
