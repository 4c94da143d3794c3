/*
 * Checks the three mark images at chosen pixels: a box on a transparent ground, with the tick in
 * one of them only.
 */
#include <gtest/gtest.h>

#include "budgetlist/MarkImages.h"

namespace ore02900 {
namespace {

TEST(ScreenMarkImages, BoxOnTransparentOliveWithItsInterior) {
  struct Case {
    const char* name;
    vcl::TBitmap image;
    vcl::TColor interior;
    bool tick;
  } cases[] = {{"check", ImagemCheck(), vcl::clWhite, true},
               {"uncheck", ImagemUncheck(), vcl::clWhite, false},
               {"descheck", ImagemDescheck(), vcl::clSilver, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const vcl::TBitmap& b = c.image;
    ASSERT_EQ(b.Width(), 16);
    ASSERT_EQ(b.Height(), 16);
    // Sixteen colours at most, so a pixel's index fits in four bits.
    EXPECT_LE(int(b.Palette().size()), 16);
    EXPECT_TRUE(b.Transparent);
    EXPECT_EQ(b.TransparentColor, vcl::clOlive);
    // The corner lies outside the box and is not opaque, so what is behind the image shows there.
    EXPECT_FALSE(b.Opaque(0, 0));
    EXPECT_EQ(b.Pixel(2, 2), vcl::clBlack);    // top-left corner of the box
    EXPECT_EQ(b.Pixel(8, 2), vcl::clBlack);    // top edge
    EXPECT_EQ(b.Pixel(2, 8), vcl::clBlack);    // left edge
    EXPECT_EQ(b.Pixel(14, 8), vcl::clSilver);  // shadow right
    EXPECT_EQ(b.Pixel(8, 14), vcl::clSilver);  // shadow below
    EXPECT_EQ(b.Pixel(4, 4), c.interior);
    // Checked both ways: black with the tick, any other colour without.
    EXPECT_EQ(b.Pixel(6, 9) == vcl::clBlack, c.tick);  // on the check mark's stroke
  }
}

}  // namespace
}  // namespace ore02900
