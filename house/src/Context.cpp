/*
 * Keeps one operator context for the whole program, created on first use. setContext replaces it
 * whole, so a reference from context() sees the new values, while the text getters return copies.
 */
#include "house/Context.h"

#include <utility>

namespace house {
namespace {
OperatorContext& current() {
  static OperatorContext ctx;
  return ctx;
}
}  // namespace

const OperatorContext& context() { return current(); }
void setContext(OperatorContext ctx) { current() = std::move(ctx); }

std::string FiliProc() { return current().branchCode; }
std::string NomeFiliProc() { return current().branchName; }
bool ModuFili() { return current().branchFixed; }
std::string Operador() { return current().operatorCode; }
std::string WebURL() { return current().serverHost; }
int WebPort() { return current().serverPort; }

}  // namespace house
