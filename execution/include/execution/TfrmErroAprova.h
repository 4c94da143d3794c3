#pragma once
// "Atenção": a message above a read-only grid of a record set's visible fields, closed with OK or Enter.
// Other modules open it through CriaErroAprova.
#include <memory>
#include <string>

#include "toolkit/data/TDataSource.h"
#include "toolkit/ui/Controls.h"

namespace ore02900 {

class TfrmErroAprova : public vcl::TForm {
 public:
  explicit TfrmErroAprova(vcl::TComponent* AOwner);

  vcl::TPanel* Panel1;
  vcl::TImage* imgErroOri;
  vcl::TMemo* memInforma;
  vcl::TPanel* Panel2;
  vcl::TButton* btnOK;
  vcl::TDBGrid* dbgMensagem;
  std::unique_ptr<vcl::TDataSource> dtsProduto;

  void FormActivate(vcl::TObject* Sender);
  void FormKeyDown(vcl::TObject* Sender, vcl::WORD& Key, vcl::TShiftState Shift);
  void btnOKClick(vcl::TObject* Sender);
  void FormClose(vcl::TObject* Sender, vcl::TCloseAction& Action);
};

extern TfrmErroAprova* frmErroAprova;

// Shows `DataSet` under the text `Msg` in a fresh dialog, modally; returns when it closes.
void CriaErroAprova(vcl::TDataSet* DataSet, const std::string& Msg);

}  // namespace ore02900
