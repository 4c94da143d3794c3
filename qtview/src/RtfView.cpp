/*
 * Fills a Qt document from a string, inserting RTF run by run with its formatting and anything
 * else as plain UTF-8 text.
 */
#include "qtview/RtfView.h"

#include <QTextCharFormat>
#include <QTextCursor>

#include "qtview/RtfReader.h"

namespace qtview {

void LoadRichText(QTextDocument& document, std::string_view source) {
  document.clear();
  if (!IsRtf(source)) {
    document.setPlainText(QString::fromUtf8(source.data(), qsizetype(source.size())));
    return;
  }
  const RtfDocument rtf = ParseRtf(source);
  QTextCursor cursor(&document);
  for (std::size_t i = 0; i < rtf.Paragraphs.size(); ++i) {
    // A cleared document already holds one empty block, which takes the first paragraph; a new
    // block here for i = 0 would leave a blank line on top.
    if (i > 0) cursor.insertBlock();
    for (const RtfRun& run : rtf.Paragraphs[i].Runs) {
      QTextCharFormat format;
      format.setFontWeight(run.Bold ? QFont::Bold : QFont::Normal);
      format.setFontItalic(run.Italic);
      format.setFontUnderline(run.Underline);
      if (run.Color) format.setForeground(QColor(run.Color->Red, run.Color->Green, run.Color->Blue));
      // A line break stays inside its paragraph, which a plain newline would end.
      QString text = QString::fromStdString(run.Text);
      text.replace(QLatin1Char('\n'), QChar(QChar::LineSeparator));
      cursor.insertText(text, format);
    }
  }
}

}  // namespace qtview
