/*
 * Starts a program with posix_spawn, its standard output on a pipe that readLine() reads and, if
 * asked, its standard error appended to a file. pid_ is the state the methods share: the
 * constructor sets it, and wait(), directly or through stop(), reaps the child and clears it, so a
 * later stop() or wait() gives -1.
 */
#include "support/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

extern char** environ;

namespace support {

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& args,
                           const std::string& errorFile) {
  int out[2];
  if (::pipe(out) != 0) throw std::runtime_error("pipe: " + std::to_string(errno));
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  if (!errorFile.empty())
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  std::vector<std::string> all{program};
  all.insert(all.end(), args.begin(), args.end());
  // argv points into the strings of `all`, which must not change or go away before posix_spawn
  // returns.
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  if (rc != 0 || pid <= 0) {
    ::close(out[0]);
    throw std::runtime_error("could not start " + program);
  }
  pid_ = pid;
  output_ = ::fdopen(out[0], "r");
}

ChildProcess::~ChildProcess() {
  if (running()) stop(SIGKILL);
  if (output_) std::fclose(output_);
}

std::string ChildProcess::readLine() {
  std::string line;
  for (int c; output_ && (c = std::fgetc(output_)) != EOF && c != '\n';) line.push_back(static_cast<char>(c));
  return line;
}

int ChildProcess::stop(int signal) {
  // pid 0 or -1 would signal the test's own process group: only a child of ours is ever signalled.
  if (!running()) return -1;
  ::kill(pid_, signal);
  return wait();
}

int ChildProcess::wait() {
  if (!running()) return -1;
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  // Once the child is reaped the system may reuse its number, so it is forgotten here.
  pid_ = 0;
  // An exit status of 3 gives 3; a child ended by SIGKILL (9) gives 128 + 9 = 137.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
}  // namespace support
