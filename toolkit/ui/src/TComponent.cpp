#include "toolkit/ui/TComponent.h"

#include <algorithm>

#include "Text.h"

namespace vcl {

TComponent::TComponent(TComponent* AOwner) : owner_(AOwner) {
  if (owner_) owner_->components_.push_back(this);
}

TComponent::~TComponent() {
  DestroyComponents();
  if (owner_) owner_->RemoveOwned(this);
}

void TComponent::DestroyComponents() {
  // Newest first, so that components created later (which may refer to earlier ones) go first;
  // each one takes itself off the list as it goes.
  while (!components_.empty()) delete components_.back();
}

void TComponent::SetName(std::string name) {
  if (!name.empty() && owner_) {
    for (TComponent* c : owner_->components_)
      if (c != this && text::EqualsNoCase(c->name_, name))
        throw EComponentError("A component named " + name + " already exists");
  }
  name_ = std::move(name);
}

TComponent* TComponent::FindComponent(std::string_view name) const {
  if (name.empty()) return nullptr;
  for (TComponent* c : components_)
    if (text::EqualsNoCase(c->name_, name)) return c;
  return nullptr;
}

void TComponent::Notification(TComponent*) {}

void TComponent::RemoveOwned(TComponent* component) {
  auto it = std::find(components_.begin(), components_.end(), component);
  if (it == components_.end()) return;
  components_.erase(it);
  for (TComponent* c : components_) c->Notification(component);
  Notification(component);
}

}  // namespace vcl
