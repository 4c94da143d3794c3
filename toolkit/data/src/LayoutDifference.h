#pragma once
// How one part's column definitions differ from the first part's, for the errors of joining parts.

#include <string>
#include <vector>

#include "toolkit/data/FieldTypes.h"

namespace vcl {

// Empty when `part` has exactly the columns of `first`; otherwise the first difference, in words
// ("o campo VLITEM é do tipo integer em vez de float").
std::string LayoutDifference(const std::vector<TColumnDef>& first, const std::vector<TColumnDef>& part);

// "a parte 3 de 5", counting from 1 as an operator reading the error would.
std::string PartName(std::size_t index, std::size_t count);

}  // namespace vcl
