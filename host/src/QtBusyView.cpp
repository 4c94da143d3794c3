#include "host/QtBusyView.h"

#include <QCoreApplication>
#include <QEventLoop>

#include "qtview/QtWindowSystem.h"
#include "toolkit/ui/TApplication.h"

namespace orehost {

// The host's frame is no form of the component model, so "the main form" the screens name (nullptr)
// is the screen on view: the active child window.
void TQtBusyView::Show(vcl::TCustomForm* form, int, const std::string& caption) {
  system_.ShowBusy(form ? form : vcl::Application->ActiveMDIChild(), caption);
  Pump();
}

void TQtBusyView::Hide() { system_.HideBusy(); }

void TQtBusyView::Pump() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20); }

}  // namespace orehost
