/*
 * Defines the fields of a budget dataset, supplies sample rows, loads them and lists the keys in
 * view. DefineBudgetFields must run before FillBudgets, which builds its store from the dataset's
 * field definitions and appends values in that same order.
 */
#pragma once
// A small budget-like dataset shared by the dataset suites.

#include <string>
#include <vector>

#include "toolkit/data/DateTime.h"
#include "toolkit/data/TClientDataSet.h"

namespace vcl::testing {

struct BudgetRow {
  const char* filial;
  const char* numero;
  const char* seq;
  const char* cliente;  // nullptr: null
  double total;
  TDateTime evento;  // 0: null
};

inline void DefineBudgetFields(TDataSet& ds) {
  ds.AddField("CDFILIAL", TFieldType::ftString, 4);
  ds.AddField("NRORCAEVENTO", TFieldType::ftString, 10);
  ds.AddField("NRSEQORCAEVE", TFieldType::ftFixedChar, 2);
  ds.AddField("NMCLIENTE", TFieldType::ftString, 50);
  ds.AddField("VRTOTAL", TFieldType::ftFloat);
  ds.AddField("DTEVENTO", TFieldType::ftDateTime);
}

// The rows cover an apostrophe, an accent, a null client, a missing date, and zero and negative
// totals. The first two share a number and differ only in NRSEQORCAEVE, so the number alone is not
// a key.
inline std::vector<BudgetRow> SampleBudgets() {
  return {
      {"AB01", "0000000123", "00", "D'Ávila Buffet", 100.0, EncodeDate(2026, 12, 18)},
      {"AB01", "0000000123", "01", "Casa Nova", 250.5, 0},
      {"AB01", "0000000124", "00", nullptr, 0, EncodeDate(2026, 1, 5)},
      {"AB01", "0000000125", "00", "Zé", -10, EncodeDate(2026, 6, 30)},
  };
}

inline void FillBudgets(TClientDataSet& ds, const std::vector<BudgetRow>& rows) {
  TColumnStore store(ds.DataFieldDefs());
  for (const BudgetRow& r : rows) {
    // A zero date turns into null, while a zero total stays a value.
    store.AppendRow({r.filial, r.numero, r.seq, r.cliente ? Variant(r.cliente) : Variant(), r.total,
                     r.evento != 0 ? Variant(r.evento) : Variant()});
  }
  ds.LoadRows(std::move(store));
}

// "numero/seq" of every row in view, in order; the cursor ends after the last row.
inline std::vector<std::string> Keys(TDataSet& ds) {
  // Dropping seven characters leaves the last three digits: "0000000123" with "00" gives "123/00".
  std::vector<std::string> keys;
  for (ds.First(); !ds.Eof(); ds.Next())
    keys.push_back(ds.FieldByName("NRORCAEVENTO")->AsString().substr(7) + "/" +
                   ds.FieldByName("NRSEQORCAEVE")->AsString());
  return keys;
}

}  // namespace vcl::testing
