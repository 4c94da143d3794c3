#include "reports/Planilha.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "BlocoPlanilha.h"
#include "TextoPlanilha.h"

namespace ore00610 {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

using planilha::TBlocoPlanilha;

[[noreturn]] void FalhaGravacao(const std::string& caminho, int erro) {
  throw std::runtime_error("Não foi possível gravar a planilha em " + caminho + ": " + std::strerror(erro) + ".");
}

// How a column's values become text, decided once per column rather than per row.
enum class Forma {
  Texto,    // a text as it is stored: no display-text event and no mask
  Numero,   // a number without a display-text event: FloatToStr, whatever its display format
  Data,     // a date without a display-text event: dd/mm/yyyy, and the time when there is one
  Exibido,  // anything else: the field's display text
};

Forma FormaDe(const vcl::TField& campo) {
  if (campo.OnGetText) return Forma::Exibido;
  switch (campo.DataType()) {
    case vcl::TFieldType::ftString:
    case vcl::TFieldType::ftFixedChar:
    case vcl::TFieldType::ftMemo:
      return campo.EditMask().empty() ? Forma::Texto : Forma::Exibido;
    case vcl::TFieldType::ftFloat:
    case vcl::TFieldType::ftInteger:
      return Forma::Numero;
    case vcl::TFieldType::ftDateTime:
      return Forma::Data;
    default:
      return Forma::Exibido;
  }
}

// One column of the file. Its values are read straight from the record set's loaded column when the rows
// in view are the loaded ones (`dados`), else through its field at the row peeked.
struct Coluna {
  const vcl::TField* campo;
  Forma forma;
  const vcl::TColumnData* dados;
  bool semEspeciais;  // a loaded text column none of whose values holds ";", a quote or a line break
};

std::vector<Coluna> Colunas(const TVisaoRelatorio& visao) {
  const vcl::TColumnStore* carregadas = visao.Origem().RowsAsLoaded();
  // A record set changed after the view was opened is read through its fields, which know its rows now.
  if (carregadas && carregadas->RowCount() != std::size_t(visao.Linhas())) carregadas = nullptr;
  std::vector<Coluna> colunas;
  for (const vcl::TField* campo : visao.Campos()) {
    const Forma forma = FormaDe(*campo);
    const int indice = carregadas && forma != Forma::Exibido ? carregadas->IndexOf(campo->FieldName()) : -1;
    const vcl::TColumnData* dados = indice >= 0 ? &carregadas->Column(std::size_t(indice)) : nullptr;
    if (dados && dados->Storage() != vcl::StorageOf(campo->DataType())) dados = nullptr;
    const bool semEspeciais = dados && forma == Forma::Texto && !planilha::BlocoTemEspecial(dados->ByteBlock());
    colunas.push_back(Coluna{campo, forma, dados, semEspeciais});
  }
  return colunas;
}

// Inlined into the loop over the cells: a call per cell cost a tenth of the export.
[[gnu::always_inline]] inline void EscreveTexto(TBlocoPlanilha& bloco, bool separa, std::string_view texto,
                                                bool semEspeciais = false) {
  char* p = bloco.Espaco(planilha::MaximoCampo(texto.size()) + 1);
  if (separa) *p++ = ';';
  bloco.Ate(planilha::EscreveTexto(p, texto, semEspeciais));
}

template <std::size_t kMaximo, class F>
void EscreveValor(TBlocoPlanilha& bloco, bool separa, F&& escreve) {
  char* p = bloco.Espaco(kMaximo + 1);
  if (separa) *p++ = ';';
  bloco.Ate(escreve(p));
}

[[gnu::always_inline]] inline void EscreveCelula(TBlocoPlanilha& bloco, bool separa, const Coluna& c,
                                                 std::size_t linha) {
  const vcl::TColumnData* d = c.dados;
  switch (c.forma) {
    case Forma::Texto:
      return EscreveTexto(bloco, separa,
                          !d                 ? c.campo->AsStringView()
                          : d->IsNull(linha) ? std::string_view()
                                             : d->Bytes(linha),
                          c.semEspeciais);
    case Forma::Numero: {
      const bool nulo = d ? d->IsNull(linha) : c.campo->IsNull();
      const double valor = nulo ? 0.0 : d ? d->Number(linha) : c.campo->AsFloat();
      return EscreveValor<planilha::kMaximoNumero>(
          bloco, separa, [&](char* p) { return nulo ? p : planilha::EscreveNumero(p, valor); });
    }
    case Forma::Data: {
      const bool nulo = d ? d->IsNull(linha) : c.campo->IsNull();
      const vcl::TDateTime valor = nulo ? vcl::NoDate : d ? d->Number(linha) : c.campo->AsDateTime();
      return EscreveValor<planilha::kMaximoData>(
          bloco, separa, [&](char* p) { return valor == vcl::NoDate ? p : planilha::EscreveData(p, valor); });
    }
    case Forma::Exibido:
      return EscreveTexto(bloco, separa, c.campo->DisplayText());
  }
}

}  // namespace

void AcrescentaCampo(std::string& linha, std::string_view texto) {
  const std::size_t antes = linha.size();
  linha.resize(antes + planilha::MaximoCampo(texto.size()));
  const char* fim = planilha::EscreveCampo(linha.data() + antes, texto, false);
  linha.resize(std::size_t(fim - linha.data()));
}

void EscrevePlanilha(const TVisaoRelatorio& visao, const std::function<void(std::string_view)>& saida) {
  TBlocoPlanilha bloco(saida);
  bloco.Ate(std::copy(kBom.begin(), kBom.end(), bloco.Espaco(kBom.size())));
  const std::vector<Coluna> colunas = Colunas(visao);
  for (std::size_t c = 0; c < colunas.size(); ++c) {
    const std::string titulo = colunas[c].campo->DisplayLabel();
    char* p = bloco.Espaco(planilha::MaximoCampo(titulo.size()) + 1);
    if (c > 0) *p++ = ';';
    bloco.Ate(planilha::EscreveCampo(p, titulo, false));
  }
  bloco.FimDeLinha();
  // Only a column read through its field needs the record set to present the row.
  const bool porCampo = std::any_of(colunas.begin(), colunas.end(), [](const Coluna& c) { return !c.dados; });
  for (int linha = 0; linha < visao.Linhas(); ++linha) {
    const int origem = visao.LinhaOrigem(linha);
    std::optional<vcl::TDataSet::TRowPeek> peek;
    if (porCampo) peek.emplace(visao.Origem(), origem);
    for (std::size_t c = 0; c < colunas.size(); ++c) EscreveCelula(bloco, c > 0, colunas[c], std::size_t(origem));
    bloco.FimDeLinha();
  }
  bloco.Esvazia();
}

void GravaPlanilha(const TVisaoRelatorio& visao, const std::string& caminho) {
  // A name of its own beside the destination (same folder, so the rename cannot cross file systems),
  // never one that exists already.
  std::string temporario = caminho + ".XXXXXX";
  const int fd = ::mkstemp(temporario.data());
  if (fd < 0) FalhaGravacao(caminho, errno);
  // mkstemp makes the file the owner's alone; the spreadsheet gets the permissions any new file would.
  const mode_t mascara = ::umask(0);
  ::umask(mascara);
  ::fchmod(fd, 0666 & ~mascara);
  struct Fecha {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<std::FILE, Fecha> arquivo(::fdopen(fd, "wb"));
  if (!arquivo) {
    const int erro = errno;
    ::close(fd);
    std::filesystem::remove(temporario);
    FalhaGravacao(caminho, erro);
  }
  try {
    EscrevePlanilha(visao, [&](std::string_view bytes) {
      if (std::fwrite(bytes.data(), 1, bytes.size(), arquivo.get()) != bytes.size()) FalhaGravacao(caminho, errno);
    });
    if (std::fflush(arquivo.get()) != 0) FalhaGravacao(caminho, errno);
    if (std::fclose(arquivo.release()) != 0) FalhaGravacao(caminho, errno);
    std::error_code erro;
    std::filesystem::rename(temporario, caminho, erro);
    if (erro) FalhaGravacao(caminho, erro.value());
  } catch (...) {
    arquivo.reset();
    std::error_code ignorado;
    std::filesystem::remove(temporario, ignorado);
    throw;
  }
}

}  // namespace ore00610
