#include "records/RowFill.h"

#include <stdexcept>
#include <strings.h>

#include "text/Utf8.h"

namespace oreserver::records {

namespace {

class BlockSink final : public db::RowSink {
 public:
  BlockSink(ColumnBlocks& blocks, const std::vector<std::size_t>& sizes, const std::vector<FieldReads::Lookup>& lookups,
            FieldReads::LastFound& last)
      : blocks_(blocks), sizes_(sizes), lookups_(lookups), last_(last) {}
  void null(int column) override { blocks_.null(static_cast<std::size_t>(column)); }
  void number(int column, double value) override { blocks_.number(static_cast<std::size_t>(column), value); }
  void bytes(int column, std::string_view value) override {
    const auto c = static_cast<std::size_t>(column);
    if (const FieldReads::Lookup& lookup = lookups_[c]; lookup.names) {
      if (last_.names != lookup.names || last_.key != value) {
        last_.names = lookup.names;
        last_.key = value;
        last_.row = lookup.names->find(value);
      }
      const NamesByKey::Values* row = last_.row;
      if (!row || !(*row)[lookup.value]) {
        blocks_.null(c);
        return;
      }
      value = *(*row)[lookup.value];
    }
    const std::size_t size = sizes_[c];
    blocks_.bytes(c, size > 0 ? text::firstChars(value, size) : value);
  }

 private:
  ColumnBlocks& blocks_;
  const std::vector<std::size_t>& sizes_;
  const std::vector<FieldReads::Lookup>& lookups_;
  FieldReads::LastFound& last_;
};

}  // namespace

int indexOf(const Layout& layout, std::string_view name) {
  for (std::size_t i = 0; i < layout.size(); ++i) {
    if (layout[i].Name == name) return static_cast<int>(i);
  }
  throw std::logic_error("o registro não tem o campo " + std::string(name));
}

void checkColumns(const Layout& layout, const db::Statement& statement) {
  if (statement.columnCount() != static_cast<int>(layout.size())) {
    throw std::logic_error("a consulta devolve " + std::to_string(statement.columnCount()) +
                           " colunas; o registro tem " + std::to_string(layout.size()) + " campos");
  }
  for (std::size_t i = 0; i < layout.size(); ++i) {
    const std::string name = statement.columnName(static_cast<int>(i));
    if (strcasecmp(name.c_str(), layout[i].Name.c_str()) != 0) {
      throw std::logic_error("a coluna " + std::to_string(i) + " da consulta é " + name + "; o registro espera " +
                             layout[i].Name);
    }
  }
}

NamesByKey::NamesByKey(db::Statement& statement) {
  while (statement.next()) {
    Values values;
    for (int c = 1; c < statement.columnCount(); ++c) {
      values.push_back(statement.isNull(c) ? std::nullopt : std::optional<std::string>(statement.getString(c)));
    }
    rows_.emplace(statement.getString(0), std::move(values));
  }
}

const NamesByKey::Values* NamesByKey::find(std::string_view key) const {
  const auto it = rows_.find(key);
  return it == rows_.end() ? nullptr : &it->second;
}

FieldReads::FieldReads(const Layout& layout) : lookups_(layout.size()) {
  for (const vcl::TColumnDef& def : layout) {
    if (vcl::StorageOf(def.Type) == vcl::TStorage::Number) {
      kinds_.push_back(db::ReadAs::Number);
      sizes_.push_back(0);
    } else if (def.Type == vcl::TFieldType::ftBlob) {
      kinds_.push_back(db::ReadAs::Blob);
      sizes_.push_back(0);
    } else {
      kinds_.push_back(db::ReadAs::Text);
      sizes_.push_back(def.Size > 0 ? static_cast<std::size_t>(def.Size) : 0);
    }
  }
}

void FieldReads::lookUp(std::size_t field, const NamesByKey& names, std::size_t value) {
  // The key is a text whatever the field holds.
  kinds_.at(field) = db::ReadAs::Text;
  lookups_.at(field) = {&names, value};
}

void FieldReads::append(ColumnBlocks& blocks, const db::Statement& statement) const {
  BlockSink sink(blocks, sizes_, lookups_, last_);
  statement.readRow(kinds_, sink);
}

void appendAllRows(vcl::TColumnStore& store, db::Statement& statement) {
  const FieldReads reads(store.Defs());
  ColumnBlocks blocks(store.Defs());
  while (statement.next()) {
    if (blocks.rows() == 0) checkColumns(store.Defs(), statement);
    reads.append(blocks, statement);
    blocks.commitRow();
  }
  const vcl::TColumnStore read = blocks.view();
  for (std::size_t c = 0; c < store.ColumnCount(); ++c) store.Column(c).AppendRows(read.Column(c));
  store.CommitRows(store.RowCount() + blocks.rows());
}

}  // namespace oreserver::records
