#pragma once
// Database rows into a record's column store: result column i fills field i of the layout, texts cut
// to the field's size in characters, nulls kept as nulls.
#include <string_view>

#include "db/Statement.h"
#include "server/Records.h"
#include "toolkit/data/ColumnStore.h"

namespace oreserver::records {

// The position of a field in the layout; throws std::logic_error for a name it does not have.
int indexOf(const Layout& layout, std::string_view name);

// Checked on a statement's first row (PostgreSQL describes its result only once it has run).
// Throws std::logic_error when the statement's columns are not the layout's fields, in order: a query
// and its record drifting apart must fail loudly, not fill the wrong fields.
void checkColumns(const Layout& layout, const db::Statement& statement);

// Appends the statement's current row to the fields [first, end) of the store; the caller commits
// the row count when every field has its values.
void appendCurrentRow(vcl::TColumnStore& store, const db::Statement& statement, std::size_t first = 0,
                      std::size_t end = static_cast<std::size_t>(-1));

// Runs the statement and appends every row, checking its columns; commits the rows.
void appendAllRows(vcl::TColumnStore& store, db::Statement& statement);

}  // namespace oreserver::records
