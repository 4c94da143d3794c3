#pragma once
// The list as the screen receives it: the call, the eight records with the screen's own fields loaded
// from the reply's record sets (module/ServerPackets.h), then the first budget's items narrowed by key,
// which builds the key index the later scrolls use. The figures of one road: its time to the eight
// records, and the memory the client's process added at its peak beside the packets' size.
#include <memory>
#include <vector>

#include "rpc/Client.h"
#include "toolkit/data/TClientDataSet.h"

namespace benchserver {

struct RoadFigures {
  double ms = 0;           // the call to the first index, all of it
  double callMs = 0;       // the call alone, the transfer included
  std::size_t rows = 0;    // in the eight records
  std::size_t bytes = 0;   // of the packets, every part
  std::size_t parts = 0;
  double peakMB = 0;       // resident memory added at the peak of the load, the previous list released first
};

class ScreenRecords {
 public:
  ScreenRecords();
  // Loads the list of the arguments into the eight records, replacing the previous list.
  RoadFigures load(rpc::Client& client, std::vector<rpc::Value> args);

 private:
  std::vector<std::unique_ptr<vcl::TClientDataSet>> records_;
};

}  // namespace benchserver
