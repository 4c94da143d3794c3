/*
 * Appends each drawing call to Calls in the order made. The colours are copied into the entry at
 * once, because the painter may change Brush and Font before its next call.
 */
#include "RecordingCanvas.h"

namespace vcl::headless {

namespace {

// Counts the bytes that are not UTF-8 continuation bytes, so "ação" with its 6 bytes gives 4, and
// TextWidth makes that 24 pixels.
int CodePoints(const std::string& s) {
  int n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace

void TRecordingCanvas::FillRect(const TRect& rect) {
  TDrawCall call;
  call.Call = TDrawCall::FillRect;
  call.Rect = rect;
  call.BrushColor = Brush.Color;
  call.FontColor = Font.Color;
  Calls.push_back(std::move(call));
}

void TRecordingCanvas::TextRect(const TRect& rect, int x, int y, const std::string& text) {
  TDrawCall call;
  call.Call = TDrawCall::TextRect;
  call.Rect = rect;
  call.X = x;
  call.Y = y;
  call.BrushColor = Brush.Color;
  call.FontColor = Font.Color;
  call.Text = text;
  Calls.push_back(std::move(call));
}

void TRecordingCanvas::Draw(int x, int y, const TBitmap& bitmap) {
  TDrawCall call;
  call.Call = TDrawCall::Draw;
  // Draw is given only a point, so the rectangle is derived from the bitmap's own size.
  call.Rect = Bounds(x, y, bitmap.Width(), bitmap.Height());
  call.X = x;
  call.Y = y;
  call.BrushColor = Brush.Color;
  call.FontColor = Font.Color;
  call.Image = bitmap;
  Calls.push_back(std::move(call));
}

int TRecordingCanvas::TextWidth(const std::string& text) { return 6 * CodePoints(text); }

int TRecordingCanvas::TextHeight(const std::string&) { return 13; }

}  // namespace vcl::headless
