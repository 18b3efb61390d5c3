#pragma once
// The two base interfaces of every automation object, and the owning pointer to one. Objects
// live on the main thread: reference counts are plain counters.
#include <cstdint>
#include <string_view>
#include <utility>

#include "platform/com/guid.h"
#include "platform/com/hresult.h"

namespace orbel::com {

class Variant;
struct DispParams;
struct ExcepInfo;
class ITypeInfo;

using DispId = std::int32_t;
inline constexpr DispId kDispIdUnknown = -1;
inline constexpr DispId kDispIdPropertyPut = -3;

// Invoke's kinds of call; a property get may also come as a method call of the same member.
inline constexpr std::uint16_t kDispatchMethod = 1;
inline constexpr std::uint16_t kDispatchPropertyGet = 2;
inline constexpr std::uint16_t kDispatchPropertyPut = 4;
inline constexpr std::uint16_t kDispatchPropertyPutRef = 8;

class IUnknown {
public:
  virtual HRESULT QueryInterface(const Guid& iid, void** object) = 0;
  virtual std::uint32_t AddRef() = 0;
  virtual std::uint32_t Release() = 0;

protected:
  ~IUnknown() = default;  // objects end through Release only
};

class IDispatch : public IUnknown {
public:
  virtual HRESULT GetTypeInfoCount(std::uint32_t* count) = 0;
  virtual HRESULT GetTypeInfo(std::uint32_t index, std::uint32_t locale, ITypeInfo** info) = 0;
  virtual HRESULT GetIDsOfNames(const Guid& reserved, const std::u16string_view* names, std::uint32_t count,
                                std::uint32_t locale, DispId* ids) = 0;
  // The arguments stand in params in reverse order (the last first), as clients marshal them;
  // argError receives the position of an argument that does not convert. A member that fails
  // gives DISP_E_EXCEPTION with excepInfo filled from its error information; without
  // excepInfo the member's own result comes back and its error information stays on the thread.
  virtual HRESULT Invoke(DispId member, const Guid& reserved, std::uint32_t locale, std::uint16_t flags,
                         DispParams* params, Variant* result, ExcepInfo* excepInfo, std::uint32_t* argError) = 0;

protected:
  ~IDispatch() = default;
};

// The type information of one interface, as late binding reads it.
class ITypeInfo : public IUnknown {
public:
  virtual HRESULT GetIDsOfNames(const std::u16string_view* names, std::uint32_t count, DispId* ids) = 0;
  virtual Guid InterfaceId() const = 0;

protected:
  ~ITypeInfo() = default;
};

// Holds one reference to an object and releases it when it goes.
template <class T>
class ComPtr {
public:
  ComPtr() = default;
  // Takes over a reference the caller already holds (what a getter writes into its result).
  static ComPtr Adopt(T* object) {
    ComPtr p;
    p.object_ = object;
    return p;
  }
  // Adds a reference of its own.
  static ComPtr Share(T* object) {
    if (object) object->AddRef();
    return Adopt(object);
  }
  ComPtr(const ComPtr& other) : object_(other.object_) {
    if (object_) object_->AddRef();
  }
  ComPtr(ComPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  ComPtr& operator=(ComPtr other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  ~ComPtr() { Reset(); }

  void Reset() {
    if (T* object = std::exchange(object_, nullptr)) object->Release();
  }
  T* Get() const { return object_; }
  T* operator->() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }
  // For an out parameter: releases what is held and hands out the slot.
  T** Receive() {
    Reset();
    return &object_;
  }
  void** ReceiveVoid() { return reinterpret_cast<void**>(Receive()); }

private:
  T* object_ = nullptr;
};

}  // namespace orbel::com
