/*
 * Collects rows for a data packet and encodes them. Fields are declared first; the first call that
 * touches rows runs Start, which builds the stores from them and closes the field list. Values
 * then arrive singly through Add, as whole rows, or directly through Rows and CommitRows, and
 * Finish encodes the result.
 */
#include "toolkit/data/Packet.h"

namespace vcl {

TPacketBuilder::TPacketBuilder(std::vector<TColumnDef> fields) : fields_(std::move(fields)) {}

void TPacketBuilder::AddField(TColumnDef field) {
  if (started_) throw EDatabaseError("Campos do pacote declarados depois dos valores");
  fields_.push_back(std::move(field));
}

void TPacketBuilder::AddField(std::string name, TFieldType type, int size, bool required, TProviderFlags flags) {
  AddField(TColumnDef{std::move(name), type, size, required, flags});
}

// Runs once; later calls return at once and keep the rows gathered so far.
void TPacketBuilder::Start() {
  if (started_) return;
  content_.Rows = TColumnStore(fields_);
  content_.Originals = TColumnStore(fields_);
  started_ = true;
}

TPacketBuilder& TPacketBuilder::Add(const Variant& value) {
  Start();
  if (fields_.empty()) throw EDatabaseError("Pacote sem campos");
  content_.Rows.Column(column_).Append(value);
  // column_ is the next column to fill. With three fields, the third Add commits a row and returns
  // to column 0.
  if (++column_ == fields_.size()) {
    column_ = 0;
    content_.Rows.CommitRows(content_.Rows.RowCount() + 1);
  }
  return *this;
}

TPacketBuilder& TPacketBuilder::AddNull() { return Add(Variant()); }
TPacketBuilder& TPacketBuilder::AddText(std::string_view text) { return Add(Variant(text)); }
TPacketBuilder& TPacketBuilder::AddNumber(double number) { return Add(Variant(number)); }

void TPacketBuilder::AppendRow(const std::vector<Variant>& values) {
  Start();
  // A whole row may start only where Add has left no row half filled, or the columns would get out
  // of step.
  if (column_ != 0) throw EDatabaseError("Linha anterior do pacote incompleta");
  content_.Rows.AppendRow(values);
}

void TPacketBuilder::Reserve(std::size_t rows) {
  Start();
  content_.Rows.Reserve(rows);
}

TColumnStore& TPacketBuilder::Rows() {
  Start();
  return content_.Rows;
}

void TPacketBuilder::CommitRows(std::size_t rows) {
  Start();
  content_.Rows.CommitRows(rows);
}

DataPacket TPacketBuilder::Finish() const {
  DataPacket out;
  Finish(out);
  return out;
}

void TPacketBuilder::Finish(DataPacket& out) const {
  if (column_ != 0) throw EDatabaseError("Última linha do pacote incompleta");
  // Finish is const and cannot call Start, so an untouched builder encodes empty stores that still
  // carry the fields.
  if (!started_) {
    EncodePacket(TPacketContent{TColumnStore(fields_), {}, TColumnStore(fields_), {}}, out);
  } else {
    EncodePacket(content_, out);
  }
}

}  // namespace vcl
