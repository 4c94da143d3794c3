#pragma once
// Components: named objects with an owner. An owner destroys what it owns; names are unique among the
// components of one owner (compared without regard to case) and FindComponent looks them up.
//
// Components are created with new and handed to their owner, as the screens' designers expect:
//     auto* edt = new TEdit(this);   // owned, and destroyed, by the form
// A component created without an owner is deleted by whoever created it.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/ui/Types.h"

namespace vcl {

class EComponentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TComponent : public TObject {
 public:
  explicit TComponent(TComponent* AOwner);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  const std::string& Name() const { return name_; }
  // Throws EComponentError when the owner already has a component of that name.
  void SetName(std::string name);

  TComponent* Owner() const { return owner_; }
  int ComponentCount() const { return int(components_.size()); }
  TComponent* Components(int index) const { return components_.at(std::size_t(index)); }

  // The owned component of that name (any case), or nullptr.
  TComponent* FindComponent(std::string_view name) const;
  template <class T>
  T* Find(std::string_view name) const {
    return dynamic_cast<T*>(FindComponent(name));
  }

  // Destroys the owned components now, before the owner's own members go.
  void DestroyComponents();

  int Tag = 0;

 protected:
  // Told to every component of an owner when one of its fellows is being destroyed, so that
  // references to it (a label's FocusControl, a form's ActiveControl) are cleared.
  virtual void Notification(TComponent* removed);

 private:
  void RemoveOwned(TComponent* component);

  std::string name_;
  TComponent* owner_ = nullptr;
  std::vector<TComponent*> components_;
};

}  // namespace vcl
