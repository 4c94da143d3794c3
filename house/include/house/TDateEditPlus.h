#pragma once
// Date fields: a masked edit of dd/mm/yyyy. A zero date (no date) shows as an empty field and an empty
// field is the zero date; its text is empty, which EmptyString calls empty.
//
// Their drop-down is a calendar (F4, Alt+Down or the field's button), shown by the calendar view the
// window system provides: the day picked is set as the field's date, as typing it would (the field's
// change rules run; its exit rules run when the operator leaves it). Without a view, or in a read-only
// field, there is no drop-down.
#include <array>
#include <string>

#include "toolkit/ui/TDBControls.h"
#include "toolkit/ui/TMaskEdit.h"

namespace house {

// The width at which a date field shows "00/00/0000" whole at the default font beside its calendar
// button; screens lay their date fields out at it.
inline constexpr int kDateEditWidth = 100;

// Shows a calendar under a date field and gives the day the operator picked (OLE automation days);
// `date` holds the field's date when called (0: none). False when the operator picked nothing.
class TCalendarView {
 public:
  virtual ~TCalendarView() = default;
  virtual bool PickDate(vcl::TCustomEdit& field, double& date) = 0;
};
void SetCalendarView(TCalendarView* view);
TCalendarView* CalendarView();

// What the date fields share: parsing, validity, weekday names and the colour of a valid date.
struct TDateEditOptions {
  // Shown as the field's hint for a valid date ("Sexta, 18/12/2026"), Sunday first.
  std::array<std::string, 7> DayNames{"Domingo", "Segunda", "Terça", "Quarta", "Quinta", "Sexta", "Sábado"};
  // Text colour while the field holds a valid date; other texts keep the field's own colour.
  vcl::TColor ValidColor = vcl::clBlue;
  // Keeps the time of day of the date set; off, dates carry no time.
  bool SaveTime = false;
};

class TDateEditPlus : public vcl::TMaskEdit {
 public:
  explicit TDateEditPlus(vcl::TComponent* AOwner);

  TDateEditOptions Options;

  // The date in the field (OLE automation days); 0 for an empty field or a text that is not a date.
  double GetDate() const;
  void SetDate(double date);
  // Empties the field.
  void Clear() { SetDate(0); }
  // True for an empty field or a valid date.
  bool IsValidDate() const;
  // A text that is not a date: the error "<text> não é uma data válida." with the focus in the field,
  // and the operation is abandoned. An empty field or a valid date passes.
  void CheckValidDate();

  bool HasDropDown() const override;
  void DropDown() override;

 protected:
  void Change() override;

 private:
  double time_ = 0;  // the time of day kept with SaveTime
};

// The data-aware date field: shows and writes a date-time field of its data source the same way.
class TDBDateEditPlus : public vcl::TDBEdit {
 public:
  explicit TDBDateEditPlus(vcl::TComponent* AOwner);

  TDateEditOptions Options;

  double GetDate() const;
  void SetDate(double date);
  bool IsValidDate() const;
  void CheckValidDate();

  bool HasDropDown() const override;
  void DropDown() override;

 protected:
  void Change() override;
};

}  // namespace house
