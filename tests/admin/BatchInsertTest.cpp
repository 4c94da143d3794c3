// Rows given by column name: a column left out is NULL, a misspelt or repeated column is refused before
// anything is sent, and rows spread over several statements all arrive.
#include <gtest/gtest.h>

#include "admin/BatchInsert.h"
#include "db/Connection.h"
#include "server/Schema.h"
#include "support/TestDatabase.h"

namespace {

TEST(BatchInsert, ColumnsLeftOutAreNullAndEveryRowArrives) {
  ORE_FRESH_DATABASE_OR_SKIP(url, "sqlite");
  auto db = db::open(url);
  oreserver::schema::create(db);
  oreadmin::BatchInsert modes(db, "MODPGTO", 3);
  for (int i = 1; i <= 7; ++i)
    modes.add({{"CDMODPGTO", std::to_string(i)}, {"DSMODPGTO", "Modo " + std::to_string(i)}});
  modes.flush();
  oreadmin::BatchInsert operators(db, "OPERADOR");
  operators.add({{"CDOPERADOR", "DIG01"}, {"NMOPERADOR", "Digitadora"}, {"IDATIVOOPER", "S"}});
  operators.flush();
  EXPECT_EQ(modes.rows(), 7);
  auto count = db.prepare("SELECT COUNT(*) FROM MODPGTO");
  ASSERT_TRUE(count.next());
  EXPECT_EQ(count.getInt64(0), 7);
  auto op = db.prepare("SELECT DSSENHAOPER, DTINCLOPER FROM OPERADOR WHERE CDOPERADOR = 'DIG01'");
  ASSERT_TRUE(op.next());
  EXPECT_TRUE(op.isNull(0));
  EXPECT_TRUE(op.isNull(1));
}

TEST(BatchInsert, RefusesUnknownTablesAndColumnsAndAColumnGivenTwice) {
  ORE_FRESH_DATABASE_OR_SKIP(url, "sqlite");
  auto db = db::open(url);
  oreserver::schema::create(db);
  EXPECT_THROW(oreadmin::BatchInsert(db, "MODPAGTO"), std::logic_error);
  oreadmin::BatchInsert modes(db, "MODPGTO");
  EXPECT_THROW(modes.add({{"CDMODPGTO", "01"}, {"DSMODPAGTO", "À vista"}}), std::logic_error);
  EXPECT_THROW(modes.add({{"CDMODPGTO", "01"}, {"CDMODPGTO", "02"}}), std::logic_error);
  modes.flush();
  EXPECT_EQ(modes.rows(), 0);
}

}  // namespace
