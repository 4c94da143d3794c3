#pragma once
// The inside of TDataSet, shared by the files that implement it.
//
// Rows are "records" with stable ids: ids below the base row count are the rows of the loaded content
// (held column-wise and never changed in place); ids above it are rows inserted since, held one by one.
// A loaded row that was edited keeps its new values in `current`; its values before the change are the
// loaded ones, or, for a row that arrived already modified in a packet, those in `original`.
// `order` lists the records in dataset order (implicitly every record by id while each new row went to
// the end); `view` the records shown: not deleted, passing the filter (implicitly `order` when nothing is
// hidden). Counts of changed, deleted and dropped records are kept as they change, so that no edit has to
// scan the rows to learn whether anything is hidden; a posted row updates the view in place.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "Filter.h"
#include "KeyIndex.h"
#include "toolkit/data/Packet.h"
#include "toolkit/data/TDataSet.h"

namespace vcl {

class TDataSource;

inline filter::Cell CellOfVariant(const Variant& v) {
  filter::Cell c;
  if (v.IsNumber()) {
    c.kind = filter::Cell::Number;
    c.number = v.AsNumber();
  } else if (v.IsText()) {
    c.kind = filter::Cell::Text;
    c.text = v.TextView();
  }
  return c;
}

inline Variant VariantOfCell(const filter::Cell& c) {
  if (c.kind == filter::Cell::Number) return Variant(c.number);
  if (c.kind == filter::Cell::Text) return Variant(c.text);
  return {};
}

using RecordId = std::uint32_t;
constexpr long long kNoRecord = -1;
constexpr long long kBuffer = -2;     // the record being edited or inserted
constexpr long long kEmptyPeek = -3;  // a peek at a row that does not exist

struct TDataSet::Impl {
  explicit Impl(TDataSet* owner) : self(owner) {}

  TDataSet* self;
  std::string name;
  std::vector<std::unique_ptr<TField>> fields;
  std::unordered_map<std::string, int> byName;  // upper-case name -> field index
  std::vector<int> column;                      // per field: its data column, or -1 for a calculated field
  std::vector<int> slot;                        // per field: its calculated slot, or -1 for a data field
  int dataCount = 0, calcCount = 0;

  bool active = false;
  TDataSetState state = TDataSetState::dsInactive;

  // Content.
  bool hasContent = false;
  TColumnStore base;
  std::vector<std::vector<Variant>> extra;                        // inserted records' values
  std::unordered_map<RecordId, std::vector<Variant>> current;     // edited loaded records
  std::unordered_map<RecordId, std::vector<Variant>> original;    // loaded already modified
  std::vector<TRowState> states;                                  // empty: all unchanged
  std::vector<std::uint8_t> gone;                                 // dropped for good (by record id)
  std::size_t changedCount = 0, deletedCount = 0, goneCount = 0;  // of `states` and `gone`
  bool orderIdentity = true;
  std::vector<RecordId> order;
  bool viewIsOrder = true;
  std::vector<RecordId> view;
  std::size_t viewStart = 0;  // rows deleted from the front of `view` leave their slots before this

  // Cursor.
  long long cursor = -1;  // index in view
  bool bof = true, eof = true;
  long long peek = kNoRecord;

  // Editing.
  std::vector<Variant> buffer;
  long long editRecord = kNoRecord;  // the record being edited (dsEdit)
  std::size_t insertAt = 0;          // position in order for dsInsert
  bool appending = false;            // dsInsert at the end, rather than before the current row
  bool modified = false;

  // Calculated fields of one record at a time.
  std::vector<Variant> calc;
  long long calcRecord = kNoRecord;
  bool calcValid = false;
  long long calcTarget = kNoRecord;  // the record whose calculated fields are being computed

  // Filter.
  std::string filterText;
  bool filtered = false;
  bool filterParsed = true;
  filter::Expression expression;
  std::unique_ptr<TKeyIndex> index;

  // Observers.
  std::vector<TDataSource*> sources;
  int disableCount = 0;
  bool pendingData = false;
  // What the sources last heard, to tell them of a state only when it differs at EnableControls.
  TDataSetState stateWhenDisabled = TDataSetState::dsInactive;
  unsigned openings = 0, openingsWhenDisabled = 0;  // Open and Close: the fields may differ after

  // --- records -------------------------------------------------------------------------------------
  std::size_t BaseCount() const { return base.RowCount(); }
  std::size_t RecordTotal() const { return BaseCount() + extra.size(); }
  std::size_t OrderSize() const { return orderIdentity ? RecordTotal() : order.size(); }
  RecordId OrderAt(std::size_t i) const { return orderIdentity ? RecordId(i) : order[i]; }
  std::size_t ViewSize() const { return viewIsOrder ? OrderSize() : view.size() - viewStart; }
  RecordId ViewAt(std::size_t i) const { return viewIsOrder ? OrderAt(i) : view[viewStart + i]; }
  TRowState StateOf(RecordId r) const { return r < states.size() ? states[r] : TRowState::Unchanged; }
  void SetState(RecordId r, TRowState s);
  void AdoptStates(std::vector<TRowState> s);  // replaces every record's state
  void SetGone(RecordId r);
  bool Gone(RecordId r) const { return r < gone.size() && gone[r]; }
  bool Hidden(RecordId r) const;
  filter::Cell CellOf(RecordId r, int col) const;
  filter::Cell CellAt(long long r, int col) const;  // also kBuffer
  Variant ValueOf(RecordId r, int col) const;
  std::vector<Variant> RowOf(RecordId r) const;
  std::vector<Variant> OriginalOf(RecordId r) const;
  void MaterializeOrder();

  // --- the record fields read -----------------------------------------------------------------------
  long long ActiveRecord() const;  // kNoRecord when there is none
  filter::Cell FieldCell(int field) const;
  void EnsureCalc(long long record);

  // --- view and cursor --------------------------------------------------------------------------------
  long long CurrentRecord() const {
    return cursor >= 0 && std::size_t(cursor) < ViewSize() ? ViewAt(std::size_t(cursor)) : kNoRecord;
  }
  void RebuildView();
  // The view kept in step with the current record just posted or deleted (r), the cursor on the row
  // the change leaves current. Nothing else moves while a row is edited, so these never rebuild the
  // view but for the first row it hides.
  void ViewAfterEdit(RecordId r);
  void ViewAfterInsert(RecordId r);
  void ViewAfterDelete();
  void EraseFromView(std::size_t i);
  bool Matches(RecordId r) const;
  long long PositionInView(RecordId r) const;

  // --- events ---------------------------------------------------------------------------------------
  void Fire(const TDataSetNotifyEvent& e) {
    if (e) e(self);
  }
  void NotifyState();
  void NotifyData(TField* field);
  // After the current record may have changed: calculated fields, sources, AfterScroll when it did.
  void Scrolled(long long before);
  void MoveTo(long long index, bool bofFlag, bool eofFlag);
  void Refilter();
  void StartInsert(bool append);
  void Write(int field, Variant value);
  void ParseFilter();
  long long OrderPosition(RecordId r) const;
  bool Editing() const { return state == TDataSetState::dsEdit || state == TDataSetState::dsInsert; }
  std::string Prefix() const { return name.empty() ? std::string() : name + ": "; }
  void ClearContent();
  void CheckActive() const;
  void CheckBrowseMode();
};

}  // namespace vcl
