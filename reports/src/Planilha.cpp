#include "reports/Planilha.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "toolkit/data/Format.h"

namespace ore00610 {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::size_t kPedaco = 1u << 20;

bool PareceFormula(std::string_view texto) {
  if (texto.empty()) return false;
  const char c = texto.front();
  if (c != '=' && c != '+' && c != '-' && c != '@') return false;
  double numero = 0;
  return !vcl::TryStrToFloat(texto, numero);
}

bool PrecisaAspas(std::string_view texto) {
  if (texto.empty()) return false;
  return texto.find_first_of(";\"\r\n") != std::string_view::npos || texto.front() == ' ' ||
         texto.back() == ' ' || texto.front() == '\t' || texto.back() == '\t';
}

[[noreturn]] void FalhaGravacao(const std::string& caminho, int erro) {
  throw std::runtime_error("Não foi possível gravar a planilha em " + caminho + ": " + std::strerror(erro) + ".");
}

}  // namespace

std::string ValorPlanilha(const vcl::TField& campo) {
  if (campo.IsNull() && !campo.OnGetText) return {};
  if (!campo.OnGetText) {
    switch (campo.DataType()) {
      case vcl::TFieldType::ftFloat:
      case vcl::TFieldType::ftInteger: return vcl::FloatToStr(campo.AsFloat());
      case vcl::TFieldType::ftDateTime: {
        const vcl::TDateTime quando = campo.AsDateTime();
        if (quando == vcl::NoDate) return {};
        return vcl::TimeOf(quando) == 0 ? vcl::DateToStr(quando) : vcl::DateTimeToStr(quando);
      }
      default: break;
    }
  }
  std::string texto = campo.DisplayText();
  if (PareceFormula(texto)) texto.insert(texto.begin(), '\'');
  return texto;
}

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

void EscrevePlanilha(const TVisaoRelatorio& visao, const std::function<void(std::string_view)>& saida) {
  std::string buffer;
  buffer.reserve(kPedaco + 4096);
  buffer += kBom;
  const auto& campos = visao.Campos();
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
    for (std::size_t c = 0; c < campos.size(); ++c) {
      if (c > 0) buffer += ';';
      AcrescentaCampo(buffer, ValorPlanilha(*campos[c]));
    }
    fimDeLinha();
  }
  if (!buffer.empty()) saida(buffer);
}

void GravaPlanilha(const TVisaoRelatorio& visao, const std::string& caminho) {
  const std::string temporario = caminho + ".parcial";
  struct Fecha {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<std::FILE, Fecha> arquivo(std::fopen(temporario.c_str(), "wb"));
  if (!arquivo) FalhaGravacao(caminho, errno);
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
