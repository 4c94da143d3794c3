#pragma once
// Equality of the short codes rows are matched by, once per row of the largest record sets (a budget's
// number and sequence, its group and option codes, a key's columns): most are a few bytes, compared by a
// load or two rather than a call.
#include <cstdint>
#include <cstring>
#include <string_view>

namespace vcl {

namespace detail {

// The n bytes of x and y compared as one word from their head and one from their tail, which overlap when
// n is under two words; n is at least one word.
template <class Word>
bool SameByWords(const char* x, const char* y, std::size_t n) {
  Word xh, xt, yh, yt;
  std::memcpy(&xh, x, sizeof xh);
  std::memcpy(&yh, y, sizeof yh);
  std::memcpy(&xt, x + n - sizeof xt, sizeof xt);
  std::memcpy(&yt, y + n - sizeof yt, sizeof yt);
  return ((xh ^ yh) | (xt ^ yt)) == 0;
}

}  // namespace detail

inline bool SameBytes(std::string_view a, std::string_view b) {
  const std::size_t n = a.size();
  if (n != b.size()) return false;
  const char* x = a.data();
  const char* y = b.data();
  if (n >= 8 && n <= 16) return detail::SameByWords<std::uint64_t>(x, y, n);
  if (n >= 4 && n < 8) return detail::SameByWords<std::uint32_t>(x, y, n);
  if (n > 16) return std::memcmp(x, y, n) == 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (x[i] != y[i]) return false;
  }
  return true;
}

}  // namespace vcl
