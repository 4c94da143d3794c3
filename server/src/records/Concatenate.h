#pragma once
// Joins stores of one layout, filled side by side over consecutive row ranges, into one store with
// their rows in the order given.
#include <vector>

#include "toolkit/data/ColumnStore.h"

namespace oreserver::records {

vcl::TColumnStore concatenate(std::vector<vcl::TColumnStore>&& parts);

}  // namespace oreserver::records
