#pragma once
// Brazilian registration numbers: CPF (persons, 11 digits) and CNPJ (companies, 14 digits), each
// ending in two check digits computed modulo 11. Numbers are digits only, without the mask.
#include <string>
#include <string_view>

namespace oreadmin {

// The full CPF for the first 9 digits / the full CNPJ for the first 12 digits (check digits appended).
std::string completeCpf(std::string_view first9);
std::string completeCnpj(std::string_view first12);

// True for a number of the right length whose check digits are right and whose digits are not all equal.
bool isValidCpf(std::string_view digits);
bool isValidCnpj(std::string_view digits);

}  // namespace oreadmin
