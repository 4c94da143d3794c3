/*
 * Gives kMaskCPF for "F", kMaskCNPJ for "J", otherwise an empty string.
 */
#include "house/PictPess.h"

namespace house {

std::string PictPess(std::string_view kind) {
  if (kind == "F") return kMaskCPF;
  if (kind == "J") return kMaskCNPJ;
  return {};
}

}  // namespace house
