#pragma once
// What the house's small modal dialogs (input, search, pick from a list) are built of, so that each
// looks and closes the same way.
#include <utility>

#include "toolkit/ui/TButton.h"
#include "toolkit/ui/TForm.h"

namespace house::dialog {

// The form as a dialog: its name, a fixed border, centred on the screen, its client size.
void Frame(vcl::TForm& form, const char* name, int clientWidth, int clientHeight);

// A push button of the dialog, 25 high, at (left, top).
vcl::TButton* Button(vcl::TForm& form, const char* name, const char* caption, int left, int top, int width = 80);

// The dialog's btnOk (the default button, Enter) and btnCancelar (Esc), in that order, each closing it
// with its result.
std::pair<vcl::TButton*, vcl::TButton*> OkCancelButtons(vcl::TForm& form, int okLeft, int cancelLeft, int top,
                                                        int width = 80);

}  // namespace house::dialog
