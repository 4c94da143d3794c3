// The ore-server program: serves a database on a loopback port it reports, and stops cleanly on SIGTERM.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "rpc/Client.h"
#include "server/Server.h"
#include "support/Fixture.h"
#include "support/TestDatabase.h"

extern char** environ;

namespace {

struct Program {
  pid_t pid = 0;
  FILE* out = nullptr;

  // With `descriptors`, the program runs with that many file descriptors at most (soft and hard limit).
  explicit Program(const std::vector<std::string>& args, rlim_t descriptors = 0) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<char*> argv{const_cast<char*>(ORE_SERVER_PROGRAM)};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    if (descriptors == 0) {
      if (posix_spawn(&pid, ORE_SERVER_PROGRAM, &actions, nullptr, argv.data(), environ) != 0) pid = 0;
    } else {
      pid = fork();
      if (pid == 0) {
        const rlimit limit{descriptors, descriptors};
        setrlimit(RLIMIT_NOFILE, &limit);
        dup2(fds[1], 1);
        ::close(fds[0]);
        execv(ORE_SERVER_PROGRAM, argv.data());
        _exit(127);
      }
      if (pid < 0) pid = 0;
    }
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
  bool running() { return pid != 0 && waitpid(pid, nullptr, WNOHANG) == 0; }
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

namespace {

// A TCP connection to the loopback port that sends nothing; -1 when none could be made.
int silentConnection(std::uint16_t port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

TEST(ServerProgram, TwoThousandSilentConnectionsOnAThousandDescriptorsDoNotEndIt) {
  const std::string url = support::freshDatabase("sqlite");
  support::makeFixture(url);
  Program p({"--db", url, "--listen", "127.0.0.1:0", "--login-timeout-s", "2", "--max-connections-per-address",
             "100000"},
            1024);
  ASSERT_NE(p.pid, 0);
  const std::string line = p.firstLine();
  ASSERT_EQ(line.rfind("listening on 127.0.0.1:", 0), 0u) << line;
  const auto port = static_cast<std::uint16_t>(std::stoi(line.substr(line.rfind(':') + 1)));

  // This side needs its 2,000 descriptors.
  rlimit own{};
  getrlimit(RLIMIT_NOFILE, &own);
  own.rlim_cur = own.rlim_max;
  setrlimit(RLIMIT_NOFILE, &own);
  std::vector<int> silent;
  for (int i = 0; i < 2000; ++i) {
    const int fd = silentConnection(port);
    if (fd >= 0) silent.push_back(fd);
  }
  EXPECT_GT(silent.size(), 1500u);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_TRUE(p.running());

  // A real client gets in once the silent ones are refused or timed out, while they are still open here.
  bool loggedIn = false;
  std::string last;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!loggedIn && std::chrono::steady_clock::now() < deadline) {
    try {
      rpc::Client c;
      c.connect("127.0.0.1", port, {.connectTimeout = std::chrono::seconds(5), .callTimeout = std::chrono::seconds(10)});
      c.login(oreserver::kObjectName, support::kOperator, support::kPassword);
      loggedIn = c.call("GetTpOperPed", {rpc::Value(support::kBranch)}).kind() == rpc::Value::Kind::Bytes;
    } catch (const std::exception& e) {
      last = e.what();
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
  }
  EXPECT_TRUE(loggedIn) << last;
  EXPECT_TRUE(p.running());
  for (int fd : silent) close(fd);
  EXPECT_EQ(p.stop(SIGTERM), 0);
}

}  // namespace
