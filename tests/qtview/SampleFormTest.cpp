/*
 * Drives a sample form through synthetic Qt events and compares the toolkit's controls with the Qt
 * widgets that show them. Before each test the fixture creates the form, shows it and pumps the
 * event queue, so that the window system can be asked for the widget behind a control and the
 * control behind a widget. Input enters at a Qt widget, and the checks then read the control, the
 * widget or both, which tells whether a change made the whole round trip. The form's handlers
 * leave traces in its log and counters, and tests read those to see which event ran. Row indexes
 * count from zero while the CODIGO field counts from one, so index 2 is record 00003.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenuBar>
#include <QMenu>
#include <QMessageBox>
#include <QContextMenuEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextBrowser>

#include <QClipboard>
#include <QLineEdit>

#include "QtTestSupport.h"
#include "SampleForm.h"
#include "qtview/QtWindowSystem.h"

namespace {

using namespace vcl;
using sample::TfrmAmostra;

// Must stay well above 50024, the highest row index the grid test looks at after scrolling to the
// middle.
constexpr int kRows = 100000;

// Members are destroyed in reverse order, so the window system goes before the application that
// was passed as the form's owner. The form pointer is not deleted here.
class SampleForm : public ::testing::Test {
 protected:
  // The window exists for lookup only after Show, so the order matters. A fatal failure here makes
  // googletest skip the test body, which is why the tests use the window without checking it
  // again.
  void SetUp() override {
    form = CreateForm<TfrmAmostra>(&app, kRows);
    form->Show();
    qttest::Pump();
    window = ws.WindowOf(*form);
    ASSERT_NE(window, nullptr);
  }

  // Gives null when the widget behind the control is not a W, so W has to match the class the view
  // builds; the table in the first test lists the pairs.
  template <class W>
  W* WidgetOf(TControl* control) {
    return dynamic_cast<W*>(ws.WidgetOf(*control));
  }

  // The assertion returns from this helper only: a picture that can't be saved marks the test as
  // failed, but the steps after the call still run.
  void Shot(QWidget* w, const std::string& name) {
    ASSERT_TRUE(w->grab().save(QString::fromStdString(qttest::ScreenshotPath(name))));
  }

  TApplication app;
  qtview::TQtWindowSystem ws;
  TfrmAmostra* form = nullptr;
  QWidget* window = nullptr;
};

TEST_F(SampleForm, EveryControlIsAWidgetAtTheBoundsOfTheModel) {
  struct Expect {
    TControl* control;
    const char* qtClass;
  };
  // The class names are compared with inherits(), which also accepts subclasses. The rows that say
  // QWidget, for panels and the splitter, therefore hold for whatever widget class the view uses.
  const Expect expected[] = {
      {form->panMenu, "QWidget"},          {form->sbtFiltro, "QToolButton"},
      {form->medCdFilial, "QLineEdit"},    {form->edtNmFilial, "QLineEdit"},
      {form->cboSituacao, "QComboBox"},    {form->chbTodos, "QCheckBox"},
      {form->rbtProducao, "QRadioButton"}, {form->grbTipo, "QGroupBox"},
      {form->btnDialogo, "QPushButton"},   {form->lblFilial, "QLabel"},
      {form->imgLogo, "QLabel"},           {form->pgcPadrao, "QTabWidget"},
      {form->dbgPadrao, "QTableView"},     {form->dbeNome, "QLineEdit"},
      {form->dbtValor, "QLabel"},          {form->dbmDescricao, "QPlainTextEdit"},
      {form->dbrNota, "QTextBrowser"},     {form->memLog, "QPlainTextEdit"},
      {form->splNotas, "QWidget"},         {form->panNavigator, "QWidget"},
  };
  for (const Expect& e : expected) {
    SCOPED_TRACE(e.control->Name());
    QWidget* w = ws.WidgetOf(*e.control);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->inherits(e.qtClass)) << w->metaObject()->className();
    // The mapping has to work in both directions: events arrive at a widget and need its control,
    // changes start at a control and need its widget.
    EXPECT_EQ(ws.ControlOf(w), e.control);
    if (e.control != form->pgcPadrao->ActivePage()) {
      const TRect b = e.control->BoundsRect();
      // QRect takes a width and a height, not the right and bottom edges that a TRect carries.
      EXPECT_EQ(w->geometry(), QRect(b.Left, b.Top, b.Width(), b.Height()));
    }
  }
  // Aligned controls follow the model's layout: the tool bar spans the client width on top.
  EXPECT_EQ(ws.WidgetOf(*form->panMenu)->geometry(), QRect(0, 0, form->ClientWidth(), 32));
  EXPECT_EQ(WidgetOf<QTableView>(form->dbgPadrao)->model()->rowCount(), kRows);
  auto* tabs = WidgetOf<QTabWidget>(form->pgcPadrao);
  ASSERT_EQ(tabs->count(), 4);
  EXPECT_EQ(tabs->tabText(0), "Lista");
  EXPECT_FALSE(tabs->isTabEnabled(3));
  EXPECT_FALSE(ws.WidgetOf(*form->sbtExecutar)->isEnabled());
  EXPECT_EQ(WidgetOf<QComboBox>(form->cboSituacao)->currentText(), "Em aberto");
  Shot(window, "sample_form");
}

TEST_F(SampleForm, TypingReachesTheScreenThroughTheModel) {
  // The typing helpers are given the window, not the edit, so the focus decides where the text
  // lands. That is why the click and the check of the active control come first.
  qttest::Click(ws.WidgetOf(*form->edtNmFilial));
  ASSERT_EQ(form->ActiveControl(), form->edtNmFilial);
  qttest::TypeText(window, "Festa Junina");
  EXPECT_EQ(form->edtNmFilial->Text(), "FESTA JUNINA");  // the edit's character case, applied by the model
  EXPECT_EQ(WidgetOf<QLineEdit>(form->edtNmFilial)->text(), "FESTA JUNINA");

  qttest::Key(window, Qt::Key_Backspace);
  EXPECT_EQ(form->edtNmFilial->Text(), "FESTA JUNIN");
  EXPECT_EQ(WidgetOf<QLineEdit>(form->edtNmFilial)->text(), "FESTA JUNIN");

  // Caps Lock shows only in the text of the key event, which decides the letter's case.
  ASSERT_TRUE(input::SelectPage(*form->pgcPadrao, 1));
  qttest::Click(ws.WidgetOf(*form->dbeNome));
  ASSERT_EQ(form->ActiveControl(), form->dbeNome);
  qttest::Key(window, Qt::Key_End);  // the click put the caret where it was clicked
  // Stands for Caps Lock being on: the A key without Shift yields "A", and the B key with Shift
  // yields "b". Working out the case from the modifiers instead would give "aB" and fail the check
  // below.
  qttest::Key(window, Qt::Key_A, Qt::NoModifier, "A");
  qttest::Key(window, Qt::Key_B, Qt::ShiftModifier, "b");
  // The field already holds text from the record, so just the two characters appended at the end
  // are compared.
  EXPECT_EQ(form->dbeNome->Text().substr(form->dbeNome->Text().size() - 2), "Ab");

  // The mask takes letters and digits only and upper-cases them.
  ASSERT_TRUE(input::SelectPage(*form->pgcPadrao, 0));
  qttest::Click(ws.WidgetOf(*form->medCdFilial));
  // Five keys go in and four characters remain: the dash is refused without using up a position of
  // the mask.
  qttest::TypeText(window, "a-1b2");
  EXPECT_EQ(form->medCdFilial->Text(), "A1B2");
}

TEST_F(SampleForm, AFocusMoveTheModelRefusesPutsTheQtFocusBack) {
  QWidget* code = ws.WidgetOf(*form->medCdFilial);
  qttest::Click(code);
  ASSERT_EQ(form->ActiveControl(), form->medCdFilial);
  // "0000" is the code the form's handler refuses on leaving the field, noting "filial recusada"
  // in the log.
  qttest::TypeText(window, "0000");
  qttest::Click(ws.WidgetOf(*form->edtNmFilial));
  EXPECT_EQ(form->ActiveControl(), form->medCdFilial);
  // Checking the active control alone is not enough: Qt has its own idea of the focus, and if the
  // two differed the caret would show in one field while the keys went to another.
  EXPECT_EQ(QApplication::focusWidget(), code);
  EXPECT_NE(std::find(form->log.begin(), form->log.end(), "filial recusada"), form->log.end());

  // Tab moves on once the code is acceptable.
  qttest::Key(window, Qt::Key_Backspace);
  // The Backspace left "000", which the handler accepts, so the same move that was refused before
  // now succeeds.
  qttest::Key(window, Qt::Key_Tab);
  EXPECT_EQ(form->ActiveControl(), form->edtNmFilial);
  EXPECT_EQ(QApplication::focusWidget(), ws.WidgetOf(*form->edtNmFilial));
}

TEST_F(SampleForm, TheModalDialogRunsOverRealWidgets) {
  form->edtNmFilial->SetText("BUFFET");
  bool sawDialog = false;
  // Has to be registered before the click, because a modal dialog holds the click until it closes.
  // The flag proves that the callback ran; without it the expectations inside could be skipped
  // unnoticed.
  qttest::WhenModal([&](QWidget* modal) {
    sawDialog = true;
    EXPECT_EQ(modal->windowTitle(), "Informe o nome");
    Shot(modal, "sample_dialog");
    auto edits = modal->findChildren<QLineEdit*>();
    ASSERT_EQ(edits.size(), 1);
    EXPECT_EQ(edits[0]->text(), "BUFFET");
    qttest::Click(edits[0]);
    qttest::TypeText(modal, " azul");
    QPushButton* ok = nullptr;
    for (QPushButton* b : modal->findChildren<QPushButton*>())
      if (b->text() == "OK") ok = b;
    // Without an OK button the dialog is closed through the model, so that the waiting click can
    // return and the test fails on its expectations instead of hanging.
    if (ok)
      qttest::Click(ok);
    else if (Application->ActiveForm())
      input::CloseForm(*Application->ActiveForm());
  });
  qttest::Click(ws.WidgetOf(*form->btnDialogo));
  EXPECT_TRUE(sawDialog);
  // The dialog's edit keeps the case as typed, so "BUFFET" plus " azul" is confirmed unchanged.
  // The form's own edit upper-cases the same name, hence "BUFFET AZUL" in the next check.
  EXPECT_EQ(form->nomeConfirmado, "BUFFET azul");
  EXPECT_EQ(WidgetOf<QLineEdit>(form->edtNmFilial)->text(), "BUFFET AZUL");
  EXPECT_EQ(Application->ActiveForm(), form);
}

TEST_F(SampleForm, AltWithAMenusUnderlinedLetterOpensThatMenu) {
  qttest::Click(ws.WidgetOf(*form->edtNmFilial));
  QMenuBar* bar = window->findChild<QMenuBar*>();
  ASSERT_NE(bar, nullptr);
  QAction* file = bar->actions().at(0);

  // The event carries the text "a" along with Alt, so an edit that looked at the text alone would
  // insert the letter. The edit has the focus to make that visible.
  qttest::Key(window, Qt::Key_A, Qt::AltModifier, "a");
  EXPECT_EQ(bar->activeAction(), file);
  EXPECT_TRUE(file->menu()->isVisible());
  EXPECT_EQ(form->edtNmFilial->Text(), "");  // the letter typed nothing
  // The open menu has the keyboard: Escape goes to it, whatever had the focus before.
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(file->menu(), &escape);
  qttest::Pump();
  EXPECT_FALSE(file->menu()->isVisible());

  // A letter no menu underlines opens nothing, and a disabled menu stays shut.
  qttest::Click(ws.WidgetOf(*form->edtNmFilial));
  qttest::Key(window, Qt::Key_Q, Qt::AltModifier, "q");
  EXPECT_FALSE(file->menu()->isVisible());
  form->mnuArquivo->SetEnabled(false);
  qttest::Pump();
  qttest::Key(window, Qt::Key_A, Qt::AltModifier, "a");
  // The action is fetched from the bar again instead of reusing the earlier pointer, so the check
  // still holds if the view replaced its actions when the item changed.
  EXPECT_FALSE(bar->actions().at(0)->menu()->isVisible());
}

TEST_F(SampleForm, MenusAndShortcutsRunTheirItems) {
  qttest::Click(ws.WidgetOf(*form->edtNmFilial));
  qttest::Key(window, Qt::Key_L, Qt::ControlModifier);
  EXPECT_EQ(form->filtrarCount, 1);
  EXPECT_EQ(form->edtNmFilial->Text(), "");  // the shortcut typed nothing

  QMenuBar* bar = window->findChild<QMenuBar*>();
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(bar->actions().size(), 1);
  EXPECT_EQ(bar->actions()[0]->text(), "&Arquivo");
  QMenu* file = bar->actions()[0]->menu();
  ASSERT_NE(file, nullptr);
  QAction* filtrar = file->actions()[0];
  // Qt draws what follows the tab in the menu's shortcut column, and the ampersand marks the
  // underlined letter.
  EXPECT_EQ(filtrar->text(), "Fi&ltrar\tCtrl+L");
  EXPECT_TRUE(file->actions()[1]->isSeparator());
  // The count goes from 1, left by the shortcut, to 2: both ways reach the same handler.
  filtrar->trigger();
  EXPECT_EQ(form->filtrarCount, 2);

  // Alt pressed and let go hands the keyboard to the menu bar, as on the desktop.
  qttest::Key(window, Qt::Key_Alt, Qt::AltModifier);
  EXPECT_NE(bar->activeAction(), nullptr);
  qttest::Key(bar, Qt::Key_Escape);
  qttest::Key(bar, Qt::Key_Escape);
  EXPECT_EQ(bar->activeAction(), nullptr);

  // A disabled item neither runs from its shortcut nor shows enabled.
  form->mnuFiltrar->SetEnabled(false);
  qttest::Pump();
  qttest::Key(window, Qt::Key_L, Qt::ControlModifier);
  EXPECT_EQ(form->filtrarCount, 2);
  EXPECT_FALSE(bar->actions()[0]->menu()->actions()[0]->isEnabled());

  // A message box opened from a menu has Portuguese buttons.
  QStringList buttons;
  qttest::WhenModal([&](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_NE(box, nullptr);
    // The captions are copied while the box is still open. Clicking its button then closes it,
    // which lets the trigger() below return.
    for (QAbstractButton* b : box->buttons()) buttons << b->text();
    box->buttons()[0]->click();
  });
  bar->actions()[0]->menu()->actions()[2]->trigger();
  EXPECT_EQ(buttons, QStringList{"OK"});
}

TEST_F(SampleForm, GridClicksTitlesAndScrollingGoToTheModel) {
  auto* view = WidgetOf<QTableView>(form->dbgPadrao);
  // Index (2, 1) is the third row and the NOME column. The rectangle is valid only for a cell that
  // is laid out in the view, so it is checked before its centre is clicked.
  const QRect cell = view->visualRect(view->model()->index(2, 1));
  ASSERT_TRUE(cell.isValid());
  qttest::ClickAt(view->viewport(), cell.center());
  EXPECT_EQ(form->dbgPadrao->CurrentRow(), 2);
  EXPECT_EQ(form->cdsLista.FieldByName("CODIGO")->AsString(), "00003");
  EXPECT_EQ(form->ActiveControl(), form->dbgPadrao);
  EXPECT_EQ(form->log.back(), "celula NOME 00003");

  // Five pixels past the section's left edge keeps the click on the title itself; on the border
  // between two titles Qt would take it as the start of a resize.
  const int title = view->horizontalHeader()->sectionPosition(2) + 5;
  qttest::ClickAt(view->horizontalHeader()->viewport(), QPoint(title, 5));
  EXPECT_EQ(form->log.back(), "titulo VALOR");

  // Keys move the model's cursor; the view follows.
  qttest::Key(window, Qt::Key_Down);
  EXPECT_EQ(form->dbgPadrao->CurrentRow(), 3);

  // The scroll bar counts in rows, not pixels, so its value and the model's top row are the same
  // number.
  view->verticalScrollBar()->setValue(50010);
  qttest::Pump();
  EXPECT_EQ(form->dbgPadrao->TopRow(), 50010);
  Shot(window, "sample_grid_scrolled");

  // The screen's own drawing reaches the pixels: values over 900 in red, marks as the check glyph.
  auto pixelsOf = [&](int row, int column, auto&& wanted) {
    // Works only for rows in view, since the cell is cut out of the viewport's picture. With the
    // top row at 50010, the rows from 50020 to 50024 probed below are the 11th to the 15th on
    // screen.
    const QRect r = view->visualRect(view->model()->index(row, column));
    const QImage cell = view->viewport()->grab(r).toImage();
    int n = 0;
    for (int y = 0; y < cell.height(); ++y)
      for (int x = 0; x < cell.width(); ++x) n += wanted(cell.pixelColor(x, y)) ? 1 : 0;
    return n;
  };
  // Ranges of colour instead of exact values, because smoothed edges of text and glyphs blend with
  // the background.
  auto red = [](QColor c) { return c.red() > 180 && c.green() < 80 && c.blue() < 80; };
  auto green = [](QColor c) { return c.green() > 100 && c.red() < 60 && c.blue() < 60; };
  // Each colour is tested on a row that must show it and on one that must not, so a handler that
  // paints every row alike fails too. Index 50024 is record 50025, a multiple of three and thus
  // marked.
  EXPECT_GT(pixelsOf(50024, 2, red), 0);    // row 50025: 925,50
  EXPECT_EQ(pixelsOf(50020, 2, red), 0);    // row 50021: 777,50
  EXPECT_GT(pixelsOf(50024, 3, green), 0);  // row 50025 is marked (every third row)
  EXPECT_EQ(pixelsOf(50023, 3, green), 0);  // row 50024 is not
}

TEST_F(SampleForm, PagesCheckAndRadioButtonsFollowTheModelsRules) {
  auto* tabs = WidgetOf<QTabWidget>(form->pgcPadrao);
  QTabBar* bar = tabs->tabBar();
  qttest::ClickAt(bar, bar->tabRect(3).center());  // disabled: refused
  EXPECT_EQ(form->pgcPadrao->ActivePage(), form->tshLista);
  EXPECT_EQ(tabs->currentIndex(), 0);
  qttest::ClickAt(bar, bar->tabRect(2).center());
  EXPECT_EQ(form->pgcPadrao->ActivePage(), form->tshNotas);
  EXPECT_EQ(tabs->currentIndex(), 2);

  auto* notes = WidgetOf<QTextBrowser>(form->dbrNota);
  // The raw text keeps the no-break space that the second expectation looks for; toPlainText()
  // would turn it into an ordinary space.
  const QString text = notes->document()->toRawText();
  EXPECT_TRUE(text.contains(QString::fromUtf8("Evento de formatura no salão principal."))) << text.toStdString();
  EXPECT_TRUE(text.contains(QString::fromUtf8("Confirmar o cardápio até\u00A0sexta."))) << text.toStdString();
  // The viewer is disabled in the model, yet its text keeps its colours rather than the greyed look.
  EXPECT_TRUE(notes->isEnabled());
  // Mouse events of a scrolling widget go to its viewport. As the Qt widget is enabled, it is the
  // model that has to refuse the focus here.
  qttest::Click(notes->viewport());
  EXPECT_NE(form->ActiveControl(), form->dbrNota);
  Shot(window, "sample_notes");

  // Both sides are checked for both buttons: Qt can clear the other radio button of a group by
  // itself, which would hide a model that had not done so.
  qttest::Click(ws.WidgetOf(*form->rbtMateriais));
  EXPECT_TRUE(form->rbtMateriais->Checked());
  EXPECT_FALSE(form->rbtProducao->Checked());
  EXPECT_TRUE(WidgetOf<QRadioButton>(form->rbtMateriais)->isChecked());
  EXPECT_FALSE(WidgetOf<QRadioButton>(form->rbtProducao)->isChecked());

  qttest::Click(ws.WidgetOf(*form->chbTodos));
  EXPECT_TRUE(form->chbTodos->Checked());
  EXPECT_TRUE(WidgetOf<QCheckBox>(form->chbTodos)->isChecked());
  EXPECT_EQ(form->log.back(), "todos S");
}

// Where a character position of a line edit is on screen.
QPoint CharAt(QLineEdit* line, int position) {
  const int y = line->height() / 2;
  // Scans from the left for the first pixel whose nearest caret position is the wanted one, then
  // steps one pixel further in. A position past the end of the text falls through to the last
  // pixel of the widget.
  for (int x = 0; x < line->width(); ++x)
    if (line->cursorPositionAt(QPoint(x, y)) >= position) return QPoint(x + 1, y);
  return QPoint(line->width() - 1, y);
}

// Sends a press, two moves and a release straight to the widget. The halfway move makes the
// selection grow in steps, and the release reports no button held, since Qt leaves the released
// button out of that state.
void Drag(QWidget* w, QPoint from, QPoint to) {
  auto send = [w](QEvent::Type type, QPoint at, Qt::MouseButtons held) {
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
  };
  send(QEvent::MouseButtonPress, from, Qt::LeftButton);
  send(QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
  send(QEvent::MouseMove, to, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, to, Qt::NoButton);
  qttest::Pump();
}

// Selections made with the keys and the mouse are the model's and show where the operator made them;
// the clipboard keys use the desktop's clipboard.
TEST_F(SampleForm, TextIsSelectedWithKeysAndTheMouseAndGoesThroughTheClipboard) {
  auto* name = WidgetOf<QLineEdit>(form->edtNmFilial);
  qttest::Click(name);
  qttest::TypeText(window, "Festa Junina");
  // Left puts the caret before the last A, and Shift+Home then selects back to the start: 11 of
  // the 12 characters, with the caret at position 0, the moving end of the selection.
  qttest::Key(window, Qt::Key_Left);
  qttest::Key(window, Qt::Key_Home, Qt::ShiftModifier);
  EXPECT_EQ(form->edtNmFilial->SelText(), "FESTA JUNIN");
  EXPECT_EQ(name->selectedText(), "FESTA JUNIN");
  EXPECT_EQ(name->cursorPosition(), 0);
  qttest::Key(window, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "FESTA JUNIN");

  // A drag over "JUN" selects it; typing replaces it.
  Drag(name, CharAt(name, 6), CharAt(name, 9));
  // In "FESTA JUNINA" the J begins at position 6 and the N of "JUN" ends at position 9, so the
  // drag covers exactly these three letters.
  EXPECT_EQ(form->edtNmFilial->SelText(), "JUN");
  EXPECT_EQ(name->selectedText(), "JUN");
  qttest::TypeText(window, "x");
  EXPECT_EQ(form->edtNmFilial->Text(), "FESTA XINA");

  // In a masked edit the caret goes where the click was; Ctrl+V pastes what fits the mask.
  auto* code = WidgetOf<QLineEdit>(form->medCdFilial);
  qttest::Click(code);
  qttest::TypeText(window, "0001");
  // Position 1 lies after the first of the four digits, so Shift+End selects the "001" behind it.
  qttest::ClickAt(code, CharAt(code, 1));
  qttest::Key(window, Qt::Key_End, Qt::ShiftModifier);
  EXPECT_EQ(form->medCdFilial->SelText(), "001");
  EXPECT_EQ(code->selectedText(), "001");
  QGuiApplication::clipboard()->setText("2-3");
  qttest::Key(window, Qt::Key_V, Qt::ControlModifier);
  // The dash doesn't fit the mask and is dropped, and 2 and 3 replace the selected "001" behind
  // the remaining 0. The widget shows a blank for the open fourth position, which the model's text
  // leaves out.
  EXPECT_EQ(form->medCdFilial->Text(), "023");
  EXPECT_EQ(code->text(), "023 ");
  EXPECT_EQ(code->cursorPosition(), 3);
}

// The focused check box and radio button show the style's focus frame, as the edits show their caret.
TEST_F(SampleForm, CheckAndRadioButtonsShowTheFocus) {
  // The element type is spelled out because a check box pointer and a radio button pointer have no
  // common type the compiler could deduce.
  for (TWinControl* box : std::initializer_list<TWinControl*>{form->chbTodos, form->rbtProducao}) {
    SCOPED_TRACE(box->Name());
    QWidget* w = ws.WidgetOf(*box);
    qttest::Click(ws.WidgetOf(*form->edtNmFilial));
    const QImage away = w->grab().toImage();
    // The focus arrives by Tab because a click would also change the checked state, and the
    // pictures would then differ for that reason. The limit of ten turns an unreachable control
    // into a failed assertion instead of an endless loop.
    for (int i = 0; i < 10 && form->ActiveControl() != box; ++i) qttest::Key(window, Qt::Key_Tab);
    ASSERT_EQ(form->ActiveControl(), box);
    EXPECT_TRUE(w->hasFocus());
    EXPECT_NE(w->grab().toImage(), away);
  }
}

TEST_F(SampleForm, AChoiceFromTheComboListGoesThroughTheModel) {
  auto* combo = WidgetOf<QComboBox>(form->cboSituacao);
  bool listed = false;
  // Registered before the click that opens the list. The row count is noted in a variable outside,
  // so the test also fails if no popup ever appears.
  qttest::WhenPopup([&](QWidget* popup) {
    auto* list = popup->findChild<QAbstractItemView*>();
    ASSERT_NE(list, nullptr);
    listed = list->model()->rowCount() == 3;
    // The open list is Qt's own: it takes the arrow keys and Enter itself.
    qttest::Key(list, Qt::Key_Down);
    qttest::Key(list, Qt::Key_Return);
  });
  qttest::Click(combo);
  qttest::Pump();
  EXPECT_TRUE(listed);
  EXPECT_EQ(form->ActiveControl(), form->cboSituacao);
  // The list has three entries, so index 2 is the last; the handler's log entry shows that the
  // choice reached the model and not just the widget.
  EXPECT_EQ(form->cboSituacao->ItemIndex(), 2);
  EXPECT_EQ(form->log.back(), "situacao Executadas");
  EXPECT_EQ(combo->currentText(), "Executadas");
}

TEST_F(SampleForm, TheSplitterResizesTheControlItSitsAgainst) {
  input::SelectPage(*form->pgcPadrao, 2);
  qttest::Pump();
  const int before = form->dbrNota->Height();
  QWidget* bar = ws.WidgetOf(*form->splNotas);
  // The points are in the splitter's own coordinates: from y 2 to y 32 is a move of 30 pixels
  // down, and the viewer above grows by the same 30.
  qttest::Drag(bar, QPoint(20, 2), QPoint(20, 32));
  EXPECT_EQ(form->dbrNota->Height(), before + 30);
  EXPECT_EQ(form->splNotas->Top(), form->dbrNota->Top() + form->dbrNota->Height());
  EXPECT_EQ(ws.WidgetOf(*form->dbrNota)->height(), before + 30);
  // The memo below gave up the space.
  EXPECT_EQ(form->memLog->Top(), form->splNotas->Top() + form->splNotas->Height());
}

TEST_F(SampleForm, TheGridsPopupMenuRunsItsItems) {
  int marked = 0;
  // Replaces the item's handler with a counter, so the test sees the click without depending on
  // what the form does with it. The item is looked up by name because the form has no field for
  // it.
  form->Find<TMenuItem>("mnuMarcar")->OnClick = [&](TObject*) { ++marked; };
  QStringList shown;
  qttest::WhenPopup([&](QWidget* popup) {
    auto* menu = qobject_cast<QMenu*>(popup);
    ASSERT_NE(menu, nullptr);
    for (QAction* a : menu->actions()) shown << a->text();
    // Triggering an action from code doesn't close its menu, so the menu is closed explicitly
    // afterwards.
    menu->actions()[0]->trigger();
    menu->close();
  });
  auto* view = WidgetOf<QTableView>(form->dbgPadrao);
  const QPoint at = view->visualRect(view->model()->index(1, 0)).center();
  // The event goes to the viewport, so its position is in viewport coordinates, and the global
  // position is derived from the same point.
  QContextMenuEvent event(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
  QApplication::sendEvent(view->viewport(), &event);
  qttest::Pump();
  EXPECT_EQ(shown, QStringList{"&Marcar"});
  EXPECT_EQ(marked, 1);
  // The popup menu has to know which control it was opened for, so that a handler can tell.
  EXPECT_EQ(form->popGrade->PopupComponent, form->dbgPadrao);
}

TEST_F(SampleForm, TheBusyAnimationCoversTheFormAndGoesAway) {
  // The state is checked before events are pumped: BusyShown() has to answer correctly as soon as
  // ShowBusy() returns, and likewise after HideBusy().
  ws.ShowBusy(form, "Carregando a lista...");
  EXPECT_TRUE(ws.BusyShown());
  qttest::Pump();
  Shot(window, "sample_busy");
  ws.HideBusy();
  EXPECT_FALSE(ws.BusyShown());
}

}  // namespace
