#pragma once
// What a call no longer needs, freed on a thread of its own so that the reply does not wait for it: the
// sums of a large list take tens of milliseconds to give their memory back while other threads of the
// server still fault pages in. The thread frees in the order given and is joined when the program ends.
#include <memory>

namespace oreserver {

void releaseLater(std::shared_ptr<const void> object);

}  // namespace oreserver
