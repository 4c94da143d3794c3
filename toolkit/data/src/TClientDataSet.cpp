/*
 * Fills a dataset from packets, column stores or nothing at all, and writes it back as a packet.
 * Incoming data becomes a TPacketContent handed to LoadContent.
 */
#include "toolkit/data/TClientDataSet.h"

namespace vcl {

void TClientDataSet::CreateDataSet() {
  // Close discards the content, so the empty one is loaded after it and before Open, which refuses
  // to run without any.
  Close();
  LoadEmpty();
  Open();
}

void TClientDataSet::EmptyDataSet() {
  if (!Active()) return;
  Close();
  LoadEmpty();
  Open();
}

DataPacket TClientDataSet::Data() const {
  if (!Active()) return {};
  return EncodePacket(SaveContent());
}

void TClientDataSet::SetData(const DataPacket& packet) { SetData(packet.data(), packet.size()); }

void TClientDataSet::SetData(DataPacket&& packet) {
  // Decode before closing, so that bytes that are not a packet leave the dataset as it was.
  TPacketContent content = DecodePacket(std::make_shared<const DataPacket>(std::move(packet)));
  LoadContent(std::move(content));
}

void TClientDataSet::SetData(const std::uint8_t* bytes, std::size_t size) {
  TPacketContent content = DecodePacket(std::span<const std::uint8_t>(bytes, size));
  LoadContent(std::move(content));
}

void TClientDataSet::LoadRows(TColumnStore rows) {
  TPacketContent content;
  content.Rows = std::move(rows);
  LoadContent(std::move(content));
}

void TClientDataSet::AppendRecord(const std::vector<Variant>& values) {
  std::size_t next = 0;
  Append();
  try {
    for (int i = 0; i < FieldCount(); ++i) {
      TField* f = Fields(i);
      // Calculated fields use up no value: with fields A, calculated B and C, the values 1 and 2
      // go to A and C.
      if (f->Calculated()) continue;
      if (next >= values.size()) break;
      f->SetValue(values[next++]);
    }
    Post();
  } catch (...) {
    // Drops the half-filled row so that a failed append does not leave the dataset inserting.
    Cancel();
    throw;
  }
}

}  // namespace vcl
