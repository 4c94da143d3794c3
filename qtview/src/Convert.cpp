/*
 * Translates colours, fonts, rectangles and bitmaps from the model to Qt, and key codes and
 * modifiers from Qt to the model. The functions stand alone, except that ToPixmap() takes its
 * colours from ToQColor() and ToQFont() its family from FamilyFor(). The only state kept is
 * FamilyFor()'s table of names, which has no lock, so ToQFont() must not run on two threads at
 * once.
 */
#include "qtview/Convert.h"

#include <QFontDatabase>
#include <QImage>

#include <algorithm>
#include <string>
#include <unordered_map>

namespace qtview {

QColor ToQColor(vcl::TColor color) {
  const vcl::TColor c = vcl::SystemColor(color);
  return QColor(vcl::GetRValue(c), vcl::GetGValue(c), vcl::GetBValue(c));
}

namespace {

// The faces the screens were designed with, and the metric-compatible ones Debian ships.
struct Substitute {
  const char* designed;
  const char* installed;
};
constexpr Substitute kSubstitutes[] = {
    {"MS Sans Serif", "Liberation Sans"},    {"Arial", "Liberation Sans"},
    {"Tahoma", "Liberation Sans"},           {"Courier New", "Liberation Mono"},
    {"Times New Roman", "Liberation Serif"},
};

// The family to ask Qt for; empty: the default sans serif. Looked up once per name.
const QString& FamilyFor(const std::string& name) {
  // References into an unordered_map survive later insertions, so the returned one stays valid.
  // Names without a match are remembered too, so a font installed while the program runs is not
  // picked up for a name already asked.
  static std::unordered_map<std::string, QString> known;
  auto it = known.find(name);
  if (it != known.end()) return it->second;
  QString family = QString::fromStdString(name);
  if (!QFontDatabase::hasFamily(family)) {
    // A substitute counts only if it is installed as well; otherwise the family stays empty and
    // ToQFont() falls back to the style hint. Names are compared exactly, including case.
    family.clear();
    for (const Substitute& s : kSubstitutes)
      if (name == s.designed && QFontDatabase::hasFamily(QString::fromLatin1(s.installed)))
        family = QString::fromLatin1(s.installed);
  }
  return known.emplace(name, family).first->second;
}

}  // namespace

QFont ToQFont(const vcl::TFont& font) {
  QFont f;
  const QString& family = FamilyFor(font.Name);
  if (family.isEmpty())
    f.setStyleHint(QFont::SansSerif);
  else
    f.setFamily(family);
  // Qt refuses pixel sizes of zero or less.
  f.setPixelSize(std::max(1, font.PixelHeight()));
  f.setBold(font.Bold);
  f.setItalic(font.Italic);
  f.setUnderline(font.Underline);
  return f;
}

// Built from width and height because QRect's right() is inclusive: left 10 and width 20 give
// right() 29.
QRect ToQRect(const vcl::TRect& r) { return QRect(r.Left, r.Top, r.Width(), r.Height()); }

QPixmap ToPixmap(const vcl::TBitmap& bitmap) {
  if (bitmap.Empty()) return {};
  // The alpha channel is needed for the pixels that are not opaque, which become fully
  // transparent.
  QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_ARGB32);
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x)
      image.setPixelColor(x, y, bitmap.Opaque(x, y) ? ToQColor(bitmap.Pixel(x, y)) : QColor(Qt::transparent));
  return QPixmap::fromImage(image);
}

vcl::WORD VirtualKey(const QKeyEvent& event) {
  const int k = event.key();
  // Qt numbers these keys by their upper-case ASCII codes, as the virtual-key codes do, so A is
  // 0x41 in both and a cast is enough.
  if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9)) return vcl::WORD(k);
  if (k >= Qt::Key_F1 && k <= Qt::Key_F12) return vcl::WORD(vcl::VK_F1 + (k - Qt::Key_F1));
  switch (k) {
    case Qt::Key_Backspace:
      return vcl::VK_BACK;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as a key of its own; here it is Tab again, and the shift is told by
    // ShiftState().
    case Qt::Key_Backtab:
      return vcl::VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return vcl::VK_RETURN;
    case Qt::Key_Shift:
      return vcl::VK_SHIFT;
    case Qt::Key_Control:
      return vcl::VK_CONTROL;
    case Qt::Key_Alt:
      return vcl::VK_MENU;
    case Qt::Key_Escape:
      return vcl::VK_ESCAPE;
    case Qt::Key_Space:
      return vcl::VK_SPACE;
    case Qt::Key_PageUp:
      return vcl::VK_PRIOR;
    case Qt::Key_PageDown:
      return vcl::VK_NEXT;
    case Qt::Key_End:
      return vcl::VK_END;
    case Qt::Key_Home:
      return vcl::VK_HOME;
    case Qt::Key_Left:
      return vcl::VK_LEFT;
    case Qt::Key_Up:
      return vcl::VK_UP;
    case Qt::Key_Right:
      return vcl::VK_RIGHT;
    case Qt::Key_Down:
      return vcl::VK_DOWN;
    case Qt::Key_Insert:
      return vcl::VK_INSERT;
    case Qt::Key_Delete:
      return vcl::VK_DELETE;
    default:
      return 0;
  }
}

// Other modifiers, such as Meta or the keypad flag, are dropped.
vcl::TShiftState ShiftState(Qt::KeyboardModifiers m) {
  vcl::TShiftState s = 0;
  if (m & Qt::ShiftModifier) s |= vcl::ssShift;
  if (m & Qt::ControlModifier) s |= vcl::ssCtrl;
  if (m & Qt::AltModifier) s |= vcl::ssAlt;
  return s;
}

}  // namespace qtview
