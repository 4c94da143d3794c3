#pragma once
// The screen against a real application server: a fixture database, the server in this process on a
// loopback port (every call it receives is recorded), the operator's context pointing at both, and the
// headless window system the tests drive the screen through.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "module/TfrmExecOrc.h"
#include "server/Server.h"
#include "toolkit/headless/THeadlessSystem.h"

namespace screen_test {

// The fixture database and the server over it, with the operator's context pointing at both.
class ServidorDeTeste {
 public:
  ServidorDeTeste();
  ~ServidorDeTeste();
  void Contexto(bool filialFixa) const;

  // The calls the server received, and those of one method.
  std::vector<oreserver::CallRecord> Chamadas() const;
  std::vector<oreserver::CallRecord> Chamadas(const std::string& method) const;
  void LimpaChamadas();
  // From now on the server refuses every call for which `quando` holds, with the text a failed method
  // sends; nullptr serves every call again.
  void Recusa(std::function<bool(const oreserver::CallRecord&)> quando);

  std::string url;
  std::unique_ptr<oreserver::Server> server;

 private:
  mutable std::mutex mutex_;
  std::vector<oreserver::CallRecord> calls_;
  std::function<bool(const oreserver::CallRecord&)> recusa_;
};

// Closes a screen left open by a test.
void FechaTela();

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Opens the screen as the host does; a fixed branch locks it to the operator's branch.
  ore02900::TfrmExecOrc& Abre(bool filialFixa = false);
  // Leaves the branch field for the list grid, confirming the filter dialog as first shown.
  void CarregaLista();

  std::vector<oreserver::CallRecord> Chamadas() const { return servidor->Chamadas(); }
  std::vector<oreserver::CallRecord> Chamadas(const std::string& m) const { return servidor->Chamadas(m); }
  void LimpaChamadas() { servidor->LimpaChamadas(); }

  // The texts of column `col` of the grid, row by row.
  static std::vector<std::string> Coluna(vcl::TDBGrid& grid, int col);

  std::unique_ptr<ServidorDeTeste> servidor;
  std::string url;
  std::unique_ptr<vcl::TApplication> app;
  std::unique_ptr<vcl::headless::THeadlessSystem> ui;
  ore02900::TfrmExecOrc* tela = nullptr;
};

}  // namespace screen_test
