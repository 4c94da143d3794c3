#include "filter/FiltroFechaOrca.h"

#include "catalogue/Catalogue.h"
#include "filter/TFiltro.h"
#include "house/CursorScope.h"
#include "house/MensErro.h"
#include "house/Texts.h"
#include "module/Novo.h"
#include "module/TfrmExecOrc.h"

namespace ore02900 {

TfrmFiltroFechaOrca* frmFiltroFechaOrca = nullptr;
bool boIdCriado = false;
std::string stVendedor, stCliente, stTipoServ, stTipoEven, stProduto, stMaoObra;

namespace {

std::string& listaDe(int selecao) {
  static std::string* const listas[] = {&stVendedor, &stCliente, &stTipoServ, &stTipoEven, &stProduto, &stMaoObra};
  return *listas[selecao];
}

}  // namespace

void CriaFiltroFechaOrca() {
  house::TCursorScope ampulheta;
  if (!boIdCriado) {
    frmFiltroFechaOrca = vcl::CreateForm<TfrmFiltroFechaOrca>(vcl::Application);
    boIdCriado = true;
  }
  // The modal loop shows the normal cursor: the hourglass is for building the dialog.
  vcl::Application->SetCursor(vcl::TCursor::crDefault);
  frmFiltroFechaOrca->ShowModal();
}

TfrmFiltroFechaOrca::TfrmFiltroFechaOrca(vcl::TComponent* AOwner) : house::TfrmFiltroPadrao(AOwner) {
  SetName("frmFiltroFechaOrca");
  SetCaption("Filtro de Execução");
  SetClientWidth(541);
  SetClientHeight(307);
  lblCodTela->SetCaption("ORE02901");
  HelpContext = 12200101;
  HelpFile = "pedhelp.hlp";
  msgPadrao->SetLines(FiltroFechaOrcaRows());
  BuildQueries();
  BuildCriteria();
  WireEvents();
}

TfrmFiltroFechaOrca::~TfrmFiltroFechaOrca() {
  if (frmFiltroFechaOrca == this) frmFiltroFechaOrca = nullptr;
}

void TfrmFiltroFechaOrca::FormCreate(vcl::TObject* Sender) {
  house::TfrmFiltroPadrao::FormCreate(Sender);
  depDeEntrega->Clear();
  depAteEntrega->Clear();
}

void TfrmFiltroFechaOrca::FormActivate(vcl::TObject*) {
  // Once per showing: coming back from a search list activates the dialog again.
  if (boCarregado_) return;
  boCarregado_ = true;
  medOrcaDe->SetText(Filtro.NrOrcaEven.De);
  medOrcaAte->SetText(Filtro.NrOrcaEven.Ate);
  depDeEvento->SetDate(Filtro.DtEventoDe);
  depAteEvento->SetDate(Filtro.DtEventoAte);
  depDeEntrega->SetDate(Filtro.DtValidadeDe);
  depAteEntrega->SetDate(Filtro.DtValidadeAte);
  auto carrega = [this](Selecao s, const auto& selecao) {
    const int i = static_cast<int>(s);
    rbtTodos_[i]->SetChecked(selecao.Todos);
    rbtLista_[i]->SetChecked(!selecao.Todos);
    listaDe(i) = selecao.Lista;
    AtualizaBotao(i);
  };
  carrega(Selecao::Vendedor, Filtro.Vendedor);
  carrega(Selecao::Cliente, Filtro.Cliente);
  carrega(Selecao::TipoServ, Filtro.TipoServ);
  carrega(Selecao::TipoEven, Filtro.TipoEven);
  carrega(Selecao::Produto, Filtro.Produto);
  carrega(Selecao::MaoObra, Filtro.MaoObra);
  chbFechado->SetChecked(Filtro.Situacao.find('3') != std::string::npos);
  chbExecProd->SetChecked(Filtro.Situacao.find('4') != std::string::npos);
  chbExecMate->SetChecked(Filtro.Situacao.find('5') != std::string::npos);
  edtNovoClie->SetText(Filtro.NovoCliente);
  edtTitulo->SetText(Filtro.Titulo);
}

void TfrmFiltroFechaOrca::FormClose(vcl::TObject* Sender, vcl::TCloseAction& Action) {
  house::TfrmFiltroPadrao::FormClose(Sender, Action);
  boIdCriado = false;
  Action = vcl::TCloseAction::caFree;
}

void TfrmFiltroFechaOrca::FormKeyDown(vcl::TObject* Sender, vcl::WORD& Key, vcl::TShiftState Shift) {
  house::TfrmFiltroPadrao::FormKeyDown(Sender, Key, Shift);
}

void TfrmFiltroFechaOrca::AtualizaBotao(int selecao) {
  sbtPesquisa_[selecao]->SetEnabled(rbtLista_[selecao]->Checked());
}

void TfrmFiltroFechaOrca::medDeIntervaloChange(vcl::TObject*) { medOrcaAte->SetText(""); }

void TfrmFiltroFechaOrca::medDeIntervaloExit(vcl::TObject*) {
  if (!medOrcaAte->Text().empty()) return;
  medOrcaDe->SetText(house::Ajusta(medOrcaDe->Text(), 10));
  medOrcaAte->SetText(medOrcaDe->Text());
}

void TfrmFiltroFechaOrca::medAteIntervaloExit(vcl::TObject*) {
  // Widened as the first end is: numbers compare as texts, so "3" would let 0000000010 in.
  medOrcaAte->SetText(house::Ajusta(medOrcaAte->Text(), 10));
}

FiltroEntrada TfrmFiltroFechaOrca::Entrada() const {
  FiltroEntrada e;
  e.OrcaDe = medOrcaDe->Text();
  e.OrcaAte = medOrcaAte->Text();
  e.TxDeEvento = depDeEvento->Text();
  e.TxAteEvento = depAteEvento->Text();
  e.TxDeEntrega = depDeEntrega->Text();
  e.TxAteEntrega = depAteEntrega->Text();
  e.DeEvento = depDeEvento->GetDate();
  e.AteEvento = depAteEvento->GetDate();
  e.DeEntrega = depDeEntrega->GetDate();
  e.AteEntrega = depAteEntrega->GetDate();
  for (int i = 0; i < kSelecoes; ++i) {
    e.Todos[static_cast<std::size_t>(i)] = rbtTodos_[i]->Checked();
    e.Listas[static_cast<std::size_t>(i)] = listaDe(i);
  }
  e.Fechado = chbFechado->Checked();
  e.ExecProd = chbExecProd->Checked();
  e.ExecMate = chbExecMate->Checked();
  return e;
}

void TfrmFiltroFechaOrca::Falha(const std::optional<FiltroFalha>& falha) {
  if (!falha) return;
  if (auto* c = Find<vcl::TWinControl>(falha->Foco)) c->SetFocus();
  house::MensErro(msgPadrao->Msg(falha->Chave), true);
}

void TfrmFiltroFechaOrca::Vd_Intervalo() { Falha(RegraIntervalo(Entrada())); }

void TfrmFiltroFechaOrca::Vd_DtEvento() {
  depDeEvento->CheckValidDate();
  depAteEvento->CheckValidDate();
  Falha(RegraDtEvento(Entrada()));
}

void TfrmFiltroFechaOrca::Vd_DtValidade() {
  depDeEntrega->CheckValidDate();
  depAteEntrega->CheckValidDate();
  Falha(RegraDtValidade(Entrada()));
}

void TfrmFiltroFechaOrca::Vd_Lista() { Falha(RegraLista(Entrada())); }

void TfrmFiltroFechaOrca::Vd_Status() { Falha(RegraStatus(Entrada())); }

void TfrmFiltroFechaOrca::sbtConfirmaClick(vcl::TObject*) {
  // The confirm button takes no focus: the field the cursor is in is left here, so that what its exit
  // makes of the text is what the rules read.
  if (vcl::TWinControl* campo = ActiveControl(); campo && campo->OnExit) campo->OnExit(campo);
  Vd_Intervalo();
  Vd_DtEvento();
  Vd_DtValidade();
  Vd_Lista();
  Vd_Status();
  Filtro = FiltroDe(Entrada(), edtNovoClie->Text(), edtTitulo->Text());
  SetModalResult(vcl::mrOk);
  // The list loads while the dialog is still on screen; a failed load has told the operator already
  // and the filter stays confirmed.
  try {
    if (frmExecOrc) frmExecOrc->sbtVerificarClick(this);
  } catch (...) {
    vcl::Application->HandleException(this);
  }
}

void TfrmFiltroFechaOrca::sbtCancelClick(vcl::TObject* Sender) { house::TfrmFiltroPadrao::sbtCancelClick(Sender); }

void TfrmFiltroFechaOrca::sbtLimpaClick(vcl::TObject*) {
  // The labour list is kept on purpose: it is chosen apart from the other criteria.
  stVendedor.clear();
  stCliente.clear();
  stProduto.clear();
  stTipoEven.clear();
  stTipoServ.clear();
}

void TfrmFiltroFechaOrca::btfSaveOpcClick(vcl::TObject* Sender) {
  Opcoes.SetValue("stCliente", stCliente);
  Opcoes.SetValue("stTipoEven", stTipoEven);
  Opcoes.SetValue("stProduto", stProduto);
  Opcoes.SetValue("stVendedor", stVendedor);
  Opcoes.SetValue("stTipoServ", stTipoServ);
  house::TfrmFiltroPadrao::btfSaveOpcClick(Sender);
}

void TfrmFiltroFechaOrca::btfLoadOpcClick(vcl::TObject* Sender) {
  // A load replaces the whole option list; an entry of ours that survives the base load tells that the
  // operator cancelled the pick, and then the chosen lists must stay as they are.
  constexpr const char* kSemCarga = "stSemCarga";
  Opcoes.SetValue(kSemCarga, "S");
  try {
    house::TfrmFiltroPadrao::btfLoadOpcClick(Sender);
  } catch (...) {
    Opcoes.SetValue(kSemCarga, "");
    throw;
  }
  if (Opcoes.Value(kSemCarga) == "S") {
    Opcoes.SetValue(kSemCarga, "");
    return;
  }
  stCliente = Opcoes.Value("stCliente");
  stTipoEven = Opcoes.Value("stTipoEven");
  stProduto = Opcoes.Value("stProduto");
  stVendedor = Opcoes.Value("stVendedor");
  stTipoServ = Opcoes.Value("stTipoServ");
}

}  // namespace ore02900
