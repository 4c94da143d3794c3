#pragma once
// Message boxes: a kind, a text and a set of buttons; the answer is the modal result of the button
// pressed (OK 1, Cancel 2, Yes 6, No 7). Captions and button texts are the Portuguese ones both window
// systems show.

#include <string>

#include "toolkit/ui/Types.h"

namespace vcl {

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

enum TMsgDlgBtn : unsigned {
  mbYes = 1u << 0,
  mbNo = 1u << 1,
  mbOK = 1u << 2,
  mbCancel = 1u << 3,
};
using TMsgDlgButtons = unsigned;
constexpr TMsgDlgButtons mbOKCancel = mbOK | mbCancel;
constexpr TMsgDlgButtons mbYesNo = mbYes | mbNo;
constexpr TMsgDlgButtons mbYesNoCancel = mbYes | mbNo | mbCancel;

struct TMessageBoxRequest {
  TMsgDlgType Type = TMsgDlgType::mtInformation;
  std::string Caption;  // empty: the kind's caption
  std::string Text;
  TMsgDlgButtons Buttons = mbOK;
  int HelpContext = 0;
};

// "Aviso", "Erro", "Informação", "Confirmação"; the application's title for mtCustom.
std::string DialogCaption(TMsgDlgType type);
// "Sim", "Não", "OK", "Cancelar".
std::string ButtonCaption(TMsgDlgBtn button);
TModalResult ButtonResult(TMsgDlgBtn button);
// The buttons in the order they are shown: Sim, Não, OK, Cancelar.
inline constexpr TMsgDlgBtn kButtonOrder[] = {mbYes, mbNo, mbOK, mbCancel};
// The answer given when the operator just presses Enter: Yes when offered, else OK, else the first.
TModalResult DefaultAnswer(TMsgDlgButtons buttons);

// Shows a message box through the application's window system and returns the answer.
TModalResult MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext = 0);
void ShowMessage(const std::string& text);

}  // namespace vcl
