// Encoding and decoding a packet of 2,000,000 item rows (40,000 budgets of 50 items), whole and in parts,
// each beside a memcpy of the same number of bytes measured in the same run. Buffers are reused across iterations, as
// a client reusing its receive buffer would, and the allocator is glibc's default malloc.

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include "ItemsData.h"

namespace {

const vcl::TPacketContent& Content() { return bench::LargeItems(); }
const std::shared_ptr<const vcl::DataPacket>& Packet() { return bench::LargeItemsPacket(); }

void Bytes(benchmark::State& state, std::size_t n) {
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(n));
  state.counters["MB"] = double(n) / 1e6;
  state.counters["rows"] = double(Content().Rows.RowCount());
}

void BM_Memcpy(benchmark::State& state) {
  const vcl::DataPacket& p = *Packet();
  std::vector<std::uint8_t> to(p.size());
  for (auto _ : state) {
    std::memcpy(to.data(), p.data(), p.size());
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  Bytes(state, p.size());
}
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Encode(benchmark::State& state) {
  const vcl::TPacketContent& c = Content();
  vcl::DataPacket out;
  for (auto _ : state) {
    vcl::EncodePacket(c, out);
    benchmark::DoNotOptimize(out.data());
  }
  Bytes(state, out.size());
}
BENCHMARK(BM_Encode)->Unit(benchmark::kMillisecond)->UseRealTime();

// The received bytes are read in place: checked (offsets, UTF-8, sizes) and referred to.
void BM_Decode(benchmark::State& state) {
  const auto& p = Packet();
  for (auto _ : state) {
    vcl::TPacketContent c = vcl::DecodePacket(p);
    benchmark::DoNotOptimize(c.Rows.RowCount());
  }
  Bytes(state, p->size());
}
BENCHMARK(BM_Decode)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same rows as a record set sent in parts of 65,536 rows: each part read in place, the parts side
// by side, then their rows joined into one store (the one copy).
constexpr std::size_t kRowsPerPart = 65'536;

const std::vector<std::shared_ptr<const vcl::DataPacket>>& Parts() {
  static const auto parts = bench::PacketParts(Content().Rows, kRowsPerPart);
  return parts;
}

std::size_t PartsBytes() {
  std::size_t n = 0;
  for (const auto& p : Parts()) n += p->size();
  return n;
}

void BM_DecodeParts(benchmark::State& state) {
  Parts();
  for (auto _ : state) {
    vcl::TPacketContent c = vcl::DecodePacketParts(Parts());
    benchmark::DoNotOptimize(c.Rows.RowCount());
  }
  Bytes(state, PartsBytes());
  state.counters["parts"] = double(Parts().size());
}
BENCHMARK(BM_DecodeParts)->Unit(benchmark::kMillisecond)->UseRealTime();

// The join alone, from parts already read.
void BM_JoinParts(benchmark::State& state) {
  std::vector<vcl::TColumnStore> decoded;
  for (const auto& p : Parts()) decoded.push_back(vcl::DecodePacket(p).Rows);
  for (auto _ : state) {
    std::vector<vcl::TColumnStore> parts = decoded;
    vcl::TColumnStore joined = vcl::ConcatenateStores(std::move(parts));
    benchmark::DoNotOptimize(joined.RowCount());
  }
  Bytes(state, PartsBytes());
}
BENCHMARK(BM_JoinParts)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same when the caller keeps its bytes: one copy into fresh memory first.
void BM_DecodeCopying(benchmark::State& state) {
  const vcl::DataPacket& p = *Packet();
  for (auto _ : state) {
    vcl::TPacketContent c = vcl::DecodePacket(std::span<const std::uint8_t>(p.data(), p.size()));
    benchmark::DoNotOptimize(c.Rows.RowCount());
  }
  Bytes(state, p.size());
}
BENCHMARK(BM_DecodeCopying)->Unit(benchmark::kMillisecond)->UseRealTime();

// Assigning the packet to the items dataset: decode, match the fields, open (first row's calculated
// field included).
void BM_SetData(benchmark::State& state) {
  vcl::TClientDataSet ds;
  bench::DefineItems(ds);
  const auto& p = Packet();
  for (auto _ : state) {
    state.PauseTiming();
    vcl::DataPacket copy = *p;
    state.ResumeTiming();
    ds.SetData(std::move(copy));
    benchmark::DoNotOptimize(ds.RecordCount());
  }
  Bytes(state, p->size());
}
BENCHMARK(BM_SetData)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
BENCHMARK_MAIN();
