#pragma once
// The save dialog: asks the operator for the file to write, through the window system (Qt's file
// dialog, or the test script's answer in the headless system).
//
//     dlgExportar->Title = "Exportar planilha";
//     dlgExportar->Filters = {{"Planilha (CSV)", "*.csv"}};
//     dlgExportar->DefaultExt = "csv";
//     if (dlgExportar->Execute()) Grava(dlgExportar->FileName);

#include <optional>
#include <string>
#include <vector>

#include "toolkit/ui/TComponent.h"

namespace vcl {

struct TFileFilter {
  std::string Description;  // "Planilha (CSV)"
  std::string Pattern;      // "*.csv"
};

struct TSaveDialogRequest {
  std::string Title;
  std::string FileName;  // the name proposed: a bare name, or a path
  std::vector<TFileFilter> Filters;
  std::string DefaultExt;  // without the dot
};

// The chosen path with the default extension added when the name has none ("relatorio" with "csv" gives
// "relatorio.csv"; "relatorio.txt" stays).
std::string WithDefaultExtension(const std::string& fileName, const std::string& defaultExt);

class TSaveDialog : public TComponent {
 public:
  explicit TSaveDialog(TComponent* AOwner) : TComponent(AOwner) {}

  std::string Title;
  std::string FileName;
  std::vector<TFileFilter> Filters;
  std::string DefaultExt;

  // True when the operator chose a file (FileName is then its path, with DefaultExt added when the name
  // has no extension); false when cancelled, FileName unchanged. Throws EInvalidOperation without a
  // window system.
  bool Execute();
};

}  // namespace vcl
