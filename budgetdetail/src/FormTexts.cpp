/*
 * Turns raw header values into what the form page's unbound controls take: digit texts for the
 * masked edits and item indexes for the selectors. Nothing is stored between calls.
 */
#include "budgetdetail/FormTexts.h"

#include <cmath>
#include <cstdio>

#include "house/RoundDec.h"
#include "house/Texts.h"

namespace ore02900 {
namespace {

std::string doisDigitos(long long n) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%02lld", n);
  return buf;
}

}  // namespace

std::string HoraEvento(TDateTime dtEvento) {
  // Whole milliseconds first, as a date-time value carries its time: 0.99999999 is not 24:00.
  const double fracao = std::fabs(dtEvento - std::trunc(dtEvento));
  long long ms = std::llround(fracao * 86400000.0);
  // Rounding can reach a full day, which would read as hour 24; one millisecond less gives "2359".
  if (ms >= 86400000) ms = 86400000 - 1;
  // Seconds are cut, not rounded: 12:34:59 is 45299000 ms, giving 12 and 754 % 60 = 34.
  return doisDigitos(ms / 3600000) + doisDigitos((ms / 60000) % 60);
}

std::string Duracao(double qtHrEvento) {
  const double d = house::RoundDec(2, qtHrEvento);
  const double horas = std::trunc(d);
  // A fraction of at most 0.99 is at most 59.4 minutes: rounding never reaches the next hour.
  const long long minutos = std::llround((d - horas) * 60.0);
  return house::Ajusta(std::to_string(static_cast<long long>(horas)), 2) + doisDigitos(minutos);
}

std::string MascaraDuracao(std::string_view duracao) {
  // For "12330", 5 - 2 = 3 hour digits.
  const std::size_t horas = duracao.size() > 4 ? duracao.size() - 2 : 2;
  return "!" + std::string(horas, '0') + ":00;0; ";
}

int IndiceEndereco(std::string_view idEndEntOrEv) {
  // Tested first because front() on an empty view is undefined.
  if (house::EmptyString(idEndEntOrEv)) return 0;
  switch (idEndEntOrEv.front()) {
    case 'C':
      return 1;
    case 'P':
      return 2;
    default:
      return 0;
  }
}

std::optional<int> IndiceTipoOrca(std::string_view idTpPgtoOrEv) {
  if (house::EmptyString(idTpPgtoOrEv)) return std::nullopt;
  switch (idTpPgtoOrEv.front()) {
    case 'N':
      return 0;
    case 'C':
      return 1;
    case 'P':
      return 2;
    default:
      // No fallback to 0 as in IndiceEndereco: the caller must see that the kind is unknown.
      return std::nullopt;
  }
}

bool ClienteCadastrado(std::string_view idSitCliOrEv) { return idSitCliOrEv == "C"; }

}  // namespace ore02900
