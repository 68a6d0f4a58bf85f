// What the component resources of the cheque and responsible-person frames write their controls
// with: a field label over its control, and the person edit on the host reference RESPPERSON.
#pragma once

#include <functional>

#include "mub_lib_rt/QvFieldLabel.h"
#include "sorpack/RefEdit.h"
#include "vcl/Builder.h"

namespace mub2::res {

// The label Caption (a qv::TQvFieldLabel named LabelName, published in LabelField) at Top, and under
// it the control of class C named Name (published in Field), the label's focus control, at tab Tab,
// set up by Setup.
template <class C, class F>
C& LabelledControl(vcl::TBuilder& b, vcl::TWinControl& Parent, const char* LabelName,
                   qv::TQvFieldLabel** LabelField, const char* Caption, const char* Name, F** Field,
                   rtl::Integer Left, rtl::Integer Top, rtl::Integer Width, rtl::Integer Tab,
                   const std::function<void(C&)>& Setup = {}) {
    qv::TQvFieldLabel& label =
        b.Create<qv::TQvFieldLabel>(&b.Root(), &Parent, LabelName, LabelField, [&](qv::TQvFieldLabel& l) {
            l.SetCaption(Caption);
            l.SetBounds(Left, Top, Width, 13);
        });
    C& control = b.Create<C>(&b.Root(), &Parent, Name, Field, [&](C& c) {
        c.SetBounds(Left, Top + 16, Width, 21);
        c.SetTabOrder(Tab);
        if (Setup) Setup(c);
    });
    label.SetFocusControl(&control);
    return control;
}

// A person edit: the host reference RESPPERSON, key ID, shown FIO, typed names taken, at most 255
// characters, with its designed fields.
inline void SetupPersonEdit(sor::TExDBReferenceEdit& Edit, const char* DataField,
                            const char* AlterDataField) {
    Edit.SetRefName("RESPPERSON");
    Edit.SetKeyFieldName("ID");
    Edit.SetResultFieldName("FIO");
    Edit.SetRefOnly(false);
    Edit.SetMaxLength(255);
    Edit.SetDataField(DataField);
    Edit.SetAlterDataField(AlterDataField);
}

}  // namespace mub2::res
