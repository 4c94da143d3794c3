/*
 * Makes test rows whose values depend only on field type, row number and column index, then stores
 * or encodes them. ValueAt produces each value, Rows collects them, Packet encodes the result and
 * Slices does so for consecutive ranges. Two more functions give a packet with a pending insert
 * and one cut short.
 */
#include "PartsData.h"

#include <string>

namespace vcl::parts_data {

namespace {

std::string Repeat(std::string_view piece, std::size_t times) {
  std::string s;
  for (std::size_t i = 0; i < times; ++i) s += piece;
  return s;
}

Variant ValueAt(TFieldType type, std::size_t row, std::size_t column) {
  // Column 0 is never null. Column 1 is null in rows 0, 4, 8 and column 2 in rows 3, 7, 11.
  if (column > 0 && (row + column) % 4 == 1) return {};
  const double r = double(row);
  switch (type) {
    case TFieldType::ftString:
      return "Orçamento " + std::to_string(row);
    case TFieldType::ftFixedChar:
      return std::string(3, char('A' + row % 26));
    case TFieldType::ftFloat:
      return r * 1.25 - 3;
    case TFieldType::ftDateTime:
      return 46000 + r + 0.5;
    case TFieldType::ftMemo:
      // Row 0 gives an empty text, which is not the same as null.
      return Repeat("á", row % 97);
    case TFieldType::ftBlob:
      // Built from a list of chars, because a plain C string would end at the leading zero byte.
      return std::string{'\0', char(0xFF), char(row & 0xFF)};
    case TFieldType::ftInteger:
      return double(row % 100);
    case TFieldType::ftBoolean:
      return row % 2 == 0;
  }
  return {};
}

}  // namespace

std::vector<TColumnDef> EveryKind() {
  return {
      {"NOME", TFieldType::ftString, 20, true, pfDefault | pfInKey},
      {"SIGLA", TFieldType::ftFixedChar, 3, false, pfDefault},
      {"VALOR", TFieldType::ftFloat, 0, false, pfInUpdate},
      {"DATA", TFieldType::ftDateTime, 0, false, pfDefault},
      {"OBS", TFieldType::ftMemo, 0, false, pfDefault},
      {"FOTO", TFieldType::ftBlob, 0, false, pfHidden},
      {"QTDE", TFieldType::ftInteger, 0, false, pfDefault},
      {"ATIVO", TFieldType::ftBoolean, 0, true, pfDefault},
  };
}

TColumnStore Rows(const std::vector<TColumnDef>& defs, std::size_t first, std::size_t count) {
  TColumnStore store(defs);
  std::vector<Variant> row(defs.size());
  // Counts from first, not from zero, so Rows(defs, 4, 2) equals the last two rows of Rows(defs,
  // 0, 6).
  for (std::size_t r = first; r < first + count; ++r) {
    for (std::size_t c = 0; c < defs.size(); ++c) row[c] = ValueAt(defs[c].Type, r, c);
    store.AppendRow(row);
  }
  return store;
}

DataPacket Packet(const std::vector<TColumnDef>& defs, std::size_t first, std::size_t count) {
  TPacketContent content;
  content.Rows = Rows(defs, first, count);
  return EncodePacket(content);
}

std::vector<std::shared_ptr<const DataPacket>> Slices(const std::vector<TColumnDef>& defs,
                                                      const std::vector<std::size_t>& sizes) {
  std::vector<std::shared_ptr<const DataPacket>> parts;
  std::size_t first = 0;
  // Sizes 3, 0, 2 give rows 0 to 2, a packet without rows, then rows 3 and 4.
  for (std::size_t n : sizes) {
    parts.push_back(std::make_shared<const DataPacket>(Packet(defs, first, n)));
    first += n;
  }
  return parts;
}

DataPacket WithPendingChange(const std::vector<TColumnDef>& defs) {
  TPacketContent content;
  content.Rows = Rows(defs, 4, 2);
  content.States = {TRowState::Unchanged, TRowState::Inserted};
  // Has the columns but no rows, as an inserted row has no earlier values to keep.
  content.Originals = TColumnStore(defs);
  return EncodePacket(content);
}

DataPacket Truncated(DataPacket packet) {
  // Needs a packet of at least five bytes, or the subtraction wraps around. The caller's packet
  // stays whole, since this is a copy.
  packet.resize(packet.size() - 5);
  return packet;
}

}  // namespace vcl::parts_data
