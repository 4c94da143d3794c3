#pragma once
// The rows of a statement in the order of their key, read beside rows that ask for keys in that same
// order: each key asked is found by moving forward, with no search and no table held in memory. Only
// where the database orders texts by their bytes, as this compares them (SQLite's texts): the labour's
// turn names, read beside the labour rows of a range rather than searched for row by row.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "db/Statement.h"
#include "records/RowFill.h"

namespace oreserver::records {

class OrderedNames final : public KeyedNames {
 public:
  // The statement's first `keyColumns` columns are the key (its ORDER BY), the others the values; a row
  // with a null in its key is passed over, as no join would match it.
  OrderedNames(db::Statement statement, std::size_t keyColumns);
  // Keys must be asked in ascending order (std::logic_error otherwise): a key passed is not found again.
  const Values* find(std::string_view key) const override;
  std::size_t keyColumns() const override { return keyColumns_; }

 private:
  // Moves to the next row of a whole key; false at the end.
  bool advance() const;
  // The current row's key against `parts`, as std::string_view::compare orders them, part by part.
  int compareTo(const std::vector<std::string_view>& parts) const;

  mutable db::Statement statement_;
  std::size_t keyColumns_;
  mutable bool more_ = false;
  mutable std::vector<std::string> key_;
  mutable Values values_;
  mutable std::vector<std::string_view> parts_;  // of the key being asked
  mutable std::vector<std::string> asked_;       // the key asked before it
  mutable bool askedAny_ = false;
};

}  // namespace oreserver::records
