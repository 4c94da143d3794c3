// The result report over record sets of 1,000 and 100,000 rows, each figure beside its reference in the
// same run:
//
//   - Open: the report form built over the record set, shown modally and its visible rows painted, then
//     closed and destroyed. The grid is virtual and the report's view of the record set shares the row
//     numbers of its own order, so 100,000 rows must cost what 1,000 do (the reference is the 1,000-row
//     figure of the same benchmark).
//   - Spreadsheet: the CSV of every row written to a file, beside the reference of one fwrite of the
//     same bytes to the same file, and the floor of a memcpy of those bytes. The goal is at most 3 times
//     the fwrite, in wall and in CPU time. SpreadsheetBytes makes the same bytes without a file, so the
//     export's own work shows apart from the file system's (its floor is the memcpy).
//
// The record sets are the execution's own production-order layout (eight fields, four shown), filled as a
// packet from the server would fill them; the error layout adds a display-text event through the catalogue.
// Run with the default allocator (glibc malloc).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/Catalogue.h"
#include "execution/RegistrosExecucao.h"
#include "house/TMessages.h"
#include "reports/Planilha.h"
#include "reports/TfrmRelatorio.h"
#include "support/TestApplication.h"
#include "toolkit/data/Packet.h"

namespace {

std::string Numero(int n, int largura) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%0*d", largura, n);
  return buf;
}

struct Ambiente : support::TestApplication<> {
  std::unique_ptr<house::TMessages> msg = [] {
    auto m = std::make_unique<house::TMessages>(nullptr);
    m->SetLines(ore02900::ExecOrcRows());
    return m;
  }();
  ore02900::TRegistrosExecucao reg{*msg};

  explicit Ambiente(int linhas) {
    vcl::TPacketBuilder op(reg.cdsPedidoOp->DataFieldDefs());
    vcl::TPacketBuilder erro(reg.cdsErro->DataFieldDefs());
    const char* codigos[] = {"CDCLIENTE;CDMODPGTO;", "CDTIPOOPER;", "Pedido recusado; sem estoque", "NRPEDIDO01;"};
    for (int i = 0; i < linhas; ++i) {
      op.AppendRow({Numero(i, 10), "01.02." + Numero(i % 1000, 3), "Produto de buffet número " + std::to_string(i),
                    Numero(i / 3, 10), Numero(i % 5000, 10), "1", "0001", Numero(i / 7, 10)});
      erro.AppendRow({"PEDIDO", codigos[i % 4]});
    }
    reg.cdsPedidoOp->SetData(op.Finish());
    reg.cdsErro->SetData(erro.Finish());
  }
};

void BM_OpenReport(benchmark::State& state) {
  Ambiente a(int(state.range(0)));
  a.ui->OnModal<ore00610::TfrmRelatorio>(
      [&](ore00610::TfrmRelatorio& f) { benchmark::DoNotOptimize(a.ui->PaintGrid(*f.dbgRelatorio)); });
  for (auto _ : state) {
    std::unique_ptr<ore00610::TfrmRelatorio> f(
        vcl::CreateForm<ore00610::TfrmRelatorio>(a.app.get(), *a.reg.cdsPedidoOp, a.msg->Msg("PEDIDOOP")));
    f->ShowModal();
  }
  state.counters["rows"] = double(state.range(0));
}
BENCHMARK(BM_OpenReport)->Arg(1'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);

std::string Arquivo() { return (std::filesystem::temp_directory_path() / "bench_reports.csv").string(); }

void Exporta(benchmark::State& state, vcl::TClientDataSet& (*qual)(Ambiente&)) {
  Ambiente a(int(state.range(0)));
  ore00610::TVisaoRelatorio visao(qual(a));
  const std::string caminho = Arquivo();
  for (auto _ : state) ore00610::GravaPlanilha(visao, caminho);
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(std::filesystem::file_size(caminho)));
  std::filesystem::remove(caminho);
}

void BM_Spreadsheet_ProductionOrders(benchmark::State& state) {
  Exporta(state, [](Ambiente& a) -> vcl::TClientDataSet& { return *a.reg.cdsPedidoOp; });
}
void BM_Spreadsheet_ErrorsThroughTheCatalogue(benchmark::State& state) {
  Exporta(state, [](Ambiente& a) -> vcl::TClientDataSet& { return *a.reg.cdsErro; });
}
// The same bytes made without a file: the export's own work, beside the memcpy floor below.
void BM_SpreadsheetBytes_ProductionOrders(benchmark::State& state) {
  Ambiente a(int(state.range(0)));
  ore00610::TVisaoRelatorio visao(*a.reg.cdsPedidoOp);
  std::size_t bytes = 0;
  for (auto _ : state) {
    bytes = 0;
    ore00610::EscrevePlanilha(visao, [&](std::string_view p) {
      benchmark::DoNotOptimize(p.data());
      bytes += p.size();
    });
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes));
}
BENCHMARK(BM_Spreadsheet_ProductionOrders)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpreadsheetBytes_ProductionOrders)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Spreadsheet_ErrorsThroughTheCatalogue)->Arg(100'000)->Unit(benchmark::kMillisecond);

// The bytes of the production orders' spreadsheet, written once beforehand.
std::string BytesDaPlanilha(int linhas) {
  Ambiente a(linhas);
  ore00610::TVisaoRelatorio visao(*a.reg.cdsPedidoOp);
  std::string bytes;
  ore00610::EscrevePlanilha(visao, [&](std::string_view p) { bytes += p; });
  return bytes;
}

void BM_Reference_OneFwriteOfTheSameBytes(benchmark::State& state) {
  const std::string bytes = BytesDaPlanilha(int(state.range(0)));
  const std::string caminho = Arquivo();
  for (auto _ : state) {
    std::FILE* f = std::fopen(caminho.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
  std::filesystem::remove(caminho);
}
BENCHMARK(BM_Reference_OneFwriteOfTheSameBytes)->Arg(100'000)->Unit(benchmark::kMillisecond);

void BM_Floor_MemcpyOfTheSameBytes(benchmark::State& state) {
  const std::string bytes = BytesDaPlanilha(int(state.range(0)));
  std::string copia(bytes.size(), '\0');
  for (auto _ : state) {
    std::memcpy(copia.data(), bytes.data(), bytes.size());
    benchmark::DoNotOptimize(copia.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
}
BENCHMARK(BM_Floor_MemcpyOfTheSameBytes)->Arg(100'000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
