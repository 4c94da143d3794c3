#pragma once
// Small palette bitmaps: up to 16 colours, such as the 16 x 16 check-box images the grids draw. When
// Transparent is set, pixels of TransparentColor are not painted, so the background shows through.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/ui/Types.h"

namespace vcl {

class TBitmap {
 public:
  static constexpr int kMaxColors = 16;

  TBitmap() = default;
  // A bitmap of the given size, filled with one colour.
  TBitmap(int width, int height, TColor fill = clWhite);

  // A bitmap drawn as text: one string per row, one character per pixel, each character mapped to
  // its colour. Throws std::invalid_argument on ragged rows, unknown characters or more than 16
  // colours.
  static TBitmap FromText(const std::vector<std::string>& rows, std::initializer_list<std::pair<char, TColor>> colours);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ == 0 || height_ == 0; }
  TColor Pixel(int x, int y) const;
  // Throws std::length_error when the colour would be the 17th of the palette.
  void SetPixel(int x, int y, TColor colour);
  const std::vector<TColor>& Palette() const { return palette_; }

  bool Transparent = false;
  TColor TransparentColor = clOlive;
  // Whether the pixel is painted when the bitmap is drawn (false for transparent pixels).
  bool Opaque(int x, int y) const { return !Transparent || Pixel(x, y) != TransparentColor; }

  friend bool operator==(const TBitmap&, const TBitmap&) = default;

 private:
  std::uint8_t IndexOf(TColor colour);

  int width_ = 0;
  int height_ = 0;
  std::vector<TColor> palette_;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace vcl
