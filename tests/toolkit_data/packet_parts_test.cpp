/*
 * Decodes record sets cut into several packets and holds the result against the packet of the same
 * rows made whole, byte for byte once encoded. Helpers turn a refusal into its text, so that
 * accepted and refused input are compared in one way. Another test looks at who keeps the memory:
 * a single part's bytes stay in use, while parts that were joined are let go. The last two fix the
 * words of refusals, in which parts and fields are counted from 1.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PartsData.h"
#include "toolkit/data/Packet.h"

namespace vcl {
namespace {

using parts_data::EveryKind;
using parts_data::Packet;
using parts_data::Slices;
using parts_data::Truncated;
using parts_data::WithPendingChange;

std::size_t Total(const std::vector<std::size_t>& sizes) {
  std::size_t n = 0;
  for (std::size_t s : sizes) n += s;
  return n;
}

// Takes the parts by value so that they can be moved into the decoder. Only EPacketError is turned
// into text: any other exception escapes and fails the test. Input that is accepted gives the
// marker "(nenhum erro)", which lets a case expect success through the same comparison.
std::string ErrorOf(std::vector<std::shared_ptr<const DataPacket>> parts, const TPacketLimits& limits = {}) {
  try {
    DecodePacketParts(std::move(parts), limits);
  } catch (const EPacketError& e) {
    return e.what();
  }
  return "(nenhum erro)";
}

// The words for a broken packet decoded by itself, to which the decoder of parts is expected to
// add only which part it was.
std::string DecodeError(const DataPacket& packet) {
  try {
    DecodePacket(packet);
  } catch (const EPacketError& e) {
    return e.what();
  }
  return "(nenhum erro)";
}

// Compares addresses, not contents: a copy of the block with equal bytes is not inside.
bool Inside(std::string_view block, const DataPacket& packet) {
  const auto* p = reinterpret_cast<const std::uint8_t*>(block.data());
  return p >= packet.data() && p + block.size() <= packet.data() + packet.size();
}

TEST(ToolkitDataPacketParts, TheRowsOfThePartsAreTheRowsOfTheWholePacket) {
  // Slices that end on every bit of a null byte, empty slices anywhere, and enough rows for the parts
  // to be read and joined on several threads (nine slices given a tenth of 1001 rows).
  const std::vector<std::vector<std::size_t>> cases = {
      {1},
      {7},
      {8},
      {9},
      {0},
      {0, 0},
      {1, 1},
      {7, 1},
      {7, 9},
      {8, 8, 8},
      {9, 7, 0, 3},
      {0, 5},
      {5, 0},
      {3, 8, 1, 13},
      {1, 7, 8, 9, 0, 15},
      std::vector<std::size_t>(9, 4096),
      std::vector<std::size_t>(9, 4099),  // parts side by side sharing the null bytes where they meet
  };
  const std::vector<TColumnDef> defs = EveryKind();
  // Each list is copied because the long ones get one more slice below.
  for (std::vector<std::size_t> sizes : cases) {
    // The tenth slice makes 9 * 4096 + 1001 = 37865 rows in one case. In the other, 4099 is 3 more
    // than a multiple of 8, so the second part starts at bit 3 of a null byte whose first bits
    // belong to the first part.
    if (sizes.size() == 9) sizes.push_back(1001);
    SCOPED_TRACE(::testing::PrintToString(sizes));
    const TPacketContent joined = DecodePacketParts(Slices(defs, sizes));
    EXPECT_FALSE(joined.HasChanges());
    // Slices numbers its rows on from one slice to the next, so the whole packet starts at row 0
    // and has the sum of the sizes.
    EXPECT_EQ(EncodePacket(joined), Packet(defs, 0, Total(sizes)));
  }
}

TEST(ToolkitDataPacketParts, OnePartIsReadInPlaceAndSeveralAreJoinedIntoRowsOfTheirOwn) {
  const std::vector<TColumnDef> defs = EveryKind();
  auto one = Slices(defs, {20});
  // Kept because the vector is moved from on the next line, and the packet's address range is
  // still needed for the comparison.
  const std::shared_ptr<const DataPacket> bytes = one.front();
  const TPacketContent single = DecodePacketParts(std::move(one));
  for (std::size_t c = 0; c < defs.size(); ++c) {
    EXPECT_TRUE(single.Rows.Column(c).Borrowed()) << defs[c].Name;
    EXPECT_TRUE(Inside(single.Rows.Column(c).NullBlock(), *bytes)) << defs[c].Name;
  }

  auto several = Slices(defs, {9, 11});
  // Weak references, so that the test itself does not keep the parts alive: an expired one shows
  // that the joined rows hold on to no part.
  const std::vector<std::weak_ptr<const DataPacket>> sent(several.begin(), several.end());
  const TPacketContent joined = DecodePacketParts(std::move(several));
  for (const auto& part : sent) EXPECT_TRUE(part.expired());
  for (std::size_t c = 0; c < defs.size(); ++c) EXPECT_FALSE(joined.Rows.Column(c).Borrowed()) << defs[c].Name;
  EXPECT_EQ(joined.Rows.RowCount(), 20u);
}

TEST(ToolkitDataPacketParts, APartWhoseFieldsDifferIsNamedWithTheField) {
  struct Case {
    const char* what;
    void (*change)(std::vector<TColumnDef>&);
    const char* difference;
  };
  // Each change touches one property of the definitions. A differing name is reported by position,
  // d[2] being "o campo 3"; other differences name the field itself. Names must agree in case
  // here, although a column store looks them up without regard to it.
  const std::vector<Case> cases = {
      {"name", [](auto& d) { d[2].Name = "VALOR2"; }, "o campo 3 é VALOR2 em vez de VALOR"},
      {"name's case", [](auto& d) { d[2].Name = "Valor"; }, "o campo 3 é Valor em vez de VALOR"},
      {"type", [](auto& d) { d[2].Type = TFieldType::ftInteger; }, "o campo VALOR é do tipo integer em vez de float"},
      {"size", [](auto& d) { d[0].Size = 30; }, "o campo NOME tem o tamanho 30 em vez de 20"},
      {"required", [](auto& d) { d[0].Required = false; }, "o campo NOME é opcional em vez de obrigatório"},
      {"flags", [](auto& d) { d[5].ProviderFlags = pfDefault; },
       "o campo FOTO tem as opções de atualização 3 em vez de 8"},
      {"a field less", [](auto& d) { d.pop_back(); }, "7 campos em vez de 8"},
      {"a field more",
       [](auto& d) {
         d.push_back({"EXTRA", TFieldType::ftFloat});
       },
       "9 campos em vez de 8"},
  };
  const std::vector<TColumnDef> defs = EveryKind();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<TColumnDef> other = defs;
    c.change(other);
    auto parts = Slices(defs, {3, 5});
    // Its rows go on from row 8, after the 3 + 5 before it, so the definitions are all that sets
    // this part apart.
    parts.push_back(std::make_shared<const DataPacket>(Packet(other, 8, 2)));
    EXPECT_EQ(ErrorOf(std::move(parts)), std::string("Pacote de dados inválido: a parte 3 de 3 não tem os campos "
                                                     "da primeira (") +
                                             c.difference + ")");
  }
}

TEST(ToolkitDataPacketParts, WhatIsRefusedAndHowItIsNamed) {
  const std::vector<TColumnDef> defs = EveryKind();
  const auto part = [&](DataPacket p) { return std::make_shared<const DataPacket>(std::move(p)); };
  TPacketLimits ten;
  ten.MaxRows = 10;
  // Large enough to be read on several threads: the error is the first broken part's all the same.
  auto twoBroken = Slices(defs, std::vector<std::size_t>(12, 4096));
  // The later part is broken as well, so an answer that depended on which thread failed first
  // could name part 10 instead of part 5.
  twoBroken[9] = part(Truncated(*twoBroken[9]));
  twoBroken[4] = part(Truncated(*twoBroken[4]));

  EXPECT_EQ(ErrorOf({}), "Pacote de dados inválido: o conjunto de registros não tem nenhuma parte");
  EXPECT_EQ(ErrorOf({part(Packet(defs, 0, 4)), part(WithPendingChange(defs))}),
            "Pacote de dados inválido: a parte 2 de 2 tem alterações pendentes");
  // A part that comes alone is held to the same rule, though there is nothing to join it with.
  EXPECT_EQ(ErrorOf({part(WithPendingChange(defs))}),
            "Pacote de dados inválido: a parte 1 de 1 tem alterações pendentes");
  // Neither part passes the limit by itself; their sum, 6 + 5 = 11, does. The next case adds up to
  // exactly 10 and is accepted, so the limit is inclusive.
  EXPECT_EQ(ErrorOf(Slices(defs, {6, 5}), ten),
            "Pacote de dados inválido: as partes somam mais de 10 linhas, o limite");
  EXPECT_EQ(ErrorOf(Slices(defs, {5, 5}), ten), "(nenhum erro)");
  EXPECT_EQ(ErrorOf({part(Packet(defs, 0, 4)), nullptr}), "Pacote de dados ausente (a parte 2 de 2)");
  const DataPacket broken = Truncated(Packet(defs, 4, 4));
  EXPECT_EQ(ErrorOf({part(Packet(defs, 0, 4)), part(broken), part(Packet(defs, 8, 4))}),
            DecodeError(broken) + " (a parte 2 de 3)");
  // Worked out before the parts are moved away in the next line. Index 4 is named as part 5.
  const std::string fifth = DecodeError(*twoBroken[4]) + " (a parte 5 de 12)";
  EXPECT_EQ(ErrorOf(std::move(twoBroken)), fifth);
}

}  // namespace
}  // namespace vcl
