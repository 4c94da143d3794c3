#pragma once
// Commands: one TAction holds what a command is (caption, enabled, checked, visible, shortcut, hint)
// and what it does (OnExecute). Buttons and menu items linked to it with SetAction follow those
// properties at once and on every later change, through their own setters, so the window systems see
// ordinary property changes; their click executes the action.
//
//     actExportar = new TAction(this);
//     actExportar->SetCaption("Exportar planilha…");
//     actExportar->OnExecute = [this](TObject*) { Exportar(); };
//     btnExportar->SetAction(actExportar);
//     mnuExportar->SetAction(actExportar);
//     actExportar->SetEnabled(false);   // both follow
//
// Either side may be destroyed first: an action going away detaches its clients (they keep the last
// properties they took), and a client going away leaves its action.

#include <functional>
#include <string>
#include <vector>

#include "toolkit/ui/ShortCut.h"
#include "toolkit/ui/TComponent.h"

namespace vcl {

class TAction;

// A client's side of the tie to an action. The client says how it takes the action's properties;
// the link applies them when it is set and whenever the action changes.
class TActionLink {
 public:
  using TApply = std::function<void(const TAction&)>;
  explicit TActionLink(TApply apply) : apply_(std::move(apply)) {}
  ~TActionLink();
  TActionLink(const TActionLink&) = delete;
  TActionLink& operator=(const TActionLink&) = delete;

  TAction* Action() const { return action_; }
  // Links to the action (nullptr unlinks) and takes its properties at once.
  void SetAction(TAction* action);

 private:
  friend class TAction;
  TAction* action_ = nullptr;
  TApply apply_;
};

class TAction : public TComponent {
 public:
  explicit TAction(TComponent* AOwner) : TComponent(AOwner) {}
  ~TAction() override;

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool Checked() const { return checked_; }
  void SetChecked(bool checked);
  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  TShortCut ShortCut() const { return shortCut_; }
  void SetShortCut(TShortCut sc);
  const std::string& Hint() const { return hint_; }
  void SetHint(const std::string& hint);

  // Sender is the action.
  TNotifyEvent OnExecute;
  // Runs OnExecute when the action is enabled; true when it ran.
  bool Execute();

 private:
  friend class TActionLink;
  template <class T>
  void Assign(T& member, const T& value);

  std::string caption_;
  bool enabled_ = true;
  bool checked_ = false;
  bool visible_ = true;
  TShortCut shortCut_ = scNone;
  std::string hint_;
  std::vector<TActionLink*> links_;
};

}  // namespace vcl
