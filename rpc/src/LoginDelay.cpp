#include "LoginDelay.h"

#include <algorithm>

namespace rpc::detail {

namespace {
constexpr std::chrono::milliseconds kFirst{100};
constexpr std::chrono::milliseconds kCeiling{5000};
// Enough entries to remember a guessing run, few enough that random codes cannot fill the memory.
constexpr std::size_t kMaxRemembered = 10000;
}  // namespace

std::chrono::milliseconds LoginDelay::refused(const std::string& operatorCode) {
  std::lock_guard lock(mutex_);
  if (failures_.size() >= kMaxRemembered && !failures_.contains(operatorCode)) failures_.clear();
  const int n = std::min(++failures_[operatorCode], 16);
  return std::min(kFirst * (1 << (n - 1)), kCeiling);
}

void LoginDelay::accepted(const std::string& operatorCode) {
  std::lock_guard lock(mutex_);
  failures_.erase(operatorCode);
}

}  // namespace rpc::detail
