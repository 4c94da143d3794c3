#pragma once
// A plain TCP connection to a server of the test on the loopback address, for what rpc::Client does not
// do (send nothing, send raw requests, go away mid-call).
#include <cstdint>

namespace support {

// A connected socket (close-on-exec) to 127.0.0.1:`port`, which the caller closes; -1 when none could be
// made, with errno telling why. `receiveBuffer`, when not 0, is the most the socket takes in before it is
// read (set before connecting, so that the window offered to the server is that small too).
int connectLoopback(std::uint16_t port, int receiveBuffer = 0);

}  // namespace support
