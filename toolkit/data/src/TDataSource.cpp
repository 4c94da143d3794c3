/*
 * Links a data set to the event handlers and listeners that follow it. The source enters itself in
 * the data set's list of sources. Events pass through the Notify methods, which drop them while
 * the source is disabled, to the Tell methods, which call the event handler first and the
 * listeners after it. Listeners are held as plain pointers and are not owned.
 */
#include "toolkit/data/TDataSource.h"

#include <algorithm>

#include "DataSetImpl.h"

namespace vcl {

// Detaches without telling anyone: handlers and listeners may already be gone with the source's owner.
TDataSource::~TDataSource() {
  if (dataSet_) {
    auto& list = dataSet_->d_->sources;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
}

void TDataSource::SetDataSet(TDataSet* dataSet) {
  if (dataSet == dataSet_) return;
  if (dataSet_) {
    auto& list = dataSet_->d_->sources;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
  dataSet_ = dataSet;
  if (dataSet_) dataSet_->d_->sources.push_back(this);
  // Sent only after both lists and the pointer are updated, so a handler that reads State() sees
  // the new data set.
  NotifyStateChanged();
  NotifyDataChanged(nullptr);
}

// Listeners hear the switch itself, and see the state it leads to (inactive when switched off).
void TDataSource::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  TellStateChanged();
  if (enabled) TellDataChanged(nullptr);
}

TDataSetState TDataSource::State() const {
  return dataSet_ && enabled_ ? dataSet_->State() : TDataSetState::dsInactive;
}

void TDataSource::AddListener(TDataSourceListener* listener) {
  if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
    listeners_.push_back(listener);
}

void TDataSource::RemoveListener(TDataSourceListener* listener) {
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

void TDataSource::NotifyStateChanged() {
  if (enabled_) TellStateChanged();
}

void TDataSource::NotifyDataChanged(TField* field) {
  if (enabled_) TellDataChanged(field);
}

void TDataSource::TellStateChanged() {
  if (OnStateChange) OnStateChange(this);
  // The loop runs over a copy because a listener may add or remove others while it is called. The
  // lookup in the live list skips one removed meanwhile; one added meanwhile waits for the next
  // event.
  const std::vector<TDataSourceListener*> copy = listeners_;
  for (TDataSourceListener* l : copy)
    if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end()) l->StateChanged(*this);
}

void TDataSource::TellDataChanged(TField* field) {
  if (OnDataChange) OnDataChange(this, field);
  const std::vector<TDataSourceListener*> copy = listeners_;
  for (TDataSourceListener* l : copy)
    if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end()) l->DataChanged(*this, field);
}

void TDataSource::DataSetDestroyed() {
  // Cleared first, so State() already gives dsInactive to whoever is told, and the destructor will
  // not reach into the dead data set's list.
  dataSet_ = nullptr;
  NotifyStateChanged();
}

}  // namespace vcl
