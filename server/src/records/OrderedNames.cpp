/*
 * Walks a sorted statement forward beside a caller that asks for keys in the same order, holding
 * one row at a time. The constructor loads the first row with a whole key; find then advances
 * until the current key reaches or passes the one asked. A row that has passed it stays current
 * for later keys.
 */
#include "records/OrderedNames.h"

#include <stdexcept>

namespace oreserver::records {

OrderedNames::OrderedNames(db::Statement statement, std::size_t keyColumns)
    : statement_(std::move(statement)), keyColumns_(keyColumns), key_(keyColumns) {
  more_ = advance();
}

bool OrderedNames::advance() const {
  const int keys = static_cast<int>(keyColumns_);
  while (statement_.next()) {
    bool nullKey = false;
    for (int c = 0; c < keys; ++c) nullKey = nullKey || statement_.isNull(c);
    if (nullKey) continue;
    for (int c = 0; c < keys; ++c) key_[static_cast<std::size_t>(c)].assign(statement_.getText(c));
    values_.clear();
    for (int c = keys; c < statement_.columnCount(); ++c) {
      values_.push_back(statement_.isNull(c) ? std::nullopt : std::optional<std::string>(statement_.getString(c)));
    }
    return true;
  }
  return false;
}

int OrderedNames::compareTo(const std::vector<std::string_view>& parts) const {
  for (std::size_t k = 0; k < keyColumns_; ++k) {
    const int order = std::string_view(key_[k]).compare(parts[k]);
    if (order != 0) return order;
  }
  return 0;
}

const OrderedNames::Values* OrderedNames::find(std::string_view key) const {
  if (keyColumns_ == 1) {
    parts_.assign(1, key);
  } else {
    NamesByKey::keyParts(key, keyColumns_, parts_);
  }
  if (askedAny_) {
    for (std::size_t k = 0; k < keyColumns_; ++k) {
      // The first part that differs decides: after (5, 9), the key (6, 1) is in order. An equal
      // key may be asked again.
      const int order = std::string_view(asked_[k]).compare(parts_[k]);
      if (order > 0) throw std::logic_error("nomes em ordem pedidos fora de ordem");
      if (order < 0) break;
    }
  }
  asked_.resize(keyColumns_);
  for (std::size_t k = 0; k < keyColumns_; ++k) asked_[k].assign(parts_[k]);
  askedAny_ = true;
  while (more_ && compareTo(parts_) < 0) more_ = advance();
  // Points at the single row held, so a later find that advances overwrites these values.
  return more_ && compareTo(parts_) == 0 ? &values_ : nullptr;
}

}  // namespace oreserver::records
