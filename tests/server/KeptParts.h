#pragma once
// The parts a read sends, kept, and their rows field by field: what the tests of a record set read with
// its names from memory hold against the same record set read with joins.
#include <string>
#include <vector>

#include "rpc/Listener.h"
#include "toolkit/data/Packet.h"

namespace testing_parts {

class KeptParts final : public rpc::ReplyParts {
 public:
  void send(std::size_t, std::uint64_t, const rpc::Value& value) override { packets.push_back(value.asBytes()); }
  std::vector<rpc::Bytes> packets;

  // Every row of every part in order, each field "name=value", or "name" alone for a null.
  std::vector<std::vector<std::string>> rows() const {
    std::vector<std::vector<std::string>> out;
    for (const rpc::Bytes& packet : packets) {
      const vcl::TPacketContent content = vcl::DecodePacket(packet);
      for (std::size_t r = 0; r < content.Rows.RowCount(); ++r) {
        std::vector<std::string> row;
        for (std::size_t c = 0; c < content.Rows.ColumnCount(); ++c) {
          const vcl::TColumnData& column = content.Rows.Column(c);
          std::string value = content.Rows.Defs()[c].Name;
          if (!column.IsNull(r)) {
            value += "=" + (vcl::StorageOf(content.Rows.Defs()[c].Type) == vcl::TStorage::Number
                                ? std::to_string(column.Number(r))
                                : std::string(column.Bytes(r)));
          }
          row.push_back(value);
        }
        out.push_back(row);
      }
    }
    return out;
  }
};

}  // namespace testing_parts
