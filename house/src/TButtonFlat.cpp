#include "house/TButtonFlat.h"

namespace house {

TButtonFlat::TButtonFlat(vcl::TComponent* AOwner) : vcl::TSpeedButton(AOwner) {
  SetFlat(true);
  SetBounds(0, 0, 25, 25);
}

}  // namespace house
