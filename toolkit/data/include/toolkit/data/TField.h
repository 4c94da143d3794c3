#pragma once
// Fields: one column of a dataset, seen at the dataset's current record. A field belongs to its dataset,
// which creates it (TDataSet::AddField) and destroys it.
//
// Texts: AsString is the value; DisplayText is what grids and labels show (the OnGetText handler's text
// when there is one, else the value through the DisplayFormat or EditMask); Text is what an edit shows
// (OnGetText with DisplayText false, else the value, through the EditMask for texts).
// Writing a text longer than Size characters cuts it to Size characters (whole UTF-8 characters).

#include <functional>
#include <string>
#include <string_view>

#include "toolkit/data/DateTime.h"
#include "toolkit/data/FieldTypes.h"
#include "toolkit/data/Variant.h"

namespace vcl {

class TDataSet;
class TField;

enum class TAlignment { taLeftJustify, taRightJustify, taCenter };

// Text receives the text to show; DisplayText is true for display, false for editing.
using TFieldGetTextEvent = std::function<void(TField* Sender, std::string& Text, bool DisplayText)>;
using TFieldNotifyEvent = std::function<void(TField* Sender)>;

class TField {
 public:
  TField(const TField&) = delete;
  TField& operator=(const TField&) = delete;

  TDataSet* DataSet() const { return dataSet_; }
  const std::string& FieldName() const { return def_.Name; }
  TFieldType DataType() const { return def_.Type; }
  TFieldKind FieldKind() const { return kind_; }
  bool Calculated() const { return kind_ == TFieldKind::fkCalculated; }
  int Size() const { return def_.Size; }
  bool FixedWidth() const { return def_.FixedWidth(); }
  bool IsNumeric() const { return StorageOf(def_.Type) == TStorage::Number && def_.Type != TFieldType::ftBoolean; }
  int Index() const { return index_; }  // position among the dataset's fields
  const TColumnDef& Def() const { return def_; }

  // The label: DisplayLabel when set, else the field name.
  std::string DisplayLabel() const { return label_.empty() ? def_.Name : label_; }
  void SetDisplayLabel(std::string label) { label_ = std::move(label); }
  bool Visible() const { return visible_; }
  void SetVisible(bool visible) { visible_ = visible; }
  // In characters: the set width, else the size for texts (at least the label's length), 10 for numbers.
  int DisplayWidth() const;
  void SetDisplayWidth(int width) { displayWidth_ = width; }
  bool Required() const { return def_.Required; }
  void SetRequired(bool required) { def_.Required = required; }
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
  const std::string& DisplayFormat() const { return displayFormat_; }
  void SetDisplayFormat(std::string format) { displayFormat_ = std::move(format); }
  const std::string& EditMask() const { return editMask_; }
  void SetEditMask(std::string mask) { editMask_ = std::move(mask); }
  TProviderFlags ProviderFlags() const { return def_.ProviderFlags; }
  void SetProviderFlags(TProviderFlags flags) { def_.ProviderFlags = flags; }
  TAlignment Alignment() const { return IsNumeric() ? TAlignment::taRightJustify : TAlignment::taLeftJustify; }

  TFieldGetTextEvent OnGetText;
  TFieldNotifyEvent OnChange;  // after a value is written

  // Reading: a null reads as "" / 0 / 0 / false.
  bool IsNull() const;
  Variant Value() const;
  std::string AsString() const;  // numbers as FloatToStr, date-times as DateTimeToStr
  // The stored text of a text or blob field without a copy, for code that reads many rows (an
  // export); valid until the dataset moves or changes. Empty for null and for number fields.
  std::string_view AsStringView() const;
  double AsFloat() const;        // texts are read with StrToFloat ("" is 0)
  TDateTime AsDateTime() const;  // texts are read with StrToDate
  int AsInteger() const;
  bool AsBoolean() const;  // texts: "S", "T", "1", "True" (any case) are true
  std::string DisplayText() const;
  std::string Text() const;

  // Writing: only while the dataset is in edit or insert state, or for a calculated field while its
  // calculated fields are computed; otherwise EDatabaseError. A text that does not convert to a number
  // or date field's type throws EConvertError.
  void SetValue(const Variant& value);
  void SetAsString(std::string_view value);
  void SetAsFloat(double value);
  void SetAsDateTime(TDateTime value);
  void SetAsInteger(int value);
  void SetAsBoolean(bool value);
  // An edit's text (as the edit gives it, its mask already applied): texts are stored as they are,
  // numbers and dates parsed ("1.234,50", "25/12/2026"); an empty text is null.
  void SetText(std::string_view text);
  void Clear();

 private:
  friend class TDataSet;
  TField(TDataSet* dataSet, TColumnDef def, TFieldKind kind, int index);
  std::string DefaultText(bool display) const;

  TDataSet* dataSet_;
  TColumnDef def_;
  TFieldKind kind_;
  int index_;
  std::string label_;
  bool visible_ = true;
  int displayWidth_ = 0;
  bool readOnly_ = false;
  std::string displayFormat_;
  std::string editMask_;
};

}  // namespace vcl
