// The ore-server program: serves a database on a loopback port it reports, and stops cleanly on SIGTERM.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "rpc/Client.h"
#include "server/Server.h"
#include "support/Fixture.h"
#include "support/TestDatabase.h"

extern char** environ;

namespace {

struct Program {
  pid_t pid = 0;
  FILE* out = nullptr;

  explicit Program(const std::vector<std::string>& args) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<char*> argv{const_cast<char*>(ORE_SERVER_PROGRAM)};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    if (posix_spawn(&pid, ORE_SERVER_PROGRAM, &actions, nullptr, argv.data(), environ) != 0) pid = 0;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    out = fdopen(fds[0], "r");
  }
  std::string firstLine() {
    char buf[256] = {};
    return fgets(buf, sizeof buf, out) ? std::string(buf) : std::string();
  }
  int stop(int signal) {
    kill(pid, signal);
    return wait();
  }
  int wait() {
    int status = 0;
    waitpid(pid, &status, 0);
    pid = 0;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  ~Program() {
    if (pid) stop(SIGKILL);
    if (out) fclose(out);
  }
};

TEST(ServerProgram, ServesUntilSigtermAndExitsCleanly) {
  const std::string url = support::freshDatabase("sqlite");
  support::makeFixture(url);
  Program p({"--db", url, "--listen", "127.0.0.1:0"});
  ASSERT_NE(p.pid, 0);
  const std::string line = p.firstLine();
  ASSERT_EQ(line.rfind("listening on 127.0.0.1:", 0), 0u) << line;
  const auto port = static_cast<std::uint16_t>(std::stoi(line.substr(line.rfind(':') + 1)));
  rpc::Client c;
  c.connect("127.0.0.1", port);
  c.login(oreserver::kObjectName, support::kOperator, support::kPassword);
  EXPECT_EQ(c.call("GetTpOperPed", {rpc::Value(support::kBranch)}).kind(), rpc::Value::Kind::Bytes);
  EXPECT_EQ(p.stop(SIGTERM), 0);
  EXPECT_THROW(c.call("GetTpOperPed", {rpc::Value(support::kBranch)}), rpc::TransportError);
}

struct BadStart {
  const char* name;
  std::vector<std::string> args;
  int exitCode;
};

TEST(ServerProgram, RefusesToStartOnBadSettings) {
  const std::string empty = support::freshDatabase("sqlite");
  const std::vector<BadStart> cases{
      {"database_without_schema", {"--db", empty, "--listen", "127.0.0.1:0"}, 1},
      {"no_database", {"--listen", "127.0.0.1:0"}, 2},
      {"bad_port", {"--db", empty, "--listen", "127.0.0.1:99999"}, 2},
      {"unknown_option", {"--db", empty, "--password", "x"}, 2},
      {"certificate_without_key", {"--db", empty, "--tls-cert", "/tmp/x.pem"}, 2},
      {"write_timeout_zero", {"--db", empty, "--write-timeout-s", "0"}, 2},
      {"write_timeout_not_a_number", {"--db", empty, "--write-timeout-s", "5m"}, 2},
  };
  for (const auto& c : cases) {
    Program p(c.args);
    ASSERT_NE(p.pid, 0);
    EXPECT_EQ(p.wait(), c.exitCode) << c.name;
  }
}

}  // namespace
