#pragma once
// A budget's key, and the comparison the list uses to find a budget again after a reload: the codes
// are compared without regard to letter case.
#include <string>
#include <string_view>

namespace ore02900 {

struct ChaveOrca {
  std::string CdFilial;
  std::string NrOrcaEvento;
  std::string NrSeqOrcaEve;
};

bool MesmoTexto(std::string_view a, std::string_view b);  // ASCII letters compared without case
bool MesmaChave(const ChaveOrca& a, const ChaveOrca& b);

}  // namespace ore02900
