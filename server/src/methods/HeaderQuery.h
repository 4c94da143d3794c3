#pragma once
// The budget headers' query: the budget's own columns, its client's and its contracting client's names
// joined, and the names of the small reference tables (service and event types, branch, seller,
// operator, country, city, school, course, base prices, payment) either joined as well or, on the reader
// of a large list's range, read whole into memory and filled into each header by its codes, which spares
// the database twelve joins a header (and PostgreSQL a sort of the joined rows).
#include <string>
#include <vector>

#include "db/Connection.h"
#include "records/RowFill.h"

namespace oreserver {

class HeaderNames {
 public:
  // Reads the reference tables on the connection, in its transaction.
  explicit HeaderNames(db::Connection& db);
  // Makes `reads` (of the header's layout) fill the reference names from memory.
  void lookUpIn(records::FieldReads& reads) const;

 private:
  std::vector<records::NamesByKey> tables_;
};

// The header query up to its condition: every name joined, or with the reference names as placeholders
// that HeaderNames::lookUpIn fills.
const std::string& headerSelect(bool namesInMemory);

}  // namespace oreserver
