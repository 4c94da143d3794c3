#include "TextoPlanilha.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "toolkit/data/Format.h"

namespace ore00610::planilha {
namespace {

char* DoisDigitos(char* p, int n) {
  p[0] = char('0' + n / 10 % 10);
  p[1] = char('0' + n % 10);
  return p + 2;
}

}  // namespace

// Whether the text holds ";", a quote, CR or LF. Eight bytes at a time: every byte of every text is looked
// at, and a byte-by-byte search cost a fifth of the whole export.
bool TemEspecial(std::string_view texto) {
  constexpr std::uint64_t kUns = 0x0101010101010101ull, kAltos = 0x8080808080808080ull;
  auto temByte = [](std::uint64_t v, unsigned char b) {
    const std::uint64_t x = v ^ (kUns * b);
    return ((x - kUns) & ~x & kAltos) != 0;
  };
  auto palavra = [&](std::size_t at) {
    std::uint64_t v;
    std::memcpy(&v, texto.data() + at, 8);
    return temByte(v, ';') || temByte(v, '"') || temByte(v, '\r') || temByte(v, '\n');
  };
  if (texto.size() >= 8) {
    for (std::size_t i = 0; i + 8 <= texto.size(); i += 8)
      if (palavra(i)) return true;
    // The last bytes as one more word, overlapping the one before.
    return palavra(texto.size() - 8);
  }
  for (const char c : texto)
    if (c == ';' || c == '"' || c == '\r' || c == '\n') return true;
  return false;
}

bool BlocoTemEspecial(std::string_view bloco) {
  // One pass, sixteen bytes a step, each compared with the four bytes at once in vector registers (four
  // memchr passes over the block cost about three times as much).
  using Bytes16 = unsigned char __attribute__((vector_size(16)));
  constexpr std::size_t kPasso = sizeof(Bytes16);
  std::size_t i = 0;
  for (; i + kPasso <= bloco.size(); i += kPasso) {
    Bytes16 v;
    std::memcpy(&v, bloco.data() + i, kPasso);
    const Bytes16 achou = (v == ';') | (v == '"') | (v == '\r') | (v == '\n');
    std::uint64_t metades[2];
    std::memcpy(metades, &achou, kPasso);
    if ((metades[0] | metades[1]) != 0) return true;
  }
  return TemEspecial(bloco.substr(i));
}

char* EscreveNumero(char* p, double valor) {
  if (!std::isfinite(valor)) return Copia(p, vcl::FloatToStr(valor));
  // Below 10^15 a whole number has at most 15 digits, which the 15 significant digits show in full and
  // without an exponent; -0 comes out as 0.
  if (std::fabs(valor) < 1e15 && valor == std::trunc(valor))
    return std::to_chars(p, p + kMaximoNumero, static_cast<long long>(valor)).ptr;
  // The same digits as printf's %.15g, in the system's notation: decimal comma, "E", no "+".
  char digitos[kMaximoNumero];
  const char* fim = std::to_chars(digitos, digitos + sizeof digitos, valor, std::chars_format::general, 15).ptr;
  for (const char* d = digitos; d < fim; ++d) {
    if (*d == '+') continue;
    *p++ = *d == '.' ? vcl::DecimalSeparator : *d == 'e' ? 'E' : *d;
  }
  return p;
}

char* EscreveData(char* p, vcl::TDateTime valor) {
  const vcl::TDateTimeParts d = vcl::DecodeDateTime(valor);
  p = DoisDigitos(p, d.Day);
  *p++ = '/';
  p = DoisDigitos(p, d.Month);
  *p++ = '/';
  if (d.Year >= 0 && d.Year <= 9999) {
    p = DoisDigitos(p, d.Year / 100);
    p = DoisDigitos(p, d.Year);
  } else {  // beyond the years a date holds: all its digits, as the toolkit writes it
    char ano[16];
    p = Copia(p, std::string_view(ano, std::size_t(std::snprintf(ano, sizeof ano, "%04d", d.Year))));
  }
  if (d.Hour == 0 && d.Minute == 0 && d.Second == 0) return p;
  *p++ = ' ';
  p = DoisDigitos(p, d.Hour);
  *p++ = ':';
  p = DoisDigitos(p, d.Minute);
  *p++ = ':';
  return DoisDigitos(p, d.Second);
}

char* EscreveEntreAspas(char* p, std::string_view texto, bool apostrofo) {
  *p++ = '"';
  if (apostrofo) *p++ = '\'';
  while (!texto.empty()) {
    const void* aspa = std::memchr(texto.data(), '"', texto.size());
    const std::size_t ate = aspa ? std::size_t(static_cast<const char*>(aspa) - texto.data()) + 1 : texto.size();
    p = Copia(p, texto.substr(0, ate));
    if (aspa) *p++ = '"';
    texto.remove_prefix(ate);
  }
  *p++ = '"';
  return p;
}

}  // namespace ore00610::planilha
