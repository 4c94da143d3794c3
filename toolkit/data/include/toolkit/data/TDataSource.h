#pragma once
// A data source joins controls to a dataset. Controls subscribe as listeners; the data source tells them
// when the dataset's state changes (open, close, edit, insert, browse) and when its data changes (another
// current row, new rows, or one field of the current row: Field is then that field, else nullptr).
// While the dataset's controls are disabled, or the source is not Enabled, listeners hear nothing.
//
// A data source is a plain object owned by its creator; it detaches itself from its dataset when it goes
// away, and is told (DataSet() becomes nullptr, listeners hear a state change) when the dataset goes first.

#include <functional>
#include <string>
#include <vector>

#include "toolkit/data/TDataSet.h"

namespace vcl {

class TDataSource;

class TDataSourceListener {
 public:
  virtual ~TDataSourceListener() = default;
  virtual void StateChanged(TDataSource& source) { (void)source; }
  virtual void DataChanged(TDataSource& source, TField* field) { (void)source, (void)field; }
};

using TDataSourceNotifyEvent = std::function<void(TDataSource* Sender)>;
using TDataChangeEvent = std::function<void(TDataSource* Sender, TField* Field)>;

class TDataSource {
 public:
  TDataSource() = default;
  explicit TDataSource(TDataSet* dataSet) { SetDataSet(dataSet); }
  ~TDataSource();
  TDataSource(const TDataSource&) = delete;
  TDataSource& operator=(const TDataSource&) = delete;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  TDataSet* DataSet() const { return dataSet_; }
  void SetDataSet(TDataSet* dataSet);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // The dataset's state; dsInactive without a dataset or while not Enabled.
  TDataSetState State() const;

  TDataSourceNotifyEvent OnStateChange;
  TDataChangeEvent OnDataChange;

  // A listener stays registered until removed; it must remove itself before it is destroyed.
  void AddListener(TDataSourceListener* listener);
  void RemoveListener(TDataSourceListener* listener);

 private:
  friend class TDataSet;
  void NotifyStateChanged();
  void NotifyDataChanged(TField* field);
  void TellStateChanged();
  void TellDataChanged(TField* field);
  void DataSetDestroyed();

  std::string name_;
  TDataSet* dataSet_ = nullptr;
  bool enabled_ = true;
  std::vector<TDataSourceListener*> listeners_;
};

}  // namespace vcl
