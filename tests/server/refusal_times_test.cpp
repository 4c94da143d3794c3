// Refusals of a login take the same time whether the operator exists or not, so that their time does
// not tell a guesser which codes are real. Timed, so the program runs alone (see CMakeLists.txt): other
// suites loading the machine at the same moment would weigh on one side or the other.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "TerminalsFixture.h"

namespace servertest {
namespace {

using namespace std::chrono_literals;

TEST_P(Terminals, RefusalsTakeTheSameTimeForRealAndUnknownOperators) {
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "a sanitizer's own work swamps the times compared here";
#endif
  // No throttle: the refusals are timed one after the other.
  start({.loginThrottle = {.firstDelay = 0ms, .longestDelay = 0ms, .addressAllowance = 1'000'000}});
  auto refusal = [&](std::string_view op) {
    const auto started = std::chrono::steady_clock::now();
    try {
      login(op, "senha-errada");
      ADD_FAILURE() << op << " logged in";
    } catch (const rpc::RemoteError&) {
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  };
  // The least of many alternating tries of each, so that a moment of load on the machine weighs on
  // neither side.
  double real = 1e9, unknown = 1e9, inactive = 1e9;
  for (int i = 0; i < 40; ++i) {
    real = std::min(real, refusal(support::kOperator));
    unknown = std::min(unknown, refusal("NINGUEM" + std::to_string(i)));
    inactive = std::min(inactive, refusal(support::kTypist));
  }
  EXPECT_NEAR(unknown / real, 1.0, 0.10) << "real " << real << " s, unknown " << unknown << " s";
  EXPECT_NEAR(inactive / real, 1.0, 0.10) << "real " << real << " s, without password " << inactive << " s";
}

INSTANTIATE_TEST_SUITE_P(Backends, Terminals, ::testing::ValuesIn(support::backends()), support::backendName);

}  // namespace
}  // namespace servertest
