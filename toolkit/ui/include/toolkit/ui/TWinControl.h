#pragma once
// Windowed controls: controls that hold other controls, can take the focus and receive keys.
//
// Children are laid out by alignment whenever the parent's size or a child's alignment, size or
// visibility changes: top-aligned children stack from the top, then bottom, left, right, and a client
// aligned child fills what is left, all inside ClientRect().

#include <string>
#include <vector>

#include "toolkit/ui/TControl.h"

namespace vcl {

class TWinControl : public TControl {
 public:
  explicit TWinControl(TComponent* AOwner);
  ~TWinControl() override;  // destroys its children

  int ControlCount() const { return int(controls_.size()); }
  TControl* Controls(int index) const { return controls_.at(std::size_t(index)); }
  bool ContainsControl(const TControl* control) const;  // itself or any descendant

  // Position among its siblings in tab order; setting it moves the others along.
  int TabOrder() const;
  void SetTabOrder(int order);
  bool TabStop() const { return tabStop_; }
  void SetTabStop(bool stop);

  // Whether this kind of control can hold the focus at all (containers and controls can; a
  // read-only display such as a disabled label cannot). CanFocus adds the enabled and visible rules.
  virtual bool AcceptsFocus() const { return true; }
  bool CanFocus() const;
  // Moves the focus here through the form's focus rules. Returns whether the focus arrived; a
  // control that cannot take the focus is left alone (false). Failures of OnExit handlers propagate.
  bool SetFocus();
  bool Focused() const;

  // The siblings and descendants in tab order (depth first), as Tab walks them.
  void GetTabOrderList(std::vector<TWinControl*>& list) const;

  // Whether the control handles these keys itself instead of letting the form move the focus.
  virtual bool WantsTab() const { return false; }
  virtual bool WantsReturn() const { return false; }
  // Whether a mouse click on the control gives it the focus (buttons, edits, grids); a click on a
  // container does not.
  virtual bool FocusOnClick() const { return false; }

  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;
  TKeyEvent OnKeyDown;

  // Run by the focus rules; override to add behaviour around the event.
  virtual void DoEnter();
  virtual void DoExit();
  // The control's own answer to a key that neither the form nor OnKeyDown consumed (grids move
  // their cursor, edits delete characters, buttons click on Space).
  virtual void KeyDownDefault(WORD& key, TShiftState shift);
  // One typed character (a Unicode code point), after the key events. Edits insert it.
  virtual void KeyPress(char32_t ch);

  // Lays the children out again (called by the model itself when anything it depends on changes).
  void Realign();

 protected:
  virtual void InsertControl(TControl* control);
  virtual void RemoveControl(TControl* control);

 private:
  friend class TControl;
  std::vector<TControl*> controls_;    // creation order, which is also the painting order
  std::vector<TWinControl*> tabList_;  // windowed children in tab order
  bool tabStop_ = false;
  bool aligning_ = false;
};

}  // namespace vcl
