#include "house/Texts.h"

namespace house {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Code points in valid UTF-8: every byte that is not a continuation byte starts one.
int codePoints(std::string_view s) {
  int n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

bool EmptyString(std::string_view text) { return trimmed(text).empty(); }

std::string Ajusta(std::string_view text, int width) {
  std::string_view code = trimmed(text);
  if (code.empty()) return {};
  int missing = width - codePoints(code);
  std::string out;
  if (missing > 0) out.assign(static_cast<std::size_t>(missing), '0');
  out.append(code);
  return out;
}

}  // namespace house
