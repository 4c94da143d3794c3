/*
 * Tests the busy indicator through a view that writes its calls to a string. The calls to start
 * and end a busy period keep a nesting depth, and the view is told only when the outermost one
 * begins and ends. Depth, history and the installed view are shared by the whole process, so the
 * fixture resets them around each test. Two scope objects are also checked to undo their work when
 * an exception leaves the block.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "house/ShowAvi.h"

namespace {

class RecordingView : public house::TBusyView {
 public:
  void Show(vcl::TCustomForm*, int kind, const std::string& caption) override {
    log += "show " + std::to_string(kind) + " " + caption + ";";
  }
  void Hide() override { log += "hide;"; }
  void Pump() override {}
  std::string log;
};

class HouseShowAvi : public ::testing::Test {
 protected:
  // Unwinds what an earlier test may have left open before installing the view, so those calls do
  // not reach this test's log.
  void SetUp() override {
    while (house::ShowAviDepth() > 0) house::DeactiveShowAvi();
    house::ClearShowAviHistory();
    house::SetBusyView(&view);
  }
  // The view is a member of the fixture and dies with it, so it must be uninstalled first.
  void TearDown() override { house::SetBusyView(nullptr); }
  RecordingView view;
};

TEST_F(HouseShowAvi, CaptionsByKind) {
  EXPECT_EQ(house::ShowAviCaption(house::aviExecucao), "Executando...");
  EXPECT_EQ(house::ShowAviCaption(house::aviCarregaLista), "Carregando a lista...");
  EXPECT_EQ(house::ShowAviCaption(3), "Aguarde...");
}

TEST_F(HouseShowAvi, NestedCallsShowOnceAndHideAtTheOutermostEnd) {
  // The depth goes 1, 2, 1, 0 and then stays at 0 on the unmatched call. The log holds one show,
  // with the outer call's kind, and one hide.
  house::ActiveShowAvi(nullptr, 6);
  house::ActiveShowAvi(nullptr, 1);
  house::DeactiveShowAvi();
  EXPECT_EQ(house::ShowAviDepth(), 1);
  EXPECT_EQ(view.log, "show 6 Carregando a lista...;");
  house::DeactiveShowAvi();
  house::DeactiveShowAvi();  // unmatched: nothing happens
  EXPECT_EQ(view.log, "show 6 Carregando a lista...;hide;");
  EXPECT_EQ(house::ShowAviDepth(), 0);
  ASSERT_EQ(house::ShowAviHistory().size(), 2u);
  EXPECT_FALSE(house::ShowAviHistory()[1].shown);
}

TEST_F(HouseShowAvi, TheScopeHidesOnAFailure) {
  try {
    // The throw skips any code after it, so the hide can come only from the scope's destructor.
    house::TShowAviScope busy(nullptr, 1);
    throw std::runtime_error("falhou");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(view.log, "show 1 Executando...;hide;");
  EXPECT_EQ(house::ShowAviDepth(), 0);
}

}  // namespace

namespace {

TEST_F(HouseShowAvi, AHostRunningForLongKeepsOnlyTheRecentHistory) {
  for (int i = 0; i < 1000; ++i) {
    house::ActiveShowAvi(nullptr, i % 2 ? 1 : 6);
    house::DeactiveShowAvi();
  }
  // The last pass, i = 999, is odd and uses kind 1, so the newest entry must be of that kind: the
  // limit drops old entries, not new ones.
  EXPECT_LE(house::ShowAviHistory().size(), 256u);
  EXPECT_FALSE(house::ShowAviHistory().back().shown);
  EXPECT_EQ(house::ShowAviHistory().back().kind, 1);
}

TEST(HouseBusyViewScope, TheViewIsRemovedOnEveryWayOut) {
  RecordingView view;
  try {
    // Declared inside the try, so it is destroyed before the handler runs, and while the view it
    // refers to still exists.
    house::TBusyViewScope installed(view);
    EXPECT_EQ(house::BusyView(), &view);
    throw std::runtime_error("login cancelado");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(house::BusyView(), nullptr);
  house::ActiveShowAvi(nullptr, 1);  // with no view the calls are only recorded
  house::DeactiveShowAvi();
  EXPECT_EQ(view.log, "");
}

}  // namespace
