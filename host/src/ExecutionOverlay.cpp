#include "host/ExecutionOverlay.h"

#include <QEvent>
#include <QPainter>

namespace orehost {

TExecutionOverlay::TExecutionOverlay(QWidget* window) : QWidget(window) {
  hide();
  timer_.setInterval(kTickMs);
  connect(&timer_, &QTimer::timeout, this, [this] {
    frame_ = (frame_ + 1) % (2 * kSteps);
    update();
  });
  window->installEventFilter(this);
}

void TExecutionOverlay::Start(const QString& caption) {
  caption_ = caption;
  Cover();
  show();
  raise();
  timer_.start();
}

void TExecutionOverlay::Stop() {
  timer_.stop();
  hide();
}

void TExecutionOverlay::Cover() {
  if (QWidget* window = parentWidget()) setGeometry(window->rect());
}

bool TExecutionOverlay::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible()) Cover();
  return QWidget::eventFilter(watched, event);
}

void TExecutionOverlay::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(rect(), QColor(255, 255, 255, 150));
  const int boxW = 260, boxH = 100;
  QRect box((width() - boxW) / 2, (height() - boxH) / 2, boxW, boxH);
  p.setPen(QColor(90, 90, 90));
  p.setBrush(QColor(250, 250, 250));
  p.drawRoundedRect(box, 8, 8);

  // The bar goes right, then back left: its position is the frame folded over the step count.
  QRect track(box.left() + 20, box.top() + 24, boxW - 40, 14);
  p.setPen(QColor(150, 150, 150));
  p.setBrush(QColor(235, 235, 235));
  p.drawRoundedRect(track, 6, 6);
  const int step = frame_ < kSteps ? frame_ : 2 * kSteps - frame_;
  const int barW = track.width() / 4;
  QRect bar(track.left() + (track.width() - barW) * step / kSteps, track.top(), barW, track.height());
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x2f, 0x8a, 0x4a));
  p.drawRoundedRect(bar, 6, 6);

  p.setPen(QColor(30, 30, 30));
  p.drawText(QRect(box.left(), box.top() + 50, boxW, 36), Qt::AlignCenter, caption_);
}

}  // namespace orehost
