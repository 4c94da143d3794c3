// ore-host: the desktop shell. Reads its settings, logs the operator in, and opens screen modules by
// screen code in its multi-document window.
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <iostream>

#include "host/DateCalendar.h"
#include "host/LoginDialog.h"
#include "host/MainWindow.h"
#include "host/Options.h"
#include "host/QtBusyView.h"
#include "host/Settings.h"
#include "house/Context.h"
#include "house/LoadBPL.h"
#include "qtview/QtWindowSystem.h"
#include "toolkit/ui/TApplication.h"

namespace {

// The program's own icon in every title bar instead of the toolkit's.
QIcon programIcon() {
  QPixmap p(32, 32);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setBrush(QColor(0x2f, 0x5d, 0x8a));
  g.setPen(Qt::NoPen);
  g.drawRoundedRect(1, 1, 30, 30, 6, 6);
  g.setPen(Qt::white);
  QFont f = g.font();
  f.setBold(true);
  f.setPixelSize(12);
  g.setFont(f);
  g.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, "ORE");
  return QIcon(p);
}

void fail(const std::string& text) {
  std::cerr << "ore-host: " << text << '\n';
  QMessageBox::critical(nullptr, "ORE", QString::fromStdString(text));
}

// The picture of the whole display (dialogs included) once the start-up has settled; then the program
// ends at once, also from inside a modal dialog's loop.
void scheduleScreenshot(const std::filesystem::path& file, QWidget& window) {
  QTimer::singleShot(3000, [file, &window] {
    QPixmap shot;
    if (QScreen* screen = QGuiApplication::primaryScreen()) shot = screen->grabWindow(0);
    if (shot.isNull()) shot = window.grab();
    bool ok = shot.save(QString::fromStdString(file.string()), "PNG");
    std::cout << (ok ? "ore-host: screenshot saved to " : "ore-host: could not save ") << file.string() << std::endl;
    std::fflush(nullptr);
    ::_exit(ok ? 0 : 1);
  });
}

}  // namespace

int main(int argc, char** argv) {
  QApplication qt(argc, argv);
  QApplication::setWindowIcon(programIcon());
  std::vector<std::string> args;
  for (int i = 1; i < qt.arguments().size(); ++i) args.push_back(qt.arguments()[i].toStdString());

  orehost::Options options;
  orehost::Settings settings;
  try {
    options = orehost::parseOptions(args);
    if (options.help) {
      std::cout << orehost::usage();
      return 0;
    }
    settings = orehost::loadSettings(options.settingsFile);
  } catch (const orehost::EUsageError& e) {
    std::cerr << "ore-host: " << e.what() << '\n' << orehost::usage();
    return 2;
  } catch (const std::exception& e) {
    fail(e.what());
    return 1;
  }
  if (options.serverHost) settings.serverHost = *options.serverHost;
  if (options.serverPort) settings.serverPort = *options.serverPort;
  if (settings.modulesDir.empty())
    settings.modulesDir = QDir(QCoreApplication::applicationDirPath() + "/../modules").absolutePath().toStdString();

  vcl::TApplication application;
  application.Title = "ORE";
  qtview::TQtWindowSystem windows;
  orehost::TQtBusyView busy(windows);
  orehost::TDateCalendar calendar(windows);
  house::TBusyViewScope busyView(busy);

  house::OperatorContext context;
  bool loggedIn = false;
  QString why;
  if (settings.password) {
    try {
      context = orehost::autoLogin(settings);
      loggedIn = true;
    } catch (const std::exception& e) {
      why = QString::fromStdString(std::string("Não foi possível entrar automaticamente: ") + e.what());
    }
  }
  if (!loggedIn) {
    orehost::TLoginDialog login(settings);
    login.SetMessage(why);
    if (login.exec() != QDialog::Accepted) return 0;
    context = login.Context();
  }
  house::setContext(context);
  try {
    orehost::rememberLogin(options.settingsFile, context.operatorCode, context.branchCode);
  } catch (const std::exception& e) {
    std::cerr << "ore-host: " << e.what() << '\n';  // the login stands; only the memory of it is lost
  }

  orehost::TMainWindow main(windows, house::InstalledModules(settings.modulesDir));
  // Without a window manager (Xvfb) "maximised" means nothing; the available area is set as well.
  if (QScreen* screen = QGuiApplication::primaryScreen()) main.setGeometry(screen->availableGeometry());
  main.showMaximized();
  for (const std::string& code : options.open) QTimer::singleShot(0, &main, [&main, code] { main.OpenScreen(code); });
  if (!options.screenshot.empty()) scheduleScreenshot(options.screenshot, main);
  return qt.exec();
}
