/*
 * Checks the product-level mask and level count built from a small table in an in-memory database,
 * which the fixture makes anew for each test.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "house/Context.h"
#include "house/DBPict.h"
#include "house/DataModule.h"

namespace {

class HouseDBPict : public ::testing::Test {
 protected:
  void SetUp() override {
    house::OperatorContext ctx;
    ctx.databaseUrl = "sqlite::memory:";
    house::setContext(ctx);
    // The in-memory data lives only as long as its connection, so closing gives an empty database.
    house::closeLocalDatabase();
    house::dtmDBGeral().execScript(
        "CREATE TABLE NIVELPRODUTO (CDNVPRODUTO INTEGER PRIMARY KEY, QTDIGNVPROD INTEGER, NMNVPRODUTO TEXT)");
  }
  void TearDown() override { house::closeLocalDatabase(); }
  static void level(int n, int digits) {
    house::dtmDBGeral().exec("INSERT INTO NIVELPRODUTO VALUES (?, ?, 'n')", n, digits);
  }
};

TEST_F(HouseDBPict, MaskAndLevelCountFollowTheLevelsInOrder) {
  level(3, 3);
  level(1, 2);
  level(2, 2);
  // Rows go in as 3, 1, 2, yet the mask follows the level numbers: 2, 2, then 3 digits.
  EXPECT_EQ(house::DBPict(0), "99.99.999;0;_");
  EXPECT_EQ(house::DBPictObj(0).GetTtNiveis(), 3);
}

TEST_F(HouseDBPict, ReadOncePerConnection) {
  level(1, 4);
  EXPECT_EQ(house::DBPict(0), "9999;0;_");
  level(2, 1);  // a level added behind the library's back shows after the connection is opened anew
  EXPECT_EQ(house::DBPictObj(0).GetTtNiveis(), 1);
}

TEST_F(HouseDBPict, NoLevelsNoMaskAndOnlyTreeZeroExists) {
  EXPECT_EQ(house::DBPict(0), "");
  EXPECT_EQ(house::DBPictObj(0).GetTtNiveis(), 0);
  EXPECT_THROW(house::DBPict(1), std::invalid_argument);
}

}  // namespace
