#pragma once
// The busy animation of an execution: a translucent layer over the window with a bar that sweeps back
// and forth under the caption ("Executando..."), so an operator tells a running execution from a list
// being loaded (the ring of dots). Its timer keeps it moving while a synchronous call pumps events.
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

namespace orehost {

class TExecutionOverlay : public QWidget {
 public:
  explicit TExecutionOverlay(QWidget* window);
  void Start(const QString& caption);
  void Stop();
  bool Running() const { return timer_.isActive(); }
  int Frame() const { return frame_; }
  QString Caption() const { return caption_; }

  static constexpr int kSteps = 40;
  static constexpr int kTickMs = 50;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Cover();
  QString caption_;
  QTimer timer_;
  int frame_ = 0;
};

}  // namespace orehost
