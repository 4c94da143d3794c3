#pragma once
// The busy animation of an execution: the same translucent layer as the list load's, with a bar that
// sweeps back and forth under the caption ("Executando...") instead of the ring of dots, so an operator
// tells a running execution from a list being loaded.
#include "qtview/BusyOverlay.h"

namespace orehost {

class TExecutionOverlay : public qtview::TBusyOverlay {
 public:
  explicit TExecutionOverlay(QWidget* window) : TBusyOverlay(window, kTickMs, 2 * kSteps) {}

  static constexpr int kSteps = 40;
  static constexpr int kTickMs = 50;

 protected:
  void PaintFigure(QPainter& p, const QRect& box) const override;
};

}  // namespace orehost
