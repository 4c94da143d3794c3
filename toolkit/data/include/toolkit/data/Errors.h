#pragma once
// The failures the data toolkit reports. Each message says what is wrong in words an operator or a
// support technician can act on; none is swallowed by the toolkit.

#include <stdexcept>

namespace vcl {

// A misuse of a dataset or field: unknown field, wrong state, a value that does not fit the field.
class EDatabaseError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A text that is not a valid number or date.
class EConvertError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A filter expression that cannot be read.
class EFilterError : public EDatabaseError {
 public:
  using EDatabaseError::EDatabaseError;
};

// Bytes that are not a well-formed data packet, or a packet that does not fit the dataset.
class EPacketError : public EDatabaseError {
 public:
  using EDatabaseError::EDatabaseError;
};

}  // namespace vcl
