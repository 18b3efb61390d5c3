#pragma once
// One seam filled for as long as the guard lives: the install with the test's stand-in when it
// is made, the install of null when it goes. A fixture declares the guard right after the
// object it installs, so that the seam is emptied before the object goes:
//
//   TraceChannelParts parts;
//   ScopedInstall partsSeam{InstallChannelParts, &parts};
//
// A seam that takes ownership (a std::unique_ptr) is given the object. A guard made empty is
// filled later by assignment; assigning a guard of the same seam keeps
// the new install (the old guard does not empty it), one of another seam empties the old.
#include <functional>
#include <type_traits>
#include <utility>

namespace orbel::test {

class [[nodiscard]] ScopedInstall {
public:
  ScopedInstall() = default;
  template <class Pointer>
  ScopedInstall(void (*install)(Pointer), std::type_identity_t<Pointer> value)
      : seam_(reinterpret_cast<const void*>(install)), undo_([install] { install(nullptr); }) {
    install(std::move(value));
  }
  ~ScopedInstall() { Release(); }
  ScopedInstall(ScopedInstall&& other) noexcept
      : seam_(std::exchange(other.seam_, nullptr)), undo_(std::exchange(other.undo_, nullptr)) {}
  ScopedInstall& operator=(ScopedInstall&& other) noexcept {
    if (this == &other) return *this;
    if (seam_ != other.seam_) Release();
    seam_ = std::exchange(other.seam_, nullptr);
    undo_ = std::exchange(other.undo_, nullptr);
    return *this;
  }
  ScopedInstall(const ScopedInstall&) = delete;
  ScopedInstall& operator=(const ScopedInstall&) = delete;

  // Empties the seam now (before the guard goes; once only).
  void Release() {
    seam_ = nullptr;
    if (auto undo = std::exchange(undo_, nullptr)) undo();
  }

private:
  const void* seam_ = nullptr;
  std::function<void()> undo_;
};

}  // namespace orbel::test
