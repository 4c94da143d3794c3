#include "reports/VisaoRelatorio.h"

#include <algorithm>

#include "reports/OrdemRelatorio.h"
#include "toolkit/data/Format.h"

namespace ore00610 {
namespace {

// The view's own field, holding the record set's row each view row stands for. Its name cannot clash
// with a column of the database.
constexpr const char* kCampoLinha = "#LINHA";

// On screen a column of long texts (an error of 500 characters) stays within the grid; the spreadsheet
// and the printed columns take the record set's own widths.
constexpr int kLarguraMaxima = 80;

// The numbers 0, 1, 2 ... as one block shared by every view in the record set's own order, grown as
// larger record sets come: a view over many rows then costs no more to open than one over few.
vcl::TColumnData Identidade(std::size_t linhas) {
  struct Bloco {
    std::vector<double> numeros;
    std::vector<std::uint8_t> nulos;  // no row is null
  };
  static std::shared_ptr<const Bloco> atual;
  if (!atual || atual->numeros.size() < linhas) {
    auto novo = std::make_shared<Bloco>();
    const std::size_t capacidade = std::max<std::size_t>(linhas, atual ? atual->numeros.size() * 2 : 1024);
    novo->numeros.resize(capacidade);
    for (std::size_t i = 0; i < capacidade; ++i) novo->numeros[i] = double(i);
    novo->nulos.assign((capacidade + 7) / 8, 0);
    atual = std::move(novo);
  }
  const Bloco& b = *atual;
  return vcl::TColumnData::Borrow(
      vcl::TStorage::Number, linhas, atual,
      std::string_view(reinterpret_cast<const char*>(b.nulos.data()), (linhas + 7) / 8),
      std::string_view(reinterpret_cast<const char*>(b.numeros.data()), linhas * sizeof(double)), {}, {});
}

}  // namespace

TVisaoRelatorio::TVisaoRelatorio(const vcl::TDataSet& origem) : origem_(origem) {
  visao_.SetName("cdsRelatorio");
  linha_ = visao_.AddField(kCampoLinha, vcl::TFieldType::ftInteger);
  linha_->SetVisible(false);
  for (int i = 0; i < origem.FieldCount(); ++i) {
    const vcl::TField* de = origem.Fields(i);
    if (!de->Visible()) continue;
    const int coluna = int(campos_.size());
    campos_.push_back(de);
    vcl::TField* f = visao_.AddField(de->FieldName(), de->DataType(), de->Size(), vcl::TFieldKind::fkCalculated);
    f->SetDisplayLabel(de->DisplayLabel());
    // Two characters more than the label, for the bold title and the mark of the sort.
    const int titulo = int(vcl::Utf8Length(de->DisplayLabel())) + 2;
    f->SetDisplayWidth(std::min(std::max(de->DisplayWidth(), titulo), kLarguraMaxima));
    f->SetReadOnly(true);
    // The view's row being read (current or peeked) names the record set's row to read.
    f->OnGetText = [this, coluna](vcl::TField*, std::string& texto, bool) {
      texto = TextoOrigem(linha_->AsInteger(), coluna);
    };
  }
  linhas_ = origem.Active() ? origem.RecordCount() : 0;
  Carrega(Identidade(std::size_t(linhas_)));
}

std::string TVisaoRelatorio::Texto(int linha, int coluna) const { return TextoOrigem(LinhaOrigem(linha), coluna); }

std::string TVisaoRelatorio::TextoOrigem(int linhaOrigem, int coluna) const {
  const vcl::TDataSet::TRowPeek peek(origem_, linhaOrigem);
  return campos_[std::size_t(coluna)]->DisplayText();
}

void TVisaoRelatorio::OrdenaPor(int coluna) {
  const bool descendente = coluna == colunaOrdem_ && !descendente_;
  std::vector<int> ordem = OrdemPor(origem_, *campos_.at(std::size_t(coluna)), descendente);
  const int atual = visao_.RecNo() > 0 ? LinhaOrigem(visao_.RecNo() - 1) : -1;
  vcl::TColumnData linhas(vcl::TStorage::Number);
  linhas.Reserve(ordem.size());
  int novaPosicao = 0;
  for (std::size_t i = 0; i < ordem.size(); ++i) {
    linhas.AppendNumber(ordem[i]);
    if (ordem[i] == atual) novaPosicao = int(i);
  }
  colunaOrdem_ = coluna;
  descendente_ = descendente;
  ordem_ = std::move(ordem);
  Carrega(std::move(linhas));
  if (linhas_ > 0) visao_.SetRecNo(novaPosicao + 1);
}

void TVisaoRelatorio::Carrega(vcl::TColumnData linhas) {
  vcl::TColumnStore store({linha_->Def()});
  std::vector<vcl::TColumnData> colunas;
  colunas.push_back(std::move(linhas));
  store.Assign(std::move(colunas), std::size_t(linhas_));
  vcl::TPacketContent conteudo;
  conteudo.Rows = std::move(store);
  visao_.LoadContent(std::move(conteudo));
}

}  // namespace ore00610
