#include "CursorRead.h"

#include <string>

namespace db::detail {

namespace {

// Rows of one FETCH. Reading 200,000 rows of twelve columns in a read-only transaction, the reader's CPU
// time was 84 ms with batches of 250 rows, 89 with 500, 99 with 1,000 and 106 with 4,000, against 124
// in single-row mode; the time to the last row grew below 500 (every FETCH is a command of its own for
// the server): 145 ms at 500, 152 at 250, 164 at 100.
constexpr int kBatchRows = 500;
// FETCHes on their way at any time: one the server fills while the reader takes the one before.
constexpr int kAhead = 2;
const std::string kFetch = "FETCH FORWARD " + std::to_string(kBatchRows) + " FROM ore_rows";
constexpr const char* kFetchAll = "FETCH ALL FROM ore_rows";
constexpr const char* kClose = "CLOSE ore_rows";

}  // namespace

void CursorRead::send(bool sent) {
  if (!sent) throw Error(trimmed(PQerrorMessage(conn_)), ErrorKind::Connection);
}

// Each command goes with a sync of its own, which sends it at once and makes the server send its answer
// whole; inside the transaction a sync commits nothing.
void CursorRead::fetch(const char* text) {
  send(PQsendQueryParams(conn_, text, 0, nullptr, nullptr, nullptr, nullptr, 0) == 1);
  send(PQpipelineSync(conn_) == 1);
  ++syncsDue_;
}

void CursorRead::start(bool closeFirst, const std::function<int(PGconn*)>& declare) {
  exhausted_ = false;
  failure_.reset();
  send(PQenterPipelineMode(conn_) == 1);
  try {
    if (closeFirst) send(PQsendQueryParams(conn_, kClose, 0, nullptr, nullptr, nullptr, nullptr, 0) == 1);
    send(declare(conn_) == 1);
    for (int k = 0; k < kAhead; ++k) fetch(kFetch.c_str());
  } catch (...) {
    stop();
    throw;
  }
}

Result CursorRead::next() {
  while (syncsDue_ > 0) {
    Result result(PQgetResult(conn_));
    if (!result) {
      // Between the results of two commands; a lost connection answers nothing more.
      if (PQstatus(conn_) == CONNECTION_BAD) {
        syncsDue_ = 0;
        throw Error(trimmed(PQerrorMessage(conn_)), ErrorKind::Connection);
      }
      continue;
    }
    switch (PQresultStatus(result.get())) {
      case PGRES_PIPELINE_SYNC:
        if (--syncsDue_ == 0) leave();
        break;
      case PGRES_TUPLES_OK:
        if (failure_) break;
        if (PQntuples(result.get()) < kBatchRows) {
          exhausted_ = true;
        } else if (!exhausted_) {
          fetch(kFetch.c_str());
        }
        return result;
      case PGRES_COMMAND_OK:        // the close and the declaration
      case PGRES_PIPELINE_ABORTED:  // a command skipped after a failure
        break;
      default:
        if (!failure_) failure_ = std::move(result);
        exhausted_ = true;
        break;
    }
  }
  return std::move(failure_);
}

void CursorRead::takeRest(std::deque<Result>& into) {
  if (!exhausted_ && syncsDue_ > 0) {
    exhausted_ = true;
    fetch(kFetchAll);
  }
  while (Result result = next()) into.push_back(std::move(result));
}

void CursorRead::stop() noexcept {
  exhausted_ = true;
  while (syncsDue_ > 0) {
    const Result result(PQgetResult(conn_));
    if (!result && PQstatus(conn_) == CONNECTION_BAD) syncsDue_ = 0;
    if (result && PQresultStatus(result.get()) == PGRES_PIPELINE_SYNC) --syncsDue_;
  }
  leave();
  failure_.reset();
}

void CursorRead::leave() { PQexitPipelineMode(conn_); }

}  // namespace db::detail
