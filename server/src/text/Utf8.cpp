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

char32_t lower(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if ((c >= 0xc0 && c <= 0xde && c != 0xd7)) return c + 32;
  // Latin Extended-A pairs capitals with the next code point, except where the block shifts its pairing.
  if (c >= 0x100 && c <= 0x137 && c % 2 == 0) return c + 1;
  if (c >= 0x139 && c <= 0x148 && c % 2 == 1) return c + 1;
  if (c >= 0x14a && c <= 0x177 && c % 2 == 0) return c + 1;
  if (c == 0x178) return 0xff;
  if (c >= 0x179 && c <= 0x17e && c % 2 == 1) return c + 1;
  return c;
}

void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xc0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
  } else {
    out.push_back(static_cast<char>(0xe0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3f)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
  }
}

}  // namespace

std::string_view firstChars(std::string_view utf8, std::size_t chars) {
  // No character is shorter than a byte: a text of no more bytes than characters allowed is whole.
  if (utf8.size() <= chars) return utf8;
  std::size_t at = 0;
  for (std::size_t n = 0; n < chars && at < utf8.size(); ++n) at += validLength(utf8, at);
  return utf8.substr(0, at);
}

std::string foldCase(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t at = 0; at < utf8.size();) {
    const std::size_t n = validLength(utf8, at);
    const auto b0 = static_cast<unsigned char>(utf8[at]);
    if (n == 1) {
      out.push_back(static_cast<char>(b0 < 0x80 ? static_cast<char>(lower(b0)) : utf8[at]));
    } else if (n == 2) {
      const char32_t c = (char32_t(b0 & 0x1f) << 6) | (static_cast<unsigned char>(utf8[at + 1]) & 0x3f);
      appendUtf8(out, lower(c));
    } else {
      out.append(utf8.substr(at, n));
    }
    at += n;
  }
  return out;
}

bool containsFolded(std::string_view utf8, std::string_view needleFolded) {
  if (needleFolded.empty()) return true;
  return foldCase(utf8).find(needleFolded) != std::string::npos;
}

}  // namespace oreserver::text
