#pragma once
// The allocator of the column blocks: a block of a megabyte or more is a mapping of its own, so that the
// memory of a block let go goes back to the system at once. From the heap, the freed blocks of one list
// would stay resident beside the next list's (glibc keeps freed chunks below its mapping threshold, which
// rises to 32 MiB as large blocks are freed), and a list of hundreds of megabytes would cost twice that.
// Blocks of 2 MiB or more are laid on huge pages, which fault and unmap at a fraction of the small pages'
// cost.
#include <cstddef>
#include <new>
#include <utility>

namespace vcl {

namespace detail {
void* AllocateBlock(std::size_t bytes);
void FreeBlock(void* block, std::size_t bytes) noexcept;
}  // namespace detail

// While one lives, the mapped blocks let go are kept rather than given back to the system, and a block
// asked for takes a kept one of its size (or a little larger, cut to its size) rather than fresh pages:
// a reload's new rows are written into the old rows' pages, which costs neither their unmapping nor the
// new ones' faults. Keeping stops with StopKeeping (what is let go afterwards goes back at once, so that
// blocks read and joined do not stay beside their copies); what is still kept goes back when the last
// one ends, at once or, after ReleaseInBackground, on a thread of its own together with the heap's free
// memory (malloc_trim), so that the caller does not wait for the unmapping. A reuse begun while such a
// release runs waits for it first.
class TBlockReuse {
 public:
  TBlockReuse();
  ~TBlockReuse();
  TBlockReuse(const TBlockReuse&) = delete;
  TBlockReuse& operator=(const TBlockReuse&) = delete;
  void StopKeeping();
  void ReleaseInBackground() { background_ = true; }

 private:
  bool keeping_ = true;
  bool background_ = false;
};

template <class T>
struct TBlockAllocator {
  using value_type = T;
  TBlockAllocator() = default;
  template <class U>
  TBlockAllocator(const TBlockAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) { return static_cast<T*>(detail::AllocateBlock(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { detail::FreeBlock(p, n * sizeof(T)); }
  // A block grown by resize is about to be written whole (a copy of rows, offsets moved up): its new
  // values are left as they come rather than zeroed first, which would write every byte twice.
  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
  template <class U>
  bool operator==(const TBlockAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace vcl
