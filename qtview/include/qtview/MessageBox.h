#pragma once
// Message boxes with the Portuguese captions and buttons of the component model ("Sim", "Não", "OK",
// "Cancelar"); Enter gives the default answer and Escape the cancelling one.

#include <QWidget>

#include "toolkit/ui/Dialogs.h"

namespace qtview {

// Runs the box modally over `parent` (nullptr: the active window) and returns the modal result of the
// button pressed; closing the box counts as Cancel, or No, or OK, whichever is offered first.
vcl::TModalResult RunMessageBox(const vcl::TMessageBoxRequest& request, QWidget* parent);

// The result closing a box without choosing a button gives.
vcl::TModalResult EscapeAnswer(vcl::TMsgDlgButtons buttons);

}  // namespace qtview
