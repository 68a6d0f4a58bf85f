// TNDateEdit: the runtime package's date edit. It holds a date as the text of the process's short
// date format (rtl::FormatSettings, "dd.mm.yyyy" by default); the date is what that text reads as.
//
// The empty date is 0 and shows as the empty text. Setting a date drops its time of day. Reading
// the date of a text that is no date raises rtl::EConvertError "'<text>' is not a valid date"; a text
// of blanks is the empty date.
#pragma once

#include "rtl/DateUtils.h"
#include "vcl/StdCtrls.h"

namespace ril {

class TNDateEdit : public vcl::TCustomEdit {
public:
    explicit TNDateEdit(vcl::TComponent* AOwner) : vcl::TCustomEdit(AOwner) {}

    rtl::TDateTime Date() const;
    void SetDate(rtl::TDateTime Value);
};

}  // namespace ril
