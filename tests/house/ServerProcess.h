/*
 * Starts the server program with its output on a pipe, learns the port from the first line it
 * prints, and ends the process when the object goes. The constructor returns only once that line
 * has arrived, so port() is valid from then on.
 */
#pragma once
// The ore-server program run as its own process on a free loopback port, stopped by its process id.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace housetest {

class ServerProcess {
 public:
  ServerProcess(const std::string& program, const std::string& dbUrl) {
    int out[2];
    if (::pipe(out) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    // Port 0 lets the system pick a free port, which is why the printed line must be read.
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
      // A throwing constructor never reaches the destructor, so the child is ended here.
      stop();
      throw std::runtime_error(program + " did not say where it listens");
    }
    std::string text(line);
    port_ = std::stoi(text.substr(text.rfind(':') + 1));
    output_ = in;
  }
  ~ServerProcess() {
    stop();
    if (output_) std::fclose(output_);
  }
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;
  int port() const { return port_; }

 private:
  // Waiting reaps the child, and clearing the id makes a second call do nothing.
  void stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = 0;
  }
  pid_t pid_ = 0;
  int port_ = 0;
  FILE* output_ = nullptr;
};

}  // namespace housetest
