#pragma once
// A SELECT read through a cursor of the connection's transaction, its rows fetched in batches in libpq's
// pipeline mode: the next FETCH is already on its way while the rows of the current batch are handed
// over, so the server has the next batch to fill meanwhile, and each batch is one result (single-row
// mode makes a result, with a copy of the column descriptions, for every row).
//
// One cursor name serves the whole connection: a read leaves its cursor open, and the next read closes
// it in the same message as it declares its own (the transaction's end closes it too), so that a read
// costs one round trip, as in single-row mode. A read stopped early waits only for the batches already
// asked for. The cursor's statement keeps its bound parameters: values never go into the SQL text.
#include <deque>
#include <functional>

#include "PgResult.h"

namespace db::detail {

class CursorRead {
 public:
  // The text a SELECT is declared with, before the SELECT's own.
  static constexpr std::string_view kDeclare = "DECLARE ore_rows NO SCROLL CURSOR FOR ";

  explicit CursorRead(PGconn* conn) : conn_(conn) {}

  // Enters pipeline mode and sends, in one go: the close of the cursor a read left open (`closeFirst`),
  // the declaration (`declare` sends it, with the statement's values, and returns libpq's 0 on failure)
  // and the first fetches. Throws db::Error when the connection cannot send.
  void start(bool closeFirst, const std::function<int(PGconn*)>& declare);
  // The next result of the read: a batch of rows (the last one with fewer than a batch, possibly none),
  // or the read's first failure once the rest of the pipeline has been drained; null once everything
  // asked for has arrived and the connection has left pipeline mode. Throws db::Error on a lost connection.
  Result next();
  // Every result still to come, the rows not yet asked for among them, appended to `into`.
  void takeRest(std::deque<Result>& into);
  // Asks for no more rows and drops the batches already asked for.
  void stop() noexcept;

 private:
  void send(bool sent);
  void fetch(const char* text);
  void leave();

  PGconn* conn_;
  int syncsDue_ = 0;        // syncs sent whose answer has not arrived: the pipeline is idle at 0
  bool exhausted_ = false;  // no further FETCH is to be sent: the rows ran out, or failed, or all were asked for
  Result failure_;
};

}  // namespace db::detail
