/*
 * Edits a date as masked dd/mm/yyyy text, once as a free field and once bound to a data field. The
 * text holds the day, and GetDate parses it anew; with SaveTime the time of day comes from time_
 * in the free field and from the data field in the bound one. Each change recolours the text and
 * puts the weekday in the hint while the date is valid. Both controls share one calendar view,
 * which must be set before they offer a drop-down.
 */
#include "house/TDateEditPlus.h"

#include <cmath>

#include "DateText.h"
#include "house/MensErro.h"
#include "toolkit/data/DateTime.h"
#include "toolkit/data/TField.h"
#include "toolkit/ui/TForm.h"

namespace house {
namespace {

// The middle part of the mask decides what Text holds: 0 gives "05032024", 1 gives "05/03/2024".
// The literals flag passed to dateText has to agree with it.
constexpr const char* kDateMask = "!00/00/0000;0;_";
constexpr const char* kDBDateMask = "!00/00/0000;1;_";

// The date's digits as the mask stores them (no literals) or its dd/mm/yyyy text (literals kept).
std::string dateText(double date, bool literals) {
  if (date == 0) return {};
  std::string t = vcl::DateToStr(date);
  if (literals) return t;
  std::string digits;
  for (char c : t)
    if (c != '/') digits += c;
  return digits;
}

void showValidity(vcl::TMaskEdit& edit, const TDateEditOptions& options, vcl::TColor ownColor) {
  double d = 0;
  bool valid = detail::ReadDateText(edit.Text(), d) == detail::DateTextKind::Valid;
  vcl::TFont f = edit.Font();
  f.Color = valid ? options.ValidColor : ownColor;
  if (!(f == edit.Font())) edit.SetFont(f);
  edit.SetHint(valid ? detail::WeekdayHint(options.DayNames, d) : std::string());
}

void check(vcl::TMaskEdit& edit) {
  double d = 0;
  if (detail::ReadDateText(edit.Text(), d) != detail::DateTextKind::Invalid) return;
  // Called from the field's own exit the focus is still here; from a confirm it is brought back.
  if (vcl::TCustomForm* form = edit.ParentForm(); form && form->ActiveControl() != &edit) form->FocusControl(&edit);
  MensErro("'" + edit.EditText() + "' não é uma data válida.", true);
}

// Nothing here deletes the view, so its owner must call SetCalendarView(nullptr) before destroying
// it. While it is null, takesPick turns the drop-down off.
TCalendarView* calendarView = nullptr;

bool takesPick(const vcl::TCustomEdit& edit) { return calendarView && !edit.ReadOnly(); }

// The day picked goes in as the field's date; the time of day it held stays with it.
template <class Field>
void pickInto(Field& field) {
  if (!takesPick(field)) return;
  // With SaveTime on, a field holding 45000.75 and a pick of 45010 give 45010.75. An empty field
  // reads as 0 and so has no time to carry over.
  double date = field.GetDate();
  const double time = date == 0 ? 0 : vcl::TimeOf(date);
  if (calendarView->PickDate(field, date) && date != 0) field.SetDate(vcl::DateOf(date) + time);
}

}  // namespace

void SetCalendarView(TCalendarView* view) { calendarView = view; }
TCalendarView* CalendarView() { return calendarView; }

TDateEditPlus::TDateEditPlus(vcl::TComponent* AOwner) : vcl::TMaskEdit(AOwner) {
  SetEditMask(kDateMask);
  SetWidth(kDateEditWidth);
}

double TDateEditPlus::GetDate() const {
  double d = 0;
  if (detail::ReadDateText(Text(), d) != detail::DateTextKind::Valid) return 0;
  return Options.SaveTime ? d + time_ : d;
}

void TDateEditPlus::SetDate(double date) {
  // Set before the text, so a change handler that reads GetDate finds the new time. Typing another
  // day later leaves time_ as it is.
  time_ = Options.SaveTime && date != 0 ? vcl::TimeOf(date) : 0;
  SetText(dateText(date == 0 ? 0 : vcl::DateOf(date), false));
}

bool TDateEditPlus::IsValidDate() const {
  double d = 0;
  // Looser than GetDate, which wants Valid: a text that is neither Valid nor Invalid passes here
  // and still reads as 0.
  return detail::ReadDateText(Text(), d) != detail::DateTextKind::Invalid;
}

void TDateEditPlus::CheckValidDate() { check(*this); }

bool TDateEditPlus::HasDropDown() const { return takesPick(*this); }
void TDateEditPlus::DropDown() { pickInto(*this); }

void TDateEditPlus::Change() {
  showValidity(*this, Options, vcl::clWindowText);
  vcl::TMaskEdit::Change();
}

TDBDateEditPlus::TDBDateEditPlus(vcl::TComponent* AOwner) : vcl::TDBEdit(AOwner) {
  SetEditMask(kDBDateMask);
  SetWidth(kDateEditWidth);
}

double TDBDateEditPlus::GetDate() const {
  double d = 0;
  if (detail::ReadDateText(Text(), d) != detail::DateTextKind::Valid) return 0;
  if (Options.SaveTime)
    if (vcl::TField* f = Field(); f && !f->IsNull()) return d + vcl::TimeOf(f->AsDateTime());
  return d;
}

void TDBDateEditPlus::SetDate(double date) { SetText(dateText(date == 0 ? 0 : vcl::DateOf(date), true)); }

bool TDBDateEditPlus::IsValidDate() const {
  double d = 0;
  return detail::ReadDateText(Text(), d) != detail::DateTextKind::Invalid;
}

void TDBDateEditPlus::CheckValidDate() { check(*this); }

bool TDBDateEditPlus::HasDropDown() const { return takesPick(*this); }
void TDBDateEditPlus::DropDown() { pickInto(*this); }

void TDBDateEditPlus::Change() {
  showValidity(*this, Options, vcl::clWindowText);
  vcl::TDBEdit::Change();
}

}  // namespace house
