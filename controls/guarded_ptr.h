#pragma once
// Guarded pointers: a TGuardedPtr turns null when its object goes, so a window that has been
// destroyed is never focused or freed through a stale pointer. The object holds a TGuard
// member made with its own address.
#include <memory>

namespace orbel {

template <class T>
class TGuardedPtr {
public:
  TGuardedPtr() = default;
  T* get() const {
    const auto cell = cell_.lock();
    return cell ? *cell : nullptr;
  }
  explicit operator bool() const { return get() != nullptr; }

private:
  template <class>
  friend class TGuard;
  explicit TGuardedPtr(std::weak_ptr<T*> cell) : cell_(std::move(cell)) {}
  std::weak_ptr<T*> cell_;
};

template <class T>
class TGuard {
public:
  explicit TGuard(T* self) : cell_(std::make_shared<T*>(self)) {}
  TGuard(const TGuard&) = delete;
  TGuard& operator=(const TGuard&) = delete;
  TGuardedPtr<T> Pointer() const { return TGuardedPtr<T>(cell_); }

private:
  std::shared_ptr<T*> cell_;
};

}  // namespace orbel
