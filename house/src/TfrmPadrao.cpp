/*
 * Builds the base window for record maintenance: a tool bar, a list page with a grid, a form page,
 * a navigator and a matching menu. Screens attach their dataset to dtsPadrao, which feeds the grid
 * and the name shown beside the navigator. Its state changes reach dtsPadraoStateChange, which
 * enables the commands that fit browsing or editing. A button and its menu item run the same
 * handler, which looks up the dataset when clicked and tests it before acting on it.
 */
#include "house/TfrmPadrao.h"

#include "house/Glyphs.h"
#include "house/Novo.h"
#include "house/Procura.h"
#include "toolkit/data/TDataSet.h"
#include "toolkit/ui/Dialogs.h"
#include "toolkit/ui/ShortCut.h"

namespace house {
namespace {

TButtonFlat* toolButton(vcl::TComponent* owner, vcl::TWinControl* parent, const char* name, const char* hint,
                        const vcl::TBitmap& glyph, int left) {
  return NovoBotaoFlat(owner, parent, name, hint, glyph, left, 2);
}

// Null is accepted here and in the two tests below and gives false, so callers can pass on what
// DataSetPadrao returns without a check of their own.
bool editing(vcl::TDataSet* ds) {
  return ds && (ds->State() == vcl::TDataSetState::dsEdit || ds->State() == vcl::TDataSetState::dsInsert);
}
bool browsing(vcl::TDataSet* ds) { return ds && ds->State() == vcl::TDataSetState::dsBrowse; }
// Alterar, Excluir and Enter in the grid depend on this: an open dataset, not being edited, with
// at least one record.
bool hasRecord(vcl::TDataSet* ds) { return browsing(ds) && !ds->IsEmpty(); }

}  // namespace

TfrmPadrao::TfrmPadrao(vcl::TComponent* AOwner) : vcl::TForm(AOwner) {
  SetFormStyle(vcl::TFormStyle::fsMDIChild);
  SetBounds(0, 0, 789, 541);
  msgPadrao = new TMessages(this);
  msgPadrao->SetName("msgPadrao");
  // Held by the form object and not by the component list, which lets the destructor delete the
  // controls first and this after them.
  dtsPadraoOwned_ = std::make_unique<vcl::TDataSource>();
  dtsPadrao = dtsPadraoOwned_.get();
  dtsPadrao->SetName("dtsPadrao");
  // The order of these calls matters. The navigator and the pages bind to dtsPadrao, created
  // above, and WireEvents uses buttons, pages and menu items that must already exist.
  BuildToolBar();
  BuildNavigator();
  BuildPages();
  BuildMenu();
  WireEvents();
}

// The controls go first: they listen to dtsPadrao, which must outlive them.
TfrmPadrao::~TfrmPadrao() {
  while (ComponentCount() > 0) delete Components(ComponentCount() - 1);
}

void TfrmPadrao::BuildToolBar() {
  panMenu = new vcl::TPanel(this);
  panMenu->SetName("panMenu");
  panMenu->SetParent(this);
  panMenu->SetAlign(vcl::TAlign::alTop);
  panMenu->SetHeight(31);
  panMenu->SetCaption("");
  int x = 4;
  // Hands out the next left edge, 25 pixels of button plus 1 of gap. The first group lands at 4,
  // 30 and 56; the extra 6 then opens a space, so the second starts at 88, the third at 146 and
  // the last button at 230.
  auto next = [&x] {
    int at = x;
    x += 26;
    return at;
  };
  sbtIncluir = toolButton(this, panMenu, "sbtIncluir", "Incluir", glyphs::Incluir(), next());
  sbtAlterar = toolButton(this, panMenu, "sbtAlterar", "Alterar", glyphs::Alterar(), next());
  sbtExcluir = toolButton(this, panMenu, "sbtExcluir", "Excluir", glyphs::Excluir(), next());
  x += 6;
  sbtSalvar = toolButton(this, panMenu, "sbtSalvar", "Salvar", glyphs::Salvar(), next());
  sbtCancelar = toolButton(this, panMenu, "sbtCancelar", "Cancelar", glyphs::Cancelar(), next());
  x += 6;
  sbtProcurar = toolButton(this, panMenu, "sbtProcurar", "Procurar", glyphs::Procurar(), next());
  sbtVerificar = toolButton(this, panMenu, "sbtVerificar", "Carregar lista", glyphs::Verificar(), next());
  sbtImprimir = toolButton(this, panMenu, "sbtImprimir", "Imprimir", glyphs::Imprimir(), next());
  x += 6;
  sbtFechar = toolButton(this, panMenu, "sbtFechar", "Fechar", glyphs::Fechar(), next());

  lblCodTela = new vcl::TLabel(this);
  lblCodTela->SetName("lblCodTela");
  lblCodTela->SetParent(panMenu);
  lblCodTela->SetAlign(vcl::TAlign::alRight);
  lblCodTela->SetWidth(70);
  lblCodTela->SetCaption("");
  // Opaque and in front: on a narrow window the tool bar's last buttons run under the screen code,
  // which stays readable instead of mixing with their captions.
  lblCodTela->Transparent = false;
}

void TfrmPadrao::BuildNavigator() {
  panNavigator = new vcl::TPanel(this);
  panNavigator->SetName("panNavigator");
  panNavigator->SetParent(this);
  panNavigator->SetAlign(vcl::TAlign::alBottom);
  panNavigator->SetHeight(28);
  panNavigator->SetCaption("");
  sbtPrimeiro = toolButton(this, panNavigator, "sbtPrimeiro", "Primeiro", glyphs::Primeiro(), 4);
  sbtAnterior = toolButton(this, panNavigator, "sbtAnterior", "Anterior", glyphs::Anterior(), 30);
  sbtProximo = toolButton(this, panNavigator, "sbtProximo", "Próximo", glyphs::Proximo(), 56);
  sbtUltimo = toolButton(this, panNavigator, "sbtUltimo", "Último", glyphs::Ultimo(), 82);
  // toolButton places buttons at top 2, as suits the 31 pixel tool bar; this panel is 28 high, so
  // they move up by one.
  for (TButtonFlat* b : {sbtPrimeiro, sbtAnterior, sbtProximo, sbtUltimo}) b->SetTop(1);
  dbtNome = new vcl::TDBText(this);
  dbtNome->SetName("dbtNome");
  dbtNome->SetParent(panNavigator);
  // Starts at 116, clear of the last button, which ends at 82 + 25 = 107.
  dbtNome->SetBounds(116, 6, 560, 17);
  dbtNome->SetDataSource(dtsPadrao);
  vcl::TFont bold = dbtNome->Font();
  bold.Bold = true;
  dbtNome->SetFont(bold);
}

void TfrmPadrao::BuildPages() {
  pgcPadrao = new vcl::TPageControl(this);
  pgcPadrao->SetName("pgcPadrao");
  pgcPadrao->SetParent(this);
  pgcPadrao->SetAlign(vcl::TAlign::alClient);
  tshFolhaDados = new vcl::TTabSheet(this);
  tshFolhaDados->SetName("tshFolhaDados");
  tshFolhaDados->SetPageControl(pgcPadrao);
  tshFolhaDados->SetCaption("Lista");
  tshFormulario = new vcl::TTabSheet(this);
  tshFormulario->SetName("tshFormulario");
  tshFormulario->SetPageControl(pgcPadrao);
  tshFormulario->SetCaption("Formulário");
  dbgPadrao = new vcl::TDBGrid(this);
  dbgPadrao->SetName("dbgPadrao");
  dbgPadrao->SetParent(tshFolhaDados);
  dbgPadrao->SetAlign(vcl::TAlign::alClient);
  dbgPadrao->SetDataSource(dtsPadrao);
  pgcPadrao->SetActivePageNoChange(tshFolhaDados);
}

void TfrmPadrao::BuildMenu() {
  using vcl::ssCtrl;
  mnuPadrao = new vcl::TMainMenu(this);
  mnuPadrao->SetName("mnuPadrao");
  vcl::TMenuItem* root = mnuPadrao->Items();
  mnuOperacao = ItemMenu(this, root, "mnuOperacao", "&Operação");
  mnuFolhaDados = ItemMenu(this, mnuOperacao, "mnuFolhaDados", "&Lista");
  mnuFormulario = ItemMenu(this, mnuOperacao, "mnuFormulario", "&Formulário");
  // A caption of "-" makes a separator line.
  mnuSepFechar = ItemMenu(this, mnuOperacao, "mnuSepFechar", "-");
  mnuFechar = ItemMenu(this, mnuOperacao, "mnuFechar", "Fe&char");
  mnuManutencao = ItemMenu(this, root, "mnuManutencao", "&Manutenção");
  // These shortcuts belong to the menu items, so disabling an item also stops its key. That is why
  // the state rules below set button and item together.
  mnuIncluir = ItemMenu(this, mnuManutencao, "mnuIncluir", "&Incluir", vcl::ShortCut(vcl::VK_INSERT, ssCtrl));
  mnuAlterar = ItemMenu(this, mnuManutencao, "mnuAlterar", "&Alterar", vcl::ShortCut('E', ssCtrl));
  mnuExcluir = ItemMenu(this, mnuManutencao, "mnuExcluir", "&Excluir", vcl::ShortCut(vcl::VK_DELETE, ssCtrl));
  mnuSalvar = ItemMenu(this, mnuManutencao, "mnuSalvar", "&Salvar", vcl::ShortCut('S', ssCtrl));
  mnuCancelar = ItemMenu(this, mnuManutencao, "mnuCancelar", "Ca&ncelar", vcl::ShortCut('Z', ssCtrl));
  mnuSepProcurar = ItemMenu(this, mnuManutencao, "mnuSepProcurar", "-");
  mnuProcurar = ItemMenu(this, mnuManutencao, "mnuProcurar", "P&rocurar", vcl::ShortCut('F', ssCtrl));
  mnuVerificar = ItemMenu(this, mnuManutencao, "mnuVerificar", "Carregar Lis&ta", vcl::ShortCut(vcl::VK_F5, 0));
  mnuListagem = ItemMenu(this, root, "mnuListagem", "Lis&tagem");
  mnuImprimir = ItemMenu(this, mnuListagem, "mnuImprimir", "&Imprimir");
  SetMenu(mnuPadrao);
}

void TfrmPadrao::WireEvents() {
  OnCreate = [this](vcl::TObject* s) { FormCreate(s); };
  OnClose = [this](vcl::TObject* s, vcl::TCloseAction& a) { FormClose(s, a); };
  dbgPadrao->OnKeyDown = [this](vcl::TObject* s, vcl::WORD& k, vcl::TShiftState sh) { dbgPadraoKeyDown(s, k, sh); };
  pgcPadrao->OnChange = [this](vcl::TObject* s) { pgcPadraoChange(s); };
  dtsPadrao->OnStateChange = [this](vcl::TDataSource* s) { dtsPadraoStateChange(s); };

  // Gives the button and its menu item one handler, so a command behaves the same from either
  // place.
  auto both = [](TButtonFlat* b, vcl::TMenuItem* m, vcl::TNotifyEvent handler) {
    b->OnClick = handler;
    m->OnClick = handler;
  };
  both(sbtIncluir, mnuIncluir, [this](vcl::TObject* s) { sbtIncluirClick(s); });
  both(sbtAlterar, mnuAlterar, [this](vcl::TObject* s) { sbtAlterarClick(s); });
  both(sbtExcluir, mnuExcluir, [this](vcl::TObject* s) { sbtExcluirClick(s); });
  both(sbtSalvar, mnuSalvar, [this](vcl::TObject* s) { sbtSalvarClick(s); });
  both(sbtCancelar, mnuCancelar, [this](vcl::TObject* s) { sbtCancelarClick(s); });
  both(sbtProcurar, mnuProcurar, [this](vcl::TObject* s) { sbtProcurarClick(s); });
  both(sbtVerificar, mnuVerificar, [this](vcl::TObject* s) { sbtVerificarClick(s); });
  both(sbtImprimir, mnuImprimir, [this](vcl::TObject* s) { sbtImprimirClick(s); });
  both(sbtFechar, mnuFechar, [this](vcl::TObject* s) { sbtFecharClick(s); });
  mnuFolhaDados->OnClick = [this](vcl::TObject*) { pgcPadrao->SetActivePage(tshFolhaDados); };
  mnuFormulario->OnClick = [this](vcl::TObject*) { pgcPadrao->SetActivePage(tshFormulario); };

  // Turns a dataset method into a click handler. The dataset is fetched at each click, not
  // captured here, so a screen may attach or change it after construction; with none, or a closed
  // one, the click does nothing.
  auto move = [this](void (vcl::TDataSet::*step)()) {
    return [this, step](vcl::TObject*) {
      if (vcl::TDataSet* ds = DataSetPadrao(); ds && ds->Active()) (ds->*step)();
    };
  };
  sbtPrimeiro->OnClick = move(&vcl::TDataSet::First);
  sbtAnterior->OnClick = move(&vcl::TDataSet::Prior);
  sbtProximo->OnClick = move(&vcl::TDataSet::Next);
  sbtUltimo->OnClick = move(&vcl::TDataSet::Last);
}

// Null until a dataset is attached to dtsPadrao, so callers have to test the result.
vcl::TDataSet* TfrmPadrao::DataSetPadrao() const { return dtsPadrao->DataSet(); }

// The base rules set the commands' first state here even when a screen has its own state-change
// handling, which then governs every later change.
void TfrmPadrao::FormCreate(vcl::TObject*) {
  pgcPadrao->SetActivePageNoChange(tshFolhaDados);
  // The class name in front makes this call and the next run the versions written here, not an
  // override in a derived screen.
  TfrmPadrao::pgcPadraoChange(pgcPadrao);
  TfrmPadrao::dtsPadraoStateChange(dtsPadrao);
}

// The form is freed once it closes, so a pointer to it must not be used after Close.
void TfrmPadrao::FormClose(vcl::TObject*, vcl::TCloseAction& Action) { Action = vcl::TCloseAction::caFree; }

void TfrmPadrao::dbgPadraoKeyDown(vcl::TObject*, vcl::WORD& Key, vcl::TShiftState Shift) {
  // While the dataset is being edited, or has no records, Enter stays with the grid. A screen that
  // disables tshFormulario also remains on the list.
  if (Key == vcl::VK_RETURN && Shift == 0 && tshFormulario->Enabled() && hasRecord(DataSetPadrao()))
    pgcPadrao->SetActivePage(tshFormulario);
}

void TfrmPadrao::pgcPadraoChange(vcl::TObject*) {
  mnuFolhaDados->SetChecked(pgcPadrao->ActivePage() == tshFolhaDados);
  mnuFormulario->SetChecked(pgcPadrao->ActivePage() == tshFormulario);
}

void TfrmPadrao::dtsPadraoStateChange(vcl::TDataSource*) {
  vcl::TDataSet* ds = DataSetPadrao();
  const bool edit = editing(ds);
  // Means "not editing", which also covers a missing or closed dataset. Procurar and Verificar are
  // then enabled while Incluir, Alterar and Excluir are off.
  const bool browse = !edit;
  // An open but empty dataset allows Incluir and refuses Alterar and Excluir. Imprimir and Fechar
  // do not depend on the dataset, so this method leaves them alone.
  const bool record = hasRecord(ds);
  const bool open = ds && ds->Active();
  auto set = [](TButtonFlat* b, vcl::TMenuItem* m, bool on) {
    b->SetEnabled(on);
    m->SetEnabled(on);
  };
  set(sbtSalvar, mnuSalvar, edit);
  set(sbtCancelar, mnuCancelar, edit);
  set(sbtIncluir, mnuIncluir, browse && open);
  set(sbtAlterar, mnuAlterar, record);
  set(sbtExcluir, mnuExcluir, record);
  set(sbtProcurar, mnuProcurar, browse);
  set(sbtVerificar, mnuVerificar, browse);
  // Disabling the panel blocks its four buttons together, so the user cannot move off a record in
  // the middle of an edit.
  panNavigator->SetEnabled(browse);
}

// Copies in one direction, from button to menu item, and for these three commands alone. A screen
// that enables or disables those buttons itself has to call it afterwards, or the menu and its
// shortcuts would keep the old state.
void TfrmPadrao::SyncCommandMenus() {
  mnuIncluir->SetEnabled(sbtIncluir->Enabled());
  mnuExcluir->SetEnabled(sbtExcluir->Enabled());
  mnuImprimir->SetEnabled(sbtImprimir->Enabled());
}

void TfrmPadrao::sbtIncluirClick(vcl::TObject*) {
  vcl::TDataSet* ds = DataSetPadrao();
  if (!ds || !ds->Active()) return;
  // The new record is opened before the page changes, so the form page appears already in insert
  // state.
  ds->Append();
  if (tshFormulario->Enabled()) pgcPadrao->SetActivePage(tshFormulario);
}

void TfrmPadrao::sbtAlterarClick(vcl::TObject*) {
  vcl::TDataSet* ds = DataSetPadrao();
  if (hasRecord(ds)) ds->Edit();
}

void TfrmPadrao::sbtExcluirClick(vcl::TObject*) {
  vcl::TDataSet* ds = DataSetPadrao();
  // Tested ahead of the question, so the user is not asked to confirm a deletion with no record to
  // delete.
  if (!hasRecord(ds)) return;
  if (vcl::MessageDlg("Confirma a exclusão do registro?", vcl::TMsgDlgType::mtConfirmation, vcl::mbYesNo) == vcl::mrYes)
    ds->Delete();
}

void TfrmPadrao::sbtSalvarClick(vcl::TObject*) {
  vcl::TDataSet* ds = DataSetPadrao();
  // Tested again although the button is disabled outside an edit, because a screen with its own
  // state handling may leave it enabled. Cancelar does the same.
  if (editing(ds)) ds->Post();
}

void TfrmPadrao::sbtCancelarClick(vcl::TObject*) {
  vcl::TDataSet* ds = DataSetPadrao();
  if (editing(ds)) ds->Cancel();
}

void TfrmPadrao::sbtProcurarClick(vcl::TObject*) {
  vcl::TDataSet* ds = DataSetPadrao();
  // Needs an open dataset, though the button is also enabled without one; the click then does
  // nothing. The grid goes along with the dataset to the search.
  if (ds && ds->Active()) Procura(ds, dbgPadrao);
}

void TfrmPadrao::sbtVerificarClick(vcl::TObject*) {}

void TfrmPadrao::sbtImprimirClick(vcl::TObject*) {
  // The base has nothing to print and says so, since neither the button nor its menu item is
  // disabled here.
  vcl::MessageDlg("Esta tela não tem listagem para imprimir.", vcl::TMsgDlgType::mtInformation, vcl::mbOK);
}

void TfrmPadrao::sbtFecharClick(vcl::TObject*) { Close(); }

}  // namespace house
