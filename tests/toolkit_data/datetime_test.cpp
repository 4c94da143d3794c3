/*
 * Checks that a date is a number of days, with the time of day as the fraction, and that it
 * converts to and from calendar parts and text. Encoding and text parsing refuse impossible input
 * with EConvertError, or false from TryStrToDate, while decoding gives an answer even for garbage
 * numbers. Day-first and ISO texts are both read, and day and month names come out in Portuguese.
 */
#include <gtest/gtest.h>

#include <limits>

#include "toolkit/data/DateTime.h"
#include "toolkit/data/Errors.h"

namespace vcl {
namespace {

TEST(ToolkitDataDateTime, DatesCountDaysFromTheOleEpoch) {
  struct Case {
    int y, m, d;
    double serial;
  };
  // Day 0 is 30/12/1899, so 1/1/1900 is 2; the list also holds a leap day, and each number is
  // decoded back to its date.
  const Case cases[] = {{1899, 12, 30, 0},    {1900, 1, 1, 2},     {2026, 12, 18, 46374},
                        {2024, 2, 29, 45351}, {1950, 1, 1, 18264}, {2049, 12, 31, 54788}};
  for (const Case& c : cases) {
    EXPECT_EQ(EncodeDate(c.y, c.m, c.d), c.serial) << c.y << "-" << c.m << "-" << c.d;
    const TDateTimeParts p = DecodeDateTime(c.serial);
    EXPECT_EQ(p.Year, c.y);
    EXPECT_EQ(p.Month, c.m);
    EXPECT_EQ(p.Day, c.d);
  }
}

TEST(ToolkitDataDateTime, ImpossibleDatesAndTimesAreErrors) {
  // 2023 is not a leap year and April has 30 days, so a plain day range of 1 to 31 would let two
  // of these through.
  for (auto [y, m, d] : {std::tuple{2023, 2, 29}, {2026, 13, 1}, {2026, 4, 31}, {2026, 0, 1}, {0, 1, 1}})
    EXPECT_THROW(EncodeDate(y, m, d), EConvertError) << y << "-" << m << "-" << d;
  EXPECT_THROW(EncodeTime(24, 0, 0), EConvertError);
  EXPECT_THROW(EncodeTime(10, 60, 0), EConvertError);
}

TEST(ToolkitDataDateTime, TimesReadBackToTheMillisecond) {
  const TDateTime t = EncodeDateTime(2026, 12, 18, 10, 30, 0);
  const TDateTimeParts p = DecodeDateTime(t);
  EXPECT_EQ(p.Hour, 10);
  EXPECT_EQ(p.Minute, 30);
  EXPECT_EQ(p.Second, 0);
  EXPECT_EQ(p.MilliSecond, 0);
  EXPECT_EQ(DateOf(t), EncodeDate(2026, 12, 18));
  EXPECT_DOUBLE_EQ(TimeOf(t), EncodeTime(10, 30, 0));
  // Before the epoch the fraction still counts forward from midnight: -1.25 is 29/12/1899 06:00.
  const TDateTimeParts before = DecodeDateTime(-1.25);
  EXPECT_EQ(before.Day, 29);
  EXPECT_EQ(before.Hour, 6);
  // Garbage from a packet is no date, not undefined behaviour.
  for (double bad :
       {1e300, -1e300, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
    const TDateTimeParts p = DecodeDateTime(bad);
    // Numbers too large for a calendar date, NaN and infinity fall back to day 0.
    EXPECT_EQ(p.Year, 1899) << bad;
    EXPECT_EQ(FormatDateTime("dd/mm/yyyy", bad), "30/12/1899") << bad;
  }
}

TEST(ToolkitDataDateTime, FormatDateTimeTokens) {
  // Single-digit parts show which tokens pad: dd gives 05 where d gives 5, and 45 milliseconds
  // print as 045.
  const TDateTime t = EncodeDateTime(2026, 1, 5, 14, 7, 9, 45);
  const std::pair<const char*, const char*> cases[] = {
      {"hhnn", "1407"},
      {"dd/mm/yyyy", "05/01/2026"},
      {"d/m/yy", "5/1/26"},
      {"hh:mm", "14:07"},  // mm after an hour is minutes
      {"dd/mm/yyyy hh:nn:ss.zzz", "05/01/2026 14:07:09.045"},
      {"dddd, d 'de' mmmm", "segunda-feira, 5 de janeiro"},
      {"ddd mmm", "seg jan"},
  };
  for (const auto& [format, expected] : cases) EXPECT_EQ(FormatDateTime(format, t), expected) << format;
  EXPECT_EQ(FormatDateTime("hhnn", 0.0), "0000");
}

TEST(ToolkitDataDateTime, TextFormsOfNoDateAreEmpty) {
  EXPECT_EQ(DateToStr(NoDate), "");
  EXPECT_EQ(DateTimeToStr(NoDate), "");
  EXPECT_EQ(DateToStr(EncodeDate(2026, 1, 5)), "05/01/2026");
  EXPECT_EQ(DateTimeToStr(EncodeDateTime(2026, 1, 5, 9, 30, 0)), "05/01/2026 09:30:00");
  // A value at midnight prints without a time.
  EXPECT_EQ(DateTimeToStr(EncodeDate(2026, 1, 5)), "05/01/2026");
}

TEST(ToolkitDataDateTime, StrToDateReadsBrazilianAndIsoDates) {
  // Two-digit years are placed in a century, 26 in 2026 and 99 in 1999; empty or blank text is no
  // date rather than an error.
  const std::pair<const char*, TDateTime> good[] = {
      {"05/01/2026", EncodeDate(2026, 1, 5)},
      {"5/1/2026", EncodeDate(2026, 1, 5)},
      {"5/1/26", EncodeDate(2026, 1, 5)},
      {"5/1/99", EncodeDate(1999, 1, 5)},
      {"2026-01-05", EncodeDate(2026, 1, 5)},
      {"05/01/2026 14:30", EncodeDateTime(2026, 1, 5, 14, 30, 0)},
      {"2026-01-05T14:30:15", EncodeDateTime(2026, 1, 5, 14, 30, 15)},
      {"  05/01/2026  ", EncodeDate(2026, 1, 5)},
      {"", NoDate},
      {"   ", NoDate},
  };
  for (const auto& [text, value] : good) EXPECT_DOUBLE_EQ(StrToDate(text), value) << text;
  // A three-digit year, one-digit minutes, dashes in day-first order and trailing characters are
  // refused, not guessed at, and both calls must agree.
  for (const char* bad : {"31/02/2026", "aa/bb/cccc", "05/01/2026 25:00", "05-01-2026", "05/01/2026x", "05/01/202",
                          "2026-1", "05/01/2026 14:3"}) {
    TDateTime out = 0;
    EXPECT_FALSE(TryStrToDate(bad, out)) << bad;
    EXPECT_THROW(StrToDate(bad), EConvertError) << bad;
  }
}

}  // namespace
}  // namespace vcl
