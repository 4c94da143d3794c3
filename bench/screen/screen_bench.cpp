// Inverting the marks of a long list repaints the grid once, and moving through the list on the labour
// page costs the same per move whatever the list's size: the labour rows of every listed budget are
// narrowed by an indexed equality filter, not by a scan.
//
// The screen is built without its creation handling (no server): its records are filled by code.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "module/TfrmExecOrc.h"
#include "support/TestApplication.h"

namespace {

using ore02900::TfrmExecOrc;

std::string numero(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%010d", n);
  return buf;
}

struct Tela : support::TestApplication<> {
  TfrmExecOrc* tela = new TfrmExecOrc(app.get());

  Tela(int orcamentos, int maoObraPorOrcamento) {
    vcl::TColumnStore cab(tela->cdsOrcaEvento->DataFieldDefs());
    const auto& defs = cab.Defs();
    cab.Reserve(std::size_t(orcamentos));
    std::vector<vcl::Variant> linha(defs.size());
    const int iMarca = cab.IndexOf("IDMARCADO"), iFil = cab.IndexOf("CDFILIAL"), iNr = cab.IndexOf("NRORCAEVENTO"),
              iSeq = cab.IndexOf("NRSEQORCAEVE"), iSit = cab.IndexOf("IDSITUORCEVE");
    for (int i = 0; i < orcamentos; ++i) {
      for (auto& v : linha) v = vcl::Variant();
      linha[std::size_t(iMarca)] = "N";
      linha[std::size_t(iFil)] = "0001";
      linha[std::size_t(iNr)] = numero(i + 1);
      linha[std::size_t(iSeq)] = "00";
      linha[std::size_t(iSit)] = "3";
      cab.AppendRow(linha);
    }
    vcl::TColumnStore mao(tela->cdsItMaoObra->DataFieldDefs());
    mao.Reserve(std::size_t(orcamentos) * std::size_t(maoObraPorOrcamento));
    std::vector<vcl::Variant> m(mao.Defs().size());
    const int mSeq = mao.IndexOf("NRSEQORCAEVE"), mFil = mao.IndexOf("CDFILIAL"), mNr = mao.IndexOf("NRORCAEVENTO"),
              mTurno = mao.IndexOf("NRTURNO"), mProd = mao.IndexOf("NMPRODUTO"), mVr = mao.IndexOf("VRCOBRMOBRA");
    for (int i = 0; i < orcamentos; ++i) {
      const std::string nr = numero(i + 1);
      for (int k = 0; k < maoObraPorOrcamento; ++k) {
        for (auto& v : m) v = vcl::Variant();
        m[std::size_t(mSeq)] = "00";
        m[std::size_t(mFil)] = "0001";
        m[std::size_t(mNr)] = nr;
        m[std::size_t(mTurno)] = "01";
        m[std::size_t(mProd)] = "Garçom";
        m[std::size_t(mVr)] = 150.0;
        mao.AppendRow(m);
      }
    }
    tela->cdsItMaoObra->LoadRows(std::move(mao));
    tela->cdsOrcaEvento->LoadRows(std::move(cab));
    tela->dbgPadrao->SetVisibleRowCount(25);
  }
  ~Tela() { delete tela; }
};

void BM_InverteMarcas(benchmark::State& state) {
  Tela t(int(state.range(0)), 0);
  int pinturas = 0;
  for (auto _ : state) {
    t.ui->ResetChangeCounts();
    t.tela->dbgPadraoTitleClick(nullptr);
    pinturas = t.ui->ChangeCount(*t.tela->dbgPadrao, vcl::TChange::Data);
  }
  // The grid's data updates for one inversion: the same for any list size when the pass is frozen.
  state.counters["grid_updates_per_inversion"] = pinturas;
  state.counters["rows"] = double(state.range(0));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_InverteMarcas)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_MoveNaMaoDeObra(benchmark::State& state) {
  const int orcamentos = int(state.range(0));
  Tela t(orcamentos, 50);
  t.tela->pgcPadrao->SetActivePageNoChange(t.tela->tshMaoObra);
  auto& cds = *t.tela->cdsOrcaEvento;
  cds.First();
  cds.Next();  // the first narrowing builds the key index, once per load
  int linhas = 0;
  for (auto _ : state) {
    cds.Next();
    if (cds.Eof()) cds.First();
    linhas = t.tela->cdsItMaoObra->RecordCount();
  }
  state.counters["labour_rows_total"] = double(orcamentos) * 50;
  state.counters["labour_rows_shown"] = linhas;
}
BENCHMARK(BM_MoveNaMaoDeObra)->Arg(400)->Arg(40000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
