// Feeds untrusted bytes to the data packet decoder. Half of the inputs are decoded as they are; the other
// half first become a well-formed packet (fields and values taken from the input) in which a few bytes are
// then overwritten, so that the decoder is also driven deep into nearly valid packets. Whatever decodes is
// read back in full, loaded into a dataset and encoded again, which must give the same content; and,
// taken as the parts of one record set, the same bytes twice over must give its rows twice, in order.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/data/Packet.h"
#include "toolkit/data/TClientDataSet.h"

namespace {

using namespace vcl;

struct Input {
  const std::uint8_t* p;
  std::size_t n;
  std::uint8_t Byte() {
    if (n == 0) return 0;
    --n;
    return *p++;
  }
};

DataPacket NearlyValid(Input in) {
  static const TFieldType kTypes[] = {TFieldType::ftString,   TFieldType::ftFixedChar, TFieldType::ftFloat,
                                      TFieldType::ftDateTime, TFieldType::ftMemo,      TFieldType::ftBlob,
                                      TFieldType::ftInteger,  TFieldType::ftBoolean};
  TPacketBuilder b;
  const int fields = 1 + in.Byte() % 4;
  std::vector<TFieldType> types;
  for (int f = 0; f < fields; ++f) {
    types.push_back(kTypes[in.Byte() % 8]);
    b.AddField("F" + std::to_string(f), types.back(), in.Byte() % 12);
  }
  const int rows = in.Byte() % 6;
  for (int r = 0; r < rows; ++r) {
    for (TFieldType t : types) {
      const std::uint8_t k = in.Byte();
      if (k % 5 == 0) {
        b.AddNull();
      } else if (StorageOf(t) == TStorage::Number) {
        b.AddNumber(double(k) - 100.5);
      } else {
        std::string text;
        for (int i = k % 7; i > 0; --i) text += char(in.Byte() & 0x7f);
        b.AddText(text);
      }
    }
  }
  DataPacket packet = b.Finish();
  // Overwrite a few bytes where the input says.
  for (int edits = in.Byte() % 4; edits > 0 && !packet.empty(); --edits) {
    const std::size_t at = (std::size_t(in.Byte()) << 8 | in.Byte()) % packet.size();
    packet[at] = in.Byte();
  }
  if (in.Byte() & 1) packet.resize(packet.size() - std::min<std::size_t>(packet.size(), in.Byte() % 16));
  return packet;
}

void ReadAll(const TColumnStore& store) {
  volatile std::size_t sink = 0;
  for (std::size_t c = 0; c < store.ColumnCount(); ++c)
    for (std::size_t r = 0; r < store.RowCount(); ++r) sink = sink + store.Column(c).Value(r).AsText().size();
}

bool SameBlocks(const TColumnStore& a, const TColumnStore& b) {
  if (a.ColumnCount() != b.ColumnCount() || a.RowCount() != b.RowCount()) return false;
  for (std::size_t c = 0; c < a.ColumnCount(); ++c) {
    const TColumnData& x = a.Column(c);
    const TColumnData& y = b.Column(c);
    if (x.NullBlock() != y.NullBlock() || x.NumberBlock() != y.NumberBlock() || x.OffsetBlock() != y.OffsetBlock() ||
        x.ByteBlock() != y.ByteBlock())
      return false;
  }
  return true;
}

bool SameValue(const TColumnData& x, std::size_t r, const TColumnData& y, std::size_t s) {
  if (x.IsNull(r) || y.IsNull(s)) return x.IsNull(r) == y.IsNull(s);
  // By their bits: a NaN is never equal to itself, and the codec keeps every number's bits anyway.
  if (x.Storage() == TStorage::Number) {
    const double a = x.Number(r), b = y.Number(s);
    return std::memcmp(&a, &b, sizeof a) == 0;
  }
  return x.Bytes(r) == y.Bytes(s);
}

void CheckParts(const DataPacket& packet, const TPacketContent& whole, const TPacketLimits& limits) {
  if (2 * whole.Rows.RowCount() > limits.MaxRows) return;
  auto shared = std::make_shared<const DataPacket>(packet);
  TPacketContent both;
  try {
    both = DecodePacketParts({shared, shared}, limits);
  } catch (const EPacketError&) {
    // Parts never carry pending changes; a packet that has some is refused, and only that one.
    if (whole.HasChanges()) return;
    std::abort();
  }
  if (whole.HasChanges()) std::abort();
  const std::size_t rows = whole.Rows.RowCount();
  if (both.Rows.RowCount() != 2 * rows || both.Rows.ColumnCount() != whole.Rows.ColumnCount()) std::abort();
  for (std::size_t c = 0; c < whole.Rows.ColumnCount(); ++c)
    for (std::size_t r = 0; r < 2 * rows; ++r)
      if (!SameValue(both.Rows.Column(c), r, whole.Rows.Column(c), r % rows)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  Input in{data + 1, size - 1};
  const DataPacket packet = (data[0] & 1) ? NearlyValid(in) : DataPacket(in.p, in.p + in.n);
  TPacketLimits limits;
  limits.MaxRows = 100'000;
  TPacketContent content;
  try {
    content = DecodePacket(packet, limits);
  } catch (const EPacketError&) {
    // Read in place as a record set's only part, the same bytes are refused the same way.
    try {
      DecodePacketParts({std::make_shared<const DataPacket>(packet)}, limits);
    } catch (const EPacketError&) {
      return 0;
    }
    std::abort();
  }
  CheckParts(packet, content, limits);
  ReadAll(content.Rows);
  ReadAll(content.Originals);
  const DataPacket again = EncodePacket(content);
  const TPacketContent back = DecodePacket(again, limits);
  if (EncodePacket(back) != again) std::abort();

  TClientDataSet ds;
  for (const TColumnDef& d : content.Rows.Defs()) ds.AddField(d.Name, d.Type, d.Size);
  try {
    ds.SetData(again);
  } catch (const EDatabaseError&) {
    return 0;
  }
  for (ds.First(); !ds.Eof(); ds.Next())
    for (int f = 0; f < ds.FieldCount(); ++f) (void)ds.Fields(f)->DisplayText();
  // The dataset may normalise field definitions (sizes of numbers), never values.
  if (!SameBlocks(DecodePacket(ds.Data(), limits).Rows, content.Rows)) std::abort();
  return 0;
}
