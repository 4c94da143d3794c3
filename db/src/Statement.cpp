/*
 * Forwards a statement's work to the backend object it owns, so callers never see which database
 * answers. Values are bound by position, next() or exec() runs the text, and the getters read the
 * current row. What is decided here is small: a null C string, a missing column name, the size
 * check before a row is read, and a default row reader built on the backend's own getters.
 */
#include "db/Statement.h"

#include "Backend.h"
#include "db/Error.h"

namespace db {

Statement::Statement(std::unique_ptr<detail::StatementImpl> impl) : impl_(std::move(impl)) {}
Statement::Statement(Statement&&) noexcept = default;
Statement& Statement::operator=(Statement&&) noexcept = default;
// Defined here because destroying the unique_ptr needs the complete StatementImpl from Backend.h.
// A moved-from statement has no impl_, so it may only be assigned to or destroyed.
Statement::~Statement() = default;

Statement& Statement::bind(int position, std::string_view text) {
  impl_->bindText(position, text);
  return *this;
}
Statement& Statement::bind(int position, const char* text) {
  // A string_view cannot be built from a null pointer, so null becomes SQL NULL; "" is still bound
  // as an empty text.
  if (text == nullptr) return bindNull(position);
  return bind(position, std::string_view(text));
}
Statement& Statement::bind(int position, Bytes blob) {
  impl_->bindBlob(position, blob);
  return *this;
}
Statement& Statement::bindInt64(int position, std::int64_t value) {
  impl_->bindInt64(position, value);
  return *this;
}
Statement& Statement::bindDouble(int position, double value) {
  impl_->bindDouble(position, value);
  return *this;
}
Statement& Statement::bindNull(int position) {
  impl_->bindNull(position);
  return *this;
}

bool Statement::next() { return impl_->next(); }
std::int64_t Statement::exec() { return impl_->exec(); }
void Statement::reset() { impl_->reset(); }

int Statement::columnCount() const { return impl_->columnCount(); }
std::string Statement::columnName(int column) const { return impl_->columnName(column); }
std::optional<int> Statement::findColumn(std::string_view name) const { return impl_->findColumn(name); }
int Statement::columnIndex(std::string_view name) const {
  if (auto index = impl_->findColumn(name)) return *index;
  throw Error("column " + std::string(name) + " is not in the result");
}
Type Statement::declaredType(int column) const { return impl_->declaredType(column); }
Type Statement::type(int column) const { return impl_->type(column); }
bool Statement::isNull(int column) const { return impl_->isNull(column); }
std::int64_t Statement::getInt64(int column) const { return impl_->getInt64(column); }
double Statement::getDouble(int column) const { return impl_->getDouble(column); }
std::string_view Statement::getText(int column) const { return impl_->getText(column); }
Bytes Statement::getBlob(int column) const { return impl_->getBlob(column); }
void Statement::readRow(std::span<const ReadAs> kinds, std::span<Cell> row) const {
  // Implementations index a cell for every kind without checking: three kinds with two cells throw
  // here, while with five cells the last two stay untouched.
  if (row.size() < kinds.size()) throw Error("readRow: fewer cells than columns to read");
  impl_->readRow(kinds, row);
}

void detail::StatementImpl::readRow(std::span<const ReadAs> kinds, std::span<Cell> row) const {
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    const int c = static_cast<int>(i);
    Cell& cell = row[i];
    // Tested before any getter; only the kind is set, so number and bytes keep what an earlier row
    // left.
    if (isNull(c)) {
      cell.kind = Cell::Kind::Null;
    } else if (kinds[i] == ReadAs::Number) {
      cell.kind = Cell::Kind::Number;
      cell.number = getDouble(c);
    } else if (kinds[i] == ReadAs::Blob) {
      const Bytes b = getBlob(c);
      cell.kind = Cell::Kind::Bytes;
      cell.bytes = std::string_view(reinterpret_cast<const char*>(b.data()), b.size());
    } else {
      // Text and blob cells share one kind, so the caller must remember which it asked for.
      cell.kind = Cell::Kind::Bytes;
      cell.bytes = getText(c);
    }
  }
}

}  // namespace db
