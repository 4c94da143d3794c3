/*
 * Runs the server program as a child process and follows its log. The constructor returns once the
 * child has printed its listening line, from which it takes the port; a thread then reads the
 * child's stderr and keeps the latest duration_ms value. The destructor stops the child before
 * joining that thread, which ends only when the pipe closes.
 */
#include "ServerProcess.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <vector>

extern char** environ;

namespace benchserver {

ServerProcess::ServerProcess(const std::string& program, const std::string& dbUrl) {
  int out[2], err[2];
  if (pipe(out) != 0 || pipe(err) != 0) throw std::runtime_error("pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, err[0]);
  // Port 0 lets the system pick a free one. argv points into these strings, so they must stay
  // unchanged until the spawn.
  std::vector<std::string> args{program, "--db", dbUrl, "--listen", "127.0.0.1:0"};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const int spawned = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // While the parent held a write end, its reads would not see the end of the pipe after the child
  // exits.
  close(out[1]);
  close(err[1]);
  if (spawned != 0) {
    close(out[0]);
    close(err[0]);
    throw std::runtime_error("cannot start " + program);
  }
  FILE* first = fdopen(out[0], "r");
  char line[256] = {};
  // Waits for a line or for the child to close its output, so a child that exits early ends the
  // wait.
  const bool listening = fgets(line, sizeof line, first) != nullptr;
  fclose(first);
  const std::string text = line;
  if (!listening || text.rfind("listening on ", 0) != 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    close(err[0]);
    throw std::runtime_error("ore-server did not start: " + text);
  }
  port_ = static_cast<std::uint16_t>(std::atoi(text.substr(text.rfind(':') + 1).c_str()));
  log_ = err[0];
  reader_ = std::thread([this] {
    FILE* in = fdopen(log_, "r");
    char buffer[4096];
    while (fgets(buffer, sizeof buffer, in)) {
      const std::string l = buffer;
      const auto at = l.find("duration_ms=");
      // 12 is the length of "duration_ms=", so the number is read from just behind it.
      if (at != std::string::npos) lastMs_ = std::atof(l.c_str() + at + 12);
    }
    fclose(in);
  });
}

ServerProcess::~ServerProcess() {
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
  // The server's end closes the pipe, which ends the reader.
  if (reader_.joinable()) reader_.join();
}

}  // namespace benchserver
