/*
 * Reads, formats and converts the value of one column, and holds the data set's write path. Reads
 * fetch the cell from the data set through FieldCell at each call, so the field keeps no value of
 * its own. The setters end in SetValue, which converts to the storage of the column's type and
 * hands the result to TDataSet::Impl::Write. That method checks the state, stores the value, and
 * then runs OnChange and the notification.
 */
#include "toolkit/data/TField.h"

#include <cmath>
#include <limits>

#include "DataSetImpl.h"
#include "toolkit/data/EditMask.h"
#include "toolkit/data/Format.h"

namespace vcl {
namespace {

// Letter case does not matter: "sim" counts as true, while "0", an empty text and unknown words
// count as false.
bool TextIsTrue(std::string_view text) {
  const std::string u = UpperCase(text);
  return u == "S" || u == "T" || u == "1" || u == "TRUE" || u == "SIM";
}

}  // namespace

TField::TField(TDataSet* dataSet, TColumnDef def, TFieldKind kind, int index)
    : dataSet_(dataSet), def_(std::move(def)), kind_(kind), index_(index) {}

// A positive width set on the field wins. Otherwise number storage takes 10, and the rest take the
// larger of size and label length: size 5 with a label of 12 characters gives 12, and a missing
// size counts as 10.
int TField::DisplayWidth() const {
  if (displayWidth_ > 0) return displayWidth_;
  if (StorageOf(def_.Type) == TStorage::Number) return 10;
  const int label = int(Utf8Length(DisplayLabel()));
  return std::max(def_.Size > 0 ? def_.Size : 10, label);
}

bool TField::IsNull() const { return dataSet_->d_->FieldCell(index_).kind == filter::Cell::Null; }

Variant TField::Value() const {
  const filter::Cell c = dataSet_->d_->FieldCell(index_);
  if (c.kind == filter::Cell::Number) return Variant(c.number);
  if (c.kind == filter::Cell::Text) return Variant(c.text);
  return {};
}

std::string TField::AsString() const {
  const filter::Cell c = dataSet_->d_->FieldCell(index_);
  if (c.kind == filter::Cell::Null) return {};
  if (c.kind == filter::Cell::Text) return std::string(c.text);
  switch (def_.Type) {
    case TFieldType::ftDateTime:
      return DateTimeToStr(c.number);
    case TFieldType::ftBoolean:
      return c.number != 0 ? "True" : "False";
    default:
      return FloatToStr(c.number);
  }
}

// Gives an empty view for a number as well as for null; AsString is the one that formats numbers.
std::string_view TField::AsStringView() const {
  const filter::Cell c = dataSet_->d_->FieldCell(index_);
  return c.kind == filter::Cell::Text ? c.text : std::string_view();
}

double TField::AsFloat() const {
  const filter::Cell c = dataSet_->d_->FieldCell(index_);
  if (c.kind == filter::Cell::Number) return c.number;
  if (c.kind == filter::Cell::Null || c.text.empty()) return 0.0;
  return StrToFloat(c.text);
}

TDateTime TField::AsDateTime() const {
  const filter::Cell c = dataSet_->d_->FieldCell(index_);
  if (c.kind == filter::Cell::Number) return c.number;
  if (c.kind == filter::Cell::Null) return NoDate;
  return StrToDate(c.text);
}

int TField::AsInteger() const {
  // Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3. The range test has to come
  // before the cast, because converting a double outside the range of int is undefined.
  const double v = std::round(AsFloat());
  if (!std::isfinite(v) || v < double(std::numeric_limits<int>::min()) || v > double(std::numeric_limits<int>::max()))
    throw EConvertError("O valor do campo " + def_.Name + " não cabe num inteiro");
  return int(v);
}

bool TField::AsBoolean() const {
  const filter::Cell c = dataSet_->d_->FieldCell(index_);
  if (c.kind == filter::Cell::Number) return c.number != 0;
  return c.kind == filter::Cell::Text && TextIsTrue(c.text);
}

// With display false the result is the plain text, so the edit mask, the display format and the
// blob placeholder are left out.
std::string TField::DefaultText(bool display) const {
  const filter::Cell c = dataSet_->d_->FieldCell(index_);
  if (c.kind == filter::Cell::Null) return {};
  if (c.kind == filter::Cell::Text) {
    if (def_.Type == TFieldType::ftBlob && display) return "(BLOB)";
    if (display && !editMask_.empty()) return FormatMaskText(editMask_, c.text);
    return std::string(c.text);
  }
  switch (def_.Type) {
    case TFieldType::ftDateTime:
      // A stored NoDate shows as blank, just as a null does.
      if (c.number == NoDate) return {};
      return display && !displayFormat_.empty() ? FormatDateTime(displayFormat_, c.number) : DateTimeToStr(c.number);
    case TFieldType::ftBoolean:
      return c.number != 0 ? "Verdadeiro" : "Falso";
    default:
      return display && !displayFormat_.empty() ? FormatFloat(displayFormat_, c.number) : FloatToStr(c.number);
  }
}

std::string TField::DisplayText() const {
  if (OnGetText) {
    std::string text;
    // The handler starts from an empty text, not from the default one, and whatever it leaves
    // there is the result.
    OnGetText(const_cast<TField*>(this), text, true);
    return text;
  }
  return DefaultText(true);
}

std::string TField::Text() const {
  if (OnGetText) {
    std::string text;
    OnGetText(const_cast<TField*>(this), text, false);
    return text;
  }
  return DefaultText(false);
}

void TField::SetValue(const Variant& value) {
  if (value.IsNull()) {
    dataSet_->d_->Write(index_, value);
  } else if (StorageOf(def_.Type) == TStorage::Number) {
    if (value.IsNumber()) {
      dataSet_->d_->Write(index_, value);
    } else if (value.TextView().empty()) {
      // Empty text means no value in a number column. Without this branch it would go on to the
      // converters, and a boolean would become false instead of null.
      dataSet_->d_->Write(index_, Variant());
    } else if (def_.Type == TFieldType::ftDateTime) {
      dataSet_->d_->Write(index_, Variant(StrToDate(value.TextView())));
    } else if (def_.Type == TFieldType::ftBoolean) {
      dataSet_->d_->Write(index_, Variant(TextIsTrue(value.TextView())));
    } else {
      dataSet_->d_->Write(index_, Variant(StrToFloat(value.TextView())));
    }
  } else {
    std::string text = value.AsText();
    // Longer text is cut without an error; a size of 0 means no limit.
    if ((def_.Type == TFieldType::ftString || def_.Type == TFieldType::ftFixedChar) && def_.Size > 0)
      text = Utf8Left(text, std::size_t(def_.Size));
    dataSet_->d_->Write(index_, Variant(std::move(text)));
  }
}

void TField::SetAsString(std::string_view value) { SetValue(Variant(value)); }
void TField::SetAsFloat(double value) { SetValue(Variant(value)); }
void TField::SetAsDateTime(TDateTime value) { SetValue(Variant(value)); }
void TField::SetAsInteger(int value) { SetValue(Variant(value)); }
void TField::SetAsBoolean(bool value) { SetValue(Variant(value)); }
void TField::Clear() { SetValue(Variant()); }

// Empty input becomes null for text columns too, whereas SetValue applies that rule to number
// storage only.
void TField::SetText(std::string_view text) {
  if (text.empty()) {
    Clear();
  } else {
    SetValue(Variant(text));
  }
}

void TDataSet::Impl::Write(int field, Variant value) {
  TField* f = fields[std::size_t(field)].get();
  const int s = slot[std::size_t(field)];
  // A slot of 0 or more marks a calculated field, whose value goes to calc instead of the record
  // buffer. The early return means that no modified flag, OnChange or notification follows.
  if (s >= 0) {
    if (state != TDataSetState::dsCalcFields)
      throw EDatabaseError(Prefix() + "o campo calculado " + f->FieldName() + " só recebe valor no cálculo dos campos");
    calc[std::size_t(s)] = std::move(value);
    return;
  }
  if (!Editing())
    throw EDatabaseError(Prefix() + "o conjunto de dados não está em edição ou inclusão (campo " + f->FieldName() +
                         ")");
  // Like the state check above, this comes before the buffer is touched, so a refused write
  // changes nothing.
  if (f->ReadOnly()) throw EDatabaseError(Prefix() + "o campo " + f->FieldName() + " não pode ser modificado");
  buffer[std::size_t(column[std::size_t(field)])] = std::move(value);
  modified = true;
  // Calculated values may depend on the new one, so they are marked stale and EnsureCalc runs
  // before OnChange and the listeners get to read them.
  calcValid = false;
  EnsureCalc(kBuffer);
  // Runs before the notification, so listeners also see what the handler changed. A handler that
  // sets another field goes through this whole path again, nested.
  if (f->OnChange) f->OnChange(f);
  NotifyData(f);
}

}  // namespace vcl
