/*
 * Builds the Qt widget for a model control and copies the control's properties onto it.
 * CreateWidget picks the widget by the control's type, ApplyAll brings a new widget fully up to
 * date, and ApplyChange repeats just the step that a later change needs. Data flows from model to
 * widget here, except in the splitter, whose drag sets a size in the model. Both sides are tested
 * by cast, so a pair that does not match is left alone or just repainted.
 */
#include "Widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolButton>

#include "qtview/Convert.h"
#include "qtview/GridView.h"
#include "qtview/RtfView.h"
#include "toolkit/ui/Controls.h"

#include <algorithm>

namespace qtview::detail {
namespace {

// The model's strings are read as UTF-8.
QString Q(const std::string& s) { return QString::fromStdString(s); }

// Panels draw their own bevels and caption, the way the screens were laid out.
class PanelWidget : public QWidget {
 public:
  // The background is filled from the palette before paintEvent runs, so only bevels and caption
  // are drawn there. The panel is held by reference and has to outlive the widget.
  PanelWidget(vcl::TPanel& panel, QWidget* parent) : QWidget(parent), panel_(panel) { setAutoFillBackground(true); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    QRect r = rect();
    DrawBevel(p, r, panel_.BevelOuter());
    // Each bevel shrinks r, so the inner one lies inside the outer one and the border. With a
    // one-pixel outer bevel and a border of 2, a panel 100 wide draws its inner bevel from x = 3
    // to 96.
    r.adjust(panel_.BorderWidth(), panel_.BorderWidth(), -panel_.BorderWidth(), -panel_.BorderWidth());
    DrawBevel(p, r, panel_.BevelInner());
    if (!panel_.Caption().empty()) {
      p.setFont(font());
      p.setPen(ToQColor(panel_.Font().Color));
      int align = Qt::AlignVCenter;
      switch (panel_.Alignment) {
        case vcl::TAlignment::taLeftJustify:
          align |= Qt::AlignLeft;
          break;
        case vcl::TAlignment::taRightJustify:
          align |= Qt::AlignRight;
          break;
        case vcl::TAlignment::taCenter:
          align |= Qt::AlignHCenter;
          break;
      }
      p.drawText(r.adjusted(2, 0, -2, 0), align, Q(vcl::StripHotkey(panel_.Caption())));
    }
  }

 private:
  // Narrows r by one pixel on each side for the next bevel. bvSpace takes that pixel without
  // drawing, while bvNone takes nothing.
  static void DrawBevel(QPainter& p, QRect& r, vcl::TBevelCut cut) {
    if (cut == vcl::TBevelCut::bvNone) return;
    if (cut != vcl::TBevelCut::bvSpace) {
      const QColor light(255, 255, 255);
      const QColor dark(128, 128, 128);
      const bool raised = cut == vcl::TBevelCut::bvRaised;
      p.setPen(raised ? light : dark);
      p.drawLine(r.topLeft(), r.topRight());
      p.drawLine(r.topLeft(), r.bottomLeft());
      p.setPen(raised ? dark : light);
      p.drawLine(r.bottomLeft(), r.bottomRight());
      p.drawLine(r.topRight(), r.bottomRight());
    }
    r.adjust(1, 1, -1, -1);
  }

  vcl::TPanel& panel_;
};

// A splitter resizes the control it sits against, as the operator drags it; the model lays the rest
// out again.
class SplitterWidget : public QWidget {
 public:
  SplitterWidget(vcl::TSplitter& splitter, QWidget* parent) : QWidget(parent), splitter_(splitter) {
    setCursor(Across() ? Qt::SplitVCursor : Qt::SplitHCursor);
  }

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    // The neighbour is looked up once per drag; without one the moves that follow do nothing.
    target_ = Neighbour();
    if (!target_ || event->button() != Qt::LeftButton) return;
    // Global coordinates, because the splitter itself moves while it is dragged and local ones
    // would shift with it.
    start_ = event->globalPosition().toPoint();
    startSize_ = Across() ? target_->Height() : target_->Width();
  }

  void mouseMoveEvent(QMouseEvent* event) override {
    if (!target_ || !(event->buttons() & Qt::LeftButton)) return;
    const QPoint delta = event->globalPosition().toPoint() - start_;
    const vcl::TAlign align = splitter_.Align();
    // The size is worked out from the start of the drag rather than from the last move, so the
    // edge finds the pointer again after running into a limit. From 200, a move of 30 to the right
    // gives 230 for alLeft and 170 for alRight.
    int size = startSize_;
    switch (align) {
      case vcl::TAlign::alTop:
        size += delta.y();
        break;
      case vcl::TAlign::alBottom:
        size -= delta.y();
        break;
      case vcl::TAlign::alLeft:
        size += delta.x();
        break;
      case vcl::TAlign::alRight:
        size -= delta.x();
        break;
      default:
        return;
    }
    // Not null here, since Neighbour returns a target only when there is a parent.
    const vcl::TWinControl* parent = splitter_.Parent();
    const int room = Across() ? parent->ClientHeight() : parent->ClientWidth();
    // Leaves MinSize on both sides: with MinSize 30 and room 400 the range is 30 to 370. The inner
    // max keeps the upper limit from falling below the lower one, which std::clamp does not allow;
    // with room 50 the size is 30.
    size = std::clamp(size, splitter_.MinSize, std::max(splitter_.MinSize, room - splitter_.MinSize));
    vcl::TEventScope scope;
    try {
      if (Across())
        target_->SetHeight(size);
      else
        target_->SetWidth(size);
    } catch (...) {
      // Resizing runs model code that may throw, and an exception must not travel up through Qt's
      // event handling.
      if (vcl::Application) vcl::Application->HandleException();
    }
  }

  void mouseReleaseEvent(QMouseEvent*) override { target_ = nullptr; }

 private:
  // True for a bar that lies across its parent, where dragging changes heights; any other
  // alignment works on widths.
  bool Across() const { return splitter_.Align() == vcl::TAlign::alTop || splitter_.Align() == vcl::TAlign::alBottom; }

  // The visible control of the same alignment that touches the splitter on its parent's side.
  vcl::TControl* Neighbour() const {
    const vcl::TWinControl* parent = splitter_.Parent();
    if (!parent) return nullptr;
    for (int i = 0; i < parent->ControlCount(); ++i) {
      vcl::TControl* c = parent->Controls(i);
      // Edges have to match exactly: an alLeft control with Right 200 belongs to a splitter with
      // Left 200, and a gap of one pixel means no neighbour.
      if (c == &splitter_ || !c->Visible() || c->Align() != splitter_.Align()) continue;
      const vcl::TRect r = c->BoundsRect();
      const vcl::TRect s = splitter_.BoundsRect();
      switch (splitter_.Align()) {
        case vcl::TAlign::alTop:
          if (r.Bottom == s.Top) return c;
          break;
        case vcl::TAlign::alBottom:
          if (r.Top == s.Bottom) return c;
          break;
        case vcl::TAlign::alLeft:
          if (r.Right == s.Left) return c;
          break;
        case vcl::TAlign::alRight:
          if (r.Left == s.Right) return c;
          break;
        default:
          break;
      }
    }
    return nullptr;
  }

  vcl::TSplitter& splitter_;
  // Set only while a button is held, so no pointer to a control is kept between drags.
  vcl::TControl* target_ = nullptr;
  QPoint start_;
  int startSize_ = 0;
};

// "&Filial:" as rich text with the F underlined.
QString UnderlinedAccelerator(const std::string& caption) {
  QString out;
  const QString text = Q(caption);
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == QLatin1Char('&') && i + 1 < text.size()) {
      // Steps over the '&'. In "&&" the second one falls through to the plain append and shows as
      // a single '&'; a lone '&' at the very end is kept as it is.
      ++i;
      if (text[i] != QLatin1Char('&')) {
        // The result is read as HTML, so each character is escaped; a '<' in a caption would
        // otherwise start a tag.
        out += QStringLiteral("<u>") + QString(text[i]).toHtmlEscaped() + QStringLiteral("</u>");
        continue;
      }
    }
    out += QString(text[i]).toHtmlEscaped();
  }
  return out;
}

Qt::Alignment ToQtAlignment(vcl::TAlignment a) {
  switch (a) {
    case vcl::TAlignment::taRightJustify:
      return Qt::AlignRight | Qt::AlignVCenter;
    case vcl::TAlignment::taCenter:
      return Qt::AlignHCenter | Qt::AlignVCenter;
    case vcl::TAlignment::taLeftJustify:
      break;
  }
  return Qt::AlignLeft | Qt::AlignVCenter;
}

// A style that includes the bar lets it appear when the content overflows; otherwise it stays
// hidden even then.
Qt::ScrollBarPolicy Policy(vcl::TScrollStyle style, bool vertical) {
  const bool on = style == vcl::TScrollStyle::ssBoth ||
                  style == (vertical ? vcl::TScrollStyle::ssVertical : vcl::TScrollStyle::ssHorizontal);
  return on ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
}

void ApplyScrollBars(QAbstractScrollArea& area, vcl::TScrollStyle style) {
  area.setVerticalScrollBarPolicy(Policy(style, true));
  area.setHorizontalScrollBarPolicy(Policy(style, false));
}

// The model's caret and selection in the shown text (a masked edit's literals counted).
void ShowSelection(const vcl::TCustomEdit& edit, QLineEdit& line) {
  int from = 0;
  int to = 0;
  edit.ShownSelection(from, to);
  const int caret = edit.ShownPosition(edit.Caret());
  // QLineEdit puts its caret at start plus length, so a caret on the left needs a negative length.
  // For 2 to 5 with the caret at 2 the call is setSelection(5, -3); with the caret at 5 it is
  // setSelection(2, 3).
  if (to > from)
    line.setSelection(caret <= from ? to : from, caret <= from ? from - to : to - from);
  else
    line.setCursorPosition(caret);
}

// A masked edit shows its EditText, the form that ShowSelection's positions count in, so the two
// have to stay in step.
QString LineEditText(vcl::TCustomEdit& edit) {
  if (auto* masked = dynamic_cast<vcl::TMaskEdit*>(&edit); masked && masked->IsMasked()) return Q(masked->EditText());
  return Q(edit.Text());
}

// Text means different things by widget: edits and memos take Text(), labels, buttons and group
// boxes take Caption().
void ApplyText(vcl::TControl& control, QWidget& w) {
  if (auto* rich = dynamic_cast<vcl::TDBRichEdit*>(&control)) {
    if (auto* browser = qobject_cast<QTextBrowser*>(&w)) LoadRichText(*browser->document(), rich->Text());
  } else if (auto* memo = qobject_cast<QPlainTextEdit*>(&w)) {
    // Setting the text again would reset caret and scroll position, so equal text is left alone.
    if (memo->toPlainText() != Q(control.Text())) memo->setPlainText(Q(control.Text()));
  } else if (auto* line = qobject_cast<QLineEdit*>(&w)) {
    if (auto* edit = dynamic_cast<vcl::TCustomEdit*>(&control)) {
      line->setText(LineEditText(*edit));
      ShowSelection(*edit, *line);  // setText drops it
    }
  } else if (auto* combo = qobject_cast<QComboBox*>(&w)) {
    // A list without a typing field shows its current item, which ApplyState selects.
    if (combo->isEditable()) combo->setEditText(Q(control.Text()));
  } else if (auto* label = qobject_cast<QLabel*>(&w)) {
    auto* l = dynamic_cast<vcl::TLabel*>(&control);
    // Only a label that hands its accelerator on shows it underlined; the form handles the key.
    if (l && l->FocusControl() && vcl::Accelerator(control.Caption())) {
      label->setTextFormat(Qt::RichText);
      label->setText(UnderlinedAccelerator(control.Caption()));
    } else {
      // Set each time, since the label may have shown rich text before, and a caption containing
      // markup characters must appear literally.
      label->setTextFormat(Qt::PlainText);
      label->setText(Q(vcl::StripHotkey(control.Caption())));
    }
  } else if (auto* button = qobject_cast<QAbstractButton*>(&w)) {
    // Qt reads '&' as the accelerator mark too, so the caption goes over unchanged.
    button->setText(Q(control.Caption()));
  } else if (auto* group = qobject_cast<QGroupBox*>(&w)) {
    group->setTitle(Q(control.Caption()));
  } else {
    // Widgets that paint their own caption, such as PanelWidget, read it from the model on the
    // next paint.
    w.update();
  }
}

void ApplyState(vcl::TControl& control, QWidget& w) {
  if (auto* edit = dynamic_cast<vcl::TCustomEdit*>(&control)) {
    if (auto* line = qobject_cast<QLineEdit*>(&w)) {
      line->setReadOnly(edit->ReadOnly());
      ShowSelection(*edit, *line);
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(&w)) {
      QTextCursor c = memo->textCursor();
      c.setPosition(edit->SelStart());
      // The first setPosition drops the anchor at the start and this one moves only the caret, so
      // the selection runs forward with the caret at its end.
      if (edit->SelLength() > 0) c.setPosition(edit->SelStart() + edit->SelLength(), QTextCursor::KeepAnchor);
      memo->setTextCursor(c);
    }
  } else if (auto* check = dynamic_cast<vcl::TCheckBox*>(&control)) {
    if (auto* b = qobject_cast<QAbstractButton*>(&w)) b->setChecked(check->Checked());
  } else if (auto* radio = dynamic_cast<vcl::TRadioButton*>(&control)) {
    if (auto* b = qobject_cast<QAbstractButton*>(&w)) b->setChecked(radio->Checked());
  } else if (auto* speed = dynamic_cast<vcl::TSpeedButton*>(&control)) {
    if (auto* b = qobject_cast<QToolButton*>(&w)) {
      // Comes before setChecked, which has no effect on a button that is not checkable. Group 0 is
      // an ordinary push button.
      b->setCheckable(speed->GroupIndex != 0);
      b->setChecked(speed->Down());
    }
  } else if (auto* combo = dynamic_cast<vcl::TComboBox*>(&control)) {
    if (auto* c = qobject_cast<QComboBox*>(&w)) {
      c->setCurrentIndex(combo->ItemIndex());
      // Has to follow setCurrentIndex, which overwrites the typing field with the item's text.
      if (c->isEditable()) c->setEditText(Q(combo->Text()));
    }
  } else if (auto* view = dynamic_cast<TGridView*>(&w)) {
    view->Sync();
  }
}

void ApplyItems(vcl::TControl& control, QWidget& w) {
  if (auto* combo = dynamic_cast<vcl::TComboBox*>(&control)) {
    if (auto* c = qobject_cast<QComboBox*>(&w)) {
      // clear and addItem move the current index, the first item added becoming current. Blocked
      // signals keep that from looking like a choice by the operator, and the block also covers
      // the ApplyState below, which puts the model's index back.
      QSignalBlocker block(c);
      c->clear();
      for (const std::string& item : combo->Items()) c->addItem(Q(item));
      ApplyState(control, w);
    }
  } else if (auto* view = dynamic_cast<TGridView*>(&w)) {
    view->Sync();
  } else {
    // Controls without an item list of their own, such as memos, show the change as new text.
    ApplyText(control, w);
  }
}

void ApplyAppearance(vcl::TControl& control, QWidget& w) {
  if (auto* speed = dynamic_cast<vcl::TSpeedButton*>(&control)) {
    if (auto* b = qobject_cast<QToolButton*>(&w)) {
      b->setAutoRaise(speed->Flat());
      const QPixmap glyph = ToPixmap(speed->Glyph());
      b->setIcon(QIcon(glyph));
      // Shows the glyph at its own size instead of the style's icon size, which stays when there
      // is no glyph.
      if (!glyph.isNull()) b->setIconSize(glyph.size());
      b->setToolButtonStyle(speed->Caption().empty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
    }
  } else if (auto* push = dynamic_cast<vcl::TButton*>(&control)) {
    if (auto* b = qobject_cast<QPushButton*>(&w)) b->setDefault(push->Default());
  } else if (auto* label = dynamic_cast<vcl::TLabel*>(&control)) {
    if (auto* l = qobject_cast<QLabel*>(&w)) {
      // Only the horizontal part comes from the model; ToQtAlignment's vertical centring is masked
      // off in favour of the top.
      l->setAlignment((ToQtAlignment(label->Alignment) & Qt::AlignHorizontal_Mask) | Qt::AlignTop);
      l->setWordWrap(label->WordWrap);
    }
  } else if (auto* dbText = dynamic_cast<vcl::TDBText*>(&control)) {
    if (auto* l = qobject_cast<QLabel*>(&w)) l->setAlignment(ToQtAlignment(dbText->Alignment));
  } else if (auto* check = dynamic_cast<vcl::TCheckBox*>(&control)) {
    // taLeftJustify puts the caption on the left of the box.
    w.setLayoutDirection(check->Alignment == vcl::TAlignment::taLeftJustify ? Qt::RightToLeft : Qt::LeftToRight);
  } else if (auto* rich = dynamic_cast<vcl::TDBRichEdit*>(&control)) {
    if (auto* area = qobject_cast<QAbstractScrollArea*>(&w)) {
      ApplyScrollBars(*area, rich->ScrollBars);
      area->setFrameShape(rich->BorderStyle == vcl::TBorderStyle::bsNone ? QFrame::NoFrame : QFrame::StyledPanel);
    }
  } else if (auto* memo = dynamic_cast<vcl::TMemo*>(&control)) {
    if (auto* edit = qobject_cast<QPlainTextEdit*>(&w)) {
      // Without scroll bars a memo wraps at its width; the model's WordWrap decides otherwise.
      ApplyScrollBars(*edit, memo->ScrollBars);
      edit->setLineWrapMode(memo->WordWrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
      edit->setFrameShape(memo->BorderStyle == vcl::TBorderStyle::bsNone ? QFrame::NoFrame : QFrame::StyledPanel);
    }
  } else if (auto* image = dynamic_cast<vcl::TImage*>(&control)) {
    if (auto* l = qobject_cast<QLabel*>(&w)) {
      l->setPixmap(ToPixmap(image->Picture()));
      l->setScaledContents(image->Stretch);
      l->setAlignment(image->Center ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
    }
  } else if (auto* edit = dynamic_cast<vcl::TCustomEdit*>(&control)) {
    if (auto* line = qobject_cast<QLineEdit*>(&w)) {
      // Only whether PasswordChar is set counts; the masking character shown is the style's own.
      line->setEchoMode(edit->PasswordChar ? QLineEdit::Password : QLineEdit::Normal);
      line->setFrame(edit->BorderStyle != vcl::TBorderStyle::bsNone);
      line->setAlignment(ToQtAlignment(edit->Alignment));
      // Moves the caret to the end; ApplyAll runs State after Appearance, which puts it back.
      line->setText(LineEditText(*edit));
    }
  } else if (auto* view = dynamic_cast<TGridView*>(&w)) {
    view->Sync();
  } else {
    // Page controls show their tabs through the window system, which knows each page's widget.
    w.update();
  }
}

void ApplyFont(vcl::TControl& control, QWidget& w) {
  w.setFont(ToQFont(control.Font()));
  // Starts from the widget's present palette, so a background set by ApplyColor survives;
  // ApplyColor keeps the text colour in the same way.
  QPalette pal = w.palette();
  const QColor text = ToQColor(control.Font().Color);
  // The disabled look stays the style's: greyed text is how the operator sees a command is off.
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
      pal.setColor(group, role, text);
  w.setPalette(pal);
}

// Widgets for entry and lists paint their background with the Base role, the others with Window.
bool TakesBaseColour(const QWidget& w) {
  return qobject_cast<const QLineEdit*>(&w) || qobject_cast<const QPlainTextEdit*>(&w) ||
         qobject_cast<const QTextBrowser*>(&w) || qobject_cast<const QComboBox*>(&w);
}

void ApplyColor(vcl::TControl& control, QWidget& w) {
  QPalette pal = w.palette();
  const QColor colour = ToQColor(control.Color());
  if (TakesBaseColour(w)) {
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
      pal.setColor(group, QPalette::Base, colour);
  } else if (qobject_cast<QAbstractButton*>(&w) == nullptr) {
    // No group is named, so the colour holds in the disabled state too, unlike Base above, where
    // the disabled background stays the style's. Buttons reach neither branch and keep the style's
    // colours.
    pal.setColor(QPalette::Window, colour);
    // Labels are transparent unless the screen says otherwise.
    auto* label = dynamic_cast<vcl::TLabel*>(&control);
    w.setAutoFillBackground(!(label && label->Transparent) && !dynamic_cast<vcl::TDBText*>(&control));
  }
  w.setPalette(pal);
}

}  // namespace

// The order of the casts matters where one type is a kind of another: ApplyState treats a memo as
// a TCustomEdit, so a test for that type placed first would give it a one-line field. Qt's parent
// owns the result, which carries hardly any of the control's properties until ApplyAll has run.
QWidget* CreateWidget(vcl::TControl& control, QWidget* parent) {
  QWidget* w = nullptr;
  if (auto* grid = dynamic_cast<vcl::TDBGrid*>(&control)) {
    w = new TGridView(*grid, parent);
  } else if (dynamic_cast<vcl::TDBRichEdit*>(&control)) {
    auto* browser = new QTextBrowser(parent);
    browser->setReadOnly(true);
    w = browser;
  } else if (dynamic_cast<vcl::TMemo*>(&control)) {
    auto* edit = new QPlainTextEdit(parent);
    // Qt's own undo could otherwise bring back text that was set earlier.
    edit->setUndoRedoEnabled(false);
    w = edit;
  } else if (dynamic_cast<vcl::TCustomEdit*>(&control)) {
    w = new QLineEdit(parent);
  } else if (auto* combo = dynamic_cast<vcl::TComboBox*>(&control)) {
    auto* c = new QComboBox(parent);
    // Only csDropDown gets a typing field, and ApplyText and ApplyState rely on this flag to
    // decide whether the text is written.
    c->setEditable(combo->Style == vcl::TComboBoxStyle::csDropDown);
    c->setMaxVisibleItems(combo->DropDownCount);
    w = c;
  } else if (dynamic_cast<vcl::TButton*>(&control)) {
    w = new QPushButton(parent);
  } else if (dynamic_cast<vcl::TCheckBox*>(&control)) {
    w = new QCheckBox(parent);
  } else if (dynamic_cast<vcl::TRadioButton*>(&control)) {
    auto* r = new QRadioButton(parent);
    r->setAutoExclusive(false);  // the model keeps a parent's radio buttons exclusive
    w = r;
  } else if (dynamic_cast<vcl::TPageControl*>(&control)) {
    auto* tabs = new QTabWidget(parent);
    tabs->setDocumentMode(false);
    w = tabs;
  } else if (dynamic_cast<vcl::TGroupBox*>(&control)) {
    w = new QGroupBox(parent);
  } else if (auto* panel = dynamic_cast<vcl::TPanel*>(&control)) {
    w = new PanelWidget(*panel, parent);
  } else if (dynamic_cast<vcl::TSpeedButton*>(&control)) {
    w = new QToolButton(parent);
  } else if (dynamic_cast<vcl::TLabel*>(&control) || dynamic_cast<vcl::TDBText*>(&control) ||
             dynamic_cast<vcl::TImage*>(&control)) {
    w = new QLabel(parent);
  } else if (auto* splitter = dynamic_cast<vcl::TSplitter*>(&control)) {
    w = new SplitterWidget(*splitter, parent);
  } else {
    // Any other control still gets a plain widget, so bounds, visibility and colours can be
    // applied to it.
    w = new QWidget(parent);
  }
  return w;
}

void ApplyChange(vcl::TControl& control, QWidget& w, vcl::TChange change) {
  using vcl::TChange;
  switch (change) {
    case TChange::Bounds:
    // An alignment reaches Qt only as the resulting rectangle; no Qt layout takes part.
    case TChange::Align:
      w.setGeometry(ToQRect(control.BoundsRect()));
      break;
    case TChange::Visible:
      w.setVisible(control.Visible());
      break;
    // A disabled notes viewer still shows its text in its own colours; the model keeps input away.
    case TChange::Enabled:
      w.setEnabled(control.Enabled() || dynamic_cast<vcl::TDBRichEdit*>(&control));
      break;
    case TChange::Text:
      ApplyText(control, w);
      break;
    case TChange::Font:
      ApplyFont(control, w);
      break;
    case TChange::Color:
      ApplyColor(control, w);
      break;
    case TChange::Hint:
      w.setToolTip(Q(control.Hint()));
      break;
    case TChange::State:
      ApplyState(control, w);
      break;
    case TChange::Items:
      ApplyItems(control, w);
      break;
    case TChange::Data:
      if (auto* view = dynamic_cast<TGridView*>(&w))
        view->Sync();
      else
        ApplyText(control, w);
      break;
    case TChange::Appearance:
      ApplyAppearance(control, w);
      break;
    // Nothing is applied to the widget here for these.
    case TChange::Created:
    case TChange::Parent:
    case TChange::TabOrder:
    case TChange::ModalResult:
      break;
  }
}

void ApplyAll(vcl::TControl& control, QWidget& w) {
  using vcl::TChange;
  // The order counts. Items resets a combo's index and text, and both Text and Appearance move an
  // edit's caret, so State follows them to restore index, text and selection.
  for (TChange c : {TChange::Font, TChange::Color, TChange::Hint, TChange::Items, TChange::Text, TChange::Appearance,
                    TChange::State, TChange::Enabled, TChange::Bounds})
    ApplyChange(control, w, c);
  // Shown last, so the widget does not appear before its content and bounds are set.
  w.setVisible(control.Visible());
}

}  // namespace qtview::detail
