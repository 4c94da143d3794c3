#pragma once
#include <string>

namespace house {

// Shows `text` in an error box. With `abort` true it then abandons the operation silently (vcl::EAbort):
// the operator has been told, nothing else is to be shown. A handler that catches the abort to put the
// focus back rethrows it.
void MensErro(const std::string& text, bool abort = true);

}  // namespace house
