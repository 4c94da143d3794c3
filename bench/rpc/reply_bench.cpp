// One large reply over loopback, from the call to the assembled result in the client: sent whole after
// the method has made all of it, and sent in parts while the method makes them, beside a copy of the
// same bytes into a reused buffer in the same run. The method makes each block of bytes the same way
// for both (a fresh vector, filled), as a server makes its packets, so the difference is what sending
// in parts overlaps and what each part costs. Allocator: glibc malloc with its default settings.
//
//   bin/bench_rpc    256 MiB replies; parts of 1, 4 and 16 MiB
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <stdexcept>

#include "rpc/Client.h"
#include "rpc/Listener.h"

namespace {

using rpc::Value;

constexpr std::size_t kReplyBytes = std::size_t{256} << 20;
constexpr const char* kObject = "BENCH.rdmReply";

rpc::Bytes makeBlock(std::size_t size, std::size_t index) { return rpc::Bytes(size, static_cast<std::uint8_t>(index)); }

// "whole" and "parts" both answer with element 0 holding every block of the reply, in order.
class ReplySession : public rpc::Session {
 public:
  Value call(const std::string& method, std::vector<Value>& args, rpc::ReplyParts& parts) override {
    const auto block = static_cast<std::size_t>(args.at(0).asInt());
    const std::size_t blocks = kReplyBytes / block;
    Value::Array element;
    if (method == "whole") {
      element.reserve(blocks);
      for (std::size_t i = 0; i < blocks; ++i) element.emplace_back(makeBlock(block, i));
    } else if (method == "parts") {
      for (std::size_t i = 0; i < blocks; ++i) parts.send(0, i, Value(makeBlock(block, i)));
    } else {
      throw std::runtime_error("Método desconhecido: " + method);
    }
    return Value(Value::Array{Value(std::move(element))});
  }
};

struct Served {
  Served()
      : listener({.maxMessageSize = std::size_t{1} << 30},
                 [](const rpc::LoginRequest&) { return std::make_unique<ReplySession>(); }) {
    // The whole reply is one message: the client's limit is raised for it, which parts do not need.
    client.connect("127.0.0.1", listener.port(), {.maxMessageSize = std::size_t{1} << 30});
    client.login(kObject, "BENCH", "bench");
  }
  rpc::Listener listener;
  rpc::Client client;
};

Served& served() {
  static Served s;
  return s;
}

void loadReply(benchmark::State& state, const char* method) {
  auto& client = served().client;
  const auto block = static_cast<std::size_t>(state.range(0));
  for (auto _ : state) {
    Value reply = client.call(method, {Value(static_cast<long long>(block))});
    const auto& element = reply.asArray().at(0).asArray();
    if (element.size() != kReplyBytes / block || element.back().asBytes().size() != block) {
      state.SkipWithError("reply of the wrong shape");
      break;
    }
    benchmark::DoNotOptimize(reply);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kReplyBytes));
}

void BM_ReplyWhole(benchmark::State& state) { loadReply(state, "whole"); }
void BM_ReplyInParts(benchmark::State& state) { loadReply(state, "parts"); }

void BM_CopyReference(benchmark::State& state) {
  const rpc::Bytes from(kReplyBytes, 1);
  rpc::Bytes to(kReplyBytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), kReplyBytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kReplyBytes));
}

BENCHMARK(BM_CopyReference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplyWhole)->Arg(4 << 20)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReplyInParts)
    ->Arg(1 << 20)
    ->Arg(4 << 20)
    ->Arg(16 << 20)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
