/*
 * Opens the screen for the host: the first call creates the form, and later calls show the same
 * one again until its closing clears boStCriado.
 */
#include "filter/TFiltro.h"
#include "house/CursorScope.h"
#include "module/TfrmExecOrc.h"

namespace ore02900 {

void CriaFechaOrca() {
  house::TCursorScope ampulheta;
  if (!boStCriado) {
    frmExecOrc = vcl::CreateForm<TfrmExecOrc>(vcl::Application);
    // Set after creation, so a constructor that throws leaves the next call free to try again.
    boStCriado = true;
  }
  const vcl::TSize tela = vcl::Application->DisplaySize();
  frmExecOrc->SetWindowState(tela.cx == 640 && tela.cy == 480 ? vcl::TWindowState::wsMaximized
                                                              : vcl::TWindowState::wsNormal);
  frmExecOrc->Show();
}

}  // namespace ore02900

extern "C" {

void IniProc() { ore02900::CriaFechaOrca(); }

const char* ModuleTitle() { return "Execução do Orçamento"; }
}
