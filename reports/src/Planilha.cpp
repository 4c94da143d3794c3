#include "reports/Planilha.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <vector>

#include "toolkit/data/Format.h"

namespace ore00610 {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
// Small enough to stay in the cache and to be written again and again without fresh pages.
constexpr std::size_t kPedaco = 256u << 10;

bool PareceFormula(std::string_view texto) {
  if (texto.empty()) return false;
  const char c = texto.front();
  if (c != '=' && c != '+' && c != '-' && c != '@') return false;
  double numero = 0;
  return !vcl::TryStrToFloat(texto, numero);
}

// Whether the text holds ";", a quote, CR or LF. Eight bytes at a time: every byte of the text is looked at,
// and a byte-by-byte search cost a fifth of the whole export.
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

bool PrecisaAspas(std::string_view texto) {
  if (texto.empty()) return false;
  if (texto.front() == ' ' || texto.back() == ' ' || texto.front() == '\t' || texto.back() == '\t') return true;
  return TemEspecial(texto);
}

[[noreturn]] void FalhaGravacao(const std::string& caminho, int erro) {
  throw std::runtime_error("Não foi possível gravar a planilha em " + caminho + ": " + std::strerror(erro) + ".");
}

// A text field shown as it is stored: no display-text event and no mask to apply.
bool TextoComoGuardado(const vcl::TField& campo) {
  return !campo.OnGetText && campo.EditMask().empty() &&
         (campo.DataType() == vcl::TFieldType::ftString || campo.DataType() == vcl::TFieldType::ftFixedChar ||
          campo.DataType() == vcl::TFieldType::ftMemo);
}

std::string ValorPlanilha(const vcl::TField& campo) {
  if (!campo.OnGetText) {
    switch (campo.DataType()) {
      case vcl::TFieldType::ftFloat:
      case vcl::TFieldType::ftInteger: return campo.IsNull() ? std::string() : vcl::FloatToStr(campo.AsFloat());
      case vcl::TFieldType::ftDateTime: {
        const vcl::TDateTime quando = campo.AsDateTime();
        if (campo.IsNull() || quando == vcl::NoDate) return {};
        return vcl::TimeOf(quando) == 0 ? vcl::DateToStr(quando) : vcl::DateTimeToStr(quando);
      }
      default: break;
    }
  }
  std::string texto = campo.DisplayText();
  if (PareceFormula(texto)) texto.insert(texto.begin(), '\'');
  return texto;
}

}  // namespace

void AcrescentaCampo(std::string& linha, std::string_view texto) {
  if (!PrecisaAspas(texto)) {
    linha += texto;
    return;
  }
  linha += '"';
  for (char c : texto) {
    if (c == '"') linha += '"';
    linha += c;
  }
  linha += '"';
}

namespace {

// One column of the file: its field, and whether its text goes in as stored (decided once, not per row).
struct Coluna {
  const vcl::TField* campo;
  bool comoGuardado;
};

void AcrescentaValor(std::string& linha, const Coluna& coluna) {
  // Most fields of a report are plain texts: read in place, without a copy.
  if (coluna.comoGuardado) {
    const std::string_view texto = coluna.campo->AsStringView();
    if (PareceFormula(texto)) {
      AcrescentaCampo(linha, "'" + std::string(texto));
    } else {
      AcrescentaCampo(linha, texto);
    }
    return;
  }
  AcrescentaCampo(linha, ValorPlanilha(*coluna.campo));
}

}  // namespace

void EscrevePlanilha(const TVisaoRelatorio& visao, const std::function<void(std::string_view)>& saida) {
  std::string buffer;
  buffer.reserve(kPedaco + 4096);
  buffer += kBom;
  const auto& campos = visao.Campos();
  std::vector<Coluna> colunas;
  for (const vcl::TField* campo : campos) colunas.push_back(Coluna{campo, TextoComoGuardado(*campo)});
  auto fimDeLinha = [&] {
    buffer += "\r\n";
    if (buffer.size() >= kPedaco) {
      saida(buffer);
      buffer.clear();
    }
  };
  for (std::size_t c = 0; c < campos.size(); ++c) {
    if (c > 0) buffer += ';';
    AcrescentaCampo(buffer, campos[c]->DisplayLabel());
  }
  fimDeLinha();
  for (int linha = 0; linha < visao.Linhas(); ++linha) {
    const vcl::TDataSet::TRowPeek peek(visao.Origem(), visao.LinhaOrigem(linha));
    for (std::size_t c = 0; c < colunas.size(); ++c) {
      if (c > 0) buffer += ';';
      AcrescentaValor(buffer, colunas[c]);
    }
    fimDeLinha();
  }
  if (!buffer.empty()) saida(buffer);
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
