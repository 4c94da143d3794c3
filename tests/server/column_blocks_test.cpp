// A part's blocks as the packet codec reads them: values, nulls across the bytes of the null bits, a
// row taken back before it was committed, and the blocks reused after clear.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "records/ColumnBlocks.h"
#include "toolkit/data/Packet.h"

namespace {

using oreserver::records::ColumnBlocks;

struct Row {
  std::optional<std::string> code;
  std::optional<double> amount;
};

const std::vector<vcl::TColumnDef> kLayout = {{"CODIGO", vcl::TFieldType::ftString, 10},
                                              {"VALOR", vcl::TFieldType::ftFloat, 0}};

void fill(ColumnBlocks& blocks, const Row& row) {
  row.code ? blocks.bytes(0, *row.code) : blocks.null(0);
  row.amount ? blocks.number(1, *row.amount) : blocks.null(1);
}

// The rows as a client decodes them from the packet encoded over the blocks.
std::vector<Row> decoded(const ColumnBlocks& blocks) {
  vcl::TPacketContent content;
  content.Rows = blocks.view();
  const vcl::TPacketContent back = vcl::DecodePacket(vcl::EncodePacket(content));
  std::vector<Row> rows;
  for (std::size_t r = 0; r < back.Rows.RowCount(); ++r) {
    const auto& code = back.Rows.Column(0);
    const auto& amount = back.Rows.Column(1);
    rows.push_back({code.IsNull(r) ? std::nullopt : std::optional<std::string>(code.Bytes(r)),
                    amount.IsNull(r) ? std::nullopt : std::optional<double>(amount.Number(r))});
  }
  return rows;
}

bool same(const std::vector<Row>& a, const std::vector<Row>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].code != b[i].code || a[i].amount != b[i].amount) return false;
  }
  return true;
}

TEST(ColumnBlocks, RowsTakenBackLeaveNoTraceAndTheRestReadsAsGiven) {
  // Seventeen rows cross two bytes of null bits; every third is taken back after its values were given.
  std::vector<Row> kept;
  ColumnBlocks blocks(kLayout);
  for (int i = 0; i < 25; ++i) {
    const Row row{i % 4 == 1 ? std::nullopt : std::optional<std::string>("c" + std::to_string(i)),
                  i % 5 == 2 ? std::nullopt : std::optional<double>(i * 1.5)};
    fill(blocks, row);
    ASSERT_EQ(blocks.pendingBytes(0), row.code.value_or(""));
    ASSERT_EQ(blocks.pendingNumber(1), row.amount.value_or(0.0));
    if (i % 3 == 0) {
      blocks.discardRow();
      continue;
    }
    blocks.commitRow();
    kept.push_back(row);
  }
  EXPECT_EQ(blocks.rows(), kept.size());
  EXPECT_TRUE(same(decoded(blocks), kept));

  // The size the part is cut at counts what the blocks hold, and nothing once they are cleared.
  const std::size_t held = blocks.bytesHeld();
  EXPECT_GT(held, kept.size() * (sizeof(double) + sizeof(std::uint32_t)));
  blocks.clear();
  EXPECT_EQ(blocks.bytesHeld(), 0u);
  EXPECT_TRUE(decoded(blocks).empty());

  // Reused after clear, the blocks hold only the new rows: no null bit of the old ones is left behind.
  const std::vector<Row> next = {{"x", 1}, {std::nullopt, 2}, {"z", std::nullopt}};
  for (const Row& row : next) {
    fill(blocks, row);
    blocks.commitRow();
  }
  EXPECT_TRUE(same(decoded(blocks), next));
  // A copy outlives the blocks it was taken from.
  const vcl::TColumnStore copy = blocks.copy();
  blocks.clear();
  ASSERT_EQ(copy.RowCount(), next.size());
  EXPECT_EQ(copy.Column(0).Bytes(2), "z");
  EXPECT_TRUE(copy.Column(0).IsNull(1));
}

TEST(ColumnBlocks, BlocksGrowPastTheirFirstRoomWithEveryRowKept) {
  // Thousands of rows and texts of every length from none to a few hundred bytes take the blocks past
  // the room they start with, more than once, with rows taken back on the way.
  ColumnBlocks blocks(kLayout);
  for (int round = 0; round < 2; ++round) {
    std::vector<Row> kept;
    const int rows = round == 0 ? 9'000 : 700;
    for (int i = 0; i < rows; ++i) {
      // Each byte of a text differs from its neighbours, so that a short copy that misses or repeats one
      // shows.
      std::string text(static_cast<std::size_t>(i % 301), ' ');
      for (std::size_t k = 0; k < text.size(); ++k) text[k] = char('a' + (i + k) % 26);
      const Row row{i % 11 == 3 ? std::nullopt : std::optional<std::string>(text),
                    i % 7 == 1 ? std::nullopt : std::optional<double>(i + round)};
      fill(blocks, row);
      if (i % 13 == 5) {
        blocks.discardRow();
        continue;
      }
      blocks.commitRow();
      kept.push_back(row);
    }
    EXPECT_TRUE(same(decoded(blocks), kept)) << "round " << round;
    // The second round reuses the first one's memory, none of whose values or null bits may show.
    blocks.clear();
  }
}

}  // namespace
