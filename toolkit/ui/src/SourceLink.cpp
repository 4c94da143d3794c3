#include "SourceLink.h"

#include <algorithm>
#include <vector>

namespace vcl::detail {

namespace {

// Never destroyed, so that orphans whose source is gone stay reachable (a few dozen bytes per control).
std::vector<TSourceLink*>& Orphans() {
  static auto* orphans = new std::vector<TSourceLink*>;
  return *orphans;
}

}  // namespace

TSourceLink* TSourceLink::Create(Handler handler) { return new TSourceLink(std::move(handler)); }

void TSourceLink::Orphan() {
  handler_ = nullptr;
  if (!source_) {
    delete this;
    return;
  }
  Orphans().push_back(this);
}

void TSourceLink::Attach(TDataSource* source) {
  if (source == source_) return;
  if (source_) source_->RemoveListener(this);
  source_ = source;
  if (source_) source_->AddListener(this);
}

bool TSourceLink::Orphaned(TDataSource& caller) {
  if (handler_) return false;
  // The source is calling, so it exists: unsubscribe and go.
  caller.RemoveListener(this);
  auto& orphans = Orphans();
  orphans.erase(std::remove(orphans.begin(), orphans.end(), this), orphans.end());
  delete this;
  return true;
}

void TSourceLink::StateChanged(TDataSource& source) {
  if (Orphaned(source)) return;
  handler_(true, nullptr);
}

void TSourceLink::DataChanged(TDataSource& source, TField* field) {
  if (Orphaned(source)) return;
  handler_(false, field);
}

}  // namespace vcl::detail
