#include "house/RoundDec.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace house {
namespace {

// The shortest decimal writing that reads back as the same double: the digits the operator saw.
struct Decimal {
  bool negative = false;
  std::string digits;  // no leading zeros except a lone "0"
  int exponent = 0;    // value = digits * 10^exponent
};

Decimal decimalOf(double v) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  std::string s(buf, res.ptr);
  Decimal d;
  std::size_t i = 0;
  if (s[i] == '-') {
    d.negative = true;
    ++i;
  }
  std::size_t e = s.find('e');
  std::string mant = s.substr(i, e - i);
  int exp10 = std::atoi(s.c_str() + e + 1);
  std::size_t dot = mant.find('.');
  int fracLen = 0;
  if (dot != std::string::npos) {
    fracLen = static_cast<int>(mant.size() - dot - 1);
    mant.erase(dot, 1);
  }
  d.digits = mant;
  d.exponent = exp10 - fracLen;
  return d;
}

}  // namespace

double RoundDec(int decimals, double value) {
  if (!std::isfinite(value) || value == 0.0) return value;
  Decimal d = decimalOf(value);
  // Digits to drop so that the exponent becomes -decimals.
  int drop = -decimals - d.exponent;
  if (drop <= 0) return value;  // already within the asked precision
  int keep = static_cast<int>(d.digits.size()) - drop;
  std::string kept;
  bool roundUp = false;
  if (keep < 0) {
    kept = "0";
  } else {
    kept = keep == 0 ? std::string("0") : d.digits.substr(0, static_cast<std::size_t>(keep));
    roundUp = d.digits[static_cast<std::size_t>(keep)] >= '5';
  }
  if (roundUp) {
    int k = static_cast<int>(kept.size()) - 1;
    while (k >= 0 && kept[static_cast<std::size_t>(k)] == '9') kept[static_cast<std::size_t>(k--)] = '0';
    if (k < 0)
      kept.insert(kept.begin(), '1');
    else
      ++kept[static_cast<std::size_t>(k)];
  }
  std::string text = (d.negative ? "-" : "") + kept + "e" + std::to_string(-decimals);
  double out = std::strtod(text.c_str(), nullptr);
  return out == 0.0 ? 0.0 : out;  // no "-0" for a negative value rounded away
}

}  // namespace house
