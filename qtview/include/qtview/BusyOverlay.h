#pragma once
// The busy animation: a translucent layer over a window with a moving figure and a short caption
// ("Carregando a lista..."). It follows its window's size, and its timer keeps it moving while
// WaitUntil() runs a local event loop for a synchronous call. The figure is a turning ring of dots;
// a derived overlay may paint another one.

#include <QString>
#include <QTimer>
#include <QWidget>

class QPainter;

namespace qtview {

class TBusyOverlay : public QWidget {
 public:
  // Covers `window` (its parent) once Start() is called. The frame advances every `tickMs` and
  // counts round `cycle` steps.
  explicit TBusyOverlay(QWidget* window, int tickMs = kTickMs, int cycle = kDots);

  void Start(const QString& caption);
  void Stop();
  bool Running() const { return timer_.isActive(); }
  QString Caption() const { return caption_; }
  // The animation step shown, advancing with each tick of the timer.
  int Frame() const { return frame_; }

  static constexpr int kDots = 12;
  static constexpr int kTickMs = 80;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Paints the figure of the current frame in the upper part of the box, above the caption.
  virtual void PaintFigure(QPainter& p, const QRect& box) const;

 private:
  void Cover();

  QString caption_;
  QTimer timer_;
  int frame_ = 0;
};

}  // namespace qtview
