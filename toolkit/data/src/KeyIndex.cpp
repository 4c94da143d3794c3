#include "KeyIndex.h"

#include <algorithm>
#include <bit>
#include <functional>

#include "Parallel.h"
#include "toolkit/data/SameBytes.h"

namespace vcl {

// Rows [begin, end) whose keys have one hash.
struct TKeyIndex::Run {
  std::uint64_t hash;
  std::uint32_t begin, end;
};

namespace {

// Hashing is a pass over the key's bytes: beyond this many threads the memory bus is the limit.
constexpr std::size_t kMostThreads = 8;
constexpr std::size_t kChunkRows = std::size_t{1} << 16;

// Rows a and b hold the same key: every column null in both, or holding the same bytes in both.
bool SameKey(const std::vector<const TColumnData*>& keys, std::size_t a, std::size_t b) {
  for (const TColumnData* c : keys) {
    const bool null = c->IsNull(a);
    if (null != c->IsNull(b) || (!null && !SameBytes(c->Bytes(a), c->Bytes(b)))) return false;
  }
  return true;
}

}  // namespace

std::uint64_t TKeyIndex::HashOf(std::string_view text, bool null) {
  return null ? 0x51ed270b27c4f0e3ULL : std::hash<std::string_view>{}(text);
}

TKeyIndex::TKeyIndex(const TColumnStore& rows, std::vector<int> columns)
    : columns_(std::move(columns)), parts_(std::size_t{1} << kPartBits) {
  const std::size_t n = rows.RowCount();
  std::vector<const TColumnData*> keys;
  std::size_t bytes = 0;
  for (int c : columns_) {
    keys.push_back(&rows.Column(std::size_t(c)));
    bytes += keys.back()->ByteBlock().size() + keys.back()->OffsetBlock().size();
  }
  // Chunks of rows are hashed side by side, each into runs of consecutive rows of one hash: the rows
  // of one key mostly come together, so there are far fewer runs than rows, and a row whose key is the
  // row's before it joins that row's run without being hashed.
  const std::size_t chunks = (n + kChunkRows - 1) / kChunkRows;
  std::vector<std::vector<Run>> runs(chunks);
  ParallelFor(chunks, ThreadsFor(bytes, chunks, kMostThreads), [&](std::size_t k) {
    const std::size_t from = k * kChunkRows, to = std::min(n, from + kChunkRows);
    std::vector<Run>& out = runs[k];
    // The run being made is kept here, and goes to `out` once a row of another hash ends it.
    std::uint64_t hash = 0;
    std::size_t begin = from;
    for (std::size_t r = from; r < to; ++r) {
      if (r > from && SameKey(keys, r - 1, r)) continue;
      std::uint64_t h = 0;
      for (const TColumnData* c : keys) {
        const bool null = c->IsNull(r);
        h = Mix(h, HashOf(null ? std::string_view() : c->Bytes(r), null));
      }
      if (r > from && h == hash) continue;
      if (r > from) out.push_back({hash, std::uint32_t(begin), std::uint32_t(r)});
      hash = h;
      begin = r;
    }
    if (to > from) out.push_back({hash, std::uint32_t(begin), std::uint32_t(to)});
  });
  ParallelFor(parts_.size(), ThreadsFor(bytes, parts_.size(), kMostThreads),
              [&](std::size_t p) { BuildPart(parts_[p], p, runs); });
}

namespace {

std::size_t PartOf(std::uint64_t hash, unsigned bits) { return std::size_t(hash >> (64 - bits)); }

template <class Slots>
auto& SlotOf(Slots& slots, std::uint64_t hash) {
  const std::size_t mask = slots.size() - 1;
  std::size_t i = std::size_t(hash) & mask;
  while (slots[i].count != 0 && slots[i].hash != hash) i = (i + 1) & mask;
  return slots[i];
}

}  // namespace

void TKeyIndex::BuildPart(Part& part, std::size_t which, const std::vector<std::vector<Run>>& runs) {
  const auto mine = [which](const Run& run) { return PartOf(run.hash, kPartBits) == which; };
  std::size_t count = 0;
  for (const auto& chunk : runs) count += std::size_t(std::count_if(chunk.begin(), chunk.end(), mine));
  part.slots.assign(std::bit_ceil(std::max<std::size_t>(2 * count, 16)), Slot{});
  std::size_t total = 0;
  for (const auto& chunk : runs) {
    for (const Run& run : chunk) {
      if (!mine(run)) continue;
      Slot& slot = SlotOf(part.slots, run.hash);
      slot.hash = run.hash;
      slot.count += run.end - run.begin;
      total += run.end - run.begin;
    }
  }
  // Each hash's rows go where its slot says, filled from the back by walking the runs backwards, so
  // that they end in row order with `first` back at their start.
  std::uint32_t next = 0;
  for (Slot& slot : part.slots) {
    next += slot.count;
    slot.first = next;
  }
  part.rows.resize(total);
  for (auto chunk = runs.rbegin(); chunk != runs.rend(); ++chunk) {
    for (auto run = chunk->rbegin(); run != chunk->rend(); ++run) {
      if (!mine(*run)) continue;
      Slot& slot = SlotOf(part.slots, run->hash);
      for (std::uint32_t r = run->end; r-- > run->begin;) part.rows[--slot.first] = r;
    }
  }
}

std::span<const std::uint32_t> TKeyIndex::Rows(std::uint64_t hash) const {
  const Part& part = parts_[PartOf(hash, kPartBits)];
  const Slot& slot = SlotOf(part.slots, hash);
  return {part.rows.data() + slot.first, slot.count};
}

std::size_t TKeyIndex::MemoryUsed() const {
  std::size_t n = 0;
  for (const Part& p : parts_) n += p.slots.capacity() * sizeof(Slot) + p.rows.capacity() * sizeof(std::uint32_t);
  return n;
}

}  // namespace vcl
