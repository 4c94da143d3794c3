/*
 * Checks packets as the carrier of rows between datasets: a TClientDataSet or a TPacketBuilder
 * produces the bytes, and SetData or DecodePacket reads them back. Comparing packets byte for byte
 * shows that two ways of making the same rows agree. Pending changes, matching of columns to
 * fields, refused packets and packets of several megabytes are covered too. The refusal tests move
 * the cursor away from the first row beforehand, so that a dataset reloaded by mistake would show.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Budgets.h"
#include "toolkit/data/TClientDataSet.h"

namespace vcl {
namespace {

// One field of every kind.
void DefineAllKinds(TDataSet& ds) {
  ds.AddField("TEXTO", TFieldType::ftString, 20);
  ds.AddField("FIXO", TFieldType::ftFixedChar, 2);
  ds.AddField("VALOR", TFieldType::ftFloat);
  ds.AddField("DATA", TFieldType::ftDateTime);
  ds.AddField("MEMO", TFieldType::ftMemo);
  ds.AddField("BLOB", TFieldType::ftBlob);
  ds.AddField("INTEIRO", TFieldType::ftInteger);
  ds.AddField("LOGICO", TFieldType::ftBoolean);
}

// The length is passed because the text contains a zero byte; built from the pointer alone, the
// string would stop there.
const std::string kBlob("{\\rtf1 \x00\xff\x80 \\par}", 17);

// Values follow the field order of DefineAllKinds. The second row is all nulls and the third holds
// empty texts and zeros, so a packet that confused null with empty would fail. The others reach
// for extremes, such as the largest 32-bit integer, the smallest positive double and a memo of
// more than 3000 bytes.
std::vector<std::vector<Variant>> AllKindsRows() {
  return {
      {"Ação São João", "00", 1234.5, EncodeDateTime(2026, 12, 18, 14, 30, 0), "linha 1\nlinha 2 ç", kBlob, 42, true},
      {Variant(), Variant(), Variant(), Variant(), Variant(), Variant(), Variant(), Variant()},
      {"", "01", -0.0, 0.0, "", std::string(), -7, false},
      {"D'Ávila \"aspas\"", "99", 1e300, -1.25, std::string(3000, 'x') + "ção", std::string(1, '\0'), 2147483647, true},
      {"x", "0", std::numeric_limits<double>::denorm_min(), 46374.999988, "é", "\x7f", 0, false},
  };
}

TEST(ToolkitDataPacket, RoundTripOfEveryKindWithNullsAccentsAndBlobs) {
  TClientDataSet source;
  DefineAllKinds(source);
  source.CreateDataSet();
  for (const auto& row : AllKindsRows()) source.AppendRecord(row);
  // Appended rows count as pending inserts until they are merged; without this the target would
  // not report zero changes at the end.
  source.MergeChangeLog();
  const DataPacket packet = source.Data();

  TClientDataSet target;
  DefineAllKinds(target);
  target.SetData(packet);
  // Fatal on a mismatch, because the loop below uses the record position as an index into the
  // expected rows.
  ASSERT_EQ(target.RecordCount(), 5);
  const auto rows = AllKindsRows();
  int r = 0;
  for (target.First(); !target.Eof(); target.Next(), ++r) {
    for (int f = 0; f < target.FieldCount(); ++f) {
      const Variant got = target.Fields(f)->Value();
      EXPECT_EQ(got, rows[std::size_t(r)][std::size_t(f)]) << "row " << r << " field " << f;
    }
  }
  EXPECT_EQ(target.Data(), packet);  // an unchanged dataset gives back the same bytes
  EXPECT_EQ(target.ChangeCount(), 0);
}

TEST(ToolkitDataPacket, PendingChangesTravelWithOriginals) {
  TClientDataSet client;
  testing::DefineBudgetFields(client);
  testing::FillBudgets(client, testing::SampleBudgets());
  // Record numbers start at 1, so this is the first sample row, 123/00; the row deleted below is
  // the second, 123/01.
  client.SetRecNo(1);
  client.Edit();
  client.FieldByName("NMCLIENTE")->SetAsString("Marcado");
  client.Post();
  client.SetRecNo(2);
  client.Delete();
  client.AppendRecord({"AB01", "0000000130", "00", "Novo", 9.0, Variant()});
  ASSERT_EQ(client.ChangeCount(), 3);

  const TPacketContent sent = DecodePacket(client.Data());
  // Four loaded rows and one appended. The deleted row still travels, marked as Deleted, so that
  // the receiver can restore it.
  ASSERT_EQ(sent.Rows.RowCount(), 5u);
  const std::vector<TRowState> states{TRowState::Modified, TRowState::Deleted, TRowState::Unchanged,
                                      TRowState::Unchanged, TRowState::Inserted};
  EXPECT_EQ(sent.States, states);
  const int nm = sent.Rows.IndexOf("NMCLIENTE");
  EXPECT_EQ(sent.Rows.Column(std::size_t(nm)).Value(0), Variant("Marcado"));
  // For a modified row the original is the value before the edit, while the column itself already
  // holds the new one.
  EXPECT_EQ(sent.OriginalValue(0, std::size_t(nm)), Variant("D'Ávila Buffet"));
  EXPECT_EQ(sent.OriginalValue(2, std::size_t(nm)), Variant());  // unchanged: the current value (null)

  // A receiver holds the same state: same count, and undoing gives back what was loaded.
  TClientDataSet server;
  testing::DefineBudgetFields(server);
  server.SetData(client.Data());
  EXPECT_EQ(server.ChangeCount(), 3);
  // The packet carries five rows, but the deleted one is not counted among the records.
  EXPECT_EQ(server.RecordCount(), 4);
  EXPECT_EQ(server.Data(), client.Data());
  // Undoing has to reverse all three kinds of change: the edited name returns, 123/01 comes back
  // and the appended row 130/00 goes.
  server.CancelUpdates();
  EXPECT_EQ(testing::Keys(server), (std::vector<std::string>{"123/00", "123/01", "124/00", "125/00"}));
  server.First();
  EXPECT_EQ(server.FieldByName("NMCLIENTE")->AsString(), "D'Ávila Buffet");
}

TEST(ToolkitDataPacket, BuilderMakesPacketsWithoutADataSet) {
  TPacketBuilder byRow;
  byRow.AddField("NRORCAEVENTO", TFieldType::ftString, 10, true, pfInKey | pfInWhere);
  byRow.AddField("VRTOTAL", TFieldType::ftFloat);
  // Values fill the fields from left to right, and the value for the last field completes the row.
  // AppendRow further down supplies a whole row at once.
  byRow.AddText("0000000001").AddNumber(10.5);
  byRow.AddNull().AddNull();
  byRow.AppendRow({"0000000003", 7});
  EXPECT_EQ(byRow.RowCount(), 3u);

  TPacketBuilder byColumn({{"NRORCAEVENTO", TFieldType::ftString, 10, true, pfInKey | pfInWhere},
                           {"VRTOTAL", TFieldType::ftFloat, 0, false, pfDefault}});
  // The columns are filled directly and independently here, so each needs exactly three entries,
  // nulls included, before CommitRows(3) declares the rows.
  TColumnStore& rows = byColumn.Rows();
  rows.Column(0).AppendBytes("0000000001");
  rows.Column(0).AppendNull();
  rows.Column(0).AppendBytes("0000000003");
  rows.Column(1).AppendNumber(10.5);
  rows.Column(1).AppendNull();
  rows.Column(1).AppendNumber(7);
  byColumn.CommitRows(3);
  // Equal bytes also show that the integer 7 given to AppendRow is stored in the float column just
  // like the 7 given to AppendNumber.
  EXPECT_EQ(byRow.Finish(), byColumn.Finish());

  // Finish has already been called on this builder, so this also relies on a second call giving
  // the full packet.
  const TPacketContent read = DecodePacket(byRow.Finish());
  EXPECT_EQ(read.Rows.Defs()[0], (TColumnDef{"NRORCAEVENTO", TFieldType::ftString, 10, true, pfInKey | pfInWhere}));
  EXPECT_EQ(read.Rows.Column(1).Value(0), Variant(10.5));
  EXPECT_TRUE(read.Rows.Column(0).IsNull(1));

  TPacketBuilder incomplete;
  incomplete.AddField("A", TFieldType::ftString, 1);
  incomplete.AddField("B", TFieldType::ftString, 1);
  // Only A gets a value, which leaves the row half filled: the packet cannot be finished, and a
  // further field is refused as well.
  incomplete.AddText("a");
  EXPECT_THROW(incomplete.Finish(), EDatabaseError);
  EXPECT_THROW(incomplete.AddField("C", TFieldType::ftString, 1), EDatabaseError);
}

TEST(ToolkitDataPacket, ColumnsMatchFieldsByName) {
  // Columns in another order, in another case, plus one the dataset does not know.
  TPacketBuilder b;
  b.AddField("vrtotal", TFieldType::ftInteger);  // numbers convert among themselves
  b.AddField("EXTRA", TFieldType::ftString, 5);
  b.AddField("NRSEQORCAEVE", TFieldType::ftString, 2);  // text kinds convert among themselves
  b.AddField("DTEVENTO", TFieldType::ftDateTime);
  b.AddField("NMCLIENTE", TFieldType::ftMemo);
  b.AddField("NRORCAEVENTO", TFieldType::ftString, 10);
  b.AddField("CDFILIAL", TFieldType::ftString, 4);
  // The values follow the packet's column order, not the dataset's. The integer 3 must arrive in
  // VRTOTAL as 3.0.
  b.AppendRow({3, "x", "00", 46374.5, "Cliente", "0000000001", "AB01"});
  TClientDataSet ds;
  testing::DefineBudgetFields(ds);
  ds.SetData(b.Finish());
  EXPECT_EQ(ds.FieldByName("VRTOTAL")->AsFloat(), 3.0);
  EXPECT_EQ(ds.FieldByName("NMCLIENTE")->AsString(), "Cliente");
  // An unknown column is passed over: it neither causes an error nor adds a field to the dataset.
  EXPECT_EQ(ds.FindField("EXTRA"), nullptr);
}

TEST(ToolkitDataPacket, PacketsThatDoNotFitAreClearErrors) {
  struct Case {
    const char* name;
    std::vector<TColumnDef> fields;
    const char* message;
  };
  const std::vector<TColumnDef> good = {
      {"CDFILIAL", TFieldType::ftString, 4},     {"NRORCAEVENTO", TFieldType::ftString, 10},
      {"NRSEQORCAEVE", TFieldType::ftString, 2}, {"NMCLIENTE", TFieldType::ftString, 50},
      {"VRTOTAL", TFieldType::ftFloat, 0},       {"DTEVENTO", TFieldType::ftDateTime, 0}};
  // Both helpers copy the good definitions and spoil a single field, so each case has one possible
  // reason for refusal.
  auto without = [&](std::size_t i) {
    auto f = good;
    f.erase(f.begin() + long(i));
    return f;
  };
  auto retyped = [&](std::size_t i, TFieldType t) {
    auto f = good;
    f[i].Type = t;
    return f;
  };
  const Case cases[] = {
      {"missing field", without(3), "cdsX: o pacote de dados não tem o campo NMCLIENTE"},
      {"text for a number", retyped(4, TFieldType::ftString),
       "cdsX: o campo VRTOTAL é float, mas o pacote o traz como string"},
      {"number for a text", retyped(1, TFieldType::ftInteger),
       "cdsX: o campo NRORCAEVENTO é string, mas o pacote o traz como integer"},
  };
  for (const Case& c : cases) {
    TClientDataSet ds;
    // The messages begin with the dataset's name, so it must be set for the expected texts to
    // match.
    ds.SetName("cdsX");
    testing::DefineBudgetFields(ds);
    testing::FillBudgets(ds, testing::SampleBudgets());
    ds.SetRecNo(2);
    try {
      // The packet has fields but no rows: the definitions alone must be enough for the refusal.
      ds.SetData(TPacketBuilder(c.fields).Finish());
      // Reached only if SetData did not throw. The failure is not fatal, so the remaining cases
      // still run.
      ADD_FAILURE() << c.name;
    } catch (const EPacketError& e) {
      EXPECT_STREQ(e.what(), c.message) << c.name;
    }
    // Refused before anything is touched: the dataset stays open on the rows it had.
    EXPECT_TRUE(ds.Active()) << c.name;
    EXPECT_EQ(ds.RecordCount(), int(testing::SampleBudgets().size())) << c.name;
    EXPECT_EQ(ds.RecNo(), 2) << c.name;
  }
}

TEST(ToolkitDataPacket, BadBytesLeaveTheDataSetAsItWas) {
  TClientDataSet ds;
  testing::DefineBudgetFields(ds);
  testing::FillBudgets(ds, testing::SampleBudgets());
  ds.SetRecNo(2);
  // Here reading the bytes fails, before there are any fields to match, and the open rows and the
  // cursor must survive that as well.
  EXPECT_THROW(ds.SetData(DataPacket{0x81, 0xa1}), EPacketError);
  EXPECT_TRUE(ds.Active());
  EXPECT_EQ(ds.RecNo(), 2);
  EXPECT_EQ(ds.RecordCount(), 4);
}

}  // namespace
}  // namespace vcl

namespace vcl {
namespace {

// Large packets are copied differently from small ones; the rows must not care.
TEST(ToolkitDataPacket, LargePacketsDecodeFromBorrowedBytes) {
  TPacketBuilder b;
  b.AddField("TEXTO", TFieldType::ftString, 200);
  b.AddField("VALOR", TFieldType::ftFloat);
  const std::string text(150, 'a');
  // The text alone takes 80,000 * 150 = 12,000,000 bytes. With up to five digits added it is at
  // most 155 characters long, within the field's 200.
  for (int i = 0; i < 80'000; ++i) b.AddText(text + std::to_string(i)).AddNumber(i);
  const DataPacket packet = b.Finish();
  // Guards the test itself: 8 << 20 is 8,388,608 bytes, and a smaller packet might not take the
  // path meant here.
  ASSERT_GT(packet.size(), std::size_t(8) << 20);
  TClientDataSet ds;
  ds.AddField("TEXTO", TFieldType::ftString, 200);
  ds.AddField("VALOR", TFieldType::ftFloat);
  ds.SetData(packet);
  // The last row lies at the far end of the packet, where an error in offsets or lengths would
  // have added up.
  ds.Last();
  EXPECT_EQ(ds.FieldByName("TEXTO")->AsString(), text + "79999");
  EXPECT_EQ(ds.FieldByName("VALOR")->AsFloat(), 79999.0);
  const TPacketContent kept = DecodePacket(packet);
  ds.Close();  // the content outlives the dataset's load
  EXPECT_EQ(kept.Rows.Column(0).Value(5), Variant(text + "5"));
}

}  // namespace
}  // namespace vcl
