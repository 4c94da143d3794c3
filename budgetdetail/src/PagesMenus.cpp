// Pages, page menus and the enabling rules of the main screen.
#include "budgetdetail/Habilitacao.h"
#include "house/Procura.h"
#include "house/TBtnPesquisa.h"
#include "house/TNetConnection.h"
#include "module/ServerPackets.h"
#include "module/TfrmExecOrc.h"
#include "toolkit/data/TClientDataSet.h"
#include "toolkit/data/TDataSource.h"

namespace ore02900 {
namespace {

// A missing or closed dataset and the less usual dataset states all become Inactive. ComandosDe
// then sees neither editing nor browsing, so Verificar is the one command it leaves enabled.
EstadoRegistro estadoDe(vcl::TDataSet* ds) {
  if (!ds || !ds->Active()) return EstadoRegistro::Inactive;
  switch (ds->State()) {
    case vcl::TDataSetState::dsEdit:
      return EstadoRegistro::Edit;
    case vcl::TDataSetState::dsInsert:
      return EstadoRegistro::Insert;
    case vcl::TDataSetState::dsBrowse:
      return EstadoRegistro::Browse;
    default:
      return EstadoRegistro::Inactive;
  }
}

}  // namespace

// Collects the list's state, lets the free function of the same name decide, then applies the
// answer to pages, menus and actions. It reads everything afresh, so it can be called after any
// change of marks, focus or list, and must be called after each one for the commands to follow.
void TfrmExecOrc::Habilita() {
  EstadoLista e;
  e.Vazia = !cdsOrcaEvento->Active() || cdsOrcaEvento->IsEmpty();
  e.Marcados = inMarcados_;
  // The leaving flag outranks the other two tests: during panFilialExit the branch edit may still
  // be the active control, yet the filter must count as reachable. The entering flag does the
  // opposite and forces the branch rules before the focus has settled.
  e.FocoNaFilial = (ActiveControl() == medCdFilial || boEntrandoFilial_) && !boSaindoFilial_;
  // With no current row the status stays empty; Vazia alone already turns both executions off.
  if (!e.Vazia) e.Situacao = cdsOrcaEvento->FieldByName("IDSITUORCEVE")->AsString();
  const Habilitacao h = ore02900::Habilita(e);

  tshFormulario->SetEnabled(h.Paginas);
  // From here each page copies the one before it, so all seven follow h.Paginas. A rule for a
  // single page would also spread to those after it.
  tshItens->SetEnabled(tshFormulario->Enabled());
  tshMaoObra->SetEnabled(tshItens->Enabled());
  tshDadosAdic->SetEnabled(tshMaoObra->Enabled());
  tshObservacao->SetEnabled(tshDadosAdic->Enabled());
  tshObsInt->SetEnabled(tshObservacao->Enabled());
  tshObsExt->SetEnabled(tshObsInt->Enabled());
  SyncCommandMenus();
  // Must come after the pages are set, because the menus read their state back from them.
  MenusSeguemPaginas();
  sbtFiltro->SetEnabled(h.Filtro);
  mnuFiltrar->SetEnabled(sbtFiltro->Enabled());
  actExecProd->SetEnabled(h.ExecProd);
  actExecMat->SetEnabled(h.ExecMat);
  // A simulation may run wherever its execution may; the history needs a current budget.
  actSimulaProd->SetEnabled(h.ExecProd);
  actSimulaMat->SetEnabled(h.ExecMat);
  actSimular->SetEnabled(h.ExecProd || h.ExecMat);
  actHistorico->SetEnabled(h.Paginas);
}

void TfrmExecOrc::MenusSeguemPaginas() {
  mnuFormulario->SetEnabled(tshFormulario->Enabled());
  mnuItens->SetEnabled(tshItens->Enabled());
  mnuMaoObra->SetEnabled(tshMaoObra->Enabled());
  mnuDadosAdic->SetEnabled(tshDadosAdic->Enabled());
  mnuObservacao->SetEnabled(tshObservacao->Enabled());
  mnuObsInt->SetEnabled(tshObsInt->Enabled());
  mnuObsExt->SetEnabled(tshObsExt->Enabled());
}

// Runs in two stages: marks and edit rules on every call, then the current budget's detail and the
// items layout once the screen is connected.
void TfrmExecOrc::pgcPadraoChange(vcl::TObject*) {
  // The check marks and the edit-state rules follow the page before anything here can fail.
  MarcasSeguemPagina();
  // Salvar and Cancelar depend on the active page as well as on the dataset state, so a page
  // change alone can alter them.
  dtsPadraoStateChange(dtsPadrao);
  // The base form's creation shows the list page before this screen is connected.
  if (!boConectado_) return;
  cdsOrcaEventoAfterScroll(cdsOrcaEvento.get());
  CarregaParametros();
  if (pgcPadrao->ActivePage() == tshItens) {
    // With "C" the answer is {false, 68, false}: Panel6 loses its alignment, Panel3 becomes 68
    // high and the five base price controls are hidden. Both outcomes set every property, so the
    // layout of an earlier budget does not linger.
    const LayoutItens l = LayoutItensDe(cdsParamOrcaEve->FieldByName("IDORIGPRUNITORE")->AsString());
    Panel6->SetAlign(l.Panel6Preenche ? vcl::TAlign::alClient : vcl::TAlign::alNone);
    Panel3->SetHeight(l.AlturaCabecalho);
    vcl::TControl* const linha[] = {Panel9, Label13, dbePrcBase, btnPrcBase, DBEdit20};
    for (vcl::TControl* c : linha) c->SetVisible(l.LinhaPrecoBase);
  }
}

// Kept apart from pgcPadraoChange so that CarregaLista can refresh the marks after
// SetActivePageNoChange without reloading any detail.
void TfrmExecOrc::MarcasSeguemPagina() {
  house::TfrmPadrao::pgcPadraoChange(pgcPadrao);
  vcl::TTabSheet* pagina = pgcPadrao->ActivePage();
  mnuItens->SetChecked(pagina == tshItens);
  mnuMaoObra->SetChecked(pagina == tshMaoObra);
  mnuDadosAdic->SetChecked(pagina == tshDadosAdic);
  pgcObservacaoChange(pgcObservacao);
}

void TfrmExecOrc::pgcObservacaoChange(vcl::TObject*) {
  mnuObsInt->SetChecked(pgcObservacao->ActivePage() == tshObsInt);
  mnuObsExt->SetChecked(pgcObservacao->ActivePage() == tshObsExt);
}

void TfrmExecOrc::mnuItensClick(vcl::TObject*) { pgcPadrao->SetActivePage(tshItens); }
void TfrmExecOrc::mnuMaoObraClick(vcl::TObject*) { pgcPadrao->SetActivePage(tshMaoObra); }
void TfrmExecOrc::mnuDadosAdicClick(vcl::TObject*) { pgcPadrao->SetActivePage(tshDadosAdic); }

void TfrmExecOrc::mnuObsIntClick(vcl::TObject*) {
  pgcPadrao->SetActivePage(tshObservacao);
  pgcObservacao->SetActivePage(tshObsInt);
}

void TfrmExecOrc::mnuObsExtClick(vcl::TObject*) {
  pgcPadrao->SetActivePage(tshObservacao);
  pgcObservacao->SetActivePage(tshObsExt);
}

// Ignores its argument and asks DataSetPadrao for the dataset, so pgcPadraoChange and SegueMarcas
// can call it directly.
void TfrmExecOrc::dtsPadraoStateChange(vcl::TDataSource*) {
  EstadoEdicao e;
  vcl::TDataSet* ds = DataSetPadrao();
  e.Estado = estadoDe(ds);
  e.Vazio = !ds || !ds->Active() || ds->IsEmpty();
  e.PaginaDadosAdic = pgcPadrao->ActivePage() == tshDadosAdic;
  const ComandosEdicao c = ComandosDe(e);
  mnuSalvar->SetEnabled(c.Salvar);
  mnuCancelar->SetEnabled(c.Cancelar);
  mnuAlterar->SetEnabled(c.Alterar);
  // Verificar is the opposite of Cancelar, not a browse-only command: it stays available while the
  // list is closed, and that is when a load is needed.
  mnuVerificar->SetEnabled(!mnuCancelar->Enabled());
  sbtSalvar->SetEnabled(mnuSalvar->Enabled());
  sbtCancelar->SetEnabled(mnuCancelar->Enabled());
  sbtAlterar->SetEnabled(mnuAlterar->Enabled());
  sbtVerificar->SetEnabled(mnuVerificar->Enabled());
  panNavigator->SetEnabled(c.SoNavegacao);
}

// The page comes first: Salvar and Cancelar are enabled on tshDadosAdic alone, so an edit begun on
// another page could not be ended from there.
void TfrmExecOrc::sbtAlterarClick(vcl::TObject* Sender) {
  pgcPadrao->SetActivePage(tshDadosAdic);
  house::TfrmPadrao::sbtAlterarClick(Sender);
}

void TfrmExecOrc::sbtProcurarClick(vcl::TObject* Sender) {
  vcl::TTabSheet* pagina = pgcPadrao->ActivePage();
  // The search offers the page grid's columns by their titles.
  auto procura = [](vcl::TDataSource* fonte, const vcl::TDBGrid* grade) {
    // A page whose dataset is missing or closed ignores the search without a message.
    vcl::TDataSet* ds = fonte->DataSet();
    if (ds && ds->Active()) house::Procura(ds, grade);
  };
  if (pagina == tshItens)
    procura(dtsItemOrcaEven.get(), dbgItemOrcaEven);
  else if (pagina == tshMaoObra)
    procura(dtsItMaoObra.get(), DBGrid2);
  else
    house::TfrmPadrao::sbtProcurarClick(Sender);
}

}  // namespace ore02900
