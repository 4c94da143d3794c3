/*
 * Asks for a field and a value, then moves a dataset to a matching record. Procura gathers the
 * searchable fields, fills the dialog's combo box with their labels and, after OK, uses the chosen
 * position to get back to the field. How the value is compared depends on whether that field is
 * numeric. The result is true only when a record was found.
 */
#include "house/Procura.h"

#include <vector>

#include "toolkit/data/Format.h"
#include "toolkit/data/TDataSet.h"
#include "toolkit/data/TDataSource.h"
#include "toolkit/ui/TDBGrid.h"
#include "toolkit/ui/Dialogs.h"
#include "toolkit/ui/TButton.h"
#include "toolkit/ui/TLabel.h"

namespace house {
namespace {

vcl::TButton* button(vcl::TForm* form, const char* name, const char* caption, int left, vcl::TModalResult result) {
  auto* b = new vcl::TButton(form);
  b->SetName(name);
  b->SetParent(form);
  b->SetCaption(caption);
  b->SetBounds(left, 92, 80, 25);
  b->ModalResult = result;
  // The modal result also settles the keys: the OK button answers Enter and the Cancel button
  // answers Esc.
  b->SetDefault(result == vcl::mrOk);
  b->Cancel = result == vcl::mrCancel;
  return b;
}

// Pairs a field with the label shown for it, which may be a grid title instead of the field's own
// label.
struct Campo {
  vcl::TField* field;
  std::string label;
};

// The fields the operator may search by: the grid's visible columns over the dataset, as titled there,
// or else the dataset's visible fields by their labels.
std::vector<Campo> searchable(vcl::TDataSet* ds, const vcl::TDBGrid* grid) {
  std::vector<Campo> out;
  // A grid showing another dataset is ignored, since its columns would name fields that do not
  // belong here.
  if (grid && grid->DataSource() && grid->DataSource()->DataSet() == ds) {
    for (int i = 0; i < grid->ColumnCount(); ++i) {
      const vcl::TColumn& column = grid->Column(i);
      if (vcl::TField* f = column.Field(); f && column.Visible) out.push_back({f, column.TitleText()});
    }
    // A grid with no visible column bound to a field falls through to the dataset's own fields.
    if (!out.empty()) return out;
  }
  for (int i = 0; i < ds->FieldCount(); ++i)
    if (ds->Fields(i)->Visible()) out.push_back({ds->Fields(i), ds->Fields(i)->DisplayLabel()});
  return out;
}

}  // namespace

TfrmProcura::TfrmProcura(vcl::TComponent* AOwner) : vcl::TForm(AOwner) {
  SetName("frmProcura");
  SetCaption("Procurar");
  SetBorderStyle(vcl::TBorderStyle::bsDialog);
  Position = vcl::TPosition::poScreenCenter;
  SetClientWidth(360);
  SetClientHeight(128);
  auto* lblCampo = new vcl::TLabel(this);
  lblCampo->SetParent(this);
  lblCampo->SetCaption("Campo");
  lblCampo->SetBounds(10, 8, 150, 16);
  cbbCampo = new vcl::TComboBox(this);
  cbbCampo->SetName("cbbCampo");
  cbbCampo->SetParent(this);
  cbbCampo->SetBounds(10, 26, 340, 21);
  auto* lblValor = new vcl::TLabel(this);
  lblValor->SetParent(this);
  lblValor->SetCaption("Valor");
  lblValor->SetBounds(10, 50, 150, 16);
  edtValor = new vcl::TEdit(this);
  edtValor->SetName("edtValor");
  edtValor->SetParent(this);
  edtValor->SetBounds(10, 66, 340, 21);
  btnOk = button(this, "btnOk", "OK", 184, vcl::mrOk);
  btnCancelar = button(this, "btnCancelar", "Cancelar", 270, vcl::mrCancel);
  SetActiveControl(edtValor);
}

bool Procura(vcl::TDataSet* dataset, const vcl::TDBGrid* grid) {
  // Unlike PesquisaLista, this does not open a closed dataset; it just returns false.
  if (!dataset || !dataset->Active()) return false;
  const std::vector<Campo> fields = searchable(dataset, grid);
  if (fields.empty()) return false;
  TfrmProcura form(nullptr);
  std::vector<std::string> labels;
  for (const Campo& c : fields) labels.push_back(c.label);
  form.cbbCampo->SetItems(labels);
  // The first field is chosen beforehand, so the operator can type a value and press Enter.
  form.cbbCampo->SetItemIndex(0);
  if (form.ShowModal() != vcl::mrOk) return false;
  int index = form.cbbCampo->ItemIndex();
  std::string value = form.edtValor->Text();
  // No field or no value counts as giving up, so no "not found" message is shown.
  if (index < 0 || value.empty()) return false;
  // Valid because the combo items were added in the same order as fields.
  vcl::TField* field = fields[static_cast<std::size_t>(index)].field;
  bool found = false;
  if (field->IsNumeric()) {
    double number = 0;
    // Text that is not a number, such as "abc", skips Locate and ends in the "not found" message.
    found = vcl::TryStrToFloat(value, number) && dataset->Locate(field->FieldName(), vcl::Variant(number));
  } else {
    // Case is ignored and the beginning of the text is enough: "mar" finds "Maria".
    found = dataset->Locate(field->FieldName(), vcl::Variant(value), vcl::loCaseInsensitive | vcl::loPartialKey);
  }
  if (!found) vcl::MessageDlg("Registro não encontrado.", vcl::TMsgDlgType::mtInformation, vcl::mbOK);
  return found;
}

}  // namespace house
