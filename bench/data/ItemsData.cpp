/*
 * Generates budget items for the benchmarks and hands them out as column stores, as one encoded
 * packet or as a series of smaller packets. The rows follow from the budget and item numbers
 * alone, without randomness, so each run measures the same data. The large set and its packet are
 * built once and shared; the other functions build their results anew on each call.
 */
#include "ItemsData.h"

#include <algorithm>
#include <cstdio>

namespace bench {

using vcl::TFieldType;

// The order is a contract: GenerateItems() writes its columns by index, 0 to 14, so a column
// inserted or moved here must be moved there too.
std::vector<vcl::TColumnDef> ItemFields() {
  return {
      {"CDFILIAL", TFieldType::ftString, 4},        {"NRORCAEVENTO", TFieldType::ftString, 10},
      {"NRSEQORCAEVE", TFieldType::ftFixedChar, 2}, {"NRITEMORCEVE", TFieldType::ftString, 10},
      {"CDPRODUTO", TFieldType::ftString, 10},      {"CDARVPROD", TFieldType::ftString, 20},
      {"NMPRODUTO", TFieldType::ftString, 50},      {"QTITEMORCEVE", TFieldType::ftFloat, 0},
      {"SGUNIDADE", TFieldType::ftString, 10},      {"VRITEMORCEVE", TFieldType::ftFloat, 0},
      {"VRDESCITOREV", TFieldType::ftFloat, 0},     {"VRACREITOREV", TFieldType::ftFloat, 0},
      {"IDITOREVPROD", TFieldType::ftString, 1},    {"NROPCAITOREV", TFieldType::ftString, 2},
      {"CDGRTOTAPROD", TFieldType::ftString, 3},
  };
}

void DefineItems(vcl::TDataSet& ds) {
  for (const vcl::TColumnDef& d : ItemFields()) ds.AddField(d.Name, d.Type, d.Size);
  // The calculated field is left out of ItemFields(), so generated packets carry no values for it.
  ds.AddField("VRTOTALITEM", TFieldType::ftFloat, 0, vcl::TFieldKind::fkCalculated);
}

const vcl::TPacketContent& LargeItems() {
  // Built on the first call and kept, so that call bears the cost of generating 40,000 budgets;
  // make it before timing starts.
  static const vcl::TPacketContent content = GenerateItems(40'000);
  return content;
}

const std::shared_ptr<const vcl::DataPacket>& LargeItemsPacket() {
  static const auto packet = std::make_shared<const vcl::DataPacket>(vcl::EncodePacket(LargeItems()));
  return packet;
}

// Splits the rows in order, the last part taking what is left: 10 rows at 4 per part give 4, 4 and
// 2. rowsPerPart must be above zero, or first never advances.
std::vector<std::shared_ptr<const vcl::DataPacket>> PacketParts(const vcl::TColumnStore& rows,
                                                                std::size_t rowsPerPart) {
  std::vector<std::shared_ptr<const vcl::DataPacket>> parts;
  // The test for zero lets an empty store still yield one packet, which has the columns but no
  // rows.
  for (std::size_t first = 0; first == 0 || first < rows.RowCount(); first += rowsPerPart) {
    vcl::TPacketContent part;
    part.Rows = vcl::TColumnStore(rows.Defs());
    const std::size_t end = std::min(first + rowsPerPart, rows.RowCount());
    std::vector<vcl::Variant> row(rows.ColumnCount());
    for (std::size_t r = first; r < end; ++r) {
      for (std::size_t c = 0; c < row.size(); ++c) row[c] = rows.Column(c).Value(r);
      part.Rows.AppendRow(row);
    }
    parts.push_back(std::make_shared<const vcl::DataPacket>(vcl::EncodePacket(part)));
  }
  return parts;
}

std::string BudgetNumber(int budget) {
  // Pads to the ten characters of NRORCAEVENTO, so 42 becomes "0000000042"; the buffer has room
  // for any 32-bit int.
  char buf[16];
  std::snprintf(buf, sizeof buf, "%010d", budget);
  return buf;
}

// Generated rows all carry the sequence '00', so this selects all the items of one generated
// budget.
std::string BudgetFilter(int budget) { return "NRORCAEVENTO = '" + BudgetNumber(budget) + "' AND NRSEQORCAEVE = '00'"; }

vcl::TPacketContent GenerateItems(int budgets) {
  static const char* const kProducts[] = {"Salgadinho sortido (cento)",    "Bolo de chocolate com morango",
                                          "Refrigerante lata 350ml",       "Água mineral sem gás 500ml",
                                          "Garçom por período de 6 horas", "Toalha de mesa redonda",
                                          "Docinho de brigadeiro",         "Espumante brut nacional",
                                          "Mesa de frios completa",        "Café e chá"};
  static const char* const kUnits[] = {"UN", "CENTO", "KG", "LT", "HORA"};
  vcl::TPacketContent content;
  content.Rows = vcl::TColumnStore(ItemFields());
  vcl::TColumnStore& rows = content.Rows;
  // Widened before multiplying, so the product is not computed in int.
  const std::size_t n = std::size_t(budgets) * kItemsPerBudget;
  rows.Reserve(n);
  char buf[32];
  for (int b = 1; b <= budgets; ++b) {
    const std::string number = BudgetNumber(b);
    for (int i = 1; i <= kItemsPerBudget; ++i) {
      // Picks product, unit and price together. Budget 1, item 2 gives 33 % 10 = 3: the mineral
      // water, unit "LT", price 15.5, tree code "01.03.003".
      const int p = (b * 7 + i * 13) % 10;
      rows.Column(0).AppendBytes("0001");
      rows.Column(1).AppendBytes(number);
      rows.Column(2).AppendBytes("00");
      std::snprintf(buf, sizeof buf, "%d", i);
      rows.Column(3).AppendBytes(buf);
      // Codes run from "001000" to "005999" and repeat across budgets; budget 1, item 2 gets
      // "001033".
      std::snprintf(buf, sizeof buf, "%06d", 1000 + (b * 31 + i) % 5000);
      rows.Column(4).AppendBytes(buf);
      std::snprintf(buf, sizeof buf, "01.%02d.%03d", p, (b + i) % 1000);
      rows.Column(5).AppendBytes(buf);
      rows.Column(6).AppendBytes(kProducts[p]);
      rows.Column(7).AppendNumber(1 + (i % 20));
      rows.Column(8).AppendBytes(kUnits[p % 5]);
      rows.Column(9).AppendNumber(12.5 + p);
      // One item in four has a discount and the others a null, so the column mixes values and
      // nulls.
      if (i % 4 == 0) {
        rows.Column(10).AppendNumber(1.5);
      } else {
        rows.Column(10).AppendNull();
      }
      rows.Column(11).AppendNumber(0);
      rows.Column(12).AppendBytes("N");
      rows.Column(13).AppendBytes(i % 3 == 0 ? "02" : "01");
      rows.Column(14).AppendBytes("001");
    }
  }
  // Values were appended column by column, and the rows are committed together here. Each pass
  // must therefore append exactly one value, or a null, to each of the 15 columns, or they would
  // not all hold n entries.
  rows.CommitRows(n);
  return content;
}

}  // namespace bench
