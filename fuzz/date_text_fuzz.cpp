// Date text in and out: the server's form (ril::NStringToDateTime, DateTimeToNString) and the
// user's (rtl::StrToDate, StrToDateTime, FormatDateTime), under several date formats. Whatever a
// reader takes, its writer writes, and the server's form reads back as itself; a value that decodes
// to no date is refused by the writers with EConvertError, never written as text no reader takes.
//
// Input: a byte choosing the date format, a byte for the two-digit-year window, eight bytes of a
// value, then texts separated by zero bytes: a date text, a format.
#include <string>

#include "FuzzSupport.h"
#include "rilpack/Utils.h"
#include "rtl/DateUtils.h"

namespace {

struct TDateFormat {
    const char* Separator;
    const char* ShortDate;
    bool FullYear;  // the format writes the year with four digits
};
const TDateFormat cFormats[] = {
    {".", "dd.mm.yyyy", true},
    {"-", "yyyy-mm-dd", true},
    {"/", "mm/dd/yyyy", true},
    {".", "d.m.yy", false},
};

// The server's text of a value: written, read back, it is the same text.
void CheckServerText(rtl::TDateTime value, const std::string& from) {
    const std::string text = ril::DateTimeToNString(value);
    rtl::TDateTime back = 0;
    FUZZ_CHECK(ril::TryNStringToDateTime(text, back), from + " written as " + text + ", which does not read");
    FUZZ_CHECK(ril::DateTimeToNString(back) == text,
               from + " written as " + text + ", read back as another date");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // "Today" is fixed, so that a year without century and a date without year read alike in
    // every run.
    rtl::SetClock([] { return rtl::EncodeDateTime(2024, 5, 17, 10, 30, 0, 0); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    fuzz::TInput input(Data, Size);
    const TDateFormat& format = cFormats[input.Choice(std::size(cFormats))];
    const rtl::TFormatSettings saved = rtl::FormatSettings;
    rtl::FormatSettings.DateSeparator = format.Separator;
    rtl::FormatSettings.ShortDateFormat = format.ShortDate;
    rtl::FormatSettings.TwoDigitYearCenturyWindow = input.Byte() % 100;
    const double raw = input.Value<double>();
    const std::string text = input.Part();
    const std::string userFormat = input.Part();

    // The server's form.
    rtl::TDateTime value = 0;
    if (ril::TryNStringToDateTime(text, value)) CheckServerText(value, "'" + text + "'");
    try {
        CheckServerText(raw, "the value " + rtl::FloatToStr(raw));
    } catch (const rtl::EConvertError&) {
        // a value that decodes to no date
    }

    // The user's forms: what is read is written, and a date with its century reads back.
    rtl::TDateTime date = 0;
    if (rtl::TryStrToDate(text, date)) {
        const std::string shown = rtl::DateToStr(date);
        rtl::TDateTime back = 0;
        FUZZ_CHECK(rtl::TryStrToDate(shown, back),
                   "'" + text + "' shown as " + shown + ", which does not read");
        if (format.FullYear)
            FUZZ_CHECK(back == date, "'" + text + "' shown as " + shown + ", read back as another date");
        CheckServerText(date, "'" + text + "'");
    }
    rtl::TDateTime dateTime = 0;
    if (rtl::TryStrToDateTime(text, dateTime)) {
        (void)rtl::DateTimeToStr(dateTime);
        CheckServerText(dateTime, "'" + text + "'");
    }

    // Any format over any value: text, or EConvertError.
    for (const rtl::TDateTime v : {value, date, raw}) {
        try {
            (void)rtl::FormatDateTime(userFormat, v);
        } catch (const rtl::EConvertError&) {
        }
        try {
            (void)rtl::IncMonth(v, static_cast<rtl::Integer>(userFormat.size()) - 8);
            (void)rtl::EndOfTheMonth(v);
        } catch (const rtl::EConvertError&) {
        }
    }
    rtl::FormatSettings = saved;
    return 0;
}
