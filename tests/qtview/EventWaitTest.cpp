#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <future>
#include <stdexcept>
#include <thread>

#include <QEventLoop>
#include <QPushButton>
#include <QTimer>

#include "QtTestSupport.h"
#include "qtview/BusyOverlay.h"
#include "qtview/EventWait.h"

namespace {

TEST(BusyWait, TheAnimationKeepsTurningWhileTheWaitRuns) {
  QWidget window;
  window.resize(400, 300);
  window.show();
  qtview::TBusyOverlay overlay(&window);
  overlay.Start("Carregando a lista...");
  EXPECT_EQ(overlay.geometry(), window.rect());

  // The wait only ends once the animation has moved on, which needs the timer to run inside it.
  qtview::WaitUntil([&] { return overlay.Frame() >= 3; });
  EXPECT_GE(overlay.Frame(), 3);
  EXPECT_TRUE(overlay.isVisible());

  QImage shot = window.grab().toImage();
  shot.save(QString::fromStdString(qttest::ScreenshotPath("busy_overlay")));
  overlay.Stop();
  EXPECT_FALSE(overlay.isVisible());
  EXPECT_FALSE(overlay.Running());
}

TEST(BusyWait, OverlayFollowsTheWindowSize) {
  QWidget window;
  window.resize(300, 200);
  window.show();
  qtview::TBusyOverlay overlay(&window);
  overlay.Start("Executando...");
  window.resize(500, 350);
  qttest::Pump();
  EXPECT_EQ(overlay.geometry(), window.rect());
  overlay.Stop();
}

TEST(BusyWait, InputDuringTheWaitIsDroppedNotDeliveredLater) {
  QWidget window;
  auto* button = new QPushButton("Executar", &window);
  button->resize(100, 30);
  window.show();
  int clicks = 0;
  QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });

  bool posted = false;
  QTimer::singleShot(0, [&] {
    const QPointF at(10, 10);
    QCoreApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonPress, at, button->mapToGlobal(at),
                                                        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonRelease, at, button->mapToGlobal(at),
                                                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    QCoreApplication::postEvent(button, new QKeyEvent(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " "));
    QTimer::singleShot(0, [&] { posted = true; });
  });
  qtview::WaitUntil([&] { return posted; });
  qttest::Pump();
  EXPECT_EQ(clicks, 0);

  // Outside a wait the same click works, so the test would notice if clicks never arrived at all.
  qttest::Click(button);
  EXPECT_EQ(clicks, 1);
}

TEST(BusyWait, WaitForReturnsTheValueOrTheFailureOfTheWork) {
  std::future<int> value = std::async(std::launch::async, [] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    return 42;
  });
  EXPECT_EQ(qtview::WaitFor(value), 42);

  std::future<int> failing =
      std::async(std::launch::async, []() -> int { throw std::runtime_error("Servidor de aplicação indisponível"); });
  try {
    qtview::WaitFor(failing);
    ADD_FAILURE() << "the failure was not passed on";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Servidor de aplicação indisponível");
  }
}

// A step whose widget never shows fails the test by its deadline, and the loop that waited for the
// step ends, instead of the program hanging until CTest's time-out.
TEST(QtTestSupport, AStepWhoseWidgetNeverShowsFailsByItsDeadline) {
  EXPECT_NONFATAL_FAILURE(
      {
        QWidget window;  // shown, but not modal: the step waits for a modal one
        window.show();
        qttest::WhenShown([] { return QApplication::activeModalWidget(); }, [](QWidget*) {}, 0, QDeadlineTimer(200));
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
          if (!window.isVisible()) loop.quit();
        });
        poll.start(10);
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);  // the deadline failed to end the wait
        loop.exec();
      },
      "was not shown in time");
}

}  // namespace
