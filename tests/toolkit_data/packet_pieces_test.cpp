// A packet written as pieces (its frame, and its column blocks where they lie) is, joined, the packet
// EncodePacket writes, for every kind of field and content.
#include <gtest/gtest.h>

#include "toolkit/data/Packet.h"
#include "toolkit/data/TClientDataSet.h"

namespace vcl {
namespace {

const std::vector<TColumnDef> kEveryKind{
    {"TEXTO", TFieldType::ftString, 20, true, pfInKey | pfInWhere},
    {"FIXO", TFieldType::ftFixedChar, 2, false, pfDefault},
    {"VALOR", TFieldType::ftFloat, 0, false, pfDefault},
    {"DATA", TFieldType::ftDateTime, 0, false, pfHidden},
    {"MEMO", TFieldType::ftMemo, 0, false, pfDefault},
    {"BLOB", TFieldType::ftBlob, 0, false, pfDefault},
    {"INTEIRO", TFieldType::ftInteger, 0, false, pfDefault},
    {"LOGICO", TFieldType::ftBoolean, 0, false, pfDefault},
};

struct Rows {
  const char* name;
  std::size_t count;
  // Whether row r of column c is null, and the text of a text column's row.
  bool (*null)(std::size_t r, std::size_t c);
  std::string (*text)(std::size_t r, std::size_t c);
};

TColumnStore Fill(const Rows& rows) {
  TColumnStore store(kEveryKind);
  for (std::size_t c = 0; c < kEveryKind.size(); ++c) {
    TColumnData& column = store.Column(c);
    for (std::size_t r = 0; r < rows.count; ++r) {
      if (rows.null(r, c)) {
        column.AppendNull();
      } else if (column.Storage() == TStorage::Number) {
        column.AppendNumber(static_cast<double>(r) * 1.5 - static_cast<double>(c));
      } else {
        column.AppendBytes(rows.text(r, c));
      }
    }
  }
  store.CommitRows(rows.count);
  return store;
}

std::size_t BlockBytes(const TColumnStore& store) {
  std::size_t n = 0;
  for (std::size_t c = 0; c < store.ColumnCount(); ++c) {
    const TColumnData& col = store.Column(c);
    n += col.NullBlock().size() + col.NumberBlock().size() + col.OffsetBlock().size() + col.ByteBlock().size();
  }
  return n;
}

DataPacket Joined(const TPacketPieces& pieces) {
  DataPacket out;
  for (const auto piece : pieces.Pieces()) {
    EXPECT_FALSE(piece.empty());
    out.insert(out.end(), piece.begin(), piece.end());
  }
  return out;
}

const Rows kCases[] = {
    {"no rows", 0, [](std::size_t, std::size_t) { return false; }, nullptr},
    {"one row of empty texts", 1, [](std::size_t, std::size_t) { return false; },
     [](std::size_t, std::size_t) { return std::string(); }},
    // Nulls at every bit of the null bytes, a different pattern per column, and rows ending mid-byte.
    {"nulls at every bit", 61, [](std::size_t r, std::size_t c) { return (r * 5 + c) % 7 < 3; },
     [](std::size_t r, std::size_t) { return "ção " + std::to_string(r); }},
    {"every row null", 9, [](std::size_t, std::size_t) { return true; }, nullptr},
    // Texts of one column past 64 KiB, and blocks of every bin header's width.
    {"long texts", 40, [](std::size_t r, std::size_t c) { return r == 3 && c == 1; },
     [](std::size_t r, std::size_t c) { return std::string(c == 4 ? 3'000 + r : r % 4, static_cast<char>('a' + c)); }},
    {"many rows", 40'000, [](std::size_t r, std::size_t) { return r % 11 == 0; },
     [](std::size_t r, std::size_t c) { return c == 5 ? std::string(r % 3, '\0') : std::to_string(r % 97); }},
};

TEST(ToolkitDataPacketPieces, JoinedAreTheEncodedPacketAndReferToEveryColumnBlock) {
  // One set of pieces for every case, as a sender reuses it from one packet to the next.
  TPacketPieces pieces;
  for (const Rows& rows : kCases) {
    TPacketContent content;
    content.Rows = Fill(rows);
    EncodePacket(content, pieces);
    EXPECT_EQ(Joined(pieces), EncodePacket(content)) << rows.name;
    EXPECT_EQ(pieces.Size(), EncodePacket(content).size()) << rows.name;
    // The frame holds no column's bytes: each non-empty block is one piece where the store keeps it.
    EXPECT_EQ(pieces.Size() - pieces.Frame.size(), BlockBytes(content.Rows)) << rows.name;
    for (const auto& block : pieces.Blocks) EXPECT_FALSE(block.Bytes.empty()) << rows.name;
  }
}

// With pending changes the row states and the originals travel too; the states, made while writing, are
// in the frame.
TEST(ToolkitDataPacketPieces, PendingChangesAreTheEncodedPacketToo) {
  TClientDataSet ds;
  for (const TColumnDef& d : kEveryKind) ds.AddField(d.Name, d.Type, d.Size);
  ds.CreateDataSet();
  for (int r = 0; r < 12; ++r) {
    ds.AppendRecord({"t" + std::to_string(r), "0", r * 2.5, 45000.5, std::string(5000, 'm'), "b", r, r % 2 == 0});
  }
  ds.MergeChangeLog();
  ds.SetRecNo(3);
  ds.Edit();
  ds.FieldByName("MEMO")->SetAsString("alterado");
  ds.Post();
  ds.SetRecNo(5);
  ds.Delete();
  ds.AppendRecord({"novo", Variant(), Variant(), Variant(), Variant(), Variant(), Variant(), Variant()});

  const TPacketContent content = DecodePacket(std::make_shared<const DataPacket>(ds.Data()));
  ASSERT_TRUE(content.HasChanges());
  TPacketPieces pieces;
  EncodePacket(content, pieces);
  EXPECT_EQ(Joined(pieces), EncodePacket(content));
  EXPECT_EQ(pieces.Size() - pieces.Frame.size(), BlockBytes(content.Rows) + BlockBytes(content.Originals));
}

}  // namespace
}  // namespace vcl
