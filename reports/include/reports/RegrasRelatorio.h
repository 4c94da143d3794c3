#pragma once
// The report screen's small rules, apart from its form so that they can be checked alone.
#include <string>
#include <string_view>

#include "toolkit/data/DateTime.h"

namespace ore00610 {

// "Nenhum registro", "1 registro", "10.000 registros".
std::string TextoRegistros(int linhas);

// How many lines the message takes when wrapped at word boundaries into lines of `colunas` characters
// (a word longer than a line is broken); its own line breaks are kept. At least 1.
int LinhasMensagem(std::string_view mensagem, int colunas);

// The file name proposed for an export: "ORE00610-20261219-0040.csv".
std::string NomeSugerido(std::string_view extensao, vcl::TDateTime quando);

}  // namespace ore00610
