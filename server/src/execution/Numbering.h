#pragma once
// Numbers of orders, production orders, withdrawals and requisitions, from NUMERADOR per branch and
// series. A call reads each series' row once, locking it until its transaction ends, counts on from
// there, and stores the last number it gave once at its end: no other execution takes a number of that
// series meanwhile, a rolled-back call consumes none, and a row updated once per call instead of once per
// number keeps PostgreSQL from walking a version of the row per number taken before.
#include <map>
#include <string>
#include <utility>

#include "execution/Statements.h"

namespace oreserver::execution {

inline constexpr const char* kOrderSeries = "PEDIDO";
inline constexpr const char* kProductionSeries = "ORDEMPROD";
inline constexpr const char* kWithdrawalSeries = "RETIRADA";
inline constexpr const char* kRequisitionSeries = "REQUISICAO";

class Numbers {
 public:
  explicit Numbers(Statements& statements) : statements_(statements) {}

  // The first of `count` consecutive numbers.
  long long take(const std::string& branch, const char* series, long long count);
  // One number, as ten digits with leading zeros ("0000000003").
  std::string next(const std::string& branch, const char* series);
  // Writes the last number given of each series; must run before the transaction commits.
  void store();

 private:
  struct Series {
    long long last = 0;
    bool taken = false;
  };
  Statements& statements_;
  std::map<std::pair<std::string, std::string>, Series> series_;
};

std::string numberText(long long number);

}  // namespace oreserver::execution
