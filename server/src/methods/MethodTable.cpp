#include <map>

#include "methods/Method.h"
#include "methods/ReadMethods.h"

namespace oreserver {

Method findMethod(std::string_view name) {
  static const std::map<std::string, Method, std::less<>> methods{
      {"getParamOrcaEve", &getParamOrcaEve}, {"GetOrcaEvento", &GetOrcaEvento}, {"GetGeral", &GetGeral},
      {"GetSalaoEven", &GetSalaoEven},       {"GetOrcaOrig", &GetOrcaOrig},     {"GetTpOperPed", &GetTpOperPed},
  };
  auto it = methods.find(name);
  return it == methods.end() ? nullptr : it->second;
}

}  // namespace oreserver
