#pragma once
// The busy animation of the house library drawn by the Qt window system; while a server call waits it
// pumps painting and timers only, so the animation turns and no input gets through.
#include "house/ShowAvi.h"

namespace qtview {
class TQtWindowSystem;
}

namespace orehost {

class TQtBusyView : public house::TBusyView {
 public:
  explicit TQtBusyView(qtview::TQtWindowSystem& system) : system_(system) {}
  void Show(vcl::TCustomForm* form, int kind, const std::string& caption) override;
  void Hide() override;
  void Pump() override;

 private:
  qtview::TQtWindowSystem& system_;
};

}  // namespace orehost
