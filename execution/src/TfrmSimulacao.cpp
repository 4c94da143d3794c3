/*
 * Asks by which mode the marked budgets are to be simulated. Each button closes the modal form
 * through its ModalResult, and EscolheSimulacao turns that into a Modo or into nullopt. The flags
 * producao and materiais decide which of the two mode buttons are enabled.
 */
#include "execution/TfrmSimulacao.h"

#include <memory>

#include "module/Novo.h"

namespace ore02900 {

TfrmSimulacao::TfrmSimulacao(vcl::TComponent* AOwner, bool producao, bool materiais) : vcl::TForm(AOwner) {
  SetName("frmSimulacao");
  SetCaption("Simular Execução");
  SetBorderStyle(vcl::TBorderStyle::bsDialog);
  SetClientWidth(330);
  SetClientHeight(86);
  Position = vcl::TPosition::poScreenCenter;
  lblPergunta = Rotulo(this, this, "lblPergunta", "Simular a execução dos orçamentos marcados por:", 12, 14);
  lblPergunta->SetWidth(306);
  btnProducao = Novo<vcl::TButton>(this, this, "btnProducao", 12, 46, 96, 25);
  btnProducao->SetCaption("&Produção");
  btnProducao->ModalResult = vcl::mrYes;
  btnProducao->SetEnabled(producao);
  btnMateriais = Novo<vcl::TButton>(this, this, "btnMateriais", 117, 46, 96, 25);
  btnMateriais->SetCaption("&Materiais");
  btnMateriais->ModalResult = vcl::mrNo;
  btnMateriais->SetEnabled(materiais);
  btnCancelar = Novo<vcl::TButton>(this, this, "btnCancelar", 222, 46, 96, 25);
  btnCancelar->SetCaption("Cancelar");
  btnCancelar->ModalResult = vcl::mrCancel;
  // Focus goes to the first enabled button, since a disabled one cannot take it.
  SetActiveControl(producao ? btnProducao : materiais ? btnMateriais : btnCancelar);
}

std::optional<Modo> EscolheSimulacao(bool producao, bool materiais) {
  // The unique_ptr frees the form once the answer is read. Closing by the title bar gives mrCancel
  // and so nullopt.
  std::unique_ptr<TfrmSimulacao> f(vcl::CreateForm<TfrmSimulacao>(vcl::Application, producao, materiais));
  switch (f->ShowModal()) {
    case vcl::mrYes:
      return Modo::Producao;
    case vcl::mrNo:
      return Modo::Materiais;
    default:
      return std::nullopt;
  }
}

}  // namespace ore02900
