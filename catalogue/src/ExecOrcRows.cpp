#include "catalogue/Catalogue.h"

namespace ore02900 {

const std::vector<std::string>& ExecOrcRows() {
  static const std::vector<std::string> rows = [] {
    std::vector<std::string> r = {
        "FILI_N_INF|Filial deve ser informada.",
        "FILI_N_CAD|Filial não cadastrada.",
        // Budget status codes: the key is the code itself, the list shows the text.
        "1|Pendente",
        "2|Aprovado",
        "3|Fechado",
        "4|Executado Produção",
        "5|Executado Materiais",
        "6|Executato Totalmente",
        "7|Encerrado",
        "8|Cancelado",
        // Hall booking status.
        "A|Agendado",
        "R|Reservado",
    };
    const auto& execucao = ExecucaoRows();
    r.insert(r.end(), execucao.begin(), execucao.end());
    return r;
  }();
  return rows;
}

}  // namespace ore02900
