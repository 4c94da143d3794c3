#include "budgetlist/FieldSpec.h"

namespace ore02900 {

const FieldSpec* FindSpec(FieldSpecs specs, std::string_view name) {
  for (const auto& s : specs)
    if (s.Name == name) return &s;
  return nullptr;
}

}  // namespace ore02900
