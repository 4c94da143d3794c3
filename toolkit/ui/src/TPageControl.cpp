/*
 * Shows one page of a set at a time and moves between pages by code or keyboard. Pages arrive and
 * leave through InsertControl and RemoveControl, which keep pages_ in step with the child
 * controls. A user-visible switch asks OnChanging, moves the focus off the old page, swaps
 * visibility and then reports OnChange. Adding or removing pages can change active_ too, but
 * without those two events.
 */
#include "toolkit/ui/TPageControl.h"

#include <algorithm>

#include "toolkit/ui/EAbort.h"
#include "toolkit/ui/TForm.h"

namespace vcl {

namespace {
constexpr int kTabHeight = 24;
}

TTabSheet::TTabSheet(TComponent* AOwner) : TWinControl(AOwner) { SetAlign(TAlign::alClient); }

// Null when there is no parent or the parent is not a page control.
TPageControl* TTabSheet::PageControl() const { return dynamic_cast<TPageControl*>(Parent()); }

void TTabSheet::SetPageControl(TPageControl* pages) { SetParent(pages); }

int TTabSheet::PageIndex() const {
  TPageControl* pages = PageControl();
  if (!pages) return -1;
  auto it = std::find(pages->pages_.begin(), pages->pages_.end(), this);
  return int(it - pages->pages_.begin());
}

TPageControl::TPageControl(TComponent* AOwner) : TWinControl(AOwner) {
  SetBounds(0, 0, 289, 193);
  SetTabStop(true);
}

// Leaves the tab strip plus a margin of 4 on each side: at the initial 289 by 193 the area runs
// from (4, 28) to (285, 189).
TRect TPageControl::ClientRect() const { return TRect{4, kTabHeight + 4, Width() - 4, Height() - 4}; }

void TPageControl::InsertControl(TControl* control) {
  TWinControl::InsertControl(control);
  if (auto* page = dynamic_cast<TTabSheet*>(control)) AddPage(page);
}

void TPageControl::RemoveControl(TControl* control) {
  // By identity: a page being destroyed is no longer a TTabSheet by the time it leaves.
  auto it = std::find_if(pages_.begin(), pages_.end(), [control](TTabSheet* p) { return p == control; });
  if (it != pages_.end()) RemovePage(*it);
  TWinControl::RemoveControl(control);
}

// The first page becomes active; later ones start hidden, so adding a page does not disturb the
// current one.
void TPageControl::AddPage(TTabSheet* page) {
  pages_.push_back(page);
  if (!active_) {
    active_ = page;
    page->SetVisible(true);
  } else {
    page->SetVisible(false);
  }
  Changed(TChange::Items);
}

void TPageControl::RemovePage(TTabSheet* page) {
  auto it = std::find(pages_.begin(), pages_.end(), page);
  if (it == pages_.end()) return;
  const std::size_t index = std::size_t(it - pages_.begin());
  pages_.erase(it);
  if (active_ == page) {
    // The page that moved into the freed position takes over, or the new last page if there is
    // none. Of three pages, removing active page 1 picks min(1, 1), the former page 2; removing
    // page 2 picks min(2, 1), page 1.
    active_ = pages_.empty() ? nullptr : pages_[std::min(index, pages_.size() - 1)];
    if (active_) active_->SetVisible(true);
  }
  Changed(TChange::Items);
}

int TPageControl::ActivePageIndex() const { return active_ ? active_->PageIndex() : -1; }

// A null page hides them all.
void TPageControl::ShowOnly(TTabSheet* page) {
  // The new page is shown before the old one is hidden, so the area never shows no page.
  if (page) page->SetVisible(true);
  for (TTabSheet* p : pages_)
    if (p != page) p->SetVisible(false);
}

// Returns true when the old page may be hidden: either the focus was not inside it, or it has left
// it. If FocusControl fails, the answer depends on where the focus actually is.
bool TPageControl::LeavePage() {
  TCustomForm* form = ParentForm();
  if (!form || !active_ || !form->ActiveControl() || !active_->ContainsControl(form->ActiveControl())) return true;
  // The focus cannot stay on a page that is about to be hidden: it goes to the page control, and a
  // refusal of the control being left keeps the page.
  if (!form->FocusControl(this)) return !active_->ContainsControl(form->ActiveControl());
  return true;
}

// Returns false, with the old page still active, when OnChanging or the focus move refuses. Null
// is accepted and leaves no active page.
bool TPageControl::SetActivePage(TTabSheet* page) {
  if (page == active_) return true;
  if (page && page->PageControl() != this)
    throw EInvalidOperation("Page " + page->Name() + " does not belong to " + Name());
  bool allow = true;
  if (OnChanging) OnChanging(this, allow);
  if (!allow) return false;
  if (!LeavePage()) return false;
  // Set before the notifications, so an OnChange handler already sees the new page.
  active_ = page;
  ShowOnly(page);
  Changed(TChange::State);
  if (OnChange) OnChange(this);
  return true;
}

// Raises neither OnChanging nor OnChange, and switches whatever LeavePage answers.
void TPageControl::SetActivePageNoChange(TTabSheet* page) {
  if (page == active_) return;
  if (page && page->PageControl() != this)
    throw EInvalidOperation("Page " + page->Name() + " does not belong to " + Name());
  LeavePage();
  active_ = page;
  ShowOnly(page);
  Changed(TChange::State);
}

void TPageControl::KeyDownDefault(WORD& key, TShiftState shift) {
  const bool ctrlTab = key == VK_TAB && Has(shift, ssCtrl);
  if (!ctrlTab && key != VK_LEFT && key != VK_RIGHT) return;
  const bool forward = ctrlTab ? !Has(shift, ssShift) : key == VK_RIGHT;
  // The key is consumed even when no other page can be selected.
  key = 0;
  const int n = PageCount();
  for (int step = 1; step < n; ++step) {
    // The added n keeps the index from going negative: with three pages, one step back from page 0
    // gives (-1 + 3) % 3 = 2. The loop passes over disabled pages and those without a visible tab.
    const int i = ((ActivePageIndex() + (forward ? step : -step)) % n + n) % n;
    TTabSheet* page = pages_[std::size_t(i)];
    if (page->Enabled() && page->TabVisible) {
      SetActivePage(page);
      return;
    }
  }
}

}  // namespace vcl
