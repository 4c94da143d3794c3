// Refused logins hold back the next attempts of their code and their address before any check, so that
// reconnecting, refusals of other codes and parallel attempts gain a guesser nothing; and the texts that
// go into log lines stay on their line.
#include <gtest/gtest.h>

#include <chrono>

#include "../../rpc/src/LoginThrottle.h"
#include "TestServer.h"
#include "rpc/LogText.h"

namespace {

using namespace std::chrono_literals;
using rpc::detail::LoginThrottle;
using rpctest::kObject;
using rpctest::kPassword;
using Clock = LoginThrottle::Clock;

std::chrono::milliseconds waitOf(LoginThrottle& t, const std::string& code, const std::string& address,
                                 Clock::time_point now) {
  const auto turn = t.admit(code, address, now);
  if (!turn) return std::chrono::milliseconds::max();
  return std::chrono::duration_cast<std::chrono::milliseconds>(*turn - now);
}

TEST(RpcLoginThrottle, HoldsBackACodeAndAnAddressByTheirOwnRefusals) {
  const Clock::time_point t0{};
  LoginThrottle t({.firstDelay = 100ms, .longestDelay = 1600ms, .addressAllowance = 2, .longestWait = 10s});
  EXPECT_EQ(waitOf(t, "A", "10.0.0.1", t0), 0ms);
  t.refused("A", "10.0.0.1", t0);
  t.refused("A", "10.0.0.1", t0);
  // The code waits 200 ms after its second refusal, from whatever address; the address is within its
  // allowance for other codes.
  EXPECT_EQ(waitOf(t, "A", "10.0.0.9", t0), 200ms);
  EXPECT_EQ(waitOf(t, "B", "10.0.0.1", t0), 0ms);
  t.refused("B", "10.0.0.1", t0);
  // Past its allowance the address holds back every code tried from it, not another address's.
  EXPECT_EQ(waitOf(t, "C", "10.0.0.1", t0), 100ms);
  EXPECT_EQ(waitOf(t, "C", "10.0.0.2", t0), 0ms);
  // A success clears its code, not the address.
  t.accepted("B");
  EXPECT_EQ(waitOf(t, "B", "10.0.0.3", t0), 0ms);
  EXPECT_GT(waitOf(t, "D", "10.0.0.1", t0), 0ms);
}

TEST(RpcLoginThrottle, AttemptsArrivingTogetherAreSpreadOutAndTooLongAWaitIsRefused) {
  const Clock::time_point t0{};
  LoginThrottle t({.firstDelay = 1s, .longestDelay = 1s, .addressAllowance = 1000, .longestWait = 3500ms});
  t.refused("A", "x", t0);
  std::vector<std::chrono::milliseconds> waits;
  for (int i = 0; i < 5; ++i) waits.push_back(waitOf(t, "A", "y" + std::to_string(i), t0));
  EXPECT_EQ(waits, (std::vector<std::chrono::milliseconds>{1s, 2s, 3s, std::chrono::milliseconds::max(),
                                                           std::chrono::milliseconds::max()}));
}

TEST(RpcLoginThrottle, AFloodOfMadeUpCodesDoesNotForgetAVictimsRefusals) {
  const Clock::time_point t0{};
  LoginThrottle t({.firstDelay = 100ms, .longestDelay = 5s, .addressAllowance = 1'000'000});
  for (int i = 0; i < 4; ++i) t.refused("VICTIM", "x", t0);
  for (int i = 0; i < 10'000; ++i) t.refused("made-up-" + std::to_string(i), "z" + std::to_string(i % 100), t0);
  EXPECT_EQ(waitOf(t, "VICTIM", "w", t0), 800ms);
  // Long after the last refusal, the code is forgiven.
  EXPECT_EQ(waitOf(t, "VICTIM", "w", t0 + std::chrono::hours(1)), 0ms);
}

double secondsToLogin(rpctest::Served& s, const std::string& op, const std::string& password) {
  const auto started = std::chrono::steady_clock::now();
  rpc::Client c;
  c.connect("127.0.0.1", s.listener.port());
  try {
    c.login(kObject, op, password);
  } catch (const rpc::RemoteError&) {
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

TEST(RpcLoginThrottle, TheWaitComesBeforeTheCheckSurvivesReconnectingAndOtherCodes) {
  rpctest::Served s({.loginThrottle = {.firstDelay = 200ms, .longestDelay = 5s, .addressAllowance = 1'000'000}});
  for (int i = 0; i < 3; ++i) secondsToLogin(s, "VICTIM", "errada");
  for (int i = 0; i < 50; ++i) secondsToLogin(s, "OTHER" + std::to_string(i), "errada");
  // The victim's next attempt waits 800 ms whether its password is right or wrong: a guesser learns a
  // success no sooner than a failure. A fresh code is not held back.
  const double right = secondsToLogin(s, "VICTIM", kPassword);
  const double fresh = secondsToLogin(s, "FRESH", kPassword);
  EXPECT_GE(right, 0.6);
  EXPECT_GT(right, 2 * fresh);
}

struct LogTextCase {
  const char* name;
  std::string in, value, utf8;
};

TEST(RpcLogText, OutsideTextsStayOnTheirLineAndBecomeValidUtf8) {
  const std::vector<LogTextCase> cases{
      {"plain", "OPER1", "OPER1", "OPER1"},
      {"accented", "JOSÉ", "JOSÉ", "JOSÉ"},
      {"empty", "", "\"\"", ""},
      {"forged_line", "X outcome=ok\nlogin operator=ADMIN", "\"X outcome=ok\\nlogin operator=ADMIN\"",
       "X outcome=ok\nlogin operator=ADMIN"},
      {"quote_and_backslash", "a\"b\\c", "\"a\\\"b\\\\c\"", "a\"b\\c"},
      {"control_and_broken_utf8", std::string("a\x01\xff\xc3", 4), "\"a\\x01\\xFF\\xC3\"",
       "a\x01\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"overlong_and_surrogate", "\xc0\xaf\xed\xa0\x80", "\"\\xC0\\xAF\\xED\\xA0\\x80\"",
       "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rpc::logValue(c.in), c.value) << c.name;
    EXPECT_EQ(rpc::validUtf8(c.in), c.utf8) << c.name;
  }
  const auto when = std::chrono::system_clock::time_point(std::chrono::milliseconds(1797638718123));
  EXPECT_EQ(rpc::stampedLogLine(when, "erro: a\nb\r\x7f"), "2026-12-19T00:05:18.123Z erro: a\\nb\\r\\x7F");
}

}  // namespace
