#pragma once
// An ordered list of "name=value" entries: a filter dialog's options as they are saved and loaded.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace house {

class TOpcoes {
 public:
  // Writing a name sets that entry's value (appended when new, in place otherwise).
  void SetValue(std::string_view name, std::string_view value);
  // The value of the entry, empty when absent.
  std::string Value(std::string_view name) const;
  bool Has(std::string_view name) const;
  void Clear() { entries_.clear(); }
  int Count() const { return static_cast<int>(entries_.size()); }
  const std::vector<std::pair<std::string, std::string>>& Entries() const { return entries_; }
  // The entries as "name=value" lines.
  std::vector<std::string> Lines() const;

 private:
  std::vector<std::pair<std::string, std::string>> entries_;
};

}  // namespace house
