#include "house/InputQuery.h"

#include "house/Texts.h"
#include "toolkit/ui/TButton.h"

namespace house {

TfrmInputQuery::TfrmInputQuery(vcl::TComponent* AOwner) : vcl::TForm(AOwner) {
  SetName("frmInputQuery");
  SetBorderStyle(vcl::TBorderStyle::bsDialog);
  Position = vcl::TPosition::poScreenCenter;
  SetClientWidth(340);
  SetClientHeight(100);
  lblPrompt = new vcl::TLabel(this);
  lblPrompt->SetName("lblPrompt");
  lblPrompt->SetParent(this);
  lblPrompt->SetBounds(10, 10, 320, 16);
  edtValor = new vcl::TEdit(this);
  edtValor->SetName("edtValor");
  edtValor->SetParent(this);
  edtValor->SetBounds(10, 30, 320, 22);
  edtValor->SetMaxLength(40);
  btnOk = new vcl::TButton(this);
  btnOk->SetName("btnOk");
  btnOk->SetParent(this);
  btnOk->SetCaption("OK");
  btnOk->SetBounds(170, 64, 75, 25);
  btnOk->ModalResult = vcl::mrOk;
  btnOk->SetDefault(true);
  btnCancelar = new vcl::TButton(this);
  btnCancelar->SetName("btnCancelar");
  btnCancelar->SetParent(this);
  btnCancelar->SetCaption("Cancelar");
  btnCancelar->SetBounds(255, 64, 75, 25);
  btnCancelar->ModalResult = vcl::mrCancel;
  btnCancelar->Cancel = true;
  SetActiveControl(edtValor);
}

bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value) {
  TfrmInputQuery form(nullptr);
  form.SetCaption(caption);
  form.lblPrompt->SetCaption(prompt);
  form.edtValor->SetText(value);
  if (form.ShowModal() != vcl::mrOk || EmptyString(form.edtValor->Text())) return false;
  value = form.edtValor->Text();
  return true;
}

}  // namespace house
