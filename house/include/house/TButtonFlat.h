#pragma once
// The house's flat tool button: a glyph, an optional caption beside it, a hint. It never takes the
// focus, so clicking it leaves the focused control (and its exit validation) alone.
#include <string>

#include "toolkit/ui/TSpeedButton.h"
#include "toolkit/ui/TWinControl.h"

namespace house {

class TButtonFlat : public vcl::TSpeedButton {
 public:
  explicit TButtonFlat(vcl::TComponent* AOwner);
};

// A named 25 x 25 flat button with its hint and glyph, placed on `parent` at left, top.
TButtonFlat* NovoBotaoFlat(vcl::TComponent* owner, vcl::TWinControl* parent, const char* name, const char* hint,
                           const vcl::TBitmap& glyph, int left, int top);

}  // namespace house
