/*
 * Builds the report's modal window in code: the message above, the grid in the middle, the record
 * count and buttons below. The grid reads through visao_, a sortable view over the caller's record
 * set, so a click on a title reorders the view and then redraws the sort mark. Menu items and
 * buttons share the same actions, which therefore come first, and the grid comes last because its
 * height is what the two panels leave. Closing goes through the modal result, whether by key or by
 * command.
 */
#include "reports/TfrmRelatorio.h"

#include <algorithm>

#include "house/Novo.h"
#include "reports/DocumentoRelatorio.h"
#include "reports/RegrasRelatorio.h"

namespace ore00610 {
namespace {

using house::ItemMenu;
using house::Novo;

constexpr int kLarguraCliente = 760;
constexpr int kAlturaCliente = 460;
constexpr int kMargem = 10;
// The message's font and a width every character of it fits in on average, for its wrapping.
constexpr int kAlturaFonte = 13;
constexpr int kLarguraMediaCaractere = 7;
constexpr int kAlturaLinha = 17;
// What a text box keeps above and below its lines (4 pixels each side), on top of the lines themselves.
constexpr int kFolgaTexto = 8;
// Beyond this many lines the message scrolls instead of pushing the grid off the window.
constexpr int kLinhasVisiveis = 8;

// The height is negated because a negative font height measures the characters themselves, while a
// positive one would include the space above them.
vcl::TFont Fonte(int altura, bool negrito = false) {
  vcl::TFont f;
  f.Name = "MS Sans Serif";
  f.Height = -altura;
  f.Bold = negrito;
  return f;
}

}  // namespace

// The data source is made over the data set inside visao_, so visao_ must be initialised before
// it. That order follows the members' declaration in the class, not this list.
TfrmRelatorio::TfrmRelatorio(vcl::TComponent* AOwner, const vcl::TDataSet& conjunto, const std::string& mensagem)
    : vcl::TForm(AOwner),
      visao_(std::make_unique<TVisaoRelatorio>(conjunto)),
      dtsRelatorio_(house::NovaFonte("dtsRelatorio", &visao_->DataSet())),
      mensagem_(mensagem) {
  SetName("frmRelatorio");
  SetCaption(kTituloRelatorio);
  SetFont(Fonte(11));
  SetClientWidth(kLarguraCliente);
  SetClientHeight(kAlturaCliente);
  Position = vcl::TPosition::poScreenCenter;
  // Lets the form see keys before the focused control does; without it the grid would receive
  // Enter and Esc first.
  KeyPreview = true;
  // The order matters: BuildFooter hands the actions to its buttons, and BuildGrid reads the
  // heights of both panels.
  BuildCommands();
  BuildMessage(mensagem);
  BuildFooter();
  BuildGrid();
  OnKeyDown = [this](vcl::TObject* s, vcl::WORD& k, vcl::TShiftState sh) { FormKeyDown(s, k, sh); };
  SetActiveControl(dbgRelatorio);
}

// The grid goes before the data source it watches.
TfrmRelatorio::~TfrmRelatorio() { delete dbgRelatorio; }

void TfrmRelatorio::BuildCommands() {
  // Makes an action owned by the form and bound to one of its methods. The handler keeps its own
  // copy of the method pointer, as it runs long after this function has returned.
  auto comando = [this](const char* nome, const char* titulo, vcl::TShortCut atalho,
                        void (TfrmRelatorio::*f)(vcl::TObject*)) {
    auto* a = new vcl::TAction(this);
    a->SetName(nome);
    a->SetCaption(titulo);
    a->SetShortCut(atalho);
    a->OnExecute = [this, f](vcl::TObject* s) { (this->*f)(s); };
    return a;
  };
  actPlanilha = comando("actPlanilha", "Exportar p&lanilha…", vcl::ShortCut('E', vcl::ssCtrl),
                        &TfrmRelatorio::actPlanilhaExecute);
  actPlanilha->SetHint("Grava as linhas num arquivo CSV para planilha");
  actPdf = comando("actPdf", "Exportar P&DF…", vcl::ShortCut('D', vcl::ssCtrl), &TfrmRelatorio::actPdfExecute);
  actPdf->SetHint("Grava o relatório num arquivo PDF");
  actImprimir =
      comando("actImprimir", "&Imprimir…", vcl::ShortCut('P', vcl::ssCtrl), &TfrmRelatorio::actImprimirExecute);
  actImprimir->SetHint("Visualiza e imprime o relatório");
  actFechar = comando("actFechar", "&Fechar", vcl::scNone, &TfrmRelatorio::actFecharExecute);

  mnuPrincipal = new vcl::TMainMenu(this);
  mnuPrincipal->SetName("mnuPrincipal");
  SetMenu(mnuPrincipal);
  mnuRelatorio = ItemMenu(this, "mnuRelatorio", "&Relatório");
  mnuPrincipal->Items()->Add(mnuRelatorio);
  // The captions stay empty here because each item is tied below to an action that carries the
  // caption and shortcut.
  mnuPlanilha = ItemMenu(this, "mnuPlanilha", "");
  mnuPdf = ItemMenu(this, "mnuPdf", "");
  mnuImprimir = ItemMenu(this, "mnuImprimir", "");
  mnuSepFechar = ItemMenu(this, "mnuSepFechar", "-");
  mnuFechar = ItemMenu(this, "mnuFechar", "");
  for (vcl::TMenuItem* m : {mnuPlanilha, mnuPdf, mnuImprimir, mnuSepFechar, mnuFechar}) mnuRelatorio->Add(m);
  mnuPlanilha->SetAction(actPlanilha);
  mnuPdf->SetAction(actPdf);
  mnuImprimir->SetAction(actImprimir);
  mnuFechar->SetAction(actFechar);

  dlgSalvar = new vcl::TSaveDialog(this);
  dlgSalvar->SetName("dlgSalvar");
}

void TfrmRelatorio::BuildMessage(const std::string& mensagem) {
  const int largura = kLarguraCliente - 2 * kMargem;
  // The width is 760 - 20 = 740 pixels, which at 7 per character gives 105 columns for the
  // estimate.
  const int linhas = LinhasMensagem(mensagem, largura / kLarguraMediaCaractere);
  const int visiveis = std::min(linhas, kLinhasVisiveis);
  // One line gives 17 + 8 = 25 pixels and a panel of 45; twenty lines are held to eight, giving
  // 144 and a panel of 164.
  const int altura = visiveis * kAlturaLinha + kFolgaTexto;
  panMensagem = Novo<vcl::TPanel>(this, this, "panMensagem", 0, 0, kLarguraCliente, altura + 2 * kMargem);
  panMensagem->SetAlign(vcl::TAlign::alTop);
  panMensagem->SetBevelOuter(vcl::TBevelCut::bvNone);
  panMensagem->SetCaption("");
  memMensagem = Novo<vcl::TMemo>(this, panMensagem, "memMensagem", kMargem, kMargem, largura, altura);
  memMensagem->SetAlign(vcl::TAlign::alClient);
  // Once the memo fills the panel, this border of 8 sets the gap around it in place of the
  // position given at creation, and leaves it 4 pixels taller than the computed height.
  panMensagem->SetBorderWidth(kMargem - 2);
  memMensagem->BorderStyle = vcl::TBorderStyle::bsNone;
  memMensagem->SetColor(vcl::clBtnFace);
  memMensagem->SetFont(Fonte(kAlturaFonte, true));
  memMensagem->SetReadOnly(true);
  // Tab skips the message and moves between the grid and the buttons.
  memMensagem->SetTabStop(false);
  memMensagem->WordWrap = true;
  // The panel is sized from an estimate of the wrapped lines; whatever does not fit, whether the message
  // is longer than the lines on view or wider than estimated, scrolls (the bar shows only then): the
  // message is never cut.
  memMensagem->ScrollBars = vcl::TScrollStyle::ssVertical;
  memMensagem->SetText(mensagem);
}

void TfrmRelatorio::BuildFooter() {
  panRodape = Novo<vcl::TPanel>(this, this, "panRodape", 0, kAlturaCliente - 40, kLarguraCliente, 40);
  panRodape->SetAlign(vcl::TAlign::alBottom);
  panRodape->SetBevelOuter(vcl::TBevelCut::bvNone);
  panRodape->SetCaption("");
  lblRegistros = Novo<vcl::TLabel>(this, panRodape, "lblRegistros", kMargem, 13, 130, 15);
  // Set once: sorting reorders the rows but does not change how many there are.
  lblRegistros->SetCaption(TextoRegistros(visao_->Linhas()));
  lblCodTela = Novo<vcl::TLabel>(this, panRodape, "lblCodTela", kMargem + 136, 13, 60, 15);
  lblCodTela->SetCaption("ORE00610");
  vcl::TFont cinza = Fonte(11);
  cinza.Color = vcl::clGrayText;
  lblCodTela->SetFont(cinza);

  constexpr int larguras[] = {134, 112, 86, 80};
  constexpr int espaco = 6;
  // The sum is 10 + 412 for the buttons + 24 for four gaps = 446, so the panel starts at 314,
  // clear of the labels, which end at 206. The gap after the last button joins the margin, leaving
  // 16 pixels at the right edge.
  int total = kMargem;
  for (int w : larguras) total += w + espaco;
  panBotoes = Novo<vcl::TPanel>(this, panRodape, "panBotoes", kLarguraCliente - total, 0, total, 40);
  panBotoes->SetAlign(vcl::TAlign::alRight);
  panBotoes->SetBevelOuter(vcl::TBevelCut::bvNone);
  panBotoes->SetCaption("");
  int x = 0;
  // Each call advances x, so the order of the calls is the order on screen: the buttons start at
  // 0, 140, 258 and 350.
  auto botao = [&](const char* nome, vcl::TAction* acao, int largura) {
    auto* b = Novo<vcl::TButton>(this, panBotoes, nome, x, 8, largura, 25);
    b->SetAction(acao);
    x += largura + espaco;
    return b;
  };
  btnPlanilha = botao("btnPlanilha", actPlanilha, larguras[0]);
  btnPdf = botao("btnPdf", actPdf, larguras[1]);
  btnImprimir = botao("btnImprimir", actImprimir, larguras[2]);
  btnFechar = botao("btnFechar", actFechar, larguras[3]);
}

void TfrmRelatorio::BuildGrid() {
  dbgRelatorio = Novo<vcl::TDBGrid>(this, this, "dbgRelatorio", 0, panMensagem->Height(), kLarguraCliente,
                                    kAlturaCliente - panMensagem->Height() - panRodape->Height());
  dbgRelatorio->SetAlign(vcl::TAlign::alClient);
  dbgRelatorio->SetOptions(vcl::dgTitles | vcl::dgColLines | vcl::dgRowLines | vcl::dgRowSelect |
                           vcl::dgAlwaysShowSelection);
  dbgRelatorio->ReadOnly = true;
  dbgRelatorio->SetTitleFont(Fonte(11, true));
  dbgRelatorio->SetDataSource(dtsRelatorio_.get());
  // Columns are added in the order of Campos(), so a column's index is also its field's index in
  // the view. The title marks and the sort both rely on that match, which moving a column would
  // break. The view's internal row-number field is not in Campos() and gets no column.
  for (const vcl::TField* campo : visao_->Campos()) dbgRelatorio->Columns().Add(campo->FieldName());
  ShowSortInTitles();
  dbgRelatorio->OnTitleClick = [this](vcl::TColumn* c) { dbgRelatorioTitleClick(c); };
  visao_->DataSet().First();
}

// Each title is rebuilt from the field's label rather than edited, so the mark of an earlier sort
// disappears and marks never pile up.
void TfrmRelatorio::ShowSortInTitles() {
  vcl::TDBGridColumns& colunas = dbgRelatorio->Columns();
  for (int i = 0; i < colunas.Count(); ++i) {
    std::string titulo = visao_->Campos()[std::size_t(i)]->DisplayLabel();
    if (i == visao_->ColunaOrdem()) titulo += visao_->Descendente() ? " ▼" : " ▲";
    colunas.Items(i).Title.Caption = titulo;
  }
  colunas.Changed();
}

void TfrmRelatorio::FormKeyDown(vcl::TObject*, vcl::WORD& Key, vcl::TShiftState Shift) {
  // Combinations with Shift, Ctrl or Alt are left to the focused control and the shortcuts.
  if (Shift != 0) return;
  // Enter on a button presses that button; anywhere else it closes the report, as Esc does.
  const bool botao = dynamic_cast<vcl::TButton*>(ActiveControl()) != nullptr;
  if (Key == vcl::VK_ESCAPE || (Key == vcl::VK_RETURN && !botao)) {
    SetModalResult(Key == vcl::VK_ESCAPE ? vcl::mrCancel : vcl::mrOk);
    // Zero marks the key as handled, so the focused control does not act on it as well.
    Key = 0;
  }
}

void TfrmRelatorio::dbgRelatorioTitleClick(vcl::TColumn* Column) {
  if (!Column) return;
  // The view picks the direction: a new column sorts ascending, and further clicks on the same one
  // alternate descending and ascending. It also keeps the current record selected at its new
  // position. The titles are refreshed afterwards because they read the state this call changes.
  visao_->OrdenaPor(Column->Index());
  ShowSortInTitles();
}

// Gives the same result as Enter outside a button; only Esc reports mrCancel.
void TfrmRelatorio::actFecharExecute(vcl::TObject*) { SetModalResult(vcl::mrOk); }

}  // namespace ore00610
