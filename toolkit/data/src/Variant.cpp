/*
 * Turns a variant into text: null gives an empty string, numbers go through FloatToStr.
 */
#include "toolkit/data/Variant.h"

#include "toolkit/data/Format.h"

namespace vcl {

std::string Variant::AsText() const {
  if (IsText()) return std::get<2>(v_);
  if (IsNumber()) return FloatToStr(std::get<1>(v_));
  return {};
}

}  // namespace vcl
