/*
 * Stores named text options in the order they were first set, finding them by a linear,
 * case-sensitive search. Setting an existing name replaces its value in place. Value returns an
 * empty string both for a missing name and for an empty value, so Has tells the two apart.
 */
#include "house/TOpcoes.h"

#include <algorithm>

namespace house {

void TOpcoes::SetValue(std::string_view name, std::string_view value) {
  auto it = std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e.first == name; });
  if (it != entries_.end())
    it->second = value;
  else
    entries_.emplace_back(std::string(name), std::string(value));
}

std::string TOpcoes::Value(std::string_view name) const {
  auto it = std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e.first == name; });
  return it == entries_.end() ? std::string() : it->second;
}

bool TOpcoes::Has(std::string_view name) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const auto& e) { return e.first == name; });
}

std::vector<std::string> TOpcoes::Lines() const {
  std::vector<std::string> out;
  out.reserve(entries_.size());
  for (const auto& [n, v] : entries_) out.push_back(n + "=" + v);
  return out;
}

}  // namespace house
