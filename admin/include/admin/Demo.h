#pragma once
// The demo data set: a catering company with branches in several Brazilian cities, its sellers,
// clients (valid CPF and CNPJ numbers, principal addresses in real municipalities), product tree with
// departments and prices, labour and halls, and `scale` budgets of about 20 items each in every status,
// some amended (sequence "01"). The same scale and seed always give the same rows.
#include <cstdint>
#include <functional>
#include <string_view>

namespace db {
class Connection;
}

namespace oreadmin {

struct DemoOptions {
  int scale = 1000;        // budgets, amendments included
  std::uint64_t seed = 1;  // another seed gives other, equally valid data
};

struct DemoCounts {
  std::int64_t budgets = 0;
  std::int64_t items = 0;
  std::int64_t labour = 0;
  std::int64_t clients = 0;
};

// Fills a database that holds the schema and no data, in one transaction. Throws std::invalid_argument
// for a scale below 1 or a database that already holds branches.
DemoCounts generateDemo(db::Connection& db, const DemoOptions& options);

}  // namespace oreadmin
