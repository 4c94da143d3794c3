#pragma once
// Small modal questions of the house library.
#include <string>
#include <vector>

#include "house/TButtonFlat.h"
#include "toolkit/ui/TCustomEdit.h"
#include "toolkit/ui/TForm.h"
#include "toolkit/ui/TLabel.h"

namespace vcl {
class TButton;
}

namespace house {

// A dialog with a prompt, an edit and OK / Cancelar. Tests script it by its class.
class TfrmInputQuery : public vcl::TForm {
 public:
  explicit TfrmInputQuery(vcl::TComponent* AOwner);
  vcl::TLabel* lblPrompt;
  vcl::TEdit* edtValor;
  vcl::TButton* btnOk;
  vcl::TButton* btnCancelar;
};

// Asks for a text; true with `value` set when the operator confirmed a text that is not blank.
bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value);

}  // namespace house
