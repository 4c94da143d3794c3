#include "qtview/QtWindowSystem.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QFileDialog>
#include <QKeySequence>
#include <QLayout>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "Widgets.h"
#include "qtview/BusyOverlay.h"
#include "qtview/Convert.h"
#include "qtview/GridView.h"
#include "qtview/MessageBox.h"
#include "qtview/PrintLayout.h"
#include "toolkit/ui/Controls.h"

namespace qtview {

using namespace vcl;

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The window of a form: the frame (a top-level widget or the QMdiSubWindow), the optional menu bar and
// the client area the controls sit in.
struct FormWindow {
  QPointer<QWidget> frame;
  QPointer<QMdiSubWindow> sub;
  QPointer<QWidget> container;  // menu bar above the client
  QPointer<QMenuBar> menuBar;
  QPointer<QWidget> client;
  QEventLoop* modalLoop = nullptr;
};

// The character a key press types into the model by itself (the model's KeyDown types letters,
// digits and space); everything else printable is sent as typed text.
bool ModelTypesKey(WORD key, TShiftState shift) {
  if (Has(shift, ssCtrl) || Has(shift, ssAlt)) return false;
  if (key == VK_SPACE || (key >= 'A' && key <= 'Z')) return true;
  return key >= '0' && key <= '9' && !Has(shift, ssShift);
}

bool Printable(const QString& text) {
  if (text.isEmpty()) return false;
  for (QChar c : text)
    if (c.unicode() < 0x20 || c.unicode() == 0x7F) return false;
  return true;
}

// The client area of a form. Its size hint is the form's client size, so that the multi-document
// area's cascade and tiling start from the screen's size rather than from the menu bar's.
class ClientWidget : public QWidget {
 public:
  ClientWidget(const TCustomForm& form, QWidget* parent) : QWidget(parent), form_(form) {}
  QSize sizeHint() const override { return QSize(form_.ClientWidth(), form_.ClientHeight()); }

 private:
  const TCustomForm& form_;
};

}  // namespace

struct TQtWindowSystem::Impl : public QObject {
  QPointer<QMdiArea> mdi;
  // Qt may delete a widget itself (its window went away): the pointers know it.
  std::unordered_map<const TControl*, QPointer<QWidget>> widgets;
  // Keyed by the QObject side of the widget, so that a widget's destruction can remove it.
  std::unordered_map<const QObject*, TControl*> controls;
  std::unordered_map<const TCustomForm*, FormWindow> windows;
  std::unordered_set<const TMenuItem*> liveItems;
  std::unordered_set<const TCustomForm*> menusDirty;
  QPointer<TBusyOverlay> busy;
  bool overrideCursor = false;
  int quiet = 0;  // > 0 while the view itself moves Qt's state: its signals are not the operator's

  Impl() { QCoreApplication::instance()->installEventFilter(this); }
  ~Impl() override {
    QCoreApplication::instance()->removeEventFilter(this);
    if (overrideCursor) QApplication::restoreOverrideCursor();
    for (auto& [form, window] : windows) {
      if (window.modalLoop) window.modalLoop->quit();
      if (window.frame) delete window.frame.data();
    }
  }

  struct Quiet {
    Impl& impl;
    explicit Quiet(Impl& i) : impl(i) { ++impl.quiet; }
    ~Quiet() { --impl.quiet; }
  };

  void Map(const TControl& control, QWidget* w) {
    widgets[&control] = w;
    MapWidget(w, control);
  }

  void MapWidget(QWidget* w, const TControl& control) {
    if (!controls.count(w))
      QObject::connect(w, &QObject::destroyed, this, [this](QObject* gone) { controls.erase(gone); });
    controls[w] = const_cast<TControl*>(&control);
  }

  // ----- building -----

  static bool IsForm(const TControl& c) { return dynamic_cast<const TCustomForm*>(&c) != nullptr; }

  QWidget* ClientOf(const TWinControl& parent) {
    auto it = widgets.find(&parent);
    return it == widgets.end() ? nullptr : it->second;
  }

  // Builds the widget of a control and of all its children, once its parent has one.
  void Build(TControl& control) {
    if (widgets.count(&control)) return;
    TWinControl* parent = control.Parent();
    QWidget* parentWidget = parent ? ClientOf(*parent) : nullptr;
    if (!parentWidget) return;
    QWidget* w = nullptr;
    if (auto* sheet = dynamic_cast<TTabSheet*>(&control)) {
      auto* tabs = qobject_cast<QTabWidget*>(parentWidget);
      if (!tabs) return;
      Quiet q(*this);
      w = new QWidget();
      w->setAutoFillBackground(true);
      tabs->insertTab(std::min(sheet->PageIndex(), tabs->count()), w, Q(sheet->Caption()));
      Map(control, w);
      Prepare(*w);
      detail::ApplyChange(control, *w, TChange::Font);
      detail::ApplyChange(control, *w, TChange::Color);
      SyncTabs(*dynamic_cast<TPageControl*>(parent));
    } else {
      Quiet q(*this);
      w = detail::CreateWidget(control, parentWidget);
      Map(control, w);
      Prepare(*w);
      detail::ApplyAll(control, *w);
      Connect(control, *w);
    }
    if (auto* win = dynamic_cast<TWinControl*>(&control))
      for (int i = 0; i < win->ControlCount(); ++i) Build(*win->Controls(i));
    if (auto* pages = dynamic_cast<TPageControl*>(&control)) SyncTabs(*pages);
  }

  // The model decides where the focus goes; Qt's own focus chain is switched off.
  static void Prepare(QWidget& w) {
    w.setFocusPolicy(Qt::NoFocus);
    for (QWidget* inner : w.findChildren<QWidget*>()) inner->setFocusPolicy(Qt::NoFocus);
  }

  void SyncTabs(TPageControl& pages) {
    auto it = widgets.find(&pages);
    if (it == widgets.end()) return;
    auto* tabs = qobject_cast<QTabWidget*>(it->second);
    if (!tabs) return;
    Quiet q(*this);
    for (int i = 0; i < pages.PageCount(); ++i) {
      auto page = widgets.find(pages.Pages(i));
      if (page == widgets.end()) continue;
      const int at = tabs->indexOf(page->second);
      if (at < 0) continue;
      tabs->setTabText(at, Q(pages.Pages(i)->Caption()));
      tabs->setTabEnabled(at, pages.Pages(i)->Enabled());
      tabs->setTabVisible(at, pages.Pages(i)->TabVisible);
    }
    if (TTabSheet* active = pages.ActivePage()) {
      auto page = widgets.find(active);
      if (page != widgets.end()) tabs->setCurrentWidget(page->second);
    }
  }

  // Signals of widgets that carry a choice the model must make (combo lists, tab bars).
  void Connect(TControl& control, QWidget& w) {
    if (auto* combo = dynamic_cast<TComboBox*>(&control)) {
      auto* c = qobject_cast<QComboBox*>(&w);
      QObject::connect(c, &QComboBox::activated, this, [this, combo](int index) {
        if (quiet || !widgets.count(combo)) return;
        TEventScope scope;
        vcl::input::SelectItem(*combo, index);
        RefreshControl(*combo);
      });
    }
  }

  void RefreshControl(TControl& control) {
    auto it = widgets.find(&control);
    if (it == widgets.end() || !it->second) return;
    Quiet q(*this);
    detail::ApplyChange(control, *it->second, TChange::State);
    detail::ApplyChange(control, *it->second, TChange::Text);
  }

  FormWindow& EnsureWindow(TCustomForm& form) {
    FormWindow& win = windows[&form];
    if (win.frame) return win;
    Quiet q(*this);
    win.container = new QWidget();
    auto* layout = new QVBoxLayout(win.container);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    win.menuBar = new QMenuBar(win.container);
    win.menuBar->setNativeMenuBar(false);
    layout->addWidget(win.menuBar);
    win.client = new ClientWidget(form, win.container);
    win.client->setAutoFillBackground(true);
    layout->addWidget(win.client, 1);
    win.client->resize(form.ClientWidth(), form.ClientHeight());
    Map(form, win.client);
    MapWidget(win.container, form);
    MapWidget(win.menuBar, form);

    const bool mdiChild = form.FormStyle() == TFormStyle::fsMDIChild && mdi && !form.IsModal();
    if (mdiChild) {
      win.sub = mdi->addSubWindow(win.container);
      win.sub->setAttribute(Qt::WA_DeleteOnClose, false);
      win.frame = win.sub;
    } else {
      win.frame = win.container;
      win.container->setWindowFlags(form.IsModal() || form.BorderStyle() == TBorderStyle::bsDialog ? Qt::Dialog
                                                                                                   : Qt::Window);
    }
    MapWidget(win.frame, form);
    win.frame->installEventFilter(this);
    win.client->installEventFilter(this);
    Prepare(*win.container);
    detail::ApplyChange(form, *win.client, TChange::Font);
    detail::ApplyChange(form, *win.client, TChange::Color);
    ApplyFormText(form, win);
    RebuildMenu(form);
    for (int i = 0; i < form.ControlCount(); ++i) Build(*form.Controls(i));
    ApplyFormBounds(form, win);
    return win;
  }

  void ApplyFormText(TCustomForm& form, FormWindow& win) {
    if (win.frame) win.frame->setWindowTitle(Q(form.Caption()));
  }

  // The model's size is applied whenever it changes; its position only until the window is on screen,
  // since the operator may have moved it since.
  void ApplyFormBounds(TCustomForm& form, FormWindow& win) {
    if (!win.client || !win.frame) return;
    if (win.frame->isMaximized() || win.frame->isMinimized()) return;
    Quiet q(*this);
    const bool placed = win.frame->isVisible();
    const int menuHeight = win.menuBar && form.Menu() ? win.menuBar->sizeHint().height() : 0;
    const QSize client(form.ClientWidth(), form.ClientHeight());
    win.client->setMinimumSize(0, 0);
    win.container->resize(client.width(), client.height() + menuHeight);
    if (win.sub) {
      // The frame's size is only known once the sub-window is on screen; ShowForm places it again then.
      if (win.sub->isVisible())
        if (QLayout* layout = win.sub->layout()) layout->activate();
      const QSize extra = win.sub->isVisible() ? win.sub->size() - win.sub->widget()->size() : QSize(8, 27);
      const QSize outer(client.width() + extra.width(), client.height() + menuHeight + extra.height());
      if (placed)
        win.sub->resize(outer);
      else
        win.sub->setGeometry(QRect(QPoint(form.Left(), form.Top()), outer));
    } else if (!placed && form.Position == TPosition::poDesigned) {
      win.container->move(form.Left(), form.Top());
    }
  }

  void ApplyWindowState(TCustomForm& form, FormWindow& win) {
    if (!win.frame || !form.Visible()) return;
    Quiet q(*this);
    switch (form.WindowState()) {
      case TWindowState::wsMaximized:
        win.frame->showMaximized();
        break;
      case TWindowState::wsMinimized:
        win.frame->showMinimized();
        break;
      case TWindowState::wsNormal:
        win.frame->showNormal();
        break;
    }
  }

  void ShowForm(TCustomForm& form) {
    FormWindow& win = EnsureWindow(form);
    Quiet q(*this);
    if (form.Visible()) {
      const Qt::WindowModality modality = form.IsModal() ? Qt::ApplicationModal : Qt::NonModal;
      if (win.frame->windowModality() != modality) {
        win.frame->hide();
        win.frame->setWindowModality(modality);
      }
      const bool firstShow = !win.frame->isVisible();
      QWidget* over = QApplication::activeWindow();
      if (firstShow && form.Position != TPosition::poDesigned && form.Position != TPosition::poDefault)
        Centre(win, form.Position == TPosition::poScreenCenter ? nullptr : over);
      ApplyWindowState(form, win);
      win.frame->show();
      if (win.sub && form.WindowState() == TWindowState::wsNormal) ApplyFormBounds(form, win);
    } else {
      win.frame->hide();
    }
  }

  // Centres a top-level window over another one, or over the screen.
  static void Centre(FormWindow& win, QWidget* over) {
    if (win.sub) return;
    QRect area;
    if (over)
      area = over->frameGeometry();
    else if (QScreen* screen = QGuiApplication::primaryScreen())
      area = screen->availableGeometry();
    if (area.isEmpty()) return;
    QRect r(QPoint(0, 0), win.container->size());
    r.moveCenter(area.center());
    win.container->move(r.topLeft());
  }

  // ----- menus -----

  void RebuildMenu(TCustomForm& form) {
    FormWindow& win = windows[&form];
    if (!win.menuBar) return;
    menusDirty.erase(&form);
    win.menuBar->clear();
    TMainMenu* menu = form.Menu();
    win.menuBar->setVisible(menu != nullptr);
    if (!menu) return;
    for (int i = 0; i < menu->Items()->Count(); ++i) AddItem(win.menuBar.data(), *menu->Items()->Items(i));
  }

  void FillMenu(QMenu* qmenu, TMenuItem& item) {
    for (int i = 0; i < item.Count(); ++i) AddItem(qmenu, *item.Items(i));
  }

  template <class Target>
  void AddItem(Target* target, TMenuItem& item) {
    liveItems.insert(&item);
    if (!item.Visible()) return;
    if (item.IsSeparator()) {
      target->addSeparator();
      return;
    }
    if (item.Count() > 0) {
      QMenu* sub = target->addMenu(Q(item.Caption()));
      sub->setEnabled(item.Enabled());
      FillMenu(sub, item);
      return;
    }
    QString text = Q(item.Caption());
    // Shown beside the caption only: the form dispatches the shortcut keys itself.
    if (item.ShortCut() != scNone) text += QLatin1Char('\t') + Q(ShortCutToText(item.ShortCut()));
    QAction* action = target->addAction(text);
    action->setEnabled(item.Enabled());
    action->setCheckable(item.Checked() || item.RadioItem);
    action->setChecked(item.Checked());
    TMenuItem* target_item = &item;
    QObject::connect(action, &QAction::triggered, this, [this, target_item] {
      if (liveItems.count(target_item)) vcl::input::MenuClick(*target_item);
    });
  }

  // Menus change while one of their items' handlers runs (an open menu must not lose its actions
  // under it): the bar is rebuilt once the event is over.
  void MenuNeedsRebuild(TMenuItem& item) {
    TMenu* menu = item.Menu();
    for (auto& [form, win] : windows) {
      if (!menu || form->Menu() != menu || menusDirty.count(form)) continue;
      menusDirty.insert(form);
      const TCustomForm* f = form;
      QMetaObject::invokeMethod(
          this,
          [this, f] {
            if (menusDirty.count(f)) RebuildMenu(*const_cast<TCustomForm*>(f));
          },
          Qt::QueuedConnection);
    }
  }

  // ----- input -----

  // The search stops at the first window: a message box or a drop-down list has a form's widget as
  // its parent, but its keys and clicks are its own.
  TControl* ControlOf(const QObject* object) const {
    for (const QObject* o = object; o; o = o->parent()) {
      if (!o->isWidgetType()) continue;
      const auto* w = static_cast<const QWidget*>(o);
      auto it = controls.find(w);
      if (it != controls.end()) return it->second;
      if (w->isWindow()) return nullptr;
    }
    return nullptr;
  }

  QWidget* WidgetFor(const TControl& control) const {
    auto it = widgets.find(&control);
    return it == widgets.end() ? nullptr : it->second.data();
  }

  TCustomForm* FormOf(TControl* control) const {
    if (!control) return nullptr;
    if (auto* form = dynamic_cast<TCustomForm*>(control)) return form;
    return control->ParentForm();
  }

  // Each input handler holds an event scope: forms a handler releases are freed once the view is done
  // with the event, not under its feet.
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::ShortcutOverride: {
        // Qt's own shortcuts (button mnemonics) would bypass the form's key handling. Alt alone
        // is left to the menu bar, which opens when it is let go.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (!ControlOf(watched) || key == Qt::Key_Alt || key == Qt::Key_Shift || key == Qt::Key_Control) return false;
        event->accept();
        return true;
      }
      case QEvent::KeyPress:
        return KeyPress(watched, static_cast<QKeyEvent*>(event));
      case QEvent::MouseButtonPress:
        return MousePress(watched, static_cast<QMouseEvent*>(event), false);
      case QEvent::MouseButtonDblClick:
        return MousePress(watched, static_cast<QMouseEvent*>(event), true);
      case QEvent::Close:
        return CloseRequest(watched, static_cast<QCloseEvent*>(event));
      case QEvent::ContextMenu:
        return ContextMenu(watched, static_cast<QContextMenuEvent*>(event));
      case QEvent::WindowActivate:
        WindowActivated(watched);
        return false;
      case QEvent::WindowStateChange:
        WindowStateChanged(watched);
        return false;
      case QEvent::MouseMove:
        return MouseMove(watched, static_cast<QMouseEvent*>(event));
      case QEvent::Resize:
        ClientResized(watched);
        return false;
      default:
        return false;
    }
  }

  bool KeyPress(QObject* watched, QKeyEvent* event) {
    TEventScope scope;
    // The menu bar, once Alt has put it in charge, moves through its menus itself.
    for (QObject* o = watched; o; o = o->parent())
      if (qobject_cast<QMenuBar*>(o)) return false;
    TCustomForm* form = FormOf(ControlOf(watched));
    if (!form) return false;
    if (OpenMenuByLetter(*form, *event, watched)) return true;
    const WORD key = VirtualKey(*event);
    // Alt, Shift or Ctrl alone mean nothing to the model; Alt pressed and let go opens the menu bar.
    if (key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU) return false;
    TShiftState shift = ShiftState(event->modifiers());
    // The model types a letter key's case from Shift; Caps Lock is only in the text Qt reports.
    if (key >= 'A' && key <= 'Z' && event->text().size() == 1 && event->text()[0].isLetter())
      shift = event->text()[0].isUpper() ? (shift | ssShift) : (shift & ~TShiftState(ssShift));
    if (key != 0) vcl::input::KeyDown(*form, key, shift);
    if (!(key && ModelTypesKey(key, shift)) && Printable(event->text()) &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
      vcl::input::Type(*form, event->text().toStdString());
    return true;
  }

  // Alt with the underlined letter of one of the form's menus opens that menu, as on the desktop. Qt's
  // own menu-bar shortcuts cannot do it: the form takes every key first, and the host's menu bar
  // shares letters with the screen's.
  bool OpenMenuByLetter(const TCustomForm& form, const QKeyEvent& event, QObject* watched) {
    if ((event.modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier) return false;
    const auto it = windows.find(&form);
    if (it == windows.end()) return false;
    const QKeySequence pressed(QKeyCombination(Qt::AltModifier, Qt::Key(event.key())));
    // The form's own menus first, then the other menu bars of its top-level window (the host's).
    std::vector<QMenuBar*> bars;
    if (it->second.menuBar && form.Menu()) bars.push_back(it->second.menuBar);
    if (auto* w = qobject_cast<QWidget*>(watched))
      for (QMenuBar* bar : w->window()->findChildren<QMenuBar*>())
        if (!FormOwnsBar(bar) && bar->isVisible()) bars.push_back(bar);
    for (QMenuBar* bar : bars)
      for (QAction* action : bar->actions()) {
        if (action->menu() && action->isVisible() && action->isEnabled() &&
            QKeySequence::mnemonic(action->text()) == pressed) {
          bar->setActiveAction(action);
          return true;
        }
      }
    return false;
  }

  bool FormOwnsBar(const QMenuBar* bar) const {
    for (const auto& [form, win] : windows)
      if (win.menuBar == bar) return true;
    return false;
  }

  bool MousePress(QObject* watched, QMouseEvent* event, bool twice) {
    TEventScope scope;
    if (event->button() != Qt::LeftButton) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget) return false;
    TControl* control = ControlOf(widget);
    if (!control || IsForm(*control)) return false;
    // Grids, splitters and scroll bars handle their own clicks.
    if (dynamic_cast<TDBGrid*>(control) || dynamic_cast<TSplitter*>(control) || qobject_cast<QScrollBar*>(widget))
      return false;
    if (auto* bar = qobject_cast<QTabBar*>(widget)) {
      auto* pages = dynamic_cast<TPageControl*>(control);
      if (!pages) return false;
      const int index = bar->tabAt(event->position().toPoint());
      if (index >= 0) vcl::input::SelectPage(*pages, index);
      SyncTabs(*pages);
      return true;
    }
    if (auto* combo = dynamic_cast<TComboBox*>(control)) {
      // Opening the list is Qt's; choosing from it comes back through activated().
      return !vcl::input::Focus(*combo);
    }
    if (dynamic_cast<TPageControl*>(control)) return false;
    auto* edit = dynamic_cast<TCustomEdit*>(control);
    // A button inside an edit (its drop-down): the edit takes the focus, the button its click.
    if (edit && widget != WidgetFor(*control) && qobject_cast<QAbstractButton*>(widget))
      return !vcl::input::Focus(*edit);
    if (auto* line = qobject_cast<QLineEdit*>(widget); edit && line) {
      const int at = line->cursorPositionAt(event->position().toPoint());
      if (twice)
        vcl::input::DoubleClick(*control), vcl::input::SelectWord(*edit, at);
      else if (vcl::input::Click(*control))
        vcl::input::PlaceCaret(*edit, at, event->modifiers() & Qt::ShiftModifier);
      RefreshControl(*control);
      return true;
    }
    if (twice)
      vcl::input::DoubleClick(*control);
    else
      vcl::input::Click(*control);
    RefreshControl(*control);
    return true;
  }

  // Dragging in an edit selects from where the button went down.
  bool MouseMove(QObject* watched, QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) return false;
    auto* line = qobject_cast<QLineEdit*>(watched);
    auto* edit = line ? dynamic_cast<TCustomEdit*>(ControlOf(line)) : nullptr;
    if (!edit || WidgetFor(*edit) != line) return false;
    TEventScope scope;
    if (edit->Focused()) vcl::input::PlaceCaret(*edit, line->cursorPositionAt(event->position().toPoint()), true);
    RefreshControl(*edit);
    return true;
  }

  // The pop-up menu of the control clicked, or of the nearest parent that has one.
  bool ContextMenu(QObject* watched, QContextMenuEvent* event) {
    TEventScope scope;
    TControl* control = ControlOf(watched);
    while (control && !control->PopupMenu()) control = control->Parent();
    if (!control || !control->EffectivelyEnabled()) return false;
    TPopupMenu* menu = control->PopupMenu();
    menu->PopupComponent = control;
    const QPoint at = event->globalPos();
    try {
      menu->Popup(at.x(), at.y());
    } catch (...) {
      if (Application) Application->HandleException();
    }
    return true;
  }

  bool CloseRequest(QObject* watched, QCloseEvent* event) {
    TEventScope scope;
    auto* widget = qobject_cast<QWidget*>(watched);
    TControl* control = widget ? ControlOf(widget) : nullptr;
    auto* form = dynamic_cast<TCustomForm*>(control);
    if (!form) return false;
    auto it = windows.find(form);
    if (it == windows.end() || it->second.frame != widget) return false;
    // The model decides whether and how the form closes; it hides the window itself.
    event->ignore();
    vcl::input::CloseForm(*form);
    return true;
  }

  void WindowActivated(QObject* watched) {
    TEventScope scope;
    if (quiet) return;
    auto* form = dynamic_cast<TCustomForm*>(ControlOf(watched));
    if (!form || !Application || Application->ActiveForm() == form) return;
    auto it = windows.find(form);
    if (it == windows.end() || it->second.frame != watched) return;
    vcl::input::ActivateForm(*form);
  }

  // The operator maximised, minimised or restored the window: the model learns it, so that setting a
  // state from code later is a change again.
  void WindowStateChanged(QObject* watched) {
    TEventScope scope;
    if (quiet) return;
    auto* form = dynamic_cast<TCustomForm*>(ControlOf(watched));
    if (!form) return;
    auto it = windows.find(form);
    if (it == windows.end() || it->second.frame != watched) return;
    const QWidget* frame = it->second.frame;
    const TWindowState state = frame->isMinimized()   ? TWindowState::wsMinimized
                               : frame->isMaximized() ? TWindowState::wsMaximized
                                                      : TWindowState::wsNormal;
    if (state != form->WindowState()) vcl::input::ChangeWindowState(*form, state);
  }

  void ClientResized(QObject* watched) {
    TEventScope scope;
    auto* form = dynamic_cast<TCustomForm*>(ControlOf(watched));
    if (!form) return;
    auto it = windows.find(form);
    if (it == windows.end() || it->second.client != watched) return;
    if (quiet) {
      // A size the view itself set follows the model, but one Qt chose meanwhile (a window shown
      // maximised, the area's cascade) does not: the model learns it once the view is done.
      const TCustomForm* f = form;
      QMetaObject::invokeMethod(
          this, [this, f] { SyncClientSize(*f); }, Qt::QueuedConnection);
      return;
    }
    SyncClientSize(*form);
  }

  void SyncClientSize(const TCustomForm& form) {
    auto it = windows.find(&form);
    if (it == windows.end() || !it->second.client || quiet) return;
    TEventScope scope;
    auto& f = const_cast<TCustomForm&>(form);
    const QSize size = it->second.client->size();
    if (size.width() == f.ClientWidth() && size.height() == f.ClientHeight()) return;
    // The window's size, whoever gave it (also under a modal dialog): not input the model may refuse.
    try {
      f.SetClientSize(size.width(), size.height());
    } catch (...) {
      if (Application) Application->HandleException();
    }
  }

  // ----- changes from the model -----

  void FormChanged(TCustomForm& form, TChange change) {
    if (change == TChange::Visible) {
      if (form.Visible() || windows.count(&form)) ShowForm(form);
      return;
    }
    auto it = windows.find(&form);
    if (it == windows.end() || !it->second.client) return;
    FormWindow& win = it->second;
    Quiet q(*this);
    switch (change) {
      case TChange::Text:
        ApplyFormText(form, win);
        break;
      case TChange::Bounds:
        ApplyFormBounds(form, win);
        break;
      case TChange::State:
        ApplyWindowState(form, win);
        break;
      case TChange::Items:
        RebuildMenu(form);
        break;
      case TChange::ModalResult:
        if (win.modalLoop && form.ModalResult() != mrNone) win.modalLoop->quit();
        break;
      case TChange::Font:
      case TChange::Color:
      case TChange::Enabled:
        detail::ApplyChange(form, *win.client, change);
        break;
      default:
        break;
    }
  }

  void Changed(TControl& control, TChange change) {
    if (auto* form = dynamic_cast<TCustomForm*>(&control); form && !control.Parent()) {
      FormChanged(*form, change);
      return;
    }
    if (change == TChange::Created) {
      Build(control);
      return;
    }
    auto it = widgets.find(&control);
    if (it == widgets.end() || !it->second) return;
    QWidget* w = it->second;
    Quiet q(*this);
    if (auto* sheet = dynamic_cast<TTabSheet*>(&control)) {
      if (change == TChange::Text || change == TChange::Enabled || change == TChange::Appearance)
        if (auto* pages = sheet->PageControl()) SyncTabs(*pages);
      if (change == TChange::Font || change == TChange::Color) detail::ApplyChange(control, *w, change);
      return;
    }
    if (change == TChange::Parent) {
      Forget(control);
      Build(control);
      return;
    }
    detail::ApplyChange(control, *w, change);
    if (auto* pages = dynamic_cast<TPageControl*>(&control); pages && change != TChange::Bounds) SyncTabs(*pages);
  }

  // Drops the widgets of a control and its children; they are deleted once Qt is done with the event.
  void Forget(const TControl& control) {
    auto it = widgets.find(&control);
    if (it == widgets.end()) return;
    QWidget* w = it->second;
    widgets.erase(it);
    if (!w) return;
    std::vector<const QObject*> inner;
    for (auto& [object, c] : controls)
      if (object == w || w->isAncestorOf(static_cast<const QWidget*>(object))) inner.push_back(object);
    for (const QObject* object : inner) {
      TControl* c = controls[object];
      controls.erase(object);
      if (c != &control) widgets.erase(c);
    }
    if (auto* view = dynamic_cast<TGridView*>(w)) view->Detach();
    w->hide();
    w->deleteLater();
  }

  void Destroying(TControl& control) {
    auto win = std::find_if(windows.begin(), windows.end(),
                            [&](const auto& entry) { return static_cast<const TControl*>(entry.first) == &control; });
    if (win != windows.end()) {
      const TCustomForm* form = win->first;
      FormWindow window = win->second;
      windows.erase(win);
      menusDirty.erase(form);
      if (window.modalLoop) window.modalLoop->quit();
      std::erase_if(controls, [&](const auto& entry) { return entry.second == &control; });
      widgets.erase(&control);
      if (window.frame) {
        window.frame->hide();
        window.frame->deleteLater();
      }
      return;
    }
    Forget(control);
  }
};

TQtWindowSystem::TQtWindowSystem() : impl_(std::make_unique<Impl>()) {
  if (Application) Application->SetWindowSystem(this);
}

TQtWindowSystem::~TQtWindowSystem() {
  if (Application && Application->WindowSystem() == this) Application->SetWindowSystem(nullptr);
}

void TQtWindowSystem::SetMdiArea(QMdiArea* area) {
  impl_->mdi = area;
  if (!area) return;
  QObject::connect(area, &QMdiArea::subWindowActivated, impl_.get(), [this](QMdiSubWindow* sub) {
    if (sub) impl_->WindowActivated(sub);
  });
}

QMdiArea* TQtWindowSystem::MdiArea() const { return impl_->mdi; }

QWidget* TQtWindowSystem::WidgetOf(const TControl& control) const {
  auto it = impl_->widgets.find(&control);
  return it == impl_->widgets.end() ? nullptr : it->second;
}

QWidget* TQtWindowSystem::WindowOf(const TCustomForm& form) const {
  auto it = impl_->windows.find(&form);
  return it == impl_->windows.end() ? nullptr : it->second.frame.data();
}

TControl* TQtWindowSystem::ControlOf(const QWidget* widget) const { return impl_->ControlOf(widget); }

void TQtWindowSystem::ShowBusy(const TCustomForm* form, const std::string& caption) {
  if (!form && Application) form = Application->MainForm();
  QWidget* over = form ? WindowOf(*form) : nullptr;
  if (auto* sub = qobject_cast<QMdiSubWindow*>(over)) over = sub->widget();
  if (!over) over = QApplication::activeWindow();
  if (!over) return;
  HideBusy();
  impl_->busy = new TBusyOverlay(over);
  impl_->busy->Start(Q(caption));
}

void TQtWindowSystem::HideBusy() {
  if (!impl_->busy) return;
  impl_->busy->Stop();
  impl_->busy->deleteLater();
  impl_->busy = nullptr;
}

bool TQtWindowSystem::BusyShown() const { return impl_->busy && impl_->busy->Running(); }

void TQtWindowSystem::ControlChanged(TControl& control, TChange change) { impl_->Changed(control, change); }

void TQtWindowSystem::ControlDestroying(TControl& control) { impl_->Destroying(control); }

void TQtWindowSystem::MenuChanged(TMenuItem& item) {
  impl_->liveItems.insert(&item);
  impl_->MenuNeedsRebuild(item);
}

void TQtWindowSystem::MenuDestroying(TMenuItem& item) {
  impl_->liveItems.erase(&item);
  impl_->MenuNeedsRebuild(item);
}

void TQtWindowSystem::FocusChanged(TCustomForm& form, TWinControl* focused) {
  auto it = impl_->windows.find(&form);
  if (it == impl_->windows.end()) return;
  Impl::Quiet q(*impl_);
  QWidget* target = focused ? WidgetOf(*focused) : nullptr;
  if (target) {
    // The style draws the focus (the frame round a check box's caption) only in a window told that
    // the keyboard moves it; the model's focus is the keyboard's.
    target->window()->setAttribute(Qt::WA_KeyboardFocusChange);
    target->setFocus(Qt::OtherFocusReason);
    impl_->RefreshControl(*focused);
  } else if (it->second.client) {
    it->second.client->setFocus(Qt::OtherFocusReason);
  }
}

void TQtWindowSystem::FormActivated(TCustomForm& form) {
  FormWindow& win = impl_->EnsureWindow(form);
  Impl::Quiet q(*impl_);
  if (win.sub && impl_->mdi) {
    impl_->mdi->setActiveSubWindow(win.sub);
  } else if (win.frame) {
    win.frame->raise();
    win.frame->activateWindow();
  }
  if (TWinControl* focused = form.ActiveControl()) FocusChanged(form, focused);
}

void TQtWindowSystem::RunModal(TCustomForm& form) {
  FormWindow& win = impl_->EnsureWindow(form);
  {
    Impl::Quiet q(*impl_);
    win.frame->show();
    win.frame->raise();
    win.frame->activateWindow();
    if (TWinControl* focused = form.ActiveControl()) FocusChanged(form, focused);
  }
  if (form.ModalResult() != mrNone) return;
  QEventLoop loop;
  win.modalLoop = &loop;
  loop.exec();
  auto it = impl_->windows.find(&form);
  if (it != impl_->windows.end()) it->second.modalLoop = nullptr;
}

namespace {

// The window a dialog of the model belongs over: the active form's.
QWidget* DialogParent(const TQtWindowSystem& ws) {
  if (Application && Application->ActiveForm())
    if (QWidget* window = ws.WindowOf(*Application->ActiveForm())) return window->window();
  return nullptr;
}

}  // namespace

TModalResult TQtWindowSystem::MessageBox(const TMessageBoxRequest& request) {
  return RunMessageBox(request, DialogParent(*this));
}

std::optional<std::string> TQtWindowSystem::SaveFileName(const TSaveDialogRequest& request) {
  QStringList filters;
  for (const TFileFilter& f : request.Filters) filters << Q(f.Description + " (" + f.Pattern + ")");
  filters << QStringLiteral("Todos os arquivos (*)");
  QFileDialog dialog(DialogParent(*this), Q(request.Title), Q(request.FileName), filters.join(QStringLiteral(";;")));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(Q(request.DefaultExt));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().constFirst().toStdString();
}

void TQtWindowSystem::ExportPdf(const TPrintDocument& document, const std::string& fileName) {
  QPrinter printer(QPrinter::HighResolution);
  SetUpPrinter(printer, document);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(Q(fileName));
  if (!PaintDocument(printer, document))
    throw std::runtime_error("Não foi possível gravar o arquivo " + fileName + ".");
}

void TQtWindowSystem::PrintPreview(const TPrintDocument& document) {
  QPrinter printer(QPrinter::HighResolution);
  SetUpPrinter(printer, document);
  QPrintPreviewDialog dialog(&printer, DialogParent(*this));
  dialog.setWindowTitle(QStringLiteral("Visualizar impressão"));
  dialog.resize(900, 700);  // a page readable at once, not the dialog's small default
  QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested,
                   [&document](QPrinter* target) { PaintDocument(*target, document); });
  dialog.exec();
}

void TQtWindowSystem::Popup(TPopupMenu& menu, TPoint where) {
  QMenu qmenu;
  impl_->FillMenu(&qmenu, *menu.Items());
  qmenu.exec(QPoint(where.X, where.Y));
}

void TQtWindowSystem::CursorChanged(TCursor cursor) {
  const bool busy = cursor == TCursor::crHourGlass;
  if (busy && !impl_->overrideCursor) QApplication::setOverrideCursor(Qt::WaitCursor);
  if (!busy && impl_->overrideCursor) QApplication::restoreOverrideCursor();
  impl_->overrideCursor = busy;
}

TSize TQtWindowSystem::DisplaySize() const {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return {};
  return TSize{screen->size().width(), screen->size().height()};
}

std::string TQtWindowSystem::ClipboardText() const { return QGuiApplication::clipboard()->text().toStdString(); }

void TQtWindowSystem::SetClipboardText(const std::string& text) {
  QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

void TQtWindowSystem::ProcessMessages() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

}  // namespace qtview
