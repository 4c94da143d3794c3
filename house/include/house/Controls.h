#pragma once
// Helpers on controls and grids.
#include <string_view>

namespace vcl {
class TControl;
class TDBGrid;
}  // namespace vcl

namespace house {

// The index of the grid's column that shows `field` (any case), or -1.
int IndiceCol(const vcl::TDBGrid* grid, std::string_view field);

// Enables or disables the control and every control inside it, each one itself, so that each child's
// own Enabled reads the same as the container's.
void SetChildEnabled(vcl::TControl* control, bool enabled);

}  // namespace house
