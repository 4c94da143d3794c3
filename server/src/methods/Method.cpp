/*
 * Checks a remote method can make before its real work: one asks the database whether the
 * session's operator may use a branch, the others test the argument list. A bad argument throws
 * std::invalid_argument; a branch not granted throws Refusal.
 */
#include "methods/Method.h"

#include <stdexcept>

#include "methods/Errors.h"

namespace oreserver {

void MethodContext::requireBranch(const std::string& branch) {
  db::Statement s = db_.prepare("SELECT 1 FROM OPERFILI WHERE CDOPERADOR = ? AND CDFILIAL = ?");
  s.bindAll(operator_, branch);
  if (!s.next()) {
    throw Refusal("O operador " + operator_ + " não tem acesso à filial " + branch + ".");
  }
}

void expectArguments(std::string_view method, const std::vector<rpc::Value>& args, std::size_t count) {
  if (args.size() != count) {
    throw std::invalid_argument(std::string(method) + " espera " + std::to_string(count) + " argumento" +
                                (count == 1 ? "" : "s") + "; recebeu " + std::to_string(args.size()) + ".");
  }
}

std::string textArgument(std::string_view method, const std::vector<rpc::Value>& args, std::size_t index,
                         std::string_view name) {
  // at() throws std::out_of_range past the end of the list; calling expectArguments first gives
  // the clearer text.
  const rpc::Value& v = args.at(index);
  // Nil becomes an empty string, so the caller cannot tell it from an empty text.
  if (v.isNil()) return {};
  if (v.kind() != rpc::Value::Kind::String) {
    throw std::invalid_argument(std::string(method) + ": o argumento " + std::string(name) + " deve ser um texto.");
  }
  return v.asString();
}

}  // namespace oreserver
