/*
 * Holds menus as trees of items and tells the window system, if there is one, about each change.
 * TMenu owns a root item that stands for the menu itself; the entries hang below it through
 * parent_ and items_. A key press enters at IsShortCut, which searches the tree and clicks the
 * item it finds. Insert and Remove keep parent_ and items_ in agreement, and the destructors
 * depend on that.
 */
#include "toolkit/ui/TMenu.h"

#include <algorithm>
#include <stdexcept>

#include "System.h"

namespace vcl {

// The link copies an action's state through the setters, so values that did not change cause no
// notification.
TMenuItem::TMenuItem(TComponent* AOwner)
    : TComponent(AOwner), actionLink_([this](const TAction& a) {
        SetCaption(a.Caption());
        Hint = a.Hint();
        SetEnabled(a.Enabled());
        SetChecked(a.Checked());
        SetVisible(a.Visible());
        SetShortCut(a.ShortCut());
      }) {}

// Each deleted child removes itself from items_ through parent_->Remove, which is what ends the
// loop.
TMenuItem::~TMenuItem() {
  while (!items_.empty()) delete items_.back();
  if (parent_) parent_->Remove(this);
  if (TWindowSystem* ws = detail::System()) ws->MenuDestroying(*this);
}

void TMenuItem::Changed() {
  if (TWindowSystem* ws = detail::System()) ws->MenuChanged(*this);
}

void TMenuItem::SetCaption(const std::string& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  Changed();
}

void TMenuItem::SetShortCut(TShortCut sc) {
  if (sc == shortCut_) return;
  shortCut_ = sc;
  Changed();
}

void TMenuItem::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Changed();
}

void TMenuItem::SetChecked(bool checked) {
  if (checked == checked_) return;
  checked_ = checked;
  Changed();
}

void TMenuItem::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  Changed();
}

// TMenu's constructor sets menu_ on its root, so the answer is found by climbing to the top.
TMenu* TMenuItem::Menu() const {
  const TMenuItem* item = this;
  while (item->parent_) item = item->parent_;
  return item->menu_;
}

int TMenuItem::MenuIndex() const {
  if (!parent_) return -1;
  return int(std::find(parent_->items_.begin(), parent_->items_.end(), this) - parent_->items_.begin());
}

void TMenuItem::Add(TMenuItem* item) { Insert(Count(), item); }

void TMenuItem::Insert(int index, TMenuItem* item) {
  if (!item || item == this) throw std::invalid_argument("A menu item cannot be inserted into itself");
  // An ancestor placed below its own descendant would close a loop in parent_, and the climbs in
  // Menu and EffectivelyEnabled would not end.
  for (const TMenuItem* p = this; p; p = p->parent_)
    if (p == item) throw std::invalid_argument("A menu item cannot be inserted below itself");
  // Detaching comes before the range check, so a move within one parent counts positions without
  // the item: with A, B, C, Insert(2, A) gives B, C, A.
  if (item->parent_) item->parent_->Remove(item);
  if (index < 0 || index > Count())
    throw std::out_of_range("Menu position " + std::to_string(index) + " is outside 0.." + std::to_string(Count()));
  items_.insert(items_.begin() + index, item);
  item->parent_ = this;
  Changed();
}

void TMenuItem::Remove(TMenuItem* item) {
  auto it = std::find(items_.begin(), items_.end(), item);
  if (it == items_.end()) return;
  items_.erase(it);
  item->parent_ = nullptr;
  Changed();
}

// Searches direct children only and returns the first match.
TMenuItem* TMenuItem::Find(std::string_view caption) const {
  for (TMenuItem* item : items_)
    if (StripHotkey(item->caption_) == StripHotkey(caption)) return item;
  return nullptr;
}

bool TMenuItem::EffectivelyEnabled() const {
  for (const TMenuItem* item = this; item; item = item->parent_)
    if (!item->enabled_ || !item->visible_) return false;
  return true;
}

void TMenuItem::Click() {
  if (!enabled_) return;
  // An assigned action takes precedence, and OnClick is then not called.
  if (TAction* action = Action())
    action->Execute();
  else if (OnClick)
    OnClick(this);
}

// Depth-first search in item order. A disabled or hidden item is skipped with its whole submenu,
// and scNone is refused because it would match items that have no shortcut.
TMenuItem* TMenuItem::FindShortCut(TShortCut sc) {
  if (sc == scNone) return nullptr;
  for (TMenuItem* item : items_) {
    if (!item->enabled_ || !item->visible_) continue;
    if (item->shortCut_ == sc) return item;
    if (TMenuItem* found = item->FindShortCut(sc)) return found;
  }
  return nullptr;
}

TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner), items_(new TMenuItem(nullptr)) { items_->menu_ = this; }

TMenu::~TMenu() { delete items_; }

bool TMenu::IsShortCut(WORD key, TShiftState shift) {
  // FindShortCut tests only the items below the root, so the root's own flags are checked here.
  if (!items_->enabled_ || !items_->visible_) return false;
  TMenuItem* item = items_->FindShortCut(ShortCut(key, shift));
  if (!item) return false;
  item->Click();
  return true;
}

void TPopupMenu::Popup(int x, int y) {
  // The handler runs first, so changes it makes to the items are in place before the menu is
  // shown.
  if (OnPopup) OnPopup(this);
  if (TWindowSystem* ws = detail::System()) ws->Popup(*this, TPoint{x, y});
}

}  // namespace vcl
