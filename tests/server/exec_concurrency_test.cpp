// Sixteen sessions, each its own operator on its own connection, execute overlapping sets of the same
// budgets at the same moment, by production, by materials and by requisitions; on PostgreSQL through two
// ore-server processes over one database. Whatever order the database lets them in, every budget ends
// with at most one order per way (or one set of requisitions), written by a session that was told so,
// and every other session gets an answer that says why, neither a crash nor a wait without end.
#include <gtest/gtest.h>

#include <latch>
#include <map>
#include <set>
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

// Six sessions execute by production, five by materials, five by requisitions; within a way each
// session's eight budgets overlap the next session's by four, so most budgets are asked for twice.
constexpr int kFirstOf[] = {0, 6, 11, kSessions};
constexpr const char* kWays[] = {"P", "M", "R"};
int wayIndexOf(int session) { return session < kFirstOf[1] ? 0 : session < kFirstOf[2] ? 1 : 2; }
std::string wayOf(int session) { return kWays[wayIndexOf(session)]; }
std::vector<int> budgetsOf(int session) {
  std::vector<int> out;
  const int start = (session - kFirstOf[wayIndexOf(session)]) * (kPerSession / 2);
  for (int k = 0; k < kPerSession; ++k) out.push_back((start + k) % kBudgets);
  return out;
}

struct Outcome {
  bool replied = false;   // the call answered with its result array
  bool executed = false;  // ... with no blocking record set
  std::size_t blockingRows = 0;
  std::set<std::string> skipped;  // requisitions: the budgets it left as they were
  std::string remoteError;        // the server refused the call with this text
  std::string brokenCall;         // the call did not complete (crash, time-out)
};

// The blocking record sets of the result array: errors, products without department, production
// orders and shipped orders in the way, products without price, branches without expedition costs.
constexpr std::size_t kBlocking[] = {0, 1, 2, 3, 5, 6};

class ExecutionConcurrency : public ::testing::TestWithParam<std::string> {};

TEST_P(ExecutionConcurrency, OverlappingExecutionsAtOnceWriteOneOrderPerBudgetAndWay) {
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
        rpc::Value headers = markedHeaders(client, support::kBranch, marked);
        const bool requisitions = wayOf(s) == "R";
        auto args = requisitions ? std::vector<rpc::Value>{std::move(headers), rpc::Value(support::kBranch),
                                                           rpc::Value(operatorOf(s))}
                                 : executionArguments(std::move(headers), wayOf(s), operatorOf(s));
        arrived = true;
        ready.arrive_and_wait();
        const rpc::Value reply = client.call(requisitions ? "GeraReqOrcaEve" : "FecharOrca", std::move(args));
        o.replied = true;
        if (requisitions) {
          // Products without department block; budgets requisitioned already are skipped.
          o.blockingRows = decode(reply.asArray().at(1)).Rows.RowCount();
          for (const std::string& number : column(decode(reply.asArray().at(0)), "NRORCAEVENTO"))
            o.skipped.insert(number);
          o.executed = o.blockingRows == 0;
        } else {
          for (std::size_t element : kBlocking) o.blockingRows += decode(reply.asArray().at(element)).Rows.RowCount();
          o.executed = o.blockingRows == 0 && reply.asArray().at(8).asBool();
        }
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
    if (o.executed && o.skipped.size() < budgetsOf(s).size()) ++winners[wayOf(s)];
  }
  for (const char* way : kWays) EXPECT_GT(winners[way], 0) << way;

  auto db = db::open(url);
  for (int b = 0; b < kBudgets; ++b) {
    const std::string number = budgetNumber(b);
    bool done[3] = {false, false, false};
    for (int w = 0; w < 3; ++w) {
      const std::string way = kWays[w];
      SCOPED_TRACE("budget " + number + " way " + way);
      const WayState state = wayState(db, support::kBranch, number, "00", way);
      EXPECT_LE(state.logRows, 1);
      if (way == "R") {
        // One requisition for each production department (the kitchen and the bakery), or none.
        EXPECT_EQ(state.requisitions, state.logRows * 2);
      } else {
        EXPECT_EQ(state.orders, state.logRows) << "an order and its log row go together";
      }
      done[w] = state.logRows == 1;
      if (!done[w]) continue;
      if (way != "R") {
        EXPECT_FALSE(state.loggedOrder.empty());
      }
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
      EXPECT_FALSE(outcomes[static_cast<std::size_t>(writer)].skipped.contains(number));
    }
    const std::string status = wayState(db, support::kBranch, number, "00", "P").status;
    EXPECT_EQ(status, done[0] && done[1] ? "6" : done[0] ? "4" : done[1] ? "5" : "3") << number;
  }
  // A session told it succeeded executed every budget it asked for but those it was told it skipped.
  for (int s = 0; s < kSessions; ++s) {
    const Outcome& o = outcomes[static_cast<std::size_t>(s)];
    if (!o.executed) continue;
    for (int b : budgetsOf(s)) {
      const std::string logged = wayState(db, support::kBranch, budgetNumber(b), "00", wayOf(s)).loggedOperator;
      if (o.skipped.contains(budgetNumber(b))) {
        EXPECT_NE(logged, operatorOf(s)) << operatorOf(s) << " budget " << budgetNumber(b);
        EXPECT_FALSE(logged.empty()) << operatorOf(s) << " skipped " << budgetNumber(b)
                                     << ", which nobody requisitioned";
      } else {
        EXPECT_EQ(logged, operatorOf(s)) << operatorOf(s) << " budget " << budgetNumber(b);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, ExecutionConcurrency, ::testing::ValuesIn(support::backends()),
                         support::backendName);

}  // namespace
}  // namespace servertest
