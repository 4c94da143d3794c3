#pragma once
// The font of a control or canvas. Height follows the Windows convention: a negative height is the
// character height in pixels (-11 is the classic 8-point dialog font), a positive one the cell height.

#include <string>

#include "toolkit/ui/Types.h"

namespace vcl {

struct TFont {
  std::string Name = "MS Sans Serif";
  int Height = -11;
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  TColor Color = clWindowText;

  // Pixel height of the characters, whichever convention Height was given in.
  int PixelHeight() const { return Height < 0 ? -Height : Height; }
  friend bool operator==(const TFont&, const TFont&) = default;
};

}  // namespace vcl
