/*
 * Gives a speed button a flat look and a 25 by 25 pixel size, with a factory that creates, names,
 * places and labels one in a single call.
 */
#include "house/TButtonFlat.h"

namespace house {

TButtonFlat::TButtonFlat(vcl::TComponent* AOwner) : vcl::TSpeedButton(AOwner) {
  SetFlat(true);
  SetBounds(0, 0, 25, 25);
}

TButtonFlat* NovoBotaoFlat(vcl::TComponent* owner, vcl::TWinControl* parent, const char* name, const char* hint,
                           const vcl::TBitmap& glyph, int left, int top) {
  auto* b = new TButtonFlat(owner);
  b->SetName(name);
  b->SetParent(parent);
  b->SetBounds(left, top, 25, 25);
  b->SetHint(hint);
  b->SetGlyph(glyph);
  return b;
}

}  // namespace house
