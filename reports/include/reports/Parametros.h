#pragma once
// What the report screen is opened with: LoadBPL's two parameters, the record set's handle and the
// message. The parameters come from another module, so their shape is checked before anything is
// shown: a wrong count or kind is a clear error for the operator, never a bad cast.
#include <stdexcept>
#include <string>

#include "house/DataSetHandles.h"
#include "house/LoadBPL.h"

namespace ore00610 {

class EParametrosRelatorio : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ParametrosRelatorio {
  house::TDataSetHandle conjunto = 0;
  std::string mensagem;
};

// Element 0: the handle (house::TDataSetHandle, or an int); element 1: the message (std::string or a
// C string). Throws EParametrosRelatorio otherwise.
ParametrosRelatorio LeParametros(const house::TBplParams& params);

}  // namespace ore00610
