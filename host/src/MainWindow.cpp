/*
 * Builds the frame of the program: a menu of the installed screens, a menu of the open windows,
 * and the area the child windows live in. The operator's context must be set before the window is
 * made, because the status bar text is composed from it once. Menu entries and the screens asked
 * for at start-up both go through OpenScreen, which turns a failure into a message of the
 * application.
 */
#include "host/MainWindow.h"

#include <QAction>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStatusBar>

#include "house/Context.h"
#include "qtview/QtWindowSystem.h"
#include "toolkit/ui/TApplication.h"

namespace orehost {

TMainWindow::TMainWindow(qtview::TQtWindowSystem& system, std::vector<house::ModuleInfo> modules)
    : system_(system), modules_(std::move(modules)), area_(new QMdiArea(this)) {
  setWindowTitle("ORE - Eventos");
  area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  area_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  area_->setBackground(QColor(0x5a, 0x6e, 0x82));
  setCentralWidget(area_);
  // The window system gets the area here, in the constructor, so it is known before OpenScreen can
  // run.
  system_.SetMdiArea(area_);
  BuildMenus();
  const house::OperatorContext& ctx = house::context();
  // A permanent part of the status bar: the menus' passing tips would clear a message.
  statusBar()->addPermanentWidget(
      new QLabel(QString::fromStdString("Operador: " + ctx.operatorCode + "    Filial: " + ctx.branchCode + " - " +
                                        ctx.branchName + (ctx.branchFixed ? " (fixa)" : "") +
                                        "    Servidor: " + ctx.serverHost + ":" + std::to_string(ctx.serverPort))),
      1);
  resize(1100, 720);
}

// The list of screens is built once from modules_; the window menu is rebuilt each time it is
// about to show.
void TMainWindow::BuildMenus() {
  QMenu* screens = menuBar()->addMenu("&Telas");
  bool listed = false;
  for (const auto& m : modules_) {
    // Modules that don't open on their own get no entry, not even a disabled one.
    if (!m.opensAlone) continue;
    listed = true;
    QString text = QString::fromStdString(m.code + (m.title.empty() ? "" : " - " + m.title));
    QAction* a = screens->addAction(text);
    // A module with an error stays listed but can't be chosen, with the reason as its tip.
    if (!m.error.empty()) {
      a->setEnabled(false);
      a->setToolTip(QString::fromStdString(m.error));
    }
    // The handler outlives the loop, so it captures its own copy of the code.
    std::string code = m.code;
    connect(a, &QAction::triggered, this, [this, code] { OpenScreen(code); });
  }
  // Says so in the menu when no module qualified, instead of leaving it with just the exit entry.
  if (!listed) screens->addAction("(nenhuma tela instalada)")->setEnabled(false);
  screens->addSeparator();
  connect(screens->addAction("&Sair"), &QAction::triggered, this, &QWidget::close);

  windows_ = menuBar()->addMenu("&Janelas");
  connect(windows_, &QMenu::aboutToShow, this, [this] { RefreshWindowMenu(); });
  RefreshWindowMenu();
}

// Starts from an empty menu, so windows closed or renamed since the last time are not shown stale.
void TMainWindow::RefreshWindowMenu() {
  windows_->clear();
  connect(windows_->addAction("&Cascata"), &QAction::triggered, area_, &QMdiArea::cascadeSubWindows);
  connect(windows_->addAction("&Lado a lado"), &QAction::triggered, area_, &QMdiArea::tileSubWindows);
  QList<QMdiSubWindow*> list = area_->subWindowList();
  if (!list.isEmpty()) windows_->addSeparator();
  int n = 0;
  for (QMdiSubWindow* w : list) {
    // The second window, titled "Vendas", becomes "&2 Vendas". The title is filled in last, so a
    // percent sign in it is not taken for a place marker.
    QAction* a = windows_->addAction(QString("&%1 %2").arg(++n).arg(w->windowTitle()));
    a->setCheckable(true);
    a->setChecked(w == area_->activeSubWindow());
    connect(a, &QAction::triggered, area_, [this, w] { area_->setActiveSubWindow(w); });
  }
}

// Runs from Qt signals and timers, and an exception must not travel through Qt's event loop, so
// whatever is thrown ends here.
void TMainWindow::OpenScreen(const std::string& code) {
  try {
    vcl::TEventScope event;
    house::LoadBPL(code);
  } catch (...) {
    vcl::Application->HandleException();
  }
}

}  // namespace orehost
