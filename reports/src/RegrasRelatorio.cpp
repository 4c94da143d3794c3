/*
 * Works out small texts and sizes for the report from plain values, with no window or record set
 * involved: the record count in words, the lines a message takes once wrapped, and a file name
 * stamped with date and time.
 */
#include "reports/RegrasRelatorio.h"

#include <algorithm>

#include "toolkit/data/Format.h"

namespace ore00610 {

std::string TextoRegistros(int linhas) {
  if (linhas <= 0) return "Nenhum registro";
  if (linhas == 1) return "1 registro";
  return vcl::FormatFloat("#,##0", linhas) + " registros";
}

int LinhasMensagem(std::string_view mensagem, int colunas) {
  // With zero columns the loop that splits long words would subtract nothing and never end.
  colunas = std::max(1, colunas);
  int total = 0;
  std::size_t inicio = 0;
  for (;;) {
    const std::size_t fim = mensagem.find('\n', inicio);
    const std::string_view paragrafo = mensagem.substr(inicio, fim == std::string_view::npos ? fim : fim - inicio);
    // Greedy wrapping, as the memo does: a word goes to the next line when it does not fit.
    int linhas = 1;
    int usados = 0;
    std::size_t p = 0;
    while (p < paragrafo.size()) {
      const std::size_t espaco = paragrafo.find(' ', p);
      const std::string_view palavra = paragrafo.substr(p, espaco == std::string_view::npos ? espaco : espaco - p);
      int tamanho = int(vcl::Utf8Length(palavra));
      if (usados > 0 && usados + 1 + tamanho > colunas) {
        ++linhas;
        usados = 0;
      }
      usados += (usados > 0 ? 1 : 0) + tamanho;
      // A word wider than the line is split: 25 characters at 10 columns add two lines and leave 5
      // used.
      while (usados > colunas) {
        ++linhas;
        usados -= colunas;
      }
      if (espaco == std::string_view::npos) break;
      p = espaco + 1;
    }
    total += linhas;
    if (fim == std::string_view::npos) break;
    // After a final line break this equals the size, so one more empty paragraph counts as a line.
    inicio = fim + 1;
  }
  return total;
}

std::string NomeSugerido(std::string_view extensao, vcl::TDateTime quando) {
  return "ORE00610-" + vcl::FormatDateTime("yyyymmdd-hhnn", quando) + "." + std::string(extensao);
}

}  // namespace ore00610
