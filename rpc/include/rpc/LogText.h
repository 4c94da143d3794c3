#pragma once
// Texts that come from outside (a client's login code, method name, object name, an error text that
// quotes them) on their way into a log line or an error reply. A log line stays one line whatever a
// client sends, and every text the protocol carries is valid UTF-8.
#include <chrono>
#include <string>
#include <string_view>

namespace rpc {

// The text with every byte that does not belong to a valid UTF-8 sequence replaced by U+FFFD.
std::string validUtf8(std::string_view text);

// A value for a `name=value` log field: as it is when it is plain (no blank, quote, backslash, '=',
// control byte or broken UTF-8, and not empty), else in double quotes with `"` and `\` escaped, line
// breaks and tabs as \n \r \t, and other control bytes and broken UTF-8 as \xNN.
std::string logValue(std::string_view text);

// Free text at the end of a line (an error's text): as it is, with control bytes and broken UTF-8
// escaped as in logValue, so that it cannot start another line.
std::string logText(std::string_view text);

// A whole line as the log writes it: the UTC time stamp (2026-12-19T00:05:18.123Z), a blank, then the
// line with any control byte or broken UTF-8 left in it escaped as in logValue, so that one call writes
// exactly one line.
std::string stampedLogLine(std::chrono::system_clock::time_point when, std::string_view line);

}  // namespace rpc
