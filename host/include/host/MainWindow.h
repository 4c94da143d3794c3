#pragma once
// The host's main window: a multi-document area where each screen module shows its screen, a menu of
// the installed screens that open alone ("Telas", by code and title), a window list ("Janelas") and a status line with
// the operator, the branch and the server.
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <string>
#include <vector>

#include "house/LoadBPL.h"

namespace qtview {
class TQtWindowSystem;
}

namespace orehost {

class TMainWindow : public QMainWindow {
 public:
  TMainWindow(qtview::TQtWindowSystem& system, std::vector<house::ModuleInfo> modules);

  QMdiArea* MdiArea() const { return area_; }
  // Opens the screen of a module; a failure is shown to the operator, never swallowed.
  void OpenScreen(const std::string& code);

 private:
  void BuildMenus();
  void RefreshWindowMenu();

  qtview::TQtWindowSystem& system_;
  std::vector<house::ModuleInfo> modules_;
  QMdiArea* area_;
  QMenu* windows_ = nullptr;
};

}  // namespace orehost
