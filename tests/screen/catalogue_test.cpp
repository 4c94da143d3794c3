/*
 * Checks the message catalogues, whose rows are strings of the form "key|text". The first test
 * holds both lists to that form and to unique keys; the other two look up chosen keys and compare
 * the texts exactly, accents included.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "catalogue/Catalogue.h"

namespace ore02900 {
namespace {

// The bar is part of the comparison, so key "1" finds "1|Pendente" but would not match a row
// starting "10|". The first match wins, which is why keys must be unique, and an absent key yields
// "<missing>" so that the failure shows it.
std::string textOf(const std::vector<std::string>& rows, const std::string& key) {
  for (const auto& r : rows)
    if (r.compare(0, key.size() + 1, key + "|") == 0) return r.substr(key.size() + 1);
  return "<missing>";
}

TEST(ScreenCatalogue, EveryRowHasAKeyAndIsUnique) {
  for (const auto* rows : {&ExecOrcRows(), &FiltroFechaOrcaRows()}) {
    // The set is new for each list, so the same key may appear in both catalogues.
    std::set<std::string> keys;
    for (const auto& r : *rows) {
      const auto bar = r.find('|');
      ASSERT_NE(bar, std::string::npos) << r;
      ASSERT_GT(bar, 0u) << r;
      EXPECT_TRUE(keys.insert(r.substr(0, bar)).second) << "duplicate key in " << r;
    }
  }
}

struct Row {
  const char* key;
  const char* text;
};

TEST(ScreenCatalogue, MainScreenTextsAreTheOperatorsOwn) {
  const Row rows[] = {{"FILI_N_INF", "Filial deve ser informada."},
                      {"FILI_N_CAD", "Filial não cadastrada."},
                      {"1", "Pendente"},
                      {"4", "Executado Produção"},
                      {"6", "Executato Totalmente"},
                      {"8", "Cancelado"},
                      {"A", "Agendado"},
                      {"R", "Reservado"}};
  for (const auto& r : rows) EXPECT_EQ(textOf(ExecOrcRows(), r.key), r.text) << r.key;
}

TEST(ScreenCatalogue, FilterDialogTextsAreTheOperatorsOwn) {
  const Row rows[] = {
      {"LCliente", "Cliente deve ser informado."},
      {"TPSERV_N_CAD", "Não há tipo de serviço cadastrado."},
      {"NRINI>NRFIN", "Número do orçamento inicial deve ser menor ou igual ao número do orçamento final."},
      {"DTEVEINI>DTEVEFIN", "Data do evento inicial deve ser menor ou igual à data do evento final."},
      {"LMaoObra", "Mão de obra deve ser informada."},
      {"STATUS", "Situação do orçamento deve ser informada."},
      {"DTVALINI>DTVALFIN", "Data de validade inicial deve ser menor ou igual à data de validade final."}};
  for (const auto& r : rows) EXPECT_EQ(textOf(FiltroFechaOrcaRows(), r.key), r.text) << r.key;
}

}  // namespace
}  // namespace ore02900
