/*
 * Turns a statement's rows into column blocks, filling some fields from reference rows instead of
 * from the query. A FieldReads is built from a layout and then told its lookups; its append reads
 * one row as cells and has a RowPlacer store the database's own values first and the looked-up
 * ones after. Keys of several columns are packed by keyPart and unpacked by keyParts, so the two
 * must keep one format. The last key searched and its result stay in keys_ from row to row, which
 * spares repeated searches.
 */
#include "records/RowFill.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>
#include <strings.h>

#include "text/Utf8.h"
#include "toolkit/data/SameBytes.h"

namespace oreserver::records {

namespace {

// One row's cells into the blocks. A field looked up is filled once the whole row is in (lookUps), its key
// being anywhere in the row.
class RowPlacer {
 public:
  RowPlacer(ColumnBlocks& blocks, const std::vector<FieldReads::Fill>& fills,
            const std::vector<FieldReads::Lookup>& lookups, std::span<const db::Cell> row, FieldReads::RowKeys& keys)
      : blocks_(blocks), fills_(fills), lookups_(lookups), row_(row), keys_(keys) {}

  void values() {
    for (std::size_t c = 0; c < fills_.size(); ++c) {
      const FieldReads::Fill fill = fills_[c];
      // lookUps gives this column its one value for the row; storing the placeholder too would
      // give it two.
      if (fill.lookedUp) continue;
      const db::Cell& cell = row_[c];
      switch (cell.kind) {
        case db::Cell::Kind::Null:
          blocks_.null(c);
          break;
        case db::Cell::Kind::Number:
          blocks_.number(c, cell.number);
          break;
        case db::Cell::Kind::Bytes:
          text(c, fill.keep, cell.bytes);
          break;
      }
    }
  }
  // The columns are blocks of their own: a field filled after those that follow it is still its row's.
  void lookUps(const std::vector<std::size_t>& fields) {
    // Fields looked up by one key one after another (a product's code, name and unit) share one search.
    const FieldReads::Lookup* previous = nullptr;
    for (std::size_t c : fields) {
      const FieldReads::Lookup& lookup = lookups_[c];
      // When true, keys_.lastFound already answers for this key. If the previous field's key had a
      // null, this one's has it too, and lookUp returns before reading lastFound.
      lookUp(c, previous && previous->names == lookup.names && previous->keyFields == lookup.keyFields);
      previous = &lookup;
    }
  }

 private:
  // A value longer in bytes than keep may still fit in characters: with keep 5, "ação" is 6 bytes
  // in UTF-8 but 4 characters, so it goes through firstChars.
  void text(std::size_t c, std::uint32_t keep, std::string_view value) {
    // No character is shorter than a byte: most values are whole without counting their characters.
    blocks_.bytes(c, value.size() > keep ? text::firstChars(value, keep) : value);
  }
  // The row's key for the lookup; none when a field of it is null.
  std::optional<std::string_view> keyOf(const FieldReads::Lookup& lookup) {
    const auto part = [&](std::size_t field) -> std::optional<std::string_view> {
      const db::Cell& cell = row_[field];
      if (cell.kind == db::Cell::Kind::Null) return std::nullopt;
      // Holds the key's text because FieldReads::lookUp has set every key field to be read as
      // Text.
      return cell.bytes;
    };
    if (lookup.keyFields.size() == 1) return part(lookup.keyFields.front());
    keys_.severalColumns.clear();
    for (std::size_t field : lookup.keyFields) {
      const std::optional<std::string_view> value = part(field);
      if (!value) return std::nullopt;
      NamesByKey::keyPart(keys_.severalColumns, *value);
    }
    // A view of the shared buffer, good until the next key is put together; lookUp copies it into
    // lastKey to compare with later rows.
    return keys_.severalColumns;
  }
  void lookUp(std::size_t c, bool searched) {
    const FieldReads::Lookup& lookup = lookups_[c];
    const std::optional<std::string_view> key = keyOf(lookup);
    if (!key) return blocks_.null(c);
    // Consecutive rows with an equal key in the same names reuse the last result, including a
    // nullptr for a key not found. lastNames starts null, so the first lookup searches.
    if (!searched && (keys_.lastNames != lookup.names || !vcl::SameBytes(keys_.lastKey, *key))) {
      keys_.lastNames = lookup.names;
      keys_.lastKey = *key;
      keys_.lastFound = lookup.names->find(*key);
    }
    const KeyedNames::Values* row = keys_.lastFound;
    if (!row || !(*row)[lookup.value]) return blocks_.null(c);
    text(c, fills_[c].keep, *(*row)[lookup.value]);
  }

  ColumnBlocks& blocks_;
  const std::vector<FieldReads::Fill>& fills_;
  const std::vector<FieldReads::Lookup>& lookups_;
  std::span<const db::Cell> row_;
  FieldReads::RowKeys& keys_;
};

}  // namespace

// Names must match exactly here, case included, unlike in checkColumns.
int indexOf(const Layout& layout, std::string_view name) {
  for (std::size_t i = 0; i < layout.size(); ++i) {
    if (layout[i].Name == name) return static_cast<int>(i);
  }
  throw std::logic_error("o registro não tem o campo " + std::string(name));
}

void checkColumns(const Layout& layout, const db::Statement& statement) {
  // The count comes first, so that the loop below never asks for the name of a column past the
  // result's end.
  if (statement.columnCount() != static_cast<int>(layout.size())) {
    throw std::logic_error("a consulta devolve " + std::to_string(statement.columnCount()) +
                           " colunas; o registro tem " + std::to_string(layout.size()) + " campos");
  }
  for (std::size_t i = 0; i < layout.size(); ++i) {
    const std::string name = statement.columnName(static_cast<int>(i));
    // Case is ignored because databases may fold it: PostgreSQL turns unquoted names into lower
    // case.
    if (strcasecmp(name.c_str(), layout[i].Name.c_str()) != 0) {
      throw std::logic_error("a coluna " + std::to_string(i) + " da consulta é " + name + "; o registro espera " +
                             layout[i].Name);
    }
  }
}

NamesByKey::NamesByKey(db::Statement& statement, std::size_t keyColumns) : keyColumns_(keyColumns) {
  const int keys = static_cast<int>(keyColumns);
  while (statement.next()) {
    std::string key;
    bool nullKey = false;
    for (int c = 0; c < keys; ++c) {
      nullKey = nullKey || statement.isNull(c);
      if (keys == 1) {
        // A key of one column is kept as its bare bytes, with no length before it, and find must
        // be given it in that same form.
        key.assign(statement.getText(c));
      } else {
        keyPart(key, statement.getText(c));
      }
    }
    if (nullKey) continue;
    Values values;
    for (int c = keys; c < statement.columnCount(); ++c) {
      values.push_back(statement.isNull(c) ? std::nullopt : std::optional<std::string>(statement.getString(c)));
    }
    // emplace keeps the row already there, so the first of several rows with the same key wins.
    rows_.emplace(std::move(key), std::move(values));
  }
}

// Without the lengths, ("ab", "c") and ("a", "bc") would both read "abc". The length is four bytes
// in the machine's own order, as keyParts copies it back.
void NamesByKey::keyPart(std::string& key, std::string_view value) {
  const auto size = static_cast<std::uint32_t>(value.size());
  key.append(reinterpret_cast<const char*>(&size), sizeof size);
  key.append(value);
}

// The parts are views into `key` and last no longer than its bytes. For ("ab", "c") the key has 4
// + 2 + 4 + 1 = 11 bytes: the first turn takes 6 and leaves 5 for the second. A length or value
// cut short throws.
void NamesByKey::keyParts(std::string_view key, std::size_t columns, std::vector<std::string_view>& parts) {
  parts.clear();
  for (std::size_t k = 0; k < columns; ++k) {
    std::uint32_t size = 0;
    if (key.size() < sizeof size) throw std::logic_error("chave de várias colunas incompleta");
    std::memcpy(&size, key.data(), sizeof size);
    key.remove_prefix(sizeof size);
    if (key.size() < size) throw std::logic_error("chave de várias colunas incompleta");
    parts.push_back(key.substr(0, size));
    key.remove_prefix(size);
  }
}

const NamesByKey::Values* NamesByKey::find(std::string_view key) const {
  // The transparent hash and equality let the map be searched by a view, with no string built per
  // search. The map does not change after construction, so the pointers returned hold as long as
  // this object does.
  const auto it = rows_.find(key);
  return it == rows_.end() ? nullptr : &it->second;
}

FieldReads::FieldReads(const Layout& layout) : fills_(layout.size()), lookups_(layout.size()) {
  keys_.cells.resize(layout.size());
  for (std::size_t i = 0; i < layout.size(); ++i) {
    const vcl::TColumnDef& def = layout[i];
    if (vcl::StorageOf(def.Type) == vcl::TStorage::Number) {
      kinds_.push_back(db::ReadAs::Number);
    } else if (def.Type == vcl::TFieldType::ftBlob) {
      kinds_.push_back(db::ReadAs::Blob);
    } else {
      kinds_.push_back(db::ReadAs::Text);
      // A size of 0 leaves keep at its maximum, which means no cut; blobs are left uncut in the
      // same way.
      if (def.Size > 0) fills_[i].keep = static_cast<std::uint32_t>(def.Size);
    }
  }
}

void FieldReads::lookUp(std::size_t field, const KeyedNames& names, std::size_t value,
                        std::vector<std::size_t> keyFields) {
  const bool keysRead = std::all_of(keyFields.begin(), keyFields.end(), [&](std::size_t key) {
    // A key field must carry a value from the database: a looked-up field's cell is only a
    // placeholder, so lookups cannot be chained.
    return key != field && key < fills_.size() && !fills_[key].lookedUp;
  });
  // The range test comes first because the next one indexes fills_ by field. A field already
  // serving as a key is refused, since turning it into a placeholder would take the key away from
  // the earlier lookup.
  if (field >= fills_.size() || fills_[field].key || keyFields.size() != names.keyColumns() || !keysRead) {
    throw std::logic_error("o campo consultado não tem um campo lido do banco como chave");
  }
  // Setting a field's lookup again replaces it without listing the field twice, which would append
  // its value twice per row.
  if (!fills_[field].lookedUp) lookedUp_.push_back(field);
  fills_[field].lookedUp = true;
  // The placeholder is read as cheaply as a value can be; whatever it holds is not used.
  kinds_[field] = db::ReadAs::Number;
  // The key is a text whatever its fields hold.
  for (std::size_t key : keyFields) {
    kinds_[key] = db::ReadAs::Text;
    fills_[key].key = true;
  }
  lookups_[field] = {&names, value, std::move(keyFields)};
}

// Although const, this writes to keys_, so one FieldReads must not be used by two threads at once.
// Keys are taken from the cells rather than the blocks, hence uncut by the field's size.
void FieldReads::append(ColumnBlocks& blocks, const db::Statement& statement) const {
  statement.readRow(kinds_, keys_.cells);
  RowPlacer row(blocks, fills_, lookups_, keys_.cells, keys_);
  row.values();
  row.lookUps(lookedUp_);
}

void appendAllRows(vcl::TColumnStore& store, db::Statement& statement) {
  const FieldReads reads(store.Defs());
  ColumnBlocks blocks(store.Defs());
  while (statement.next()) {
    // Checked before the first row is stored; a statement without rows is never checked.
    if (blocks.rows() == 0) checkColumns(store.Defs(), statement);
    reads.append(blocks, statement);
    blocks.commitRow();
  }
  // The store is touched only after the whole statement has been read, so a failure while reading
  // leaves it as it was. The view borrows the blocks, which must stay unchanged until its rows are
  // appended.
  const vcl::TColumnStore read = blocks.view();
  for (std::size_t c = 0; c < store.ColumnCount(); ++c) store.Column(c).AppendRows(read.Column(c));
  // Takes the total, not the increase: 10 rows held and 5 read commit 15.
  store.CommitRows(store.RowCount() + blocks.rows());
}

}  // namespace oreserver::records
