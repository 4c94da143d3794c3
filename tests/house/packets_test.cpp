/*
 * Checks that loading server packets into client data sets is all or nothing. Most tests first
 * load known rows, then offer a reply with one bad packet and look for the old rows afterwards.
 * PacotesDe checks the shape of the reply and yields its packets, and CarregaPacotes pairs them
 * with the records by position. A last test covers how a load meets a filter already set on the
 * record.
 */
#include <gtest/gtest.h>

#include "house/ServerPackets.h"
#include "toolkit/data/Packet.h"
#include "toolkit/data/TClientDataSet.h"

namespace house {
namespace {

// One row with one text field, declared as in registro() so that it fits.
rpc::Value pacote(const char* valor) {
  vcl::TPacketBuilder b;
  b.AddField("NRORCAEVENTO", vcl::TFieldType::ftString, 10);
  b.AppendRow({vcl::Variant(valor)});
  return rpc::Value(b.Finish());
}

std::unique_ptr<vcl::TClientDataSet> registro() {
  auto cds = std::make_unique<vcl::TClientDataSet>();
  cds->AddField("NRORCAEVENTO", vcl::TFieldType::ftString, 10);
  return cds;
}

TEST(ServerPackets, OneBrokenPacketChangesNoneOfTheRecords) {
  auto a = registro(), b = registro();
  CarregaPacotes({a.get(), b.get()}, {pacote("1"), pacote("2")});
  rpc::Bytes quebrado = pacote("3").asBytes();
  // Half a packet cannot be decoded. It stands second, so the good "9" before it would show in a
  // if records were filled one by one.
  quebrado.resize(quebrado.size() / 2);
  EXPECT_THROW(CarregaPacotes({a.get(), b.get()}, {pacote("9"), rpc::Value(quebrado)}), vcl::EPacketError);
  EXPECT_EQ(a->FieldByName("NRORCAEVENTO")->AsString(), "1");
  EXPECT_EQ(b->FieldByName("NRORCAEVENTO")->AsString(), "2");
}

// A packet that decodes but does not fit its record: a field missing, or one of another kind.
TEST(ServerPackets, APacketOfAnotherLayoutLeavesEveryRecordAsItWas) {
  struct Case {
    const char* name;
    const char* field;
    vcl::TFieldType type;
  } cases[] = {{"a field missing", "NRSEQORCAEVE", vcl::TFieldType::ftString},
               {"a text field as a number", "NRORCAEVENTO", vcl::TFieldType::ftFloat}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    vcl::TPacketBuilder outro;
    // Only the text field is given a size; the number is declared with 0.
    outro.AddField(c.field, c.type, c.type == vcl::TFieldType::ftString ? 2 : 0);
    outro.AppendRow({c.type == vcl::TFieldType::ftString ? vcl::Variant("00") : vcl::Variant(7.0)});
    const rpc::Value errado(outro.Finish());
    auto a = registro(), b = registro();
    CarregaPacotes({a.get(), b.get()}, {pacote("1"), pacote("2")});
    // The misfit is tried alone and then behind a good packet, so neither path may close or empty
    // a record before the layout is checked.
    EXPECT_THROW(CarregaPacote(*a, errado), vcl::EPacketError);
    EXPECT_THROW(CarregaPacotes({a.get(), b.get()}, {pacote("9"), errado}), vcl::EPacketError);
    for (const auto& [cds, valor] : {std::pair<vcl::TClientDataSet*, const char*>{a.get(), "1"}, {b.get(), "2"}}) {
      EXPECT_TRUE(cds->Active());
      EXPECT_EQ(cds->FieldByName("NRORCAEVENTO")->AsString(), valor);
    }
  }
}

TEST(ServerPackets, AReplyOfAnotherShapeIsRefusedBeforeAnyRecordIsTouched) {
  // One packet where eight are expected, then a value that is not an array, then eight elements of
  // which one is a number.
  EXPECT_THROW(PacotesDe(rpc::Value(rpc::Value::Array{pacote("1")}), 8), std::runtime_error);
  EXPECT_THROW(PacotesDe(rpc::Value("texto"), 8), std::runtime_error);
  rpc::Value::Array oito(8, pacote("1"));
  oito[3] = rpc::Value(42);
  EXPECT_THROW(PacotesDe(rpc::Value(oito), 8), std::runtime_error);
  // With the packet put back the same array is accepted, which pins the refusal above on that one
  // element.
  oito[3] = pacote("1");
  EXPECT_EQ(PacotesDe(rpc::Value(oito), 8).size(), 8u);
}

TEST(ServerPackets, AFilterInForceStaysOverTheNewRows) {
  auto a = registro();
  // The filter is set before there are any rows. Two are loaded, and RecordCount gives 1 because
  // it counts the rows the filter lets through.
  a->SetFilter("NRORCAEVENTO = '2'");
  a->SetFiltered(true);
  vcl::TPacketBuilder b;
  b.AddField("NRORCAEVENTO", vcl::TFieldType::ftString, 10);
  b.AppendRow({vcl::Variant("1")});
  b.AppendRow({vcl::Variant("2")});
  CarregaPacote(*a, rpc::Value(b.Finish()));
  EXPECT_EQ(a->RecordCount(), 1);
  EXPECT_EQ(a->FieldByName("NRORCAEVENTO")->AsString(), "2");
}

}  // namespace
}  // namespace house
