// The host's Qt parts on Qt's offscreen platform: screens opened from the modules folder into the
// multi-document area, the date fields' calendar, the busy animation.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QStatusBar>
#include <QTableView>
#include <QToolButton>
#include <functional>

#include <QPushButton>
#include <QComboBox>
#include <memory>

#include <QDir>
#include <QTimer>

#include "host/DateCalendar.h"
#include "house/PesquisaLista.h"
#include "house/TfrmFiltroPadrao.h"
#include "house/TfrmPadrao.h"
#include "toolkit/data/TClientDataSet.h"
#include "toolkit/data/TDataSource.h"
#include "ServedHost.h"
#include "host/LoginDialog.h"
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

// A key as the platform delivers it to `target`.
void pressOn(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {}) {
  ASSERT_NE(target, nullptr);
  QKeyEvent ask(QEvent::ShortcutOverride, key, modifiers, text);
  QApplication::sendEvent(target, &ask);
  QKeyEvent down(QEvent::KeyPress, key, modifiers, text);
  QApplication::sendEvent(target, &down);
  QKeyEvent up(QEvent::KeyRelease, key, modifiers, text);
  QApplication::sendEvent(target, &up);
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// A key as the platform delivers it to the widget that has the focus.
void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {}) {
  pressOn(QApplication::focusWidget(), key, modifiers, text);
}

// The day grid of a calendar, where its keys go. The keys are sent to it and to the date field by name:
// the offscreen platform moves the focus into a drop-down, and back out of it, only once the window is
// active again, so the widget with the focus is not always the one the operator's key would reach.
QWidget* grid(QCalendarWidget& calendar) { return calendar.findChild<QTableView*>(); }

// A click of the left button as the platform delivers it.
void click(QWidget* widget, QPoint at) {
  const QPointF global = widget->mapToGlobal(QPointF(at));
  QMouseEvent down(QEvent::MouseButtonPress, QPointF(at), global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &down);
  QMouseEvent up(QEvent::MouseButtonRelease, QPointF(at), global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &up);
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// Runs `step` on the calendar once its drop-down is open (it runs its own loop meanwhile).
void whenCalendarOpens(std::function<void(QCalendarWidget&)> step, bool* opened) {
  QTimer::singleShot(10, [step, opened] {
    QWidget* popup = QApplication::activePopupWidget();
    auto* calendar = popup ? popup->findChild<QCalendarWidget*>() : nullptr;
    if (!calendar) return whenCalendarOpens(step, opened);
    *opened = true;
    step(*calendar);
  });
}

// The calendar of a date field opens from its button, F4 and Alt+Down; a day picked with the keys or the
// mouse becomes the field's date through its change rules; Escape and a read-only field change nothing.
TEST_F(HostQt, DateFieldsOpenACalendarThatSetsTheDate) {
  orehost::TDateCalendar calendar(windows);
  orehost::TMainWindow main(windows, {});
  main.show();
  house::LoadBPL("TST00020");
  settle();
  auto* form = dynamic_cast<vcl::TForm*>(vcl::Application->ActiveMDIChild());
  ASSERT_NE(form, nullptr);
  auto* dep = form->Find<house::TDateEditPlus>("depData");
  ASSERT_NE(dep, nullptr);
  int changes = 0;
  dep->OnChange = [&](vcl::TObject*) { ++changes; };
  auto* line = qobject_cast<QLineEdit*>(windows.WidgetOf(*dep));
  ASSERT_NE(line, nullptr);
  QList<QToolButton*> buttons = line->findChildren<QToolButton*>();
  ASSERT_EQ(buttons.size(), 1);

  struct Case {
    const char* how;
    std::function<void()> open;
    std::function<void(QCalendarWidget&)> pick;
    QDate expected;  // invalid: the field keeps its date
  } cases[] = {
      {"the button, then a click on a day", [&] { click(buttons[0], buttons[0]->rect().center()); },
       [](QCalendarWidget& c) {
         c.setCurrentPage(2026, 12);
         auto* view = c.findChild<QTableView*>();
         // Day 18 of December 2026 is a Friday in the fourth row of the month's grid.
         for (int row = 0; row < view->model()->rowCount(); ++row)
           for (int col = 0; col < view->model()->columnCount(); ++col) {
             const QModelIndex at = view->model()->index(row, col);
             if (at.data().toString() == "18" && row > 1) {
               click(view->viewport(), view->visualRect(at).center());
               return;
             }
           }
       },
       QDate(2026, 12, 18)},
      {"F4, then a week later with the arrows and Enter", [&] { pressOn(line, Qt::Key_F4); },
       [](QCalendarWidget& c) {
         EXPECT_EQ(c.selectedDate(), QDate(2026, 12, 18));
         pressOn(grid(c), Qt::Key_Down);
         pressOn(grid(c), Qt::Key_Return);
       },
       QDate(2026, 12, 25)},
      {"Alt+Down, then Escape", [&] { pressOn(line, Qt::Key_Down, Qt::AltModifier); },
       [](QCalendarWidget& c) { pressOn(grid(c), Qt::Key_Escape); }, QDate()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    const QDate before = line->text() == "__/__/____" ? QDate() : QDate::fromString(line->text(), "dd/MM/yyyy");
    const int changesBefore = changes;
    bool opened = false;
    whenCalendarOpens(c.pick, &opened);
    c.open();
    settle();
    EXPECT_TRUE(opened);
    EXPECT_EQ(vcl::Application->ActiveMDIChild()->ActiveControl(), dep);
    const QDate now = QDate::fromString(line->text(), "dd/MM/yyyy");
    EXPECT_EQ(now, c.expected.isValid() ? c.expected : before);
    EXPECT_EQ(changes > changesBefore, c.expected.isValid());
  }

  // A read-only field opens nothing.
  dep->SetReadOnly(true);
  bool opened = false;
  whenCalendarOpens([](QCalendarWidget& c) { pressOn(grid(c), Qt::Key_Escape); }, &opened);
  pressOn(line, Qt::Key_F4);
  settle();
  EXPECT_FALSE(opened);
  EXPECT_EQ(dep->GetDate(), vcl::EncodeDate(2026, 12, 25));
  if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  settle();
  delete form;
}

// Alt with the letter of one of the host's menus opens it while the screen has the focus, and the status
// line with the operator, branch and server stays when menus open.
TEST_F(HostQt, TheHostsMenusOpenByTheirLettersAndTheStatusLineStays) {
  orehost::TMainWindow main(windows, house::InstalledModules(SAMPLE_SCREENS_DIR));
  main.show();
  main.OpenScreen("TST00020");
  settle();
  auto* form = dynamic_cast<vcl::TForm*>(vcl::Application->ActiveMDIChild());
  ASSERT_NE(form, nullptr);
  ASSERT_NE(form->ActiveControl(), nullptr);
  QWidget* field = windows.WidgetOf(*form->ActiveControl());
  ASSERT_EQ(QApplication::focusWidget(), field);
  auto status = [&] {
    QString shown = main.statusBar()->currentMessage();
    for (QLabel* l : main.statusBar()->findChildren<QLabel*>())
      if (l->isVisible()) shown += l->text();
    return shown;
  };
  ASSERT_TRUE(status().contains("Operador: OPER1")) << status().toStdString();

  struct Case {
    Qt::Key key;
    const char* letter;
    int menu;  // index in the host's menu bar
  } cases[] = {{Qt::Key_T, "t", 0}, {Qt::Key_J, "j", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.letter);
    QApplication::setActiveWindow(&main);
    field->setFocus();
    press(c.key, Qt::AltModifier, c.letter);
    QAction* menu = main.menuBar()->actions().at(c.menu);
    EXPECT_EQ(main.menuBar()->activeAction(), menu);
    ASSERT_TRUE(menu->menu()->isVisible());
    // Moving through the open menu shows each item's status tip; the status line must survive it.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(menu->menu(), &down);
    settle();
    EXPECT_TRUE(status().contains("Operador: OPER1")) << status().toStdString();
    menu->menu()->close();
    settle();
    EXPECT_TRUE(status().contains("Filial: 0001 - Buffet Central")) << status().toStdString();
  }
  EXPECT_EQ(form->ActiveControl()->Text(), "");  // the letters typed nothing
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
  EXPECT_EQ(busy.Execution(), nullptr);
  busy.Pump();
  house::DeactiveShowAvi();
  EXPECT_FALSE(windows.BusyShown());

  // An execution has its own animation, which moves while the calls pump.
  house::ActiveShowAvi(nullptr, house::aviExecucao);
  ASSERT_NE(busy.Execution(), nullptr);
  EXPECT_FALSE(windows.BusyShown());
  EXPECT_EQ(busy.Execution()->Caption(), "Executando...");
  EXPECT_TRUE(busy.Execution()->Running());
  QDir().mkpath(SCREENSHOT_DIR);
  busy.Execution()->parentWidget()->grab().save(QString(SCREENSHOT_DIR) + "/host_busy_execution.png", "PNG");
  house::DeactiveShowAvi();
  EXPECT_EQ(busy.Execution(), nullptr);
  house::SetBusyView(nullptr);
}

// Pictures of the house's forms as Qt shows them, for a person to look at (written under the build).
class HostPictures : public HostQt {
 protected:
  void save(vcl::TCustomForm& form, const char* name) {
    settle();
    QWidget* window = windows.WindowOf(form);
    ASSERT_NE(window, nullptr);
    QDir().mkpath(SCREENSHOT_DIR);
    EXPECT_TRUE(window->grab().save(QString(SCREENSHOT_DIR) + "/" + name, "PNG"));
  }
};

TEST_F(HostPictures, BaseFormsAndTheSelectionList) {
  orehost::TMainWindow main(windows, {});
  main.resize(900, 640);
  main.show();

  vcl::TClientDataSet sellers;
  sellers.AddField("CDVENDEDOR", vcl::TFieldType::ftString, 4)->SetDisplayLabel("Código");
  sellers.AddField("NMFANVEN", vcl::TFieldType::ftString, 50)->SetDisplayLabel("Nome");
  sellers.CreateDataSet();
  for (auto [c, n] : {std::pair{"0001", "Ana Paula"}, {"0002", "Carlos Lima"}, {"0003", "Marina D'Ávila"}})
    sellers.AppendRecord({vcl::Variant(c), vcl::Variant(n)});
  sellers.First();
  vcl::TDataSource source(&sellers);

  auto* padrao = vcl::CreateForm<house::TfrmPadrao>(vcl::Application);
  padrao->SetCaption("Tela Padrão");
  padrao->lblCodTela->SetCaption("TST00001");
  padrao->dtsPadrao->SetDataSet(&sellers);
  padrao->dbtNome->SetDataField("NMFANVEN");
  padrao->Show();
  save(*padrao, "house_frmpadrao.png");

  auto* filtro = vcl::CreateForm<house::TfrmFiltroPadrao>(vcl::Application);
  filtro->SetCaption("Filtro Padrão");
  filtro->lblCodTela->SetCaption("TST00002");
  auto* dep = new house::TDateEditPlus(filtro);
  dep->SetParent(filtro->grbFiltroPadrao);
  dep->SetBounds(12, 20, 100, 21);
  dep->SetDate(vcl::EncodeDate(2026, 12, 18));
  filtro->Show();
  save(*filtro, "house_frmfiltropadrao.png");

  // The list runs modally: the picture is taken from inside its loop, which is then cancelled.
  QTimer::singleShot(300, [this] {
    for (vcl::TCustomForm* f : vcl::Application->Forms())
      if (auto* lista = dynamic_cast<house::TfrmPesquisaLista*>(f)) {
        save(*lista, "house_pesquisalista.png");
        lista->SetModalResult(vcl::mrCancel);
        return;
      }
    ADD_FAILURE() << "the list is not on view";
  });
  std::string list = "0001_0003";
  EXPECT_FALSE(house::PesquisaLista(&source, "CDVENDEDOR", "Vendedor|Vendedores ativos", false, list));
  padrao->dtsPadrao->SetDataSet(nullptr);
  delete padrao;
  delete filtro;
}

class HostLoginDialog : public hosttest::ServedHost {
 protected:
  void SetUp() override {
    ServedHost::SetUp();
    settings.lastBranch = "0002";
  }
  // The dialog's fields in their order: operator, password; its buttons by caption.
  static QLineEdit* field(QDialog& d, int i) { return d.findChildren<QLineEdit*>().at(i); }
  static QPushButton* button(QDialog& d, const QString& text) {
    for (auto* b : d.findChildren<QPushButton*>())
      if (b->text() == text) return b;
    return nullptr;
  }
  static QLabel* message(QDialog& d) {
    for (auto* l : d.findChildren<QLabel*>())
      if (l->wordWrap()) return l;
    return nullptr;
  }
};

TEST_F(HostLoginDialog, AWrongPasswordSaysWhyAndTheBranchIsChosenAmongTheGranted) {
  orehost::TLoginDialog dialog(settings);
  field(dialog, 0)->setText("oper1");
  field(dialog, 1)->setText("errada");
  button(dialog, "&Entrar")->click();
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  ASSERT_NE(message(dialog), nullptr);
  EXPECT_FALSE(message(dialog)->text().isEmpty());

  field(dialog, 1)->setText(QString::fromStdString(std::string(support::kPassword)));
  button(dialog, "&Entrar")->click();
  auto* branches = dialog.findChild<QComboBox*>();
  ASSERT_EQ(branches->count(), 3);
  EXPECT_EQ(branches->currentText(), "0002 - Buffet Campinas");  // the last one used
  branches->setCurrentIndex(2);
  button(dialog, "&Confirmar")->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.Context().operatorCode, "OPER1");
  EXPECT_EQ(dialog.Context().branchCode, "0003");
  EXPECT_FALSE(dialog.Context().branchFixed);
  EXPECT_TRUE(field(dialog, 1)->text().isEmpty());  // the password does not linger in the dialog
}

TEST_F(HostLoginDialog, APictureOfTheBranchChoice) {
  orehost::TLoginDialog dialog(settings);
  field(dialog, 0)->setText("OPER1");
  field(dialog, 1)->setText(QString::fromStdString(std::string(support::kPassword)));
  button(dialog, "&Entrar")->click();
  dialog.show();
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  QDir().mkpath(SCREENSHOT_DIR);
  EXPECT_TRUE(dialog.grab().save(QString(SCREENSHOT_DIR) + "/host_login.png", "PNG"));
}

TEST_F(HostLoginDialog, ASingleGrantedBranchIsTakenAndFixed) {
  orehost::TLoginDialog dialog(settings);
  field(dialog, 0)->setText(QString::fromStdString(std::string(support::kOtherOperator)));
  field(dialog, 1)->setText(QString::fromStdString(std::string(support::kOtherPassword)));
  button(dialog, "&Entrar")->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.Context().branchCode, "0004");
  EXPECT_TRUE(dialog.Context().branchFixed);
}

}  // namespace

int main(int argc, char** argv) {
  // Listing the tests runs this program too, without the test's environment.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication qt(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
