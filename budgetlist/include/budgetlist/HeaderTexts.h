#pragma once
// What the list computes for each budget header row: the client's name for display and the budget's
// caption for the navigator panel.
#include <string>
#include <string_view>

namespace ore02900 {

inline constexpr int kTamCaption = 60;

// The registered client's trade name when IDSITCLIOREV is "C", else the name typed for a new client.
std::string ClienteOrca(std::string_view idSitCliOrEv, std::string_view nmFantClie, std::string_view nmClieOrcEve);

// "<number> - <client>", cut to its first 60 characters (characters, not bytes).
std::string CaptionOrca(std::string_view nrOrcaEvento, std::string_view cliente);

// The first `n` characters of a UTF-8 text.
std::string PrimeirosCaracteres(std::string_view text, int n);

}  // namespace ore02900
