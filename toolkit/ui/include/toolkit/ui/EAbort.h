#pragma once
// Failures of the component model. EAbort abandons an operation without telling the operator: it has
// already been told (a validation message) or there is nothing to tell. Every other exception that
// reaches an event boundary is shown by TApplication::HandleException with its own text.

#include <stdexcept>
#include <string>

namespace vcl {

class EAbort : public std::exception {
 public:
  const char* what() const noexcept override { return "Operation aborted"; }
};

// Raises the silent abort.
[[noreturn]] void Abort();

// A request the model cannot carry out, such as focusing a control that cannot take the focus.
class EInvalidOperation : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace vcl
