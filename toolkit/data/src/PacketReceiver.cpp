#include "toolkit/data/PacketReceiver.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <numeric>

#include "LayoutDifference.h"

namespace vcl {

namespace {

[[noreturn]] void Refuse(const std::string& message) { throw EPacketError("Pacote de dados inválido: " + message); }

}  // namespace

struct TPacketReceiver::Reading {
  std::mutex mutex;
  std::condition_variable done;
  std::size_t pending = 0;  // parts posted to the readers and not yet read
};

TPacketReceiver::TPacketReceiver(TPacketLimits limits, TPacketReaders* readers, TPacketMemory* memory)
    : limits_(limits), readers_(readers), memory_(memory), reading_(std::make_shared<Reading>()) {}

TPacketReceiver::~TPacketReceiver() {
  if (reading_) WaitForReaders();
}

void TPacketReceiver::Read(Part& part, DataPacket&& bytes, const TPacketLimits& limits, TPacketMemory* memory) {
  try {
    // Copied into memory of its own, so that the received bytes go back at once to be received into
    // again, while the rows stay until they are joined.
    part.content = DecodePacket(std::span<const std::uint8_t>(bytes.data(), bytes.size()), limits);
  } catch (const EPacketError& e) {
    part.error = e.what();
  } catch (...) {
    part.failure = std::current_exception();
  }
  if (memory) {
    memory->GiveBack(std::move(bytes));
  } else {
    bytes = DataPacket();
  }
}

void TPacketReceiver::Add(std::uint64_t order, DataPacket&& bytes) {
  ++received_;
  bytes_ += bytes.size();
  parts_.push_back(std::make_unique<Part>());
  Part& part = *parts_.back();
  part.order = order;
  if (!readers_) {
    Read(part, std::move(bytes), limits_, memory_);
    return;
  }
  {
    const std::lock_guard lock(reading_->mutex);
    ++reading_->pending;
  }
  const auto finished = [](Reading& reading) {
    const std::lock_guard lock(reading.mutex);
    if (--reading.pending == 0) reading.done.notify_all();
  };
  const std::size_t size = bytes.size();
  try {
    readers_->Post(size, [&part, finished, reading = reading_, limits = limits_, memory = memory_,
                          bytes = std::move(bytes)]() mutable {
      Read(part, std::move(bytes), limits, memory);
      finished(*reading);
    });
  } catch (...) {
    finished(*reading_);
    throw;
  }
}

void TPacketReceiver::WaitForReaders() const {
  std::unique_lock lock(reading_->mutex);
  reading_->done.wait(lock, [&] { return reading_->pending == 0; });
}

std::vector<std::size_t> TPacketReceiver::InOrder() const {
  std::vector<std::size_t> order(parts_.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return parts_[a]->order < parts_[b]->order; });
  return order;
}

void TPacketReceiver::Check() const {
  WaitForReaders();
  if (parts_.empty()) Refuse("o conjunto de registros não tem nenhuma parte");
  const std::vector<std::size_t> order = InOrder();
  const std::size_t n = order.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Part& part = *parts_[order[i]];
    if (part.failure) std::rethrow_exception(part.failure);
    if (!part.error.empty()) throw EPacketError(part.error + " (" + PartName(i, n) + ")");
  }
  const std::vector<TColumnDef>& first = parts_[order.front()]->content.Rows.Defs();
  std::size_t rows = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const TPacketContent& part = parts_[order[i]]->content;
    if (!part.States.empty()) Refuse(PartName(i, n) + " tem alterações pendentes");
    const std::string difference = LayoutDifference(first, part.Rows.Defs());
    if (!difference.empty()) Refuse(PartName(i, n) + " não tem os campos da primeira (" + difference + ")");
    rows += part.Rows.RowCount();
    if (rows > limits_.MaxRows)
      Refuse("as partes somam mais de " + std::to_string(limits_.MaxRows) + " linhas, o limite");
  }
}

TPacketContent TPacketReceiver::Join() {
  WaitForReaders();
  std::vector<TColumnStore> stores;
  stores.reserve(parts_.size());
  for (std::size_t i : InOrder()) stores.push_back(std::move(parts_[i]->content.Rows));
  parts_.clear();
  TPacketContent content;
  content.Originals = TColumnStore(stores.front().Defs());
  content.Rows = ConcatenateStores(std::move(stores));
  return content;
}

}  // namespace vcl
