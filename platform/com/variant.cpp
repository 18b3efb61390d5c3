#include "platform/com/variant.h"

#include "platform/com/safe_array.h"

namespace orbel::com {

bool IsIntegerType(VarType type) {
  switch (type) {
    case VT_I1: case VT_I2: case VT_I4: case VT_I8: case VT_INT:
    case VT_UI1: case VT_UI2: case VT_UI4: case VT_UI8: case VT_UINT:
      return true;
    default:
      return false;
  }
}

bool IsScalarType(VarType type) { return IsIntegerType(type) || type == VT_R4 || type == VT_R8 || type == VT_BOOL; }

Variant Variant::Tagged(VarType type) {
  Variant v;
  v.type_ = type;
  return v;
}

Variant Variant::Null() { return Tagged(VT_NULL); }

Variant Variant::Integer(VarType type, std::int64_t value) {
  Variant v = Tagged(type);
  v.scalar_.i = value;
  return v;
}

Variant Variant::Unsigned(VarType type, std::uint64_t value) {
  Variant v = Tagged(type);
  v.scalar_.u = value;
  return v;
}

Variant Variant::R8(double value) {
  Variant v = Tagged(VT_R8);
  v.scalar_.r8 = value;
  return v;
}

Variant Variant::R4(float value) {
  Variant v = Tagged(VT_R4);
  v.scalar_.r4 = value;
  return v;
}

Variant Variant::Text(Bstr text) {
  Variant v = Tagged(VT_BSTR);
  v.text_ = std::move(text);
  return v;
}

Variant Variant::Error(HRESULT code) { return Integer(VT_ERROR, code); }

Variant Variant::Dispatch(ComPtr<IDispatch> object) {
  Variant v = Tagged(VT_DISPATCH);
  v.dispatch_ = object.Get();
  v.object_ = ComPtr<IUnknown>::Share(object.Get());
  return v;
}

Variant Variant::Unknown(ComPtr<IUnknown> object) {
  Variant v = Tagged(VT_UNKNOWN);
  v.object_ = std::move(object);
  return v;
}

Variant Variant::Array(std::shared_ptr<const SafeArray> array) {
  Variant v = Tagged(static_cast<VarType>(VT_ARRAY | (array ? array->ElementType() : VT_EMPTY)));
  v.array_ = std::move(array);
  return v;
}

Variant Variant::Reference(const Variant& target, bool asVariant) {
  Variant v = Tagged(static_cast<VarType>(VT_BYREF | (asVariant ? VT_VARIANT : (target.Type() & ~VT_BYREF))));
  v.reference_ = &target;
  return v;
}

const Variant* Dereference(const Variant& value) {
  const Variant* v = &value;
  for (int depth = 0; depth <= kMaxVariantDepth; ++depth) {
    if (!(v->Type() & VT_BYREF)) return v;
    v = v->Referenced();
    if (!v) return nullptr;
  }
  return nullptr;
}

}  // namespace orbel::com
