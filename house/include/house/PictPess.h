#pragma once
// Display masks of registration numbers by person kind (IDTPIJURCLIE of a client).
#include <string>
#include <string_view>

namespace house {

// "F" (natural person) gives the CPF mask, "J" (company) the CNPJ mask, anything else no mask (empty).
// The masks use the toolkit's edit-mask grammar; literals are not stored, so they format the bare digits.
std::string PictPess(std::string_view kind);

inline constexpr const char* kMaskCPF = "000.000.000-00;0;_";
inline constexpr const char* kMaskCNPJ = "00.000.000/0000-00;0;_";

}  // namespace house
