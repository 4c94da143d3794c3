#pragma once
// A drawing surface, as the grids' OnDrawColumnCell handlers see it: a brush and a font set by the
// caller, FillRect, TextRect and Draw of a bitmap. The headless system records the calls; qtview paints
// them with a QPainter.

#include <string>

#include "toolkit/ui/TBitmap.h"
#include "toolkit/ui/TFont.h"
#include "toolkit/ui/Types.h"

namespace vcl {

struct TBrush {
  TColor Color = clWindow;
};

class TCanvas {
 public:
  virtual ~TCanvas() = default;

  TBrush Brush;
  TFont Font;

  // Fills the rectangle with the brush colour.
  virtual void FillRect(const TRect& rect) = 0;
  // Writes text in the font colour with its top-left corner at (x, y), clipped to the rectangle,
  // after filling the rectangle with the brush.
  virtual void TextRect(const TRect& rect, int x, int y, const std::string& text) = 0;
  // Paints the bitmap with its top-left corner at (x, y), leaving its transparent pixels unpainted.
  virtual void Draw(int x, int y, const TBitmap& bitmap) = 0;
  virtual int TextWidth(const std::string& text) = 0;
  virtual int TextHeight(const std::string& text) = 0;
};

}  // namespace vcl
