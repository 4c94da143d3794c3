#pragma once
// The client dataset: a TDataSet filled from data packets or by code.
//
//     TClientDataSet cds;
//     cds.AddField("NRORCAEVENTO", TFieldType::ftString, 10);
//     cds.AddField("VRITEMORCEVE", TFieldType::ftFloat);
//     cds.SetData(packet);          // replaces the rows and opens; a filter in force stays in force
//     DataPacket back = cds.Data(); // the rows with their pending changes

#include "toolkit/data/Packet.h"
#include "toolkit/data/TDataSet.h"

namespace vcl {

class TClientDataSet : public TDataSet {
 public:
  TClientDataSet() = default;

  // Opens the dataset empty, with its field definitions.
  void CreateDataSet();
  // Removes every row (the dataset stays open).
  void EmptyDataSet();

  // The whole content as a data packet: field definitions, rows, pending changes. Closed: empty.
  DataPacket Data() const;
  // Closes, replaces the content with the packet's and opens (BeforeOpen, AfterOpen, and AfterScroll when
  // there are rows). Bytes that are not a well-formed packet, and a packet that does not fit the fields,
  // throw EPacketError and leave the dataset as it was.
  void SetData(const DataPacket& packet);
  // Takes the bytes over: the rows are read in place, without a copy.
  void SetData(DataPacket&& packet);
  void SetData(const std::uint8_t* bytes, std::size_t size);
  // The same from rows built by code (a query result), without a packet in between.
  void LoadRows(TColumnStore rows);
  void LoadContent(TPacketContent content) {
    CheckContent(content);
    Close();
    TDataSet::LoadContent(std::move(content));
    Open();
  }

  // Appends and posts one row, one value per field in field order (calculated fields skipped).
  void AppendRecord(const std::vector<Variant>& values);

  using TDataSet::ContentMemoryUsed;
};

}  // namespace vcl
