#pragma once
// Equality of the short codes rows are matched by, once per row of the largest record sets (a budget's
// number and sequence, its group and option codes, a key's columns): most are a few bytes, compared by a
// load or two rather than a call.
#include <cstdint>
#include <cstring>
#include <string_view>

namespace vcl {

inline bool SameBytes(std::string_view a, std::string_view b) {
  const std::size_t n = a.size();
  if (n != b.size()) return false;
  const char* x = a.data();
  const char* y = b.data();
  if (n >= 8 && n <= 16) {
    std::uint64_t xh, xt, yh, yt;
    std::memcpy(&xh, x, 8);
    std::memcpy(&yh, y, 8);
    std::memcpy(&xt, x + n - 8, 8);
    std::memcpy(&yt, y + n - 8, 8);
    return ((xh ^ yh) | (xt ^ yt)) == 0;
  }
  if (n >= 4 && n < 8) {
    std::uint32_t xh, xt, yh, yt;
    std::memcpy(&xh, x, 4);
    std::memcpy(&yh, y, 4);
    std::memcpy(&xt, x + n - 4, 4);
    std::memcpy(&yt, y + n - 4, 4);
    return ((xh ^ yh) | (xt ^ yt)) == 0;
  }
  if (n > 16) return std::memcmp(x, y, n) == 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (x[i] != y[i]) return false;
  }
  return true;
}

}  // namespace vcl
