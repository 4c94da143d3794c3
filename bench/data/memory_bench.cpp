// The memory of the loaded items dataset (2,000,000 rows, key index built) beside the size of the packet
// it was loaded from. Measured once around the load: heap bytes in use (glibc's mallinfo2, default
// allocator settings) and resident pages (/proc/self/statm). The packet's own bytes become the
// dataset's storage, so both figures count them.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <fstream>

#include "ItemsData.h"

namespace {

double ResidentMB() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return double(resident) * double(sysconf(_SC_PAGESIZE)) / 1e6;
}

double HeapMB() {
  const struct mallinfo2 m = mallinfo2();
  return double(m.uordblks + m.hblkhd) / 1e6;
}

void BM_LoadedMemory(benchmark::State& state) {
  for (auto _ : state) {
    vcl::DataPacket packet = vcl::EncodePacket(bench::GenerateItems(40'000));
    const double packetMB = double(packet.size()) / 1e6;
    // Only the packet is left; from here on it is the dataset's. Freed memory goes back to the system
    // so that what the load adds shows in the resident pages.
    malloc_trim(0);
    const double heap0 = HeapMB() - packetMB, rss0 = ResidentMB() - packetMB;
    {
      vcl::TClientDataSet ds;
      bench::DefineItems(ds);
      ds.SetData(std::move(packet));
      ds.SetFilter(bench::BudgetFilter(1));
      ds.SetFiltered(true);
      state.counters["packet_MB"] = packetMB;
      state.counters["heap_MB"] = HeapMB() - heap0;
      state.counters["resident_MB"] = ResidentMB() - rss0;
      state.counters["heap_per_packet"] = (HeapMB() - heap0) / packetMB;
    }
  }
}
BENCHMARK(BM_LoadedMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
