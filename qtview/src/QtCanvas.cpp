/*
 * Carries out the model's drawing calls on a Qt painter, reading Brush and Font at each call, and
 * measures text with the same cached font it draws with.
 */
#include "qtview/QtCanvas.h"

#include <QFontMetrics>

#include "qtview/Convert.h"

namespace qtview {

const QFont& TQtCanvas::CurrentFont() {
  // The key is the Font value itself, so changing any property its comparison covers rebuilds the
  // QFont on next use.
  if (!font_ || !(font_->first == Font)) font_.emplace(Font, ToQFont(Font));
  return font_->second;
}

const QPixmap& TQtCanvas::PixmapOf(const vcl::TBitmap& bitmap) {
  for (const auto& [b, pixmap] : pixmaps_)
    if (b == bitmap) return pixmap;
  pixmaps_.emplace_back(bitmap, ToPixmap(bitmap));
  return pixmaps_.back().second;
}

void TQtCanvas::FillRect(const vcl::TRect& rect) { painter_.fillRect(ToQRect(rect), ToQColor(Brush.Color)); }

void TQtCanvas::TextRect(const vcl::TRect& rect, int x, int y, const std::string& text) {
  const QRect r = ToQRect(rect);
  painter_.fillRect(r, ToQColor(Brush.Color));
  painter_.save();
  // Intersecting keeps a clip the caller already set in force; restore() then undoes clip, font
  // and pen together.
  painter_.setClipRect(r, Qt::IntersectClip);
  painter_.setFont(CurrentFont());
  painter_.setPen(ToQColor(Font.Color));
  // drawText takes the baseline, while y is the text's top: y 10 with ascent 12 draws at 22.
  painter_.drawText(QPoint(x, y + QFontMetrics(CurrentFont()).ascent()), QString::fromStdString(text));
  painter_.restore();
}

void TQtCanvas::Draw(int x, int y, const vcl::TBitmap& bitmap) {
  if (bitmap.Empty()) return;
  painter_.drawPixmap(x, y, PixmapOf(bitmap));
}

int TQtCanvas::TextWidth(const std::string& text) {
  return QFontMetrics(CurrentFont()).horizontalAdvance(QString::fromStdString(text));
}

int TQtCanvas::TextHeight(const std::string&) { return QFontMetrics(CurrentFont()).height(); }

}  // namespace qtview
