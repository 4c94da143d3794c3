/*
 * Takes blocks below 1 MiB from the heap and larger ones as private anonymous mappings.
 */
#include "toolkit/data/BlockAllocator.h"

#include <new>

#include <sys/mman.h>

namespace vcl::detail {

namespace {
constexpr std::size_t kMappedFrom = std::size_t{1} << 20;
}  // namespace

void* AllocateBlock(std::size_t bytes) {
  if (bytes < kMappedFrom) return ::operator new(bytes);
  void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (block == MAP_FAILED) throw std::bad_alloc();
  return block;
}

// The size must be the one allocated with, since it alone decides between heap and mapping.
void FreeBlock(void* block, std::size_t bytes) noexcept {
  if (bytes < kMappedFrom) {
    ::operator delete(block);
  } else {
    munmap(block, bytes);
  }
}

}  // namespace vcl::detail
