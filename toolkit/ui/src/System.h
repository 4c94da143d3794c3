#pragma once
// Access to the window system from the toolkit's own sources.

#include "toolkit/ui/TApplication.h"
#include "toolkit/ui/TWindowSystem.h"

namespace vcl::detail {

inline TWindowSystem* System() { return Application ? Application->WindowSystem() : nullptr; }

}  // namespace vcl::detail
