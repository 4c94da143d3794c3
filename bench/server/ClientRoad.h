#pragma once
// The list as the screen receives it: the call with its record sets read while they arrive
// (house/ConjuntosEmPartes.h), the eight records with the screen's own fields loaded from them, then the
// first budget's items narrowed by key, which builds the key index the later scrolls use. The figures
// of one road: its time to the eight records, and the client's resident memory at its peak above what
// it held with no list at all (a reload counts the old list it still holds).
#include <memory>
#include <vector>

#include "rpc/Client.h"
#include "toolkit/data/TClientDataSet.h"

namespace benchserver {

struct RoadFigures {
  double ms = 0;          // the call to the first index, all of it
  double callMs = 0;      // the call alone, the transfer included
  std::size_t rows = 0;   // in the eight records
  std::size_t bytes = 0;  // of the packets, every part
  std::size_t parts = 0;
  double peakMB = 0;  // resident memory at the peak of the load above the client without a list
};

class ScreenRecords {
 public:
  // Notes the client's memory without a list.
  ScreenRecords();
  // Loads the list of the arguments into the eight records, replacing the previous list.
  RoadFigures load(rpc::Client& client, std::vector<rpc::Value> args);

 private:
  std::vector<std::unique_ptr<vcl::TClientDataSet>> records_;
  long emptyKb_ = 0;
};

}  // namespace benchserver
