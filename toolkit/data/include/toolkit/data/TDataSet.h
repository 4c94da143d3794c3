#pragma once
// The in-memory dataset: fields defined in code, rows held column-wise (see ColumnStore.h) with the rows
// edited since the load held beside them, a current record, a filter, edit/insert/post, the pending-change
// log, events, and the data sources that controls observe.
//
// Rows are numbered from 0 in the dataset's current order, the filter applied ("view rows"); RecNo is that
// number plus 1.
//
// Events. AfterScroll runs after every change of the current row (moves, Locate, a filter that changes it,
// Delete, Insert and Append) and after an open with rows; moving onto the row already current runs
// nothing. BeforeScroll runs before moves, Locate, Delete, Insert and Append. The
// calculated fields of a row are computed (OnCalcFields, state dsCalcFields) whenever that row is read or
// changed. DisableControls/EnableControls nest; while disabled the attached data sources hear nothing, but
// the dataset's own events still run; the last EnableControls tells the sources once: of the data when
// anything happened, and of the state first when it is not the one they knew (or the dataset was opened
// or closed meanwhile).
//
// A dataset is a plain object owned by whoever creates it (a form keeps it as a member or in a
// std::unique_ptr); controls and data sources refer to it and are told when it goes away.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/data/ColumnStore.h"
#include "toolkit/data/Errors.h"
#include "toolkit/data/TField.h"
#include "toolkit/data/Variant.h"

namespace vcl {

class TDataSet;
class TDataSource;
struct TPacketContent;

enum class TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert, dsCalcFields };

enum TLocateOption : unsigned {
  loCaseInsensitive = 1u << 0,
  loPartialKey = 1u << 1,  // a text value matches the field's leading characters
};
using TLocateOptions = unsigned;

using TDataSetNotifyEvent = std::function<void(TDataSet* DataSet)>;

class TDataSet {
 public:
  TDataSet();
  virtual ~TDataSet();
  TDataSet(const TDataSet&) = delete;
  TDataSet& operator=(const TDataSet&) = delete;

  const std::string& Name() const;
  void SetName(std::string name);

  // Structure: only while the dataset is inactive. Field names are unique without regard to case.
  TField* AddField(std::string name, TFieldType type, int size = 0, TFieldKind kind = TFieldKind::fkData);
  int FieldCount() const;
  TField* Fields(int index) const;
  TField* FindField(std::string_view name) const;    // nullptr when there is none
  TField* FieldByName(std::string_view name) const;  // EDatabaseError when there is none
  // The definitions of the data fields (calculated ones excluded), in field order.
  std::vector<TColumnDef> DataFieldDefs() const;

  void Open();
  void Close();
  bool Active() const;
  void SetActive(bool active);
  TDataSetState State() const;

  bool IsEmpty() const;
  int RecordCount() const;  // rows in view
  int RecNo() const;        // 1-based; 0 when closed or empty
  void SetRecNo(int recNo);
  void First();
  void Next();
  void Prior();
  void Last();
  void MoveBy(int distance);
  bool Eof() const;
  bool Bof() const;

  // keyFields "A;B;C" with one value per field. Moves to the first matching row in view and returns
  // true; otherwise stays and returns false. Texts compare exactly, or without regard to case with
  // loCaseInsensitive; with loPartialKey a text value matches a field that starts with it.
  bool Locate(std::string_view keyFields, const std::vector<Variant>& keyValues, TLocateOptions options = 0);
  bool Locate(std::string_view keyFields, const Variant& keyValue, TLocateOptions options = 0);

  // The filter expression: field names, 'texts' ('' is a quote inside), numbers, = <> < > <= >=, AND,
  // OR, NOT, parentheses, IS NULL, IS NOT NULL. A malformed expression throws EFilterError when it is set
  // (or, on a dataset without fields yet, when filtering starts) and leaves the previous filter in force.
  // Equalities between text fields and constants joined by AND are answered from an index of the loaded
  // rows, built once per load on the first such filter.
  const std::string& Filter() const;
  void SetFilter(std::string expression);
  bool Filtered() const;
  void SetFiltered(bool filtered);

  void Edit();
  void Insert();  // a new row before the current one
  void Append();  // a new row at the end
  void Post();
  void Cancel();
  void Delete();
  bool Modified() const;  // the record being edited has changed fields
  // Rows changed, inserted or deleted since the load (a row counts once, however often it changed).
  int ChangeCount() const;
  // Forgets the pending changes, keeping the current values.
  void MergeChangeLog();
  // Undoes every pending change.
  void CancelUpdates();

  void DisableControls();
  void EnableControls();
  bool ControlsDisabled() const;

  // While one exists, the dataset presents the given view row as its current record: fields read that
  // row (its calculated fields computed), and no scroll event runs. Grids draw cells with it.
  class TRowPeek {
   public:
    TRowPeek(const TDataSet& dataSet, int row);
    ~TRowPeek();
    TRowPeek(const TRowPeek&) = delete;
    TRowPeek& operator=(const TRowPeek&) = delete;

   private:
    const TDataSet& dataSet_;
    long long previous_;
  };

  // The rows as loaded, when they are exactly the rows in view: view row n is row n of the store, and a
  // data field's values are its column of the same name (TColumnStore::IndexOf). For code that reads
  // every row of a record set (an export) straight from its blocks. Null when the view differs from
  // the load (rows edited, inserted, deleted or filtered out since) or while a row is edited; such a
  // dataset is read through its fields (TRowPeek). Valid until the dataset next changes.
  const TColumnStore* RowsAsLoaded() const;

  // Throws the EPacketError that loading this content would throw (a data field it lacks, a column of
  // a kind that cannot convert, incomplete row states), and changes nothing: a caller checks every
  // content before it replaces any.
  void CheckContent(const TPacketContent& content) const;

  TDataSetNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
  TDataSetNotifyEvent BeforeScroll, AfterScroll;
  TDataSetNotifyEvent BeforeEdit, AfterEdit, BeforeInsert, AfterInsert, OnNewRecord;
  TDataSetNotifyEvent BeforePost, AfterPost, BeforeCancel, AfterCancel, BeforeDelete, AfterDelete;
  TDataSetNotifyEvent OnCalcFields;

 protected:
  // Runs inside Open, after BeforeOpen: a subclass loads its rows here (LoadContent). The default keeps
  // what was loaded before and throws EDatabaseError when nothing was.
  virtual void InternalOpen();
  // Replaces the rows (and their pending-change state): columns are matched to the data fields by name;
  // a data field the content lacks, or a column whose kind cannot convert, throws EPacketError; extra
  // columns are ignored. Only while inactive.
  void LoadContent(TPacketContent content);
  void LoadEmpty();
  bool HasContent() const;
  // For each data field in order, the index of the content's column that feeds it; throws as CheckContent.
  std::vector<int> ContentColumns(const TPacketContent& content) const;
  // The rows, current values and change state, as a packet would carry them.
  TPacketContent SaveContent() const;
  std::size_t ContentMemoryUsed() const;

 private:
  friend class TField;
  friend class TDataSource;
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace vcl
