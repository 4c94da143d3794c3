/*
 * Finds grid columns by field name and switches whole control trees on or off. Both accept a null
 * pointer: the search gives -1, the switch does nothing.
 */
#include "house/Controls.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "toolkit/ui/TDBGrid.h"
#include "toolkit/ui/TWinControl.h"

namespace house {
namespace {
bool sameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::toupper(x) == std::toupper(y);
         });
}
}  // namespace

int IndiceCol(const vcl::TDBGrid* grid, std::string_view field) {
  if (!grid) return -1;
  for (int i = 0; i < grid->ColumnCount(); ++i)
    if (sameName(grid->Column(i).FieldName, field)) return i;
  return -1;
}

void SetChildEnabled(vcl::TControl* control, bool enabled) {
  if (!control) return;
  control->SetEnabled(enabled);
  // The same state goes down to every descendant, so enabling a panel also enables children that
  // had been disabled one by one.
  if (auto* container = dynamic_cast<vcl::TWinControl*>(control))
    for (int i = 0; i < container->ControlCount(); ++i) SetChildEnabled(container->Controls(i), enabled);
}

}  // namespace house
