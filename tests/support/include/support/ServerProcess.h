#pragma once
// The ore-server program run as its own process on a free loopback port, stopped by its process id:
// SIGTERM on stop() and at the end, SIGKILL on kill(), for tests of a server that dies mid-call.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace support {

class ServerProcess {
 public:
  // `logFile`, when given, receives the server's standard error (its log lines).
  ServerProcess(const std::string& program, const std::string& dbUrl, const std::string& logFile = {}) {
    int out[2];
    if (::pipe(out) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    if (!logFile.empty()) {
      posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    }
    std::vector<std::string> args{program, "--db", dbUrl, "--listen", "127.0.0.1:0"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int rc = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (rc != 0) {
      ::close(out[0]);
      throw std::runtime_error("could not start " + program);
    }
    // The first line is "listening on HOST:PORT"; the rest of the output is not read.
    FILE* in = ::fdopen(out[0], "r");
    char line[256] = {};
    if (!std::fgets(line, sizeof line, in)) {
      std::fclose(in);
      stop();
      throw std::runtime_error(program + " did not say where it listens");
    }
    std::string text(line);
    port_ = static_cast<std::uint16_t>(std::stoi(text.substr(text.rfind(':') + 1)));
    output_ = in;
  }
  ~ServerProcess() {
    stop();
    if (output_) std::fclose(output_);
  }
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;
  std::uint16_t port() const { return port_; }
  pid_t pid() const { return pid_; }

  // A clean stop; gives the exit status (128 + signal when a signal ended it).
  int stop() { return end(SIGTERM); }
  // The process dies at once, in the middle of whatever it was doing.
  int kill() { return end(SIGKILL); }

 private:
  int end(int signal) {
    if (pid_ <= 0) return -1;
    ::kill(pid_, signal);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = 0;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  pid_t pid_ = 0;
  std::uint16_t port_ = 0;
  FILE* output_ = nullptr;
};

}  // namespace support
