// A stand-in screen module for the host: one multi-document screen, created once, with a date field.
#include "house/TDateEditPlus.h"
#include "toolkit/ui/TApplication.h"
#include "toolkit/ui/TForm.h"

namespace {
vcl::TForm* screen = nullptr;
}

extern "C" {

void IniProc() {
  if (!screen) {
    screen = vcl::CreateForm<vcl::TForm>(vcl::Application);
    screen->SetName("frmAmostra");
    screen->SetCaption("Tela de Amostra");
    screen->SetFormStyle(vcl::TFormStyle::fsMDIChild);
    auto* dep = new house::TDateEditPlus(screen);
    dep->SetName("depData");
    dep->SetParent(screen);
    dep->SetBounds(10, 10, 100, 21);
    screen->OnDestroy = [](vcl::TObject*) { screen = nullptr; };
  }
  screen->Show();
}

const char* ModuleTitle() { return "Tela de Amostra"; }
}
