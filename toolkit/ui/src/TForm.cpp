/*
 * Runs a form's visibility, its modal loop, the focus among its controls and the route of a key
 * press. Until the first activation active_ only remembers a wish; afterwards MoveFocus carries
 * out the moves, and focusGeneration_ tells a running move that a handler has started another or
 * that the focused control has gone. While the form is modal, Close and Release only leave a
 * result or a mark, and the loop in ShowModal does the closing. DispatchKey offers a key to
 * shortcuts, tab order, handlers, the focused control, accelerators and buttons in turn, and a key
 * of 0 means it is used up.
 */
#include "toolkit/ui/TForm.h"

#include <algorithm>

#include "System.h"
#include "toolkit/ui/EAbort.h"
#include "toolkit/ui/ShortCut.h"
#include "toolkit/ui/TAction.h"
#include "toolkit/ui/TButton.h"
#include "toolkit/ui/TCheckBox.h"
#include "toolkit/ui/TLabel.h"
#include "toolkit/ui/TMenu.h"
#include "toolkit/ui/TPageControl.h"
#include "toolkit/ui/TRadioButton.h"

namespace vcl {

namespace {

// Both frame sizes are totals for the two opposite sides together, so a client width of 640 makes
// a form 648 wide.
constexpr int kFrameWidth = 8;
constexpr int kFrameHeight = 27;

bool HasFrame(TBorderStyle style) { return style != TBorderStyle::bsNone; }

// Visits `root` and the controls under it, each parent before its children and the children in their
// order, until `visit` answers true; tells whether one did.
template <class F>
bool AnyControl(TControl* root, F&& visit) {
  std::vector<TControl*> pending{root};
  while (!pending.empty()) {
    TControl* c = pending.back();
    pending.pop_back();
    // Children are stacked last first so that they come off in order, and before the visit. A
    // visitor that may destroy controls must therefore answer true, as the stack holds plain
    // pointers.
    if (auto* w = dynamic_cast<TWinControl*>(c))
      for (int i = w->ControlCount() - 1; i >= 0; --i) pending.push_back(w->Controls(i));
    if (visit(c)) return true;
  }
  return false;
}

}  // namespace

TCustomForm::TCustomForm(TComponent* AOwner) : TWinControl(AOwner) {
  // The base version is called because this class's own would report the form as hidden to
  // Application before it is registered there.
  TControl::SetVisible(false);
  SetBounds(0, 0, 640 + kFrameWidth, 480 + kFrameHeight);
  if (Application) Application->RegisterForm(this);
}

TCustomForm::~TCustomForm() {
  // OnDestroy runs only for a form whose AfterConstruction ran. Its exceptions are caught here,
  // since one leaving a destructor would end the program.
  if (created_ && OnDestroy) {
    try {
      OnDestroy(this);
    } catch (...) {
      if (Application) Application->HandleException(this);
    }
  }
  if (Application) Application->UnregisterForm(this);
}

void TCustomForm::AfterConstruction() {
  if (created_) return;
  // Set before the handler runs, so a second call, even from inside OnCreate, does nothing.
  created_ = true;
  if (!OnCreate) return;
  try {
    OnCreate(this);
  } catch (...) {
    if (Application) Application->HandleException(this);
  }
}

TRect TCustomForm::ClientRect() const {
  if (!HasFrame(borderStyle_)) return TRect{0, 0, Width(), Height()};
  return TRect{0, 0, std::max(0, Width() - kFrameWidth), std::max(0, Height() - kFrameHeight)};
}

void TCustomForm::SetClientWidth(int width) { SetWidth(width + (HasFrame(borderStyle_) ? kFrameWidth : 0)); }

void TCustomForm::SetClientHeight(int height) { SetHeight(height + (HasFrame(borderStyle_) ? kFrameHeight : 0)); }

void TCustomForm::SetClientSize(int width, int height) {
  const int frameWidth = HasFrame(borderStyle_) ? kFrameWidth : 0;
  const int frameHeight = HasFrame(borderStyle_) ? kFrameHeight : 0;
  // Width and height go in one call, so the bounds never hold the new width with the old height.
  SetBounds(Left(), Top(), width + frameWidth, height + frameHeight);
}

void TCustomForm::SetBorderStyle(TBorderStyle style) {
  if (style == borderStyle_) return;
  // The client size is read under the old style and restored under the new one, so the outer size
  // gives way: a framed 648 by 507 form becomes 640 by 480 without a frame.
  const int w = ClientWidth();
  const int h = ClientHeight();
  borderStyle_ = style;
  SetClientWidth(w);
  SetClientHeight(h);
  Changed(TChange::Appearance);
}

void TCustomForm::SetWindowState(TWindowState state) {
  if (state == windowState_) return;
  windowState_ = state;
  Changed(TChange::State);
}

void TCustomForm::SetFormStyle(TFormStyle style) {
  if (style == formStyle_) return;
  formStyle_ = style;
  Changed(TChange::Appearance);
}

void TCustomForm::SetMenu(TMainMenu* menu) {
  if (menu == menu_) return;
  menu_ = menu;
  Changed(TChange::Items);
}

void TCustomForm::Notification(TComponent* removed) {
  TWinControl::Notification(removed);
  // The form keeps only a plain pointer to the menu, which would dangle once the menu is gone.
  if (removed == menu_) menu_ = nullptr;
}

void TCustomForm::ControlRemoved(TControl* control) {
  // Compared by identity only: the control may be half destroyed already.
  if (!active_ || (active_ != control && !active_->IsChildOf(control))) return;
  // The control goes without its exit events running: the focus simply no longer rests anywhere.
  active_ = nullptr;
  // A MoveFocus that is waiting on a handler sees the new number and stops, instead of going on
  // with a control that has left.
  ++focusGeneration_;
  if (TWindowSystem* ws = detail::System()) ws->FocusChanged(*this, nullptr);
}

void TCustomForm::SetActiveControl(TWinControl* control) {
  if (!control) {
    // Null only forgets the control; no exit handler runs.
    active_ = nullptr;
    return;
  }
  FocusControl(control);
}

bool TCustomForm::FocusControl(TWinControl* control) {
  if (!control || control == this) return false;
  if (control->ParentForm() != this) return false;
  // A true result here means remembered, not focused: no enter or exit event has run yet.
  if (!focusEntered_ || !Showing()) {
    // Not on screen yet: remember which control gets the focus when the form is shown.
    if (!control->AcceptsFocus()) return false;
    active_ = control;
    return true;
  }
  if (!control->CanFocus()) return false;
  if (control == active_) return true;
  MoveFocus(control);
  // A handler may have sent the focus elsewhere during the move, so the outcome is checked and not
  // assumed.
  return active_ == control;
}

// Climbs from the old control, leaving each one until it reaches a parent that contains the
// target, then enters from there down. From an edit in one panel to an edit in another, it leaves
// the edit and its panel, then enters the other panel and its edit; within one panel only the
// edits are told.
void TCustomForm::MoveFocus(TWinControl* target) {
  const unsigned generation = ++focusGeneration_;
  TWinControl* const old = active_;
  TWindowSystem* ws = detail::System();

  TWinControl* current = old ? old : this;
  while (current != this && !current->ContainsControl(target)) {
    // The control being left counts as active while its exit handler runs.
    active_ = current;
    // A move started by an OnExit handler does not tell the control it is being left again.
    if (std::find(exiting_.begin(), exiting_.end(), current) != exiting_.end()) {
      current = current->Parent();
      continue;
    }
    exiting_.push_back(current);
    try {
      current->DoExit();
      exiting_.pop_back();
    } catch (...) {
      exiting_.pop_back();
      // A failing exit handler keeps the focus where it was, unless it had already started another
      // move. The exception goes on to the caller and nothing is entered.
      if (focusGeneration_ == generation) {
        active_ = old;
        if (ws) ws->FocusChanged(*this, old);
      }
      throw;
    }
    if (focusGeneration_ != generation) return;  // the handler moved the focus itself
    current = current->Parent();
    // The form itself is never stored as the active control; null stands for it.
    active_ = current == this ? nullptr : current;
  }

  std::vector<TWinControl*> entering;
  // Collected from the target upwards, hence run in reverse below: a container is entered before
  // what it holds.
  for (TWinControl* c = target; c && c != current; c = c->Parent()) entering.push_back(c);
  for (auto it = entering.rbegin(); it != entering.rend(); ++it) {
    active_ = *it;
    (*it)->DoEnter();
    if (focusGeneration_ != generation) return;
  }
  active_ = target;
  // The window system hears of the end of the move only, not of the containers passed on the way.
  if (ws) ws->FocusChanged(*this, target);
}

bool TCustomForm::SelectNext(TWinControl* from, bool forward) {
  std::vector<TWinControl*> list;
  GetTabOrderList(list);
  if (list.empty()) return false;
  if (!from) from = active_;
  const int n = int(list.size());
  // Starting just outside the list makes the first step land on the first control going forward,
  // or on the last going back.
  int start = forward ? -1 : n;
  if (from) {
    auto it = std::find(list.begin(), list.end(), from);
    if (it != list.end()) start = int(it - list.begin());
  }
  for (int step = 1; step <= n; ++step) {
    // The remainder of a negative number is negative in C++, so n is added and the remainder taken
    // again: back from 0 in a list of 5 gives -1, then 4.
    const int i = ((start + (forward ? step : -step)) % n + n) % n;
    TWinControl* c = list[std::size_t(i)];
    // The starting control is skipped, so a form with a single tab stop answers false. The first
    // candidate decides: if its focus is refused, no other is tried.
    if (c != from && c->TabStop() && c->CanFocus()) return FocusControl(c);
  }
  return false;
}

void TCustomForm::FocusFirstControl() {
  focusEntered_ = true;
  TWinControl* target = active_ && active_->CanFocus() ? active_ : nullptr;
  // Cleared so that MoveFocus has nothing to leave and runs the enter events even for the
  // remembered control.
  active_ = nullptr;
  if (!target) {
    std::vector<TWinControl*> list;
    GetTabOrderList(list);
    for (TWinControl* c : list)
      if (c->TabStop() && c->CanFocus()) {
        target = c;
        break;
      }
  }
  if (target) MoveFocus(target);
}

void TCustomForm::SetModalResult(TModalResult result) {
  modalResult_ = result;
  Changed(TChange::ModalResult);
}

bool TCustomForm::Active() const { return Application && Application->ActiveForm() == this; }

void TCustomForm::ApplyPosition() {
  if (Position != TPosition::poScreenCenter && Position != TPosition::poMainFormCenter &&
      Position != TPosition::poOwnerFormCenter)
    return;
  TSize area = Application ? Application->DisplaySize() : TSize{};
  TRect within{0, 0, area.cx, area.cy};
  // Both other positions center on the main form, falling back to the screen if there is none or
  // this is it. On a 1920 by 1080 screen a 648 by 507 form lands at 636, 286.
  if (Position != TPosition::poScreenCenter && Application && Application->MainForm() &&
      Application->MainForm() != this)
    within = Application->MainForm()->BoundsRect();
  SetBounds(within.Left + (within.Width() - Width()) / 2, within.Top + (within.Height() - Height()) / 2, Width(),
            Height());
}

void TCustomForm::SetVisible(bool visible) {
  if (visible == Visible()) return;
  if (visible) {
    // Placed while still hidden, so the form does not appear in one spot and jump to another.
    ApplyPosition();
    TControl::SetVisible(true);
    // Runs before activation, so on a first showing a control the handler focuses is remembered
    // and then used by FocusFirstControl.
    if (OnShow) OnShow(this);
    if (Application) Application->SetActiveForm(this);
  } else {
    TControl::SetVisible(false);
    if (Application) Application->FormHidden(this);
  }
}

void TCustomForm::Show() {
  SetVisible(true);
  // SetVisible returns early for a form already on screen, so this call is what activates it then.
  if (Application) Application->SetActiveForm(this);
}

void TCustomForm::Activated() {
  // Later activations leave active_ as it is, so the form comes back with the control it had.
  if (!focusEntered_) FocusFirstControl();
  if (OnActivate) OnActivate(this);
}

void TCustomForm::Deactivated() {
  if (OnDeactivate) OnDeactivate(this);
}

TModalResult TCustomForm::ShowModal() {
  if (Visible() || modal_) throw EInvalidOperation("Cannot make a visible window modal");
  TWindowSystem* ws = detail::System();
  if (!ws) throw EInvalidOperation("No window system to show " + Name());
  TCustomForm* previous = Application->ActiveForm();
  modal_ = true;
  modalResult_ = mrNone;
  releaseAfterModal_ = false;
  bool release = false;
  // Undoes the modal state on every way out, also when OnShow or the window system throws. It
  // hides the form through the base version, so ModalEnded alone tells Application.
  struct Restore {
    TCustomForm* form;
    TCustomForm* previous;
    ~Restore() {
      form->modal_ = false;
      form->TControl::SetVisible(false);
      Application->ModalEnded(form, previous);
    }
  } restore{this, previous};
  ApplyPosition();
  TControl::SetVisible(true);
  if (OnShow) OnShow(this);
  Application->SetActiveForm(this);
  for (;;) {
    // Skipped when OnShow or a refused close has not left mrNone behind, so a result set in OnShow
    // closes the form without running the loop.
    if (modalResult_ == mrNone) ws->RunModal(*this);
    // A loop that ends without a result counts as cancelled.
    if (modalResult_ == mrNone) modalResult_ = mrCancel;
    if (CloseModal(release)) break;
    // The close was refused, so the result is dropped and the form runs on; keeping it would ask
    // again at once without end.
    modalResult_ = mrNone;
  }
  const TModalResult result = modalResult_;
  if (release || releaseAfterModal_) {
    // Release only postpones itself while modal_ is set, so the flag goes first.
    modal_ = false;
    Release();
  }
  return result;
}

TCloseAction TCustomForm::DefaultCloseAction() const {
  return formStyle_ == TFormStyle::fsMDIChild ? TCloseAction::caMinimize : TCloseAction::caHide;
}

bool TCustomForm::CloseModal(bool& release) {
  try {
    bool canClose = true;
    if (OnCloseQuery) OnCloseQuery(this, canClose);
    if (!canClose) return false;
    // Starts from caHide whatever the form style, unlike Close. Anything but caNone ends the loop,
    // and caFree also releases the form.
    TCloseAction action = TCloseAction::caHide;
    if (OnClose) OnClose(this, action);
    if (action == TCloseAction::caNone) return false;
    release = action == TCloseAction::caFree;
    return true;
  } catch (...) {
    // A failing handler counts as a refusal: the error is reported and the form stays open.
    Application->HandleException(this);
    return false;
  }
}

void TCustomForm::Close() {
  if (modal_) {
    // Neither handler is called here, as CloseModal asks them once the loop has ended.
    SetModalResult(mrCancel);
    return;
  }
  bool canClose = true;
  if (OnCloseQuery) OnCloseQuery(this, canClose);
  if (!canClose) return;
  TCloseAction action = DefaultCloseAction();
  if (OnClose) OnClose(this, action);
  switch (action) {
    case TCloseAction::caNone:
      break;
    case TCloseAction::caHide:
      SetVisible(false);
      break;
    case TCloseAction::caMinimize:
      SetWindowState(TWindowState::wsMinimized);
      break;
    case TCloseAction::caFree:
      Release();
      break;
  }
}

void TCustomForm::Release() {
  if (modal_) {
    releaseAfterModal_ = true;
    // A result chosen earlier, such as mrOk, is kept; mrCancel is set only to make the loop end.
    if (modalResult_ == mrNone) SetModalResult(mrCancel);
    return;
  }
  SetVisible(false);
  // The form is as good as gone: its name is free at once for the next instance of its screen.
  SetName("");
  if (Application) Application->ReleaseForm(this);
}

bool TCustomForm::IsShortCut(WORD key, TShiftState shift) {
  if (menu_ && menu_->IsShortCut(key, shift)) return true;
  for (int i = 0; i < ComponentCount(); ++i)
    if (auto* popup = dynamic_cast<TPopupMenu*>(Components(i)); popup && popup->IsShortCut(key, shift)) return true;
  // A command without a menu item still answers its shortcut on the form that owns it.
  const TShortCut sc = ShortCut(key, shift);
  // An action that matches but whose Execute answers false does not stop the search, so a later
  // one can still take the key.
  for (int i = 0; i < ComponentCount(); ++i)
    if (auto* action = dynamic_cast<TAction*>(Components(i));
        action && action->ShortCut() == sc && action->Visible() && action->Execute())
      return true;
  return false;
}

void TCustomForm::DispatchKey(WORD& key, TShiftState shift) {
  TWinControl* target = focusEntered_ ? active_ : nullptr;
  if (key == 0) return;
  if (IsShortCut(key, shift)) {
    key = 0;
    return;
  }
  // An MDI child also answers the main form's shortcuts, after its own.
  if (formStyle_ == TFormStyle::fsMDIChild && Application && Application->MainForm() &&
      Application->MainForm() != this && Application->MainForm()->IsShortCut(key, shift)) {
    key = 0;
    return;
  }
  // Tab is used up here even if no other control can take the focus. With Ctrl or Alt, or on a
  // control that wants tabs, it travels on as an ordinary key.
  if (key == VK_TAB && !Has(shift, ssCtrl) && !Has(shift, ssAlt) && !(target && target->WantsTab())) {
    SelectNext(target, !Has(shift, ssShift));
    key = 0;
    return;
  }
  // Without a focused control the form gets the key even when KeyPreview is off, and the route
  // ends there.
  if (KeyPreview || !target) {
    if (OnKeyDown) OnKeyDown(this, key, shift);
    if (key == 0 || !target) return;
  }
  if (target->OnKeyDown) target->OnKeyDown(target, key, shift);
  if (key == 0) return;
  // Comes after the control's handler, which can suppress the default by setting key to 0.
  target->KeyDownDefault(key, shift);
  if (key == VK_TAB && Has(shift, ssCtrl)) {
    // Ctrl+Tab turns the pages of the page control the focus is on, wherever on it the focus is.
    for (TWinControl* c = target->Parent(); c && key != 0; c = c->Parent())
      if (auto* pages = dynamic_cast<TPageControl*>(c)) pages->KeyDownDefault(key, shift);
  }
  // Accelerators and buttons come last, so a control that uses Enter itself keeps the default
  // button from being pressed.
  if (key != 0 && Has(shift, ssAlt) && !Has(shift, ssCtrl) && DispatchAccelerator(key)) key = 0;
  if (key != 0 && shift == 0 && DispatchDialogKey(key)) key = 0;
}

bool TCustomForm::DispatchDialogKey(WORD key) {
  if (key != VK_RETURN && key != VK_ESCAPE) return false;
  return AnyControl(this, [key](TControl* c) {
    auto* button = dynamic_cast<TButton*>(c);
    if (!button || !button->Showing() || !button->EffectivelyEnabled()) return false;
    // Enter looks for the default button and Escape for a cancel button; the first one visible and
    // enabled in control order wins.
    if (!(key == VK_RETURN ? button->Default() : button->Cancel)) return false;
    button->Click();
    return true;
  });
}

bool TCustomForm::DispatchAccelerator(WORD key) {
  // The virtual key codes of letters and digits equal their uppercase ASCII codes, which allows
  // the direct comparison with the marked character below.
  if (!((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))) return false;
  // Alt plus the letter marked with & in a caption: a label hands the focus to its FocusControl,
  // a button or box is clicked as the mouse would.
  return AnyControl(this, [this, key](TControl* c) {
    if (c == this || !c->Showing() || !c->EffectivelyEnabled() || Accelerator(c->Caption()) != char32_t(key))
      return false;
    if (auto* label = dynamic_cast<TLabel*>(c)) {
      // A label that cannot pass the focus on does not use up the key, so another control with the
      // same letter may still answer.
      if (!label->FocusControl() || !label->FocusControl()->CanFocus()) return false;
      FocusControl(label->FocusControl());
      return true;
    }
    if (!dynamic_cast<TButton*>(c) && !dynamic_cast<TCheckBox*>(c) && !dynamic_cast<TRadioButton*>(c)) return false;
    auto* w = static_cast<TWinControl*>(c);
    // Clicked only if the focus really arrived, as an exit handler may have refused or redirected
    // it. The key is used up either way.
    if (w->CanFocus() && FocusControl(w)) w->Click();
    return true;
  });
}

}  // namespace vcl
