#pragma once
// The spreadsheet's values as text, written straight into the file's buffer: no locale, no stream and no
// string of their own per value. Each writer is given room for its longest result (the bounds below) and
// returns the end of what it wrote.
#include <cstddef>
#include <cstring>
#include <string_view>

#include "toolkit/data/DateTime.h"
#include "toolkit/data/Format.h"

namespace ore00610::planilha {

constexpr std::size_t kMaximoNumero = 32;
constexpr std::size_t kMaximoData = 32;  // dd/mm/yyyy hh:nn:ss, and room for a year beyond 9999
// A text as a field: every byte a doubled quote at worst, the two quotes around and the apostrophe.
constexpr std::size_t MaximoCampo(std::size_t bytes) { return 2 * bytes + 3; }

// As vcl::FloatToStr writes it ("1234,5", "-3", "1E20"), without the C library's formatting for whole
// numbers, which are most of a report's numbers.
char* EscreveNumero(char* p, double valor);
// dd/mm/yyyy, with " hh:nn:ss" when the time is not midnight (as vcl::DateTimeToStr).
char* EscreveData(char* p, vcl::TDateTime valor);
// Whether the text holds ";", a quote, CR or LF: a field that does is quoted.
bool TemEspecial(std::string_view texto);
// The same over a whole block of texts at once (a loaded column's bytes): when it holds none, no value
// of the column needs its bytes looked at one by one.
bool BlocoTemEspecial(std::string_view bloco);
// A text that a spreadsheet would run as a formula: beginning with "=", "+", "-" or "@" and not a number.
inline bool PareceFormula(std::string_view texto) {
  if (texto.empty()) return false;
  const char c = texto.front();
  if (c != '=' && c != '+' && c != '-' && c != '@') return false;
  double numero = 0;
  return !vcl::TryStrToFloat(texto, numero);
}
// The text between quotes, its quotes doubled, after an apostrophe when `apostrofo`.
char* EscreveEntreAspas(char* p, std::string_view texto, bool apostrofo);

inline bool EmBranco(char c) { return c == ' ' || c == '\t'; }

// A report's texts are mostly short: copied here with two overlapping moves of a fixed size rather than
// through a call to the C library's memcpy, which cost more than the copy itself.
inline char* Copia(char* p, std::string_view texto) {
  const char* s = texto.data();
  const std::size_t n = texto.size();
  if (n >= 16 && n <= 32) {
    std::memcpy(p, s, 16);
    std::memcpy(p + n - 16, s + n - 16, 16);
  } else if (n >= 8 && n < 16) {
    std::memcpy(p, s, 8);
    std::memcpy(p + n - 8, s + n - 8, 8);
  } else if (n < 8) {
    for (std::size_t i = 0; i < n; ++i) p[i] = s[i];
  } else {
    std::memcpy(p, s, n);
  }
  return p + n;
}

// The text as one field: quoted when it holds ";", a quote or a line break or has a blank at either end;
// with `apostrofo`, an apostrophe goes before it, inside the quotes. `semEspeciais`: the caller knows the
// text holds none of ";", quote, CR and LF.
inline char* EscreveCampo(char* p, std::string_view texto, bool apostrofo, bool semEspeciais = false) {
  if (texto.empty()) return p;
  // The apostrophe stands before the text, so only the text's own first byte can be a leading blank.
  if ((!apostrofo && EmBranco(texto.front())) || EmBranco(texto.back()) || (!semEspeciais && TemEspecial(texto)))
    return EscreveEntreAspas(p, texto, apostrofo);
  if (apostrofo) *p++ = '\'';
  return Copia(p, texto);
}

// A value's text as one field, an apostrophe before a text that a spreadsheet would run as a formula.
inline char* EscreveTexto(char* p, std::string_view texto, bool semEspeciais = false) {
  return EscreveCampo(p, texto, PareceFormula(texto), semEspeciais);
}

}  // namespace ore00610::planilha
