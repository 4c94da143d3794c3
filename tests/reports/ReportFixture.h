#pragma once
// The report screen as the execution opens it: the real module loaded by LoadBPL from the modules folder,
// over the execution's own result record sets (their fields, labels, hidden fields and display texts),
// on the headless window system.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "execution/RegistrosExecucao.h"
#include "house/TMessages.h"
#include "reports/TfrmRelatorio.h"
#include "support/Headless.h"
#include "toolkit/data/TClientDataSet.h"

namespace reports_test {

// What the report must leave as it found: current row, filter, contents and pending changes.
struct EstadoConjunto {
  bool ativo = false;
  int linhaAtual = 0;
  std::string filtro;
  bool filtrado = false;
  int alteracoes = 0;
  std::vector<std::uint8_t> conteudo;
  bool operator==(const EstadoConjunto&) const = default;
};
EstadoConjunto Estado(const vcl::TClientDataSet& cds);

// Replaces the rows, as a packet from the server would: one value per data field, in field order.
void Preenche(vcl::TClientDataSet& cds, const std::vector<std::vector<vcl::Variant>>& linhas);

class ReportTest : public support::HeadlessTest {
 protected:
  ReportTest();
  ~ReportTest() override;

  // Opens the report of `cds` as the execution does (a handle for the length of the call) and runs
  // `script` while it is on screen; a script that ends without closing it leaves it to the close box.
  void Abre(vcl::TClientDataSet& cds, const std::string& mensagem,
            std::function<void(ore00610::TfrmRelatorio&)> script);

  // The grid as the operator reads it: titles, then each row's cells.
  static std::vector<std::string> Titulos(vcl::TDBGrid& grid);
  static std::vector<std::vector<std::string>> Linhas(vcl::TDBGrid& grid, int ate = 1 << 30);

  std::unique_ptr<house::TMessages> msg;
  std::unique_ptr<ore02900::TRegistrosExecucao> reg;
};

}  // namespace reports_test
