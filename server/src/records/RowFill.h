#pragma once
// Database rows into a record's blocks (ColumnBlocks.h): result column i fills field i of the layout,
// texts cut to the field's size in characters, nulls kept as nulls. The values go from the database's
// own buffers into the columns' blocks (text bytes to the byte block, numbers to the float block), with
// no value made in between.
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "db/Statement.h"
#include "records/ColumnBlocks.h"
#include "server/Records.h"
#include "toolkit/data/ColumnStore.h"

namespace oreserver::records {

// The position of a field in the layout; throws std::logic_error for a name it does not have.
int indexOf(const Layout& layout, std::string_view name);

// Checked on a statement's first row (PostgreSQL describes its result only once it has run).
// Throws std::logic_error when the statement's columns are not the layout's fields, in order: a query
// and its record drifting apart must fail loudly, not fill the wrong fields.
void checkColumns(const Layout& layout, const db::Statement& statement);

// Values that a row's fields take by the row's values of other fields (its key), in place of a join.
class KeyedNames {
 public:
  using Values = std::vector<std::optional<std::string>>;
  // The values of the row of this key, nullptr when there is none. A key of several columns is their
  // values one after the other, each put as NamesByKey::keyPart puts it.
  virtual const Values* find(std::string_view key) const = 0;
  virtual std::size_t keyColumns() const = 0;

 protected:
  ~KeyedNames() = default;
};

// The rows of a small reference table by their key, read once so that rows referring to it take its
// values from memory instead of joining it row by row.
class NamesByKey final : public KeyedNames {
 public:
  // The statement's first `keyColumns` columns are the key, the others the values. A key of several
  // columns is their values one after the other, each put as keyPart puts it; a row with a null in its
  // key is left out, since no join would match it.
  explicit NamesByKey(db::Statement& statement, std::size_t keyColumns = 1);
  const Values* find(std::string_view key) const override;
  std::size_t keyColumns() const override { return keyColumns_; }
  // One value of a key of several columns: its length, then its bytes, so that no two keys read alike.
  static void keyPart(std::string& key, std::string_view value);
  // The values of a key of `columns` columns put together by keyPart, into `parts`.
  static void keyParts(std::string_view key, std::size_t columns, std::vector<std::string_view>& parts);

 private:
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>()(key); }
  };
  std::unordered_map<std::string, Values, KeyHash, std::equal_to<>> rows_;
  std::size_t keyColumns_;
};

// How the fields of a layout are read from a statement's columns, worked out once for all its rows.
class FieldReads {
 public:
  explicit FieldReads(const Layout& layout);
  // The field takes value number `value` of the row of `names` whose key is this row's values of the
  // fields `keyFields` (read from the database, before or after it, as many as the names' key has), and
  // a null (as a left join gives) for a null in the key or a key that is not there. The field's own
  // column is a placeholder (the query's NULL AS the field): what it holds is not used.
  void lookUp(std::size_t field, const KeyedNames& names, std::size_t value, std::vector<std::size_t> keyFields);
  // Appends the statement's current row to the blocks (of the same layout); the caller commits the row.
  void append(ColumnBlocks& blocks, const db::Statement& statement) const;

  // What becomes of a column's value, read once per value: the bytes a text keeps at most before its
  // characters are counted, whether the field is looked up (its column a placeholder) or is a lookup's key
  // (which no field may be looked up into).
  struct Fill {
    std::uint32_t keep = std::numeric_limits<std::uint32_t>::max();
    bool lookedUp = false;
    bool key = false;
  };
  struct Lookup {
    const KeyedNames* names = nullptr;
    std::size_t value = 0;
    std::vector<std::size_t> keyFields;
  };
  // The row being appended as the database hands it over, and the key looked up last with what it
  // found: the fields looked up usually share their key (a product's code, name and unit).
  struct RowKeys {
    std::vector<db::Cell> cells;  // the database's values, valid for the row
    const KeyedNames* lastNames = nullptr;
    std::string lastKey;
    std::string severalColumns;  // the row's key of several columns, being put together
    const KeyedNames::Values* lastFound = nullptr;
  };

 private:
  std::vector<db::ReadAs> kinds_;
  std::vector<Fill> fills_;
  std::vector<Lookup> lookups_;
  std::vector<std::size_t> lookedUp_;  // the fields with a lookup, each once
  mutable RowKeys keys_;
};

// Runs the statement and appends every row, checking its columns; commits the rows.
void appendAllRows(vcl::TColumnStore& store, db::Statement& statement);

}  // namespace oreserver::records
