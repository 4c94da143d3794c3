/*
 * Breaks a table of rows into pages and paints them, measuring in device pixels. PaintDocument()
 * starts the painter and builds a Layout, whose constructor fixes the column positions and the
 * heights of the header, heading, titles and footer. Pages() then assigns rows to pages, and
 * Paint() draws them one after another. SetUpPrinter() has to come before that, because the page
 * size is read once, when the Layout is built.
 */
#include "qtview/PrintLayout.h"

#include <QFont>
#include <QFontMetrics>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace qtview {
namespace {

// The rows a page holds: [First, First + Count).
struct TPageRows {
  int First = 0;
  int Count = 0;
};

QString Q(const std::string& s) { return QString::fromStdString(s); }

constexpr int kWideDocument = 110;  // characters of columns above which a page is turned to landscape

QFont BodyFont() {
  QFont f(QStringLiteral("Liberation Sans"));
  f.setStyleHint(QFont::SansSerif);
  f.setPointSizeF(8.5);
  return f;
}

QFont BoldFont(double points) {
  QFont f = BodyFont();
  f.setPointSizeF(points);
  f.setBold(true);
  return f;
}

// Wrapped at word boundaries, and inside a word longer than the column (a code, a long error text), so
// that nothing of a cell is lost on paper.
QTextOption WrapOption(Qt::Alignment alignment) {
  QTextOption o(alignment | Qt::AlignTop);
  o.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  return o;
}

// The height of the text wrapped to the width, as drawText with WrapOption lays it out.
int TextHeight(const QFont& font, QPaintDevice* device, QString text, int width) {
  // QTextLayout does not break lines at a newline character, but it does at a line separator.
  text.replace(QLatin1Char('\n'), QChar::LineSeparator);
  QTextLayout layout(text, font, device);
  layout.setTextOption(WrapOption(Qt::AlignLeft));
  layout.beginLayout();
  qreal height = 0;
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    // A line has to get its width before the next one is created, since the width decides where
    // the next one starts.
    line.setLineWidth(width);
    height += line.height();
  }
  layout.endLayout();
  // Rounded up so that a fraction of a pixel does not cut the last line.
  return int(std::ceil(height));
}

Qt::Alignment AlignmentOf(vcl::TAlignment a) {
  switch (a) {
    case vcl::TAlignment::taRightJustify:
      return Qt::AlignRight;
    case vcl::TAlignment::taCenter:
      return Qt::AlignHCenter;
    case vcl::TAlignment::taLeftJustify:
      break;
  }
  return Qt::AlignLeft;
}

// The geometry of one document on one device. left_ and width_ run parallel to the document's
// columns. The device and the document are held by reference and must outlive the layout.
class Layout {
 public:
  // The metrics are given the device because the fonts are sized in points, which come to a
  // different number of pixels at each resolution.
  Layout(QPagedPaintDevice& device, const vcl::TPrintDocument& doc)
      : device_(device),
        doc_(doc),
        body_(BodyFont(), &device),
        bold_(BoldFont(8.5), &device),
        heading_(BoldFont(10), &device) {
    // The origin is 0, 0 because painting starts at the corner of the area inside the margins,
    // whose size width() and height() give.
    page_ = QRect(0, 0, device.width(), device.height());
    pad_ = std::max(1, body_.averageCharWidth() / 2);
    headerHeight_ = body_.height() * 2;
    footerHeight_ = body_.height() * 2;
    // Each column is as wide as its title at least; the width left over goes to the columns in
    // proportion to their widths in characters.
    std::vector<int> minimum;
    for (const vcl::TPrintColumn& c : doc.Columns)
      minimum.push_back(bold_.horizontalAdvance(Q(c.Title)) + 2 * pad_ + 1);
    const int fixed = std::accumulate(minimum.begin(), minimum.end(), 0);
    // When the titles alone would fill the page, the minimums are dropped, the whole width is
    // shared by character widths, and long titles wrap.
    if (fixed >= page_.width()) std::fill(minimum.begin(), minimum.end(), 0);
    const int spare = page_.width() - std::accumulate(minimum.begin(), minimum.end(), 0);
    // A column of width 0 counts as 1 so that it still gets a share.
    const int total =
        std::max(1, std::accumulate(doc.Columns.begin(), doc.Columns.end(), 0,
                                    [](int n, const vcl::TPrintColumn& c) { return n + std::max(1, c.Width); }));
    int x = page_.left();
    for (std::size_t i = 0; i < doc.Columns.size(); ++i) {
      const bool last = i + 1 == doc.Columns.size();
      // On a page 1000 wide, minimums of 100 and 200 leave 700 to spare; with widths of 10 and 30
      // characters the first column gets 100 + 700 * 10 / 40 = 275. The last one takes what
      // remains, 999 + 1 - 275 = 725, so rounding leaves no gap at the right edge.
      const int w =
          last ? page_.right() + 1 - x : minimum[i] + int(double(spare) * std::max(1, doc.Columns[i].Width) / total);
      left_.push_back(x);
      width_.push_back(w);
      x += w;
    }
    // The titles wrap within their columns, so their height can be found only once the widths are
    // known.
    titleHeight_ = 0;
    for (std::size_t i = 0; i < doc.Columns.size(); ++i)
      titleHeight_ = std::max(titleHeight_, Wrapped(BoldFont(8.5), doc.Columns[i].Title, width_[i]));
    titleHeight_ = std::max(titleHeight_, bold_.height() + 2 * pad_);
    const QRect headingBox = heading_.boundingRect(QRect(0, 0, page_.width(), page_.height()),
                                                   Qt::TextWordWrap | Qt::AlignLeft, Q(doc.Heading));
    // One body line is added as a gap below the heading; an empty heading takes no room at all.
    headingHeight_ = doc.Heading.empty() ? 0 : headingBox.height() + body_.height();
    // A heading taller than half a page would leave no room for rows: it is cut there.
    headingHeight_ = std::min(headingHeight_, page_.height() / 2);
  }

  std::vector<TPageRows> Pages() const {
    // There is a page from the start, so a document without rows still prints its header, titles
    // and footer.
    std::vector<TPageRows> pages{TPageRows{0, 0}};
    int y = BodyTop(0);
    for (int row = 0; row < doc_.RowCount; ++row) {
      const int h = RowHeight(row, int(pages.size()) - 1);
      // With a body from 100 to 400 and rows 120 high, two rows reach 340 and the third would
      // reach 460, so it opens page 2. A new page takes the row that opened it at once, so only a
      // document without rows has a page without any.
      if (y + h > BodyBottom() && pages.back().Count > 0) {
        pages.push_back(TPageRows{row, 0});
        y = BodyTop(int(pages.size()) - 1);
      }
      ++pages.back().Count;
      y += h;
    }
    return pages;
  }

  void Paint(QPainter& p, const std::vector<TPageRows>& pages) const {
    for (std::size_t i = 0; i < pages.size(); ++i) {
      // The painter already stands on the first page when it begins; asking for a new one there
      // would leave a blank sheet. Each footer shows the total, which is why all pages are laid
      // out before the first is painted.
      if (i > 0) device_.newPage();
      PaintPage(p, int(i), int(pages.size()), pages[i]);
    }
  }

 private:
  int Wrapped(const QFont& font, const std::string& text, int width) const {
    // The padding taken off the width and added to the height is the inset DrawCell() uses. The
    // text keeps at least one pixel of width in a very narrow column.
    return TextHeight(font, &device_, Q(text), std::max(1, width - 2 * pad_)) + 2 * pad_;
  }

  // Only page 0 carries the heading, so its rows start lower than those of later pages.
  int BodyTop(int page) const { return page_.top() + headerHeight_ + (page == 0 ? headingHeight_ : 0) + titleHeight_; }
  int BodyBottom() const { return page_.bottom() - footerHeight_; }

  int RowHeight(int row, int page) const {
    // A row whose cells are all empty still takes one line. The cells are read for measuring and
    // again for drawing, so Cell() has to give the same text each time.
    int h = body_.height() + 2 * pad_;
    for (std::size_t c = 0; c < doc_.Columns.size(); ++c)
      h = std::max(h, Wrapped(BodyFont(), doc_.Cell(row, int(c)), width_[c]));
    return std::min(h, BodyBottom() - BodyTop(page));
  }

  void PaintPage(QPainter& p, int index, int count, const TPageRows& rows) const {
    // Derived from the padding, so that the rules keep their look at different resolutions, and
    // never thinner than a pixel.
    const int line = std::max(1, pad_ / 3);
    p.setPen(QPen(Qt::black, line));
    // Header: screen and title at the left, date and time at the right, a rule under them.
    p.setFont(BodyFont());
    const QRect header(page_.left(), page_.top(), page_.width(), body_.height());
    p.drawText(header, Qt::AlignLeft | Qt::AlignVCenter, Q(doc_.HeaderLeft));
    p.drawText(header, Qt::AlignRight | Qt::AlignVCenter, Q(doc_.HeaderRight));
    // The header text fills one of the two body lines reserved for it, and this rule lies in the
    // space below.
    p.drawLine(page_.left(), header.bottom() + pad_, page_.right(), header.bottom() + pad_);
    int y = page_.top() + headerHeight_;
    if (index == 0 && headingHeight_ > 0) {
      p.setFont(BoldFont(10));
      // The gap included in headingHeight_ is left out of the text's box.
      p.drawText(QRect(page_.left(), y, page_.width(), headingHeight_ - body_.height()),
                 Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, Q(doc_.Heading));
      y += headingHeight_;
    }
    // Column titles, repeated on every page.
    p.setFont(BoldFont(8.5));
    // The grey band goes down first, since it would cover titles already drawn.
    p.fillRect(QRect(page_.left(), y, page_.width(), titleHeight_), QColor(225, 225, 225));
    for (std::size_t c = 0; c < doc_.Columns.size(); ++c)
      DrawCell(p, QRect(left_[c], y, width_[c], titleHeight_), doc_.Columns[c].Title,
               AlignmentOf(doc_.Columns[c].Alignment));
    p.drawLine(page_.left(), y + titleHeight_, page_.right(), y + titleHeight_);
    y += titleHeight_;
    p.setFont(BodyFont());
    p.setPen(QPen(QColor(160, 160, 160), line));
    for (int row = rows.First; row < rows.First + rows.Count; ++row) {
      const int h = RowHeight(row, index);
      // The texts need a black pen, and restore() brings back the grey one for the rule under the
      // row.
      p.save();
      p.setPen(Qt::black);
      for (std::size_t c = 0; c < doc_.Columns.size(); ++c)
        DrawCell(p, QRect(left_[c], y, width_[c], h), doc_.Cell(row, int(c)), AlignmentOf(doc_.Columns[c].Alignment));
      p.restore();
      y += h;
      p.drawLine(page_.left(), y, page_.right(), y);
    }
    // Footer: the operator at the left, the page number at the right.
    p.setPen(QPen(Qt::black, line));
    // The footer's text stands on the last line of the page, with its rule above it in the
    // reserved space.
    const QRect footer(page_.left(), page_.bottom() - body_.height(), page_.width(), body_.height());
    p.drawLine(page_.left(), footer.top() - pad_, page_.right(), footer.top() - pad_);
    p.drawText(footer, Qt::AlignLeft | Qt::AlignVCenter, Q(doc_.FooterLeft));
    p.drawText(footer, Qt::AlignRight | Qt::AlignVCenter, Q(vcl::PageNumberText(index + 1, count)));
  }

  void DrawCell(QPainter& p, const QRect& cell, const std::string& text, Qt::Alignment align) const {
    p.save();
    // Cuts off what exceeds the cell, as in a row limited to the height of a page. Without the
    // restore() below, the clip would also hide the rule drawn under the row.
    p.setClipRect(cell);
    // The same wrap mode and inset as in Wrapped(), so the lines break where they were measured.
    p.drawText(QRectF(cell.adjusted(pad_, pad_, -pad_, -pad_)), Q(text), WrapOption(align));
    p.restore();
  }

  QPagedPaintDevice& device_;
  const vcl::TPrintDocument& doc_;
  QFontMetrics body_, bold_, heading_;
  QRect page_;
  int pad_ = 1;
  int headerHeight_ = 0, footerHeight_ = 0, titleHeight_ = 0, headingHeight_ = 0;
  std::vector<int> left_, width_;
};

}  // namespace

void SetUpPrinter(QPrinter& printer, const vcl::TPrintDocument& document) {
  // Counted as in Layout, at least 1 for each column: a sum of 110 stays portrait and 111 turns
  // the page.
  int chars = 0;
  for (const vcl::TPrintColumn& c : document.Columns) chars += std::max(1, c.Width);
  printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                    chars > kWideDocument ? QPageLayout::Landscape : QPageLayout::Portrait,
                                    QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter));
  printer.setDocName(Q(document.Title));
  printer.setCreator(QStringLiteral("ORE"));
}

bool PaintDocument(QPagedPaintDevice& device, const vcl::TPrintDocument& document) {
  QPainter painter;
  // Comes before the layout is built, so no measuring is done for output that cannot be opened.
  if (!painter.begin(&device)) return false;
  const Layout layout(device, document);
  layout.Paint(painter, layout.Pages());
  return painter.end();
}

}  // namespace qtview
