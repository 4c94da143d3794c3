// The execution commands of the main screen: the two executions, their simulations and the history of
// the current budget. Each handler only builds the execution and runs it.
#include "execution/Execucao.h"
#include "execution/Historico.h"
#include "execution/RegistrosExecucao.h"
#include "execution/TfrmSimulacao.h"
#include "house/TNetConnection.h"
#include "house/Glyphs.h"
#include "module/Novo.h"
#include "module/TfrmExecOrc.h"
#include "toolkit/data/TClientDataSet.h"

namespace ore02900 {

namespace {

// Builds one command for the buttons and menu items to share. The owner frees the action, so the
// returned pointer must not be deleted. It starts disabled, so its shortcut does nothing either
// until the action is enabled.
vcl::TAction* comando(vcl::TComponent* owner, const char* name, const char* caption, const char* hint,
                      vcl::TShortCut shortCut, vcl::TNotifyEvent execute) {
  auto* a = new vcl::TAction(owner);
  a->SetName(name);
  a->SetCaption(caption);
  a->SetHint(hint);
  a->SetShortCut(shortCut);
  a->SetEnabled(false);
  a->OnExecute = std::move(execute);
  return a;
}

}  // namespace

// The form's panel, execution buttons and menus must exist before this runs, because it measures,
// shifts and attaches to them. It also creates regExec, which ContextoExec dereferences for every
// command.
void TfrmExecOrc::BuildExecucao() {
  using vcl::ssCtrl;
  regExec = std::make_unique<TRegistrosExecucao>(*msgPadrao);

  actExecProd = comando(this, "actExecProd", "Executar &Produção", "Executar Produção", vcl::ShortCut('P', ssCtrl),
                        [this](vcl::TObject* s) { sbtExecProdClick(s); });
  actExecMat = comando(this, "actExecMat", "Executar &Materiais", "Executar Materiais", vcl::ShortCut('M', ssCtrl),
                       [this](vcl::TObject* s) { sbtExecMatClick(s); });
  actSimulaProd = comando(this, "actSimulaProd", "Simular P&rodução", "Simular Produção (nada é gravado)", vcl::scNone,
                          [this](vcl::TObject* s) { mnuSimulaProdClick(s); });
  actSimulaMat = comando(this, "actSimulaMat", "Simular Mat&eriais", "Simular Materiais (nada é gravado)", vcl::scNone,
                         [this](vcl::TObject* s) { mnuSimulaMatClick(s); });
  actHistorico = comando(this, "actHistorico", "&Histórico de Execuções", "Histórico de Execuções",
                         vcl::ShortCut('H', ssCtrl), [this](vcl::TObject* s) { mnuHistoricoClick(s); });

  // One simulation button after the execution buttons, asking which way; what was right of them moves along.
  actSimular = comando(this, "actSimular", "Simular", "Simular a execução: o que seria gerado, sem gravar nada",
                       vcl::scNone, [this](vcl::TObject* s) { sbtSimularClick(s); });
  constexpr int largura = 84;
  // The new button starts 2 to the right of sbtExecMat, and the loop shifts what begins there or
  // further right by 86. With sbtExecMat at 90 and 84 wide, x is 176: a control at 176 moves to
  // 262 and the new button ends at 260. The loop has to run before sbtSimular exists, or it would
  // shift that button too.
  const int x = sbtExecMat->Left() + sbtExecMat->Width() + 2;
  for (int i = 0; i < panMenu->ControlCount(); ++i) {
    vcl::TControl* c = panMenu->Controls(i);
    if (c != lblCodTela && c != sbtExecMat && c->Left() >= x) c->SetLeft(c->Left() + largura + 2);
  }
  sbtSimular = Novo<house::TButtonFlat>(this, panMenu, "sbtSimular", x, 2, largura, 25);
  sbtSimular->SetGlyph(house::glyphs::Simular());

  mnuSepExecucao = ItemMenu(this, "mnuSepExecucao", "-");
  mnuSimulaProd = ItemMenu(this, "mnuSimulaProd", "");
  mnuSimulaMat = ItemMenu(this, "mnuSimulaMat", "");
  mnuHistorico = ItemMenu(this, "mnuHistorico", "");
  // Counting pos up keeps the items in list order ahead of mnuSepFechar: with that separator at 5,
  // they land on 5 to 8 and it moves to 9.
  int pos = mnuSepFechar->MenuIndex();
  for (vcl::TMenuItem* m : {mnuSepExecucao, mnuSimulaProd, mnuSimulaMat, mnuHistorico}) mnuOperacao->Insert(pos++, m);

  // The controls take caption and enabled state from their action, which is why the menu items
  // above were created with empty captions.
  sbtExecProd->SetAction(actExecProd);
  mnuExecProd->SetAction(actExecProd);
  sbtExecMat->SetAction(actExecMat);
  mnuExecMat->SetAction(actExecMat);
  sbtSimular->SetAction(actSimular);
  mnuSimulaProd->SetAction(actSimulaProd);
  mnuSimulaMat->SetAction(actSimulaMat);
  mnuHistorico->SetAction(actHistorico);
}

// Built anew for each command. The last member, called after an execution to reload, repeats a
// click on the verify button; it captures this form, so the context must not outlive it.
ContextoExecucao TfrmExecOrc::ContextoExec() {
  return {*netFechaOrca,
          *cdsOrcaEvento,
          *cdsParamOrcaEve,
          *cdsEndeNovoClie,
          *msgPadrao,
          *regExec,
          vcl::Application->MainForm(),
          inContMsg,
          [this] { sbtVerificarClick(sbtVerificar); }};
}

void TfrmExecOrc::sbtExecProdClick(vcl::TObject*) { TExecucao(ContextoExec(), Modo::Producao).Executa(); }

void TfrmExecOrc::sbtExecMatClick(vcl::TObject*) { TExecucao(ContextoExec(), Modo::Materiais).Executa(); }

void TfrmExecOrc::mnuSimulaProdClick(vcl::TObject*) { Simula(Modo::Producao); }

void TfrmExecOrc::mnuSimulaMatClick(vcl::TObject*) { Simula(Modo::Materiais); }

void TfrmExecOrc::Simula(Modo modo) {
  // Whatever the simulation ends in, the commands follow the marks it left.
  struct Reconta {
    TfrmExecOrc& tela;
    // Runs after Simula has ended its own suspension of the controls, also when an exception
    // leaves it. An exception escaping from here would end the program, since destructors are
    // noexcept by default.
    ~Reconta() { tela.RecontaMarcas(); }
  } reconta{*this};
  TExecucao(ContextoExec(), modo).Simula();
}

void TfrmExecOrc::sbtSimularClick(vcl::TObject*) {
  if (const auto modo = EscolheSimulacao(actSimulaProd->Enabled(), actSimulaMat->Enabled())) Simula(*modo);
}

void TfrmExecOrc::mnuHistoricoClick(vcl::TObject*) { MostraHistorico(ContextoExec()); }

void TfrmExecOrc::RecontaMarcas() {
  int marcados = 0;
  for (int r = 0; r < cdsOrcaEvento->RecordCount(); ++r) {
    // While linha lives, the field read below refers to row r, so the count needs no cursor
    // movement. Rows marked "S", "N", "S" give 2.
    vcl::TDataSet::TRowPeek linha(*cdsOrcaEvento, r);
    if (cdsOrcaEvento->FieldByName("IDMARCADO")->AsString() == "S") ++marcados;
  }
  inMarcados_ = marcados;
  Habilita();
}

}  // namespace ore02900
