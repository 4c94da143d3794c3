#pragma once
// The calendar drop-down of the house's date fields in the Qt view: every date field (TDateEditPlus,
// TDBDateEditPlus) shown gets a calendar button at its right end. The button, F4 and Alt+Down open the
// calendar under the field (through the model, which gives the field the focus first); a day clicked,
// or chosen with the arrows and Enter, is set as the field's date as typing it would; Escape closes
// the calendar without a change.
#include <QDate>
#include <QObject>

#include "house/TDateEditPlus.h"

namespace vcl {
class TControl;
}
namespace qtview {
class TQtWindowSystem;
}

namespace orehost {

class TDateCalendar : public QObject, public house::TCalendarView {
 public:
  // Watches every widget the application shows and serves the date fields' drop-down while it lives;
  // install once, after the QApplication exists.
  explicit TDateCalendar(qtview::TQtWindowSystem& system, QObject* parent = nullptr);
  ~TDateCalendar() override;

  // Whether the control is one of the house's date fields.
  static bool IsDateField(const vcl::TControl& control);

  bool PickDate(vcl::TCustomEdit& field, double& date) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  qtview::TQtWindowSystem& system_;
};

}  // namespace orehost
