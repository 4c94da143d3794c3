// The host's Qt parts on Qt's offscreen platform: screens opened from the modules folder into the
// multi-document area, the date fields' calendar, the busy animation.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenuBar>

#include "host/DateCalendar.h"
#include "host/MainWindow.h"
#include "host/QtBusyView.h"
#include "house/Context.h"
#include "house/LoadBPL.h"
#include "house/ShowAvi.h"
#include "house/TDateEditPlus.h"
#include "qtview/QtWindowSystem.h"
#include "toolkit/data/DateTime.h"
#include "toolkit/ui/TApplication.h"
#include "toolkit/ui/TForm.h"

namespace {

class HostQt : public ::testing::Test {
 protected:
  void SetUp() override {
    house::OperatorContext ctx;
    ctx.operatorCode = "OPER1";
    ctx.branchCode = "0001";
    ctx.branchName = "Buffet Central";
    ctx.modulesDir = SAMPLE_SCREENS_DIR;
    house::setContext(ctx);
  }
  static void settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  }
  vcl::TApplication app;
  qtview::TQtWindowSystem windows;
};

TEST_F(HostQt, ScreensOpenOnceAsChildWindowsAndAreListed) {
  orehost::TMainWindow main(windows, house::InstalledModules(SAMPLE_SCREENS_DIR));
  main.show();
  QMenu* screens = main.menuBar()->actions().at(0)->menu();
  ASSERT_NE(screens, nullptr);
  EXPECT_EQ(screens->actions().at(0)->text(), "TST00020 - Tela de Amostra");

  main.OpenScreen("TST00020");
  settle();
  ASSERT_EQ(main.MdiArea()->subWindowList().size(), 1);
  EXPECT_EQ(main.MdiArea()->subWindowList().at(0)->windowTitle(), "Tela de Amostra");
  main.OpenScreen("TST00020");
  settle();
  EXPECT_EQ(main.MdiArea()->subWindowList().size(), 1);
}

TEST_F(HostQt, DateFieldsGetACalendarThatSetsTheDate) {
  orehost::TDateCalendar calendar(windows);
  orehost::TMainWindow main(windows, {});
  main.show();
  house::LoadBPL("TST00020");
  settle();
  auto* form = dynamic_cast<vcl::TForm*>(vcl::Application->ActiveMDIChild());
  ASSERT_NE(form, nullptr);
  auto* dep = form->Find<house::TDateEditPlus>("depData");
  ASSERT_NE(dep, nullptr);
  auto* line = qobject_cast<QLineEdit*>(windows.WidgetOf(*dep));
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->actions().size(), 1);

  EXPECT_TRUE(orehost::TDateCalendar::Apply(*dep, QDate(2027, 3, 20)));
  EXPECT_DOUBLE_EQ(dep->GetDate(), vcl::EncodeDate(2027, 3, 20));
  EXPECT_EQ(orehost::TDateCalendar::DayOf(*dep), QDate(2027, 3, 20));
  dep->SetReadOnly(true);
  EXPECT_FALSE(orehost::TDateCalendar::Apply(*dep, QDate(2027, 3, 21)));
  EXPECT_DOUBLE_EQ(dep->GetDate(), vcl::EncodeDate(2027, 3, 20));
  dep->Clear();
  EXPECT_FALSE(orehost::TDateCalendar::DayOf(*dep).isValid());
  delete form;
}

TEST_F(HostQt, TheBusyAnimationShowsOverTheWindowAndPumps) {
  orehost::TMainWindow main(windows, {});
  main.show();
  main.OpenScreen("TST00020");
  settle();
  orehost::TQtBusyView busy(windows);
  house::SetBusyView(&busy);
  house::ActiveShowAvi(nullptr, house::aviCarregaLista);
  EXPECT_TRUE(windows.BusyShown());
  busy.Pump();
  house::DeactiveShowAvi();
  EXPECT_FALSE(windows.BusyShown());
  house::SetBusyView(nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  // Listing the tests runs this program too, without the test's environment.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication qt(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
