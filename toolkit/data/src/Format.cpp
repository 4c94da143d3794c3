/*
 * Turns doubles into text, by a mask or in a general form, parses decimal text with a comma or a
 * dot, and offers small helpers for UTF-8 length and cutting, case and quoting. FormatFloat splits
 * the mask into sections, picks one by the sign the value has once rounded, and hands it to
 * FormatSection, which gets its digits from Digits. The zero test goes through Digits too, so both
 * use the same rounding. StrToFloat is the throwing form of TryStrToFloat.
 */
#include "toolkit/data/Format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "toolkit/data/CaseFold.h"
#include "toolkit/data/Errors.h"

namespace vcl {
namespace {

// The decimal digits of |value| rounded half-up to `decimals` places. Rounding works on the 15 significant
// digits a double holds faithfully, so 1.005 rounds to 1.01 as a person would expect.
void Digits(double value, int decimals, std::string& integerPart, std::string& fraction) {
  // A complete zero is laid down first, so the early returns below leave a usable result.
  integerPart = "0";
  fraction.assign(std::size_t(decimals), '0');
  value = std::fabs(value);
  if (value == 0 || !std::isfinite(value)) return;
  char buf[40];
  // One digit before the point plus 14 after it makes 15, and scientific form lets the exponent
  // alone locate the decimal point.
  std::snprintf(buf, sizeof buf, "%.14e", value);
  std::string digits;
  const char* p = buf;
  for (; *p && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') digits += *p;
  const int exponent = std::atoi(p + 1);
  int pointPos = exponent + 1;  // digits before the decimal point
  // Count of digits that survive. For 1.005 at two places pointPos is 1 and keep is 3, so the 5 at
  // index 3 raises 100 to 101.
  const int keep = pointPos + decimals;
  // Even the first digit lies past the place that decides rounding, as for 0.0004 at two places. A
  // keep of 0 must go on: 0.006 at two places drops every digit, yet the carry below yields 0.01.
  if (keep < 0) return;
  if (keep < int(digits.size())) {
    const bool up = digits[std::size_t(keep)] >= '5';
    digits.resize(std::size_t(keep));
    if (up) {
      int i = keep - 1;
      for (; i >= 0; --i) {
        if (digits[std::size_t(i)] == '9') {
          digits[std::size_t(i)] = '0';
        } else {
          ++digits[std::size_t(i)];
          break;
        }
      }
      // The carry ran through every kept digit, or none was kept. 9.996 at two places turns 999
      // into 000, gains a leading 1 and moves the point, giving 10.00.
      if (i < 0) {
        digits.insert(digits.begin(), '1');
        ++pointPos;
      }
    }
  }
  // Lay the digits out around the decimal point.
  std::string full;
  // A value below 1 has no integer digits, so the zeros between the point and its first digit are
  // put back: pointPos -1 with digit 1 becomes 01, all of it fraction.
  if (pointPos <= 0) {
    full.assign(std::size_t(-pointPos), '0');
    full += digits;
    pointPos = 0;
  } else {
    full = digits;
  }
  // Values with more integer digits than were kept, such as 1e20, are filled with zeros; the
  // substr calls below rely on this length.
  if (int(full.size()) < pointPos + decimals) full.append(std::size_t(pointPos + decimals - int(full.size())), '0');
  integerPart = pointPos == 0 ? "0" : full.substr(0, std::size_t(pointPos));
  fraction = full.substr(std::size_t(pointPos), std::size_t(decimals));
  const std::size_t nz = integerPart.find_first_not_of('0');
  integerPart = nz == std::string::npos ? "0" : integerPart.substr(nz);
}

// Counts from the right: 1234567 gets a separator before the 2 and the 5, where six and three
// digits remain.
std::string Group(const std::string& digits) {
  std::string out;
  const std::size_t n = digits.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out += ThousandSeparator;
    out += digits[i];
  }
  return out;
}

bool IsPlaceholder(char c) { return c == '0' || c == '#'; }

// Splits at semicolons outside quotes. The quotes stay in the text because FormatSection and
// Literal interpret them again. At least one section comes back, and two semicolons in a row give
// an empty one.
std::vector<std::string> Sections(std::string_view pattern) {
  std::vector<std::string> sections(1);
  char quote = 0;
  for (char c : pattern) {
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == ';') {
      sections.emplace_back();
      continue;
    }
    sections.back() += c;
  }
  return sections;
}

// Copies a stretch of literal pattern text, unquoting it.
void Literal(std::string_view text, std::string& out) {
  char quote = 0;
  for (char c : text) {
    if (quote) {
      if (c == quote) {
        quote = 0;
      } else {
        out += c;
      }
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c != ',' && c != '.') {
      // Unquoted commas and dots are mask marks, so they reach the output only when quoted.
      out += c;
    }
  }
}

// One scan gathers the layout, then the parts are emitted from left to right. Only the absolute
// value is formatted, so the caller decides through withSign whether a minus appears.
std::string FormatSection(std::string_view section, double value, bool withSign) {
  // Find the placeholder region, the decimal point and the flags, skipping quoted text.
  int first = -1, last = -1, point = -1, expo = -1;
  bool thousands = false;
  int minInt = 0, minDec = 0, maxDec = 0, expDigits = 0;
  char expSign = '-';
  char quote = 0;
  for (int i = 0; i < int(section.size()); ++i) {
    const char c = section[std::size_t(i)];
    if (quote) {
      if (c == quote) quote = 0;
      continue;
    }
    if (c == '"' || c == '\'') {
      quote = c;
      continue;
    }
    if (expo >= 0) {
      if (c == '0') {
        ++expDigits;
        last = i;
      }
      continue;
    }
    if (IsPlaceholder(c)) {
      if (first < 0) first = i;
      last = i;
      if (point < 0) {
        if (c == '0') ++minInt;
      } else {
        ++maxDec;
        // The last 0 after the point fixes the minimum, counting any # before it: 0.0# needs one
        // decimal and allows two, while 0.#0 needs two.
        if (c == '0') minDec = maxDec;
      }
    } else if (c == '.' && point < 0) {
      point = i;
      if (first < 0) first = i;
      last = i;
    } else if (c == ',' && point < 0 && first >= 0) {
      thousands = true;
    } else if ((c == 'E' || c == 'e') && first >= 0 && i + 1 < int(section.size()) &&
               (section[std::size_t(i) + 1] == '+' || section[std::size_t(i) + 1] == '-')) {
      expo = i;
      expSign = section[std::size_t(i) + 1];
      ++i;
    }
  }
  std::string out;
  if (first < 0) {  // no placeholder: the section is all literal text
    Literal(section, out);
    return out;
  }
  Literal(section.substr(0, std::size_t(first)), out);
  if (withSign) out += '-';

  int exponent = 0;
  double mantissa = std::fabs(value);
  if (expo >= 0 && mantissa != 0) {
    // The mantissa gets as many integer digits as the mask has zeros there, at least one: 12345
    // becomes 1.2345 with exponent 4 for 0.00E+00, but 12.345 with exponent 3 for 00.0E+00.
    exponent = int(std::floor(std::log10(mantissa))) - (std::max(minInt, 1) - 1);
    mantissa /= std::pow(10.0, exponent);
  }
  std::string integerPart, fraction;
  Digits(mantissa, maxDec, integerPart, fraction);
  if (expo >= 0 && integerPart.size() > std::size_t(std::max(minInt, 1))) {  // rounding carried a digit
    // 9.999 with 0.00E+00 rounds to 10.00, one digit too wide; a tenth of it with the exponent
    // raised gives 1.00 and E+01.
    mantissa /= 10;
    ++exponent;
    Digits(mantissa, maxDec, integerPart, fraction);
  }
  while (int(fraction.size()) > minDec && fraction.back() == '0') fraction.pop_back();
  // With no 0 before the point, a lone zero disappears: 0.5 with #.00 starts at the decimal
  // separator.
  if (integerPart == "0" && minInt == 0) integerPart.clear();
  if (int(integerPart.size()) < minInt) integerPart.insert(0, std::size_t(minInt) - integerPart.size(), '0');
  // Grouping follows the padding, so filled zeros are grouped too: 5 with 0,000 shows 0, a
  // separator and 005.
  out += thousands ? Group(integerPart) : integerPart;
  if (!fraction.empty()) {
    out += DecimalSeparator;
    out += fraction;
  }
  if (expo >= 0) {
    out += 'E';
    if (exponent < 0) {
      out += '-';
    } else if (expSign == '+') {
      out += '+';
    }
    std::string e = std::to_string(std::abs(exponent));
    if (int(e.size()) < expDigits) e.insert(0, std::size_t(expDigits) - e.size(), '0');
    out += e;
  }
  Literal(section.substr(std::size_t(last) + 1), out);
  return out;
}

// How many decimals a section shows at most, to decide whether a value rounds to zero.
int MaxDecimals(std::string_view section) {
  const std::size_t point = section.find('.');
  if (point == std::string_view::npos) return 0;
  int n = 0;
  for (std::size_t i = point + 1; i < section.size() && IsPlaceholder(section[i]); ++i) ++n;
  return n;
}

bool RoundsToZero(double value, int decimals) {
  std::string integerPart, fraction;
  Digits(value, decimals, integerPart, fraction);
  return integerPart == "0" && fraction.find_first_not_of('0') == std::string::npos;
}

}  // namespace

std::string FormatFloat(std::string_view pattern, double value) {
  if (pattern.empty()) return FloatToStr(value);
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  const std::vector<std::string> sections = Sections(pattern);
  const std::string& positive = sections[0];
  // Decided before the sign is looked at, so -0.004 with 0.00 prints as plain zero without a
  // minus.
  const bool zero = RoundsToZero(value, MaxDecimals(positive));
  if (zero && sections.size() >= 3 && !sections[2].empty()) return FormatSection(sections[2], 0.0, false);
  if (value < 0 && !zero) {
    // A section for negatives gets no automatic minus; its own text must mark the sign, as 0;(0)
    // turns -5 into (5). An empty section falls back to the first one with a minus.
    if (sections.size() >= 2 && !sections[1].empty()) return FormatSection(sections[1], value, false);
    return FormatSection(positive, value, true);
  }
  return FormatSection(positive, value, false);
}

// Fifteen significant digits hide binary noise, so 0.1 + 0.2 gives 3 tenths. The plus of an
// exponent is dropped (1E20), and negative zero loses its sign.
std::string FloatToStr(double value) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.15g", value);
  std::string out;
  for (const char* p = buf; *p; ++p) {
    if (*p == '.') {
      out += DecimalSeparator;
    } else if (*p == 'e') {
      out += 'E';
    } else if (*p == '+') {
      continue;
    } else {
      out += *p;
    }
  }
  return out == "-0" ? "0" : out;
}

// Rewrites the text into the plain form strtod reads. Blanks around it are ignored; a sign is
// accepted only in front, and exponent letters are refused.
bool TryStrToFloat(std::string_view text, double& result) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  if (text.empty()) return false;
  std::string plain;
  std::size_t i = 0;
  if (text[0] == '-' || text[0] == '+') {
    if (text[0] == '-') plain += '-';
    i = 1;
  }
  const bool hasComma = text.find(',') != std::string_view::npos;
  // Without a decimal comma, dots are thousands separators only when every group after one has three
  // digits ("1.234" is 1234); otherwise a single dot is the decimal point ("1.5").
  bool dotsGroup = hasComma;
  if (!hasComma && text.find('.') != std::string_view::npos) {
    dotsGroup = true;
    std::size_t p = text.find('.');
    while (p != std::string_view::npos) {
      std::size_t q = p + 1;
      while (q < text.size() && text[q] >= '0' && text[q] <= '9') ++q;
      // One group of another length rules out grouping for the whole text: 1.234.567 is grouped,
      // but 1.234.56 is not, and its second dot then makes the parse fail.
      if (q - p - 1 != 3) dotsGroup = false;
      p = text.find('.', p + 1);
    }
  }
  bool digits = false, point = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      plain += c;
      digits = true;
    } else if (c == '.' && dotsGroup && !point && digits) {
      continue;
    } else if ((c == ',' || (c == '.' && !dotsGroup)) && !point) {
      plain += '.';
      point = true;
    } else {
      return false;
    }
  }
  if (!digits) return false;
  char* end = nullptr;
  result = std::strtod(plain.c_str(), &end);
  // Overflow also counts as failure, although result has been overwritten by then; callers must
  // check the return value first.
  return end && *end == '\0' && std::isfinite(result);
}

double StrToFloat(std::string_view text) {
  double result = 0;
  if (!TryStrToFloat(text, result)) throw EConvertError("'" + std::string(text) + "' não é um número válido");
  return result;
}

// Counts the bytes that are not continuation bytes (10xxxxxx), which gives code points: é takes
// two bytes and counts once.
std::size_t Utf8Length(std::string_view text) {
  std::size_t n = 0;
  for (unsigned char c : text) n += (c & 0xC0) != 0x80;
  return n;
}

// Cuts just before the start of code point n + 1, so no sequence is split; a text of n or fewer
// comes back whole.
std::string Utf8Left(std::string_view text, std::size_t n) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      if (count == n) return std::string(text.substr(0, i));
      ++count;
    }
  }
  return std::string(text);
}

std::string UpperCase(std::string_view text) { return utf8::UpperCase(text); }
std::string LowerCase(std::string_view text) { return utf8::LowerCase(text); }

// Inner quotes are doubled so that they do not end the literal: D'Ávila becomes 'D''Ávila'.
std::string QuotedStr(std::string_view text) {
  std::string out = "'";
  for (char c : text) {
    out += c;
    if (c == '\'') out += '\'';
  }
  out += '\'';
  return out;
}

}  // namespace vcl
