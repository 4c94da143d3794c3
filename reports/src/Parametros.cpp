/*
 * Turns the two untyped values a report is opened with into a typed pair, the record set's handle
 * and the message. LeParametros checks the count before it indexes, then passes each value to a
 * helper that returns false on a type it does not take, which becomes an exception naming the
 * parameter at fault.
 */
#include "reports/Parametros.h"

#include <any>

namespace ore00610 {
namespace {

bool Conjunto(const std::any& valor, house::TDataSetHandle& handle) {
  if (const auto* h = std::any_cast<house::TDataSetHandle>(&valor)) {
    handle = *h;
    return true;
  }
  // any_cast matches the stored type exactly and converts nothing, so a plain int needs its own
  // attempt.
  if (const auto* i = std::any_cast<int>(&valor)) {
    handle = *i;
    return true;
  }
  return false;
}

bool Texto(const std::any& valor, std::string& texto) {
  if (const auto* s = std::any_cast<std::string>(&valor)) {
    texto = *s;
    return true;
  }
  // A stored null pointer is refused, since a std::string cannot be built from one.
  if (const auto* c = std::any_cast<const char*>(&valor); c && *c) {
    texto = *c;
    return true;
  }
  return false;
}

}  // namespace

ParametrosRelatorio LeParametros(const house::TBplParams& params) {
  if (params.size() != 2)
    throw EParametrosRelatorio(
        "O relatório de resultados deve ser aberto com dois parâmetros (o conjunto de registros "
        "e a mensagem), mas recebeu " +
        std::to_string(params.size()) + ".");
  ParametrosRelatorio p;
  if (!Conjunto(params[0], p.conjunto))
    throw EParametrosRelatorio(
        "O primeiro parâmetro do relatório de resultados deve ser o identificador de um conjunto de registros.");
  if (!Texto(params[1], p.mensagem))
    throw EParametrosRelatorio("O segundo parâmetro do relatório de resultados deve ser o texto da mensagem.");
  return p;
}

}  // namespace ore00610
