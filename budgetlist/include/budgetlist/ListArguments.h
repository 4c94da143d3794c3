#pragma once
// The sixteen arguments of GetOrcaEvento: the branch, then the filter's values in field order, each
// selection sent as one text (empty while it is "all").
#include <array>
#include <string>
#include <variant>

#include "filter/TFiltro.h"

namespace ore02900 {

using ArgumentoLista = std::variant<std::string, TDateTime>;
using ArgumentosLista = std::array<ArgumentoLista, 16>;

ArgumentosLista ArgumentosOrcaEvento(const std::string& filial, const TFiltro& f);

}  // namespace ore02900
