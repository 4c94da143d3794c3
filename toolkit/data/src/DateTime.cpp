/*
 * Converts between calendar dates, times of day and text on one side and a single double on the
 * other, whose whole part counts days from 1899-12-30 and whose fraction is the time of day.
 * Encoding checks ranges and goes through DaysFromCivil; decoding goes through Split and then
 * CivilFromDays, so both directions must keep the same epoch shift and the same rule for negative
 * values. Formatting works from the decoded parts, while TryStrToDate scans its text with Reader
 * and builds the date through TryEncodeDate. The Try functions return false on bad input;
 * EncodeDate, EncodeTime and StrToDate throw EConvertError.
 */
#include "toolkit/data/DateTime.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "toolkit/data/Errors.h"

namespace vcl {
namespace {

constexpr long long kMsPerDay = 86'400'000;
// 1899-12-30 counted in days from 1970-01-01.
constexpr long long kEpochShift = -25'569;

// Days from 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
  // The year is made to start in March, so the leap day comes last and January and February belong
  // to the year before. For 1970-01-01 this gives y 1969, era 4, yoe 369, doy 306 and doe 135080,
  // and 4 * 146097 + 135080 - 719468 is 0.
  y -= m <= 2;
  // Integer division truncates toward zero, so negative years are shifted first to round down,
  // which keeps yoe within 0 to 399.
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = unsigned(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

// Undoes DaysFromCivil by the same March-based year. Day 0 gives doe 135080, yoe 369, doy 306 and
// mp 10, hence 1 January, and the year goes from 1969 to 1970 because the month is at most 2.
void CivilFromDays(long long z, int& year, int& month, int& day) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = unsigned(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long y = (long long)(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = int(doy - (153 * mp + 2) / 5 + 1);
  month = int(mp < 10 ? mp + 3 : mp - 9);
  year = int(y + (month <= 2));
}

const char* const kMonthShort[] = {"jan", "fev", "mar", "abr", "mai", "jun", "jul", "ago", "set", "out", "nov", "dez"};
const char* const kMonthLong[] = {"janeiro", "fevereiro", "março",    "abril",   "maio",     "junho",
                                  "julho",   "agosto",    "setembro", "outubro", "novembro", "dezembro"};
const char* const kDayShort[] = {"dom", "seg", "ter", "qua", "qui", "sex", "sáb"};
const char* const kDayLong[] = {"domingo",      "segunda-feira", "terça-feira", "quarta-feira",
                                "quinta-feira", "sexta-feira",   "sábado"};

std::string Pad(int value, int width) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%0*d", width, value);
  return buf;
}

// Whole days and the time of day in milliseconds, with the OLE rule that the fraction of a negative
// value still counts forward from midnight of its (truncated) day.
void Split(TDateTime value, long long& days, long long& ms) {
  // Values beyond the years 1 to 9999 (or not numbers at all) are no date: they read as the epoch.
  if (!std::isfinite(value) || std::fabs(value) > 3'000'000.0) {
    days = 0;
    ms = 0;
    return;
  }
  const double whole = std::trunc(value);
  days = (long long)whole;
  // The fraction loses its sign here: -1.25 gives day -1 and 21,600,000 ms, which is 06:00 on
  // 1899-12-29.
  ms = std::llround(std::fabs(value - whole) * double(kMsPerDay));
  // Rounding can reach a full day. Carrying it away from zero keeps ms below kMsPerDay, so an hour
  // of 24 is never decoded.
  if (ms >= kMsPerDay) {
    ms -= kMsPerDay;
    days += value < 0 ? -1 : 1;
  }
}

struct Reader {
  std::string_view s;
  std::size_t i = 0;
  bool AtEnd() const { return i >= s.size(); }
  char Peek() const { return AtEnd() ? '\0' : s[i]; }
  // Stops after nine digits so that out cannot overflow an int; a tenth digit stays unread for the
  // caller's next check to reject.
  bool Number(int& out, int& digits) {
    out = 0;
    digits = 0;
    while (!AtEnd() && s[i] >= '0' && s[i] <= '9' && digits < 9) {
      out = out * 10 + (s[i] - '0');
      ++i;
      ++digits;
    }
    return digits > 0;
  }
  bool Take(char c) {
    if (Peek() != c) return false;
    ++i;
    return true;
  }
};

// The hour may have one or two digits, but minutes and seconds need exactly two: "9:05" passes and
// "9:5" does not. Seconds may be left out and then count as 0.
bool ReadTime(Reader& r, int& h, int& n, int& sec) {
  int digits = 0;
  if (!r.Number(h, digits) || digits > 2 || !r.Take(':') || !r.Number(n, digits) || digits != 2) return false;
  sec = 0;
  if (r.Take(':') && (!r.Number(sec, digits) || digits != 2)) return false;
  return h < 24 && n < 60 && sec < 60;
}

}  // namespace

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// A month outside 1 to 12 gives 0 days instead of reading past the table.
int DaysInMonth(int year, int month) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Writes result only on success, so a caller's earlier value survives a failure.
bool TryEncodeDate(int year, int month, int day, TDateTime& result) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return false;
  result = double(DaysFromCivil(year, unsigned(month), unsigned(day)) - kEpochShift);
  return true;
}

TDateTime EncodeDate(int year, int month, int day) {
  TDateTime result = 0;
  if (!TryEncodeDate(year, month, day, result))
    throw EConvertError("Data inválida: " + Pad(day, 2) + "/" + Pad(month, 2) + "/" + Pad(year, 4));
  return result;
}

TDateTime EncodeTime(int hour, int minute, int second, int milliSecond) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || milliSecond < 0 ||
      milliSecond > 999)
    throw EConvertError("Hora inválida: " + Pad(hour, 2) + ":" + Pad(minute, 2) + ":" + Pad(second, 2));
  return double(((hour * 60LL + minute) * 60 + second) * 1000 + milliSecond) / double(kMsPerDay);
}

TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int milliSecond) {
  const TDateTime date = EncodeDate(year, month, day);
  const TDateTime time = EncodeTime(hour, minute, second, milliSecond);
  // Before the epoch the time is subtracted, to match Split. 1899-12-29 06:00 is -1 - 0.25 =
  // -1.25; adding would give -0.75, which reads back as 18:00 on 1899-12-30.
  return date < 0 ? date - time : date + time;
}

TDateTimeParts DecodeDateTime(TDateTime value) {
  TDateTimeParts p;
  long long days = 0, ms = 0;
  Split(value, days, ms);
  CivilFromDays(days + kEpochShift, p.Year, p.Month, p.Day);
  p.MilliSecond = int(ms % 1000);
  ms /= 1000;
  p.Second = int(ms % 60);
  ms /= 60;
  p.Minute = int(ms % 60);
  p.Hour = int(ms / 60);
  return p;
}

// Uses Split and not a plain truncation, so a value that rounds up to midnight lands on the same
// day as in DecodeDateTime.
TDateTime DateOf(TDateTime value) {
  long long days = 0, ms = 0;
  Split(value, days, ms);
  return double(days);
}

TDateTime TimeOf(TDateTime value) {
  long long days = 0, ms = 0;
  Split(value, days, ms);
  return double(ms) / double(kMsPerDay);
}

TDateTime Now() {
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  // tm_sec can be 60 in a leap second, which EncodeTime would refuse with an exception.
  return EncodeDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                        local.tm_sec < 60 ? local.tm_sec : 59);
}

TDateTime Date() { return DateOf(Now()); }

std::string FormatDateTime(std::string_view format, TDateTime value) {
  const TDateTimeParts p = DecodeDateTime(value);
  std::string out;
  bool afterHour = false;  // "m" right after an hour token means minutes
  for (std::size_t i = 0; i < format.size();) {
    const char c = format[i];
    if (c == '"' || c == '\'') {
      const std::size_t end = format.find(c, i + 1);
      // A quote that is never closed takes the rest of the format as literal text.
      const std::size_t stop = end == std::string_view::npos ? format.size() : end;
      out.append(format.substr(i + 1, stop - i - 1));
      i = stop == format.size() ? stop : stop + 1;
      continue;
    }
    // Setting bit 0x20 makes the tokens case-insensitive. It alters some other characters too, but
    // the default branch copies the original bytes.
    const char lower = char(c | 0x20);
    std::size_t run = 1;
    while (i + run < format.size() && char(format[i + run] | 0x20) == lower) ++run;
    switch (lower) {
      case 'd':
        if (run >= 4) {
          // Day 0 was a Saturday, index 6, hence the + 6. The + 7 lifts the negative remainder of
          // earlier days: -1 gives 12 % 7 = 5, a Friday.
          out += kDayLong[((long long)(DateOf(value)) % 7 + 7 + 6) % 7];
        } else if (run == 3) {
          out += kDayShort[((long long)(DateOf(value)) % 7 + 7 + 6) % 7];
        } else {
          out += run == 2 ? Pad(p.Day, 2) : std::to_string(p.Day);
        }
        break;
      case 'm':
        if (afterHour && run <= 2) {
          out += run == 2 ? Pad(p.Minute, 2) : std::to_string(p.Minute);
        } else if (run >= 4) {
          out += kMonthLong[p.Month - 1];
        } else if (run == 3) {
          out += kMonthShort[p.Month - 1];
        } else {
          out += run == 2 ? Pad(p.Month, 2) : std::to_string(p.Month);
        }
        break;
      case 'y':
        out += run <= 2 ? Pad(p.Year % 100, 2) : Pad(p.Year, 4);
        break;
      case 'h':
        out += run >= 2 ? Pad(p.Hour, 2) : std::to_string(p.Hour);
        break;
      case 'n':
        out += run >= 2 ? Pad(p.Minute, 2) : std::to_string(p.Minute);
        break;
      case 's':
        out += run >= 2 ? Pad(p.Second, 2) : std::to_string(p.Second);
        break;
      case 'z':
        out += run >= 3 ? Pad(p.MilliSecond, 3) : std::to_string(p.MilliSecond);
        break;
      default:
        out.append(format.substr(i, run));
        break;
    }
    // Colons, spaces and the minutes themselves keep the hour context; other tokens end it. In
    // "dd/mm hh:mm" the first "mm" is the month and the second the minutes.
    if (lower == 'h') {
      afterHour = true;
    } else if (lower != ':' && lower != ' ' && !(lower == 'm' && afterHour)) {
      afterHour = false;
    }
    i += run;
  }
  return out;
}

std::string DateToStr(TDateTime value) { return value == NoDate ? std::string() : FormatDateTime("dd/mm/yyyy", value); }

std::string DateTimeToStr(TDateTime value) {
  if (value == NoDate) return {};
  const TDateTimeParts p = DecodeDateTime(value);
  // Milliseconds are not looked at, so a value less than a second after midnight prints as a date
  // alone.
  if (p.Hour == 0 && p.Minute == 0 && p.Second == 0) return FormatDateTime("dd/mm/yyyy", value);
  return FormatDateTime("dd/mm/yyyy hh:nn:ss", value);
}

bool TryStrToDate(std::string_view text, TDateTime& result) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  // Blank text succeeds and yields NoDate, so a caller that needs a real date must test for it.
  if (text.empty()) {
    result = NoDate;
    return true;
  }
  Reader r{text};
  int a = 0, b = 0, c = 0, da = 0, db = 0, dc = 0;
  int year = 0, month = 0, day = 0;
  if (!r.Number(a, da)) return false;
  // Four digits and a dash select year-month-day; everything else must be day/month/year. Take
  // runs only after the digit count fits, so nothing is consumed by mistake.
  if (da == 4 && r.Take('-')) {
    if (!r.Number(b, db) || db > 2 || !r.Take('-') || !r.Number(c, dc) || dc > 2) return false;
    year = a, month = b, day = c;
  } else {
    if (da > 2 || !r.Take('/') || !r.Number(b, db) || db > 2 || !r.Take('/') || !r.Number(c, dc)) return false;
    if (dc == 2) {
      // Two-digit years from 00 to 49 become 2000 to 2049, and 50 to 99 become 1950 to 1999.
      c += c < 50 ? 2000 : 1900;
    } else if (dc != 4) {
      return false;
    }
    day = a, month = b, year = c;
  }
  TDateTime date = 0;
  if (!TryEncodeDate(year, month, day, date)) return false;
  int h = 0, n = 0, s = 0;
  if (!r.AtEnd()) {
    if (!r.Take(' ') && !r.Take('T')) return false;
    while (r.Take(' ')) {
    }
    if (!ReadTime(r, h, n, s)) return false;
    while (r.Take(' ')) {
    }
    if (!r.AtEnd()) return false;
  }
  const TDateTime time = double(((h * 60LL + n) * 60 + s) * 1000) / double(kMsPerDay);
  // Same sign rule as in EncodeDateTime; result is first touched here, once the whole text has
  // been accepted.
  result = date < 0 ? date - time : date + time;
  return true;
}

TDateTime StrToDate(std::string_view text) {
  TDateTime result = 0;
  if (!TryStrToDate(text, result)) throw EConvertError("'" + std::string(text) + "' não é uma data válida");
  return result;
}

}  // namespace vcl
