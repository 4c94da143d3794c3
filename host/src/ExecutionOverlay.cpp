#include "host/ExecutionOverlay.h"

#include <QPainter>

namespace orehost {

void TExecutionOverlay::PaintFigure(QPainter& p, const QRect& box) const {
  // The bar goes right, then back left: its position is the frame folded over the step count.
  QRect track(box.left() + 20, box.top() + 34, box.width() - 40, 14);
  p.setPen(QColor(150, 150, 150));
  p.setBrush(QColor(235, 235, 235));
  p.drawRoundedRect(track, 6, 6);
  const int frame = Frame() % (2 * kSteps);
  const int step = frame < kSteps ? frame : 2 * kSteps - frame;
  const int barW = track.width() / 4;
  QRect bar(track.left() + (track.width() - barW) * step / kSteps, track.top(), barW, track.height());
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x2f, 0x8a, 0x4a));
  p.drawRoundedRect(bar, 6, 6);
}

}  // namespace orehost
