/*
 * Entry points for the operator's input. Each one first checks that the form or control can be
 * reached, then takes the focus where a click would, and finally runs the model's code inside
 * Deliver. Deliver hands failures to the application instead of letting them out, so a true result
 * often means only that the event was delivered. Functions that promise an outcome, such as Focus,
 * SelectPage or ActivateForm, read the resulting state back instead.
 */
#include "toolkit/ui/Input.h"

#include "Text.h"
#include "toolkit/ui/TApplication.h"
#include "toolkit/ui/TComboBox.h"
#include "toolkit/ui/TCustomEdit.h"
#include "toolkit/ui/TDBGrid.h"
#include "toolkit/ui/TForm.h"
#include "toolkit/ui/TMenu.h"
#include "toolkit/ui/TPageControl.h"

namespace vcl::input {

namespace {

// Runs one input event: released forms are freed when it ends and failures go to the application.
// Returns whether the handlers ran without a failure.
template <class F>
bool Deliver(F&& handle) {
  // Declared outside the try, so it ends after HandleException has run and released forms still
  // exist while the failure is reported.
  TEventScope scope;
  try {
    handle();
    return true;
  } catch (...) {
    if (Application) Application->HandleException();
    return false;
  }
}

// A modal form takes all input: the other forms are out of reach while it runs.
bool FormReachable(TCustomForm* form) {
  if (!form || !form->Visible() || !Application) return false;
  TCustomForm* active = Application->ActiveForm();
  if (active && active->IsModal() && active != form) return false;
  return true;
}

// The form of the control is made active first, as a click into another window does.
bool Reachable(TControl& control) {
  TCustomForm* form = control.ParentForm();
  if (!FormReachable(form) || !control.Showing() || !control.EffectivelyEnabled()) return false;
  if (Application->ActiveForm() != form) {
    Deliver([&] { Application->SetActiveForm(form); });
    // Handlers run during activation can fail or activate another form, so the application is
    // asked again.
    if (Application->ActiveForm() != form) return false;
  }
  return true;
}

// Walks the owner chain, not the parents, because a menu item is a component without a parent
// control.
TCustomForm* OwnerForm(const TComponent* component) {
  for (const TComponent* c = component; c; c = c->Owner())
    if (auto* form = dynamic_cast<const TCustomForm*>(c)) return const_cast<TCustomForm*>(form);
  return nullptr;
}

// The character a plain key press types, if any.
char32_t TypedChar(WORD key, TShiftState shift) {
  if (Has(shift, ssCtrl) || Has(shift, ssAlt)) return 0;
  if (key == VK_SPACE) return U' ';
  if (key >= '0' && key <= '9' && !Has(shift, ssShift)) return char32_t(key);
  // Key codes are upper-case ASCII: 'C' is 67, so without Shift it becomes 67 - 65 + 97 = 99,
  // which is 'c'. Shifted digits and punctuation keys yield 0, since their characters depend on
  // the keyboard layout.
  if (key >= 'A' && key <= 'Z') return Has(shift, ssShift) ? char32_t(key) : char32_t(key - 'A' + 'a');
  return 0;
}

// Gives the clicked control the focus when clicking does that; false when the move was refused.
bool TakeFocusForClick(TControl& control) {
  auto* w = dynamic_cast<TWinControl*>(&control);
  // True here means there was nothing to refuse: a control that takes no focus still gets its
  // click.
  if (!w || !w->FocusOnClick() || !w->CanFocus()) return true;
  Deliver([&] { w->SetFocus(); });
  return w->Focused();
}

}  // namespace

bool Focus(TWinControl& control) {
  if (!Reachable(control) || !control.CanFocus()) return false;
  Deliver([&] {
    if (control.SetFocus())
      if (auto* edit = dynamic_cast<TCustomEdit*>(&control)) edit->PlaceCaretAtEnd();
  });
  return control.Focused();
}

bool Click(TControl& control) {
  if (!Reachable(control)) return false;
  // When a control's exit handler keeps the focus, the click is dropped as well.
  if (!TakeFocusForClick(control)) return false;
  Deliver([&] { control.Click(); });
  return true;
}

bool DoubleClick(TControl& control) {
  // The first click is delivered in full, and OnDblClick follows even if that click's handler
  // failed.
  if (!Click(control)) return false;
  Deliver([&] {
    if (control.OnDblClick) control.OnDblClick(&control);
  });
  return true;
}

bool PlaceCaret(TCustomEdit& edit, int shownPosition, bool extend) {
  if (!Reachable(edit) || !TakeFocusForClick(edit)) return false;
  Deliver([&] {
    const int at = edit.PositionAtShown(shownPosition);
    // Extending keeps the old anchor: with anchor 2 and a click at 7 the selection is 2 to 7,
    // otherwise 7 to 7, a bare caret.
    edit.Select(extend ? edit.Anchor() : at, at);
  });
  return true;
}

bool SelectWord(TCustomEdit& edit, int shownPosition) {
  if (!Reachable(edit) || !TakeFocusForClick(edit)) return false;
  Deliver([&] { edit.SelectWordAt(edit.PositionAtShown(shownPosition)); });
  return true;
}

bool DropDown(TCustomEdit& edit) {
  // HasDropDown comes first so that an edit without a list does not gain the focus. Focused is
  // asked as well because TakeFocusForClick also returns true for a control that cannot take it.
  if (!edit.HasDropDown() || !Reachable(edit) || !TakeFocusForClick(edit) || !edit.Focused()) return false;
  Deliver([&] { edit.DropDown(); });
  return true;
}

bool KeyDown(TCustomForm& form, WORD key, TShiftState shift) {
  if (!FormReachable(&form)) return false;
  if (Application->ActiveForm() != &form) Deliver([&] { Application->SetActiveForm(&form); });
  Deliver([&] {
    // A local copy, because the dispatch sets the key to 0 once something has consumed it, and
    // then no character is typed.
    WORD k = key;
    form.DispatchKey(k, shift);
    if (k == 0) return;
    const char32_t ch = TypedChar(k, shift);
    // Looked up after the dispatch: if a handler moved the focus, the character goes to the newly
    // focused control.
    TWinControl* target = form.ActiveControl();
    if (ch && target && target->EffectivelyEnabled()) target->KeyPress(ch);
  });
  return true;
}

bool Type(TCustomForm& form, std::string_view utf8) {
  if (!FormReachable(&form)) return false;
  TWinControl* target = form.ActiveControl();
  if (!target || !target->EffectivelyEnabled() || !target->Showing()) return false;
  for (char32_t ch : text::Decode(utf8)) {
    if (form.ActiveControl() != target) break;  // a handler moved the focus: the rest goes nowhere
    // A failure ends the typing, so a failing handler is not reported again for every remaining
    // character. The result is still true.
    if (!Deliver([&] { target->KeyPress(ch); })) break;
  }
  return true;
}

bool MenuClick(TMenuItem& item) {
  if (!item.EffectivelyEnabled()) return false;
  // An item whose owners include no form is limited only by its own enabled state.
  if (TCustomForm* form = OwnerForm(&item); form && !FormReachable(form)) return false;
  Deliver([&] { item.Click(); });
  return true;
}

bool SelectPage(TPageControl& pages, int index) {
  if (!Reachable(pages) || index < 0 || index >= pages.PageCount()) return false;
  TTabSheet* page = pages.Pages(index);
  if (!page->Enabled() || !page->TabVisible) return false;
  Deliver([&] { pages.SetActivePage(page); });
  // A handler may have kept the old page, hence the comparison.
  return pages.ActivePage() == page;
}

bool SelectItem(TComboBox& combo, int index) {
  if (!Reachable(combo) || index < 0 || index >= int(combo.Items().size())) return false;
  if (!TakeFocusForClick(combo)) return false;
  Deliver([&] { combo.Select(index); });
  return true;
}

bool CellClick(TDBGrid& grid, int row, int column) {
  if (!Reachable(grid)) return false;
  // The range is checked before the focus moves, so a click outside the cells leaves the focus
  // alone.
  if (row < 0 || row >= grid.RowCount() || column < 0 || column >= grid.ColumnCount()) return false;
  if (!TakeFocusForClick(grid)) return false;
  Deliver([&] { grid.CellClick(row, column); });
  return true;
}

bool TitleClick(TDBGrid& grid, int column) {
  if (!Reachable(grid) || !grid.HasOption(dgTitles) || column < 0 || column >= grid.ColumnCount()) return false;
  if (!TakeFocusForClick(grid)) return false;
  Deliver([&] { grid.TitleClick(column); });
  return true;
}

bool ScrollGrid(TDBGrid& grid, int topRow) {
  // Scrolling does not move the focus to the grid, unlike the clicks above.
  if (!Reachable(grid)) return false;
  Deliver([&] { grid.SetTopRow(topRow); });
  return true;
}

bool ActivateForm(TCustomForm& form) {
  if (!FormReachable(&form)) return false;
  Deliver([&] { Application->SetActiveForm(&form); });
  return Application->ActiveForm() == &form;
}

bool CloseForm(TCustomForm& form) {
  if (!FormReachable(&form)) return false;
  // The form may refuse to close, and true is returned all the same. A released form is freed when
  // Deliver ends, so it must not be touched after this line.
  Deliver([&] { form.Close(); });
  return true;
}

bool ResizeForm(TCustomForm& form, int clientWidth, int clientHeight) {
  if (!FormReachable(&form)) return false;
  Deliver([&] { form.SetClientSize(clientWidth, clientHeight); });
  return true;
}

bool ChangeWindowState(TCustomForm& form, TWindowState state) {
  if (!FormReachable(&form)) return false;
  Deliver([&] { form.SetWindowState(state); });
  return form.WindowState() == state;
}

}  // namespace vcl::input
