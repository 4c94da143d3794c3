#include "admin/OleDate.h"

namespace oreadmin {
namespace {

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar.
long daysFromCivil(int y, int m, int d) {
  y -= m <= 2;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  const long doy = (153L * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

}  // namespace

double oleDate(int year, int month, int day, int hour, int minute) {
  static const long epoch = daysFromCivil(1899, 12, 30);
  return static_cast<double>(daysFromCivil(year, month, day) - epoch) + (hour * 60 + minute) / 1440.0;
}

}  // namespace oreadmin
