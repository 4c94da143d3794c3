// Large column blocks go back to the system as soon as they are let go, except while a TBlockReuse keeps
// them for the next blocks of their size; what it still keeps goes back when it ends, or, released in the
// background, before the next one begins.
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <vector>

#include "toolkit/data/BlockAllocator.h"

namespace vcl {
namespace {

constexpr std::size_t kMiB = std::size_t{1} << 20;

// Whether any page of [block, block + bytes) is still mapped in this process.
bool Mapped(const char* block, std::size_t bytes) {
  const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
  std::vector<unsigned char> pages((bytes + page - 1) / page);
  for (std::size_t at = 0; at < bytes; at += page) {
    if (mincore(const_cast<char*>(block) + at, page, pages.data()) == 0) return true;
  }
  return false;
}

TEST(ToolkitDataBlockReuse, BlocksLetGoAreKeptForTheNextOfTheirSizeOnlyWhileKeeping) {
  TBlockAllocator<char> blocks;
  struct Case {
    const char* name;
    std::size_t kept, asked;  // bytes
    bool taken;
  };
  const Case cases[] = {
      {"same_size", 3 * kMiB, 3 * kMiB, true},
      {"huge_pages_cut_to_size", 9 * kMiB, 5 * kMiB, true},
      {"small_pages", kMiB + 4096, kMiB + 4096, true},
      {"twice_as_large_is_not_taken", 8 * kMiB, 4 * kMiB, false},
      {"smaller_is_not_taken", 2 * kMiB, 3 * kMiB, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    char* given = nullptr;
    char* old = nullptr;
    {
      TBlockReuse reuse;
      old = blocks.allocate(c.kept);
      old[0] = old[c.kept - 1] = 1;
      blocks.deallocate(old, c.kept);
      EXPECT_TRUE(Mapped(old, c.kept));
      given = blocks.allocate(c.asked);
      EXPECT_EQ(given == old, c.taken);
      given[c.asked - 1] = 2;
      if (c.taken && c.kept > c.asked) {
        EXPECT_FALSE(Mapped(old + c.asked, c.kept - c.asked)) << "the cut-off tail";
      }
    }
    // The block not taken went back when the reuse ended; the one given is its owner's.
    if (!c.taken) {
      EXPECT_FALSE(Mapped(old, c.kept));
    }
    EXPECT_TRUE(Mapped(given, c.asked));
    blocks.deallocate(given, c.asked);
    EXPECT_FALSE(Mapped(given, c.asked));
  }
}

TEST(ToolkitDataBlockReuse, AfterKeepingStopsBlocksLetGoGoBackAtOnce) {
  TBlockAllocator<char> blocks;
  TBlockReuse reuse;
  char* kept = blocks.allocate(4 * kMiB);
  blocks.deallocate(kept, 4 * kMiB);
  reuse.StopKeeping();
  char* other = blocks.allocate(6 * kMiB);
  blocks.deallocate(other, 6 * kMiB);
  EXPECT_FALSE(Mapped(other, 6 * kMiB));
  // What was kept before is still given again.
  char* again = blocks.allocate(4 * kMiB);
  EXPECT_EQ(again, kept);
  blocks.deallocate(again, 4 * kMiB);
  EXPECT_FALSE(Mapped(again, 4 * kMiB));
}

TEST(ToolkitDataBlockReuse, ReleasedInBackgroundWhatIsKeptGoesBackBeforeTheNextReuseBegins) {
  TBlockAllocator<char> blocks;
  char* kept = nullptr;
  char* taken = nullptr;
  {
    TBlockReuse reuse;
    kept = blocks.allocate(4 * kMiB);
    taken = blocks.allocate(3 * kMiB);
    blocks.deallocate(kept, 4 * kMiB);
    blocks.deallocate(taken, 3 * kMiB);
    reuse.StopKeeping();
    EXPECT_EQ(blocks.allocate(3 * kMiB), taken);
    reuse.ReleaseInBackground();
  }
  // The block given again stays its owner's; the one still kept is gone once the next reuse begins.
  TBlockReuse next;
  EXPECT_FALSE(Mapped(kept, 4 * kMiB));
  EXPECT_TRUE(Mapped(taken, 3 * kMiB));
  blocks.deallocate(taken, 3 * kMiB);
}

}  // namespace
}  // namespace vcl
