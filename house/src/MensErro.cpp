/*
 * Shows an error dialog and, if asked, calls vcl::Abort() once it is closed.
 */
#include "house/MensErro.h"

#include "toolkit/ui/Dialogs.h"
#include "toolkit/ui/EAbort.h"

namespace house {

void MensErro(const std::string& text, bool abort) {
  vcl::MessageDlg(text, vcl::TMsgDlgType::mtError, vcl::mbOK);
  if (abort) vcl::Abort();
}

}  // namespace house
