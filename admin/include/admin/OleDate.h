#pragma once
// Date-times as this system stores them: days since 1899-12-30, the time of day as the fraction.

namespace oreadmin {

double oleDate(int year, int month, int day, int hour = 0, int minute = 0);

}  // namespace oreadmin
