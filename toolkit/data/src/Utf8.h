#pragma once
// Walking UTF-8 text one character (code point) at a time.

#include <cstddef>
#include <string_view>

namespace vcl::utf8 {

// The length in bytes of the character starting at text[i] (1 for a stray continuation byte).
inline std::size_t CharLength(std::string_view text, std::size_t i) {
  const unsigned char c = static_cast<unsigned char>(text[i]);
  std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
  if (i + n > text.size()) n = text.size() - i;
  for (std::size_t k = 1; k < n; ++k) {
    if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return k;
  }
  return n;
}

inline std::string_view NextChar(std::string_view text, std::size_t& i) {
  const std::size_t n = CharLength(text, i);
  const std::string_view c = text.substr(i, n);
  i += n;
  return c;
}

// True when the bytes are valid UTF-8 (no overlong forms, no surrogates, at most U+10FFFF).
bool Valid(std::string_view text);

}  // namespace vcl::utf8
