#pragma once
// Data packets: a dataset's whole content as bytes (MessagePack, column-wise; docs/data-packet.md has the
// layout). The application server builds them from database rows with TPacketBuilder and reads the
// packets a client sends back with DecodePacket; datasets use the same codec for Data.
//
// Decoding trusts nothing: any malformed, truncated, oversized or mistyped input throws EPacketError
// with a message saying what is wrong, and no allocation goes beyond TPacketLimits.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "toolkit/data/ColumnStore.h"
#include "toolkit/data/Errors.h"
#include "toolkit/data/FieldTypes.h"

namespace vcl {

using DataPacket = std::vector<std::uint8_t>;

// The pending-change state of a row.
enum class TRowState : std::uint8_t { Unchanged = 0, Modified = 1, Inserted = 2, Deleted = 3 };

struct TPacketContent {
  // Every row: current values; a deleted row keeps the values it had when it was deleted.
  TColumnStore Rows;
  // One per row, or empty when no row has changed.
  std::vector<TRowState> States;
  // The values before the change of each Modified row, in row order (same columns as Rows), and for each
  // row the index of its original in Originals, or -1.
  TColumnStore Originals;
  std::vector<std::int32_t> OriginalIndex;

  TRowState State(std::size_t row) const { return States.empty() ? TRowState::Unchanged : States[row]; }
  bool HasChanges() const;
  // The value a Modified row had before its change; the current value for any other row.
  Variant OriginalValue(std::size_t row, std::size_t column) const;
};

struct TPacketLimits {
  std::size_t MaxRows = 50'000'000;
  std::size_t MaxFields = 2'000;
  std::size_t MaxNameBytes = 256;
  std::size_t MaxTextSize = 1'000'000;  // a text field's declared size
  std::size_t MaxDepth = 8;             // nesting of maps and arrays
};

// A packet as the pieces it is made of, for a sender that writes them one after the other without joining
// them: the MessagePack around the column blocks (maps, keys, counts, the blocks' bin headers) in a buffer
// of its own, and the blocks referred to where the content keeps them, uncopied. Its pieces in order are
// EncodePacket's bytes; they stay valid while the content's blocks stay where and as they are.
struct TPacketPieces {
  struct Block {
    std::size_t At = 0;  // where in Frame the block's bytes go
    std::span<const std::uint8_t> Bytes;
  };
  DataPacket Frame;
  std::vector<Block> Blocks;  // by ascending At

  std::size_t Size() const;
  // Frame cut at each block's place, with the blocks between; no empty piece.
  std::vector<std::span<const std::uint8_t>> Pieces() const;
};

DataPacket EncodePacket(const TPacketContent& content);
// The same into a buffer whose memory is reused from one packet to the next.
void EncodePacket(const TPacketContent& content, DataPacket& out);
// The same as pieces, their memory reused from one packet to the next.
void EncodePacket(const TPacketContent& content, TPacketPieces& out);

// Throw EPacketError. The first copies the bytes; the second reads the packet in place, and the content's
// columns keep the packet's memory alive and refer to it (no copy of the rows at all).
TPacketContent DecodePacket(std::span<const std::uint8_t> bytes, const TPacketLimits& limits = {});
TPacketContent DecodePacket(std::shared_ptr<const DataPacket> bytes, const TPacketLimits& limits = {});
inline TPacketContent DecodePacket(const DataPacket& bytes, const TPacketLimits& limits = {}) {
  return DecodePacket(std::span<const std::uint8_t>(bytes.data(), bytes.size()), limits);
}

// A record set sent in parts: each part a whole packet with the same fields and a slice of the rows, the
// parts in row order. Each part is read in place and the parts side by side, then their rows are joined
// into one content (a single part is not copied at all). Throws EPacketError for no part, a malformed part,
// a part whose fields differ from the first's (saying which part and which field), a part with pending
// changes, and rows beyond limits.MaxRows in all.
TPacketContent DecodePacketParts(std::vector<std::shared_ptr<const DataPacket>> parts,
                                 const TPacketLimits& limits = {});

// Builds a packet without a dataset: declare the fields, then give the values row by row (Add, one per
// field in order; or AppendRow), or fill Rows() column by column and CommitRows.
class TPacketBuilder {
 public:
  TPacketBuilder() = default;
  explicit TPacketBuilder(std::vector<TColumnDef> fields);
  void AddField(TColumnDef field);  // before the first value
  void AddField(std::string name, TFieldType type, int size = 0, bool required = false,
                TProviderFlags flags = pfDefault);

  TPacketBuilder& Add(const Variant& value);
  TPacketBuilder& AddNull();
  TPacketBuilder& AddText(std::string_view text);
  TPacketBuilder& AddNumber(double number);
  void AppendRow(const std::vector<Variant>& values);
  void Reserve(std::size_t rows);

  TColumnStore& Rows();
  void CommitRows(std::size_t rows);
  std::size_t RowCount() const { return content_.Rows.RowCount(); }

  // The packet; throws EDatabaseError when a row was left incomplete. The second form writes into a
  // buffer whose memory is reused from one packet to the next.
  DataPacket Finish() const;
  void Finish(DataPacket& out) const;

 private:
  void Start();
  std::vector<TColumnDef> fields_;
  TPacketContent content_;
  bool started_ = false;
  std::size_t column_ = 0;
};

}  // namespace vcl
