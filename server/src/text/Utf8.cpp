#include "Utf8.h"

namespace oreserver::text {

namespace {

std::size_t sequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xe0) == 0xc0) return 2;
  if ((lead & 0xf0) == 0xe0) return 3;
  if ((lead & 0xf8) == 0xf0) return 4;
  return 1;
}

bool isContinuation(unsigned char b) { return (b & 0xc0) == 0x80; }

// Length of the whole sequence at `at`, or 1 for a byte that does not start a valid one.
std::size_t validLength(std::string_view s, std::size_t at) {
  const std::size_t n = sequenceLength(static_cast<unsigned char>(s[at]));
  if (at + n > s.size()) return 1;
  for (std::size_t k = 1; k < n; ++k) {
    if (!isContinuation(static_cast<unsigned char>(s[at + k]))) return 1;
  }
  return n;
}

}  // namespace

std::string_view firstChars(std::string_view utf8, std::size_t chars) {
  // No character is shorter than a byte: a text of no more bytes than characters allowed is whole.
  if (utf8.size() <= chars) return utf8;
  std::size_t at = 0;
  for (std::size_t n = 0; n < chars && at < utf8.size(); ++n) at += validLength(utf8, at);
  return utf8.substr(0, at);
}

}  // namespace oreserver::text
