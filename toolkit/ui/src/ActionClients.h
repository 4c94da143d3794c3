#pragma once
// How the toolkit's controls take an action's properties.

#include "toolkit/ui/TAction.h"
#include "toolkit/ui/TControl.h"

namespace vcl {

// Caption, hint, enabled and visible, each through the control's own setter.
void FollowAsControl(TControl& control, const TAction& action);

}  // namespace vcl
