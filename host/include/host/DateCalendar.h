#pragma once
// The calendar drop-down of the house's date fields in the Qt view: every date field (TDateEditPlus,
// TDBDateEditPlus) shown gets a calendar button at its right end; choosing a day there sets the field's
// date as typing it would (the field's change handling runs), unless the field is disabled or read-only.
#include <QDate>
#include <QObject>

namespace vcl {
class TControl;
}
namespace qtview {
class TQtWindowSystem;
}

namespace orehost {

class TDateCalendar : public QObject {
 public:
  // Watches every widget the application shows; install once, after the QApplication exists.
  explicit TDateCalendar(qtview::TQtWindowSystem& system, QObject* parent = nullptr);

  // Whether the control is one of the house's date fields.
  static bool IsDateField(const vcl::TControl& control);
  // Sets the day on the date field; false when the field takes no input now.
  static bool Apply(vcl::TControl& control, const QDate& day);
  // The field's date as a day (invalid for an empty field).
  static QDate DayOf(const vcl::TControl& control);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  qtview::TQtWindowSystem& system_;
};

}  // namespace orehost
