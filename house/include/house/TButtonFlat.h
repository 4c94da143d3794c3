#pragma once
// The house's flat tool button: a glyph, an optional caption beside it, a hint. It never takes the
// focus, so clicking it leaves the focused control (and its exit validation) alone.
#include <string>

#include "toolkit/ui/TSpeedButton.h"

namespace house {

class TButtonFlat : public vcl::TSpeedButton {
 public:
  explicit TButtonFlat(vcl::TComponent* AOwner);
};

}  // namespace house
