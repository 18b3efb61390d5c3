#include "foundation/fobject.h"

#include <algorithm>

namespace orbel {

void TFObjectDeleter::operator()(TFObject* object) const {
  if (!object) return;
  if (!object->beforeDestructionDone_) {
    object->beforeDestructionDone_ = true;
    object->BeforeDestruction();
  }
  delete object;
}

void DestroyFObject(TFObject* object) { TFObjectDeleter{}(object); }

// ---- TFObject ---------------------------------------------------------------------------

TFObject::~TFObject() {
  // An object destroyed other than through DestroyFObject (a member, say) still must not
  // leave a dangling pointer in its owner's list.
  if (!beforeDestructionDone_)
    if (TFContainer* container = OwnerContainer()) container->Remove(this);
}

TFContainer* TFObject::OwnerContainer() const { return dynamic_cast<TFContainer*>(owner_); }

void TFObject::Created() {
  Initialize();
  AfterConstruction();
}

void TFObject::AfterConstruction() {
  if (TFContainer* container = OwnerContainer()) container->Add(this);
}

void TFObject::BeforeDestruction() {
  if (TFContainer* container = OwnerContainer()) container->Remove(this);
}

// ---- TFContainer ------------------------------------------------------------------------

TFContainer::~TFContainer() {
  // Normally empty by now (BeforeDestruction cleared it); this covers a container that was
  // destroyed without DestroyFObject, so its children are not lost.
  Clear();
}

void TFContainer::Clear() {
  // Last first. Each child leaves the list before it is destroyed and gets a null owner,
  // so it doesn't call Remove and the list only ever holds living children.
  while (!children_.empty()) {
    TFObject* child = children_.back();
    children_.pop_back();
    child->owner_ = nullptr;
    DestroyFObject(child);
  }
}

void TFContainer::Add(TFObject* child) {
  if (!child) return;
  BeforeAdd(child);
  children_.push_back(child);
}

void TFContainer::Remove(TFObject* child) {
  const auto it = std::find(children_.begin(), children_.end(), child);
  if (it != children_.end()) children_.erase(it);
}

void TFContainer::Swap(std::size_t i, std::size_t j) {
  if (i >= children_.size() || j >= children_.size()) return;
  std::swap(children_[i], children_[j]);
}

void TFContainer::BeforeDestruction() {
  Clear();
  TFObject::BeforeDestruction();
}

}  // namespace orbel
