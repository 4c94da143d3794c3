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

#include "house/TDateEditPlus.h"
#include "qtview/QtWindowSystem.h"
#include "toolkit/data/DateTime.h"

namespace orehost {
namespace {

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
  for (int y = 8; y <= 12; y += 2)
    for (int x = 3; x <= 12; x += 3) g.drawPoint(x, y);
  return QIcon(p);
}

double dateOf(const vcl::TControl& c) {
  if (auto* d = dynamic_cast<const house::TDateEditPlus*>(&c)) return d->GetDate();
  if (auto* d = dynamic_cast<const house::TDBDateEditPlus*>(&c)) return d->GetDate();
  return 0;
}

}  // namespace

TDateCalendar::TDateCalendar(qtview::TQtWindowSystem& system, QObject* parent) : QObject(parent), system_(system) {
  qApp->installEventFilter(this);
}

bool TDateCalendar::IsDateField(const vcl::TControl& control) {
  return dynamic_cast<const house::TDateEditPlus*>(&control) || dynamic_cast<const house::TDBDateEditPlus*>(&control);
}

QDate TDateCalendar::DayOf(const vcl::TControl& control) {
  double d = dateOf(control);
  if (d == 0) return {};
  vcl::TDateTimeParts p = vcl::DecodeDateTime(d);
  return QDate(p.Year, p.Month, p.Day);
}

bool TDateCalendar::Apply(vcl::TControl& control, const QDate& day) {
  auto* edit = dynamic_cast<vcl::TCustomEdit*>(&control);
  if (!edit || !day.isValid() || !edit->EffectivelyEnabled() || edit->ReadOnly()) return false;
  double date = vcl::EncodeDate(day.year(), day.month(), day.day());
  if (auto* d = dynamic_cast<house::TDateEditPlus*>(&control)) d->SetDate(date);
  else if (auto* d = dynamic_cast<house::TDBDateEditPlus*>(&control)) d->SetDate(date);
  return true;
}

bool TDateCalendar::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::Show) return false;
  auto* line = qobject_cast<QLineEdit*>(watched);
  if (!line || line->property(kDecorated).toBool()) return false;
  vcl::TControl* control = system_.ControlOf(line);
  if (!control || !IsDateField(*control)) return false;
  line->setProperty(kDecorated, true);
  QAction* open = line->addAction(calendarIcon(), QLineEdit::TrailingPosition);
  open->setToolTip("Calendário");
  QPointer<QLineEdit> guard(line);
  connect(open, &QAction::triggered, line, [this, guard] {
    if (!guard) return;
    vcl::TControl* c = system_.ControlOf(guard);  // the control may have been rebuilt meanwhile
    if (!c || !IsDateField(*c)) return;
    auto* menu = new QMenu(guard);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    auto* calendar = new QCalendarWidget(menu);
    calendar->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    calendar->setGridVisible(true);
    if (QDate day = DayOf(*c); day.isValid()) calendar->setSelectedDate(day);
    auto* holder = new QWidgetAction(menu);
    holder->setDefaultWidget(calendar);
    menu->addAction(holder);
    connect(calendar, &QCalendarWidget::clicked, menu, [this, guard, menu](const QDate& day) {
      if (guard)
        if (vcl::TControl* now = system_.ControlOf(guard)) Apply(*now, day);
      menu->close();
    });
    menu->popup(guard->mapToGlobal(QPoint(0, guard->height())));
  });
  return false;
}

}  // namespace orehost
