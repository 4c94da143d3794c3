/*
 * Turns arbitrary bytes into valid UTF-8 fit for a single log line. Everything rests on
 * sequenceAt(): the loops copy a valid sequence whole, and on 0 they treat that one byte as broken
 * and step past it, so they advance on any input. validUtf8() substitutes broken bytes, while the
 * log functions escape them through appendEscaped().
 */
#include "rpc/LogText.h"

#include <cstdio>
#include <ctime>

namespace rpc {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Length of the valid UTF-8 sequence at `at` (overlong forms, surrogates and code points past
// U+10FFFF are not valid), or 0 when the byte there does not start one.
std::size_t sequenceAt(std::string_view s, std::size_t at) {
  // Reads without a bounds check: `at` must be below s.size(), and the later bytes are read only
  // once at + n is known to fit.
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[at + k]); };
  const unsigned char lead = b(0);
  if (lead < 0x80) return 1;
  std::size_t n = 0;
  unsigned char low = 0x80, high = 0xbf;  // allowed range of the second byte
  if (lead >= 0xc2 && lead <= 0xdf) {
    n = 2;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    n = 3;
    // After E0, a second byte under A0 would encode a code point below U+0800, which fits in two
    // bytes; after ED, one above 9F would give a surrogate.
    if (lead == 0xe0) low = 0xa0;
    if (lead == 0xed) high = 0x9f;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    n = 4;
    // F0 needs at least 90 to reach U+10000, and F4 followed by more than 8F would pass U+10FFFF.
    if (lead == 0xf0) low = 0x90;
    if (lead == 0xf4) high = 0x8f;
  } else {
    return 0;
  }
  if (at + n > s.size()) return 0;
  if (b(1) < low || b(1) > high) return 0;
  for (std::size_t k = 2; k < n; ++k) {
    if ((b(k) & 0xc0) != 0x80) return 0;
  }
  return n;
}

void appendHex(std::string& out, unsigned char c) {
  // Room for four characters, such as \x1B, and the terminating null.
  char buf[5];
  std::snprintf(buf, sizeof buf, "\\x%02X", c);
  out += buf;
}

// Appends `text` with control bytes and broken UTF-8 escaped; with `quoted`, also `"` and `\`.
void appendEscaped(std::string& out, std::string_view text, bool quoted) {
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t n = sequenceAt(text, at);
    if (n == 0) {
      appendHex(out, static_cast<unsigned char>(text[at]));
      ++at;
      continue;
    }
    if (n > 1) {
      out.append(text.substr(at, n));
      at += n;
      continue;
    }
    const char c = text[at++];
    switch (c) {
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '"':
      case '\\':
        if (quoted) out += '\\';
        out += c;
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
          appendHex(out, static_cast<unsigned char>(c));
        } else {
          out += c;
        }
    }
  }
}

bool isPlain(std::string_view text) {
  // Empty text counts as not plain, so that logValue() shows it as a pair of quotes instead of
  // nothing.
  if (text.empty()) return false;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t n = sequenceAt(text, at);
    if (n == 0) return false;
    if (n == 1) {
      const auto c = static_cast<unsigned char>(text[at]);
      // One of these is enough to have the whole value quoted: a=b is written as "a=b".
      if (c <= 0x20 || c == 0x7f || c == '"' || c == '\\' || c == '=') return false;
    }
    at += n;
  }
  return true;
}

}  // namespace

std::string validUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t n = sequenceAt(text, at);
    if (n == 0) {
      out += kReplacement;
      ++at;
    } else {
      out.append(text.substr(at, n));
      at += n;
    }
  }
  return out;
}

std::string logValue(std::string_view text) {
  if (isPlain(text)) return std::string(text);
  std::string out = "\"";
  appendEscaped(out, text, true);
  out += '"';
  return out;
}

std::string logText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // Quotes and backslashes stay as they are, so text already escaped by logValue() passes through
  // unchanged instead of being escaped twice.
  appendEscaped(out, text, false);
  return out;
}

std::string stampedLogLine(std::chrono::system_clock::time_point when, std::string_view line) {
  // Whole seconds go to the calendar fields and the rest to the fraction: 1500 ms after the epoch
  // is stamped 1970-01-01T00:00:01.500Z.
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count();
  const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char stamp[96];
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(ms % 1000));
  std::string out = stamp;
  appendEscaped(out, line, false);
  return out;
}

}  // namespace rpc
