// The focus rules: the order of exit and enter events across containers, refused exits, controls that
// cannot take the focus, and Tab order.

#include <stdexcept>
#include <string>
#include <vector>

#include "Fixture.h"

using namespace vcl;

namespace {

// form
//   panA: edtA1, edtA2
//   panB: grbB: edtB1
//   edtC, edtDisabled, edtHidden, panDisabled: edtInDisabled
class FocusTest : public toolkit_test::ToolkitTest {
 protected:
  // Builds the tree shown above; the order of creation is also the Tab order the tests expect. The
  // active control is chosen before Show(), so each test starts on edtA1. Showing the form already
  // enters panA and edtA1, and the log is cleared last so that these events do not appear in a
  // test's list.
  FocusTest() {
    form = NewForm();
    panA = Panel("panA", form);
    edtA1 = Edit("edtA1", panA);
    edtA2 = Edit("edtA2", panA);
    panB = Panel("panB", form);
    grbB = new TGroupBox(form);
    grbB->SetName("grbB");
    grbB->SetParent(panB);
    Watch(grbB);
    edtB1 = Edit("edtB1", grbB);
    edtC = Edit("edtC", form);
    edtDisabled = Edit("edtDisabled", form);
    edtDisabled->SetEnabled(false);
    edtHidden = Edit("edtHidden", form);
    edtHidden->SetVisible(false);
    panDisabled = Panel("panDisabled", form);
    panDisabled->SetEnabled(false);
    // This edit is enabled itself; it is the disabled panel around it that keeps the focus away.
    edtInDisabled = Edit("edtInDisabled", panDisabled);
    form->SetActiveControl(edtA1);
    form->Show();
    log.clear();
  }

  TPanel* Panel(const char* name, TWinControl* parent) {
    auto* p = new TPanel(form);
    p->SetName(name);
    p->SetParent(parent);
    Watch(p);
    return p;
  }

  TEdit* Edit(const char* name, TWinControl* parent) {
    auto* e = new TEdit(form);
    e->SetName(name);
    e->SetParent(parent);
    Watch(e);
    return e;
  }

  // Replaces both handlers of the control. A test that assigns its own OnExit therefore loses the
  // log entry unless its handler writes one, and calling Watch() again restores the logging.
  void Watch(TWinControl* c) {
    c->OnEnter = [this, c](TObject*) { log.push_back("enter " + c->Name()); };
    c->OnExit = [this, c](TObject*) { log.push_back("exit " + c->Name()); };
  }

  // Lets the tables below name controls as text. The tests use the result without checking it, so
  // a name in a table has to match one set in the constructor.
  TWinControl* ByName(const std::string& name) { return form->Find<TWinControl>(name); }

  TForm* form = nullptr;
  TPanel *panA = nullptr, *panB = nullptr, *panDisabled = nullptr;
  TGroupBox* grbB = nullptr;
  TEdit *edtA1 = nullptr, *edtA2 = nullptr, *edtB1 = nullptr, *edtC = nullptr;
  TEdit *edtDisabled = nullptr, *edtHidden = nullptr, *edtInDisabled = nullptr;
  std::vector<std::string> log;
};

TEST_F(FocusTest, ShowingTheFormEntersTheContainersOfTheFirstControl) {
  auto* other = NewForm("frmOther");
  auto* pan = new TPanel(other);
  pan->SetName("panX");
  pan->SetParent(other);
  auto* edt = new TEdit(other);
  edt->SetName("edtX");
  edt->SetParent(pan);
  std::vector<std::string> seen;
  pan->OnEnter = [&](TObject*) { seen.push_back("enter panX"); };
  edt->OnEnter = [&](TObject*) { seen.push_back("enter edtX"); };
  other->OnActivate = [&](TObject*) { seen.push_back("activate"); };
  // No active control was chosen, so showing the form has to pick edtX itself. The containers come
  // before the control, and OnActivate follows when the focus is in place.
  other->Show();
  EXPECT_EQ(seen, (std::vector<std::string>{"enter panX", "enter edtX", "activate"}));
  EXPECT_EQ(other->ActiveControl(), edt);
}

struct Move {
  const char* from;
  const char* to;
  std::vector<std::string> events;
};

// A container that holds both ends of a move gets no event: edtA1 to edtA2 leaves panA alone. From
// edtA1 to edtB1 the move climbs out of edtA1 and panA, then goes down through panB and grbB to
// edtB1.
TEST_F(FocusTest, MovesRunExitsInnermostFirstThenEntersOutermostFirst) {
  const Move moves[] = {
      {"edtA1", "edtA2", {"exit edtA1", "enter edtA2"}},
      {"edtA1", "edtC", {"exit edtA1", "exit panA", "enter edtC"}},
      {"edtA1", "edtB1", {"exit edtA1", "exit panA", "enter panB", "enter grbB", "enter edtB1"}},
      {"edtB1", "edtA2", {"exit edtB1", "exit grbB", "exit panB", "enter panA", "enter edtA2"}},
      {"edtC", "edtB1", {"exit edtC", "enter panB", "enter grbB", "enter edtB1"}},
      {"edtB1", "edtC", {"exit edtB1", "exit grbB", "exit panB", "enter edtC"}},
  };
  for (const Move& m : moves) {
    SCOPED_TRACE(std::string(m.from) + " -> " + m.to);
    // Getting to the starting control is a move of its own and logs events, so the log is cleared
    // after it.
    ASSERT_TRUE(ui->Focus(*ByName(m.from)));
    log.clear();
    EXPECT_TRUE(ui->Focus(*ByName(m.to)));
    EXPECT_EQ(log, m.events);
    EXPECT_EQ(form->ActiveControl(), ByName(m.to));
  }
}

TEST_F(FocusTest, ControlsThatCannotTakeTheFocusLeaveItWhereItWas) {
  for (const char* target : {"edtDisabled", "edtHidden", "edtInDisabled"}) {
    SCOPED_TRACE(target);
    EXPECT_FALSE(ui->Focus(*ByName(target)));
    // Called from code, an impossible move is reported as false and not as an exception, and no
    // exit handler runs for it.
    EXPECT_FALSE(ByName(target)->SetFocus());
    EXPECT_EQ(form->ActiveControl(), edtA1);
    EXPECT_TRUE(log.empty());
  }
}

TEST_F(FocusTest, ControlOnAnInvisibleContainerCannotTakeTheFocus) {
  // edtB1 and the group box around it stay visible themselves; hiding the panel two levels up is
  // enough.
  panB->SetVisible(false);
  EXPECT_FALSE(ui->Focus(*edtB1));
  EXPECT_EQ(form->ActiveControl(), edtA1);
}

struct Refusal {
  const char* refuser;  // the control whose OnExit fails
  const char* to;
  std::vector<std::string> events;
};

// When edtA1 refuses, panA's exit does not run. When panA refuses, edtA1's exit has already run,
// yet the focus returns to edtA1, and in neither case is the target entered. Each refused move
// leaves the focus where the next row needs it.
TEST_F(FocusTest, AFailingExitKeepsTheFocusAndDropsTheRestOfTheMove) {
  const Refusal cases[] = {
      {"edtA1", "edtB1", {"exit edtA1"}},
      {"panA", "edtB1", {"exit edtA1", "exit panA"}},
      {"panA", "edtC", {"exit edtA1", "exit panA"}},
  };
  for (const Refusal& r : cases) {
    SCOPED_TRACE(std::string(r.refuser) + " refuses the move to " + r.to);
    TWinControl* refuser = ByName(r.refuser);
    // This handler takes the place of the one from Watch(), so it logs its own exit before it
    // fails.
    refuser->OnExit = [this, refuser](TObject*) {
      log.push_back("exit " + refuser->Name());
      throw std::runtime_error("Filial não cadastrada.");
    };
    ASSERT_TRUE(edtA1->Focused());
    // All rows fail with the same text, so without this the second row would find two messages
    // where one is expected.
    ui->ClearMessages();
    log.clear();
    EXPECT_FALSE(ui->Focus(*ByName(r.to)));
    EXPECT_EQ(log, r.events);
    EXPECT_EQ(form->ActiveControl(), edtA1);
    // The failure reached the operator with its own text.
    EXPECT_EQ(ui->MessageTexts(), std::vector<std::string>{"Filial não cadastrada."});
    // From code the failure is passed on to the caller.
    log.clear();
    EXPECT_THROW(ByName(r.to)->SetFocus(), std::runtime_error);
    EXPECT_EQ(form->ActiveControl(), edtA1);
    // Puts the plain logging handler back. Otherwise edtA1 would go on refusing in the later rows,
    // where panA is meant to be the one that fails.
    Watch(refuser);
  }
}

TEST_F(FocusTest, SilentAbortInAnExitKeepsTheFocusWithoutAMessage) {
  // Unlike the exception in the test above, Abort() stops the move without showing the operator
  // anything.
  edtA1->OnExit = [](TObject*) { Abort(); };
  EXPECT_FALSE(ui->Focus(*edtC));
  EXPECT_EQ(form->ActiveControl(), edtA1);
  EXPECT_TRUE(ui->Messages().empty());
}

TEST_F(FocusTest, WhileAContainerExitRunsTheFocusIsNoLongerOnTheInnerControl) {
  TWinControl* seen = nullptr;
  panA->OnExit = [&](TObject*) { seen = form->ActiveControl(); };
  ui->Focus(*edtC);
  // By then edtA1 has been left, and the form names the container being left as its active
  // control.
  EXPECT_EQ(seen, panA);
}

TEST_F(FocusTest, AHandlerThatMovesTheFocusEndsTheMoveItInterrupted) {
  // Leaving the panel sends the operator to edtB1 instead of edtC.
  panA->OnExit = [&](TObject*) {
    log.push_back("exit panA");
    // This inner move runs to its end within the outer one, and panA is not left a second time.
    // Afterwards the outer move must stop: the log has no entry for edtC.
    edtB1->SetFocus();
  };
  ui->Focus(*edtC);
  EXPECT_EQ(form->ActiveControl(), edtB1);
  EXPECT_EQ(log, (std::vector<std::string>{"exit edtA1", "exit panA", "enter panB", "enter grbB", "enter edtB1"}));
}

TEST_F(FocusTest, AnExitThatShowsAModalDialogCompletesTheMoveWhenItCloses) {
  // A type of its own lets OnModal() below pick out this dialog, and the button's ModalResult lets
  // one click close it.
  struct TDialog : TForm {
    explicit TDialog(TComponent* o) : TForm(o) {
      btn = new TButton(this);
      btn->SetParent(this);
      btn->ModalResult = mrOk;
    }
    TButton* btn;
  };
  TWinControl* focusSeenByDialog = nullptr;
  ui->OnModal<TDialog>([&](TDialog& d) {
    focusSeenByDialog = form->ActiveControl();
    ui->Click(*d.btn);
  });
  panA->OnExit = [&](TObject*) {
    log.push_back("exit panA");
    // Created without an owner and on the stack, so it is destroyed when the exit handler ends,
    // before the move goes on to edtC.
    TDialog dialog(nullptr);
    log.push_back(dialog.ShowModal() == mrOk ? "dialog ok" : "dialog cancelled");
  };
  EXPECT_TRUE(ui->Focus(*edtC));
  EXPECT_EQ(log, (std::vector<std::string>{"exit edtA1", "exit panA", "dialog ok", "enter edtC"}));
  EXPECT_EQ(focusSeenByDialog, panA);
  // Closing the dialog has to make the first form active again, or the rest of the move would have
  // nowhere to land.
  EXPECT_EQ(app->ActiveForm(), form);
  EXPECT_EQ(form->ActiveControl(), edtC);
}

TEST_F(FocusTest, ExitThatPutsTheFocusBackAndFailsLeavesItThere) {
  edtA1->OnExit = [&](TObject*) {
    // The focus is requested for the control that is just being left. The failure that follows
    // must neither undo this nor let the move to edtC continue.
    edtA1->SetFocus();
    Abort();
  };
  EXPECT_FALSE(ui->Focus(*edtC));
  EXPECT_EQ(form->ActiveControl(), edtA1);
}

TEST_F(FocusTest, TabAndShiftTabWalkTheTabStopsInTabOrder) {
  // With edtA2 out of the way, the walk from edtA1 goes to edtB1 and edtC, passes over the
  // disabled and hidden edits, and wraps round to edtA1. Shift+Tab wraps the other way, from edtA1
  // to edtC.
  edtA2->SetTabStop(false);
  std::vector<std::string> forward;
  for (int i = 0; i < 4; ++i) {
    ui->Press(VK_TAB);
    forward.push_back(form->ActiveControl()->Name());
  }
  EXPECT_EQ(forward, (std::vector<std::string>{"edtB1", "edtC", "edtA1", "edtB1"}));
  ui->Press(VK_TAB, ssShift);
  EXPECT_EQ(form->ActiveControl(), edtA1);
  ui->Press(VK_TAB, ssShift);
  EXPECT_EQ(form->ActiveControl(), edtC);
}

TEST_F(FocusTest, TabOrderCanBeChanged) {
  // Taking position 0 moves edtA1 from 0 to 1. Tab from edtA2 therefore reaches edtA1, which used
  // to come before it.
  edtA2->SetTabOrder(0);
  EXPECT_EQ(edtA2->TabOrder(), 0);
  EXPECT_EQ(edtA1->TabOrder(), 1);
  ui->Focus(*edtA2);
  ui->Press(VK_TAB);
  EXPECT_EQ(form->ActiveControl(), edtA1);
}

TEST_F(FocusTest, AltAndALabelsAcceleratorFocusItsControl) {
  auto* lblFilial = new TLabel(form);
  lblFilial->SetParent(form);
  lblFilial->SetCaption("&Filial");
  lblFilial->SetFocusControl(edtC);
  auto* btnOK = new TButton(form);
  btnOK->SetParent(form);
  btnOK->SetCaption("&OK");
  int clicks = 0;
  btnOK->OnClick = [&](TObject*) { ++clicks; };
  ui->Press('F', ssAlt);
  EXPECT_EQ(form->ActiveControl(), edtC);
  // The accelerator causes an ordinary move, with the same exits and enters as a click on the
  // edit.
  EXPECT_EQ(log, (std::vector<std::string>{"exit edtA1", "exit panA", "enter edtC"}));
  ui->Press('O', ssAlt);
  EXPECT_EQ(clicks, 1);
  // For a button the accelerator both clicks and takes the focus, which then serves as the
  // starting point for the last check.
  EXPECT_EQ(form->ActiveControl(), btnOK);
  // A label whose control cannot take the focus does nothing.
  edtC->SetEnabled(false);
  ui->Press('F', ssAlt);
  EXPECT_EQ(form->ActiveControl(), btnOK);
}

TEST_F(FocusTest, DestroyingTheFocusedControlLeavesTheFormWithoutFocus) {
  // The panel destroys the edits inside it, so the focused edtA1 goes too, and panA, edtA1 and
  // edtA2 must not be used afterwards. A later move has to work without an old control to leave.
  delete panA;
  EXPECT_EQ(form->ActiveControl(), nullptr);
  EXPECT_TRUE(ui->Focus(*edtC));
}

TEST_F(FocusTest, BeforeTheFormIsShownSetFocusOnlyChoosesTheFirstControl) {
  auto* other = NewForm("frmOther");
  auto* a = new TEdit(other);
  a->SetParent(other);
  auto* b = new TEdit(other);
  b->SetParent(other);
  int entered = 0;
  b->OnEnter = [&](TObject*) { ++entered; };
  // Succeeds although nothing is entered yet: it stores the choice, and Show() then enters b once
  // instead of a, which comes first in Tab order.
  EXPECT_TRUE(b->SetFocus());
  EXPECT_EQ(entered, 0);
  other->Show();
  EXPECT_EQ(other->ActiveControl(), b);
  EXPECT_EQ(entered, 1);
}

TEST_F(FocusTest, InitialControlThatCannotTakeTheFocusGivesWayToTheFirstTabStop) {
  auto* other = NewForm("frmOther");
  auto* a = new TEdit(other);
  a->SetParent(other);
  auto* b = new TEdit(other);
  b->SetParent(other);
  other->SetActiveControl(b);
  // Disabled after it was chosen, so the form finds out on showing that b is unusable and has to
  // fall back to a.
  b->SetEnabled(false);
  other->Show();
  EXPECT_EQ(other->ActiveControl(), a);
}

}  // namespace
