#pragma once
// The house library's loading of server replies into records, under the names the module's code calls
// it by.
#include "house/ServerPackets.h"

namespace ore02900 {

using house::CarregaPacote;
using house::CarregaPacotes;
using house::PacotesDe;

}  // namespace ore02900
