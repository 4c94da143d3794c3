#pragma once
// The multi-selection list: every row of a data source with a check box, the codes of the ticked rows
// joined by "_" (in the rows' order) as the result.
//   - caption "Produto|Filial 0001": the part after the bar is shown as a second line under the title;
//   - the codes already in `list` come ticked;
//   - typing in the search field moves to the first row whose shown text contains it (any case);
//   - "Todos" ticks every row, "Nenhum" none; Space or a click in the mark column toggles a row.
// OK writes the result into `list` and gives true; Cancelar leaves `list` as it was and gives false.
#include <string>
#include <vector>

#include "toolkit/ui/TCustomEdit.h"
#include "toolkit/ui/TDBGrid.h"
#include "toolkit/ui/TForm.h"
#include "toolkit/ui/TLabel.h"

namespace vcl {
class TButton;
class TDataSource;
class TClientDataSet;
}  // namespace vcl

namespace house {

// `multiple` is kept for the callers' signature: the list is always multi-selection.
bool PesquisaLista(vcl::TDataSource* source, const std::string& keyField, const std::string& caption, bool multiple,
                   std::string& list);

// The codes of a list text ("0001_0003" gives "0001", "0003"); an empty text gives none.
std::vector<std::string> SplitLista(const std::string& list);
std::string JoinLista(const std::vector<std::string>& codes);

// The dialog; tests script it by its class.
class TfrmPesquisaLista : public vcl::TForm {
 public:
  explicit TfrmPesquisaLista(vcl::TComponent* AOwner);
  vcl::TLabel* lblTitulo;
  vcl::TLabel* lblSubTitulo;
  vcl::TEdit* edtBusca;
  vcl::TDBGrid* dbgLista;
  vcl::TButton* btnTodos;
  vcl::TButton* btnNenhum;
  vcl::TButton* btnOk;
  vcl::TButton* btnCancelar;

  // The codes ticked now, in the rows' order.
  std::vector<std::string> Ticked() const;
  void Toggle(int row);
  void TickAll(bool on);
  // Moves to the first row whose shown text contains `text`, without regard to case.
  bool Search(const std::string& text);
};

}  // namespace house
