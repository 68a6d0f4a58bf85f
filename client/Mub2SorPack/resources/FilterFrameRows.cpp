/*
 * Builds a filter row as three controls that the frame both owns and parents, storing each through
 * the field pointer in the row definition and advancing the caller's tab order by two, once for
 * the edit and once for the box.
 */
#include "Mub2SorPack/resources/FilterFrameRows.h"

namespace mub2::res {

sor::TReferenceEdit& FilterRow(vcl::TBuilder& b, vcl::TWinControl& Frame, const TFilterRowDef& Row,
                               const TFilterRowLayout& Layout, rtl::Integer Top, rtl::Integer& TabOrder) {
    b.Create<vcl::TLabel>(&Frame, &Frame, Row.Label, Row.LabelField, [&](vcl::TLabel& c) {
        // With EditLeft 130 the label spans 4 to 126, stopping four pixels short of the edit.
        c.SetBounds(4, Top + 3, Layout.EditLeft - 8, 13);
        c.SetCaption(Row.Caption);
    });
    sor::TReferenceEdit& edit =
        b.Create<sor::TReferenceEdit>(&Frame, &Frame, Row.Edit, Row.EditField, [&](sor::TReferenceEdit& c) {
            c.SetBounds(Layout.EditLeft, Top, Layout.EditWidth, 21);
            c.SetTabOrder(TabOrder++);
            c.SetRefName(Row.RefName);
            c.SetKeyFieldName(Row.KeyField);
            c.SetResultFieldName(Row.ResultField);
            c.SetRefParams(Row.RefParams);
        });
    b.Create<vcl::TCheckBox>(&Frame, &Frame, Row.Box, Row.BoxField, [&](vcl::TCheckBox& c) {
        c.SetBounds(Layout.EditLeft + Layout.EditWidth + 6, Top + 2, 17, 17);
        c.SetTabOrder(TabOrder++);
        c.SetHint("Кроме выбранных значений");
        c.SetShowHint(true);
    });
    return edit;
}

}  // namespace mub2::res
