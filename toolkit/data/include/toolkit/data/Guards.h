#pragma once
// Scope guards for the two things the screens save and restore around a piece of work: a dataset's
// display updates and a variable's value. Each undoes its change on every way out of the scope,
// an exception or a silent abort included, so no screen writes the pair by hand.

#include <utility>

#include "toolkit/data/TDataSet.h"

namespace vcl {

// Suspends the display updates of a dataset for the life of the guard (DisableControls nests, so
// guards nest too); the controls follow the dataset again when the last one ends.
class TControlsSuspension {
 public:
  explicit TControlsSuspension(TDataSet& dataSet) : dataSet_(dataSet) { dataSet_.DisableControls(); }
  ~TControlsSuspension() { dataSet_.EnableControls(); }
  TControlsSuspension(const TControlsSuspension&) = delete;
  TControlsSuspension& operator=(const TControlsSuspension&) = delete;

 private:
  TDataSet& dataSet_;
};

// Gives a variable a value for the life of the guard and puts the previous value back at its end.
template <class T>
class TScopedValue {
 public:
  TScopedValue(T& variable, T value) : variable_(variable), saved_(std::move(variable)) {
    variable_ = std::move(value);
  }
  ~TScopedValue() { variable_ = std::move(saved_); }
  TScopedValue(const TScopedValue&) = delete;
  TScopedValue& operator=(const TScopedValue&) = delete;

 private:
  T& variable_;
  T saved_;
};

}  // namespace vcl
