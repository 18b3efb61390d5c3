#pragma once
// An automation value: a type tag and the value of that type. Arrays are shared and never
// changed once built, so copies are cheap and a callee cannot alter its caller's array. A
// reference (BYREF) points to another value that the caller owns and keeps alive.
#include <cstdint>
#include <memory>

#include "platform/com/bstr.h"
#include "platform/com/unknown.h"

namespace orbel::com {

class SafeArray;

using VarType = std::uint16_t;
inline constexpr VarType VT_EMPTY = 0;
inline constexpr VarType VT_NULL = 1;
inline constexpr VarType VT_I2 = 2;
inline constexpr VarType VT_I4 = 3;
inline constexpr VarType VT_R4 = 4;
inline constexpr VarType VT_R8 = 5;
inline constexpr VarType VT_BSTR = 8;
inline constexpr VarType VT_DISPATCH = 9;
inline constexpr VarType VT_ERROR = 10;
inline constexpr VarType VT_BOOL = 11;
inline constexpr VarType VT_VARIANT = 12;
inline constexpr VarType VT_UNKNOWN = 13;
inline constexpr VarType VT_I1 = 16;
inline constexpr VarType VT_UI1 = 17;
inline constexpr VarType VT_UI2 = 18;
inline constexpr VarType VT_UI4 = 19;
inline constexpr VarType VT_I8 = 20;
inline constexpr VarType VT_UI8 = 21;
inline constexpr VarType VT_INT = 22;
inline constexpr VarType VT_UINT = 23;
inline constexpr VarType VT_ARRAY = 0x2000;
inline constexpr VarType VT_BYREF = 0x4000;
inline constexpr VarType VT_TYPEMASK = 0x0FFF;

// VARIANT_BOOL: what the runtime writes for true; readers take any non-zero value as true.
inline constexpr std::int16_t kVariantTrue = -1;

// References and arrays of variants nest; a reader follows at most this many levels.
inline constexpr int kMaxVariantDepth = 8;

bool IsIntegerType(VarType type);
bool IsScalarType(VarType type);  // the fixed-size number types and BOOL

class Variant {
public:
  Variant() = default;  // VT_EMPTY

  static Variant Null();
  static Variant Integer(VarType type, std::int64_t value);  // a signed integer type or VT_BOOL
  static Variant Unsigned(VarType type, std::uint64_t value);  // an unsigned integer type
  static Variant I4(std::int32_t value) { return Integer(VT_I4, value); }
  static Variant R8(double value);
  static Variant R4(float value);
  static Variant Bool(std::int16_t raw) { return Integer(VT_BOOL, raw); }
  static Variant Text(Bstr text);
  static Variant Error(HRESULT code);  // DISP_E_PARAMNOTFOUND marks an omitted argument
  static Variant Dispatch(ComPtr<IDispatch> object);
  static Variant Unknown(ComPtr<IUnknown> object);
  static Variant Array(std::shared_ptr<const SafeArray> array);  // VT_ARRAY | its element type
  // VT_BYREF | target's type; VT_BYREF | VT_VARIANT when asVariant (the target may hold anything).
  static Variant Reference(const Variant& target, bool asVariant = false);

  VarType Type() const { return type_; }
  std::int64_t IntValue() const { return scalar_.i; }      // signed integer types, BOOL
  std::uint64_t UnsignedValue() const { return scalar_.u; }  // unsigned integer types
  double R8Value() const { return scalar_.r8; }
  float R4Value() const { return scalar_.r4; }
  HRESULT ErrorValue() const { return static_cast<HRESULT>(scalar_.i); }
  const Bstr& TextValue() const { return text_; }
  IUnknown* ObjectValue() const { return object_.Get(); }
  IDispatch* DispatchValue() const { return dispatch_; }
  const SafeArray* ArrayValue() const { return array_.get(); }
  const Variant* Referenced() const { return reference_; }

private:
  static Variant Tagged(VarType type);

  VarType type_ = VT_EMPTY;
  union {
    std::int64_t i;
    std::uint64_t u;
    double r8;
    float r4;
  } scalar_{0};
  Bstr text_;
  ComPtr<IUnknown> object_;
  IDispatch* dispatch_ = nullptr;  // the same object as object_, for VT_DISPATCH
  std::shared_ptr<const SafeArray> array_;
  const Variant* reference_ = nullptr;
};

// The value a reference chain ends at; null when it runs deeper than kMaxVariantDepth.
const Variant* Dereference(const Variant& value);

// The arguments of one Invoke, the last argument first.
struct DispParams {
  Variant* args = nullptr;
  std::uint32_t argCount = 0;
  const DispId* namedArgs = nullptr;
  std::uint32_t namedCount = 0;
};

}  // namespace orbel::com
