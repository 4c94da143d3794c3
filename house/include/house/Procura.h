#pragma once
// The search dialog over a dataset: the operator picks one of its visible fields (by label), types a
// value and the dataset moves to the first row whose field starts with it, without regard to case.
// "Registro não encontrado." when none does; the dataset then stays where it was.
#include "toolkit/ui/TComboBox.h"
#include "toolkit/ui/TCustomEdit.h"
#include "toolkit/ui/TForm.h"

namespace vcl {
class TButton;
class TDataSet;
class TDBGrid;
}  // namespace vcl

namespace house {

// True when a row was found (the dataset is on it). Given the grid that shows the dataset, the fields
// offered are the grid's visible columns, in its order, by the titles it shows.
bool Procura(vcl::TDataSet* dataset, const vcl::TDBGrid* grid = nullptr);

class TfrmProcura : public vcl::TForm {
 public:
  explicit TfrmProcura(vcl::TComponent* AOwner);
  vcl::TComboBox* cbbCampo;
  vcl::TEdit* edtValor;
  vcl::TButton* btnOk;
  vcl::TButton* btnCancelar;
};

}  // namespace house
