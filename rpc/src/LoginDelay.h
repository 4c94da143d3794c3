#pragma once
// Slows down guessing: each refused login of an operator code makes the next refusal for that code wait
// longer (doubling, up to a ceiling); a successful login clears the count.
#include <chrono>
#include <map>
#include <mutex>
#include <string>

namespace rpc::detail {

class LoginDelay {
 public:
  std::chrono::milliseconds refused(const std::string& operatorCode);
  void accepted(const std::string& operatorCode);

 private:
  std::mutex mutex_;
  std::map<std::string, int> failures_;
};

}  // namespace rpc::detail
