#pragma once
// Menus: a tree of items under a main menu (the form's menu bar) or a pop-up menu. An item has a
// caption with an & accelerator ("-" is a separator), a shortcut, Enabled, Checked, Visible and
// sub-items. The form dispatches shortcuts to its menus' items (input::KeyDown). An item linked to an
// action (SetAction) follows all of the action's properties, and its click executes the action
// instead of OnClick.
//
// Items are components: owned by the form, placed in the tree with Add or Insert. Destroying an item
// destroys its sub-items.

#include <string>
#include <vector>

#include "toolkit/ui/ShortCut.h"
#include "toolkit/ui/TAction.h"
#include "toolkit/ui/TComponent.h"

namespace vcl {

class TMenu;

class TMenuItem : public TComponent {
 public:
  explicit TMenuItem(TComponent* AOwner);
  ~TMenuItem() override;

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  bool IsSeparator() const { return caption_ == "-"; }
  TShortCut ShortCut() const { return shortCut_; }
  void SetShortCut(TShortCut sc);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool Checked() const { return checked_; }
  void SetChecked(bool checked);
  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  bool RadioItem = false;
  int GroupIndex = 0;
  std::string Hint;

  int Count() const { return int(items_.size()); }
  TMenuItem* Items(int index) const { return items_.at(std::size_t(index)); }
  TMenuItem* Parent() const { return parent_; }
  // The menu at the root of the tree, or nullptr while the item hangs nowhere.
  TMenu* Menu() const;
  int MenuIndex() const;
  void Add(TMenuItem* item);
  // Inserts at a position among the sub-items (0 = first; Count() = last); throws std::out_of_range.
  void Insert(int index, TMenuItem* item);
  void Remove(TMenuItem* item);                     // detaches without destroying
  TMenuItem* Find(std::string_view caption) const;  // by caption without accelerator marks

  // Enabled and visible, and so are all its parents.
  bool EffectivelyEnabled() const;
  // Runs OnClick (or executes the linked action) if the item is enabled.
  void Click();
  // The enabled, visible item of this sub-tree with the shortcut, or nullptr.
  TMenuItem* FindShortCut(TShortCut sc);

  TNotifyEvent OnClick;

  TAction* Action() const { return actionLink_.Action(); }
  void SetAction(TAction* action) { actionLink_.SetAction(action); }

 private:
  friend class TMenu;
  void Changed();

  std::string caption_;
  TShortCut shortCut_ = scNone;
  bool enabled_ = true;
  bool checked_ = false;
  bool visible_ = true;
  TMenuItem* parent_ = nullptr;
  TMenu* menu_ = nullptr;  // set on the root item only
  std::vector<TMenuItem*> items_;
  TActionLink actionLink_;
};

class TMenu : public TComponent {
 public:
  explicit TMenu(TComponent* AOwner);
  ~TMenu() override;
  // The invisible root; the menu bar's entries are its sub-items.
  TMenuItem* Items() const { return items_; }
  bool IsShortCut(WORD key, TShiftState shift);

 private:
  TMenuItem* items_;
};

class TMainMenu : public TMenu {
 public:
  explicit TMainMenu(TComponent* AOwner) : TMenu(AOwner) {}
};

class TPopupMenu : public TMenu {
 public:
  explicit TPopupMenu(TComponent* AOwner) : TMenu(AOwner) {}
  TNotifyEvent OnPopup;
  // Runs OnPopup and asks the window system to show the menu at the point.
  void Popup(int x, int y);
  TComponent* PopupComponent = nullptr;
};

}  // namespace vcl
