#pragma once
// Reading the text of a date field, with or without the mask's literals: only its digits count.
#include <array>
#include <string>
#include <string_view>

namespace house::detail {

enum class DateTextKind { Empty, Valid, Invalid };

// Empty: no digit at all. Valid: exactly eight digits forming a real dd/mm/yyyy date, given in `date`.
DateTextKind ReadDateText(std::string_view text, double& date);

// The hint of a valid date: "Sexta, 18/12/2026".
std::string WeekdayHint(const std::array<std::string, 7>& names, double date);

}  // namespace house::detail
