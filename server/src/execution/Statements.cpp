/*
 * Keeps one prepared statement per SQL text and builds the text of inserts with several rows.
 */
#include "execution/Statements.h"

namespace oreserver::execution {

db::Statement& Statements::operator()(const std::string& sql) {
  auto it = cache_.find(sql);
  if (it == cache_.end()) return cache_.emplace(sql, db_.prepare(sql)).first->second;
  it->second.reset();
  return it->second;
}

std::string repeatedValues(std::string_view head, std::string_view group, std::size_t rows) {
  std::string sql(head);
  for (std::size_t r = 0; r < rows; ++r) {
    // Two rows of "?, ?" after "VALUES" give "VALUES (?, ?), (?, ?)".
    sql += r ? ", (" : " (";
    sql += group;
    sql += ")";
  }
  return sql;
}

}  // namespace oreserver::execution
