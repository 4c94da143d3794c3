/*
 * Supplies the search captions and validation messages of the execution filter as one constant
 * table of "KEY|Text" rows. It is built on the first call and shared by later ones; ExecOrcRows
 * does not include it, so the two catalogues can use the same key for different texts.
 */
#include "catalogue/Catalogue.h"

namespace ore02900 {

const std::vector<std::string>& FiltroFechaOrcaRows() {
  // Similar keys carry different kinds of text: CLIENTE is a caption, LCliente asks for the
  // missing value and CLIE reports that none is registered. The ">" in a key such as "NRINI>NRFIN"
  // names the refused case, so equal bounds are fine, as the text says. DATA_INV starts in lower
  // case because it is only the end of a sentence.
  static const std::vector<std::string> rows = {
      "CODVERS|Versão não cadastrada.",
      "GRUP_SIST|Grupo de Sistemas",
      "SISTEMA|Sistema",
      "FUNC_SOLI|Funcionário Solicitante",
      "FUNC_RESP|Funcionário Responsável",
      "CLIENTE|Cliente",
      "VENDEDOR|Vendedor",
      "REPRESENTANTE|Representante",
      "PRODUTO|Produto",
      "LVendedor|Vendedor deve ser informado.",
      "LProduto|Produto deve ser informado.",
      "LCliente|Cliente deve ser informado.",
      "DATA_INV|não é uma data válida.",
      "CLIE|Não há cliente cadastrado.",
      "PROD|Não há produto cadastrado.",
      "VEND|Não há vendedor cadastrado.",
      "PEDNCAD|Não há pedido cadastrado.",
      "TPSERV_N_CAD|Não há tipo de serviço cadastrado.",
      "TIPOSERV|Tipo de Serviço",
      "TIPOEVEN|Tipo de Evento",
      "TIPOEVEN_N_CAD|Não há tipo de evento cadastrado.",
      "NRINI>NRFIN|Número do orçamento inicial deve ser menor ou igual ao número do orçamento final.",
      "NRINI_N_INF|Número do orçamento inicial deve ser informado.",
      "NRFIN_N_INF|Número do orçamento final deve ser informado.",
      "DTEVEINI_N_INF|Data do evento inicial deve ser informada.",
      "DTEVEFIN_N_INF|Data do evento final deve ser informada.",
      "DTEVEINI>DTEVEFIN|Data do evento inicial deve ser menor ou igual à data do evento final.",
      "STATUS|Situação do orçamento deve ser informada.",
      "LTipoServ|Tipo de serviço deve ser informado.",
      "LTipoEven|Tipo de evento deve ser informado.",
      "LMaoObra|Mão de obra deve ser informada.",
      "DTVALINI_N_INF|Data de validade inicial deve ser informada.",
      "DTVALFIN_N_INF|Data de validade final deve ser informada.",
      "DTVALINI>DTVALFIN|Data de validade inicial deve ser menor ou igual à data de validade final.",
  };
  return rows;
}

}  // namespace ore02900
