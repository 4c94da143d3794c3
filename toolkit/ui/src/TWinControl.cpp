/*
 * Manages the child controls of a windowed control: their lifetime, tab order, focus and aligned
 * layout. controls_ holds every child, while tabList_ holds only the windowed ones, in tab order;
 * InsertControl and RemoveControl update both. Focus requests go to the parent form, which keeps
 * the active control. Realign hands out the client area by alignment, and a subclass can narrow
 * that area through ClientRect.
 */
#include "toolkit/ui/TWinControl.h"

#include <algorithm>

#include "toolkit/ui/TForm.h"

namespace vcl {

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

// The loop relies on each deleted child taking itself out of controls_.
TWinControl::~TWinControl() {
  while (!controls_.empty()) delete controls_.back();
}

void TWinControl::InsertControl(TControl* control) {
  controls_.push_back(control);
  if (auto* w = dynamic_cast<TWinControl*>(control)) tabList_.push_back(w);
}

void TWinControl::RemoveControl(TControl* control) {
  controls_.erase(std::remove(controls_.begin(), controls_.end(), control), controls_.end());
  // Compares pointers only, so no cast of the leaving control is needed, and one that is not
  // listed is ignored.
  tabList_.erase(std::remove(tabList_.begin(), tabList_.end(), control), tabList_.end());
}

// A control counts as containing itself; null gives false.
bool TWinControl::ContainsControl(const TControl* control) const {
  return control == this || (control && control->IsChildOf(this));
}

int TWinControl::TabOrder() const {
  if (!Parent()) return 0;
  const auto& list = Parent()->tabList_;
  return int(std::find(list.begin(), list.end(), this) - list.begin());
}

void TWinControl::SetTabOrder(int order) {
  if (!Parent()) return;
  auto& list = Parent()->tabList_;
  auto it = std::find(list.begin(), list.end(), this);
  list.erase(it);
  // The control is already out of the list, so the limit is the number of its siblings: among
  // three controls, order 9 becomes 2, the last place.
  order = std::clamp(order, 0, int(list.size()));
  list.insert(list.begin() + order, this);
  Changed(TChange::TabOrder);
}

void TWinControl::SetTabStop(bool stop) {
  if (stop == tabStop_) return;
  tabStop_ = stop;
  Changed(TChange::TabOrder);
}

// All conditions must hold at once: the control accepts focus, sits on a form, is showing and is
// effectively enabled.
bool TWinControl::CanFocus() const {
  return AcceptsFocus() && ParentForm() != nullptr && Showing() && EffectivelyEnabled();
}

bool TWinControl::SetFocus() {
  TCustomForm* form = ParentForm();
  if (!form) return false;
  return form->FocusControl(this);
}

bool TWinControl::Focused() const {
  TCustomForm* form = ParentForm();
  return form && form->ActiveControl() == this;
}

// Lists each child directly before its own descendants. Nothing is filtered here, so controls
// without a tab stop are included.
void TWinControl::GetTabOrderList(std::vector<TWinControl*>& list) const {
  for (TWinControl* child : tabList_) {
    list.push_back(child);
    child->GetTabOrderList(list);
  }
}

void TWinControl::DoEnter() {
  if (OnEnter) OnEnter(this);
}

void TWinControl::DoExit() {
  if (OnExit) OnExit(this);
}

void TWinControl::KeyDownDefault(WORD&, TShiftState) {}

void TWinControl::KeyPress(char32_t) {}

void TWinControl::Realign() {
  // A call that arrives while a layout is running returns at once, so placing children cannot
  // start a nested pass.
  if (aligning_) return;
  aligning_ = true;
  // r is the space still free, and each placed control cuts its strip from it. Top and bottom go
  // first and span the full width; left and right share the height that remains. In a 200 by 100
  // area, a top control 20 high and a left one 50 wide leave 150 by 80 at (50, 20) for alClient.
  TRect r = ClientRect();
  auto placed = [&](TAlign align) {
    std::vector<TControl*> list;
    for (TControl* c : controls_)
      if (c->Visible() && c->Align() == align) list.push_back(c);
    // Controls of one alignment stack in the order of their current position, as they were laid out.
    std::stable_sort(list.begin(), list.end(), [align](TControl* a, TControl* b) {
      switch (align) {
        case TAlign::alTop:
          return a->Top() < b->Top();
        case TAlign::alBottom:
          // The lowest bottom edge comes first, because stacking starts at the bottom and works
          // upward.
          return a->Top() + a->Height() > b->Top() + b->Height();
        case TAlign::alLeft:
          return a->Left() < b->Left();
        case TAlign::alRight:
          return a->Left() + a->Width() > b->Left() + b->Width();
        default:
          return false;
      }
    });
    return list;
  };
  for (TControl* c : placed(TAlign::alTop)) {
    c->PlaceAt(Bounds(r.Left, r.Top, r.Width(), c->Height()));
    // Reads the height after placement, so the next control follows the size actually taken.
    r.Top += c->Height();
  }
  for (TControl* c : placed(TAlign::alBottom)) {
    c->PlaceAt(Bounds(r.Left, r.Bottom - c->Height(), r.Width(), c->Height()));
    r.Bottom -= c->Height();
  }
  for (TControl* c : placed(TAlign::alLeft)) {
    c->PlaceAt(Bounds(r.Left, r.Top, c->Width(), std::max(0, r.Height())));
    r.Left += c->Width();
  }
  for (TControl* c : placed(TAlign::alRight)) {
    c->PlaceAt(Bounds(r.Right - c->Width(), r.Top, c->Width(), std::max(0, r.Height())));
    r.Right -= c->Width();
  }
  // Every visible alClient control gets the same remaining rectangle; they overlap rather than
  // share it.
  for (TControl* c : placed(TAlign::alClient))
    c->PlaceAt(Bounds(r.Left, r.Top, std::max(0, r.Width()), std::max(0, r.Height())));
  aligning_ = false;
}

}  // namespace vcl
