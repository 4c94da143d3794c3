// Forms and the application: modal forms run by scripts, closing with its actions, release, activation,
// message boxes and the reporting of failures.

#include <stdexcept>
#include <string>
#include <vector>

#include "Fixture.h"

using namespace vcl;

namespace {

// Modal dialog used as the subject of most tests here. The form owns its two buttons and the edit,
// so they are destroyed with it and a test may build the dialog on the stack with a null owner.
// Clicking either button ends a modal run with that button's ModalResult.
class TDialog : public TForm {
 public:
  explicit TDialog(TComponent* owner) : TForm(owner) {
    SetName("dlgTest");
    SetCaption("Filtro de Execução");
    btnOK = new TButton(this);
    btnOK->SetParent(this);
    btnOK->ModalResult = mrOk;
    btnCancel = new TButton(this);
    btnCancel->SetParent(this);
    btnCancel->ModalResult = mrCancel;
    edt = new TEdit(this);
    edt->SetParent(this);
  }
  TButton* btnOK;
  TButton* btnCancel;
  TEdit* edt;
};

using FormTest = toolkit_test::ToolkitTest;

TEST_F(FormTest, ShowModalRunsTheScriptOfItsClassAndReturnsTheResult) {
  std::string typed;
  // The script must be registered before ShowModal, which runs it while the form is modal. Its
  // checks therefore execute inside the ShowModal call below, and the text is copied out for the
  // check made after the call returns.
  ui->OnModal<TDialog>([&](TDialog& d) {
    EXPECT_TRUE(d.IsModal());
    EXPECT_EQ(app->ActiveForm(), &d);
    ui->TypeInto(*d.edt, "abc");
    typed = d.edt->Text();
    ui->Click(*d.btnOK);
  });
  TDialog dialog(nullptr);
  EXPECT_EQ(dialog.ShowModal(), mrOk);
  EXPECT_EQ(typed, "abc");
  EXPECT_FALSE(dialog.Visible());
  // ASSERT stops the test here, because the lines below index the first record and would read past
  // the end of an empty list.
  ASSERT_EQ(ui->ModalForms().size(), 1u);
  EXPECT_EQ(ui->ModalForms()[0].Caption, "Filtro de Execução");
  EXPECT_TRUE(ui->ModalForms()[0].Scripted);
  EXPECT_EQ(ui->ModalForms()[0].Result, mrOk);
}

TEST_F(FormTest, AScriptThatEndsWithoutAResultClosesTheWindowWithCancel) {
  ui->OnModal<TDialog>([](TDialog&) {});
  TDialog dialog(nullptr);
  EXPECT_EQ(dialog.ShowModal(), mrCancel);
}

TEST_F(FormTest, AModalFormWithoutScriptIsClosedAtOnceAndRecorded) {
  TDialog dialog(nullptr);
  // The result is the same as for a script that sets nothing, so the Scripted flag of the record
  // is what tells the two situations apart.
  EXPECT_EQ(dialog.ShowModal(), mrCancel);
  ASSERT_EQ(ui->ModalForms().size(), 1u);
  EXPECT_FALSE(ui->ModalForms()[0].Scripted);
}

TEST_F(FormTest, TheModalFormTakesAllInputWhileItRuns) {
  TForm* main = NewForm("frmMain");
  auto* btn = new TButton(main);
  btn->SetParent(main);
  int clicks = 0;
  btn->OnClick = [&](TObject*) { ++clicks; };
  main->Show();
  // Starts as true so that the later EXPECT_FALSE also fails if the script did not run at all.
  bool clickedBehind = true;
  ui->OnModal<TDialog>([&](TDialog& d) {
    clickedBehind = ui->Click(*btn);
    ui->Click(*d.btnCancel);
  });
  TDialog dialog(nullptr);
  EXPECT_EQ(dialog.ShowModal(), mrCancel);
  EXPECT_FALSE(clickedBehind);
  EXPECT_EQ(clicks, 0);
  // Afterwards the form behind is active again, without running its activation again.
  EXPECT_EQ(app->ActiveForm(), main);
  EXPECT_TRUE(ui->Click(*btn));
  EXPECT_EQ(clicks, 1);
}

TEST_F(FormTest, CloseActionsOfAModalForm) {
  struct Case {
    TCloseAction action;
    bool freed;
  };
  for (const Case c : {Case{TCloseAction::caHide, false}, Case{TCloseAction::caFree, true}}) {
    // Created on the heap because the caFree case has the toolkit delete the form, which must not
    // happen to a stack object.
    auto* dialog = new TDialog(app.get());
    bool destroyed = false;
    dialog->OnDestroy = [&](TObject*) { destroyed = true; };
    // Called by hand because the form comes from plain new and not from CreateForm.
    dialog->AfterConstruction();
    dialog->OnClose = [&](TObject*, TCloseAction& a) { a = c.action; };
    ui->OnModal<TDialog>([&](TDialog& d) { ui->Click(*d.btnOK); });
    // Caller code may still use the form right after ShowModal: it is freed once the event ends.
    TEventScope event;
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_FALSE(destroyed);
    // Ending the event by hand triggers the deferred free. Before this line the form must still
    // exist in both cases; after it, only the caHide form does, so the pointer is dangling in the
    // caFree case.
    app->EndEvent();
    EXPECT_EQ(destroyed, c.freed);
    // Opens an event again so that the scope object has one to end when the loop body finishes.
    app->BeginEvent();
    // A hidden form still belongs to the test. It is deleted here, while the local flag that its
    // OnDestroy handler writes to still exists.
    if (!c.freed) delete dialog;
  }
}

TEST_F(FormTest, AModalFormReleasedByItsOwnHandlerIsFreedOnlyAfterShowModal) {
  auto* dialog = CreateForm<TDialog>(app.get());
  bool destroyed = false;
  dialog->OnDestroy = [&](TObject*) { destroyed = true; };
  // Without a modal result the click runs only the handler, so Release is the sole thing that
  // happens to the form.
  dialog->btnOK->ModalResult = mrNone;
  dialog->btnOK->OnClick = [dialog](TObject*) { dialog->Release(); };
  bool aliveAfterClick = false;
  ui->OnModal<TDialog>([&](TDialog& d) {
    ui->Click(*d.btnOK);
    // Sampled inside the script, right after the handler returns, to show that Release does not
    // destroy a form whose own click is still being handled.
    aliveAfterClick = !destroyed;
  });
  // Release sets no modal result, so the run ends with the same mrCancel as a script that chose
  // nothing.
  EXPECT_EQ(dialog->ShowModal(), mrCancel);
  EXPECT_TRUE(aliveAfterClick);
  // The pending release is carried out here at the latest; the dialog pointer must not be used
  // from this line on.
  app->ProcessMessages();
  EXPECT_TRUE(destroyed);
}

TEST_F(FormTest, AModalFormThatRefusesToCloseAfterItsScriptIsReported) {
  TDialog dialog(nullptr);
  dialog.OnClose = [](TObject*, TCloseAction& a) { a = TCloseAction::caNone; };
  // The script does supply a result, but OnClose answers caNone and the form stays open with no
  // script left to act. ShowModal throws instead of waiting, and still hides the form.
  ui->OnModal<TDialog>([](TDialog& d) { d.SetModalResult(mrOk); });
  EXPECT_THROW(dialog.ShowModal(), std::logic_error);
  EXPECT_FALSE(dialog.Visible());
}

TEST_F(FormTest, ShowModalOfAVisibleFormIsRefused) {
  TDialog dialog(nullptr);
  dialog.Show();
  EXPECT_THROW(dialog.ShowModal(), EInvalidOperation);
}

TEST_F(FormTest, CloseOfANormalFormFollowsItsCloseAction) {
  struct Case {
    TFormStyle style;
    // When false, no OnClose handler is set and the action column just names the expected default:
    // caHide for a normal form, caMinimize for a multi-document child.
    bool setAction;
    TCloseAction action;
    bool visible;
    TWindowState state;
  };
  const Case cases[] = {
      {TFormStyle::fsNormal, false, TCloseAction::caHide, false, TWindowState::wsNormal},
      {TFormStyle::fsMDIChild, false, TCloseAction::caMinimize, true, TWindowState::wsMinimized},
      {TFormStyle::fsNormal, true, TCloseAction::caNone, true, TWindowState::wsNormal},
      {TFormStyle::fsNormal, true, TCloseAction::caFree, false, TWindowState::wsNormal},
  };
  for (const Case& c : cases) {
    TForm* form = NewForm("frmClose");
    form->SetFormStyle(c.style);
    if (c.setAction) form->OnClose = [&](TObject*, TCloseAction& a) { a = c.action; };
    form->Show();
    ui->CloseForm(*form);
    // The form may already be gone, so it is looked up by name and not through the pointer. The
    // continue also skips the delete, and the last two columns of this row are not read.
    if (c.action == TCloseAction::caFree) {
      EXPECT_EQ(app->FindComponent("frmClose"), nullptr);
      continue;
    }
    EXPECT_EQ(form->Visible(), c.visible);
    EXPECT_EQ(form->WindowState(), c.state);
    // Deleting the form frees the name frmClose for the next row, since names must be unique
    // within an owner.
    delete form;
  }
}

TEST_F(FormTest, AReleasedFormGivesUpItsNameAtOnce) {
  TForm* form = NewForm("frmExecOrc");
  form->OnClose = [](TObject*, TCloseAction& a) { a = TCloseAction::caFree; };
  form->Show();
  form->Close();
  EXPECT_EQ(app->FindComponent("frmExecOrc"), nullptr);
  // Reusing the name works only because closing with caFree removed the old form from the lookup
  // straight away; otherwise this would be a duplicate name.
  TForm* next = NewForm("frmExecOrc");
  EXPECT_EQ(app->FindComponent("frmExecOrc"), next);
}

TEST_F(FormTest, CloseQueryCanKeepTheFormOpen) {
  TForm* form = NewForm();
  form->OnCloseQuery = [](TObject*, bool& canClose) { canClose = false; };
  form->Show();
  ui->CloseForm(*form);
  EXPECT_TRUE(form->Visible());
}

TEST_F(FormTest, AFailingOnCreateIsReportedAndTheFormStillExists) {
  struct TFailing : TForm {
    explicit TFailing(TComponent* o) : TForm(o) {
      // Set in the constructor so that the handler is already in place when CreateForm runs it.
      // The exception becomes a message box, and the caller still receives the form.
      OnCreate = [](TObject*) { throw std::runtime_error("Servidor recusou"); };
    }
  };
  TFailing* form = CreateForm<TFailing>(app.get());
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(ui->MessageTexts(), std::vector<std::string>{"Servidor recusou"});
}

TEST_F(FormTest, ActivationRunsOnActivateOnlyWhenAFormBecomesActive) {
  TForm* a = NewForm("frmA");
  TForm* b = NewForm("frmB");
  a->SetFormStyle(TFormStyle::fsMDIChild);
  b->SetFormStyle(TFormStyle::fsMDIChild);
  int activations = 0;
  a->OnActivate = [&](TObject*) { ++activations; };
  a->Show();
  b->Show();
  EXPECT_EQ(app->ActiveMDIChild(), b);
  ui->Activate(*a);
  ui->Activate(*a);
  a->Show();
  // Showing the first form counts one, and activating it after the second form took over counts
  // two. The repeated Activate and the final Show find it already active and add nothing.
  EXPECT_EQ(activations, 2);
  EXPECT_EQ(app->ActiveMDIChild(), a);
}

TEST_F(FormTest, HandleExceptionShowsEveryFailureButTheSilentAbort) {
  struct Case {
    std::function<void()> fail;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {[] { Abort(); }, {}},
      {[] { throw std::runtime_error("Filial deve ser informada."); }, {"Filial deve ser informada."}},
      {[] { throw 42; }, {"Erro desconhecido."}},
  };
  for (const Case& c : cases) {
    ui->ClearMessages();
    try {
      c.fail();
    } catch (...) {
      // HandleException takes no argument and has to be called inside the catch block, while the
      // exception is still the current one.
      app->HandleException();
    }
    EXPECT_EQ(ui->MessageTexts(), c.shown);
    for (const auto& m : ui->Messages()) {
      EXPECT_EQ(m.Type, TMsgDlgType::mtError);
      EXPECT_EQ(m.Caption, "Erro");
      EXPECT_EQ(m.Buttons, TMsgDlgButtons(mbOK));
    }
  }
}

TEST_F(FormTest, MessageBoxesTakeQueuedAnswersThenTheDefaultOne) {
  // Only one answer is queued, so the first box consumes it. The later boxes fall back to their
  // default: Yes for Yes/No, and otherwise the single button offered.
  ui->Answer(mrNo);
  EXPECT_EQ(MessageDlg("Orçamento já possui OP. Deseja continuar?", TMsgDlgType::mtConfirmation, mbYesNo), mrNo);
  EXPECT_EQ(MessageDlg("Continuar?", TMsgDlgType::mtConfirmation, mbYesNo), mrYes);
  EXPECT_EQ(MessageDlg("Execução realizada com sucesso.", TMsgDlgType::mtInformation, mbOK), mrOk);
  EXPECT_EQ(MessageDlg("Cancelar?", TMsgDlgType::mtWarning, mbCancel), mrCancel);
  ASSERT_EQ(ui->Messages().size(), 4u);
  const auto& first = ui->Messages()[0];
  EXPECT_EQ(first.Type, TMsgDlgType::mtConfirmation);
  EXPECT_EQ(first.Caption, "Confirmação");
  EXPECT_EQ(first.Buttons, mbYesNo);
  EXPECT_EQ(first.Answer, mrNo);
  EXPECT_EQ(ui->Messages()[2].Caption, "Informação");
}

TEST_F(FormTest, ButtonCaptionsAndResultsAreThoseTheScreensExpect) {
  EXPECT_EQ(ButtonCaption(mbYes), "Sim");
  EXPECT_EQ(ButtonCaption(mbNo), "Não");
  EXPECT_EQ(ButtonCaption(mbOK), "OK");
  EXPECT_EQ(ButtonCaption(mbCancel), "Cancelar");
  // These values equal the Windows codes IDOK, IDCANCEL, IDYES and IDNO, so code that compares
  // plain numbers keeps working.
  EXPECT_EQ(ButtonResult(mbOK), 1);
  EXPECT_EQ(ButtonResult(mbCancel), 2);
  EXPECT_EQ(ButtonResult(mbYes), 6);
  EXPECT_EQ(ButtonResult(mbNo), 7);
}

TEST_F(FormTest, CursorAndDisplaySizeGoThroughTheWindowSystem) {
  app->SetCursor(TCursor::crHourGlass);
  app->SetCursor(TCursor::crDefault);
  EXPECT_EQ(ui->CursorHistory(), (std::vector<TCursor>{TCursor::crHourGlass, TCursor::crDefault}));
  ui->SetDisplaySize(640, 480);
  EXPECT_EQ(app->DisplaySize(), (TSize{640, 480}));
}

TEST_F(FormTest, ClientSizeExcludesTheFrameExceptWithoutBorder) {
  TForm* form = NewForm();
  form->SetBorderStyle(TBorderStyle::bsDialog);
  form->SetClientWidth(728);
  form->SetClientHeight(223);
  EXPECT_EQ(form->ClientWidth(), 728);
  EXPECT_EQ(form->ClientHeight(), 223);
  // Only a lower bound is checked, as the frame adds a width that this test does not fix.
  EXPECT_GT(form->Width(), 728);
  // Changing the border keeps the client size and drops the frame, so the outer width shrinks to
  // exactly 728.
  form->SetBorderStyle(TBorderStyle::bsNone);
  EXPECT_EQ(form->Width(), 728);
  EXPECT_EQ(form->ClientHeight(), 223);
}

TEST_F(FormTest, ScreenCentredFormsAreCentredOnTheDisplayWhenShown) {
  ui->SetDisplaySize(1000, 800);
  TForm* form = NewForm();
  form->SetBounds(0, 0, 200, 100);
  form->Position = TPosition::poScreenCenter;
  form->Show();
  // Half of the free space on each axis: (1000 - 200) / 2 = 400 and (800 - 100) / 2 = 350.
  EXPECT_EQ(form->Left(), 400);
  EXPECT_EQ(form->Top(), 350);
}

TEST_F(FormTest, ComponentNamesAreUniquePerOwnerAndFoundWithoutRegardToCase) {
  TForm* form = NewForm();
  auto* edt = new TEdit(form);
  edt->SetName("medCdFilial");
  EXPECT_EQ(form->FindComponent("MEDCDFILIAL"), edt);
  EXPECT_EQ(form->Find<TEdit>("medcdfilial"), edt);
  // The name matches but the type does not, so the typed lookup yields null.
  EXPECT_EQ(form->Find<TButton>("medCdFilial"), nullptr);
  auto* other = new TEdit(form);
  EXPECT_THROW(other->SetName("MedCdFilial"), EComponentError);
  // Deleting the component removes it from its owner's list and releases the name, so the last
  // SetName must succeed; an exception there would fail the test.
  delete edt;
  EXPECT_EQ(form->FindComponent("medCdFilial"), nullptr);
  other->SetName("medCdFilial");
}

}  // namespace
