#pragma once
// The model's drawing surface on a QPainter, as a grid's OnDrawColumnCell handler paints a cell.

#include <optional>
#include <utility>
#include <vector>

#include <QFont>
#include <QPainter>
#include <QPixmap>

#include "toolkit/ui/TCanvas.h"

namespace qtview {

class TQtCanvas : public vcl::TCanvas {
 public:
  explicit TQtCanvas(QPainter& painter) : painter_(painter) {}

  void FillRect(const vcl::TRect& rect) override;
  void TextRect(const vcl::TRect& rect, int x, int y, const std::string& text) override;
  void Draw(int x, int y, const vcl::TBitmap& bitmap) override;
  int TextWidth(const std::string& text) override;
  int TextHeight(const std::string& text) override;

 private:
  const QFont& CurrentFont();
  const QPixmap& PixmapOf(const vcl::TBitmap& bitmap);

  QPainter& painter_;
  // Cells draw the same few fonts and check-mark bitmaps over and over.
  std::optional<std::pair<vcl::TFont, QFont>> font_;
  std::vector<std::pair<vcl::TBitmap, QPixmap>> pixmaps_;
};

}  // namespace qtview
