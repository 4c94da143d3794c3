/*
 * Lets the operator tick rows in a dialog and exchanges the ticked keys as one string separated by
 * underscores. PesquisaLista copies the source's visible fields into a private dataset, marks the
 * rows whose keys are already in the list, and shows the form over that copy. The form's handlers
 * change only the mark column, and on OK the marked keys are joined back into the caller's string.
 * The form finds its rows through the grid's data source, so its methods do nothing useful until
 * one is attached.
 */
#include "house/PesquisaLista.h"

#include <algorithm>
#include <memory>
#include <set>
#include <tuple>

#include "DialogParts.h"
#include "house/Glyphs.h"
#include "toolkit/data/CaseFold.h"
#include "toolkit/data/Format.h"
#include "toolkit/data/Guards.h"
#include "toolkit/data/TClientDataSet.h"
#include "toolkit/data/TDataSource.h"
#include "toolkit/ui/TButton.h"

namespace house {
namespace {

constexpr const char* kMark = "MARCA";
constexpr const char* kKey = "CHAVE";
constexpr const char* kTicked = "X";

// The list's own copy of the rows: a mark, the key, and the shown texts of the source's visible fields,
// so the source's current row and events are left alone while the operator ticks.
struct ListRows {
  vcl::TClientDataSet rows;
  vcl::TDataSource source{&rows};
};

}  // namespace

// Empty pieces are skipped, so doubled or trailing separators do no harm: "A__B_" gives {A, B}.
std::vector<std::string> SplitLista(const std::string& list) {
  std::vector<std::string> codes;
  std::size_t start = 0;
  while (start <= list.size()) {
    std::size_t bar = list.find('_', start);
    std::string code = list.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
    if (!code.empty()) codes.push_back(code);
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return codes;
}

// The inverse of SplitLista, which relies on codes that hold no underscore themselves.
std::string JoinLista(const std::vector<std::string>& codes) {
  std::string out;
  for (const auto& c : codes) {
    if (!out.empty()) out += '_';
    out += c;
  }
  return out;
}

TfrmPesquisaLista::TfrmPesquisaLista(vcl::TComponent* AOwner) : vcl::TForm(AOwner) {
  dialog::Frame(*this, "frmPesquisaLista", 600, 420);
  lblTitulo = new vcl::TLabel(this);
  lblTitulo->SetName("lblTitulo");
  lblTitulo->SetParent(this);
  lblTitulo->SetBounds(10, 8, 580, 16);
  vcl::TFont bold = lblTitulo->Font();
  bold.Bold = true;
  lblTitulo->SetFont(bold);
  lblSubTitulo = new vcl::TLabel(this);
  lblSubTitulo->SetName("lblSubTitulo");
  lblSubTitulo->SetParent(this);
  lblSubTitulo->SetBounds(10, 26, 580, 16);
  edtBusca = new vcl::TEdit(this);
  edtBusca->SetName("edtBusca");
  edtBusca->SetParent(this);
  edtBusca->SetBounds(10, 46, 580, 21);
  edtBusca->SetHint("Digite para procurar na lista");
  dbgLista = new vcl::TDBGrid(this);
  dbgLista->SetName("dbgLista");
  dbgLista->SetParent(this);
  dbgLista->SetBounds(10, 74, 580, 300);
  dbgLista->ReadOnly = true;
  dbgLista->SetOptions(vcl::dgTitles | vcl::dgColLines | vcl::dgRowLines | vcl::dgColumnResize |
                       vcl::dgAlwaysShowSelection);
  btnTodos = dialog::Button(*this, "btnTodos", "&Todos", 10, 384);
  btnNenhum = dialog::Button(*this, "btnNenhum", "&Nenhum", 96, 384);
  std::tie(btnOk, btnCancelar) = dialog::OkCancelButtons(*this, 424, 510, 384);

  btnTodos->OnClick = [this](vcl::TObject*) { TickAll(true); };
  btnNenhum->OnClick = [this](vcl::TObject*) { TickAll(false); };
  // Searches on each change of the text, so the grid follows the operator's typing.
  edtBusca->OnChange = [this](vcl::TObject*) { Search(edtBusca->Text()); };
  // The mark column shows a check box instead of its text.
  dbgLista->OnDrawColumnCell = [this](vcl::TObject*, const vcl::TRect& rect, int, vcl::TColumn* column,
                                      vcl::TGridDrawState) {
    if (!column || column->FieldName != kMark) return;
    vcl::TField* mark = column->Field();
    if (!mark) return;
    vcl::TCanvas& canvas = dbgLista->Canvas();
    canvas.FillRect(rect);
    // Centres the 16-pixel glyph across the cell: in a cell 40 wide it starts 12 from the left.
    canvas.Draw(rect.Left + (rect.Width() - 16) / 2, rect.Top,
                mark->AsString() == kTicked ? glyphs::Marcado() : glyphs::Desmarcado());
  };
  dbgLista->OnCellClick = [this](vcl::TColumn* column) {
    // Only a click on the mark column ticks; clicks elsewhere just choose a row.
    if (column && column->FieldName == kMark) Toggle(dbgLista->CurrentRow());
  };
  dbgLista->OnKeyDown = [this](vcl::TObject*, vcl::WORD& key, vcl::TShiftState) {
    if (key == vcl::VK_SPACE) {
      Toggle(dbgLista->CurrentRow());
      // Zeroing the key marks it as handled, so the grid does not act on the space as well.
      key = 0;
    } else if (key == vcl::VK_RETURN) {
      SetModalResult(vcl::mrOk);
    }
  };
  SetActiveControl(edtBusca);
}

namespace {
vcl::TDataSet* rowsOf(const vcl::TDBGrid* grid) { return grid->DataSource() ? grid->DataSource()->DataSet() : nullptr; }
}  // namespace

// Keys come out in row order, not in the order they were ticked.
std::vector<std::string> TfrmPesquisaLista::Ticked() const {
  std::vector<std::string> out;
  vcl::TDataSet* ds = rowsOf(dbgLista);
  if (!ds || ds->IsEmpty()) return out;
  for (int r = 0; r < ds->RecordCount(); ++r) {
    // Reads row r without moving the current row, so collecting the keys does not disturb the
    // grid.
    vcl::TDataSet::TRowPeek peek(*ds, r);
    if (ds->FieldByName(kMark)->AsString() == kTicked) out.push_back(ds->FieldByName(kKey)->AsString());
  }
  return out;
}

// Takes a row counted from zero, as the grid gives it, while RecNo counts from one: row 4 is
// record 5. A row outside the data, such as -1, is ignored.
void TfrmPesquisaLista::Toggle(int row) {
  vcl::TDataSet* ds = rowsOf(dbgLista);
  if (!ds || row < 0 || row >= ds->RecordCount()) return;
  ds->SetRecNo(row + 1);
  ds->Edit();
  vcl::TField* mark = ds->FieldByName(kMark);
  mark->SetAsString(mark->AsString() == kTicked ? "" : kTicked);
  ds->Post();
}

void TfrmPesquisaLista::TickAll(bool on) {
  vcl::TDataSet* ds = rowsOf(dbgLista);
  if (!ds || ds->IsEmpty()) return;
  // The walk below moves the current record, so the starting place is kept and restored at the
  // end.
  int at = ds->RecNo();
  // Lives until the function returns, so it covers both the walk and the return to the starting
  // row.
  vcl::TControlsSuspension semPintura(*ds);
  for (ds->First(); !ds->Eof(); ds->Next()) {
    ds->Edit();
    ds->FieldByName(kMark)->SetAsString(on ? kTicked : "");
    ds->Post();
  }
  ds->SetRecNo(at);
}

// Starts from the first row each time and stops at the first visible field containing the text,
// ignoring case. Empty text or no match leaves the current row where it is.
bool TfrmPesquisaLista::Search(const std::string& text) {
  vcl::TDataSet* ds = rowsOf(dbgLista);
  if (!ds || ds->IsEmpty() || text.empty()) return false;
  std::string wanted = vcl::utf8::FoldCase(text);
  for (int r = 0; r < ds->RecordCount(); ++r) {
    bool hit = false;
    {
      // The peek sits in its own block so that it has ended before MoveToRow changes the current
      // row.
      vcl::TDataSet::TRowPeek peek(*ds, r);
      for (int f = 0; f < ds->FieldCount() && !hit; ++f) {
        vcl::TField* field = ds->Fields(f);
        // The hidden key column is passed over too, so a key is found only if the source shows it
        // in a visible field.
        hit = field->Visible() && field->FieldName() != kMark && vcl::utf8::ContainsFolded(field->AsString(), wanted);
      }
    }
    if (hit) {
      dbgLista->MoveToRow(r);
      return true;
    }
  }
  return false;
}

bool PesquisaLista(vcl::TDataSource* source, const std::string& keyField, const std::string& caption, bool,
                   std::string& list) {
  vcl::TDataSet* src = source ? source->DataSet() : nullptr;
  if (!src) return false;
  if (!src->Active()) src->Open();
  // Looked up after the source is opened, since a query with no declared fields creates them while
  // opening.
  vcl::TField* key = src->FieldByName(keyField);

  ListRows copy;
  vcl::TField* mark = copy.rows.AddField(kMark, vcl::TFieldType::ftString, 1);
  mark->SetDisplayLabel(" ");
  mark->SetDisplayWidth(3);
  // Hidden from the grid, but read by Ticked to build the result.
  copy.rows.AddField(kKey, vcl::TFieldType::ftString, 255)->SetVisible(false);
  std::vector<vcl::TField*> shown;
  for (int i = 0; i < src->FieldCount(); ++i) {
    vcl::TField* f = src->Fields(i);
    if (!f->Visible()) continue;
    // Named by position, which keeps the copy's names distinct from each other and from the mark
    // and key columns.
    vcl::TField* c = copy.rows.AddField("C" + std::to_string(i), vcl::TFieldType::ftString, 255);
    c->SetDisplayLabel(f->DisplayLabel());
    c->SetDisplayWidth(f->DisplayWidth());
    shown.push_back(f);
  }
  copy.rows.CreateDataSet();
  std::vector<std::string> already = SplitLista(list);
  // A set, so each source row needs one quick lookup however long the incoming list is.
  std::set<std::string> preset(already.begin(), already.end());
  for (int r = 0; r < src->RecordCount(); ++r) {
    vcl::TDataSet::TRowPeek peek(*src, r);
    std::string code = key->AsString();
    // The values must follow the order in which the fields were added: mark, key, then the shown
    // ones.
    std::vector<vcl::Variant> values{vcl::Variant(preset.count(code) ? kTicked : ""), vcl::Variant(code)};
    for (vcl::TField* f : shown) values.emplace_back(f->DisplayText());
    copy.rows.AppendRecord(values);
  }
  copy.rows.First();

  TfrmPesquisaLista form(nullptr);
  // The caption may carry a subtitle after a bar: "Products|Active" gives the title "Products" and
  // the subtitle "Active". Without a bar, the whole text is the title.
  std::size_t bar = caption.find('|');
  form.SetCaption(caption.substr(0, bar));
  form.lblTitulo->SetCaption(caption.substr(0, bar));
  form.lblSubTitulo->SetCaption(bar == std::string::npos ? std::string() : caption.substr(bar + 1));
  form.dbgLista->SetDataSource(&copy.source);
  bool ok = form.ShowModal() == vcl::mrOk;
  // Must run while the grid is still attached, because Ticked reads through it. Keys from the old
  // list that match no row are dropped here; on cancel the list is left unchanged.
  if (ok) list = JoinLista(form.Ticked());
  form.dbgLista->SetDataSource(nullptr);
  return ok;
}

}  // namespace house
