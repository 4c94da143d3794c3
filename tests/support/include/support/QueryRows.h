#pragma once
// What a database holds, for tests to compare: the rows of a query, each its columns joined by "|" —
// texts as stored, whole numbers as such, other numbers in their shortest form (%.10g), null "<null>".
#include <string>
#include <vector>

namespace support {

std::vector<std::string> queryRows(const std::string& url, const std::string& query);

}  // namespace support
