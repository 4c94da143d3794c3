#pragma once
// "Simular Execução": the tool bar's simulation button asks which way to simulate. Each way's button is
// enabled as its simulation command is.
#include "execution/ExecucaoRegras.h"
#include "toolkit/ui/Controls.h"

#include <optional>

namespace ore02900 {

class TfrmSimulacao : public vcl::TForm {
 public:
  TfrmSimulacao(vcl::TComponent* AOwner, bool producao, bool materiais);

  vcl::TLabel* lblPergunta;
  vcl::TButton* btnProducao;
  vcl::TButton* btnMateriais;
  vcl::TButton* btnCancelar;
};

// The way the operator chose, or nothing when the dialog was cancelled.
std::optional<Modo> EscolheSimulacao(bool producao, bool materiais);

}  // namespace ore02900
