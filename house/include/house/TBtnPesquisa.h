#pragma once
// A search button beside a code field: it opens the list of its data source (opening the dataset if it
// is closed) in a single-pick dialog titled Title; the operator picks a row with Enter, a double click
// or OK, the dataset stays on the picked row and OnAfterPesq runs. An empty list shows EmptyMessage as
// an error instead and abandons the click; cancelling the dialog does nothing.
#include <string>

#include "house/TButtonFlat.h"
#include "toolkit/ui/TCustomEdit.h"
#include "toolkit/ui/TDBGrid.h"
#include "toolkit/ui/TForm.h"

namespace vcl {
class TButton;
class TDataSource;
}  // namespace vcl

namespace house {

class TBtnPesquisa : public TButtonFlat {
 public:
  explicit TBtnPesquisa(vcl::TComponent* AOwner);

  vcl::TCustomEdit* Edit = nullptr;  // the code field the button serves; it gets the focus back
  std::string Title;
  vcl::TDataSource* DataSource = nullptr;
  std::string EmptyMessage;
  vcl::TNotifyEvent OnAfterPesq;

  void Click() override;
};

// The single-pick dialog; tests script it by its class.
class TfrmPesquisa : public vcl::TForm {
 public:
  explicit TfrmPesquisa(vcl::TComponent* AOwner);
  vcl::TDBGrid* dbgPesquisa;
  vcl::TButton* btnOk;
  vcl::TButton* btnCancelar;
};

}  // namespace house
