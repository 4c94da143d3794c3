/*
 * Computes and checks the two check digits that end a CPF (11 digits) or a CNPJ (14 digits). The
 * public functions only pick the length and the weight tables; completing appends the digits to a
 * base, and validating completes the base again and compares. Input must be bare digits: with
 * punctuation, completion throws std::invalid_argument and validation returns false.
 */
#include "admin/Documents.h"

#include <algorithm>
#include <stdexcept>

namespace oreadmin {
namespace {

// True for empty text, so callers test the length as well.
bool allDigits(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The weighted sum of the digits; its remainder modulo 11 gives the check digit (below 2 gives 0).
int weightedSum(std::string_view digits, const int* weights) {
  // The weights come without a length, so the table must have at least as many entries as there
  // are digits.
  int sum = 0;
  for (std::size_t i = 0; i < digits.size(); ++i) sum += (digits[i] - '0') * weights[i];
  return sum;
}

char digitFor(int sum) {
  const int r = sum % 11;
  return static_cast<char>('0' + (r < 2 ? 0 : 11 - r));
}

std::string complete(std::string_view base, std::size_t length, const int* weights1, const int* weights2,
                     const char* what) {
  if (base.size() != length || !allDigits(base)) {
    throw std::invalid_argument(std::string(what) + " base must be " + std::to_string(length) + " digits");
  }
  std::string out(base);
  // For the CPF base 111444777 the sum is 162, remainder 8, digit 3.
  out += digitFor(weightedSum(out, weights1));
  // Runs over the base plus the first check digit, so the order is fixed and the second table is
  // one entry longer. In the same example the sum is 204, remainder 6, digit 5, giving
  // 11144477735.
  out += digitFor(weightedSum(out, weights2));
  return out;
}

constexpr int kCpf1[] = {10, 9, 8, 7, 6, 5, 4, 3, 2};
constexpr int kCpf2[] = {11, 10, 9, 8, 7, 6, 5, 4, 3, 2};
constexpr int kCnpj1[] = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
constexpr int kCnpj2[] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};

bool valid(std::string_view digits, std::size_t length, const int* w1, const int* w2) {
  if (digits.size() != length || !allDigits(digits)) return false;
  // Repeated digits can pass the arithmetic: for 11111111111 the sums 54 and 65 both leave 10,
  // which gives 1 twice.
  if (std::all_of(digits.begin(), digits.end(), [&](char c) { return c == digits[0]; })) return false;
  // The checks above guarantee a base that complete() accepts, so it cannot throw for its format
  // and needs no document name.
  return complete(digits.substr(0, length - 2), length - 2, w1, w2, "") == digits;
}

}  // namespace

std::string completeCpf(std::string_view first9) { return complete(first9, 9, kCpf1, kCpf2, "CPF"); }
std::string completeCnpj(std::string_view first12) { return complete(first12, 12, kCnpj1, kCnpj2, "CNPJ"); }
bool isValidCpf(std::string_view digits) { return valid(digits, 11, kCpf1, kCpf2); }
bool isValidCnpj(std::string_view digits) { return valid(digits, 14, kCnpj1, kCnpj2); }

}  // namespace oreadmin
