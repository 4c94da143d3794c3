#include "toolkit/data/BlockAllocator.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <new>
#include <thread>

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

namespace vcl::detail {

namespace {

constexpr std::size_t kMappedFrom = std::size_t{1} << 20;
constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;

std::uintptr_t RoundUp(std::uintptr_t n, std::uintptr_t to) { return (n + to - 1) & ~(to - 1); }

void* Map(std::size_t bytes) {
  void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) throw std::bad_alloc();
  return p;
}

std::uintptr_t PageSize() { return static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE)); }

// The mapped blocks kept while a TBlockReuse lives, by their mapped length.
struct Kept {
  std::mutex mutex;
  int scopes = 0, keeping = 0;
  std::multimap<std::size_t, void*> blocks;
};

Kept& kept() {
  static Kept k;
  return k;
}

// The release a reuse left to a thread of its own; the next reuse, or the program's end, waits for it.
struct Release {
  std::mutex mutex;
  std::jthread thread;
};

Release& release() {
  static Release r;
  return r;
}

void WaitForRelease() {
  Release& r = release();
  const std::lock_guard lock(r.mutex);
  if (r.thread.joinable()) r.thread.join();
}

// A kept block of at least `length` bytes and less than twice that, cut to `length`; null when there is
// none.
void* TakeKept(std::size_t length) {
  Kept& k = kept();
  const std::lock_guard lock(k.mutex);
  const auto it = k.blocks.lower_bound(length);
  if (it == k.blocks.end() || it->first >= 2 * length) return nullptr;
  auto* block = static_cast<char*>(it->second);
  if (it->first > length) munmap(block + length, it->first - length);
  k.blocks.erase(it);
  return block;
}

bool Keep(void* block, std::size_t length) {
  Kept& k = kept();
  const std::lock_guard lock(k.mutex);
  if (k.keeping == 0) return false;
  k.blocks.emplace(length, block);
  return true;
}

}  // namespace

// A block of a huge page or more starts on a huge page and its whole huge pages are offered to the
// kernel as such: writing a list's hundreds of megabytes into fresh memory then costs a fault every
// 2 MiB instead of every 4 KiB, and unmapping it a small part of what the small pages cost. The tail
// past the last whole huge page keeps small pages, so that no block is resident beyond its bytes by
// more than one huge page's worth of what it has written.
void* AllocateBlock(std::size_t bytes) {
  if (bytes < kMappedFrom) return ::operator new(bytes);
  const std::uintptr_t length = RoundUp(bytes, PageSize());
  if (void* block = TakeKept(length)) return block;
  if (length < kHugePage) return Map(length);
  // Mapped a huge page longer than needed, then cut to a start on a huge page.
  const auto mapped = reinterpret_cast<std::uintptr_t>(Map(length + kHugePage));
  const std::uintptr_t start = RoundUp(mapped, kHugePage);
  if (start > mapped) munmap(reinterpret_cast<void*>(mapped), start - mapped);
  const std::uintptr_t end = mapped + length + kHugePage;
  if (end > start + length) munmap(reinterpret_cast<void*>(start + length), end - (start + length));
  madvise(reinterpret_cast<void*>(start), length & ~(kHugePage - 1), MADV_HUGEPAGE);
  return reinterpret_cast<void*>(start);
}

void FreeBlock(void* block, std::size_t bytes) noexcept {
  if (bytes < kMappedFrom) {
    ::operator delete(block);
    return;
  }
  const std::uintptr_t length = RoundUp(bytes, PageSize());
  if (!Keep(block, length)) munmap(block, length);
}

}  // namespace vcl::detail

namespace vcl {

TBlockReuse::TBlockReuse() {
  detail::WaitForRelease();
  detail::Kept& k = detail::kept();
  const std::lock_guard lock(k.mutex);
  ++k.scopes;
  ++k.keeping;
}

void TBlockReuse::StopKeeping() {
  if (!keeping_) return;
  keeping_ = false;
  detail::Kept& k = detail::kept();
  const std::lock_guard lock(k.mutex);
  --k.keeping;
}

TBlockReuse::~TBlockReuse() {
  StopKeeping();
  detail::Kept& k = detail::kept();
  std::multimap<std::size_t, void*> left;
  {
    const std::lock_guard lock(k.mutex);
    if (--k.scopes == 0) left.swap(k.blocks);
  }
  const auto unmap = [](const std::multimap<std::size_t, void*>& blocks) {
    for (const auto& [length, block] : blocks) munmap(block, length);
  };
  if (!background_) {
    unmap(left);
    return;
  }
  detail::WaitForRelease();
  detail::Release& r = detail::release();
  const std::lock_guard lock(r.mutex);
  r.thread = std::jthread([unmap, left = std::move(left)] {
    unmap(left);
    malloc_trim(0);
  });
}

}  // namespace vcl
