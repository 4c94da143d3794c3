/*
 * Builds in code a form with a sample of the toolkit's controls, filled with generated rows, and a
 * small name dialog it can open. The constructor creates the controls, sets them up and hooks
 * their events; BuildData fills the dataset, which the grid and the data-aware controls read
 * through the shared dtsLista. Many handlers add a line to log, which keeps a trace of what was
 * triggered and in what order. The form paints the grid's cells itself.
 */
#include "SampleForm.h"

#include <type_traits>

#include "toolkit/data/TField.h"

namespace sample {

using namespace vcl;

namespace {

// Creates a component under its owner and names it. The parent applies only to controls, decided
// at compile time so that T need not have SetParent. A null parent leaves a control unplaced, as
// with the tab sheets, which join through SetPageControl.
template <class T>
T* Make(TComponent* owner, TWinControl* parent, const char* name) {
  auto* c = new T(owner);
  c->SetName(name);
  if constexpr (std::is_base_of_v<TControl, T>)
    if (parent) c->SetParent(parent);
  return c;
}

const char* kNota = R"({\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\fnil Arial;}}{\colortbl ;\red192\green0\blue0;})"
                    R"(\pard\f0\fs18 Evento de \b formatura\b0  no sal\'e3o \i principal\i0 .\par)"
                    R"(\cf1\ul Confirmar o card\'e1pio\ulnone\cf0  at\u233?\~sexta.\par})";

}  // namespace

// The bitmap is built on the first call and shared from then on, so callers may keep the reference
// while the program runs. Each string is one row; dbgPadraoDrawColumnCell counts on the size of 12
// by 12 when it centres the glyph.
const TBitmap& TfrmAmostra::CheckGlyph() {
  static const TBitmap glyph = [] {
    TBitmap b = TBitmap::FromText(
        {"oooooooooooo", "o#########oo", "o#.......#oo", "o#......g#oo", "o#.....gg#oo", "o#g...ggg#oo", "o#gg.ggg.#oo",
         "o#.ggg...#oo", "o#..g....#oo", "o#########oo", "oooooooooooo", "oooooooooooo"},
        {{'o', clOlive}, {'#', clBlack}, {'.', clWhite}, {'g', clGreen}});
    b.Transparent = true;
    b.TransparentColor = clOlive;
    return b;
  }();
  return glyph;
}

// The buttons carry a ModalResult, so a click ends ShowModal with mrOk or mrCancel and needs no
// handler. The label gets its focus control only once the edit exists.
TdlgNome::TdlgNome(TComponent* owner) : TForm(owner) {
  SetName("dlgNome");
  SetCaption("Informe o nome");
  SetBorderStyle(TBorderStyle::bsDialog);
  Position = TPosition::poScreenCenter;
  SetClientWidth(300);
  SetClientHeight(110);
  lblNome = Make<TLabel>(this, this, "lblNome");
  lblNome->SetCaption("&Nome:");
  lblNome->SetBounds(12, 16, 44, 17);
  edtNome = Make<TEdit>(this, this, "edtNome");
  edtNome->SetBounds(60, 12, 220, 21);
  edtNome->SetMaxLength(30);
  lblNome->SetFocusControl(edtNome);
  btnOk = Make<TButton>(this, this, "btnOk");
  btnOk->SetCaption("OK");
  btnOk->ModalResult = mrOk;
  btnOk->SetBounds(120, 70, 75, 25);
  btnCancelar = Make<TButton>(this, this, "btnCancelar");
  btnCancelar->SetCaption("Cancelar");
  btnCancelar->ModalResult = mrCancel;
  btnCancelar->SetBounds(205, 70, 75, 25);
  SetActiveControl(edtNome);
}

// The form owns the components made here. Parents come before their children, and BuildData runs
// before the grid and the data-aware edits are bound to fields by name.
TfrmAmostra::TfrmAmostra(TComponent* owner, int rows) : TForm(owner) {
  SetName("frmAmostra");
  SetCaption("Amostra dos controles");
  SetClientWidth(780);
  SetClientHeight(520);
  SetLeft(10);
  SetTop(10);

  mnuPrincipal = Make<TMainMenu>(this, nullptr, "mnuPrincipal");
  mnuArquivo = Make<TMenuItem>(this, nullptr, "mnuArquivo");
  mnuArquivo->SetCaption("&Arquivo");
  mnuPrincipal->Items()->Add(mnuArquivo);
  mnuFiltrar = Make<TMenuItem>(this, nullptr, "mnuFiltrar");
  mnuFiltrar->SetCaption("Fi&ltrar");
  mnuFiltrar->SetShortCut(TextToShortCut("Ctrl+L"));
  mnuFiltrar->OnClick = [this](TObject*) {
    ++filtrarCount;
    log.push_back("filtrar");
  };
  mnuArquivo->Add(mnuFiltrar);
  auto* separator = Make<TMenuItem>(this, nullptr, "mnuSeparador");
  separator->SetCaption("-");
  mnuArquivo->Add(separator);
  mnuSobre = Make<TMenuItem>(this, nullptr, "mnuSobre");
  mnuSobre->SetCaption("&Sobre...");
  mnuSobre->OnClick = [](TObject*) { ShowMessage("Amostra dos controles da tela."); };
  mnuArquivo->Add(mnuSobre);
  SetMenu(mnuPrincipal);

  panMenu = Make<TPanel>(this, this, "panMenu");
  panMenu->SetAlign(TAlign::alTop);
  panMenu->SetHeight(32);
  sbtFiltro = Make<TSpeedButton>(this, panMenu, "sbtFiltro");
  sbtFiltro->SetBounds(4, 4, 24, 24);
  sbtFiltro->SetGlyph(CheckGlyph());
  sbtFiltro->SetHint("Filtrar");
  sbtFiltro->OnClick = [this](TObject*) { log.push_back("sbtFiltro"); };
  sbtExecutar = Make<TSpeedButton>(this, panMenu, "sbtExecutar");
  sbtExecutar->SetBounds(30, 4, 130, 24);
  sbtExecutar->SetGlyph(CheckGlyph());
  sbtExecutar->SetCaption("Executar Produção");
  sbtExecutar->SetEnabled(false);

  panFilial = Make<TPanel>(this, this, "panFilial");
  panFilial->SetAlign(TAlign::alTop);
  panFilial->SetHeight(58);
  panFilial->SetBevelOuter(TBevelCut::bvLowered);
  lblFilial = Make<TLabel>(this, panFilial, "lblFilial");
  lblFilial->SetCaption("&Filial:");
  lblFilial->SetBounds(8, 10, 44, 17);
  medCdFilial = Make<TMaskEdit>(this, panFilial, "medCdFilial");
  // The > turns letters into capitals and each a accepts an optional letter or digit, so up to
  // four characters fit. Empty places show as blanks.
  medCdFilial->SetEditMask(">aaaa;0; ");
  medCdFilial->SetBounds(56, 6, 50, 21);
  medCdFilial->SetTabOrder(0);
  lblFilial->SetFocusControl(medCdFilial);
  // A branch code of zeros is refused: the focus stays in the field.
  medCdFilial->OnExit = [this](TObject*) {
    if (medCdFilial->Text() == "0000") {
      log.push_back("filial recusada");
      // Abort raises an exception, so the log entry has to come before it.
      Abort();
    }
  };
  edtNmFilial = Make<TEdit>(this, panFilial, "edtNmFilial");
  edtNmFilial->SetBounds(110, 6, 220, 21);
  edtNmFilial->SetCharCase(TEditCharCase::ecUpperCase);
  edtNmFilial->SetMaxLength(30);
  edtNmFilial->SetTabOrder(1);
  cboSituacao = Make<TComboBox>(this, panFilial, "cboSituacao");
  cboSituacao->Style = TComboBoxStyle::csDropDownList;
  cboSituacao->SetItems({"Todas", "Em aberto", "Executadas"});
  // Chosen before OnChange is set, so building the form adds no entry to log.
  cboSituacao->SetItemIndex(1);
  cboSituacao->SetBounds(56, 31, 150, 21);
  cboSituacao->OnChange = [this](TObject*) { log.push_back("situacao " + cboSituacao->Text()); };
  chbTodos = Make<TCheckBox>(this, panFilial, "chbTodos");
  chbTodos->SetCaption("Todas as filiais");
  chbTodos->SetBounds(216, 33, 120, 17);
  chbTodos->OnClick = [this](TObject*) { log.push_back(chbTodos->Checked() ? "todos S" : "todos N"); };
  btnDialogo = Make<TButton>(this, panFilial, "btnDialogo");
  btnDialogo->SetCaption("Abrir &diálogo...");
  btnDialogo->SetBounds(340, 28, 120, 25);
  btnDialogo->OnClick = [this](TObject*) {
    // The dialog has no owner, so the unique_ptr alone frees it. The name is copied in before
    // ShowModal and copied back only on mrOk; after Cancel both nomeConfirmado and the edit keep
    // their old text.
    std::unique_ptr<TdlgNome> dlg(CreateForm<TdlgNome>(nullptr));
    dlg->edtNome->SetText(edtNmFilial->Text());
    if (dlg->ShowModal() == mrOk) {
      nomeConfirmado = dlg->edtNome->Text();
      edtNmFilial->SetText(nomeConfirmado);
    }
  };
  grbTipo = Make<TGroupBox>(this, panFilial, "grbTipo");
  grbTipo->SetCaption("Execução");
  grbTipo->SetBounds(470, 2, 220, 52);
  rbtProducao = Make<TRadioButton>(this, grbTipo, "rbtProducao");
  rbtProducao->SetCaption("Produção");
  rbtProducao->SetBounds(10, 22, 90, 17);
  rbtProducao->SetChecked(true);
  rbtMateriais = Make<TRadioButton>(this, grbTipo, "rbtMateriais");
  rbtMateriais->SetCaption("Materiais");
  rbtMateriais->SetBounds(110, 22, 90, 17);
  imgLogo = Make<TImage>(this, panFilial, "imgLogo");
  imgLogo->SetBounds(710, 14, 32, 32);
  imgLogo->SetPicture(CheckGlyph());
  imgLogo->Center = true;

  panNavigator = Make<TPanel>(this, this, "panNavigator");
  panNavigator->SetAlign(TAlign::alBottom);
  panNavigator->SetHeight(24);
  panNavigator->SetCaption("Registro atual na barra de navegação");

  pgcPadrao = Make<TPageControl>(this, this, "pgcPadrao");
  pgcPadrao->SetAlign(TAlign::alClient);
  tshLista = Make<TTabSheet>(this, nullptr, "tshLista");
  tshLista->SetCaption("Lista");
  tshLista->SetPageControl(pgcPadrao);
  tshDetalhe = Make<TTabSheet>(this, nullptr, "tshDetalhe");
  tshDetalhe->SetCaption("Detalhe");
  tshDetalhe->SetPageControl(pgcPadrao);
  tshNotas = Make<TTabSheet>(this, nullptr, "tshNotas");
  tshNotas->SetCaption("Notas");
  tshNotas->SetPageControl(pgcPadrao);
  tshBloqueada = Make<TTabSheet>(this, nullptr, "tshBloqueada");
  tshBloqueada->SetCaption("Bloqueada");
  tshBloqueada->SetPageControl(pgcPadrao);
  tshBloqueada->SetEnabled(false);

  BuildData(rows);

  dbgPadrao = Make<TDBGrid>(this, tshLista, "dbgPadrao");
  dbgPadrao->SetAlign(TAlign::alClient);
  dbgPadrao->SetDataSource(&dtsLista);
  dbgPadrao->SetOptions(dgTitles | dgIndicator | dgColLines | dgRowLines | dgTabs | dgRowSelect |
                        dgAlwaysShowSelection);
  dbgPadrao->Columns().Add("CODIGO", 70, "Código");
  dbgPadrao->Columns().Add("NOME", 260, "Nome");
  TColumn& valor = dbgPadrao->Columns().Add("VALOR", 100, "Valor");
  valor.Alignment = TAlignment::taRightJustify;
  valor.Title.Alignment = TAlignment::taRightJustify;
  TColumn& marca = dbgPadrao->Columns().Add("MARCA", 50, "Marca");
  marca.Title.Alignment = TAlignment::taCenter;
  dbgPadrao->Columns().Changed();
  // The grid leaves its cells to OnDrawColumnCell; that handler must paint a cell itself or hand
  // it to DefaultDrawColumnCell, or the cell stays without its text.
  dbgPadrao->DefaultDrawing = false;
  dbgPadrao->OnDrawColumnCell = [this](TObject*, const TRect& rect, int dataCol, TColumn* column,
                                       TGridDrawState state) { dbgPadraoDrawColumnCell(rect, dataCol, column, state); };
  dbgPadrao->OnCellClick = [this](TColumn* column) {
    log.push_back("celula " + column->FieldName + " " + cdsLista.FieldByName("CODIGO")->AsString());
  };
  dbgPadrao->OnTitleClick = [this](TColumn* column) { log.push_back("titulo " + column->FieldName); };
  popGrade = Make<TPopupMenu>(this, nullptr, "popGrade");
  auto* marcar = Make<TMenuItem>(this, nullptr, "mnuMarcar");
  marcar->SetCaption("&Marcar");
  popGrade->Items()->Add(marcar);
  dbgPadrao->SetPopupMenu(popGrade);

  dbeNome = Make<TDBEdit>(this, tshDetalhe, "dbeNome");
  dbeNome->SetBounds(8, 8, 260, 21);
  dbeNome->SetDataSource(&dtsLista);
  dbeNome->SetDataField("NOME");
  dbtValor = Make<TDBText>(this, tshDetalhe, "dbtValor");
  dbtValor->SetBounds(280, 10, 120, 17);
  dbtValor->SetDataSource(&dtsLista);
  dbtValor->SetDataField("VALOR");
  dbmDescricao = Make<TDBMemo>(this, tshDetalhe, "dbmDescricao");
  dbmDescricao->SetBounds(8, 36, 400, 120);
  dbmDescricao->SetDataSource(&dtsLista);
  dbmDescricao->SetDataField("DESCRICAO");

  dbrNota = Make<TDBRichEdit>(this, tshNotas, "dbrNota");
  dbrNota->SetAlign(TAlign::alTop);
  dbrNota->SetHeight(140);
  dbrNota->SetDataSource(&dtsLista);
  dbrNota->SetDataField("NOTA");
  dbrNota->SetEnabled(false);
  splNotas = Make<TSplitter>(this, tshNotas, "splNotas");
  splNotas->SetAlign(TAlign::alTop);
  splNotas->SetHeight(4);
  // One pixel below the 140 of dbrNota, so that among the controls aligned to the top the splitter
  // comes after the note.
  splNotas->SetTop(141);
  memLog = Make<TMemo>(this, tshNotas, "memLog");
  memLog->SetAlign(TAlign::alClient);
  memLog->SetLines({"Primeira linha do memorando", "Segunda linha"});

  pgcPadrao->SetActivePageNoChange(tshLista);
  SetActiveControl(medCdFilial);
}

// The body runs before members and base class are destroyed, so the data source has let go of the
// dataset by then.
TfrmAmostra::~TfrmAmostra() { dtsLista.SetDataSet(nullptr); }

// Defines the fields, then builds the rows in a column store and loads them in one step. The
// values given to AppendRow must stand in the order of the AddField calls, as the store is made
// from those definitions. With rows at 0 an empty store is loaded.
void TfrmAmostra::BuildData(int rows) {
  cdsLista.AddField("CODIGO", TFieldType::ftString, 6);
  cdsLista.AddField("NOME", TFieldType::ftString, 40);
  cdsLista.AddField("VALOR", TFieldType::ftFloat);
  cdsLista.AddField("MARCA", TFieldType::ftString, 1);
  cdsLista.AddField("DESCRICAO", TFieldType::ftMemo);
  cdsLista.AddField("NOTA", TFieldType::ftBlob);
  cdsLista.FieldByName("VALOR")->SetDisplayFormat("#,##0.00");
  // Rows arrive whole, as a list load brings them.
  TColumnStore store(cdsLista.DataFieldDefs());
  store.Reserve(std::size_t(rows));
  for (int i = 1; i <= rows; ++i) {
    // Adding 100000 and dropping the first digit pads with zeros: 42 becomes 100042 and then
    // "00042". The code equals the row number up to 99999.
    const std::string code = std::to_string(100000 + i).substr(1);
    // VALOR is (i * 37) % 1000 + 0.5: row 1 has 37.5, row 25 has 925.5 and is the first above 900,
    // and row 28 wraps round to 36.5. Every third row is marked S, and only rows 1 to 3 have a
    // note.
    store.AppendRow({code, "Orçamento de evento número " + std::to_string(i), (i * 37 % 1000) + 0.5,
                     i % 3 == 0 ? "S" : "N", "Descrição do orçamento " + std::to_string(i), i <= 3 ? kNota : ""});
  }
  cdsLista.LoadRows(std::move(store));
  cdsLista.First();
}

// Marks are drawn as a check glyph; values over 900 in red.
void TfrmAmostra::dbgPadraoDrawColumnCell(const TRect& rect, int dataCol, TColumn* column, TGridDrawState state) {
  TCanvas& canvas = dbgPadrao->Canvas();
  if (column->FieldName == "MARCA") {
    // Clears the cell in the current brush colour first, since the glyph's olive pixels paint
    // nothing.
    canvas.FillRect(rect);
    if (cdsLista.FieldByName("MARCA")->AsString() == "S")
      canvas.Draw(rect.Left + (rect.Width() - 12) / 2, rect.Top + (rect.Height() - 12) / 2, CheckGlyph());
    // Returning here keeps the letter S from being written over the glyph.
    return;
  }
  // The test reads VALOR whatever the column, so the whole row but MARCA turns red; exactly 900
  // does not. It relies on the dataset standing on the row being drawn. The colour must be set
  // before DefaultDrawColumnCell, which writes the text.
  if (!(state & gdSelected) && cdsLista.FieldByName("VALOR")->AsFloat() > 900) canvas.Font.Color = clRed;
  dbgPadrao->DefaultDrawColumnCell(rect, dataCol, column, state);
}

}  // namespace sample
