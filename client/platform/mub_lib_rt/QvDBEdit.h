// TQvDBEdit: the control library's data-aware edit (QvDBText.h). It shows the field's display text
// and writes what the user typed when the user leaves the edit, through the field's text
// (TField::SetText).
#pragma once

#include "mub_lib_rt/QvDBText.h"
#include "vcl/StdCtrls.h"

namespace qv {

class TQvDBEdit : public TQvDBText<vcl::TCustomEdit> {
public:
    explicit TQvDBEdit(vcl::TComponent* AOwner);

protected:
    void DoExit() override;
    String FieldText(const vcl::TField& Field) const override { return Field.DisplayText(); }
    void SetFieldText(vcl::TField& Field, const String& Text) const override { Field.SetText(Text); }
};

}  // namespace qv
