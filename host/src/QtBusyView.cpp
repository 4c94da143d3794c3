#include "host/QtBusyView.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QMdiSubWindow>

#include "qtview/QtWindowSystem.h"
#include "toolkit/ui/TApplication.h"
#include "toolkit/ui/TForm.h"

namespace orehost {

TQtBusyView::~TQtBusyView() { Hide(); }

// The host's frame is no form of the component model, so "the main form" the screens name (nullptr)
// is the screen on view: the active child window.
void TQtBusyView::Show(vcl::TCustomForm* form, int kind, const std::string& caption) {
  Hide();
  vcl::TCustomForm* over = form ? form : vcl::Application->ActiveMDIChild();
  if (kind == house::aviExecucao) {
    QWidget* window = over ? system_.WindowOf(*over) : nullptr;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window)) window = sub->widget();
    if (!window) window = QApplication::activeWindow();
    if (window) {
      execution_ = new TExecutionOverlay(window);
      execution_->Start(QString::fromStdString(caption));
    }
  } else {
    system_.ShowBusy(over, caption);
  }
  Pump();
}

void TQtBusyView::Hide() {
  if (execution_) {
    execution_->Stop();
    execution_->deleteLater();
    execution_ = nullptr;
  }
  system_.HideBusy();
}

void TQtBusyView::Pump() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20); }

}  // namespace orehost
