#pragma once
// Data-aware controls bound to a field of a data source: TDBEdit (an edit of the field's text),
// TDBText (a label of its display text), TDBMemo (a memo of its text) and TDBRichEdit (a read-only
// viewer of rich text held in the field). Each follows the current record and the field's changes.
// TDBEdit and TDBMemo write the text typed into them to the field, putting the dataset into edit state
// first, unless the control or the field is read-only. As with grids, a form may destroy its data
// sources before its controls.

#include <memory>
#include <string>

#include "toolkit/ui/TControl.h"
#include "toolkit/ui/TMaskEdit.h"
#include "toolkit/ui/TMemo.h"

namespace vcl {

class TDataSource;
class TField;
namespace detail {
class TSourceLink;
}

// The binding of one control to one field; shared by the data-aware controls.
class TFieldDataLink {
 public:
  explicit TFieldDataLink(std::function<void()> onDataChange);
  ~TFieldDataLink();
  TFieldDataLink(const TFieldDataLink&) = delete;
  TFieldDataLink& operator=(const TFieldDataLink&) = delete;

  TDataSource* DataSource() const { return source_; }
  void SetDataSource(TDataSource* source);
  const std::string& FieldName() const { return fieldName_; }
  void SetFieldName(const std::string& name);
  // The field, or nullptr while the dataset is closed or has no such field.
  TField* Field() const;
  // The field's display text or its edit text; empty without a field.
  std::string DisplayText() const;
  std::string EditText() const;
  // Puts the dataset into edit state if needed and writes the text; false when it cannot be edited.
  bool WriteText(const std::string& text);
  bool CanModify() const;

 private:
  TDataSource* source_ = nullptr;
  std::string fieldName_;
  std::function<void()> onDataChange_;
  detail::TSourceLink* link_;
};

// An edit whose text is a field's: the field's changes show in it, the operator's typing goes to the
// field. `Base` is the edit it extends (the single-line masked edit or the memo).
template <class Base>
class TDBTextEdit : public Base {
 public:
  TDataSource* DataSource() const { return link_.DataSource(); }
  void SetDataSource(TDataSource* source) { link_.SetDataSource(source); }
  const std::string& DataField() const { return link_.FieldName(); }
  void SetDataField(const std::string& name) { link_.SetFieldName(name); }
  TField* Field() const { return link_.Field(); }

 protected:
  // showDisplayText: outside an edit, show the field's display text rather than its edit text.
  TDBTextEdit(TComponent* AOwner, bool showDisplayText);
  void Change() override;

 private:
  void Refresh();
  TFieldDataLink link_;
  const bool showDisplayText_;
  bool refreshing_ = false;
  bool writing_ = false;
};

extern template class TDBTextEdit<TMaskEdit>;
extern template class TDBTextEdit<TMemo>;

class TDBEdit : public TDBTextEdit<TMaskEdit> {
 public:
  explicit TDBEdit(TComponent* AOwner) : TDBTextEdit(AOwner, true) {}
};

class TDBText : public TControl {
 public:
  explicit TDBText(TComponent* AOwner);
  TDataSource* DataSource() const { return link_.DataSource(); }
  void SetDataSource(TDataSource* source) { link_.SetDataSource(source); }
  const std::string& DataField() const { return link_.FieldName(); }
  void SetDataField(const std::string& name) { link_.SetFieldName(name); }
  TField* Field() const { return link_.Field(); }
  TAlignment Alignment = TAlignment::taLeftJustify;
  bool Transparent = true;

 private:
  TFieldDataLink link_;
};

class TDBMemo : public TDBTextEdit<TMemo> {
 public:
  explicit TDBMemo(TComponent* AOwner) : TDBTextEdit(AOwner, false) {}
};

// Shows the field's content as rich text (RTF); Text() is the RTF source. The operator cannot edit it.
class TDBRichEdit : public TWinControl {
 public:
  explicit TDBRichEdit(TComponent* AOwner);
  bool FocusOnClick() const override { return true; }
  TDataSource* DataSource() const { return link_.DataSource(); }
  void SetDataSource(TDataSource* source) { link_.SetDataSource(source); }
  const std::string& DataField() const { return link_.FieldName(); }
  void SetDataField(const std::string& name) { link_.SetFieldName(name); }
  TField* Field() const { return link_.Field(); }
  TScrollStyle ScrollBars = TScrollStyle::ssBoth;
  TBorderStyle BorderStyle = TBorderStyle::bsSingle;

 private:
  TFieldDataLink link_;
};

}  // namespace vcl
