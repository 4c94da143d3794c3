// A record set received part by part holds the rows DecodePacketParts gives for the same parts in
// order, whatever order they arrive in, and refuses what it refuses with the same words.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "PartsData.h"
#include "toolkit/data/PacketReceiver.h"

namespace vcl {
namespace {

using parts_data::EveryKind;
using parts_data::Packet;
using parts_data::Slices;
using parts_data::Truncated;
using parts_data::WithPendingChange;

struct Arrival {
  std::uint64_t order;
  std::shared_ptr<const DataPacket> part;
};

// Each part read in Add, or on reader threads that hold back fewer bytes than a part, so that parts wait
// for the reading of those before them while others are read side by side.
TPacketReceiver Received(const std::vector<Arrival>& arrivals, TPacketReaders* readers,
                         const TPacketLimits& limits = {}) {
  TPacketReceiver receiver(limits, readers);
  // Add takes over the packet it is given, so each part is copied and the arrivals stay whole for
  // the expected result. A null part is sent as an empty packet.
  for (const Arrival& a : arrivals) receiver.Add(a.order, a.part ? DataPacket(*a.part) : DataPacket());
  return receiver;
}

// The parts by ascending order, equal orders as they arrived: the record set they make.
std::vector<std::shared_ptr<const DataPacket>> Sorted(std::vector<Arrival> arrivals) {
  // The sort has to be stable: with equal orders only the arrival tells the parts apart. In the
  // case equal_orders_as_they_arrive, slices of 2, 3, 4 and 5 rows arriving as 3, 1, 0, 2 must
  // give parts of 5, 3, 2 and 4 rows.
  std::stable_sort(arrivals.begin(), arrivals.end(),
                   [](const Arrival& a, const Arrival& b) { return a.order < b.order; });
  std::vector<std::shared_ptr<const DataPacket>> parts;
  for (const Arrival& a : arrivals) parts.push_back(a.part);
  return parts;
}

// Runs the whole callable inside the try, so a refusal counts whether it is thrown while parts are
// added or by the final check. Exceptions other than EPacketError pass through.
template <class F>
std::string ErrorOf(F&& decode) {
  try {
    decode();
  } catch (const EPacketError& e) {
    return e.what();
  }
  return "(nenhum erro)";
}

// Orders this far apart need more than 32 bits: cut to 32, the orders 0, kRange and 2 * kRange
// would be the same.
constexpr std::uint64_t kRange = std::uint64_t{1} << 32;

TEST(ToolkitDataPacketReceiver, PartsInAnyArrivalHoldTheRowsOfThePartsInOrder) {
  struct Case {
    const char* name;
    std::vector<std::size_t> sizes;
    std::vector<std::uint64_t> orders;  // of each slice
    std::vector<std::size_t> arrival;   // slices in the order they arrive
  };
  // In late_part_inside_a_run the orders arrive as 0, 2, 3, 1, so the last part belongs between
  // two already received. Its rows are those of slice 2, which makes the expected sizes 4, 3, 6, 2
  // and not those of the slices as they were cut.
  const std::vector<Case> cases = {
      {"in_order", {3, 8, 1, 13}, {0, 1, 2, 3}, {0, 1, 2, 3}},
      {"reversed", {3, 8, 1, 13}, {0, 1, 2, 3}, {3, 2, 1, 0}},
      {"shuffled", {9, 7, 0, 3, 16}, {0, 1, 2, 3, 4}, {2, 0, 4, 3, 1}},
      {"ranges_side_by_side",
       {5, 5, 7, 1, 9, 4},
       {0, 1, kRange, kRange + 1, 2 * kRange, 2 * kRange + 1},
       {2, 0, 4, 3, 1, 5}},
      {"late_part_inside_a_run", {4, 6, 3, 2}, {0, 2, 1, 3}, {0, 1, 3, 2}},
      {"equal_orders_as_they_arrive", {2, 3, 4, 5}, {7, 7, 7, 7}, {3, 1, 0, 2}},
      {"one_part", {11}, {0}, {0}},
      {"empty_parts", {0, 4, 0}, {0, 1, 2}, {2, 1, 0}},
  };
  const std::vector<TColumnDef> defs = EveryKind();
  TPacketReaders threads(3, 1);
  // The cast gives both elements of the list one type, without which the loop would not compile.
  // The same reader threads serve one receiver after another.
  for (TPacketReaders* readers : {static_cast<TPacketReaders*>(nullptr), &threads}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (readers ? " (readers)" : ""));
      const auto slices = Slices(defs, c.sizes);
      std::vector<Arrival> arrivals;
      // Order and bytes are both looked up by slice number; only the sequence of the list is the
      // arrival.
      for (std::size_t k : c.arrival) arrivals.push_back({c.orders[k], slices[k]});
      TPacketReceiver receiver = Received(arrivals, readers);
      // A refusal ends the test here, before Join is asked for rows.
      ASSERT_NO_THROW(receiver.Check());
      // Parts without rows count too: empty_parts has three.
      EXPECT_EQ(receiver.PartCount(), arrivals.size());
      const TPacketContent received = receiver.Join();
      EXPECT_FALSE(received.HasChanges());
      // The expected rows come from the parts sorted by order, not from one whole packet, since
      // some cases order the slices differently from their row numbers.
      EXPECT_EQ(EncodePacket(received), EncodePacket(DecodePacketParts(Sorted(arrivals))));
    }
  }
}

TEST(ToolkitDataPacketReceiver, RefusesWhatTheJoinedPartsRefuseNamingThePartByItsOrder) {
  const std::vector<TColumnDef> defs = EveryKind();
  std::vector<TColumnDef> other = defs;
  // One size differs, which is enough for the parts not to belong together.
  other[0].Size += 1;
  const auto part = [](DataPacket p) { return std::make_shared<const DataPacket>(std::move(p)); };
  TPacketLimits ten;
  ten.MaxRows = 10;
  struct Case {
    const char* name;
    std::vector<Arrival> arrivals;
    TPacketLimits limits;
  };
  // Most refusals depend on place by order, not on arrival. With orders 3, 0 and 1, both 1 and 3
  // broken, the one named is order 1, the second of three. In fields_of_the_first_by_order the odd
  // definitions are in order 0, so they are the measure and order 1 is the part refused, although
  // it arrived first. The row limit is tried with 6 + 5 and with 5 + 5, where no error is
  // expected.
  const std::vector<Case> cases = {
      {"none", {}, {}},
      {"pending_change", {{1, part(WithPendingChange(defs))}, {0, part(Packet(defs, 0, 4))}}, {}},
      {"too_many_rows", {{1, part(Packet(defs, 6, 5))}, {0, part(Packet(defs, 0, 6))}}, ten},
      {"as_many_rows_as_allowed", {{1, part(Packet(defs, 5, 5))}, {0, part(Packet(defs, 0, 5))}}, ten},
      {"broken_second_arriving_first",
       {{2, part(Truncated(Packet(defs, 8, 4)))}, {0, part(Packet(defs, 0, 4))}, {1, part(Packet(defs, 4, 4))}},
       {}},
      {"two_broken_the_first_by_order_named",
       {{3, part(Truncated(Packet(defs, 9, 3)))},
        {0, part(Packet(defs, 0, 4))},
        {1, part(Truncated(Packet(defs, 4, 5)))}},
       {}},
      {"fields_of_the_first_by_order",
       {{1, part(Packet(defs, 3, 2))}, {0, part(Packet(other, 0, 3))}, {2, part(Packet(defs, 5, 1))}},
       {}},
      {"nothing_to_read", {{0, part(Packet(defs, 0, 2))}, {1, part(DataPacket())}}, {}},
  };
  TPacketReaders threads(3, 1);
  for (TPacketReaders* readers : {static_cast<TPacketReaders*>(nullptr), &threads}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (readers ? " (readers)" : ""));
      // The expected text is taken from the decoder of parts at run time, so a change of wording
      // there needs no change here, but the two must go on agreeing.
      const std::string expected = ErrorOf([&] { DecodePacketParts(Sorted(c.arrivals), c.limits); });
      EXPECT_EQ(ErrorOf([&] { Received(c.arrivals, readers, c.limits).Check(); }), expected);
    }
  }
}

}  // namespace
}  // namespace vcl
