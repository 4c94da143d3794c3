#pragma once
// Database rows into a record's column store: result column i fills field i of the layout, texts cut
// to the field's size in characters, nulls kept as nulls.
#include <string_view>

#include "db/Statement.h"
#include "server/Records.h"
#include "toolkit/data/ColumnStore.h"

namespace oreserver::records {

// Throws std::logic_error when the statement's columns are not the layout's fields, in order: a query
// and its record drifting apart must fail loudly, not fill the wrong fields.
void checkColumns(const Layout& layout, const db::Statement& statement);

// Appends the statement's current row; the caller commits the row count when done.
void appendCurrentRow(vcl::TColumnStore& store, const db::Statement& statement);

// Runs the statement and appends every row; commits the rows.
void appendAllRows(vcl::TColumnStore& store, db::Statement& statement);

}  // namespace oreserver::records
