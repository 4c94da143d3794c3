#pragma once
// How a remote call fails, seen from the caller.
#include <stdexcept>
#include <string>

namespace rpc {

// The server ran the call and reported a failure; what() is the server's text exactly, so texts such as
// "N_PARAM_PED|0001" reach the screen unchanged.
class RemoteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The call did not complete: no connection, the connection broke, a time-out, a malformed or oversized
// message. The connection is closed afterwards.
class TransportError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A message that is not well-formed MessagePack-RPC, or larger than the limit.
class ProtocolError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace rpc
