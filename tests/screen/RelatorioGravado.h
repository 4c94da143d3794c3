#pragma once
// What the stand-in report screen received from one result report, as the operator would read it.
#include <string>
#include <vector>

namespace screen_test {

struct RelatorioGravado {
  std::string Mensagem;
  std::string Registro;                          // the record set's name
  std::vector<std::string> Colunas;              // labels of the visible fields, in field order
  std::vector<std::vector<std::string>> Linhas;  // their display texts, row by row
};

}  // namespace screen_test
