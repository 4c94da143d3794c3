/*
 * Keeps the clients of an action in step with its state. The setters go through Assign, which
 * stores a value only if it differs and then has each link apply the whole action; a newly linked
 * client is brought up to date at once. Action and link point at each other, so whichever is
 * destroyed first clears the other's pointer.
 */
#include "toolkit/ui/TAction.h"

#include <algorithm>

#include "ActionClients.h"

namespace vcl {

TActionLink::~TActionLink() { SetAction(nullptr); }

void TActionLink::SetAction(TAction* action) {
  if (action == action_) return;
  if (action_) std::erase(action_->links_, this);
  action_ = action;
  if (!action_) return;
  action_->links_.push_back(this);
  apply_(*action_);
}

TAction::~TAction() {
  for (TActionLink* link : links_) link->action_ = nullptr;
}

template <class T>
void TAction::Assign(T& member, const T& value) {
  if (member == value) return;
  member = value;
  // A client's setter may run code that links or unlinks clients: walk a copy.
  const std::vector<TActionLink*> links = links_;
  // An earlier client's setter may have unlinked or destroyed a later link, so each one is looked
  // up in the live list before it is used.
  for (TActionLink* link : links)
    if (std::find(links_.begin(), links_.end(), link) != links_.end()) link->apply_(*this);
}

void TAction::SetCaption(const std::string& caption) { Assign(caption_, caption); }
void TAction::SetEnabled(bool enabled) { Assign(enabled_, enabled); }
void TAction::SetChecked(bool checked) { Assign(checked_, checked); }
void TAction::SetVisible(bool visible) { Assign(visible_, visible); }
void TAction::SetShortCut(TShortCut sc) { Assign(shortCut_, sc); }
void TAction::SetHint(const std::string& hint) { Assign(hint_, hint); }

bool TAction::Execute() {
  if (!enabled_ || !OnExecute) return false;
  OnExecute(this);
  return true;
}

void FollowAsControl(TControl& control, const TAction& action) {
  control.SetCaption(action.Caption());
  control.SetHint(action.Hint());
  control.SetEnabled(action.Enabled());
  control.SetVisible(action.Visible());
}

}  // namespace vcl
