#include "toolkit/ui/EAbort.h"

namespace vcl {

void Abort() { throw EAbort(); }

}  // namespace vcl
