#pragma once
// What the form page shows of the current budget beyond its plain fields.
#include <optional>
#include <string>
#include <string_view>

#include "filter/TFiltro.h"

namespace ore02900 {

// The event's time of day as "hhnn" (the edit shows it as HH:MM); a date without time gives "0000".
std::string HoraEvento(TDateTime dtEvento);

// The duration in hours as "HHMM": rounded to two decimals first, then the fraction as whole minutes of
// two digits, so 4.5 gives "0430", 4.1 gives "0406" and 2.999 gives "0300".
std::string Duracao(double qtHrEvento);

// The edit mask that shows a duration text whole: HH:MM, with as many hour digits as it has beyond two
// ("12330" is shown 123:30).
std::string MascaraDuracao(std::string_view duracao);

// Item of cbbEndeCliente: 0 "Outro Endereço", 1 "Endereço do Cliente", 2 "Endereço do Salão".
int IndiceEndereco(std::string_view idEndEntOrEv);

// Item of cbbTipoOrca: 0 "Normal", 1 "Cortesia", 2 "Permuta"; none for an empty or unknown kind, which
// leaves the selector as it was.
std::optional<int> IndiceTipoOrca(std::string_view idTpPgtoOrEv);

// "Cliente já cadastrado" rather than "Novo Cliente".
bool ClienteCadastrado(std::string_view idSitCliOrEv);

}  // namespace ore02900
