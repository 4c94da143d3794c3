#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>

#include "QtTestSupport.h"
#include "qtview/QtWindowSystem.h"
#include "toolkit/ui/Controls.h"

namespace {

using namespace vcl;

// A multi-document child as the screens make them: a caption, a panel filling it, freed on close.
class TfrmFilha : public TForm {
 public:
  TfrmFilha(TComponent* owner, const std::string& caption) : TForm(owner) {
    SetCaption(caption);
    SetFormStyle(TFormStyle::fsMDIChild);
    SetClientWidth(300);
    SetClientHeight(200);
    panCorpo = new TPanel(this);
    panCorpo->SetParent(this);
    panCorpo->SetAlign(TAlign::alClient);
    OnActivate = [this](TObject*) { ++activations; };
    OnClose = [this](TObject*, TCloseAction& action) {
      closed = true;
      action = TCloseAction::caFree;
    };
  }
  TPanel* panCorpo;
  int activations = 0;
  bool closed = false;
};

class Mdi : public ::testing::Test {
 protected:
  void SetUp() override {
    area.resize(900, 600);
    area.show();
    ws.SetMdiArea(&area);
  }

  QMdiSubWindow* SubOf(TCustomForm& form) { return qobject_cast<QMdiSubWindow*>(ws.WindowOf(form)); }

  TApplication app;
  qtview::TQtWindowSystem ws;
  QMdiArea area;
};

TEST_F(Mdi, ChildrenLiveInTheAreaAndActivationReachesTheModel) {
  auto* a = CreateForm<TfrmFilha>(&app, "Primeira");
  auto* b = CreateForm<TfrmFilha>(&app, "Segunda");
  a->Show();
  b->Show();
  qttest::Pump();
  ASSERT_NE(SubOf(*a), nullptr);
  ASSERT_NE(SubOf(*b), nullptr);
  EXPECT_EQ(area.subWindowList().size(), 2);
  EXPECT_EQ(SubOf(*a)->windowTitle(), "Primeira");
  EXPECT_EQ(Application->ActiveForm(), b);

  // The operator brings the first one forward.
  const int before = a->activations;
  area.setActiveSubWindow(SubOf(*a));
  qttest::Pump();
  EXPECT_EQ(Application->ActiveForm(), a);
  EXPECT_EQ(Application->ActiveMDIChild(), a);
  EXPECT_EQ(a->activations, before + 1);

  // Code brings the second one forward.
  b->Show();
  qttest::Pump();
  EXPECT_EQ(area.activeSubWindow(), SubOf(*b));
}

TEST_F(Mdi, TheCloseBoxAsksTheModelWhichFreesTheForm) {
  auto* a = CreateForm<TfrmFilha>(&app, "Execução do Orçamento");
  a->Show();
  qttest::Pump();
  bool destroyed = false;
  a->OnDestroy = [&](TObject*) { destroyed = true; };
  SubOf(*a)->close();
  qttest::Pump();
  EXPECT_TRUE(destroyed);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(area.subWindowList().isEmpty());
}

TEST_F(Mdi, WindowStateAndTheOperatorsResizeFollowTheModel) {
  auto* a = CreateForm<TfrmFilha>(&app, "Tela");
  a->Show();
  qttest::Pump();
  QMdiSubWindow* sub = SubOf(*a);
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(sub->widget()->size(), QSize(300, 200));

  sub->resize(sub->size() + QSize(100, 50));
  qttest::Pump();
  EXPECT_EQ(a->ClientWidth(), 400);
  EXPECT_EQ(a->ClientHeight(), 250);
  EXPECT_EQ(a->panCorpo->Width(), 400);  // the client-aligned panel follows
  EXPECT_EQ(ws.WidgetOf(*a->panCorpo)->width(), 400);

  a->SetWindowState(TWindowState::wsMaximized);
  qttest::Pump();
  EXPECT_TRUE(sub->isMaximized());
  a->SetWindowState(TWindowState::wsNormal);
  qttest::Pump();
  EXPECT_FALSE(sub->isMaximized());
}

// The operator maximises the window with its title bar's button: the model learns it, so the screen's own return
// to the normal size (choosing it again from the host's menu) is a change that the window follows.
TEST_F(Mdi, TheOperatorsMaximiseReachesTheModelAndCodeCanUndoIt) {
  auto* a = CreateForm<TfrmFilha>(&app, "Tela");
  a->Show();
  qttest::Pump();
  QMdiSubWindow* sub = SubOf(*a);
  ASSERT_NE(sub, nullptr);
  sub->showMaximized();  // the title bar's maximise button
  qttest::Pump();
  ASSERT_TRUE(sub->isMaximized());
  EXPECT_EQ(a->WindowState(), TWindowState::wsMaximized);

  a->SetWindowState(TWindowState::wsNormal);
  a->Show();  // as the screen's entry does, choosing it again
  qttest::Pump();
  EXPECT_FALSE(sub->isMaximized());
  EXPECT_EQ(ws.WidgetOf(*a)->size(), QSize(300, 200));
  EXPECT_EQ(a->ClientWidth(), 300);
  a->panCorpo->SetHeight(10);  // whatever the screen does next keeps the size
  qttest::Pump();
  qttest::Pump();
  EXPECT_EQ(ws.WidgetOf(*a)->size(), QSize(300, 200));
  EXPECT_EQ(a->ClientHeight(), 200);

  sub->showMinimized();  // the window manager's minimise
  qttest::Pump();
  EXPECT_EQ(a->WindowState(), TWindowState::wsMinimized);
  a->SetWindowState(TWindowState::wsNormal);
  qttest::Pump();
  EXPECT_FALSE(sub->isMinimized());
}

// The area's cascade keeps each screen at its own size, and a size Qt chose (a window shown maximised in
// a small area) reaches the model, which lays the screen out for it.
TEST_F(Mdi, CascadeKeepsTheScreensSizeAndAMaximisedWindowIsLaidOutForItsArea) {
  auto* a = CreateForm<TfrmFilha>(&app, "Primeira");
  auto* b = CreateForm<TfrmFilha>(&app, "Segunda");
  a->SetClientWidth(781);
  a->SetClientHeight(514);
  a->Show();
  b->Show();
  qttest::Pump();
  area.cascadeSubWindows();  // "Janelas > Cascata"
  qttest::Pump();
  EXPECT_EQ(ws.WidgetOf(*a)->size(), QSize(781, 514));
  EXPECT_EQ(a->ClientWidth(), 781);
  EXPECT_EQ(ws.WidgetOf(*b)->size(), QSize(300, 200));

  area.resize(640, 430);
  a->SetWindowState(TWindowState::wsMaximized);
  a->Show();
  qttest::Pump();
  qttest::Pump();
  ASSERT_TRUE(SubOf(*a)->isMaximized());
  const QSize client = ws.WidgetOf(*a)->size();
  EXPECT_LT(client.width(), 640);
  EXPECT_EQ(a->ClientWidth(), client.width());
  EXPECT_EQ(a->ClientHeight(), client.height());
  EXPECT_EQ(ws.WidgetOf(*a->panCorpo)->size(), client);  // the client-aligned panel fills what shows
}

TEST_F(Mdi, AButtonThatClosesItsOwnFormLeavesTheViewSound) {
  auto* a = CreateForm<TfrmFilha>(&app, "Tela");
  auto* close = new TButton(a);
  close->SetParent(a->panCorpo);
  close->SetCaption("Fechar");
  close->OnClick = [a](TObject*) { a->Close(); };
  auto* edit = new TEdit(a);
  edit->SetParent(a->panCorpo);
  edit->SetTop(40);
  // Escape closes the form from the keyboard, with the edit focused.
  a->KeyPreview = true;
  a->OnKeyDown = [a](TObject*, WORD& key, TShiftState) {
    if (key == VK_ESCAPE) a->Close();
  };
  bool destroyed = false;
  a->OnDestroy = [&](TObject*) { destroyed = true; };
  a->Show();
  qttest::Pump();
  qttest::Click(ws.WidgetOf(*close));
  EXPECT_TRUE(destroyed);

  auto* b = CreateForm<TfrmFilha>(&app, "Outra");
  auto* edit2 = new TEdit(b);
  edit2->SetParent(b->panCorpo);
  b->KeyPreview = true;
  b->OnKeyDown = [b](TObject*, WORD& key, TShiftState) {
    if (key == VK_ESCAPE) b->Close();
  };
  destroyed = false;
  b->OnDestroy = [&](TObject*) { destroyed = true; };
  b->Show();
  qttest::Pump();
  qttest::Click(ws.WidgetOf(*edit2));
  qttest::Key(ws.WidgetOf(*edit2), Qt::Key_Escape);
  EXPECT_TRUE(destroyed);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(area.subWindowList().isEmpty());
}

TEST_F(Mdi, AMessageBoxOverAChildTakesItsOwnKeys) {
  auto* a = CreateForm<TfrmFilha>(&app, "Tela");
  auto* edit = new TEdit(a);
  edit->SetParent(a->panCorpo);
  a->SetActiveControl(edit);
  a->Show();
  qttest::Pump();
  TModalResult answer;
  qttest::WhenModal([&](QWidget* box) {
    EXPECT_EQ(box->window(), box);
    qttest::Key(box, Qt::Key_N, Qt::NoModifier, "n");  // nothing of it may reach the edit behind
    qttest::Key(box, Qt::Key_Return);
    if (box->isVisible()) {
      ADD_FAILURE() << "Enter did not reach the box";
      box->close();
    }
  });
  answer = MessageDlg("Confirma?", TMsgDlgType::mtConfirmation, mbYesNo);
  EXPECT_EQ(answer, mrYes);  // Enter takes the default answer
  EXPECT_EQ(edit->Text(), "");
}

}  // namespace
