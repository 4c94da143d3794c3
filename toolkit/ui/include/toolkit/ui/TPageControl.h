#pragma once
// Page controls and their pages. The pages are the page control's children; only the active page is
// visible. SetActivePage makes a page current as the operator would: OnChanging may refuse, the focus
// leaves the old page through the focus rules, then OnChange runs. SetActivePageNoChange switches
// silently (no events, focus left alone unless it sat on the old page).
//
// The operator cannot choose a disabled page; code may.

#include <functional>
#include <string>
#include <vector>

#include "toolkit/ui/TWinControl.h"

namespace vcl {

class TPageControl;

class TTabSheet : public TWinControl {
 public:
  explicit TTabSheet(TComponent* AOwner);

  TPageControl* PageControl() const;
  void SetPageControl(TPageControl* pages);
  int PageIndex() const;
  bool TabVisible = true;
};

using TTabChangingEvent = std::function<void(TObject* Sender, bool& AllowChange)>;

class TPageControl : public TWinControl {
 public:
  explicit TPageControl(TComponent* AOwner);
  bool FocusOnClick() const override { return true; }

  int PageCount() const { return int(pages_.size()); }
  TTabSheet* Pages(int index) const { return pages_.at(std::size_t(index)); }

  TTabSheet* ActivePage() const { return active_; }
  int ActivePageIndex() const;
  // Returns whether the page is now current (false if OnChanging or an OnExit refused).
  bool SetActivePage(TTabSheet* page);
  void SetActivePageNoChange(TTabSheet* page);

  TRect ClientRect() const override;  // the area of the pages, below the tabs

  TNotifyEvent OnChange;
  TTabChangingEvent OnChanging;

  void KeyDownDefault(WORD& key, TShiftState shift) override;

 protected:
  void InsertControl(TControl* control) override;
  void RemoveControl(TControl* control) override;

 private:
  friend class TTabSheet;
  void AddPage(TTabSheet* page);
  void RemovePage(TTabSheet* page);
  void ShowOnly(TTabSheet* page);
  bool LeavePage();

  std::vector<TTabSheet*> pages_;
  TTabSheet* active_ = nullptr;
};

}  // namespace vcl
