#pragma once
// A program run by a test as a process of its own: its standard output read line by line, stopped by
// its process id (never by a process group), and reaped on every way out of the test.
#include <sys/types.h>

#include <cstdio>
#include <string>
#include <vector>

namespace support {

class ChildProcess {
 public:
  // Starts `program` with `args` (without the program's own name); throws std::runtime_error when it
  // cannot be started. `errorFile`, when given, receives its standard error (appended).
  ChildProcess(const std::string& program, const std::vector<std::string>& args, const std::string& errorFile = {});
  // Kills a child still running (SIGKILL) and reaps it.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t pid() const { return pid_; }
  bool running() const { return pid_ > 0; }
  // The next line of its standard output without the line break; empty at its end.
  std::string readLine();
  // Sends `signal` and waits for the end. Both give the exit code, or 128 + the signal that ended it;
  // -1 when the child has already been reaped.
  int stop(int signal);
  int wait();

 private:
  pid_t pid_ = 0;
  std::FILE* output_ = nullptr;
};
}  // namespace support
