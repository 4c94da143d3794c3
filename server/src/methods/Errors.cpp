/*
 * Composes failure texts: a parameter refusal, without the separator when its value is empty, and
 * the dated internal failure sentence.
 */
#include "methods/Errors.h"

namespace oreserver {

Refusal parameterRefusal(const std::string& key, const std::string& value) {
  return Refusal(value.empty() ? key : key + "|" + value);
}

std::string internalFailureText(std::time_t moment) {
  std::tm local{};
  localtime_r(&moment, &local);
  // The formatted moment takes 19 characters plus the terminator.
  char when[32];
  std::strftime(when, sizeof when, "%d/%m/%Y %H:%M:%S", &local);
  return std::string("Falha interna do servidor de aplicação em ") + when +
         "; nada foi alterado. Os detalhes estão no registro do servidor.";
}

}  // namespace oreserver
