#pragma once
// The subscription of one data-aware control to its data source.
//
// A data source goes away without telling its listeners, and a control may go away before or after
// its source: a form's data sources are often its members, destroyed before the form's controls. So a
// control never touches its source when it is destroyed. Its link is orphaned instead: it stays
// subscribed, does nothing, and unsubscribes and frees itself the next time the (then surely living)
// source calls it. Orphans of sources that are gone stay in a list for the program's lifetime.

#include <functional>

#include "toolkit/data/TDataSource.h"

namespace vcl::detail {

class TSourceLink : public TDataSourceListener {
 public:
  // field: the field whose value changed, nullptr for a change of row or state.
  using Handler = std::function<void(bool stateChanged, TField* field)>;

  static TSourceLink* Create(Handler handler);
  // Ends the control's use of the link; the link must not be used afterwards.
  void Orphan();

  TDataSource* Source() const { return source_; }
  // Moves the subscription; the previous source must still exist.
  void Attach(TDataSource* source);

  void StateChanged(TDataSource& source) override;
  void DataChanged(TDataSource& source, TField* field) override;

 private:
  explicit TSourceLink(Handler handler) : handler_(std::move(handler)) {}
  bool Orphaned(TDataSource& caller);

  Handler handler_;
  TDataSource* source_ = nullptr;
};

}  // namespace vcl::detail
