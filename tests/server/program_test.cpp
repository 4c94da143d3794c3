// The ore-server program: serves a database on a loopback port it reports, and stops cleanly on SIGTERM.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <string>

#include "rpc/Client.h"
#include "server/Server.h"
#include "support/ChildProcess.h"
#include "support/Fixture.h"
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

}  // namespace
