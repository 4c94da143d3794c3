// How a list load spreads its reads: every record set read once, its ranges each on one reader, on SQLite
// the notes of a range after its headers, a small list on a single reader, never more ranges than the list
// can fill.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "methods/ListPlan.h"
#include "methods/ListedNumbers.h"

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
       6,
       {{ListRead::Headers, 2},
        {ListRead::Items, 2},
        {ListRead::Labour, 2},
        {ListRead::HallAmounts, 1},
        {ListRead::ExternalNotes, 2},
        {ListRead::InternalNotes, 2}}},
      {"large_sqlite",
       true,
       100'000,
       2'000,
       13,
       {{ListRead::Headers, 3},
        {ListRead::Items, 8},
        {ListRead::Labour, 2},
        {ListRead::HallAmounts, 1},
        {ListRead::ExternalNotes, 3},
        {ListRead::InternalNotes, 3}}},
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
        // On SQLite a range of notes follows the headers of the same range on their reader, which keeps
        // its rows by the headers it sent.
        if (c.sqlite && (read.read == ListRead::ExternalNotes || read.read == ListRead::InternalNotes)) {
          EXPECT_EQ(reader.front().read, ListRead::Headers);
          EXPECT_EQ(reader.front().range, read.range);
          EXPECT_EQ(reader.front().ranges, read.ranges);
        }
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

namespace {

// The span of a branch's numbers cut into equal pieces for reading them side by side: only numbers of
// digits, of one width, and pieces no shorter than the least asked.
TEST(ServerListedNumbers, CutsASpanOfDigitsOfOneWidthIntoEqualPieces) {
  const struct {
    const char* lowest;
    const char* highest;
    std::size_t pieces;
    std::vector<std::string> cuts;
    std::size_t least = 1000;
  } cases[] = {
      {"0000000001", "0000100000", 4, {"0000025001", "0000050001", "0000075001"}},
      {"0000000001", "0000100000", 1, {}},
      {"0000000001", "0000002000", 8, {}},  // pieces shorter than the least
      {"0000000001", "0000000010", 3, {"0000000004", "0000000007"}, 3},
      {"0000000001", "000100000", 4, {}},   // widths differ
      {"000000000A", "0000100000", 4, {}},  // not digits
      {"0000100000", "0000000001", 4, {}},  // backwards
      {"", "", 4, {}},
      {"9999999999999999999", "9999999999999999999", 2, {}},  // past what is cut
      {"900000000000000000", "999999999999999999", 2, {"950000000000000000"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(oreserver::numberCuts(c.lowest, c.highest, c.pieces, c.least), c.cuts) << c.lowest << " .. " << c.highest;
  }
}

}  // namespace
