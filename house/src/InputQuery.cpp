/*
 * Asks for one line of text in a modal dialog. The caller's value fills the edit at the start and
 * is replaced only when OK is pressed on a text that isn't blank.
 */
#include "house/InputQuery.h"

#include <tuple>

#include "DialogParts.h"
#include "house/Texts.h"

namespace house {

TfrmInputQuery::TfrmInputQuery(vcl::TComponent* AOwner) : vcl::TForm(AOwner) {
  dialog::Frame(*this, "frmInputQuery", 340, 100);
  lblPrompt = new vcl::TLabel(this);
  lblPrompt->SetName("lblPrompt");
  lblPrompt->SetParent(this);
  lblPrompt->SetBounds(10, 10, 320, 16);
  edtValor = new vcl::TEdit(this);
  edtValor->SetName("edtValor");
  edtValor->SetParent(this);
  edtValor->SetBounds(10, 30, 320, 22);
  edtValor->SetMaxLength(40);
  std::tie(btnOk, btnCancelar) = dialog::OkCancelButtons(*this, 170, 255, 64, 75);
  SetActiveControl(edtValor);
}

bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value) {
  TfrmInputQuery form(nullptr);
  form.SetCaption(caption);
  form.lblPrompt->SetCaption(prompt);
  form.edtValor->SetText(value);
  // OK on a blank text counts as a cancel.
  if (form.ShowModal() != vcl::mrOk || EmptyString(form.edtValor->Text())) return false;
  // Read before the return, since the local form and its edit end with the function; blanks around
  // the text are kept.
  value = form.edtValor->Text();
  return true;
}

}  // namespace house
