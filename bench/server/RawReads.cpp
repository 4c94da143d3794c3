/*
 * Reads the budget tables straight through the SQLite and libpq C interfaces and counts rows and
 * bytes without keeping the values. A table list is turned by jobs() into statements grouped by
 * connection, each table cut into ranges of budget numbers. floor() runs one thread per job, each
 * on its own connection, while oneConnection() reads the same tables whole, one after another, on
 * the first connection. The constructors open as many connections as connectionsOf() counts for
 * their own table list, so a list given to floor() must not need more than that.
 */
#include "RawReads.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <stdexcept>
#include <thread>

namespace benchserver {

namespace {

constexpr const char* kBranch = "CDFILIAL = '0001'";

// The notes and the hall amounts after the headers (SQLite), or on connections of their own, the hall
// amounts after the external notes (PostgreSQL).
std::vector<RawTable> tables(std::size_t items, std::size_t headers, std::size_t labour, bool notesAfterHeaders) {
  // The headers come first because jobs() places their ranges at positions 0 to headers - 1, which
  // is where statements marked After::Headers are later attached.
  std::vector<RawTable> out = {{"ORCAEVENTO", "CDFILIAL = '0001' AND IDSITUORCEVE = '3'", headers},
                               {"ITEMORCAEVE", kBranch, items},
                               {"MOBRAORCAEVE", kBranch, labour}};
  if (notesAfterHeaders) {
    // The two notes tables use the same range count as the headers, so range k of each covers the
    // same budgets as the header statement it follows. The hall amounts have one range and follow
    // header range 0.
    out.insert(out.end(), {{"AGENSALAO", kBranch, 1, RawTable::After::Headers},
                           {"OBSEXTORCAEVE", kBranch, headers, RawTable::After::Headers},
                           {"OBSINTORCAEVE", kBranch, headers, RawTable::After::Headers}});
  } else {
    // The order matters here: After::Previous attaches the hall amounts to the last job made so
    // far, which is the external notes. The internal notes then open another job.
    out.insert(out.end(), {{"OBSEXTORCAEVE", kBranch, 1},
                           {"AGENSALAO", kBranch, 1, RawTable::After::Previous},
                           {"OBSINTORCAEVE", kBranch, 1}});
  }
  return out;
}

// A range of budget numbers [from, to), either end open when empty.
struct Range {
  std::string from, to;
};

// Cuts the sorted numbers into half-open ranges of roughly equal count. With 8 numbers and 3
// ranges the cuts fall at indexes 8*1/3 = 2 and 8*2/3 = 5, giving [open, n2), [n2, n5) and [n5,
// open). Repeated numbers are never split, since a boundary value belongs wholly to the range it
// starts. One range needs no numbers at all, but with more than one an empty list makes at()
// throw.
std::vector<Range> cut(const std::vector<std::string>& numbers, std::size_t ranges) {
  std::vector<Range> out;
  std::string from;
  for (std::size_t k = 1; k < ranges; ++k) {
    const std::string to = numbers.at(numbers.size() * k / ranges);
    out.push_back({from, to});
    from = to;
  }
  out.push_back({from, ""});
  return out;
}

// The table's key order, so that every read hands its rows over as the server's do.
std::string sql(const RawTable& t, const Range& r) {
  std::string s = "SELECT * FROM " + std::string(t.name) + " WHERE " + t.condition;
  if (!r.from.empty()) s += " AND NRORCAEVENTO >= '" + r.from + "'";
  if (!r.to.empty()) s += " AND NRORCAEVENTO < '" + r.to + "'";
  return s + " ORDER BY NRORCAEVENTO, NRSEQORCAEVE";
}

// The statements of one connection, one after the other.
struct Job {
  std::vector<std::string> sql;
  // Index into the reader's connections_, equal to the job's own position in the list, so no two
  // jobs share a connection.
  std::size_t connection;
};

// The cuts come from the same numbers for every table, so equal range counts give equal ranges.
// Tables are taken in list order, and a table that follows another must come after it.
std::vector<Job> jobs(const std::vector<RawTable>& tables, const std::vector<std::string>& numbers) {
  std::vector<Job> out;
  for (const RawTable& t : tables) {
    const std::vector<Range> ranges = cut(numbers, t.ranges);
    for (std::size_t k = 0; k < ranges.size(); ++k) {
      switch (t.after) {
        case RawTable::After::Nothing:
          // out.size() is read before the push, so it is the index the new job is about to take.
          out.push_back({{sql(t, ranges[k])}, out.size()});
          break;
        case RawTable::After::Headers:
          // at() throws if the table has more ranges than there are jobs already made.
          out.at(k).sql.push_back(sql(t, ranges[k]));
          break;
        case RawTable::After::Previous:
          out.back().sql.push_back(sql(t, ranges[k]));
          break;
      }
    }
  }
  return out;
}

template <class Read>
RawResult eachOf(const Job& job, Read&& read) {
  RawResult sum;
  for (const std::string& text : job.sql) {
    const RawResult r = read(text);
    sum.rows += r.rows;
    sum.bytes += r.bytes;
  }
  return sum;
}

}  // namespace

// Fetches every cell of the current row and returns its size: 8 bytes for a number, the byte
// length for text or a blob, nothing for NULL.
std::size_t sqliteRowBytes(sqlite3_stmt* st) {
  std::size_t bytes = 0;
  for (int c = 0, columns = sqlite3_column_count(st); c < columns; ++c) {
    sqlite3_value* value = sqlite3_column_value(st, c);
    switch (sqlite3_value_type(value)) {
      case SQLITE_INTEGER:
      case SQLITE_FLOAT:
        // A number equals itself, so the factor is 1 and the cell adds 8, while the sum still
        // depends on the value having been fetched.
        bytes += sizeof(double) * (sqlite3_value_double(value) == sqlite3_value_double(value));
        break;
      case SQLITE_TEXT:
        bytes += (sqlite3_value_text(value) != nullptr) * static_cast<std::size_t>(sqlite3_value_bytes(value));
        break;
      case SQLITE_BLOB:
        // A zero-length blob comes back as a null pointer; it adds 0 either way.
        bytes += (sqlite3_value_blob(value) != nullptr) * static_cast<std::size_t>(sqlite3_value_bytes(value));
        break;
      default:
        break;
    }
  }
  return bytes;
}

namespace {

RawResult sqliteRead(sqlite3* db, const std::string& text) {
  RawResult result;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, text.c_str(), -1, &st, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db));
  while (sqlite3_step(st) == SQLITE_ROW) {
    result.bytes += sqliteRowBytes(st);
    ++result.rows;
  }
  sqlite3_finalize(st);
  return result;
}

RawResult pgSingleRow(PGconn* conn, const std::string& text) {
  RawResult result;
  PQsendQuery(conn, text.c_str());
  // Single-row mode must be chosen after the query is sent and before its first result is fetched;
  // otherwise libpq gathers the whole result set in memory first.
  PQsetSingleRowMode(conn);
  while (PGresult* r = PQgetResult(conn)) {
    // Each row arrives as a result of its own, and a final PGRES_TUPLES_OK without rows marks the
    // end, so that status is neither counted nor an error.
    if (PQresultStatus(r) == PGRES_SINGLE_TUPLE) {
      const int columns = PQnfields(r);
      for (int c = 0; c < columns; ++c) {
        result.bytes += static_cast<std::size_t>(PQgetlength(r, 0, c)) * (PQgetvalue(r, 0, c) != nullptr);
      }
      ++result.rows;
    } else if (PQresultStatus(r) != PGRES_TUPLES_OK) {
      // The text belongs to the result, so it is copied before PQclear frees it.
      const std::string message = PQresultErrorMessage(r);
      PQclear(r);
      throw std::runtime_error(message);
    }
    PQclear(r);
  }
  return result;
}

// Streams the query as COPY text. The byte count includes the column separators and line ends, so
// it differs from pgSingleRow's count for the same rows. Once the copy ends, the remaining results
// are read until null, which frees the connection for the job's next statement.
RawResult pgCopy(PGconn* conn, const std::string& text) {
  RawResult result;
  PGresult* r = PQexec(conn, ("COPY (" + text + ") TO STDOUT").c_str());
  const bool copying = PQresultStatus(r) == PGRES_COPY_OUT;
  PQclear(r);
  if (!copying) throw std::runtime_error(PQerrorMessage(conn));
  char* line = nullptr;
  int n = 0;
  // With the last argument 0 the call blocks until a whole row is there and returns its length; a
  // negative value ends the loop.
  while ((n = PQgetCopyData(conn, &line, 0)) > 0) {
    result.bytes += static_cast<std::size_t>(n);
    ++result.rows;
    PQfreemem(line);
  }
  while (PGresult* end = PQgetResult(conn)) PQclear(end);
  return result;
}

template <class Read>
RawResult inParallel(const std::vector<Job>& jobs, Read&& read) {
  // Sized before the threads start, so each writes its own element without a lock and nothing is
  // reallocated; the sum is taken after the joins.
  std::vector<RawResult> results(jobs.size());
  std::vector<std::thread> threads;
  // k is captured by value because the loop changes it while earlier threads may still be
  // starting.
  for (std::size_t k = 0; k < jobs.size(); ++k) threads.emplace_back([&, k] { results[k] = read(jobs[k]); });
  for (auto& t : threads) t.join();
  RawResult sum;
  for (const RawResult& r : results) {
    sum.rows += r.rows;
    sum.bytes += r.bytes;
  }
  return sum;
}

template <class Read>
RawResult oneAfterAnother(const std::vector<RawTable>& tables, Read&& read) {
  RawResult sum;
  for (const RawTable& t : tables) {
    // An empty range leaves both bounds out of the WHERE clause, so each table is read whole and
    // its ranges and after settings play no part.
    const RawResult r = read(sql(t, {}));
    sum.rows += r.rows;
    sum.bytes += r.bytes;
  }
  return sum;
}

}  // namespace

std::vector<RawTable> sqliteTables() { return tables(8, 3, 2, true); }
std::vector<RawTable> postgresTables() { return tables(8, 2, 2, false); }

// Must agree with jobs(), where only After::Nothing opens a job. The SQLite list gives 3 + 8 + 2 =
// 13, the PostgreSQL one 2 + 8 + 2 + 1 + 1 = 14.
std::size_t connectionsOf(const std::vector<RawTable>& tables) {
  std::size_t n = 0;
  for (const RawTable& t : tables) n += t.after == RawTable::After::Nothing ? t.ranges : 0;
  return n;
}

SqliteReads::SqliteReads(const std::string& path) : path_(path) {
  while (connections_.size() < connectionsOf(sqliteTables())) {
    sqlite3* db = nullptr;
    // One connection per thread, without SQLite's own mutex, mapped like the server's readers.
    if (sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
      throw std::runtime_error("cannot open " + path_);
    }
    // The mapping limit is 1 GiB; a negative cache_size counts KiB, so each connection may cache
    // up to 64 MiB of pages.
    sqlite3_exec(db, "PRAGMA mmap_size = 1073741824; PRAGMA cache_size = -65536", nullptr, nullptr, nullptr);
    connections_.push_back(db);
  }
}

SqliteReads::~SqliteReads() {
  for (void* c : connections_) sqlite3_close(static_cast<sqlite3*>(c));
}

RawResult SqliteReads::oneConnection(const std::vector<RawTable>& tables) {
  auto* db = static_cast<sqlite3*>(connections_.at(0));
  return oneAfterAnother(tables, [&](const std::string& text) { return sqliteRead(db, text); });
}

RawResult SqliteReads::floor(const std::vector<RawTable>& tables, const std::vector<std::string>& numbers) {
  const std::vector<Job> all = jobs(tables, numbers);
  return inParallel(all, [&](const Job& j) {
    return eachOf(j, [&](const std::string& text) {
      return sqliteRead(static_cast<sqlite3*>(connections_[j.connection]), text);
    });
  });
}

PostgresReads::PostgresReads(const std::string& url) : url_(url) {
  const std::vector<RawTable> tables = postgresTables();
  // EXPLAIN plans each statement without running it, so the connection is warmed without reading
  // the tables' rows through the query.
  while (connections_.size() < connectionsOf(tables)) {
    PGconn* conn = PQconnectdb(url_.c_str());
    if (PQstatus(conn) != CONNECTION_OK) {
      const std::string message = PQerrorMessage(conn);
      PQfinish(conn);
      throw std::runtime_error(message);
    }
    // A fresh backend reads the tables' descriptions on its first plan of them, which the server's
    // pooled connections did on the load before the timed ones.
    for (const RawTable& t : tables) PQclear(PQexec(conn, ("EXPLAIN " + sql(t, {})).c_str()));
    connections_.push_back(conn);
  }
}

PostgresReads::~PostgresReads() {
  for (void* c : connections_) PQfinish(static_cast<PGconn*>(c));
}

RawResult PostgresReads::oneConnection(const std::vector<RawTable>& tables) {
  auto* conn = static_cast<PGconn*>(connections_.at(0));
  return oneAfterAnother(tables, [&](const std::string& text) { return pgSingleRow(conn, text); });
}

RawResult PostgresReads::floor(const std::vector<RawTable>& tables, const std::vector<std::string>& numbers) {
  const std::vector<Job> all = jobs(tables, numbers);
  return inParallel(all, [&](const Job& j) {
    return eachOf(
        j, [&](const std::string& text) { return pgCopy(static_cast<PGconn*>(connections_[j.connection]), text); });
  });
}

// Uses the same condition as the headers table and keeps one entry per header row, so cut()
// balances ranges by header count. cut() relies on the ascending order.
std::vector<std::string> budgetNumbers(const std::string& sqlitePath) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(sqlitePath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    throw std::runtime_error("cannot open " + sqlitePath);
  }
  std::vector<std::string> numbers;
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db,
                     "SELECT NRORCAEVENTO FROM ORCAEVENTO WHERE CDFILIAL = '0001' AND IDSITUORCEVE = '3'"
                     " ORDER BY NRORCAEVENTO",
                     -1, &st, nullptr);
  while (sqlite3_step(st) == SQLITE_ROW)
    numbers.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
  sqlite3_finalize(st);
  sqlite3_close(db);
  return numbers;
}

}  // namespace benchserver
