#pragma once
// A call that finds a blocking fact answers it and changes nothing; it writes as it checks, so what it
// wrote before the fact came up is undone back to the mark set when it started.
#include "db/Connection.h"

namespace oreserver::execution {

inline void markUndoPoint(db::Connection& db) { db.execScript("SAVEPOINT EXECUCAO"); }
inline void endUndoable(db::Connection& db, bool undo) {
  if (undo) db.execScript("ROLLBACK TO SAVEPOINT EXECUCAO");
  db.execScript("RELEASE SAVEPOINT EXECUCAO");
}

}  // namespace oreserver::execution
