/*
 * Holds the state common to all controls and reports each real change to the window system through
 * Changed; setting a value it already has does nothing. Parent pointers form a tree, and the form,
 * the visibility and the enabled state of a control are worked out by walking up it. Changes of
 * bounds, alignment or visibility also make the containers concerned lay out their children again.
 */
#include "toolkit/ui/TControl.h"

#include "System.h"
#include "toolkit/ui/EAbort.h"
#include "toolkit/ui/TForm.h"
#include "toolkit/ui/TMenu.h"
#include "toolkit/ui/TWinControl.h"

namespace vcl {

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {}

TControl::~TControl() {
  if (TWindowSystem* ws = detail::System()) ws->ControlDestroying(*this);
  // ParentForm climbs through parent_, so the form has to be told before the control leaves its
  // parent.
  if (TCustomForm* form = ParentForm(); form && form != this) form->ControlRemoved(this);
  if (parent_) {
    TWinControl* parent = parent_;
    parent->RemoveControl(this);
    parent_ = nullptr;
  }
}

void TControl::SetParent(TWinControl* parent) {
  if (parent == parent_) return;
  // A loop of parents would keep the upward walks, such as the one in ParentForm, from ever
  // ending.
  if (parent && (parent == this || parent->IsChildOf(this)))
    throw EInvalidOperation("A control cannot be placed inside itself");
  const bool first = parent_ == nullptr;
  if (parent_) {
    if (TCustomForm* form = ParentForm()) form->ControlRemoved(this);
    TWinControl* old = parent_;
    old->RemoveControl(this);
    parent_ = nullptr;
    old->Realign();
  }
  parent_ = parent;
  if (parent_) {
    parent_->InsertControl(this);
    // Created is sent whenever the control had no parent before, Parent when it moves from one
    // container to another.
    Changed(first ? TChange::Created : TChange::Parent);
    if (align_ != TAlign::alNone) parent_->Realign();
  }
}

void TControl::SetLeft(int v) { SetBounds(v, Top(), Width(), Height()); }
void TControl::SetTop(int v) { SetBounds(Left(), v, Width(), Height()); }
void TControl::SetWidth(int v) { SetBounds(Left(), Top(), v, Height()); }
void TControl::SetHeight(int v) { SetBounds(Left(), Top(), Width(), v); }

void TControl::SetBounds(int left, int top, int width, int height) {
  const TRect r = Bounds(left, top, width < 0 ? 0 : width, height < 0 ? 0 : height);
  if (r == bounds_) return;
  bounds_ = r;
  Changed(TChange::Bounds);
  RequestRealign();
}

// Unlike SetBounds, this does not ask the parent to realign, so a parent can place its children
// during its own layout without being called back. The size is taken as given; negative values are
// not raised to 0 here.
void TControl::PlaceAt(const TRect& bounds) {
  if (bounds == bounds_) return;
  const bool resized = bounds.Width() != bounds_.Width() || bounds.Height() != bounds_.Height();
  bounds_ = bounds;
  Changed(TChange::Bounds);
  // The client rectangle starts at 0,0 wherever the control stands, so a mere move leaves the
  // layout of its children valid.
  if (resized)
    if (auto* self = dynamic_cast<TWinControl*>(this)) self->Realign();
}

void TControl::RequestRealign() {
  if (parent_ && align_ != TAlign::alNone) parent_->Realign();
  if (auto* self = dynamic_cast<TWinControl*>(this)) self->Realign();
}

TRect TControl::ClientRect() const { return TRect{0, 0, Width(), Height()}; }

void TControl::SetAlign(TAlign align) {
  if (align == align_) return;
  align_ = align;
  Changed(TChange::Align);
  // The parent realigns even when the new value is alNone, because the space this control gives up
  // has to be shared out again.
  if (parent_) parent_->Realign();
}

void TControl::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  Changed(TChange::Visible);
  if (parent_ && align_ != TAlign::alNone) parent_->Realign();
}

// True only if the control and all its parents are visible and the topmost one is a form. A
// visible control without a parent that is not itself a form gives false.
bool TControl::Showing() const {
  if (!visible_) return false;
  if (parent_) return parent_->Showing();
  return dynamic_cast<const TCustomForm*>(this) != nullptr;
}

void TControl::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Changed(TChange::Enabled);
}

bool TControl::EffectivelyEnabled() const {
  for (const TControl* c = this; c; c = c->parent_)
    if (!c->enabled_) return false;
  return true;
}

void TControl::SetText(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  Changed(TChange::Text);
}

void TControl::SetHint(const std::string& hint) {
  if (hint == hint_) return;
  hint_ = hint;
  Changed(TChange::Hint);
}

void TControl::SetFont(const TFont& font) {
  if (font == font_) return;
  font_ = font;
  Changed(TChange::Font);
}

void TControl::SetColor(TColor color) {
  if (color == color_) return;
  color_ = color;
  Changed(TChange::Color);
}

void TControl::Click() {
  if (OnClick) OnClick(this);
}

TCustomForm* TControl::ParentForm() const {
  const TControl* c = this;
  while (c->parent_) c = c->parent_;
  return dynamic_cast<TCustomForm*>(const_cast<TControl*>(c));
}

bool TControl::IsChildOf(const TControl* ancestor) const {
  for (const TControl* c = parent_; c; c = c->parent_)
    if (c == ancestor) return true;
  return false;
}

void TControl::Repaint() {
  Invalidate();
  if (TWindowSystem* ws = detail::System()) ws->ProcessMessages();
}

void TControl::Changed(TChange change) {
  if (TWindowSystem* ws = detail::System()) ws->ControlChanged(*this, change);
}

void TControl::Notification(TComponent* removed) {
  // The menu is about to be gone, so the pointer must not outlive it.
  if (removed == popup_) popup_ = nullptr;
}

}  // namespace vcl
