#include "host/QtBusyView.h"

#include <QCoreApplication>
#include <QEventLoop>

#include "qtview/QtWindowSystem.h"

namespace orehost {

void TQtBusyView::Show(vcl::TCustomForm* form, int, const std::string& caption) {
  system_.ShowBusy(form, caption);
  Pump();
}

void TQtBusyView::Hide() { system_.HideBusy(); }

void TQtBusyView::Pump() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20); }

}  // namespace orehost
