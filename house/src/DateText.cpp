/*
 * Turns typed date text into a date value and a date value into a weekday hint. The caller's date
 * is written only for a valid text, so "18/12/2026" sets it and "18/12" leaves it alone.
 */
#include "DateText.h"

#include <cmath>

#include "toolkit/data/DateTime.h"

namespace house::detail {

DateTextKind ReadDateText(std::string_view text, double& date) {
  std::string digits;
  for (char c : text)
    if (c >= '0' && c <= '9') digits += c;
  if (digits.empty()) return DateTextKind::Empty;
  if (digits.size() != 8) return DateTextKind::Invalid;
  int day = std::stoi(digits.substr(0, 2));
  int month = std::stoi(digits.substr(2, 2));
  int year = std::stoi(digits.substr(4, 4));
  vcl::TDateTime d = 0;
  if (year < 1900 || !vcl::TryEncodeDate(year, month, day, d)) return DateTextKind::Invalid;
  date = d;
  return DateTextKind::Valid;
}

std::string WeekdayHint(const std::array<std::string, 7>& names, double date) {
  // 1899-12-30, day 0, was a Saturday.
  long day = static_cast<long>(std::floor(date));
  // Adding 7 keeps dates before day 0 in range: day -10 gives -4, then 3, Wednesday.
  int weekday = static_cast<int>(((day + 6) % 7 + 7) % 7);  // 0 Sunday
  return names[static_cast<std::size_t>(weekday)] + ", " + vcl::DateToStr(date);
}

}  // namespace house::detail
