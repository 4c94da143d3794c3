#pragma once
// The screen executing budgets: the real screen and server over the fixture database, a scripted server
// in front of it for the answers the fixture cannot bring about, and a stand-in report screen that keeps
// every result report it receives.
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "RelatorioGravado.h"
#include "ScreenFixture.h"
#include "ServidorRoteiro.h"
#include "budgetlist/FieldDecl.h"

namespace screen_test {

using Linhas = std::vector<std::vector<std::string>>;

// A data packet of the declared fields with the rows given as texts, field by field.
rpc::Value Pacote(ore02900::FieldDecls campos, const Linhas& linhas = {});
// The execution parameters IDGERREQEXECORE, CDPBASEITEM, IDTPPRODPEDOREV, IDORIGPRUNITORE.
rpc::Value Parametros(const std::string& gerReq, const std::string& pBase, const std::string& tpProd,
                      const std::string& origPrUnit);
// An execution's result array: the eight record sets, empty unless given, and element 8.
rpc::Value Resultado(const std::vector<std::pair<int, Linhas>>& registros = {}, bool todosComItens = true);

class ExecTest : public ScreenTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Opens the screen on branch 0001 through the scripted server and lists the budgets in the statuses
  // ticked in the filter dialog besides "Fechado": 4 and 5 on `executados`.
  void AbreComLista(bool executados = false);
  // The list row of a budget, by number and sequence; -1 when it is not listed.
  int Linha(const std::string& numero, const std::string& seq = "00") const;
  // Marks budgets by clicking their mark cells.
  void Marca(std::initializer_list<const char*> numeros);
  // Clicks a budget's client cell: it becomes the current one.
  void VaiPara(const std::string& numero, const std::string& seq = "00");
  std::string Marcas() const;  // IDMARCADO of each row, in list order

  std::vector<RelatorioGravado> Relatorios() const;
  // (record set, message) of each report, in order.
  std::vector<std::pair<std::string, std::string>> Relatados() const;
  std::vector<std::string> Caixas() const { return ui->MessageTexts(); }
  // The methods the screen called since the command started.
  std::vector<std::string> MetodosDesde(std::size_t inicio) const;

  // Closes the screen and starts over on a fresh copy of the fixture, for the next case of a table.
  void NovaBase();
  // Statements run on the fixture database; the rows of a query, each "a|b|c" (null "<null>").
  void Sql(const std::string& statements) const;
  std::vector<std::string> Consulta(const std::string& query) const;
  // The text the list shows for a budget's status.
  std::string SituacaoNaLista(const std::string& numero, const std::string& seq = "00") const;

  std::unique_ptr<ServidorRoteiro> roteiro;
};

}  // namespace screen_test
