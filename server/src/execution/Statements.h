#pragma once
// The statements an execution runs once per budget or per order, each prepared once per call: preparing
// is a good part of a short statement's cost on SQLite, and on PostgreSQL a statement run a second time
// is prepared on the server and then only its values travel.
#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_map>

#include "db/Connection.h"

namespace oreserver::execution {

class Statements {
 public:
  explicit Statements(db::Connection& db) : db_(db) {}

  db::Connection& db() { return db_; }
  // The statement of this text, ready for its values (ended if it ran before). It must be done with
  // before the same text is asked for again.
  db::Statement& operator()(const std::string& sql);

 private:
  db::Connection& db_;
  std::unordered_map<std::string, db::Statement> cache_;
};

// "head (group), (group), ..." with `rows` groups.
std::string repeatedValues(std::string_view head, std::string_view group, std::size_t rows);

// Binds values to consecutive parameters, from 1.
class Binder {
 public:
  explicit Binder(db::Statement& s) : s_(s) {}
  template <class... A>
  Binder& add(const A&... values) {
    (s_.bind(++position_, values), ...);
    return *this;
  }

 private:
  db::Statement& s_;
  int position_ = 0;
};

// Inserts `rows` rows, many per INSERT ("INSERT INTO T (columns) VALUES" and the placeholders of one
// row): one round trip and one statement step for up to fifty rows instead of one per row.
// bindRow(binder, i) binds the values of row i.
template <class BindRow>
void insertRows(Statements& statements, std::string_view head, std::string_view group, std::size_t rows,
                BindRow&& bindRow) {
  constexpr std::size_t kPerStatement = 50;
  for (std::size_t from = 0; from < rows; from += kPerStatement) {
    const std::size_t count = std::min(kPerStatement, rows - from);
    db::Statement& s = statements(repeatedValues(head, group, count));
    Binder b(s);
    for (std::size_t i = from; i < from + count; ++i) bindRow(b, i);
    s.exec();
  }
}

}  // namespace oreserver::execution
