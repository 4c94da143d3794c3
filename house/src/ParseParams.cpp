/*
 * Rewrites a statement's named parameters as positional marks in one pass, copying quoted text and
 * "--" comments untouched so a colon inside them is not taken for a parameter. Names are listed
 * once per occurrence: "A = :X OR B = :X" gives two marks and {X, X}, which lets the caller bind
 * by position.
 */
#include <cctype>

#include "house/TADOIBQuery.h"

namespace house {
namespace {
bool nameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool namePart(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
}  // namespace

TParsedStatement ParseParams(std::string_view text) {
  TParsedStatement out;
  out.sql.reserve(text.size());
  std::size_t i = 0;
  auto copyQuoted = [&](char quote) {
    out.sql += text[i++];
    while (i < text.size()) {
      char c = text[i++];
      out.sql += c;
      if (c == quote) {
        if (i < text.size() && text[i] == quote)
          out.sql += text[i++];  // a doubled quote stays inside
        else
          return;
      }
    }
  };
  while (i < text.size()) {
    char c = text[i];
    if (c == '\'' || c == '"') {
      copyQuoted(c);
    } else if (c == '-' && i + 1 < text.size() && text[i + 1] == '-') {
      while (i < text.size() && text[i] != '\n') out.sql += text[i++];
    } else if (c == ':' && i + 1 < text.size() && text[i + 1] == ':') {
      // Both colons are consumed together; otherwise the second one in "A::text" would start a
      // parameter named text.
      out.sql += "::";
      i += 2;
    } else if (c == ':' && i + 1 < text.size() && nameStart(text[i + 1])) {
      std::size_t b = ++i;
      while (i < text.size() && namePart(text[i])) ++i;
      out.params.emplace_back(text.substr(b, i - b));
      out.sql += '?';
    } else {
      out.sql += c;
      ++i;
    }
  }
  return out;
}

}  // namespace house
