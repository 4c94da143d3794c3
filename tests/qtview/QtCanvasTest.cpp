/*
 * Paints through qtview::TQtCanvas onto a small white image and reads single pixels back, so that
 * colours, rectangle edges, clipping and transparency can be checked without a window. Each test
 * passes its drawing to Paint and looks at the image afterwards; text measures are taken inside
 * Paint, while the canvas exists.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "qtview/QtCanvas.h"

namespace {

using namespace vcl;

class QtCanvasPaint : public ::testing::Test {
 protected:
  QtCanvasPaint() : image(60, 30, QImage::Format_RGB32) { image.fill(Qt::white); }

  template <class F>
  void Paint(F&& draw) {
    // Painter and canvas live only for this call: the painter ends as Paint returns, before At
    // reads the image.
    QPainter painter(&image);
    qtview::TQtCanvas canvas(painter);
    draw(canvas);
  }

  QColor At(int x, int y) const { return image.pixelColor(x, y); }

  QImage image;
};

TEST_F(QtCanvasPaint, FillRectUsesTheBrushAndStaysInsideTheRectangle) {
  Paint([](TCanvas& c) {
    c.Brush.Color = clYellow;
    c.FillRect(Rect(2, 2, 12, 12));
    c.Brush.Color = clBtnFace;  // system colours resolve to their concrete colour
    c.FillRect(Rect(20, 2, 30, 12));
  });
  EXPECT_EQ(At(2, 2), QColor(255, 255, 0));
  EXPECT_EQ(At(11, 11), QColor(255, 255, 0));
  EXPECT_EQ(At(12, 12), QColor(Qt::white));  // right and bottom are exclusive
  const TColor face = SystemColor(clBtnFace);
  EXPECT_EQ(At(25, 5), QColor(GetRValue(face), GetGValue(face), GetBValue(face)));
}

TEST_F(QtCanvasPaint, TextRectFillsItsRectangleAndClipsTheText) {
  Paint([](TCanvas& c) {
    c.Brush.Color = clNavy;
    c.Font.Color = clWhite;
    c.TextRect(Rect(0, 0, 20, 20), 1, 2, "MMMMMMMMMMMMMMMMMMMM");
  });
  EXPECT_EQ(At(19, 19), QColor(0, 0, 128));  // filled with the brush where no glyph is
  // The navy fill has red 0 and the white text red 255, so a red above 128 counts as glyph.
  int lit = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) lit += At(x, y).red() > 128 ? 1 : 0;
  EXPECT_GT(lit, 0);  // the text was written in the font colour
  for (int y = 0; y < 30; ++y)
    for (int x = 20; x < 60; ++x) ASSERT_EQ(At(x, y), QColor(Qt::white)) << x << "," << y;
}

TEST_F(QtCanvasPaint, DrawLeavesTransparentPixelsUnpainted) {
  // Row "#o" puts red at x 40 and olive at x 41; the opaque copy drawn at x 50 has its olive at x
  // 51.
  TBitmap mark = TBitmap::FromText({"#o", "o#"}, {{'#', clRed}, {'o', clOlive}});
  mark.Transparent = true;
  mark.TransparentColor = clOlive;
  TBitmap opaque = mark;
  opaque.Transparent = false;
  Paint([&](TCanvas& c) {
    c.Draw(40, 10, mark);
    c.Draw(50, 10, opaque);
  });
  EXPECT_EQ(At(40, 10), QColor(255, 0, 0));
  EXPECT_EQ(At(41, 10), QColor(Qt::white));
  EXPECT_EQ(At(41, 11), QColor(255, 0, 0));
  EXPECT_EQ(At(51, 10), QColor(128, 128, 0));  // without transparency the olive shows
}

TEST_F(QtCanvasPaint, TextMeasuresGrowWithTheText) {
  int narrow = 0, wide = 0, high = 0;
  Paint([&](TCanvas& c) {
    narrow = c.TextWidth("i");
    wide = c.TextWidth("Execução do Orçamento");
    // -20 asks for characters 20 pixels high, so the line must measure at least 20.
    c.Font.Height = -20;
    high = c.TextHeight("X");
  });
  EXPECT_GT(narrow, 0);
  EXPECT_GT(wide, 10 * narrow);
  EXPECT_GE(high, 20);
}

}  // namespace
