// The server killed (SIGKILL) in the middle of a large execution, at twenty moments spread over how
// long the execution takes, then started again on the same database: every budget is either executed
// whole (its order, the order's items, production orders, status and log row) or untouched, and a
// SQLite file passes SQLite's integrity check.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "ExecHarness.h"
#include "ServedFixture.h"
#include "db/Connection.h"
#include "server/Server.h"
#include "support/PgCluster.h"
#include "support/ScaleData.h"
#include "support/ServerProcess.h"
#include "support/TestDatabase.h"

namespace fs = std::filesystem;

namespace servertest {
namespace {

constexpr int kItems = 20;
constexpr int kKills = 20;

std::string budgetNumber(int i) {
  char text[16];
  std::snprintf(text, sizeof text, "%010d", 1000 + i);
  return text;
}

bool isSqlite(const std::string& url) { return url.starts_with("sqlite:"); }
std::string pathOf(const std::string& url) { return url.substr(std::string("sqlite:").size()); }

rpc::Client loggedIn(const support::ServerProcess& server) {
  rpc::Client client;
  rpc::ClientOptions options;
  options.callTimeout = std::chrono::seconds(120);
  client.connect("127.0.0.1", server.port(), options);
  client.login(oreserver::kObjectName, support::kOperator, support::kPassword);
  return client;
}

// A copy of the untouched database: of SQLite's file, whose write-ahead log is empty once the building
// connection has closed, or a PostgreSQL database made from it as a template.
std::string copyOf(const std::string& pristine, int attempt) {
  if (!isSqlite(pristine)) return support::PgCluster::shared().createDatabase(support::PgCluster::databaseOf(pristine));
  const std::string path = pathOf(pristine) + ".attempt" + std::to_string(attempt);
  fs::copy_file(pathOf(pristine), path, fs::copy_options::overwrite_existing);
  return "sqlite:" + path;
}

std::string logFile(int attempt) {
  return (fs::temp_directory_path() /
          ("ore-crash-" + std::to_string(getpid()) + "-" + std::to_string(attempt) + ".log"))
      .string();
}

enum class Found { Untouched, Executed, Partial };

// Every budget's production execution, whole or not at all; Partial names the first that is neither.
Found inspect(const std::string& url, int budgets, std::string& partial) {
  auto db = db::open(url);
  if (isSqlite(url)) {
    auto check = db.prepare("PRAGMA integrity_check");
    EXPECT_TRUE(check.next());
    EXPECT_EQ(std::string(check.getText(0)), "ok");
  }
  int executed = 0;
  for (int b = 0; b < budgets; ++b) {
    const WayState s = wayState(db, support::kBranch, budgetNumber(b), "00", "P");
    const bool untouched = s.status == "3" && s.orders == 0 && s.orderItems == 0 && s.productionOrders == 0 &&
                           s.withdrawals == 0 && s.logRows == 0;
    // Four of every five items are made in the kitchen or the bakery (10005 only comes from stock).
    const bool whole = s.status == "4" && s.orders == 1 && s.orderItems == kItems * 4 / 5 && s.productionOrders > 0 &&
                       s.logRows == 1 && !s.loggedOrder.empty();
    if (whole) ++executed;
    if (!untouched && !whole) {
      partial = budgetNumber(b) + ": status " + s.status + ", " + std::to_string(s.orders) + " orders, " +
                std::to_string(s.orderItems) + " items, " + std::to_string(s.productionOrders) +
                " production orders, " + std::to_string(s.logRows) + " log rows";
      return Found::Partial;
    }
  }
  if (executed != 0 && executed != budgets) {
    partial = std::to_string(executed) + " of " + std::to_string(budgets) + " budgets executed by one call";
    return Found::Partial;
  }
  return executed == 0 ? Found::Untouched : Found::Executed;
}

class ExecutionCrash : public ::testing::TestWithParam<std::string> {};

TEST_P(ExecutionCrash, AServerKilledMidExecutionLeavesEveryBudgetWholeOrUntouched) {
  ORE_FRESH_DATABASE_OR_SKIP(pristine, GetParam());
  // PostgreSQL executes more slowly here; fewer budgets keep its twenty runs as short.
  const int budgets = isSqlite(pristine) ? 400 : 100;
  support::buildScaleData(pristine, {budgets, kItems});
  std::set<std::string> all;
  for (int b = 0; b < budgets; ++b) all.insert(budgetNumber(b) + "/00");

  // How long the whole execution takes here, on a copy, from the call to its reply.
  rpc::Value headers;
  std::chrono::duration<double> full{};
  {
    const std::string url = copyOf(pristine, 0);
    support::ServerProcess server(ORE_SERVER_PROGRAM, url);
    rpc::Client client = loggedIn(server);
    headers = markedHeaders(client, support::kBranch, all);
    const auto started = std::chrono::steady_clock::now();
    client.call("FecharOrca", executionArguments(headers, "P"));
    full = std::chrono::steady_clock::now() - started;
    server.stop();
    std::string partial;
    ASSERT_EQ(inspect(url, budgets, partial), Found::Executed) << partial;
  }

  int untouched = 0;
  for (int k = 0; k < kKills; ++k) {
    const auto delay = full * ((k + 0.5) / kKills);
    SCOPED_TRACE("kill " + std::to_string(k + 1) + " after " +
                 std::to_string(std::chrono::duration<double, std::milli>(delay).count()) + " ms");
    const std::string url = copyOf(pristine, k + 1);
    {
      support::ServerProcess server(ORE_SERVER_PROGRAM, url, logFile(k + 1));
      rpc::Client client = loggedIn(server);
      std::thread call([&] {
        try {
          client.call("FecharOrca", executionArguments(headers, "P"));
        } catch (const rpc::TransportError&) {
          // the server died under the call
        }
      });
      std::this_thread::sleep_for(delay);
      EXPECT_EQ(server.kill(), 128 + SIGKILL);
      call.join();
    }
    {
      // Started again on the same file, the server serves it.
      support::ServerProcess again(ORE_SERVER_PROGRAM, url, logFile(k + 1));
      rpc::Client client = loggedIn(again);
      EXPECT_EQ(client.call("GetTpOperPed", {rpc::Value(support::kBranch)}).kind(), rpc::Value::Kind::Bytes);
      client.close();
      EXPECT_EQ(again.stop(), 0);
    }
    std::string partial;
    const Found found = inspect(url, budgets, partial);
    EXPECT_NE(found, Found::Partial) << partial;
    if (found == Found::Untouched) ++untouched;
    fs::remove(logFile(k + 1));
    if (isSqlite(url)) {
      for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(pathOf(url) + suffix);
    }
  }
  // Most kills fall before the commit; if none did, the moments missed the execution altogether.
  EXPECT_GT(untouched, 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, ExecutionCrash, ::testing::ValuesIn(support::backends()), support::backendName);

}  // namespace
}  // namespace servertest
