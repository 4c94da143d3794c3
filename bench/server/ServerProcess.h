#pragma once
// ore-server started as a program of its own on a free loopback port, so that the benchmark's process
// holds the client alone and its memory is the client's. The server's log goes to a pipe read on a
// thread, which keeps the duration of the last call.
#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

namespace benchserver {

class ServerProcess {
 public:
  // `program` is the ore-server executable; throws std::runtime_error when it does not start.
  ServerProcess(const std::string& program, const std::string& dbUrl);
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  std::uint16_t port() const { return port_; }
  // The server's own duration of its last call (its log line), in milliseconds.
  double lastCallMs() const { return lastMs_.load(); }

 private:
  pid_t pid_ = 0;
  int log_ = -1;
  std::uint16_t port_ = 0;
  std::atomic<double> lastMs_{0};
  std::thread reader_;
};

}  // namespace benchserver
