#pragma once
// A record set sent ahead of the reply as a sequence of packets, each cut once it holds a bounded
// number of rows or bytes, so that a list of any size travels in messages far below the message limit
// and the client decodes the first rows while the later ones are still being read.
#include <array>
#include <atomic>
#include <cstdint>
#include <future>
#include <stdexcept>

#include "db/Statement.h"
#include "records/ColumnBlocks.h"
#include "records/RowFill.h"
#include "rpc/Listener.h"
#include "server/Records.h"
#include "toolkit/data/Packet.h"

namespace oreserver::records {

struct PartLimits {
  std::size_t rows = 32'768;
  // Far below the default message limit, whatever the texts of the rows hold.
  std::size_t bytes = std::size_t{8} << 20;
  // The least budgets of a list load's range of budget numbers, each range read on a reader of its own
  // (methods/ListPlan.h).
  std::size_t budgetsPerRange = 2'000;
};

// Thrown by a writer whose read was stopped because a read beside it failed.
class ReadStopped : public std::runtime_error {
 public:
  ReadStopped() : std::runtime_error("leitura interrompida") {}
};

class PartWriter {
 public:
  // Parts go to `element` of the reply with orders firstOrder, firstOrder + 1, ... A set `stop` makes
  // the next commitRow throw ReadStopped.
  PartWriter(rpc::ReplyParts& parts, std::size_t element, std::uint64_t firstOrder, const Layout& layout,
             PartLimits limits, const std::atomic<bool>* stop = nullptr);
  // Waits for the parts still being written, whose blocks they are.
  ~PartWriter();
  PartWriter(const PartWriter&) = delete;
  PartWriter& operator=(const PartWriter&) = delete;

  // Appends the statement's current row, its columns the layout's fields (RowFill.h).
  void appendRow(const db::Statement& statement) {
    fillRow(statement);
    commitRow();
  }
  // The same in two steps, so that the row's values can be read from the part (columns()) before it is
  // committed or taken back.
  void fillRow(const db::Statement& statement) { reads_.append(columns(), statement); }
  void discardRow() { columns().discardRow(); }
  // How the statement's columns fill the fields (RowFill.h), set before the first row.
  FieldReads& reads() { return reads_; }
  // The part being filled: append one value to every column, then commitRow.
  ColumnBlocks& columns() { return parts_[filling_].blocks; }
  void commitRow();
  // Sends the rows not yet sent; a writer that never sent a part sends an empty one, which still tells
  // the client the record's fields. Returns once every part has gone.
  void finish();

 private:
  // The rows of one part, filled, then written straight from their blocks while the other part fills.
  // Both keep their memory from one part to the next: filling fresh memory costs far more than reused.
  struct Part {
    explicit Part(const Layout& layout) : blocks(layout) {}
    ColumnBlocks blocks;
    vcl::TPacketPieces packet;  // refers to the blocks
    std::future<void> written;  // valid while the part is on its way
  };

  void send();
  // Waits until the part has gone; throws TransportError when the connection is gone.
  static void waitFor(Part& part);

  rpc::ReplyParts& reply_;
  const std::size_t element_;
  std::uint64_t order_;
  const PartLimits limits_;
  const std::atomic<bool>* stop_;
  FieldReads reads_;
  std::array<Part, 2> parts_;
  std::size_t filling_ = 0;
  bool sent_ = false;
};

}  // namespace oreserver::records
