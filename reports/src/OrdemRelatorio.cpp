#include "reports/OrdemRelatorio.h"

#include <algorithm>
#include <numeric>
#include <optional>

#include "toolkit/data/CaseFold.h"

namespace ore00610 {
namespace {

// The accented lower-case letters of Portuguese (and their neighbours in Latin-1) and their base letter.
struct Acento {
  std::string_view letra;
  char base;
};
constexpr Acento kAcentos[] = {
    {"á", 'a'}, {"à", 'a'}, {"â", 'a'}, {"ã", 'a'}, {"ä", 'a'}, {"é", 'e'}, {"è", 'e'}, {"ê", 'e'},
    {"ë", 'e'}, {"í", 'i'}, {"ì", 'i'}, {"î", 'i'}, {"ï", 'i'}, {"ó", 'o'}, {"ò", 'o'}, {"ô", 'o'},
    {"õ", 'o'}, {"ö", 'o'}, {"ú", 'u'}, {"ù", 'u'}, {"û", 'u'}, {"ü", 'u'}, {"ç", 'c'}, {"ñ", 'n'},
};

// Numbers and dates compare by value unless a display-text event says what the operator reads.
bool PorValor(const vcl::TField& campo) {
  return !campo.OnGetText && vcl::StorageOf(campo.DataType()) == vcl::TStorage::Number;
}

}  // namespace

std::string ChaveTexto(std::string_view texto) {
  const std::string minusculas = vcl::utf8::FoldCase(texto);
  std::string chave;
  chave.reserve(minusculas.size());
  for (std::size_t i = 0; i < minusculas.size();) {
    const unsigned char c = static_cast<unsigned char>(minusculas[i]);
    if (c == 0xC3 && i + 1 < minusculas.size()) {
      const std::string_view letra(minusculas.data() + i, 2);
      const auto a =
          std::find_if(std::begin(kAcentos), std::end(kAcentos), [letra](const Acento& x) { return x.letra == letra; });
      if (a != std::end(kAcentos)) {
        chave += a->base;
        i += 2;
        continue;
      }
    }
    chave += minusculas[i++];
  }
  return chave;
}

std::vector<int> OrdemPor(const vcl::TDataSet& origem, const vcl::TField& campo, bool descendente) {
  const int n = origem.RecordCount();
  std::vector<int> ordem(static_cast<std::size_t>(n));
  std::iota(ordem.begin(), ordem.end(), 0);
  auto ordena = [&](const auto& chaves) {
    // Ties stay in the record set's order whichever the direction, so descending is not a reversal.
    std::stable_sort(ordem.begin(), ordem.end(), [&](int a, int b) {
      return descendente ? chaves[std::size_t(b)] < chaves[std::size_t(a)]
                         : chaves[std::size_t(a)] < chaves[std::size_t(b)];
    });
  };
  if (PorValor(campo)) {
    // An empty value sorts first: nullopt is less than every number.
    std::vector<std::optional<double>> chaves(static_cast<std::size_t>(n));
    for (int r = 0; r < n; ++r) {
      const vcl::TDataSet::TRowPeek linha(origem, r);
      if (!campo.IsNull()) chaves[std::size_t(r)] = campo.AsFloat();
    }
    ordena(chaves);
  } else {
    std::vector<std::string> chaves(static_cast<std::size_t>(n));
    for (int r = 0; r < n; ++r) {
      const vcl::TDataSet::TRowPeek linha(origem, r);
      chaves[std::size_t(r)] = ChaveTexto(campo.DisplayText());
    }
    ordena(chaves);
  }
  return ordem;
}

}  // namespace ore00610
