#pragma once
// Slows down password guessing before any password is checked. Each refused login of an operator code,
// and each one from an address, holds back the next attempt of that code, and of that address, for a
// delay that doubles with the refusals, so that a success and a failure are learned equally late: the
// wait comes before the check, not before the refusal's reply. The counts live here, not on the
// connection, so reconnecting changes nothing; a success clears its code's count only.
//
// Attempts that arrive together for a held-back code or address are spread out: each admitted attempt
// pushes the next one's turn a further delay back. An attempt whose turn lies beyond the longest wait is
// refused without a check.
#include <chrono>
#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "rpc/Listener.h"

namespace rpc::detail {

class LoginThrottle {
 public:
  using Clock = std::chrono::steady_clock;

  explicit LoginThrottle(LoginThrottleSettings settings = {}) : settings_(settings) {}

  // When the attempt may be checked (`now` when nothing holds it back); nullopt when that is later
  // than the longest wait.
  std::optional<Clock::time_point> admit(const std::string& operatorCode, const std::string& address,
                                         Clock::time_point now);
  void refused(const std::string& operatorCode, const std::string& address, Clock::time_point now);
  void accepted(const std::string& operatorCode);

 private:
  struct Entry {
    int failures = 0;
    Clock::time_point nextTurn{};
    Clock::time_point lastFailure{};
    std::list<std::string>::iterator age;
  };

  Entry& entry(const std::string& key, Clock::time_point now);
  std::chrono::milliseconds delayAfter(int failures, int allowance) const;

  const LoginThrottleSettings settings_;
  std::mutex mutex_;
  // Keys are "c:" + code and "a:" + address; `ages_` orders them from the least recently refused, so
  // that a flood of made-up codes pushes out only what nobody has tried for the longest time.
  std::unordered_map<std::string, Entry> entries_;
  std::list<std::string> ages_;
};

}  // namespace rpc::detail
