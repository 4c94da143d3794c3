// How a list load spreads its reads: every record set read once, its ranges each on one reader, a small
// list on a single reader, never more ranges than the list can fill.
#include <gtest/gtest.h>

#include <map>

#include "methods/ListPlan.h"

namespace {

using oreserver::ListRead;

TEST(ServerListPlan, EveryReadOnceInRangesThatTheListCanFill) {
  struct Case {
    const char* name;
    bool sqlite;
    std::size_t listed, perRange;
    std::size_t readers;
    std::map<ListRead, std::size_t> ranges;  // of each read
  };
  const std::map<ListRead, std::size_t> once = {{ListRead::Headers, 1},       {ListRead::Items, 1},
                                                {ListRead::Labour, 1},        {ListRead::HallAmounts, 1},
                                                {ListRead::ExternalNotes, 1}, {ListRead::InternalNotes, 1}};
  const Case cases[] = {
      {"empty_list", true, 0, 2'000, 1, once},
      {"small_list", false, 1'999, 2'000, 1, once},
      {"two_ranges_of_items_at_most",
       true,
       5'000,
       2'000,
       8,
       {{ListRead::Headers, 2},
        {ListRead::Items, 2},
        {ListRead::Labour, 2},
        {ListRead::HallAmounts, 1},
        {ListRead::ExternalNotes, 1},
        {ListRead::InternalNotes, 1}}},
      {"large_sqlite",
       true,
       100'000,
       2'000,
       15,
       {{ListRead::Headers, 3},
        {ListRead::Items, 8},
        {ListRead::Labour, 2},
        {ListRead::HallAmounts, 1},
        {ListRead::ExternalNotes, 1},
        {ListRead::InternalNotes, 1}}},
      {"large_postgresql",
       false,
       100'000,
       2'000,
       14,
       {{ListRead::Headers, 2},
        {ListRead::Items, 8},
        {ListRead::Labour, 2},
        {ListRead::HallAmounts, 1},
        {ListRead::ExternalNotes, 1},
        {ListRead::InternalNotes, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto plan = oreserver::planListReads(c.sqlite, c.listed, c.perRange);
    EXPECT_EQ(plan.size(), c.readers);
    std::map<ListRead, std::vector<std::size_t>> seen;
    for (const auto& reader : plan) {
      for (const auto& read : reader) {
        EXPECT_EQ(read.ranges, c.ranges.at(read.read));
        seen[read.read].push_back(read.range);
      }
    }
    for (const auto& [read, ranges] : c.ranges) {
      std::vector<std::size_t> expected(ranges);
      for (std::size_t r = 0; r < ranges; ++r) expected[r] = r;
      EXPECT_EQ(seen[read], expected) << static_cast<int>(read);
    }
  }
}

}  // namespace
