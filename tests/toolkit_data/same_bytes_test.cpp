// Short texts are compared by overlapping loads of their head and tail: a text of any length must equal
// only a text of the same bytes, whichever byte differs and whichever of the loads covers it.
#include <gtest/gtest.h>

#include <string>

#include "toolkit/data/SameBytes.h"

namespace vcl {
namespace {

TEST(SameBytes, EveryLengthTellsADifferenceAtEveryByte) {
  for (std::size_t n = 0; n <= 40; ++n) {
    std::string a(n, ' ');
    for (std::size_t k = 0; k < n; ++k) a[k] = char('A' + k % 26);
    // Compared from a buffer of its own, not the same pointer.
    const std::string same = a;
    EXPECT_TRUE(SameBytes(a, same)) << n;
    for (std::size_t k = 0; k < n; ++k) {
      std::string b = a;
      b[k] = char(b[k] ^ 0x20);
      EXPECT_FALSE(SameBytes(a, b)) << "length " << n << ", byte " << k;
    }
    EXPECT_FALSE(SameBytes(a, a + "A")) << n;
    if (n > 0) {
      EXPECT_FALSE(SameBytes(a, a.substr(0, n - 1))) << n;
    }
  }
}

}  // namespace
}  // namespace vcl
