#pragma once
// A canvas that draws nothing and keeps every call, with the colours in force at the time.

#include <vector>

#include "toolkit/headless/THeadlessSystem.h"

namespace vcl::headless {

class TRecordingCanvas : public TCanvas {
 public:
  std::vector<TDrawCall> Calls;

  void FillRect(const TRect& rect) override;
  void TextRect(const TRect& rect, int x, int y, const std::string& text) override;
  void Draw(int x, int y, const TBitmap& bitmap) override;
  // A fixed average character of 6 x 13 pixels, enough for layout arithmetic in tests.
  int TextWidth(const std::string& text) override;
  int TextHeight(const std::string& text) override;
};

}  // namespace vcl::headless
