/*
 * Gives the date edits of the screens a calendar. While the object lives it is registered as the
 * house's calendar view and filters the whole application's events. The filter puts a calendar
 * button into a date field's line edit when that is shown, and the button asks the toolkit to drop
 * the field down. PickDate opens the month popup under the field and hands back the chosen day.
 */
#include "host/DateCalendar.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QWidgetAction>

#include "qtview/QtWindowSystem.h"
#include "toolkit/data/DateTime.h"
#include "toolkit/ui/Input.h"

namespace orehost {
namespace {

// Dynamic property set on a line edit that already has its button, since the same widget can be
// shown many times.
constexpr const char* kDecorated = "oreCalendar";

QIcon calendarIcon() {
  QPixmap p(16, 16);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setPen(QColor(60, 60, 60));
  g.setBrush(Qt::white);
  g.drawRect(1, 2, 13, 12);
  g.fillRect(2, 3, 12, 3, QColor(190, 30, 30));
  g.setPen(QColor(90, 90, 90));
  // Three rows at y 8, 10 and 12, each with dots at x 3, 6, 9 and 12.
  for (int y = 8; y <= 12; y += 2)
    for (int x = 3; x <= 12; x += 3) g.drawPoint(x, y);
  return QIcon(p);
}

// A date of 0 stands for an empty field and gives a null QDate, which PickDate tests with
// isValid().
QDate dayOf(double date) {
  if (date == 0) return {};
  vcl::TDateTimeParts p = vcl::DecodeDateTime(date);
  return QDate(p.Year, p.Month, p.Day);
}

}  // namespace

TDateCalendar::TDateCalendar(qtview::TQtWindowSystem& system, QObject* parent) : QObject(parent), system_(system) {
  qApp->installEventFilter(this);
  house::SetCalendarView(this);
}

// Unregisters only if this object is still the registered view, so a view set later stays in
// place.
TDateCalendar::~TDateCalendar() {
  if (house::CalendarView() == this) house::SetCalendarView(nullptr);
}

bool TDateCalendar::IsDateField(const vcl::TControl& control) {
  return dynamic_cast<const house::TDateEditPlus*>(&control) || dynamic_cast<const house::TDBDateEditPlus*>(&control);
}

// Blocks in the menu's own event loop until a day is picked or the popup closes. Returns true with
// the picked day in `date`; otherwise returns false and leaves `date` as it was.
bool TDateCalendar::PickDate(vcl::TCustomEdit& field, double& date) {
  QWidget* under = system_.WidgetOf(field);
  if (!under) return false;
  QMenu menu(under);
  auto* calendar = new QCalendarWidget(&menu);
  calendar->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
  calendar->setGridVisible(true);
  // With an empty field nothing is selected here, and the calendar stays on its default, today.
  if (QDate day = dayOf(date); day.isValid()) calendar->setSelectedDate(day);
  auto* holder = new QWidgetAction(&menu);
  holder->setDefaultWidget(calendar);
  menu.addAction(holder);
  QDate picked;
  // Closing the menu ends exec() below; `picked` stays invalid when the popup is dismissed without
  // a choice.
  auto pick = [&](const QDate& day) {
    picked = day;
    menu.close();
  };
  connect(calendar, &QCalendarWidget::clicked, &menu, pick);
  connect(calendar, &QCalendarWidget::activated, &menu, pick);
  connect(&menu, &QMenu::aboutToShow, calendar, [calendar] { calendar->setFocus(Qt::PopupFocusReason); });
  menu.exec(under->mapToGlobal(QPoint(0, under->height())));
  if (!picked.isValid()) return false;
  date = vcl::EncodeDate(picked.year(), picked.month(), picked.day());
  return true;
}

// Returns false on every path, so the widget still handles its own Show event.
bool TDateCalendar::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::Show) return false;
  auto* line = qobject_cast<QLineEdit*>(watched);
  if (!line || line->property(kDecorated).toBool()) return false;
  // A line edit with no control yet is left unmarked, so its next Show tries again.
  vcl::TControl* control = system_.ControlOf(line);
  if (!control || !IsDateField(*control)) return false;
  line->setProperty(kDecorated, true);
  QAction* open = line->addAction(calendarIcon(), QLineEdit::TrailingPosition);
  open->setToolTip("Calendário (F4)");
  QPointer<QLineEdit> guard(line);
  connect(open, &QAction::triggered, line, [this, guard] {
    if (!guard) return;
    // The control may have been rebuilt meanwhile.
    if (auto* edit = dynamic_cast<vcl::TCustomEdit*>(system_.ControlOf(guard))) vcl::input::DropDown(*edit);
  });
  return false;
}

}  // namespace orehost
