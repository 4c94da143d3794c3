#pragma once
// The calls of an execution as the screen makes them, for the suites and the benchmarks: the list
// load's arguments, a record set read from its packet or its parts, the header record set with the
// operator's marks, and the arguments of FecharOrca.
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "rpc/Client.h"
#include "support/Fixture.h"
#include "toolkit/data/Packet.h"

namespace support {

// A record set as the client decodes it: one packet, or the array of packets it was sent in.
vcl::TPacketContent decode(const rpc::Value& packet);

// The sixteen arguments of GetOrcaEvento with the default filter (status "3") for the branch.
std::vector<rpc::Value> listArguments(std::string_view branch);

// The branch's open budgets as the list load gives them, the budgets named "number/sequence" marked as
// the operator marks them in the grid, as one data packet.
rpc::Value markedHeaders(rpc::Client& client, std::string_view branch, const std::set<std::string>& marked);

// FecharOrca's arguments as the screen sends them: headers, Operador(), no new-client address, the
// way, FiliProc().
std::vector<rpc::Value> executionArguments(rpc::Value headers, std::string_view way,
                                           std::string_view operatorCode = kOperator,
                                           std::string_view processingBranch = kBranch);

}  // namespace support
