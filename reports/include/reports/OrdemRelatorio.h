#pragma once
// How the report sorts a column: numbers and dates by value, texts by what the operator reads, without
// regard to case or accents ("água" beside "Agua", before "banana"); empty values first. Ties keep the
// record set's order, in either direction.
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/data/TDataSet.h"

namespace ore00610 {

// The text as it compares: its case folded as every comparison of the system folds it, the accents of
// Portuguese letters taken off.
std::string ChaveTexto(std::string_view texto);

// The rows of the record set's view (numbered from 0) in the order of the field; the record set is
// read through peeks and left as it was.
std::vector<int> OrdemPor(const vcl::TDataSet& origem, const vcl::TField& campo, bool descendente);

}  // namespace ore00610
