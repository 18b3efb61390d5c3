#pragma once
// The base of every data-model object and the one ownership rule of the data model:
// - an object created with a container as its owner enters the container's child list by
//   itself, once it is completely constructed (its owner's Add sees a finished object);
// - it leaves that list by itself when it is destroyed;
// - a container destroys the children it still holds, last first, before its own
//   destructors run.
//
// Create objects with CreateChild (the owner container keeps it) or CreateFObject (the
// caller keeps it in an FObjectPtr). Destroy a child alone with DestroyFObject. Concrete
// classes take the owner as the first constructor argument and pass it to their base.
// Data-model objects live on the main thread; nothing here locks.
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace orbel {

// The root of everything that can own data-model objects (forms, channels, kits...).
class TObject {
public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;
};

class TFContainer;
class TFObject;

// Runs an object's before-destruction hook, then deletes it.
struct TFObjectDeleter {
  void operator()(TFObject* object) const;
};
template <class T>
using FObjectPtr = std::unique_ptr<T, TFObjectDeleter>;

class TFObject : public TObject {
public:
  explicit TFObject(TObject* owner) : owner_(owner) {}
  ~TFObject() override;

  // Null, a container, or any other object (which is only stored).
  TObject* Owner() const { return owner_; }
  // The owner when it is a container, else null.
  TFContainer* OwnerContainer() const;

  // Runs once per object, after its constructors and before it registers with its owner.
  // An extension point: the base does nothing.
  virtual void Initialize() {}

protected:
  // After the most derived constructor: registers with a container owner (its Add).
  virtual void AfterConstruction();
  // Before the first destructor body: leaves the owner container's list (its Remove).
  virtual void BeforeDestruction();

private:
  friend class TFContainer;
  friend struct TFObjectDeleter;
  template <class T, class... Args>
  friend T& CreateChild(TFContainer& owner, Args&&... args);
  template <class T, class... Args>
  friend FObjectPtr<T> CreateFObject(TObject* owner, Args&&... args);

  // Initialize, then AfterConstruction: what the factories run on a new object.
  void Created();

  TObject* owner_;
  bool beforeDestructionDone_ = false;
};

class TFContainer : public TFObject {
public:
  explicit TFContainer(TObject* owner) : TFObject(owner) {}
  ~TFContainer() override;

  // The children in the order of their registration, as changed by Swap and Remove.
  std::size_t Count() const { return children_.size(); }
  TFObject* Child(std::size_t index) const { return children_[index]; }
  const std::vector<TFObject*>& Children() const { return children_; }

  // Called with every child before it is appended. An extension point.
  virtual void BeforeAdd(TFObject* child) {}
  // Destroys every child, last first; the children don't call Remove meanwhile.
  virtual void Clear();
  // BeforeAdd, then appends child (the child registers itself; nobody else calls this).
  // Overrides call this first, then attach what they need to the finished child.
  virtual void Add(TFObject* child);
  // Takes child out of the list without freeing it; the others keep their order. A
  // pointer that is not in the list is ignored.
  virtual void Remove(TFObject* child);
  // Exchanges the children at the two indexes; an index out of range changes nothing.
  virtual void Swap(std::size_t i, std::size_t j);

protected:
  // Clears the children first, then leaves the own owner.
  void BeforeDestruction() override;

private:
  std::vector<TFObject*> children_;  // owned: freed by Clear through DestroyFObject
};

// Frees a data-model object: its before-destruction hook runs (a container destroys its
// children, the object leaves its owner's list), then its destructors. Null is ignored.
void DestroyFObject(TFObject* object);

// Creates T(&owner, args...) whose owner container keeps it; returns the new child.
template <class T, class... Args>
T& CreateChild(TFContainer& owner, Args&&... args) {
  static_assert(std::is_base_of_v<TFObject, T>);
  FObjectPtr<T> object(new T(static_cast<TObject*>(&owner), std::forward<Args>(args)...));
  object->Created();  // if the owner's Add throws, the deleter takes the object out again
  return *object.release();
}

// Creates T(owner, args...) for an owner that is no container (null, a form...); the
// caller keeps the object. A container owner would own it twice and is refused.
template <class T, class... Args>
FObjectPtr<T> CreateFObject(TObject* owner, Args&&... args) {
  static_assert(std::is_base_of_v<TFObject, T>);
  if (dynamic_cast<TFContainer*>(owner))
    throw std::invalid_argument("CreateFObject: a container owner keeps its children; use CreateChild");
  FObjectPtr<T> object(new T(owner, std::forward<Args>(args)...));
  object->Created();
  return object;
}

}  // namespace orbel
