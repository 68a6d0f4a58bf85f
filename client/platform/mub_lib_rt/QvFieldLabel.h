// TQvFieldLabel: the label of a data field's control. Beside its caption it shows a trailing text
// (SetTrail) that the program changes as the field's value changes (a count of characters, a
// warning), so that the designed caption stays as it is: the label shows Caption followed by
// Trail.
#pragma once

#include "vcl/StdCtrls.h"

namespace qv {

using rtl::String;

class TQvFieldLabel : public vcl::TCustomLabel {
public:
    explicit TQvFieldLabel(vcl::TComponent* AOwner) : vcl::TCustomLabel(AOwner) {}

    const String& Trail() const { return FTrail; }
    void SetTrail(const String& Value) { FTrail = Value; }
    // What the label shows: the caption, then the trailing text.
    String DisplayCaption() const { return Caption() + FTrail; }

private:
    String FTrail;
};

}  // namespace qv
