/*
 * Veils a parent widget with a captioned, animated box. Start() fits, shows and raises the layer
 * and starts the timer; a tick advances frame_ and asks for a repaint, in which paintEvent() draws
 * the box and hands the figure to the virtual PaintFigure(). The ticks need a running event loop
 * on this thread.
 */
#include "qtview/BusyOverlay.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QtMath>

#include <algorithm>

namespace qtview {

TBusyOverlay::TBusyOverlay(QWidget* window, int tickMs, int cycle) : QWidget(window) {
  hide();
  timer_.setInterval(tickMs);
  // Wrapping at a multiple of the figure's cycle keeps the figure smooth and the count bounded.
  QObject::connect(&timer_, &QTimer::timeout, this, [this, cycle] {
    // With a cycle of 12 the count runs from 0 to 11999 and back to 0; 11999 % 12 is 11, so the
    // ring goes on without a jump.
    frame_ = (frame_ + 1) % (cycle * 1000);
    update();
  });
  // A child does not follow its parent's size by itself, hence the filter; `window` must not be
  // null.
  window->installEventFilter(this);
}

void TBusyOverlay::Start(const QString& caption) {
  caption_ = caption;
  Cover();
  show();
  raise();
  timer_.start();
  update();
}

void TBusyOverlay::Stop() {
  timer_.stop();
  hide();
}

void TBusyOverlay::Cover() {
  if (QWidget* window = parentWidget()) setGeometry(window->rect());
}

bool TBusyOverlay::eventFilter(QObject* watched, QEvent* event) {
  // A hidden overlay can skip resizes because Start() calls Cover() before showing it.
  if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible()) Cover();
  return QWidget::eventFilter(watched, event);
}

void TBusyOverlay::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(rect(), QColor(255, 255, 255, 150));

  const int boxW = 240;
  const int boxH = 120;
  QRect box((width() - boxW) / 2, (height() - boxH) / 2, boxW, boxH);
  p.setPen(QColor(90, 90, 90));
  p.setBrush(QColor(250, 250, 250));
  p.drawRoundedRect(box, 8, 8);

  PaintFigure(p, box);

  p.setPen(QColor(30, 30, 30));
  p.drawText(QRect(box.left(), box.top() + 74, boxW, 36), Qt::AlignCenter, caption_);
}

void TBusyOverlay::PaintFigure(QPainter& p, const QRect& box) const {
  // The darkest dot runs round the ring; the ones behind it fade out.
  const QPointF centre(box.center().x(), box.top() + 42);
  const qreal radius = 22;
  const int head = frame_ % kDots;
  p.setPen(Qt::NoPen);
  for (int i = 0; i < kDots; ++i) {
    // Adding kDots keeps the remainder from going negative: with head 0, dot 11 is 1 behind and
    // gets shade 56, while dot 1 is 11 behind and gets 223.
    int behind = (head - i + kDots) % kDots;
    int shade = 40 + behind * 200 / kDots;
    p.setBrush(QColor(shade, shade, std::min(255, shade + 60)));
    qreal angle = 2 * M_PI * i / kDots - M_PI / 2;
    p.drawEllipse(centre + QPointF(radius * qCos(angle), radius * qSin(angle)), 4.0, 4.0);
  }
}

}  // namespace qtview
