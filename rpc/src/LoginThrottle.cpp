/*
 * Holds back login attempts by the later of two turns, one kept for the code and one for the
 * address. admit() reads both and reserves a place without creating entries, refused() creates or
 * updates both, and accepted() drops the code's. entries_ and ages_ hold the same keys, each entry
 * carrying its own position in the list, and both change only under mutex_.
 */
#include "LoginThrottle.h"

#include <algorithm>

namespace rpc::detail {

namespace {
// The prefixes keep a code spelled like an address from sharing that address's entry.
std::string codeKey(const std::string& code) { return "c:" + code; }
std::string addressKey(const std::string& address) { return "a:" + address; }
}  // namespace

std::chrono::milliseconds LoginThrottle::delayAfter(int failures, int allowance) const {
  // With an allowance of 3, the fourth failure gives n = 1 and the first delay, the sixth n = 3
  // and four times that. The shift is capped at 20 so that a long run of failures cannot overflow
  // it.
  const int n = failures - allowance;
  if (n <= 0) return std::chrono::milliseconds(0);
  const auto doubled = settings_.firstDelay * (std::int64_t{1} << std::min(n - 1, 20));
  return std::min(doubled, settings_.longestDelay);
}

LoginThrottle::Entry& LoginThrottle::entry(const std::string& key, Clock::time_point now) {
  auto it = entries_.find(key);
  if (it != entries_.end()) {
    // Refusals long past are forgiven.
    if (now - it->second.lastFailure > settings_.forgetAfter) {
      it->second.failures = 0;
      it->second.nextTurn = {};
    }
    return it->second;
  }
  // Room is made before the insertion, so the new key cannot be the one evicted.
  while (entries_.size() >= settings_.remembered && !ages_.empty()) {
    entries_.erase(ages_.front());
    ages_.pop_front();
  }
  Entry& e = entries_[key];
  e.age = ages_.insert(ages_.end(), key);
  return e;
}

std::optional<LoginThrottle::Clock::time_point> LoginThrottle::admit(const std::string& operatorCode,
                                                                     const std::string& address,
                                                                     Clock::time_point now) {
  std::lock_guard lock(mutex_);
  const std::string keys[] = {codeKey(operatorCode), addressKey(address)};
  const int allowances[] = {0, settings_.addressAllowance};
  Clock::time_point turn = now;
  for (const auto& key : keys) {
    auto it = entries_.find(key);
    if (it != entries_.end() && now - it->second.lastFailure <= settings_.forgetAfter) {
      turn = std::max(turn, it->second.nextTurn);
    }
  }
  // Decided before any turn is moved, so an attempt turned away here does not delay those after
  // it.
  if (turn - now > settings_.longestWait) return std::nullopt;
  for (int k = 0; k < 2; ++k) {
    auto it = entries_.find(keys[k]);
    if (it == entries_.end() || it->second.failures == 0) continue;
    // Expecting this attempt to fail too: whoever comes next waits behind it.
    it->second.nextTurn = turn + delayAfter(it->second.failures, allowances[k]);
  }
  return turn;
}

void LoginThrottle::refused(const std::string& operatorCode, const std::string& address, Clock::time_point now) {
  std::lock_guard lock(mutex_);
  const std::string keys[] = {codeKey(operatorCode), addressKey(address)};
  const int allowances[] = {0, settings_.addressAllowance};
  for (int k = 0; k < 2; ++k) {
    Entry& e = entry(keys[k], now);
    ++e.failures;
    e.lastFailure = now;
    // admit() may already have set a later turn for attempts still waiting; the maximum keeps this
    // failure from bringing it forward.
    e.nextTurn = std::max(e.nextTurn, now + delayAfter(e.failures, allowances[k]));
    // Splicing moves the key to the recent end and leaves the stored iterator valid.
    ages_.splice(ages_.end(), ages_, e.age);
  }
}

void LoginThrottle::accepted(const std::string& operatorCode) {
  std::lock_guard lock(mutex_);
  auto it = entries_.find(codeKey(operatorCode));
  if (it == entries_.end()) return;
  // The list node goes first, because its iterator is stored in the entry erased next.
  ages_.erase(it->second.age);
  entries_.erase(it);
}

}  // namespace rpc::detail
