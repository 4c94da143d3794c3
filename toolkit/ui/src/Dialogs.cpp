/*
 * Message boxes in terms of the application: the functions here translate button and dialog types
 * into captions and modal results, and MessageDlg packs a request that Application hands on.
 * ShowMessage is the one-button form of it.
 */
#include "toolkit/ui/Dialogs.h"

#include "toolkit/ui/EAbort.h"
#include "toolkit/ui/TApplication.h"

namespace vcl {

std::string DialogCaption(TMsgDlgType type) {
  switch (type) {
    case TMsgDlgType::mtWarning:
      return "Aviso";
    case TMsgDlgType::mtError:
      return "Erro";
    case TMsgDlgType::mtInformation:
      return "Informação";
    case TMsgDlgType::mtConfirmation:
      return "Confirmação";
    case TMsgDlgType::mtCustom:
      break;
  }
  // Custom dialogs carry the application's title, or no caption while there is no application.
  return Application ? Application->Title : std::string();
}

std::string ButtonCaption(TMsgDlgBtn button) {
  switch (button) {
    case mbYes:
      return "Sim";
    case mbNo:
      return "Não";
    case mbOK:
      return "OK";
    case mbCancel:
      return "Cancelar";
  }
  return {};
}

// Expects a single button: a combined mask matches no case and gives mrNone.
TModalResult ButtonResult(TMsgDlgBtn button) {
  switch (button) {
    case mbYes:
      return mrYes;
    case mbNo:
      return mrNo;
    case mbOK:
      return mrOk;
    case mbCancel:
      return mrCancel;
  }
  return mrNone;
}

// Yes wins over OK, and both win over the rest, which are tried in kButtonOrder. An empty set
// answers mrOk, in line with MessageDlg, which shows an OK button for it.
TModalResult DefaultAnswer(TMsgDlgButtons buttons) {
  if (buttons & mbYes) return mrYes;
  if (buttons & mbOK) return mrOk;
  for (TMsgDlgBtn b : kButtonOrder)
    if (buttons & b) return ButtonResult(b);
  return mrOk;
}

TModalResult MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext) {
  // The text goes into the exception so that the message is not lost.
  if (!Application) throw EInvalidOperation("No application to show the message: " + text);
  return Application->MessageBox(TMessageBoxRequest{type, {}, text, buttons == 0 ? mbOK : buttons, helpContext});
}

void ShowMessage(const std::string& text) { MessageDlg(text, TMsgDlgType::mtCustom, mbOK); }

}  // namespace vcl
