#pragma once
// The widgets that stand for the model's controls, and how each one shows a change of its control.

#include <QWidget>

#include "toolkit/ui/TChange.h"
#include "toolkit/ui/TControl.h"

namespace qtview::detail {

// A new widget for the control (not a form, not a page), child of `parent`.
QWidget* CreateWidget(vcl::TControl& control, QWidget* parent);
// Brings the widget in line with what changed in the control.
void ApplyChange(vcl::TControl& control, QWidget& widget, vcl::TChange change);
// Everything the widget shows, after it was created.
void ApplyAll(vcl::TControl& control, QWidget& widget);

}  // namespace qtview::detail
