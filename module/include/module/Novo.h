#pragma once
// The house library's component builders, under the names the module's code calls them by.
#include "house/Novo.h"

namespace ore02900 {

using house::ItemMenu;
using house::NovaFonte;
using house::Novo;
using house::Rotulo;

}  // namespace ore02900
