// Dates and times, the process's format settings, and date text.
//
// TDateTime counts days since 1899-12-30; the fraction is the time of day. A date before that day
// is negative and its fraction still counts forward from midnight: -1.25 is 1899-12-29 06:00.
// Dates run from 0001-01-01 to 9999-12-31.
#pragma once

#include <functional>

#include "rtl/Exceptions.h"
#include "rtl/Types.h"

namespace rtl {

using TDateTime = double;

constexpr double HoursPerDay = 24;
constexpr double MinsPerDay = 24 * 60;
constexpr double SecsPerDay = 24 * 60 * 60;
constexpr double MSecsPerDay = 24 * 60 * 60 * 1000;

// Format settings of the process. Every date text and display number of the process follows them;
// they are changed at run time (a date edit sets the separator and the short date format).
// In a date format "/" stands for DateSeparator and ":" for TimeSeparator.
struct TFormatSettings {
    String DateSeparator = ".";
    String TimeSeparator = ":";
    String ShortDateFormat = "dd.mm.yyyy";
    String ShortTimeFormat = "hh:nn";
    String LongTimeFormat = "hh:nn:ss";
    // Display numbers only (FormatCurr); number text is always written and read with ".".
    String DecimalSeparator = ".";
    String ThousandSeparator = " ";
    // A year of one or two digits in date text falls within this many years before the current
    // year and the years after it up to a century; 0 takes the current century.
    Integer TwoDigitYearCenturyWindow = 50;
};
extern TFormatSettings FormatSettings;

// The clock behind Now, Date and the current year. An empty function restores the system clock
// (local time). Returns the clock that was set before.
using TClockFunction = std::function<TDateTime()>;
TClockFunction SetClock(TClockFunction clock);

TDateTime Now();
TDateTime Date();  // today, midnight
TDateTime Time();  // the time of day now

bool IsLeapYear(Word year);
Word DaysInAMonth(Word year, Word month);

// EConvertError "Invalid argument to date encode" / "Invalid argument to time encode" for a day,
// month, year, hour, minute, second or millisecond out of range.
bool TryEncodeDate(Word year, Word month, Word day, TDateTime& date);
TDateTime EncodeDate(Word year, Word month, Word day);
bool TryEncodeTime(Word hour, Word min, Word sec, Word msec, TDateTime& time);
TDateTime EncodeTime(Word hour, Word min, Word sec, Word msec);
TDateTime EncodeDateTime(Word year, Word month, Word day, Word hour, Word min, Word sec, Word msec);
// A value outside the date range (or NaN) decodes as all zeros.
void DecodeDate(TDateTime dt, Word& year, Word& month, Word& day);
void DecodeTime(TDateTime dt, Word& hour, Word& min, Word& sec, Word& msec);

TDateTime DateOf(TDateTime dt);  // midnight of the day
TDateTime TimeOf(TDateTime dt);  // the time of day alone
Word YearOf(TDateTime dt);
Word MonthOf(TDateTime dt);
Word DayOf(TDateTime dt);
TDateTime IncDay(TDateTime dt, Integer days = 1);
// The same day `months` later, the last day of the month when the month is shorter; time kept.
TDateTime IncMonth(TDateTime dt, Integer months = 1);
TDateTime StartOfTheMonth(TDateTime dt);  // first day, 00:00:00.000
TDateTime EndOfTheMonth(TDateTime dt);    // last day, 23:59:59.999

// Date and time text after a format: d, dd (day), m, mm (month; minutes right after an hour),
// yy, yyyy (year), h, hh, n, nn, s, ss, z, zzz, c (short date, then the long time unless it is
// midnight), ddddd (short date), t (short time), tt (long time), "/" the date separator, ":" the
// time separator, text in single or double quotes as it stands; letters are read in either case.
// Every other character stands for itself. Day and month names are not supported (EConvertError).
// A value that decodes to no date (NaN, outside the date range once rounded to the millisecond)
// raises EConvertError "'<value>' is not a valid date and time", the value as FloatToStr writes it.
String FormatDateTime(const String& format, TDateTime dt);
String DateToStr(TDateTime dt);      // ShortDateFormat
String DateTimeToStr(TDateTime dt);  // "c"

// Reads a date in the order of ShortDateFormat (day, month and year in the order their letters
// come), its parts separated by DateSeparator, blanks allowed around them. Without a year the
// current year is taken; a year of one or two digits goes through TwoDigitYearCenturyWindow.
// StrToDate raises EConvertError "'<text>' is not a valid date".
bool TryStrToDate(const String& text, TDateTime& date);
// The year of date text written with Length digits: one or two digits go through
// TwoDigitYearCenturyWindow, longer years stay as they are.
Word ExpandYear(Word year, std::size_t length);
TDateTime StrToDate(const String& text);
// A date, a time ("hh:nn", "hh:nn:ss", "hh:nn:ss.zzz" with TimeSeparator) or a date followed by a
// time. StrToDateTime raises EConvertError "'<text>' is not a valid date and time".
bool TryStrToDateTime(const String& text, TDateTime& dt);
TDateTime StrToDateTime(const String& text);

}  // namespace rtl
