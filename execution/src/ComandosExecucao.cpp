// The execution commands of the main screen: the two executions, their simulations and the history of
// the current budget. Each handler only builds the execution and runs it.
#include "execution/Execucao.h"
#include "execution/Historico.h"
#include "execution/RegistrosExecucao.h"
#include "house/TNetConnection.h"
#include "module/Glifos.h"
#include "module/Novo.h"
#include "module/TfrmExecOrc.h"
#include "toolkit/data/TClientDataSet.h"

namespace ore02900 {

void TfrmExecOrc::BuildExecucao() {
  using vcl::ssCtrl;
  regExec = std::make_unique<TRegistrosExecucao>(*msgPadrao);

  // The simulation buttons come after the execution buttons; what was right of them moves along.
  constexpr int largura = 104;
  const int x = sbtExecMat->Left() + sbtExecMat->Width() + 2;
  for (int i = 0; i < panMenu->ControlCount(); ++i) {
    vcl::TControl* c = panMenu->Controls(i);
    if (c != lblCodTela && c != sbtExecMat && c->Left() >= x) c->SetLeft(c->Left() + 2 * (largura + 2));
  }
  sbtSimulaProd = Novo<house::TButtonFlat>(this, panMenu, "sbtSimulaProd", x, 2, largura, 25);
  sbtSimulaProd->SetCaption("Simular Prod.");
  sbtSimulaProd->SetHint("Simular Produção (nada é gravado)");
  sbtSimulaMat = Novo<house::TButtonFlat>(this, panMenu, "sbtSimulaMat", x + largura + 2, 2, largura, 25);
  sbtSimulaMat->SetCaption("Simular Mat.");
  sbtSimulaMat->SetHint("Simular Materiais (nada é gravado)");
  for (house::TButtonFlat* b : {sbtSimulaProd, sbtSimulaMat}) {
    b->SetGlyph(GlifoSimular());
    b->SetEnabled(false);
  }

  mnuSepExecucao = ItemMenu(this, "mnuSepExecucao", "-");
  mnuSimulaProd = ItemMenu(this, "mnuSimulaProd", "Simular P&rodução");
  mnuSimulaMat = ItemMenu(this, "mnuSimulaMat", "Simular Mat&eriais");
  mnuHistorico = ItemMenu(this, "mnuHistorico", "&Histórico de Execuções", vcl::ShortCut('H', ssCtrl));
  int pos = mnuSepFechar->MenuIndex();
  for (vcl::TMenuItem* m : {mnuSepExecucao, mnuSimulaProd, mnuSimulaMat, mnuHistorico}) mnuOperacao->Insert(pos++, m);
  for (vcl::TMenuItem* m : {mnuSimulaProd, mnuSimulaMat, mnuHistorico}) m->SetEnabled(false);

  auto simulaProd = [this](vcl::TObject* s) { mnuSimulaProdClick(s); };
  auto simulaMat = [this](vcl::TObject* s) { mnuSimulaMatClick(s); };
  sbtSimulaProd->OnClick = simulaProd;
  mnuSimulaProd->OnClick = simulaProd;
  sbtSimulaMat->OnClick = simulaMat;
  mnuSimulaMat->OnClick = simulaMat;
  mnuHistorico->OnClick = [this](vcl::TObject* s) { mnuHistoricoClick(s); };
}

ContextoExecucao TfrmExecOrc::ContextoExec() {
  return {*netFechaOrca,  *cdsOrcaEvento,       *cdsParamOrcaEve, *cdsEndeNovoClie, *msgPadrao, *regExec,
          vcl::Application->MainForm(), inContMsg, [this] { sbtVerificarClick(sbtVerificar); }};
}

void TfrmExecOrc::sbtExecProdClick(vcl::TObject*) { TExecucao(ContextoExec(), Modo::Producao).Executa(); }

void TfrmExecOrc::sbtExecMatClick(vcl::TObject*) { TExecucao(ContextoExec(), Modo::Materiais).Executa(); }

void TfrmExecOrc::mnuSimulaProdClick(vcl::TObject*) { Simula(Modo::Producao); }

void TfrmExecOrc::mnuSimulaMatClick(vcl::TObject*) { Simula(Modo::Materiais); }

void TfrmExecOrc::Simula(Modo modo) {
  // Whatever the simulation ends in, the commands follow the marks it left.
  struct Reconta {
    TfrmExecOrc& tela;
    ~Reconta() { tela.RecontaMarcas(); }
  } reconta{*this};
  TExecucao(ContextoExec(), modo).Simula();
}

void TfrmExecOrc::mnuHistoricoClick(vcl::TObject*) { MostraHistorico(ContextoExec()); }

void TfrmExecOrc::RecontaMarcas() {
  int marcados = 0;
  for (int r = 0; r < cdsOrcaEvento->RecordCount(); ++r) {
    vcl::TDataSet::TRowPeek linha(*cdsOrcaEvento, r);
    if (cdsOrcaEvento->FieldByName("IDMARCADO")->AsString() == "S") ++marcados;
  }
  inMarcados_ = marcados;
  Habilita();
}

}  // namespace ore02900
