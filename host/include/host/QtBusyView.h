#pragma once
// The busy animation of the house library drawn by the Qt window system: a list load turns qtview's
// ring of dots, an execution sweeps the host's bar (TExecutionOverlay). While a server call waits it
// pumps painting and timers only, so the animation moves and no input gets through.
#include <QPointer>

#include "host/ExecutionOverlay.h"
#include "house/ShowAvi.h"

namespace qtview {
class TQtWindowSystem;
}

namespace orehost {

class TQtBusyView : public house::TBusyView {
 public:
  explicit TQtBusyView(qtview::TQtWindowSystem& system) : system_(system) {}
  ~TQtBusyView() override;
  void Show(vcl::TCustomForm* form, int kind, const std::string& caption) override;
  void Hide() override;
  void Pump() override;

  // The execution animation on view, or nullptr.
  TExecutionOverlay* Execution() const { return execution_; }

 private:
  qtview::TQtWindowSystem& system_;
  QPointer<TExecutionOverlay> execution_;
};

}  // namespace orehost
