/*
 * Converts between calendar fields, date text and a day count held in a double. DecodeDate and
 * DecodeTime go through SplitDateTime, which checks the range and rounds to milliseconds; encoding
 * joins a day number and a day fraction in ComposeDateTime. Reading runs a scanner over the text,
 * ScanDate before ScanTime, and both end in the same TryEncode range checks the numeric functions
 * use. Writing walks a format string in AppendFormatted, which calls itself for the formats kept
 * in FormatSettings. Those global settings steer both directions, and the replaceable clock
 * supplies the current year for short dates.
 */
#include "rtl/DateUtils.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <utility>

#include "rtl/Currency.h"

namespace rtl {

TFormatSettings FormatSettings;

namespace {

// Empty until SetClock installs a function; Now tests it on each call, so a replacement takes
// effect at once.
TClockFunction gClock;

TDateTime SystemNow() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t seconds = system_clock::to_time_t(now);
    auto msec = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    // The remainder takes the sign of the count, so before 1970 it must be brought back into
    // 0..999.
    if (msec < 0) msec += 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    // tm counts years from 1900 and months from 0. A leap second can arrive as 60, which
    // EncodeTime would reject with an exception, so it is held at 59.
    return EncodeDateTime(static_cast<Word>(local.tm_year + 1900), static_cast<Word>(local.tm_mon + 1),
                          static_cast<Word>(local.tm_mday), static_cast<Word>(local.tm_hour),
                          static_cast<Word>(local.tm_min), static_cast<Word>(std::min(local.tm_sec, 59)),
                          static_cast<Word>(msec));
}

// Day numbers of the first and last representable day; 1899-12-30 is day 0.
constexpr long kFirstDay = -693593;  // 0001-01-01
constexpr long kLastDay = 2958465;   // 9999-12-31
constexpr long kMSecsPerDay = 86400000;
// Days from 1899-12-30 to 1970-01-01.
constexpr long kUnixDelta = 25569;

// Days since 1970-01-01 of a proleptic Gregorian date.
long DaysFromCivil(long y, unsigned m, unsigned d) {
    // The year is taken to start in March, which puts the leap day at its end; January and
    // February therefore belong to the year before.
    y -= m <= 2;
    // An era is 400 years or 146097 days. The step back by 399 makes the division round down for
    // negative years.
    const long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of the March-based year, from 0. January 1 gives (153 * 10 + 2) / 5 + 1 - 1 = 306.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 1970-01-01 becomes year 1969 of era 4 with yoe 369 and doe 135080, so 584388 + 135080 -
    // 719468 = 0.
    return era * 146097 + static_cast<long>(doe) - 719468;
}

// The inverse of DaysFromCivil, with the same March-based years and 400-year eras. Both must keep
// the same offset 719468, or a date would not survive encoding and decoding.
void CivilFromDays(long z, long& y, unsigned& m, unsigned& d) {
    z += 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out before dividing by 365. On the last day of an era, 146096 - 100 + 4
    // - 1 = 145999 gives year 399; without the last term it would give 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Month counted from March as 0. For day 306 this is 1532 / 153 = 10, then d = 306 - 306 + 1 =
    // 1 and m = 10 - 9 = 1, January 1.
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
}

// The day number and the milliseconds of the day; false outside the date range.
bool SplitDateTime(TDateTime dt, long& day, long& msec) {
    // Written as a negated test so that NaN, which fails both comparisons, is refused too. The
    // lower bound reaches almost a day below kFirstDay because -693593.75 is still 0001-01-01, at
    // 18:00.
    if (!(dt > kFirstDay - 1.0 && dt < kLastDay + 1.0)) return false;
    double whole = std::trunc(dt);
    day = static_cast<long>(whole);
    msec = static_cast<long>(std::llround(std::fabs(dt - whole) * kMSecsPerDay));
    // Rounding can reach a full day. 1.99999999999 gives day 1 and 86400000 ms, which becomes day
    // 2 and 0 ms, so the date and the time decoded from one value agree.
    if (msec >= kMSecsPerDay) {
        msec -= kMSecsPerDay;
        day += dt < 0 ? -1 : 1;
    }
    // Checked again because the carry may have moved the day past the last one.
    return day >= kFirstDay && day <= kLastDay;
}

// A day and a time of day as one value; before 1899-12-30 the time counts away from zero.
TDateTime ComposeDateTime(TDateTime date, TDateTime time) {
    return date < 0 ? date - time : date + time;
}

Word CurrentYear() {
    return YearOf(Now());
}

// The width is a minimum: 7 at width 2 is "07", while a longer number is never cut.
String Padded(long value, std::size_t width) {
    String digits = std::to_string(value);
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    return digits;
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Only the text is lowered, so the prefix must be given in lower case.
bool StartsWithNoCase(const String& text, std::size_t pos, const char* prefix) {
    for (std::size_t k = 0; prefix[k] != 0; ++k) {
        if (pos + k >= text.size() || Lower(text[pos + k]) != prefix[k]) return false;
    }
    return true;
}

[[noreturn]] void RaiseUnsupported(const String& format) {
    throw EConvertError("Unsupported date format: '" + format + "'");
}

// Writes dt after one format, appending to out. Depth is 0 for the caller's format and grows by
// one for each format taken from the settings; at depth 2 the letters that expand to such a format
// write nothing, which ends the recursion when a setting refers to itself, such as a
// ShortDateFormat holding "c".
void AppendFormatted(String& out, const String& format, TDateTime dt, int depth) {
    Word year = 0, month = 0, day = 0, hour = 0, min = 0, sec = 0, msec = 0;
    DecodeDate(dt, year, month, day);
    DecodeTime(dt, hour, min, sec, msec);
    // Tells minutes from months for the letter m. Only h sets it and the other field letters clear
    // it; separators and literal text leave it alone, so the mm in "hh:mm" is minutes.
    bool afterHour = false;
    std::size_t i = 0;
    while (i < format.size()) {
        char c = format[i];
        char lc = Lower(c);
        if (c == '"' || c == '\'') {
            std::size_t end = format.find(c, i + 1);
            // A quote that is never closed takes the rest of the format as literal text.
            if (end == String::npos) end = format.size();
            out.append(format, i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        if (c == '/') {
            out += FormatSettings.DateSeparator;
            ++i;
            continue;
        }
        if (c == ':') {
            out += FormatSettings.TimeSeparator;
            ++i;
            continue;
        }
        // Must come before the literal branch, since a is no field letter: "am/pm" would otherwise
        // print an a and then read the m as a month or minutes.
        if (lc == 'a' && (StartsWithNoCase(format, i, "am/pm") || StartsWithNoCase(format, i, "a/p") ||
                          StartsWithNoCase(format, i, "ampm")))
            RaiseUnsupported(format);
        // Bytes of multi-byte UTF-8 characters also pass here one by one, because Lower changes
        // ASCII letters only.
        if (lc != 'c' && lc != 'd' && lc != 'm' && lc != 'y' && lc != 'h' && lc != 'n' && lc != 's' &&
            lc != 'z' && lc != 't') {
            out += c;
            ++i;
            continue;
        }
        std::size_t run = 1;
        while (i + run < format.size() && Lower(format[i + run]) == lc) ++run;
        i += run;
        switch (lc) {
            case 'c':
                if (depth < 2) {
                    AppendFormatted(out, FormatSettings.ShortDateFormat, dt, depth + 1);
                    // The time is left out only at exact midnight; a single millisecond is enough
                    // to show it.
                    if (hour != 0 || min != 0 || sec != 0 || msec != 0) {
                        out += ' ';
                        AppendFormatted(out, FormatSettings.LongTimeFormat, dt, depth + 1);
                    }
                }
                afterHour = false;
                break;
            case 'd':
                // One or two letters give the number and five the short date; three, four or more
                // than five are refused.
                if (run == 1 || run == 2) {
                    out += Padded(day, run);
                } else if (run == 5) {
                    if (depth < 2) AppendFormatted(out, FormatSettings.ShortDateFormat, dt, depth + 1);
                } else {
                    RaiseUnsupported(format);
                }
                afterHour = false;
                break;
            case 'm':
                if (run > 2) RaiseUnsupported(format);
                out += Padded(afterHour ? min : month, run);
                afterHour = false;
                break;
            case 'y':
                // 2025 is "25" for one or two letters and "2025" for three or more.
                out += run <= 2 ? Padded(year % 100, 2) : Padded(year, 4);
                afterHour = false;
                break;
            case 'h':
                out += Padded(hour, run == 1 ? 1 : 2);
                afterHour = true;
                break;
            case 'n':
                out += Padded(min, run == 1 ? 1 : 2);
                afterHour = false;
                break;
            case 's':
                out += Padded(sec, run == 1 ? 1 : 2);
                afterHour = false;
                break;
            case 'z':
                // 7 ms is "7" for one or two letters and "007" from three on.
                out += Padded(msec, run < 3 ? 1 : 3);
                afterHour = false;
                break;
            case 't':
                if (depth < 2) {
                    AppendFormatted(out,
                                    run == 1 ? FormatSettings.ShortTimeFormat : FormatSettings.LongTimeFormat,
                                    dt, depth + 1);
                }
                afterHour = false;
                break;
        }
    }
}

// ---- Reading date text -------------------------------------------------------------------------------

struct TTextScanner {
    const String& Text;
    std::size_t Pos = 0;

    void SkipBlanks() {
        while (Pos < Text.size() && static_cast<unsigned char>(Text[Pos]) <= ' ') ++Pos;
    }
    bool AtEnd() const { return Pos >= Text.size(); }
    // Up to `maxDigits` decimal digits; false when there is none.
    bool Number(Word& value, std::size_t& length, std::size_t maxDigits) {
        SkipBlanks();
        length = 0;
        unsigned v = 0;
        while (Pos < Text.size() && length < maxDigits && Text[Pos] >= '0' && Text[Pos] <= '9') {
            v = v * 10 + static_cast<unsigned>(Text[Pos] - '0');
            ++Pos;
            ++length;
        }
        value = static_cast<Word>(v);
        return length > 0;
    }
    bool Literal(const String& separator) {
        SkipBlanks();
        // An empty separator never matches, otherwise digits could be split without anything
        // between them.
        if (separator.empty() || Text.compare(Pos, separator.size(), separator) != 0) return false;
        Pos += separator.size();
        return true;
    }
};

enum class TDateOrder { DMY, MDY, YMD };

// The first d, m or y in the format decides, so "mm/dd/yyyy" is MDY. A format with none of them
// reads as day, month, year.
TDateOrder GetDateOrder(const String& format) {
    for (char c : format) {
        switch (Lower(c)) {
            case 'd':
                return TDateOrder::DMY;
            case 'm':
                return TDateOrder::MDY;
            case 'y':
                return TDateOrder::YMD;
            default:
                break;
        }
    }
    return TDateOrder::DMY;
}

}  // namespace

Word ExpandYear(Word year, std::size_t length) {
    if (length > 2) return year;
    int current = CurrentYear();
    int window = FormatSettings.TwoDigitYearCenturyWindow;
    // In 2025 with a window of 50 the pivot is 1975 and its century 1900. 80 becomes 1980; 30
    // becomes 1930, lies before the pivot and moves to 2030. With window 0 the current century is
    // used unshifted.
    int pivot = current - (window > 0 ? window : 0);
    int full = year + pivot / 100 * 100;
    if (window > 0 && full < pivot) full += 100;
    return static_cast<Word>(full);
}

namespace {

// Reads two or three numbers and leaves Pos right after the last, so that a time may follow. A
// separator after the second number commits to a third: "05.03." fails.
bool ScanDate(TTextScanner& s, TDateTime& date) {
    Word n1 = 0, n2 = 0, n3 = 0;
    std::size_t l1 = 0, l2 = 0, l3 = 0;
    const String& sep = FormatSettings.DateSeparator;
    if (!s.Number(n1, l1, 4) || !s.Literal(sep) || !s.Number(n2, l2, 4)) return false;
    bool hasThird = false;
    std::size_t afterSecond = s.Pos;
    if (s.Literal(sep)) {
        if (!s.Number(n3, l3, 4)) return false;
        hasThird = true;
    } else {
        // Literal has skipped the blanks while looking, so the position goes back to the end of
        // the second number.
        s.Pos = afterSecond;
    }
    Word y = 0, m = 0, d = 0;
    TDateOrder order = GetDateOrder(FormatSettings.ShortDateFormat);
    if (!hasThird) {
        // Without a year, both MDY and YMD read month before day. 29 February passes only when the
        // current year is a leap year.
        y = CurrentYear();
        if (order == TDateOrder::DMY) {
            d = n1;
            m = n2;
        } else {
            m = n1;
            d = n2;
        }
    } else {
        switch (order) {
            case TDateOrder::DMY:
                d = n1, m = n2, y = ExpandYear(n3, l3);
                break;
            case TDateOrder::MDY:
                m = n1, d = n2, y = ExpandYear(n3, l3);
                break;
            case TDateOrder::YMD:
                y = ExpandYear(n1, l1), m = n2, d = n3;
                break;
        }
    }
    return TryEncodeDate(y, m, d, date);
}

bool ScanTime(TTextScanner& s, TDateTime& time) {
    Word h = 0, n = 0, sec = 0, ms = 0;
    std::size_t len = 0;
    const String& sep = FormatSettings.TimeSeparator;
    if (!s.Number(h, len, 2) || !s.Literal(sep) || !s.Number(n, len, 2)) return false;
    std::size_t afterMinutes = s.Pos;
    if (s.Literal(sep)) {
        if (!s.Number(sec, len, 2)) return false;
        // The fraction always starts with a point, whatever the settings say. Its digits are
        // scaled to three places: ".5" reads 5 and grows to 50 and then 500 ms.
        if (s.Pos < s.Text.size() && s.Text[s.Pos] == '.') {
            ++s.Pos;
            if (!s.Number(ms, len, 3)) return false;
            while (len++ < 3) ms = static_cast<Word>(ms * 10);
        }
    } else {
        s.Pos = afterMinutes;
    }
    return TryEncodeTime(h, n, sec, ms, time);
}

}  // namespace

// Hands back the old function, so a caller can put it in again afterwards.
TClockFunction SetClock(TClockFunction clock) {
    return std::exchange(gClock, std::move(clock));
}

TDateTime Now() {
    return gClock ? gClock() : SystemNow();
}
TDateTime Date() {
    return DateOf(Now());
}
TDateTime Time() {
    return TimeOf(Now());
}

bool IsLeapYear(Word year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

// Answers 0 for a month outside 1..12, which also keeps the table index in range.
Word DaysInAMonth(Word year, Word month) {
    static constexpr Word days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

// Leaves date untouched on failure. On success 1970-01-01 is 0 + 25569 = 25569.
bool TryEncodeDate(Word year, Word month, Word day, TDateTime& date) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInAMonth(year, month))
        return false;
    date = static_cast<TDateTime>(DaysFromCivil(year, month, day) + kUnixDelta);
    return true;
}

TDateTime EncodeDate(Word year, Word month, Word day) {
    TDateTime date = 0;
    if (!TryEncodeDate(year, month, day, date)) throw EConvertError("Invalid argument to date encode");
    return date;
}

// 24:00 is refused, so the result stays below 1. For 06:00 it is 21600000 / 86400000 = 0.25; on
// failure time keeps its value.
bool TryEncodeTime(Word hour, Word min, Word sec, Word msec, TDateTime& time) {
    if (hour > 23 || min > 59 || sec > 59 || msec > 999) return false;
    time = ((hour * 60 + min) * 60 + sec) * 1000.0 + msec;
    time /= MSecsPerDay;
    return true;
}

TDateTime EncodeTime(Word hour, Word min, Word sec, Word msec) {
    TDateTime time = 0;
    if (!TryEncodeTime(hour, min, sec, msec, time)) throw EConvertError("Invalid argument to time encode");
    return time;
}

TDateTime EncodeDateTime(Word year, Word month, Word day, Word hour, Word min, Word sec, Word msec) {
    return ComposeDateTime(EncodeDate(year, month, day), EncodeTime(hour, min, sec, msec));
}

// All zeros is the only sign of a failed decode, as year 0 is no valid year. StartOfTheMonth and
// EndOfTheMonth then throw, because EncodeDate refuses the zeros.
void DecodeDate(TDateTime dt, Word& year, Word& month, Word& day) {
    long dayNumber = 0, msec = 0;
    if (!SplitDateTime(dt, dayNumber, msec)) {
        year = month = day = 0;
        return;
    }
    long y = 0;
    unsigned m = 0, d = 0;
    CivilFromDays(dayNumber - kUnixDelta, y, m, d);
    year = static_cast<Word>(y);
    month = static_cast<Word>(m);
    day = static_cast<Word>(d);
}

void DecodeTime(TDateTime dt, Word& hour, Word& min, Word& sec, Word& msec) {
    long dayNumber = 0, ms = 0;
    if (!SplitDateTime(dt, dayNumber, ms)) ms = 0;
    hour = static_cast<Word>(ms / 3600000);
    min = static_cast<Word>(ms / 60000 % 60);
    sec = static_cast<Word>(ms / 1000 % 60);
    msec = static_cast<Word>(ms % 1000);
}

// Truncates toward zero, which is midnight on both sides of day 0: -1.25 gives -1, where rounding
// down would give -2. Unlike DecodeDate it neither rounds to milliseconds nor checks the range.
TDateTime DateOf(TDateTime dt) {
    return std::trunc(dt);
}
TDateTime TimeOf(TDateTime dt) {
    return std::fabs(dt - std::trunc(dt));
}

Word YearOf(TDateTime dt) {
    Word y = 0, m = 0, d = 0;
    DecodeDate(dt, y, m, d);
    return y;
}

Word MonthOf(TDateTime dt) {
    Word y = 0, m = 0, d = 0;
    DecodeDate(dt, y, m, d);
    return m;
}

Word DayOf(TDateTime dt) {
    Word y = 0, m = 0, d = 0;
    DecodeDate(dt, y, m, d);
    return d;
}

// Moves the day and the time apart because the fraction changes sign at day 0. -1.25 plus 2 days
// is 1 and 0.25, so 1.25; plain addition would give 0.75. The range is not checked here.
TDateTime IncDay(TDateTime dt, Integer days) {
    TDateTime date = DateOf(dt) + days;
    return ComposeDateTime(date, TimeOf(dt));
}

TDateTime IncMonth(TDateTime dt, Integer months) {
    Word y = 0, m = 0, d = 0;
    DecodeDate(dt, y, m, d);
    // Months are counted from year 0. 2024-01-31 plus 1 month gives 24289, so year 2024, month 2,
    // and day 31 drops to 29. A value that decoded as zeros ends in an exception too, through the
    // year check or day 0.
    long total = static_cast<long>(y) * 12 + (m - 1) + months;
    long year = total / 12;
    Word month = static_cast<Word>(total % 12 + 1);
    if (year < 1 || year > 9999) throw EConvertError("Invalid argument to date encode");
    Word day = std::min(d, DaysInAMonth(static_cast<Word>(year), month));
    return ComposeDateTime(EncodeDate(static_cast<Word>(year), month, day), TimeOf(dt));
}

TDateTime StartOfTheMonth(TDateTime dt) {
    Word y = 0, m = 0, d = 0;
    DecodeDate(dt, y, m, d);
    return EncodeDate(y, m, 1);
}

TDateTime EndOfTheMonth(TDateTime dt) {
    Word y = 0, m = 0, d = 0;
    DecodeDate(dt, y, m, d);
    return EncodeDateTime(y, m, DaysInAMonth(y, m), 23, 59, 59, 999);
}

String FormatDateTime(const String& format, TDateTime dt) {
    long day = 0, msec = 0;
    // Checked first because DecodeDate would turn such a value into zeros, which would then be
    // printed as if they were a date.
    if (!SplitDateTime(dt, day, msec))
        throw EConvertError("'" + FloatToStr(dt) + "' is not a valid date and time");
    String out;
    AppendFormatted(out, format, dt, 0);
    return out;
}

String DateToStr(TDateTime dt) {
    return FormatDateTime(FormatSettings.ShortDateFormat, dt);
}
String DateTimeToStr(TDateTime dt) {
    return FormatDateTime("c", dt);
}

// Reads into a local, so date changes only when the whole text is a date; anything but blanks
// after it makes the call fail.
bool TryStrToDate(const String& text, TDateTime& date) {
    TTextScanner s{text};
    TDateTime value = 0;
    if (!ScanDate(s, value)) return false;
    s.SkipBlanks();
    if (!s.AtEnd()) return false;
    date = value;
    return true;
}

TDateTime StrToDate(const String& text) {
    TDateTime date = 0;
    if (!TryStrToDate(text, date)) throw EConvertError("'" + text + "' is not a valid date");
    return date;
}

bool TryStrToDateTime(const String& text, TDateTime& dt) {
    TTextScanner s{text};
    TDateTime date = 0, time = 0;
    if (ScanDate(s, date)) {
        s.SkipBlanks();
        if (!s.AtEnd() && !ScanTime(s, time)) return false;
    } else {
        // No date could be read, so the text is tried from its start as a time alone. The date
        // stays 0 and "06:00" gives 0.25.
        s.Pos = 0;
        if (!ScanTime(s, time)) return false;
    }
    s.SkipBlanks();
    if (!s.AtEnd()) return false;
    dt = ComposeDateTime(date, time);
    return true;
}

TDateTime StrToDateTime(const String& text) {
    TDateTime dt = 0;
    if (!TryStrToDateTime(text, dt)) throw EConvertError("'" + text + "' is not a valid date and time");
    return dt;
}

}  // namespace rtl
