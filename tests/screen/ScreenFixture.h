#pragma once
// The screen against a real application server: a fixture database, the server in this process on a
// loopback port (every call it receives is recorded), the operator's context pointing at both, and the
// headless window system the tests drive the screen through.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "module/TfrmExecOrc.h"
#include "support/Headless.h"
#include "support/ServedServer.h"

namespace ore02900 {
class TRegistrosExecucao;
}

namespace screen_test {

// The fixture database and the server over it, with the operator's context pointing at both.
class ServidorDeTeste : public support::ServedServer {
 public:
  ServidorDeTeste();
  ~ServidorDeTeste();
  void Contexto(bool filialFixa) const;
};

// Two production orders of budget 0000000003 in the way of an execution (Coxinha de frango and
// Brigadeiro), in the records' production orders.
void OrdensDeProducao(ore02900::TRegistrosExecucao& registros);

// Closes a screen left open by a test.
void FechaTela();

class ScreenTest : public support::HeadlessTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Opens the screen as the host does; a fixed branch locks it to the operator's branch.
  ore02900::TfrmExecOrc& Abre(bool filialFixa = false);
  // Leaves the branch field for the list grid, confirming the filter dialog as first shown.
  void CarregaLista();

  std::vector<oreserver::CallRecord> Chamadas() const { return servidor->calls(); }
  std::vector<oreserver::CallRecord> Chamadas(const std::string& m) const { return servidor->calls(m); }
  void LimpaChamadas() { servidor->clearCalls(); }

  // The texts of column `col` of the grid, row by row.
  static std::vector<std::string> Coluna(vcl::TDBGrid& grid, int col);

  std::unique_ptr<ServidorDeTeste> servidor;
  std::string url;
  ore02900::TfrmExecOrc* tela = nullptr;
};

}  // namespace screen_test
