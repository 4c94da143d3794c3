// The memory of packets read is received into again: a kept packet is handed out, holding its bytes,
// for a packet that fits it, within a bound, and nothing is kept once the receiving is over.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "PartsData.h"
#include "toolkit/data/PacketMemory.h"
#include "toolkit/data/PacketReceiver.h"

namespace vcl {
namespace {

DataPacket Holding(std::size_t size, std::size_t capacity) {
  DataPacket p;
  p.reserve(capacity);
  p.assign(size, std::uint8_t{7});
  return p;
}

TEST(ToolkitDataPacketMemory, HandsOutTheSmallestKeptPacketThatFitsWithinItsBound) {
  TPacketMemory memory(10'000);
  DataPacket small = Holding(100, 1'000), large = Holding(3'000, 4'000), huge = Holding(10, 8'000);
  const std::uint8_t* atSmall = small.data();
  const std::uint8_t* atLarge = large.data();
  memory.GiveBack(std::move(small));
  memory.GiveBack(std::move(large));
  memory.GiveBack(std::move(huge));  // beyond the bound beside the others: let go

  const DataPacket fits = memory.Take(2'000);
  EXPECT_EQ(fits.data(), atLarge);
  EXPECT_EQ(fits.size(), 3'000u);  // its bytes stay, to be written over
  EXPECT_GE(fits.capacity(), 2'000u);
  const DataPacket smallest = memory.Take(500);
  EXPECT_EQ(smallest.data(), atSmall);
  const DataPacket fresh = memory.Take(500);  // nothing kept fits: new and empty
  EXPECT_TRUE(fresh.empty());
  EXPECT_GE(fresh.capacity(), 500u);

  memory.GiveBack(Holding(10, 100));
  memory.Release();
  memory.GiveBack(Holding(10, 100));
  EXPECT_TRUE(memory.Take(10).empty());
}

TEST(ToolkitDataPacketMemory, AReceiverGivesEachPartsBytesBackOnceItIsRead) {
  const std::vector<TColumnDef> defs = parts_data::EveryKind();
  const auto slices = parts_data::Slices(defs, {5, 9, 2});
  TPacketReaders threads(2, 1);
  for (TPacketReaders* readers : {static_cast<TPacketReaders*>(nullptr), &threads}) {
    SCOPED_TRACE(readers ? "readers" : "in Add");
    TPacketMemory memory(std::size_t{1} << 20);
    std::vector<const std::uint8_t*> sent;
    {
      TPacketReceiver receiver({}, readers, &memory);
      std::uint64_t order = 0;
      for (const auto& slice : slices) {
        DataPacket bytes = *slice;
        sent.push_back(bytes.data());
        receiver.Add(order++, std::move(bytes));
      }
      ASSERT_NO_THROW(receiver.Check());
      EXPECT_EQ(EncodePacket(receiver.Join()), EncodePacket(DecodePacketParts(slices)));
    }
    // Each part's memory comes back, whichever thread read it.
    std::vector<const std::uint8_t*> back;
    for (std::size_t i = 0; i < slices.size(); ++i) back.push_back(memory.Take(1).data());
    std::sort(sent.begin(), sent.end());
    std::sort(back.begin(), back.end());
    EXPECT_EQ(back, sent);
  }
}

}  // namespace
}  // namespace vcl
