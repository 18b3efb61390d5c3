#pragma once
// One field of a record or a context pointed at a test's stand-in for as long as the guard
// lives, and given back what it held when the guard goes (or at Release). A fixture declares
// the guard right after the object the field points at, so that the field lets go of it first:
//
//   CountingMeter meter;
//   ScopedField<CalService*> meterField{state.Service, &meter};
#include <type_traits>
#include <utility>

namespace orbel::test {

template <class T>
class [[nodiscard]] ScopedField {
public:
  ScopedField() = default;
  ScopedField(T& field, std::type_identity_t<T> value) : field_(&field), old_(std::exchange(field, std::move(value))) {}
  ~ScopedField() { Release(); }
  ScopedField(ScopedField&& other) noexcept : field_(std::exchange(other.field_, nullptr)), old_(std::move(other.old_)) {}
  ScopedField& operator=(ScopedField&& other) noexcept {
    if (this == &other) return *this;
    Release();
    field_ = std::exchange(other.field_, nullptr);
    old_ = std::move(other.old_);
    return *this;
  }
  ScopedField(const ScopedField&) = delete;
  ScopedField& operator=(const ScopedField&) = delete;

  // Gives the field back now (before the guard goes; once only).
  void Release() {
    if (T* field = std::exchange(field_, nullptr)) *field = std::move(old_);
  }

private:
  T* field_ = nullptr;
  T old_{};
};

}  // namespace orbel::test
