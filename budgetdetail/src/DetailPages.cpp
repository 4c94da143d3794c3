// The detail pages of the main screen as they are laid out: every data-entry control is created
// disabled, since this screen only shows a budget; the grids are read-only.
#include "house/TBtnPesquisa.h"
#include "house/TDateEditPlus.h"
#include "house/TNumberEdit.h"
#include "module/Novo.h"
#include "module/TfrmExecOrc.h"
#include "toolkit/data/TDataSource.h"

namespace ore02900 {
namespace {

// Carries the owner and the header's data source, so that a page builder passes only parent, field
// and place. Both pointers are borrowed; dtsPadrao must already be set when a builder makes its
// Colocador, because the pointer is copied then.
struct Colocador {
  vcl::TComponent* owner;
  vcl::TDataSource* fonte;

  // A caption above a display-only edit of a header field.
  vcl::TDBEdit* campo(vcl::TWinControl* parent, const char* caption, const char* field, int left, int top,
                      int width) const {
    // With a caption the edit moves 15 down to make room: top 4 puts the label at 4 and the edit
    // at 19. Without one the edit stands at top itself.
    if (caption) Rotulo(owner, parent, nullptr, caption, left, top);
    auto* e = Novo<vcl::TDBEdit>(owner, parent, nullptr, left, caption ? top + 15 : top, width, 21);
    e->SetDataSource(fonte);
    e->SetDataField(field);
    e->SetEnabled(false);
    return e;
  }
  // A date-time field shown as its date.
  void data(vcl::TWinControl* parent, const char* caption, const char* field, int left, int top) const {
    Rotulo(owner, parent, nullptr, caption, left, top);
    auto* d = Novo<house::TDBDateEditPlus>(owner, parent, nullptr, left, top + 15, house::kDateEditWidth, 21);
    d->SetDataSource(fonte);
    d->SetDataField(field);
    d->SetEnabled(false);
  }
  // A code beside its name: the code, a disabled search button, the display-only name.
  void codigoNome(vcl::TWinControl* parent, const char* caption, const char* code, const char* name, int left, int top,
                  int codeWidth, int nameWidth) const {
    // The caption may not be null here: the button and the name are placed at top + 15, and campo
    // would put the code at top. Across, a left of 302 with a code width of 45 gives the button at
    // 349 and the name at 373, so the whole takes the code width plus 26 plus the name width.
    campo(parent, caption, code, left, top, codeWidth);
    auto* b = Novo<house::TBtnPesquisa>(owner, parent, nullptr, left + codeWidth + 2, top + 15, 22, 21);
    b->SetHint("Pesquisar");
    b->SetEnabled(false);
    auto* n = Novo<vcl::TDBEdit>(owner, parent, nullptr, left + codeWidth + 26, top + 15, nameWidth, 21);
    n->SetDataSource(fonte);
    n->SetDataField(name);
    n->SetEnabled(false);
    n->SetColor(vcl::clBtnFace);
  }
};

// Serves both the main page control and the nested one of the notes. Each sheet joins its control
// when SetPageControl runs, so the order of the calls is the order of the tabs.
vcl::TTabSheet* pagina(vcl::TComponent* owner, vcl::TPageControl* pages, const char* name, const char* caption) {
  auto* t = new vcl::TTabSheet(owner);
  t->SetName(name);
  t->SetPageControl(pages);
  t->SetCaption(caption);
  return t;
}

vcl::TGroupBox* grupo(vcl::TComponent* owner, vcl::TWinControl* parent, const char* name, const char* caption, int left,
                      int top, int width, int height) {
  auto* g = Novo<vcl::TGroupBox>(owner, parent, name, left, top, width, height);
  g->SetCaption(caption);
  return g;
}

// The bounds are only a start; each caller then aligns the grid or sets its bounds. With
// linhaInteira the selection covers the whole row, otherwise a single cell.
vcl::TDBGrid* grade(vcl::TComponent* owner, vcl::TWinControl* parent, const char* name, vcl::TDataSource* fonte,
                    bool linhaInteira) {
  auto* g = Novo<vcl::TDBGrid>(owner, parent, name, 0, 0, 200, 100);
  g->SetDataSource(fonte);
  g->ReadOnly = true;
  vcl::TDBGridOptions o = vcl::dgTitles | vcl::dgColumnResize | vcl::dgColLines | vcl::dgRowLines | vcl::dgTabs |
                          vcl::dgAlwaysShowSelection | vcl::dgIndicator;
  if (linhaInteira) o |= vcl::dgRowSelect;
  g->SetOptions(o);
  return g;
}

// A null title means the heading comes from the field's label; numeric aligns both the heading and
// the cells to the right.
struct Coluna {
  const char* field;
  int width;
  const char* title;
  bool numeric;
};

// A column's title is its own or its field's label, given now: while the record is closed the grid
// has no field to ask.
std::string titulo(vcl::TDBGrid* g, const Coluna& c) {
  if (c.title) return c.title;
  // The label is found only if the data source already has its dataset and the dataset its fields,
  // so those must be set up before the pages are built. If either is absent the heading stays
  // empty and nothing fails.
  vcl::TDataSet* ds = g->DataSource() ? g->DataSource()->DataSet() : nullptr;
  vcl::TField* f = ds ? ds->FindField(c.field) : nullptr;
  return f ? f->DisplayLabel() : std::string();
}

void colunas(vcl::TDBGrid* g, std::initializer_list<Coluna> cols) {
  for (const Coluna& c : cols) {
    vcl::TColumn& col = g->Columns().Add(c.field, c.width, titulo(g, c));
    if (c.numeric) {
      col.Title.Alignment = vcl::TAlignment::taRightJustify;
      col.Alignment = vcl::TAlignment::taRightJustify;
    }
  }
  // Once, after the loop, so that the alignments assigned after each Add are covered too.
  g->Columns().Changed();
}

// The mask's middle part 0 keeps the colon out of the text: the edit is given "0430" and shows
// 04:30. This is why HoraEvento and Duracao return digits only.
vcl::TMaskEdit* horaMinuto(vcl::TComponent* owner, vcl::TWinControl* parent, const char* name, int left, int top) {
  auto* m = Novo<vcl::TMaskEdit>(owner, parent, name, left, top, 45, 21);
  m->SetEditMask("!00:00;0; ");
  m->SetEnabled(false);
  return m;
}

}  // namespace

// Unlike the other pages, tshFormulario is not created here and must exist beforehand. The edits
// bound to dtsPadrao follow the current budget by themselves; the kind selector, the two radio
// buttons, the hour and the duration are not bound, so they are kept in members for
// AtualizaFormulario to fill.
void TfrmExecOrc::BuildFormPage() {
  const Colocador c{this, dtsPadrao};
  vcl::TWinControl* p = tshFormulario;

  auto* g1 = grupo(this, p, "grbOrcamento", "", 4, 2, 765, 60);
  c.campo(g1, "Nr. Orçamento", "NRORCAEVENTO", 8, 4, 80);
  Rotulo(this, g1, nullptr, "Tipo", 96, 4);
  cbbTipoOrca = Novo<vcl::TComboBox>(this, g1, "cbbTipoOrca", 96, 19, 90, 21);
  // The order is that of IndiceTipoOrca, which returns 0, 1 or 2 as the item to select; reorder
  // one and the other must follow.
  cbbTipoOrca->SetItems({"Normal", "Cortesia", "Permuta"});
  cbbTipoOrca->Style = vcl::TComboBoxStyle::csDropDownList;
  // The starting choice, which remains until a budget with a known kind is shown, since an unknown
  // kind leaves the selector alone.
  cbbTipoOrca->SetText("Normal");
  cbbTipoOrca->SetEnabled(false);
  c.data(g1, "Data de Validade", "DTVALIORCEVE", 194, 4);
  c.codigoNome(g1, "Vendedor", "CDVENDEDOR", "NMFANVEN", 302, 4, 45, 190);
  c.campo(g1, "Digitador", "NMOPERADOR", 572, 4, 185);

  auto* g2 = grupo(this, p, "grbCliJaCad", "", 4, 64, 765, 50);
  // This button and rdbNovoCli sit in different group boxes, so checking one does not clear the
  // other; AtualizaFormulario therefore sets both, to opposite values.
  rdbCliJaCad = Novo<vcl::TRadioButton>(this, g2, "rdbCliJaCad", 8, 4, 160, 17);
  rdbCliJaCad->SetCaption("Cliente já cadastrado");
  rdbCliJaCad->SetEnabled(false);
  c.campo(g2, nullptr, "NRINSJURCLIE", 176, 2, 150);
  c.campo(g2, nullptr, "NMFANTCLIE", 332, 2, 425);

  auto* g3 = grupo(this, p, "grbNovoCli", "", 4, 116, 765, 50);
  rdbNovoCli = Novo<vcl::TRadioButton>(this, g3, "rdbNovoCli", 8, 4, 160, 17);
  rdbNovoCli->SetCaption("Novo Cliente");
  rdbNovoCli->SetEnabled(false);
  c.campo(g3, nullptr, "NMCLIEORCEVE", 176, 2, 581);

  auto* g4 = grupo(this, p, "grbEvento", "", 4, 168, 765, 110);
  c.codigoNome(g4, "Tipo de Evento", "CDTIPOEVENTO", "NMTIPOEVENTO", 8, 4, 40, 200);
  c.data(g4, "Data/Hora", "DTEVENTO", 284, 4);
  // DTEVENTO is shown in two parts: the date edit beside this one shows the day, and this edit the
  // time. Its top of 19 is the date edit's 4 + 15, which keeps them level.
  medHoraEve = horaMinuto(this, g4, "medHoraEve", 388, 19);
  c.campo(g4, "Nr. Convidados", "QTCONVORCEVE", 440, 4, 72);
  c.campo(g4, "Adultos", "QTADULORCEVE", 520, 4, 60);
  c.campo(g4, "Crianças", "QTCRIAORCEVE", 588, 4, 60);
  Rotulo(this, g4, nullptr, "Duração", 656, 4);
  // The mask set here is only the first one; AtualizaFormulario replaces it with one that fits the
  // duration before it sets the text.
  medDuracao = horaMinuto(this, g4, "medDuracao", 656, 19);
  // Room for durations of a hundred hours and more, which keep all their hour digits.
  medDuracao->SetWidth(60);
  c.codigoNome(g4, "Tipo de Serviço", "CDTPSERVEVEN", "NMTPSERVEVEN", 8, 48, 40, 200);
  c.campo(g4, "Realizado %", "VRPEREALOREV", 284, 48, 85);
}

// The page is a header strip on top, the totals strip at the bottom and the item grid in what
// remains between them.
void TfrmExecOrc::BuildItemsPage() {
  const Colocador c{this, dtsPadrao};
  tshItens = pagina(this, pgcPadrao, "tshItens", "Itens");

  // The height of 100 is 68 for Panel6 plus 32 for Panel9, and matches the default AlturaCabecalho
  // of LayoutItens.
  Panel3 = Novo<vcl::TPanel>(this, tshItens, "Panel3", 0, 0, 773, 100);
  Panel3->SetAlign(vcl::TAlign::alTop);
  Panel3->SetCaption("");
  // Built by hand rather than with codigoNome, which returns none of its controls: the panel,
  // label, edits and button of the price base line are kept in members because LayoutItens decides
  // whether the line is shown.
  Panel9 = Novo<vcl::TPanel>(this, Panel3, "Panel9", 0, 68, 773, 32);
  Panel9->SetAlign(vcl::TAlign::alBottom);
  Panel9->SetCaption("");
  Label13 = Rotulo(this, Panel9, "Label13", "Preço Base", 8, 9);
  dbePrcBase = Novo<vcl::TDBEdit>(this, Panel9, "dbePrcBase", 72, 5, 30, 21);
  dbePrcBase->SetDataSource(dtsPadrao);
  dbePrcBase->SetDataField("CDPRECOBASE");
  dbePrcBase->SetEnabled(false);
  btnPrcBase = Novo<house::TBtnPesquisa>(this, Panel9, "btnPrcBase", 104, 5, 22, 21);
  btnPrcBase->SetHint("Pesquisar");
  btnPrcBase->SetEnabled(false);
  DBEdit20 = Novo<vcl::TDBEdit>(this, Panel9, "DBEdit20", 128, 5, 250, 21);
  DBEdit20->SetDataSource(dtsPadrao);
  DBEdit20->SetDataField("DSPRECOBASE");
  DBEdit20->SetEnabled(false);
  DBEdit20->SetColor(vcl::clBtnFace);
  // Aligned to the client area, so it takes whatever height Panel9 leaves in the strip.
  Panel6 = Novo<vcl::TPanel>(this, Panel3, "Panel6", 0, 0, 773, 68);
  Panel6->SetAlign(vcl::TAlign::alClient);
  Panel6->SetCaption("");
  c.campo(Panel6, "Cliente", "DSCLIENTEORCA", 8, 4, 260);
  c.campo(Panel6, "Tipo de Evento", "NMTIPOEVENTO", 276, 4, 140);
  c.data(Panel6, "Data/Hora", "DTEVENTO", 424, 4);
  c.campo(Panel6, "Nr. Convidados", "QTCONVORCEVE", 532, 4, 80);
  c.campo(Panel6, "Tipo de Serviço", "NMTPSERVEVEN", 620, 4, 145);

  panTotais = Novo<vcl::TPanel>(this, tshItens, "panTotais", 0, 300, 773, 44);
  panTotais->SetAlign(vcl::TAlign::alBottom);
  panTotais->SetCaption("");
  // Each row holds the address of the member that receives the created edit, so one loop both lays
  // out and stores all eight. MostraTotais writes to every one of them, so a member dropped from
  // this table would leave it without its control.
  struct Total {
    house::TNumberEdit** edit;
    const char* name;
    const char* caption;
  } totais[] = {{&nedTotalItem, "nedTotalItem", "Item"},    {&nedTotalMao, "nedTotalMao", "Mão de Obra"},
                {&nedTotalSalao, "nedTotalSalao", "Salão"}, {&nedVrDesc, "nedVrDesc", "Desconto"},
                {&nedAcreItem, "nedAcreItem", "Acréscimo"}, {&nedTotLiq, "nedTotLiq", "Total Líquido"},
                {&nedTotal, "nedTotal", "Total Realizado"}, {&nedVrPessoa, "nedVrPessoa", "Vr. por Pessoa"}};
  // Edits of 92 with a step of 96: the eighth starts at 4 + 7 * 96 = 676 and ends at 768, just
  // inside the 773 of the strip. A ninth would not fit.
  int left = 4;
  for (const Total& t : totais) {
    Rotulo(this, panTotais, nullptr, t.caption, left, 3);
    auto* n = Novo<house::TNumberEdit>(this, panTotais, t.name, left, 18, 92, 21);
    n->SetDecimals(2);
    n->SetDisplayFormat("#,##0.00");
    n->SetReadOnly(true);
    n->SetColor(vcl::clBtnFace);  // shown, not typed into
    *t.edit = n;
    left += 96;
  }

  dbgItemOrcaEven = grade(this, tshItens, "dbgItemOrcaEven", dtsItemOrcaEven.get(), true);
  dbgItemOrcaEven->SetAlign(vcl::TAlign::alClient);
  // Only VRTOTALITEM has a title here, because its field is declared without a label; the others
  // take theirs from the item field table. The widths add up to 734, which leaves room beside them
  // for the row indicator and a scroll bar.
  colunas(dbgItemOrcaEven, {{"CDARVPROD", 90, nullptr, false},
                            {"NMPRODUTO", 200, nullptr, false},
                            {"QTITEMORCEVE", 70, nullptr, true},
                            {"SGUNIDADE", 42, nullptr, false},  // "CENTO" whole
                            {"VRITEMORCEVE", 75, nullptr, true},
                            {"VRDESCITOREV", 60, nullptr, true},
                            {"VRACREITOREV", 60, nullptr, true},
                            {"VRTOTALITEM", 75, "Vr. Total", true},
                            {"NROPCAITOREV", 37, nullptr, false},
                            {"CDGRTOTAPROD", 25, nullptr, false}});
}

// The price base strip shows header fields through dtsPadrao, while the grid below reads the
// labour record, which AtualizaMaoObra narrows to the current budget.
void TfrmExecOrc::BuildLabourPage() {
  const Colocador c{this, dtsPadrao};
  tshMaoObra = pagina(this, pgcPadrao, "tshMaoObra", "Mão de Obra");
  auto* topo = Novo<vcl::TPanel>(this, tshMaoObra, "panPrecoMaoObra", 0, 0, 773, 44);
  topo->SetAlign(vcl::TAlign::alTop);
  topo->SetCaption("");
  c.codigoNome(topo, "Preço Base", "CDPREBAMOBRA", "DSPREMAOOBRA", 8, 2, 30, 250);
  DBGrid2 = grade(this, tshMaoObra, "DBGrid2", dtsItMaoObra.get(), true);
  DBGrid2->SetAlign(vcl::TAlign::alClient);
  // VRPAGOMOBRA is part of the record but has no column: the page shows the amount charged, not
  // the amount paid.
  colunas(DBGrid2, {{"NRTURNO", 45, nullptr, false},
                    {"DSTURNO", 120, nullptr, false},
                    {"CDARVPROD", 100, nullptr, false},
                    {"NMPRODUTO", 180, nullptr, false},
                    {"QTPRODMOBRA", 65, nullptr, true},
                    {"CDGRTOTAPROD", 58, nullptr, false},
                    {"VRCOBRMOBRA", 75, nullptr, true}});
}

// Three blocks at fixed places: the halls from their own record, then the delivery address and the
// school data from the header.
void TfrmExecOrc::BuildAdditionalPage() {
  const Colocador c{this, dtsPadrao};
  tshDadosAdic = pagina(this, pgcPadrao, "tshDadosAdic", "Dados Adicionais");
  dbgSalaoEven = grade(this, tshDadosAdic, "dbgSalaoEven", dtsSalaoEven.get(), false);
  dbgSalaoEven->SetBounds(4, 4, 765, 110);
  // These titles cannot be left null: the hall fields are declared without labels. IDSITAGENSAL
  // needs its width of 90 although the code is one letter, because the cell shows the message text
  // for it.
  colunas(dbgSalaoEven, {{"CDSALAOEVEN", 50, "Código", false},
                         {"NMSALAOEVEN", 300, "Nome do Salao / Ambiente", false},
                         {"IDSITAGENSAL", 90, "Agendamento", false},
                         {"NRRESERSALAO", 80, "Nr. Reserva", false},
                         {"DTVALRESESAL", 90, "Validade", false}});

  auto* ende = grupo(this, tshDadosAdic, "grbEndereco", "Endereço de Entrega", 4, 118, 765, 180);
  // The rows of this box are 40 apart: 15 for the caption, 21 for the edit and 4 between. The
  // last, at 136, ends at 172 within the height of 180.
  c.campo(ende, "Endereço", "DSENDENTOREV", 8, 16, 400);
  cbbEndeCliente = Novo<vcl::TComboBox>(this, ende, "cbbEndeCliente", 416, 31, 160, 21);
  // The order is that of IndiceEndereco: 0 for another address, 1 for the client's, 2 for the
  // hall's.
  cbbEndeCliente->SetItems({"Outro Endereço", "Endereço do Cliente", "Endereço do Salão"});
  cbbEndeCliente->Style = vcl::TComboBoxStyle::csDropDownList;
  cbbEndeCliente->SetEnabled(false);
  c.campo(ende, "Complemento", "DSCOMPENDORCEVE", 8, 56, 568);
  c.codigoNome(ende, "País", "CDPAIS", "NMPAIS", 8, 96, 40, 150);
  c.campo(ende, "Estado", "SGESTADO", 236, 96, 30);
  c.codigoNome(ende, "Município", "CDMUNICIPIO", "NMMUNICIPIO", 276, 96, 40, 180);
  c.codigoNome(ende, "Bairro", "CDBAIRRO", "NMBAIENTOREV", 8, 136, 70, 150);
  c.campo(ende, "Refência", "DSREFENDOREV", 276, 136, 300);

  auto* escola = grupo(this, tshDadosAdic, "grbEscola", "", 4, 302, 765, 60);
  c.campo(escola, "Título", "DSTITUORCEVE", 8, 4, 300);
  c.codigoNome(escola, "Faculdade", "CDESCOLA", "NMESCOLA", 316, 4, 60, 120);
  c.codigoNome(escola, "Curso", "CDCURSO", "NMCURSO", 532, 4, 40, 150);
}

// The nested page control has to be created before its two sheets, which join it as they are made.
void TfrmExecOrc::BuildNotesPage() {
  tshObservacao = pagina(this, pgcPadrao, "tshObservacao", "Observação");
  pgcObservacao = Novo<vcl::TPageControl>(this, tshObservacao, "pgcObservacao", 0, 0, 773, 380);
  pgcObservacao->SetAlign(vcl::TAlign::alClient);
  tshObsInt = pagina(this, pgcObservacao, "tshObsInt", "Interna");
  tshObsExt = pagina(this, pgcObservacao, "tshObsExt", "Externa");

  // The grid and DBRichEdit1 share one data source, so selecting a department's row brings up that
  // department's note below.
  DBGrid5 = grade(this, tshObsInt, "DBGrid5", dtsObsIntOrcaEv.get(), true);
  DBGrid5->SetAlign(vcl::TAlign::alTop);
  DBGrid5->SetHeight(120);
  colunas(DBGrid5, {{"CDDEPTO", 47, "Código", false}, {"NMDEPTO", 300, "Nome do Departamento", false}});
  auto* divisor = Novo<vcl::TSplitter>(this, tshObsInt, "splObsInt", 0, 120, 773, 3);
  // Grid and splitter are both aligned to the top; the splitter's top of 120 equals the grid's
  // height and puts it directly beneath, where dragging it resizes the grid.
  divisor->SetAlign(vcl::TAlign::alTop);
  DBRichEdit1 = Novo<vcl::TDBRichEdit>(this, tshObsInt, "DBRichEdit1", 0, 123, 773, 200);
  DBRichEdit1->SetAlign(vcl::TAlign::alClient);
  DBRichEdit1->SetDataSource(dtsObsIntOrcaEv.get());
  DBRichEdit1->SetDataField("TXOBSINTOREV");
  DBRichEdit1->SetEnabled(false);

  // No grid on this sheet: the external note's record has no department, so the text takes the
  // whole sheet.
  DBRichEdit2 = Novo<vcl::TDBRichEdit>(this, tshObsExt, "DBRichEdit2", 0, 0, 773, 300);
  DBRichEdit2->SetAlign(vcl::TAlign::alClient);
  DBRichEdit2->SetDataSource(dtsObsExtOrcaEv.get());
  DBRichEdit2->SetDataField("TXOBSEXTOREV");
  DBRichEdit2->SetEnabled(false);
  pgcObservacao->SetActivePageNoChange(tshObsInt);
}

}  // namespace ore02900
