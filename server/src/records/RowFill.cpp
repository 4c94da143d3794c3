#include "records/RowFill.h"

#include <stdexcept>
#include <strings.h>

#include "text/Utf8.h"

namespace oreserver::records {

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

void appendCurrentRow(vcl::TColumnStore& store, const db::Statement& statement, std::size_t first,
                      std::size_t end) {
  const auto& defs = store.Defs();
  for (std::size_t i = first; i < defs.size() && i < end; ++i) {
    const int c = static_cast<int>(i);
    vcl::TColumnData& column = store.Column(i);
    if (statement.isNull(c)) {
      column.AppendNull();
    } else if (column.Storage() == vcl::TStorage::Number) {
      column.AppendNumber(statement.getDouble(c));
    } else if (defs[i].Type == vcl::TFieldType::ftBlob) {
      const db::Bytes b = statement.getBlob(c);
      column.AppendBytes(std::string_view(reinterpret_cast<const char*>(b.data()), b.size()));
    } else if (defs[i].Size > 0) {
      column.AppendBytes(text::firstChars(statement.getText(c), static_cast<std::size_t>(defs[i].Size)));
    } else {
      column.AppendBytes(statement.getText(c));
    }
  }
}

void appendAllRows(vcl::TColumnStore& store, db::Statement& statement) {
  std::size_t rows = store.RowCount();
  const std::size_t first = rows;
  while (statement.next()) {
    if (rows == first) checkColumns(store.Defs(), statement);
    appendCurrentRow(store, statement);
    ++rows;
  }
  store.CommitRows(rows);
}

}  // namespace oreserver::records
