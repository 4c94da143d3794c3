// Sixteen sessions, each its own operator on its own connection, execute overlapping sets of the same
// budgets at the same moment, half by production and half by materials; on PostgreSQL through two
// ore-server processes over one database. Whatever order the database lets them in, every budget ends
// with at most one order per way, written by a session that was told it succeeded, and every other
// session gets an answer that says why, neither a crash nor a wait without end.
#include <gtest/gtest.h>

#include <latch>
#include <map>
#include <memory>
#include <thread>

#include "ExecHarness.h"
#include "ServedFixture.h"
#include "admin/Operators.h"
#include "db/Connection.h"
#include "server/Passwords.h"
#include "server/Server.h"
#include "support/ScaleData.h"
#include "support/ServerProcess.h"
#include "support/TestDatabase.h"

namespace servertest {
namespace {

constexpr int kSessions = 16;
constexpr int kBudgets = 32;
constexpr int kPerSession = 8;
constexpr const char* kSessionPassword = "senha-concorrente";

std::string budgetNumber(int i) {
  char text[16];
  std::snprintf(text, sizeof text, "%010d", 1000 + i);
  return text;
}

std::string operatorOf(int session) {
  char text[16];
  std::snprintf(text, sizeof text, "CONC%02d", session + 1);
  return text;
}

// The first half executes by production, the second by materials; each session's eight budgets
// overlap the next session's by four, so every budget is asked for twice each way.
std::string wayOf(int session) { return session < kSessions / 2 ? "P" : "M"; }
std::vector<int> budgetsOf(int session) {
  std::vector<int> out;
  const int start = (session % (kSessions / 2)) * (kPerSession / 2);
  for (int k = 0; k < kPerSession; ++k) out.push_back((start + k) % kBudgets);
  return out;
}

struct Outcome {
  bool replied = false;        // the call answered with its result array
  bool executed = false;       // ... with no blocking record set
  std::size_t blockingRows = 0;
  std::string remoteError;     // the server refused the call with this text
  std::string brokenCall;      // the call did not complete (crash, time-out)
};

// The blocking record sets of the result array: errors, products without department, production
// orders and shipped orders in the way, products without price, branches without expedition costs.
constexpr std::size_t kBlocking[] = {0, 1, 2, 3, 5, 6};

class ExecutionConcurrency : public ::testing::TestWithParam<std::string> {};

// Disabled while FecharOrca answers that the execution is not built yet; enabled once it executes.
TEST_P(ExecutionConcurrency, DISABLED_OverlappingExecutionsAtOnceWriteOneOrderPerBudgetAndWay) {
  ORE_FRESH_DATABASE_OR_SKIP(url, GetParam());
  support::buildScaleData(url, {kBudgets, 20});
  {
    auto db = db::open(url);
    const std::string hash = oreserver::hashPassword(kSessionPassword);
    for (int s = 0; s < kSessions; ++s) {
      oreadmin::addOperatorWithHash(db, operatorOf(s), "Operador concorrente " + std::to_string(s + 1), hash);
      oreadmin::grantBranches(db, operatorOf(s), {std::string(support::kBranch)});
    }
  }
  std::vector<std::unique_ptr<support::ServerProcess>> servers;
  servers.push_back(std::make_unique<support::ServerProcess>(ORE_SERVER_PROGRAM, url));
  if (GetParam() == "postgresql") servers.push_back(std::make_unique<support::ServerProcess>(ORE_SERVER_PROGRAM, url));

  std::vector<Outcome> outcomes(kSessions);
  std::latch ready(kSessions);
  std::vector<std::thread> sessions;
  for (int s = 0; s < kSessions; ++s) {
    sessions.emplace_back([&, s] {
      Outcome& o = outcomes[static_cast<std::size_t>(s)];
      bool arrived = false;
      try {
        rpc::Client client;
        rpc::ClientOptions options;
        options.callTimeout = std::chrono::seconds(120);
        client.connect("127.0.0.1", servers[static_cast<std::size_t>(s) % servers.size()]->port(), options);
        client.login(oreserver::kObjectName, operatorOf(s), kSessionPassword);
        std::set<std::string> marked;
        for (int b : budgetsOf(s)) marked.insert(budgetNumber(b) + "/00");
        auto args = executionArguments(markedHeaders(client, support::kBranch, marked), wayOf(s), operatorOf(s));
        arrived = true;
        ready.arrive_and_wait();
        const rpc::Value reply = client.call("FecharOrca", std::move(args));
        o.replied = true;
        for (std::size_t element : kBlocking) o.blockingRows += decode(reply.asArray().at(element)).Rows.RowCount();
        o.executed = o.blockingRows == 0 && reply.asArray().at(8).asBool();
      } catch (const rpc::RemoteError& e) {
        if (!arrived) o.brokenCall = std::string("before the execution: ") + e.what();
        o.remoteError = e.what();
        if (o.remoteError.empty()) o.remoteError = "(empty)";
      } catch (const std::exception& e) {
        o.brokenCall = e.what();
      }
      if (!arrived) ready.count_down();  // a session that failed before the start does not hold the others
    });
  }
  for (auto& t : sessions) t.join();

  std::map<std::string, int> winners;  // way -> sessions that executed
  for (int s = 0; s < kSessions; ++s) {
    const Outcome& o = outcomes[static_cast<std::size_t>(s)];
    SCOPED_TRACE("session " + operatorOf(s) + " way " + wayOf(s));
    EXPECT_TRUE(o.brokenCall.empty()) << o.brokenCall;
    if (!o.remoteError.empty()) {
      EXPECT_FALSE(looksLikeADatabaseMessage(o.remoteError)) << o.remoteError;
    }
    if (o.replied && !o.executed) {
      EXPECT_GT(o.blockingRows, 0u) << "a loser is told why";
    }
    if (o.executed) ++winners[wayOf(s)];
  }
  EXPECT_GT(winners["P"], 0);
  EXPECT_GT(winners["M"], 0);

  auto db = db::open(url);
  for (int b = 0; b < kBudgets; ++b) {
    const std::string number = budgetNumber(b);
    bool done[2] = {false, false};
    for (int w = 0; w < 2; ++w) {
      const std::string way = w == 0 ? "P" : "M";
      SCOPED_TRACE("budget " + number + " way " + way);
      const WayState state = wayState(db, support::kBranch, number, "00", way);
      EXPECT_LE(state.orders, 1);
      EXPECT_EQ(state.orders, state.logRows) << "an order and its log row go together";
      done[w] = state.logRows == 1;
      if (!done[w]) continue;
      EXPECT_FALSE(state.loggedOrder.empty());
      // The session that wrote it asked for it, this way, and was told it succeeded.
      int writer = -1;
      for (int s = 0; s < kSessions; ++s) {
        if (operatorOf(s) == state.loggedOperator) writer = s;
      }
      ASSERT_GE(writer, 0) << state.loggedOperator;
      EXPECT_EQ(wayOf(writer), way);
      const auto asked = budgetsOf(writer);
      EXPECT_NE(std::find(asked.begin(), asked.end(), b), asked.end());
      EXPECT_TRUE(outcomes[static_cast<std::size_t>(writer)].executed);
    }
    const std::string status = wayState(db, support::kBranch, number, "00", "P").status;
    EXPECT_EQ(status, done[0] && done[1] ? "6" : done[0] ? "4" : done[1] ? "5" : "3") << number;
  }
  // A session told it succeeded executed every budget it asked for.
  for (int s = 0; s < kSessions; ++s) {
    if (!outcomes[static_cast<std::size_t>(s)].executed) continue;
    for (int b : budgetsOf(s)) {
      EXPECT_EQ(wayState(db, support::kBranch, budgetNumber(b), "00", wayOf(s)).loggedOperator, operatorOf(s))
          << operatorOf(s) << " budget " << budgetNumber(b);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, ExecutionConcurrency, ::testing::ValuesIn(support::backends()),
                         support::backendName);

}  // namespace
}  // namespace servertest
