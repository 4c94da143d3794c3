/*
 * Turns clicks and keys on push buttons, check boxes and radio buttons into state changes and
 * events. Keys end in the same Click the mouse uses, except for the arrows of a radio group, which
 * move the focus first and then check the target. The checked setters return early when nothing
 * changes, so setting the same state twice raises one event.
 */
#include <algorithm>
#include <vector>

#include "ActionClients.h"
#include "toolkit/ui/TButton.h"
#include "toolkit/ui/TCheckBox.h"
#include "toolkit/ui/TForm.h"
#include "toolkit/ui/TRadioButton.h"

namespace vcl {

TButton::TButton(TComponent* AOwner)
    : TWinControl(AOwner), actionLink_([this](const TAction& a) { FollowAsControl(*this, a); }) {
  SetBounds(0, 0, 75, 25);
  SetTabStop(true);
}

void TButton::Click() {
  // The modal result is set before the action or OnClick runs, so a handler can still replace it,
  // for instance with mrNone.
  if (ModalResult != mrNone)
    if (TCustomForm* form = ParentForm()) form->SetModalResult(ModalResult);
  if (TAction* action = Action())
    action->Execute();
  else
    TControl::Click();
}

void TButton::SetDefault(bool value) {
  if (value == default_) return;
  default_ = value;
  Changed(TChange::Appearance);
}

void TButton::KeyDownDefault(WORD& key, TShiftState) {
  if (key == VK_SPACE || key == VK_RETURN) {
    // Zero marks the key as consumed, which also keeps input::KeyDown from typing it as a
    // character.
    key = 0;
    Click();
  }
}

TCheckBox::TCheckBox(TComponent* AOwner) : TWinControl(AOwner) {
  SetBounds(0, 0, 97, 17);
  SetTabStop(true);
}

void TCheckBox::SetChecked(bool checked) {
  if (checked == checked_) return;
  checked_ = checked;
  Changed(TChange::State);
  // The qualified call matters: the override would toggle the box again and recurse without end.
  TControl::Click();
}

void TCheckBox::Click() { SetChecked(!checked_); }

void TCheckBox::KeyDownDefault(WORD& key, TShiftState) {
  if (key == VK_SPACE) {
    key = 0;
    Click();
  }
}

TRadioButton::TRadioButton(TComponent* AOwner) : TWinControl(AOwner) { SetBounds(0, 0, 113, 17); }

void TRadioButton::SetChecked(bool checked) {
  if (checked == checked_) return;
  checked_ = checked;
  SetTabStop(checked);
  Changed(TChange::State);
  // Unchecking raises no click and leaves the siblings alone, so a group can end up with nothing
  // checked.
  if (!checked) return;
  if (Parent()) {
    for (int i = 0; i < Parent()->ControlCount(); ++i) {
      auto* other = dynamic_cast<TRadioButton*>(Parent()->Controls(i));
      if (other && other != this && other->checked_) {
        other->checked_ = false;
        other->SetTabStop(false);
        other->Changed(TChange::State);
      }
    }
  }
  TControl::Click();
}

void TRadioButton::Click() { SetChecked(true); }

void TRadioButton::KeyDownDefault(WORD& key, TShiftState) {
  const bool next = key == VK_DOWN || key == VK_RIGHT;
  const bool prior = key == VK_UP || key == VK_LEFT;
  if ((!next && !prior) || !Parent()) return;
  key = 0;
  // Arrows move the choice to the neighbouring radio button of the group, in tab order.
  std::vector<TRadioButton*> group;
  for (int i = 0; i < Parent()->ControlCount(); ++i)
    if (auto* r = dynamic_cast<TRadioButton*>(Parent()->Controls(i)); r && r->CanFocus()) group.push_back(r);
  std::stable_sort(group.begin(), group.end(),
                   [](TRadioButton* a, TRadioButton* b) { return a->TabOrder() < b->TabOrder(); });
  auto it = std::find(group.begin(), group.end(), this);
  if (it == group.end() || group.size() < 2) return;
  const std::size_t n = group.size();
  const std::size_t i = std::size_t(it - group.begin());
  // Wraps around in both directions: with three buttons, Down on the last gives (2 + 1) % 3 = 0
  // and Up on the first gives (0 + 3 - 1) % 3 = 2. Adding n first keeps the unsigned index from
  // going below zero.
  TRadioButton* target = group[next ? (i + 1) % n : (i + n - 1) % n];
  // If the focus is refused, the choice stays where it was.
  if (target->SetFocus()) target->SetChecked(true);
}

}  // namespace vcl
