// The scope guards end what they began on every way out: a normal end, an exception from the work they
// surround, nested guards ending in any order of scopes.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "Budgets.h"
#include "toolkit/data/ColumnStore.h"
#include "toolkit/data/Guards.h"

namespace vcl {
namespace {

TEST(ToolkitDataGuards, DisplayUpdatesComeBackWhenTheWorkThrows) {
  TClientDataSet ds;
  testing::DefineBudgetFields(ds);
  testing::FillBudgets(ds, testing::SampleBudgets());
  ds.BeforePost = [](TDataSet*) { throw std::runtime_error("recusado"); };
  EXPECT_THROW(
      {
        TControlsSuspension outer(ds);
        TControlsSuspension inner(ds);
        ds.Edit();
        ds.FieldByName("NMCLIENTE")->SetAsString("x");
        ds.Post();
      },
      std::runtime_error);
  EXPECT_FALSE(ds.ControlsDisabled());
  {
    TControlsSuspension outer(ds);
    { TControlsSuspension inner(ds); }
    EXPECT_TRUE(ds.ControlsDisabled());  // the outer one still holds
  }
  EXPECT_FALSE(ds.ControlsDisabled());
}

TEST(ToolkitDataGuards, ScopedValueRestoresTheValueBeforeIt) {
  bool flag = false;
  std::string text = "antes";
  try {
    TScopedValue<bool> raised(flag, true);
    TScopedValue<std::string> changed(text, "durante");
    EXPECT_TRUE(flag);
    EXPECT_EQ(text, "durante");
    {
      TScopedValue<bool> lowered(flag, false);
      EXPECT_FALSE(flag);
    }
    EXPECT_TRUE(flag);
    throw std::runtime_error("falha");
  } catch (const std::runtime_error&) {
  }
  EXPECT_FALSE(flag);
  EXPECT_EQ(text, "antes");
}

#ifndef NDEBUG
// Reading a column by the wrong kind, or past its rows, used to read through a null pointer or past the
// block; debug builds stop at the reader instead.
TEST(ToolkitDataColumnStoreDeathTest, ReadersCheckKindAndRowInDebugBuilds) {
  TColumnData texts(TStorage::Bytes);
  texts.AppendBytes("a");
  TColumnData numbers(TStorage::Number);
  numbers.AppendNumber(1);
  EXPECT_DEATH((void)texts.Number(0), "storage_ == TStorage::Number");
  EXPECT_DEATH((void)numbers.Bytes(0), "storage_ == TStorage::Bytes");
  EXPECT_DEATH((void)numbers.Number(1), "row < rows_");
  EXPECT_DEATH((void)texts.IsNull(1), "row < rows_");
  EXPECT_EQ(texts.Bytes(0), "a");
  EXPECT_EQ(numbers.Number(0), 1);
}
#endif

}  // namespace
}  // namespace vcl
