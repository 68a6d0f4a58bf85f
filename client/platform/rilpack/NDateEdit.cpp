/*
 * Date parses the trimmed text afresh on each call and SetDate formats the day part, so no date is
 * cached.
 */
#include "rilpack/NDateEdit.h"

#include "rtl/SysUtils.h"

namespace ril {

rtl::TDateTime TNDateEdit::Date() const {
    const rtl::String text = rtl::Trim(Text());
    if (text.empty()) return 0;
    return rtl::StrToDate(text);
}

void TNDateEdit::SetDate(rtl::TDateTime Value) {
    const rtl::TDateTime date = rtl::DateOf(Value);
    SetText(date == 0 ? rtl::String() : rtl::DateToStr(date));
}

}  // namespace ril
