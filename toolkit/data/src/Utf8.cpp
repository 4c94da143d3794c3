/*
 * Checks a whole text for valid UTF-8 in one pass, skipping ASCII in blocks and decoding the other
 * characters to test their code points.
 */
#include "Utf8.h"

#include <cstdint>
#include <cstring>

namespace vcl::utf8 {

bool Valid(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  while (p < end) {
    // Most texts of this system are ASCII: check 32, then eight bytes at a time.
    if (end - p >= 32) {
      std::uint64_t w[4];
      std::memcpy(w, p, 32);
      // A top bit set in any byte survives the OR, so zero here means 32 ASCII bytes.
      if (((w[0] | w[1] | w[2] | w[3]) & 0x8080808080808080ULL) == 0) {
        p += 32;
        continue;
      }
    }
    if (end - p >= 8) {
      std::uint64_t word;
      std::memcpy(&word, p, 8);
      if ((word & 0x8080808080808080ULL) == 0) {
        p += 8;
        continue;
      }
    }
    const unsigned char c = *p;
    if (c < 0x80) {
      ++p;
      continue;
    }
    std::size_t n;
    std::uint32_t cp;
    if ((c >> 5) == 0x6) {
      n = 2, cp = c & 0x1F;
    } else if ((c >> 4) == 0xE) {
      n = 3, cp = c & 0x0F;
    } else if ((c >> 3) == 0x1E) {
      n = 4, cp = c & 0x07;
    } else {
      return false;
    }
    // Tested before the loop so that p[k] does not read past the end when the last character is
    // cut off.
    if (std::size_t(end - p) < n) return false;
    for (std::size_t k = 1; k < n; ++k) {
      if ((p[k] & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (p[k] & 0x3F);
    }
    static const std::uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    // The minimum for each length rejects overlong forms: C0 80 decodes to 0, below the 0x80
    // required of two bytes.
    if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    p += n;
  }
  return true;
}

}  // namespace vcl::utf8
