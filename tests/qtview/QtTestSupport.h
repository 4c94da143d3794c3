#pragma once
// Driving real Qt widgets in the offscreen tests: synthetic mouse and key events sent through
// QApplication, so they pass the same event filters as the operator's input.

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

namespace qttest {

inline void Pump() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

inline void ClickAt(QWidget* widget, QPoint at) {
  const QPointF global = widget->mapToGlobal(QPointF(at));
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &release);
  Pump();
}

inline void Click(QWidget* widget) { ClickAt(widget, widget->rect().center()); }

// The widget a real key press reaches: the focus widget of the active window (a modal one while it
// runs, even before the platform reports it active).
inline QWidget* KeyTarget(QWidget* fallback) {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal->focusWidget() ? modal->focusWidget() : modal;
  return QApplication::focusWidget() ? QApplication::focusWidget() : fallback;
}

inline void Key(QWidget* fallback, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                const QString& text = {}) {
  QWidget* target = KeyTarget(fallback);
  // The platform asks first whether the key is a shortcut, then delivers it.
  QKeyEvent ask(QEvent::ShortcutOverride, key, modifiers, text);
  QApplication::sendEvent(target, &ask);
  QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
  QApplication::sendEvent(target, &release);
  Pump();
}

inline void TypeText(QWidget* fallback, const QString& text) {
  for (QChar c : text) {
    int key = c.toUpper().unicode();
    if (c == QLatin1Char(' ')) key = Qt::Key_Space;
    const bool upper = c.isLetter() && c.isUpper();
    Key(fallback, key, upper ? Qt::ShiftModifier : Qt::NoModifier, QString(c));
  }
}

// How long a step waits for its widget before the test fails.
inline constexpr int kShownDeadlineMs = 10000;

// Runs `step` once `find` gives a visible widget, asking again every few milliseconds meanwhile. A widget
// that is not shown by the deadline fails the test, and every window is closed so that a modal loop
// waiting for the step ends, instead of the program hanging until CTest's time-out.
inline void WhenShown(std::function<QWidget*()> find, std::function<void(QWidget*)> step, int delayMs = 0,
                      QDeadlineTimer deadline = QDeadlineTimer(kShownDeadlineMs)) {
  QTimer::singleShot(delayMs, [find, step, deadline] {
    QWidget* w = find();
    if (w && w->isVisible()) {
      step(w);
    } else if (deadline.hasExpired()) {
      ADD_FAILURE() << "the widget the test waits for was not shown in time";
      QApplication::closeAllWindows();
    } else {
      WhenShown(find, step, 10, deadline);
    }
  });
}

// Runs `step` once the next modal loop (dialog or message box) is running.
inline void WhenModal(std::function<void(QWidget* modal)> step) {
  WhenShown([] { return QApplication::activeModalWidget(); }, std::move(step));
}

// Runs `step` once a pop-up menu is open.
inline void WhenPopup(std::function<void(QWidget* popup)> step) {
  WhenShown([] { return QApplication::activePopupWidget(); }, std::move(step));
}

// A drag with the mouse: the points are where the pointer is on the display, given in the widget's
// coordinates at the start, even if the widget moves under the pointer meanwhile.
inline void Drag(QWidget* widget, QPoint from, QPoint to) {
  const QPoint origin = widget->mapToGlobal(QPoint(0, 0));
  auto send = [widget, origin](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    const QPoint global = origin + at;
    QMouseEvent e(type, QPointF(widget->mapFromGlobal(global)), QPointF(global), Qt::LeftButton, buttons,
                  Qt::NoModifier);
    QApplication::sendEvent(widget, &e);
  };
  send(QEvent::MouseButtonPress, from, Qt::LeftButton);
  send(QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
  send(QEvent::MouseMove, to, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, to, Qt::NoButton);
  Pump();
}

// Where the screenshots go; CI keeps this folder.
std::string ScreenshotPath(const std::string& name);

}  // namespace qttest
