// The ore-server program: serves a database on a loopback port it reports, and stops cleanly on SIGTERM.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "rpc/Client.h"
#include "server/Server.h"
#include "support/ChildProcess.h"
#include "support/Fixture.h"
#include "support/Loopback.h"
#include "support/TestDatabase.h"

namespace {

TEST(ServerProgram, ServesUntilSigtermAndExitsCleanly) {
  const std::string url = support::freshDatabase("sqlite");
  support::makeFixture(url);
  support::ChildProcess p(ORE_SERVER_PROGRAM, {"--db", url, "--listen", "127.0.0.1:0"});
  const std::string line = p.readLine();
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
    support::ChildProcess p(ORE_SERVER_PROGRAM, c.args);
    EXPECT_EQ(p.wait(), c.exitCode) << c.name;
  }
}

// Once a child is reaped, stopping it again must signal nobody: a pid of 0 would reach the test's own
// process group.
TEST(ServerProgram, AChildIsSignalledOnlyWhileItRuns) {
  support::ChildProcess p(ORE_SERVER_PROGRAM, {"--listen", "127.0.0.1:0"});
  EXPECT_EQ(p.wait(), 2);  // no database given
  EXPECT_FALSE(p.running());
  EXPECT_EQ(p.stop(SIGTERM), -1);
  EXPECT_EQ(p.wait(), -1);
  EXPECT_THROW(support::ChildProcess("/nonexistent/ore-server", {}), std::runtime_error);
}

// Whether the process still runs (not ended, not a zombie waiting to be reaped).
bool alive(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string id, name, state;
  return static_cast<bool>(stat >> id >> name >> state) && state != "Z";
}

TEST(ServerProgram, TwoThousandSilentConnectionsOnAThousandDescriptorsDoNotEndIt) {
  const std::string url = support::freshDatabase("sqlite");
  support::makeFixture(url);
  // prlimit runs the program in its own place with 1,024 descriptors at most, which it cannot raise.
  support::ChildProcess p("/usr/bin/prlimit",
                          {"--nofile=1024:1024", ORE_SERVER_PROGRAM, "--db", url, "--listen", "127.0.0.1:0",
                           "--login-timeout-s", "2", "--max-connections-per-address", "100000"});
  const std::string line = p.readLine();
  ASSERT_EQ(line.rfind("listening on 127.0.0.1:", 0), 0u) << line;
  const auto port = static_cast<std::uint16_t>(std::stoi(line.substr(line.rfind(':') + 1)));

  // This side needs its 2,000 descriptors.
  rlimit own{};
  getrlimit(RLIMIT_NOFILE, &own);
  own.rlim_cur = own.rlim_max;
  setrlimit(RLIMIT_NOFILE, &own);
  std::vector<int> silent;
  for (int i = 0; i < 2000; ++i) {
    const int fd = support::connectLoopback(port);
    if (fd >= 0) silent.push_back(fd);
  }
  EXPECT_GT(silent.size(), 1500u);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_TRUE(alive(p.pid()));

  // A real client gets in once the silent ones are refused or timed out, while they are still open here.
  bool loggedIn = false;
  std::string last;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!loggedIn && std::chrono::steady_clock::now() < deadline) {
    try {
      rpc::Client c;
      c.connect("127.0.0.1", port,
                {.connectTimeout = std::chrono::seconds(5), .callTimeout = std::chrono::seconds(10)});
      c.login(oreserver::kObjectName, support::kOperator, support::kPassword);
      loggedIn = c.call("GetTpOperPed", {rpc::Value(support::kBranch)}).kind() == rpc::Value::Kind::Bytes;
    } catch (const std::exception& e) {
      last = e.what();
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
  }
  EXPECT_TRUE(loggedIn) << last;
  EXPECT_TRUE(alive(p.pid()));
  for (int fd : silent) close(fd);
  EXPECT_EQ(p.stop(SIGTERM), 0);
}

}  // namespace
