// A stand-in screen module: records each entry and the parameters it was given.
#include <any>
#include <string>

#include "house/LoadBPL.h"

extern "C" {

int sampleEntries = 0;
std::string sampleLastParam;

void IniProc() {
  ++sampleEntries;
  const auto& params = house::BPLParams();
  sampleLastParam = params.empty() ? std::string("<none>") : std::any_cast<std::string>(params.at(0));
  if (sampleLastParam == "fail") throw std::runtime_error("entrada falhou");
}

const char* ModuleTitle() { return "Tela de Exemplo"; }
}
