#pragma once
// Fills a Qt text document from the text of a rich-text field: RTF through our reader, anything else
// as plain text.

#include <string_view>

#include <QTextDocument>

namespace qtview {

void LoadRichText(QTextDocument& document, std::string_view source);

}  // namespace qtview
