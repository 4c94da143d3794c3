/*
 * Builds the whole screen in code on top of the house's standard form: controls first, then the
 * handlers that join them to the methods of the class. The constructor fixes the order, with
 * records before the controls that use them and events last. The module's three global variables
 * also live here; CriaFechaOrca and the form's closing and destruction keep the first two in step
 * with the screen.
 */
#include "module/TfrmExecOrc.h"

#include "budgetlist/MarkImages.h"
#include "catalogue/Catalogue.h"
#include "execution/RegistrosExecucao.h"
#include "house/Glyphs.h"
#include "house/TBtnPesquisa.h"
#include "house/TNetConnection.h"
#include "module/Novo.h"
#include "toolkit/data/TClientDataSet.h"
#include "toolkit/data/TDataSource.h"

namespace ore02900 {

TfrmExecOrc* frmExecOrc = nullptr;
bool boStCriado = false;
int inContMsg = 0;

TfrmExecOrc::TfrmExecOrc(vcl::TComponent* AOwner) : house::TfrmPadrao(AOwner) {
  SetName("frmExecOrc");
  SetCaption("Execução do Orçamento");
  SetBounds(0, 0, 789, 541);
  lblCodTela->SetCaption("ORE02900");
  msgPadrao->SetLines(ExecOrcRows());

  // First, because the panels bind to data sources made here; the branch search button, for one,
  // takes dtsFilial.
  BuildRecords();
  BuildBranchPanel();
  BuildFormPage();
  BuildItemsPage();
  BuildLabourPage();
  BuildAdditionalPage();
  BuildNotesPage();
  BuildMenus();
  BuildListGrid();
  BuildExecucao();
  // Wiring follows all the building, since it dereferences the controls, and setting initial
  // values above does not set off these handlers.
  WireScreenEvents();
  WireRecordEvents();
  // Only the starting choice: FormActivate moves the focus to the list instead when
  // house::ModuFili() is true.
  SetActiveControl(medCdFilial);
}

TfrmExecOrc::~TfrmExecOrc() {
  // FormClose clears boStCriado before the form is destroyed, so a newer screen may already be in
  // frmExecOrc; the test keeps its pointer from being wiped.
  if (frmExecOrc == this) frmExecOrc = nullptr;
  // The detail grids and viewers go before the data sources they watch, which are this form's members.
  for (vcl::TTabSheet* t : {tshItens, tshMaoObra, tshDadosAdic, tshObservacao}) delete t;
}

void TfrmExecOrc::BuildBranchPanel() {
  // The tool bar's own buttons move right to make room for the filter and execution buttons, which come
  // before the print button.
  const int antes = sbtImprimir->Left();
  // Runs before the new buttons exist, or they would be shifted as well. The shift is 32 + 2 * 142
  // + 6 = 322 pixels: the last new button starts at antes + 174 and ends at antes + 314, which
  // leaves a gap of 8 before the print button. The screen code label stays where it is.
  for (int i = 0; i < panMenu->ControlCount(); ++i) {
    vcl::TControl* c = panMenu->Controls(i);
    if (c != lblCodTela && c->Left() >= antes) c->SetLeft(c->Left() + 32 + 2 * 142 + 6);
  }
  sbtFiltro = Novo<house::TButtonFlat>(this, panMenu, "sbtFiltro", antes, 2, 25, 25);
  sbtFiltro->SetHint("Filtrar");
  sbtFiltro->SetGlyph(house::glyphs::Filtrar());
  // Their captions, hints and states are those of the execution commands (BuildExecucao).
  sbtExecProd = Novo<house::TButtonFlat>(this, panMenu, "sbtExecProd", antes + 32, 2, 140, 25);
  sbtExecProd->SetGlyph(house::glyphs::Executar());
  sbtExecMat = Novo<house::TButtonFlat>(this, panMenu, "sbtExecMat", antes + 32 + 142, 2, 140, 25);
  sbtExecMat->SetGlyph(house::glyphs::Executar());
  sbtImprimir->SetEnabled(false);

  panFilial = Novo<vcl::TPanel>(this, this, "panFilial", 0, 31, 781, 34);
  // Top alignment stretches the panel to the width of the form, so the 781 given above is only a
  // starting value.
  panFilial->SetAlign(vcl::TAlign::alTop);
  panFilial->SetBevelInner(vcl::TBevelCut::bvRaised);
  panFilial->SetBevelOuter(vcl::TBevelCut::bvLowered);
  panFilial->SetCaption("");
  // Under the tool bar, above the pages.
  panFilial->SetTop(panMenu->Top() + panMenu->Height());

  lblFilial = Rotulo(this, panFilial, "lblFilial", "Filial", 8, 10, true);
  medCdFilial = Novo<vcl::TMaskEdit>(this, panFilial, "medCdFilial", 44, 6, 41, 21);
  // Up to four letters or digits, turned to upper case, with blanks for the places not filled;
  // four is also the size of CDFILIAL in the queries.
  medCdFilial->SetEditMask(">aaaa;0; ");
  medCdFilial->SetMaxLength(4);
  medCdFilial->SetColor(vcl::clInfoBk);
  // The Tab key passes over the field; it gets the focus by mouse or from code, as in
  // FormActivate.
  medCdFilial->SetTabStop(false);
  lblFilial->SetFocusControl(medCdFilial);

  btnFilial = Novo<house::TBtnPesquisa>(this, panFilial, "btnFilial", 87, 6, 22, 21);
  btnFilial->SetHint("Pesquisar");
  btnFilial->Edit = medCdFilial;
  btnFilial->Title = "Filial";
  btnFilial->DataSource = dtsFilial.get();
  btnFilial->EmptyMessage = "Não há filial cadastrada.";

  edtNmFilial = Novo<vcl::TEdit>(this, panFilial, "edtNmFilial", 112, 6, 330, 21);
  // For display only: the name is filled in by code, first in FormCreate.
  edtNmFilial->SetEnabled(false);
  edtNmFilial->SetColor(vcl::clBtnFace);

  imgCheck = Novo<vcl::TImage>(this, panFilial, "imgCheck", 460, 8, 16, 16);
  imgCheck->SetPicture(ImagemCheck());
  imgUncheck = Novo<vcl::TImage>(this, panFilial, "imgUncheck", 480, 8, 16, 16);
  imgUncheck->SetPicture(ImagemUncheck());
  imgDescheck = Novo<vcl::TImage>(this, panFilial, "imgDescheck", 500, 8, 16, 16);
  imgDescheck->SetPicture(ImagemDescheck());
  // The three images only hold their pictures and are not seen on the panel.
  for (vcl::TImage* i : {imgCheck, imgUncheck, imgDescheck}) i->SetVisible(false);
}

void TfrmExecOrc::BuildMenus() {
  using vcl::ssCtrl;
  mnuItens = ItemMenu(this, "mnuItens", "I&tens");
  mnuMaoObra = ItemMenu(this, "mnuMaoObra", "&Mão de Obra");
  mnuDadosAdic = ItemMenu(this, "mnuDadosAdic", "&Dados Adicionais");
  mnuObservacao = ItemMenu(this, "mnuObservacao", "&Observação");
  mnuObsInt = ItemMenu(this, "mnuObsInt", "&Interna");
  mnuObsExt = ItemMenu(this, "mnuObsExt", "&Externa");
  // Inserted in rising order, so each index is the item's final place; the items the standard menu
  // had from position 2 on move down by four.
  mnuOperacao->Insert(2, mnuItens);
  mnuOperacao->Insert(3, mnuMaoObra);
  mnuOperacao->Insert(4, mnuDadosAdic);
  mnuOperacao->Insert(5, mnuObservacao);
  mnuObservacao->Add(mnuObsInt);
  mnuObservacao->Add(mnuObsExt);

  mnuSepFiltrar = ItemMenu(this, "mnuSepFiltrar", "-");
  mnuFiltrar = ItemMenu(this, "mnuFiltrar", "Fi&ltrar", vcl::ShortCut('L', ssCtrl));
  // Left without a caption here: the execution commands supply it, so BuildExecucao has to come
  // after this method.
  mnuExecProd = ItemMenu(this, "mnuExecProd", "");
  mnuExecMat = ItemMenu(this, "mnuExecMat", "");
  for (vcl::TMenuItem* m : {mnuSepFiltrar, mnuFiltrar, mnuExecProd, mnuExecMat}) mnuManutencao->Add(m);
  mnuListagem->SetEnabled(false);
}

void TfrmExecOrc::WireScreenEvents() {
  OnActivate = [this](vcl::TObject* s) { FormActivate(s); };
  medCdFilial->OnExit = [this](vcl::TObject* s) { medCdFilialExit(s); };
  medCdFilial->OnChange = [this](vcl::TObject* s) { medCdFilialChange(s); };
  btnFilial->OnAfterPesq = [this](vcl::TObject* s) { btnFilialAfterPesq(s); };
  panFilial->OnEnter = [this](vcl::TObject* s) { panFilialEnter(s); };
  panFilial->OnExit = [this](vcl::TObject* s) { panFilialExit(s); };

  // Gives a button and its menu item the same handler, so the two ways to a command cannot drift
  // apart.
  auto both = [](vcl::TControl* b, vcl::TMenuItem* m, vcl::TNotifyEvent handler) {
    b->OnClick = handler;
    m->OnClick = handler;
  };
  both(sbtFiltro, mnuFiltrar, [this](vcl::TObject* s) { sbtFiltroClick(s); });
  mnuItens->OnClick = [this](vcl::TObject* s) { mnuItensClick(s); };
  mnuMaoObra->OnClick = [this](vcl::TObject* s) { mnuMaoObraClick(s); };
  mnuDadosAdic->OnClick = [this](vcl::TObject* s) { mnuDadosAdicClick(s); };
  mnuObsInt->OnClick = [this](vcl::TObject* s) { mnuObsIntClick(s); };
  mnuObsExt->OnClick = [this](vcl::TObject* s) { mnuObsExtClick(s); };
  pgcObservacao->OnChange = [this](vcl::TObject* s) { pgcObservacaoChange(s); };

  dbgPadrao->OnCellClick = [this](vcl::TColumn* c) { dbgPadraoCellClick(c); };
  dbgPadrao->OnTitleClick = [this](vcl::TColumn* c) { dbgPadraoTitleClick(c); };
  dbgPadrao->OnDrawColumnCell = [this](vcl::TObject* s, const vcl::TRect& r, int col, vcl::TColumn* c,
                                       vcl::TGridDrawState st) { dbgPadraoDrawColumnCell(s, r, col, c, st); };
  // One key handler serves the budget list and three detail grids, and the sender tells it which
  // grid the key came from.
  auto keys = [this](vcl::TObject* s, vcl::WORD& k, vcl::TShiftState sh) { dbgPadraoKeyDown(s, k, sh); };
  for (vcl::TDBGrid* g : {dbgPadrao, dbgItemOrcaEven, DBGrid2, DBGrid5}) g->OnKeyDown = keys;
}

}  // namespace ore02900
