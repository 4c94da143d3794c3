#pragma once
// The records of an execution, owned by the screen: the result record sets that the server answers and
// the screen reports, and the check records read in their first row. Each keeps the last execution's rows
// until the next one replaces them.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/data/TClientDataSet.h"

namespace house {
class TMessages;
}

namespace ore02900 {

class TRegistrosExecucao {
 public:
  // The error codes of cdsErro and cdsErroFil display through `msg`, which must outlive the records.
  explicit TRegistrosExecucao(const house::TMessages& msg);

  // Result record sets, elements 0 to 7 of the result array.
  std::unique_ptr<vcl::TClientDataSet> cdsErro;
  std::unique_ptr<vcl::TClientDataSet> cdsProdSemDep;
  std::unique_ptr<vcl::TClientDataSet> cdsPedidoOp;
  std::unique_ptr<vcl::TClientDataSet> cdsMsgPedExp;
  std::unique_ptr<vcl::TClientDataSet> cdsOrcaPendente;
  std::unique_ptr<vcl::TClientDataSet> cdsErroProd;
  std::unique_ptr<vcl::TClientDataSet> cdsErroFil;
  std::unique_ptr<vcl::TClientDataSet> cdsVerifOrcaExec;

  // Check records.
  std::unique_ptr<vcl::TClientDataSet> cdsVerifcaOrcaOrig;
  std::unique_ptr<vcl::TClientDataSet> cdsExpItemNeg;
  std::unique_ptr<vcl::TClientDataSet> cdsOpItemNeg;
  std::unique_ptr<vcl::TClientDataSet> cdsMatprimaItemNeg;
  std::unique_ptr<vcl::TClientDataSet> cdsTpOperPed;
  std::unique_ptr<vcl::TClientDataSet> cdsExibeNovoPed;
  std::unique_ptr<vcl::TClientDataSet> cdsExibePedOP;
  std::unique_ptr<vcl::TClientDataSet> cdsExibeMatPrima;
  std::unique_ptr<vcl::TClientDataSet> cdsPed;

  // What a simulation would order, and the executions of a budget.
  std::unique_ptr<vcl::TClientDataSet> cdsPedidoSimulado;
  std::unique_ptr<vcl::TClientDataSet> cdsHistoricoExec;

  // Elements 0 to 7 of the result array, in order.
  std::vector<vcl::TClientDataSet*> Resultado() const;

  void cdsErroCDERROGetText(vcl::TField* Sender, std::string& Text, bool DisplayText);
  void cdsErroFilCDERROGetText(vcl::TField* Sender, std::string& Text, bool DisplayText);

 private:
  const house::TMessages& msg_;
};

// The text of `field` in the first row of an open record with rows; nothing otherwise.
std::optional<std::string> PrimeiraLinha(vcl::TDataSet& ds, const char* field);

// True when the record is open and has rows.
bool TemLinhas(const vcl::TDataSet& ds);

}  // namespace ore02900
