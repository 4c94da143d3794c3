#include "toolkit/data/PacketReceiver.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <numeric>

#include "LayoutDifference.h"

namespace vcl {

namespace {

[[noreturn]] void Refuse(const std::string& message) { throw EPacketError("Pacote de dados inválido: " + message); }

// Rows [begin, end) of `from`, value by value: only for parts that came after the rows were joined
// ahead and belong among them, which a sound sender never sends.
TColumnStore CopyRows(const TColumnStore& from, const std::vector<TColumnDef>& defs, std::size_t begin,
                      std::size_t end) {
  TColumnStore rows(defs);
  for (std::size_t c = 0; c < defs.size(); ++c)
    for (std::size_t r = begin; r < end; ++r) rows.Column(c).Append(from.Column(c).Value(r));
  rows.CommitRows(end - begin);
  return rows;
}

}  // namespace

struct TPacketReceiver::Reading {
  std::mutex mutex;
  std::condition_variable done;
  std::size_t pending = 0;  // parts posted to the readers and not yet read
};

TPacketReceiver::TPacketReceiver(TPacketLimits limits, TPacketReaders* readers)
    : limits_(limits), readers_(readers), reading_(std::make_shared<Reading>()) {}

TPacketReceiver::~TPacketReceiver() {
  if (reading_) WaitForReaders();
}

void TPacketReceiver::Read(Part& part, const DataPacket& bytes, const TPacketLimits& limits) {
  try {
    // Copied into memory of its own, so that the received bytes go back at once to be received into
    // again, while the rows stay until they are joined.
    part.content = DecodePacket(std::span<const std::uint8_t>(bytes.data(), bytes.size()), limits);
    part.rows = part.content.Rows.RowCount();
  } catch (const EPacketError& e) {
    part.error = e.what();
  } catch (...) {
    part.failure = std::current_exception();
  }
}

void TPacketReceiver::Add(std::uint64_t order, DataPacket&& bytes) {
  ++received_;
  bytes_ += bytes.size();
  parts_.push_back(std::make_unique<Part>());
  Part& part = *parts_.back();
  part.order = order;
  if (!readers_) {
    Read(part, bytes, limits_);
    part.read = true;
    return;
  }
  {
    const std::lock_guard lock(reading_->mutex);
    ++reading_->pending;
  }
  const std::size_t size = bytes.size();
  try {
    readers_->Post(size, [&part, reading = reading_, limits = limits_, bytes = std::move(bytes)]() mutable {
      Read(part, bytes, limits);
      bytes = DataPacket();
      Finished(*reading, &part);
    });
  } catch (...) {
    Finished(*reading_, &part);
    throw;
  }
}

void TPacketReceiver::Finished(Reading& reading, Part* part) {
  const std::lock_guard lock(reading.mutex);
  if (part) part->read = true;
  --reading.pending;
  // A join ahead may be waiting for this part.
  reading.done.notify_all();
}

void TPacketReceiver::JoinAhead() {
  if (ahead_ || parts_.empty()) return;
  ahead_ = std::make_shared<Ahead>();
  std::vector<Part*> parts;
  for (std::size_t i : InOrder()) parts.push_back(parts_[i].get());
  if (!readers_) {
    JoinParts(parts, limits_, *ahead_);
    return;
  }
  {
    const std::lock_guard lock(reading_->mutex);
    ++reading_->pending;
  }
  try {
    // Posted after the parts' reading, so that by the time a thread takes it every one of them is read
    // or being read on another thread.
    readers_->Post(0, [parts = std::move(parts), reading = reading_, ahead = ahead_, limits = limits_] {
      {
        std::unique_lock lock(reading->mutex);
        reading->done.wait(lock,
                           [&] { return std::all_of(parts.begin(), parts.end(), [](Part* p) { return p->read; }); });
      }
      JoinParts(parts, limits, *ahead);
      Finished(*reading, nullptr);
    });
  } catch (...) {
    Finished(*reading_, nullptr);
    throw;
  }
}

void TPacketReceiver::JoinParts(const std::vector<Part*>& parts, const TPacketLimits& limits, Ahead& ahead) {
  // What Check refuses stays as it came, for Check to name.
  const std::vector<TColumnDef>& first = parts.front()->content.Rows.Defs();
  std::size_t rows = 0;
  for (const Part* p : parts) {
    if (p->failure || !p->error.empty() || !p->content.States.empty() ||
        !LayoutDifference(first, p->content.Rows.Defs()).empty())
      return;
    rows += p->rows;
  }
  if (rows > limits.MaxRows) return;
  try {
    std::vector<TColumnStore> stores;
    stores.reserve(parts.size());
    for (Part* p : parts) {
      stores.push_back(std::move(p->content.Rows));
      p->content.Rows = TColumnStore(stores.back().Defs());
      p->joined = true;
    }
    ahead.rows = ConcatenateStores(std::move(stores));
  } catch (...) {
    // Their rows are gone: Check reports why.
    parts.front()->failure = std::current_exception();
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
    rows += parts_[order[i]]->rows;
    if (rows > limits_.MaxRows)
      Refuse("as partes somam mais de " + std::to_string(limits_.MaxRows) + " linhas, o limite");
  }
}

// Each part's rows in order, the parts joined ahead as the runs of the joined rows they make.
std::vector<TColumnStore> TPacketReceiver::PiecesInOrder() {
  std::vector<TColumnStore> pieces;
  const std::vector<TColumnDef> defs = ahead_ ? ahead_->rows.Defs() : std::vector<TColumnDef>();
  const std::size_t joined = ahead_ ? ahead_->rows.RowCount() : 0;
  std::size_t begin = 0, end = 0;
  bool run = false;
  const auto takeRun = [&] {
    if (!run) return;
    pieces.push_back(begin == 0 && end == joined ? std::move(ahead_->rows) : CopyRows(ahead_->rows, defs, begin, end));
    begin = end;
    run = false;
  };
  for (std::size_t i : InOrder()) {
    Part& part = *parts_[i];
    if (part.joined) {
      end += part.rows;
      run = true;
      continue;
    }
    takeRun();
    pieces.push_back(std::move(part.content.Rows));
  }
  takeRun();
  return pieces;
}

TPacketContent TPacketReceiver::Join() {
  WaitForReaders();
  std::vector<TColumnStore> stores = PiecesInOrder();
  parts_.clear();
  ahead_.reset();
  TPacketContent content;
  content.Originals = TColumnStore(stores.front().Defs());
  content.Rows = ConcatenateStores(std::move(stores));
  return content;
}

}  // namespace vcl
