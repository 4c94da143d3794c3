/*
 * Sets up a dialog's frame and its buttons. The form is both owner and parent of each button, so
 * it shows them and frees them; callers keep the returned pointers only as long as the form lives.
 */
#include "DialogParts.h"

namespace house::dialog {

void Frame(vcl::TForm& form, const char* name, int clientWidth, int clientHeight) {
  form.SetName(name);
  form.SetBorderStyle(vcl::TBorderStyle::bsDialog);
  form.Position = vcl::TPosition::poScreenCenter;
  form.SetClientWidth(clientWidth);
  form.SetClientHeight(clientHeight);
}

vcl::TButton* Button(vcl::TForm& form, const char* name, const char* caption, int left, int top, int width) {
  auto* b = new vcl::TButton(&form);
  b->SetName(name);
  b->SetParent(&form);
  b->SetCaption(caption);
  b->SetBounds(left, top, width, 25);
  return b;
}

std::pair<vcl::TButton*, vcl::TButton*> OkCancelButtons(vcl::TForm& form, int okLeft, int cancelLeft, int top,
                                                        int width) {
  vcl::TButton* ok = Button(form, "btnOk", "OK", okLeft, top, width);
  // A non-zero ModalResult makes the click end ShowModal with that value, so neither button needs
  // a click handler.
  ok->ModalResult = vcl::mrOk;
  ok->SetDefault(true);
  vcl::TButton* cancel = Button(form, "btnCancelar", "Cancelar", cancelLeft, top, width);
  cancel->ModalResult = vcl::mrCancel;
  cancel->Cancel = true;
  return {ok, cancel};
}

}  // namespace house::dialog
