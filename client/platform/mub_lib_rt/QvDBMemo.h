// TQvDBMemo: the control library's data-aware memo (QvDBText.h). It shows the field's text as it
// is (TField::AsString) and writes what the user typed, as it is, when the user leaves the memo and
// when the data set asks its controls for their values before a post.
// TQvPanel: the control library's panel, a plain panel here.
#pragma once

#include "mub_lib_rt/QvDBText.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"

namespace qv {

class TQvDBMemo : public TQvDBText<vcl::TMemo> {
public:
    explicit TQvDBMemo(vcl::TComponent* AOwner);

protected:
    void DoExit() override;
    String FieldText(const vcl::TField& Field) const override { return Field.AsString(); }
    void SetFieldText(vcl::TField& Field, const String& Text) const override { Field.SetAsString(Text); }
};

class TQvPanel : public vcl::TPanel {
public:
    explicit TQvPanel(vcl::TComponent* AOwner) : vcl::TPanel(AOwner) {}
};

}  // namespace qv
