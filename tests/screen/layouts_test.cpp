// The screen's records and the server's replies describe the same fields: names, kinds and sizes, and
// the header's update flags. A field renamed, resized or retyped on one side only would otherwise be found by an
// operator, as a record the screen refuses to load or a text cut short.
#include <gtest/gtest.h>

#include <map>

#include "budgetdetail/DetailFields.h"
#include "budgetlist/HeaderFields.h"
#include "server/Records.h"
#include "toolkit/data/TClientDataSet.h"

namespace ore02900 {
namespace {

std::map<std::string, vcl::TColumnDef> porNome(const std::vector<vcl::TColumnDef>& defs) {
  std::map<std::string, vcl::TColumnDef> out;
  for (const auto& d : defs) out.emplace(d.Name, d);
  return out;
}

TEST(ScreenLayouts, EveryRecordHoldsTheFieldsTheServerSends) {
  namespace records = oreserver::records;
  struct Case {
    const char* record;
    FieldDecls client;
    const records::Layout& server;
  } cases[] = {
      {"cdsOrcaEvento", OrcaEventoFields(), records::budgetHeader()},
      {"cdsItemOrcaEven", ItemOrcaEvenFields(), records::budgetItems()},
      {"cdsTotalGrupo", TotalGrupoFields(), records::groupTotals()},
      {"cdsTotalOpcao", TotalOpcaoFields(), records::optionTotals()},
      {"cdsTotalOrca", TotalOrcaFields(), records::budgetTotals()},
      {"cdsItMaoObra", ItMaoObraFields(), records::labour()},
      {"cdsObsExtOrcaEv", ObsExtOrcaEvFields(), records::externalNotes()},
      {"cdsObsIntOrcaEv", ObsIntOrcaEvFields(), records::internalNotes()},
      {"cdsSalaoEven", SalaoEvenFields(), records::halls()},
      {"cdsParamOrcaEve", ParamOrcaEveFields(), records::executionParams()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.record);
    vcl::TClientDataSet cds;
    CriaCampos(cds, c.client);
    // The fields the screen calculates itself are not among these: they never travel.
    const auto cliente = porNome(cds.DataFieldDefs());
    const auto servidor = porNome(c.server);
    for (const auto& [nome, def] : servidor) {
      SCOPED_TRACE(nome);
      const auto it = cliente.find(nome);
      ASSERT_NE(it, cliente.end()) << "the server sends a field the record does not have";
      EXPECT_EQ(vcl::FieldTypeName(it->second.Type), vcl::FieldTypeName(def.Type));
      EXPECT_EQ(it->second.Size, def.Size);
      // The header goes back to the server whole with the marks: there the flags decide what it updates.
      if (&c.server == &records::budgetHeader()) {
        EXPECT_EQ(it->second.ProviderFlags, def.ProviderFlags);
      }
    }
    for (const auto& [nome, def] : cliente)
      EXPECT_TRUE(servidor.count(nome)) << nome << ": the record has a field the server never sends";
  }
}

}  // namespace
}  // namespace ore02900
