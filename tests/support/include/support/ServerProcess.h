#pragma once
// The ore-server program run as its own process on a free loopback port, stopped by its process id:
// SIGTERM on stop() and at the end, SIGKILL on kill(), for tests of a server that dies mid-call.
#include <csignal>
#include <cstdint>
#include <string>

#include "support/ChildProcess.h"

namespace support {

class ServerProcess {
 public:
  // `logFile`, when given, receives the server's standard error (its log lines).
  ServerProcess(const std::string& program, const std::string& dbUrl, const std::string& logFile = {});
  ~ServerProcess() { stop(); }
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  std::uint16_t port() const { return port_; }
  pid_t pid() const { return process_.pid(); }
  // A clean stop; gives the exit status (128 + signal when a signal ended it), -1 once stopped.
  int stop() { return process_.stop(SIGTERM); }
  // The process dies at once, in the middle of whatever it was doing.
  int kill() { return process_.stop(SIGKILL); }

 private:
  ChildProcess process_;
  std::uint16_t port_ = 0;
};

}  // namespace support
