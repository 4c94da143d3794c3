/*
 * Checks that column stores joined by ConcatenateStores match a store built in one go. Both sides
 * are compared as encoded packets, so a stray null bit shows up as well as a wrong value. The
 * parts come either from Rows, which makes consecutive rows, or from DecodePacket, whose columns
 * can borrow the packet's memory.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PartsData.h"
#include "toolkit/data/ColumnStore.h"
#include "toolkit/data/Packet.h"

namespace vcl {
namespace {

using parts_data::EveryKind;
using parts_data::Packet;
using parts_data::Rows;

// Takes the store by value, so a test can encode a copy and go on appending to the original.
DataPacket Encoded(TColumnStore rows) {
  TPacketContent content;
  content.Rows = std::move(rows);
  return EncodePacket(content);
}

// Cuts a one-row store out at the given row number and reads its single cell per column, so an
// appended row equals the one Packet holds at that position.
std::vector<Variant> RowAt(const std::vector<TColumnDef>& defs, std::size_t row) {
  const TColumnStore one = Rows(defs, row, 1);
  std::vector<Variant> values;
  for (std::size_t c = 0; c < defs.size(); ++c) values.push_back(one.Column(c).Value(0));
  return values;
}

// A sender may leave the bits past the last row set: every null block of a packet of fewer than eight
// rows gets them all set here.
DataPacket WithPaddingBitsSet(DataPacket packet, std::size_t rows) {
  const std::vector<std::uint8_t> key = {0xa5, 'n', 'u', 'l', 'l', 's', 0xc4, 0x01};
  // The strict bound leaves room for the byte after the key, which is the one changed.
  for (std::size_t at = 0; at + key.size() < packet.size(); ++at) {
    // With three rows the mask is 0xF8: bits 0 to 2 keep the real null flags and bits 3 to 7 are
    // set.
    if (std::equal(key.begin(), key.end(), packet.begin() + std::ptrdiff_t(at)))
      packet[at + key.size()] = std::uint8_t(packet[at + key.size()] | (0xFFu << rows));
  }
  return packet;
}

TEST(ToolkitDataConcatenate, StoresFilledRowByRowJoinIntoTheWholeAndTakeMoreRowsAfter) {
  // Joins that fall inside a byte of null bits (3 and 5), on its edge (8 and 1), and with empty
  // parts first or last.
  const std::vector<std::vector<std::size_t>> cases = {{3, 5}, {8, 1}, {0, 0, 9}, {7, 0}, {2, 2, 2, 2, 2}};
  const std::vector<TColumnDef> defs = EveryKind();
  for (const auto& sizes : cases) {
    SCOPED_TRACE(::testing::PrintToString(sizes));
    std::vector<TColumnStore> parts;
    std::size_t rows = 0;
    for (std::size_t n : sizes) {
      parts.push_back(Rows(defs, rows, n));
      rows += n;
    }
    TColumnStore joined = ConcatenateStores(std::move(parts));
    EXPECT_EQ(Encoded(joined), Packet(defs, 0, rows));
    joined.AppendRow(RowAt(defs, rows));
    joined.AppendRow(RowAt(defs, rows + 1));
    EXPECT_EQ(Encoded(std::move(joined)), Packet(defs, 0, rows + 2));
  }
}

TEST(ToolkitDataConcatenate, BitsPastTheLastRowOfAReceivedPacketDoNotBecomeNulls) {
  const std::vector<TColumnDef> defs = EveryKind();
  const auto padded = std::make_shared<const DataPacket>(WithPaddingBitsSet(Packet(defs, 0, 3), 3));
  ASSERT_NE(*padded, Packet(defs, 0, 3)) << "no null block was found to spoil";

  std::vector<TColumnStore> parts;
  parts.push_back(DecodePacket(padded).Rows);
  // Rows 3 to 7 land on the bits spoiled in the first part's null byte, so taking that byte over
  // whole would turn them into nulls.
  parts.push_back(Rows(defs, 3, 6));
  EXPECT_EQ(Encoded(ConcatenateStores(std::move(parts))), Packet(defs, 0, 9));

  TColumnStore appended = DecodePacket(padded).Rows;
  appended.AppendRow(RowAt(defs, 3));
  EXPECT_EQ(Encoded(std::move(appended)), Packet(defs, 0, 4));
}

TEST(ToolkitDataConcatenate, OneStoreIsReturnedAsItIs) {
  const auto bytes = std::make_shared<const DataPacket>(Packet(EveryKind(), 0, 12));
  std::vector<TColumnStore> parts;
  parts.push_back(DecodePacket(bytes).Rows);
  // The address is taken before the move; finding it again afterwards shows the null block was not
  // copied.
  const char* nulls = parts.front().Column(4).NullBlock().data();
  const TColumnStore same = ConcatenateStores(std::move(parts));
  EXPECT_TRUE(same.Column(4).Borrowed());
  EXPECT_EQ(same.Column(4).NullBlock().data(), nulls);
}

TEST(ToolkitDataConcatenate, StoresOfOtherColumnsOrNoStoreAtAllAreRefused) {
  const std::vector<TColumnDef> defs = EveryKind();
  std::vector<TColumnDef> other = defs;
  other[6].Type = TFieldType::ftFloat;
  std::vector<TColumnStore> parts;
  parts.push_back(Rows(defs, 0, 2));
  parts.push_back(Rows(defs, 2, 2));
  parts.push_back(Rows(other, 4, 2));
  try {
    ConcatenateStores(std::move(parts));
    ADD_FAILURE() << "stores of other columns were joined";
  } catch (const EDatabaseError& e) {
    EXPECT_STREQ(e.what(),
                 "Registros em partes: a parte 3 de 3 não tem os campos da primeira (o campo QTDE é do "
                 "tipo float em vez de integer)");
  }
  try {
    ConcatenateStores({});
    ADD_FAILURE() << "nothing was joined";
  } catch (const EDatabaseError& e) {
    EXPECT_STREQ(e.what(), "Não há partes de registros para juntar");
  }
}

}  // namespace
}  // namespace vcl
