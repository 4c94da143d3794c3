// The cursor guard and the dataset handles: what a screen hands over or changes for the length of a
// call is given back, on every way out.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <vector>

#include "house/CursorScope.h"
#include "house/DataSetHandles.h"
#include "support/Headless.h"
#include "toolkit/data/TClientDataSet.h"

namespace {

using vcl::TCursor;

class HouseCursorScope : public support::HeadlessTest {};

TEST_F(HouseCursorScope, NestedGuardsPutBackTheCursorTheyFound) {
  vcl::Application->SetCursor(TCursor::crHandPoint);
  {
    house::TCursorScope outer;
    EXPECT_EQ(vcl::Application->Cursor(), TCursor::crHourGlass);
    {
      house::TCursorScope inner;
      house::TCursorScope arrow(TCursor::crArrow);
      EXPECT_EQ(vcl::Application->Cursor(), TCursor::crArrow);
    }
    // The inner hourglass ended inside the outer one: still busy.
    EXPECT_EQ(vcl::Application->Cursor(), TCursor::crHourGlass);
  }
  EXPECT_EQ(vcl::Application->Cursor(), TCursor::crHandPoint);
  const std::vector<TCursor> seen{TCursor::crHandPoint, TCursor::crHourGlass, TCursor::crArrow, TCursor::crHourGlass,
                                  TCursor::crHandPoint};
  std::vector<TCursor> changes;
  for (TCursor c : ui->CursorHistory())
    if (changes.empty() || changes.back() != c) changes.push_back(c);
  EXPECT_EQ(changes, seen);
}

TEST_F(HouseCursorScope, AFailureStillPutsTheCursorBack) {
  try {
    house::TCursorScope busy;
    throw std::runtime_error("falhou");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(vcl::Application->Cursor(), TCursor::crDefault);
}

std::unique_ptr<vcl::TClientDataSet> umRegistro() {
  auto cds = std::make_unique<vcl::TClientDataSet>();
  cds->AddField("NRORCAEVENTO", vcl::TFieldType::ftString, 10);
  cds->CreateDataSet();
  cds->AppendRecord({vcl::Variant("0000000001")});
  return cds;
}

TEST(HouseDataSetHandles, AHandleResolvesOnlyWhileItsScopeLasts) {
  auto a = umRegistro(), b = umRegistro();
  house::TDataSetHandle stale = 0;
  {
    house::TDataSetHandleScope ha(*a);
    house::TDataSetHandleScope hb(*b);
    EXPECT_NE(ha.Handle(), hb.Handle());
    EXPECT_EQ(&house::ResolveDataSetHandle(ha.Handle()), a.get());
    EXPECT_EQ(&house::ResolveDataSetHandle(hb.Handle()), b.get());
    stale = ha.Handle();
  }
  // Ended: refused with a text the operator can read, also once a new scope for the same dataset runs.
  house::TDataSetHandleScope again(*a);
  EXPECT_NE(again.Handle(), stale);
  struct Case {
    const char* what;
    house::TDataSetHandle handle;
  };
  const Case refused[] = {{"stale", stale}, {"never given", again.Handle() + 1000}, {"zero", 0}, {"negative", -1}};
  for (const Case& c : refused) {
    SCOPED_TRACE(c.what);
    try {
      house::ResolveDataSetHandle(c.handle);
      ADD_FAILURE() << "resolved";
    } catch (const house::EDataSetHandle& e) {
      EXPECT_NE(std::string(e.what()).find("não está mais disponível"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
