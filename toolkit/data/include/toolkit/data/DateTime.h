#pragma once
// Date-times are doubles in the OLE automation convention: whole days since 1899-12-30, the fraction
// being the time of day. 0 means "no date" throughout this system, so the text forms of 0 are empty.

#include <string>
#include <string_view>

namespace vcl {

using TDateTime = double;
constexpr TDateTime NoDate = 0.0;

struct TDateTimeParts {
  int Year = 1899, Month = 12, Day = 30;
  int Hour = 0, Minute = 0, Second = 0, MilliSecond = 0;
};

// Throw EConvertError for an impossible date or time (31/02, 25:00).
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int minute, int second, int milliSecond = 0);
TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int milliSecond = 0);
bool TryEncodeDate(int year, int month, int day, TDateTime& result);

// Rounded to the nearest millisecond, so 10:30 stored as a double reads back as 10:30:00.000. A value
// outside the years 1 to 9999, or not a number, decodes as the epoch (30/12/1899 00:00).
TDateTimeParts DecodeDateTime(TDateTime value);

TDateTime DateOf(TDateTime value);  // midnight of the same day
TDateTime TimeOf(TDateTime value);  // the time of day alone
TDateTime Now();
TDateTime Date();
bool IsLeapYear(int year);
int DaysInMonth(int year, int month);

// Format tokens: d dd (day), m mm (month, or minutes right after an hour token), yy yyyy, h hh, n nn
// (minutes), s ss, z zzz; text between double or single quotes is copied; any other character is copied.
// FormatDateTime("hhnn", t) gives "1430". Month names (mmm, mmmm) and day names (ddd, dddd) are Portuguese.
std::string FormatDateTime(std::string_view format, TDateTime value);
// dd/mm/yyyy; empty for 0.
std::string DateToStr(TDateTime value);
// dd/mm/yyyy hh:nn:ss, or the date alone when the time is midnight; empty for 0.
std::string DateTimeToStr(TDateTime value);

// Reads "dd/mm/yyyy" (also d/m/yy, two-digit years meaning 2000-2049 and 1950-1999) or "yyyy-mm-dd",
// optionally followed by " hh:nn" or " hh:nn:ss" ("T" may stand for the blank after an ISO date). An empty
// or blank text is 0 (no date). Anything else throws EConvertError.
TDateTime StrToDate(std::string_view text);
bool TryStrToDate(std::string_view text, TDateTime& result);

}  // namespace vcl
