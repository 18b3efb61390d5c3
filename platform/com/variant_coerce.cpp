#include "platform/com/variant_coerce.h"

#include <cmath>
#include <limits>

namespace orbel::com {
namespace {

bool IsUnsignedType(VarType type) {
  return type == VT_UI1 || type == VT_UI2 || type == VT_UI4 || type == VT_UI8 || type == VT_UINT;
}

}  // namespace

bool TruncateToInt32(double x, std::int32_t& out) {
  // Both limits are exact doubles; NaN fails both comparisons.
  if (!(x > -2147483649.0 && x < 2147483648.0)) return false;
  out = static_cast<std::int32_t>(x);
  return true;
}

HRESULT CoerceToR8(const Variant& value, double& out) {
  const Variant* v = Dereference(value);
  if (!v) return E_INVALIDARG;
  const VarType type = v->Type();
  if (type == VT_EMPTY) {
    out = 0.0;
  } else if (type == VT_R8) {
    out = v->R8Value();
  } else if (type == VT_R4) {
    out = v->R4Value();
  } else if (IsUnsignedType(type)) {
    out = static_cast<double>(v->UnsignedValue());
  } else if (IsIntegerType(type) || type == VT_BOOL) {
    out = static_cast<double>(v->IntValue());
  } else {
    return DISP_E_TYPEMISMATCH;
  }
  return S_OK;
}

HRESULT CoerceToI4(const Variant& value, std::int32_t& out) {
  const Variant* v = Dereference(value);
  if (!v) return E_INVALIDARG;
  const VarType type = v->Type();
  if (type == VT_R8 || type == VT_R4) {
    const double x = type == VT_R8 ? v->R8Value() : v->R4Value();
    return TruncateToInt32(x, out) ? S_OK : DISP_E_OVERFLOW;
  }
  if (type == VT_EMPTY) {
    out = 0;
    return S_OK;
  }
  if (IsUnsignedType(type)) {
    if (v->UnsignedValue() > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return DISP_E_OVERFLOW;
    out = static_cast<std::int32_t>(v->UnsignedValue());
    return S_OK;
  }
  if (IsIntegerType(type) || type == VT_BOOL) {
    const std::int64_t x = v->IntValue();
    if (x < std::numeric_limits<std::int32_t>::min() || x > std::numeric_limits<std::int32_t>::max()) return DISP_E_OVERFLOW;
    out = static_cast<std::int32_t>(x);
    return S_OK;
  }
  return DISP_E_TYPEMISMATCH;
}

HRESULT CoerceToBool(const Variant& value, bool& out) {
  const Variant* v = Dereference(value);
  if (!v) return E_INVALIDARG;
  const VarType type = v->Type();
  if (type == VT_R8 || type == VT_R4) {
    out = (type == VT_R8 ? v->R8Value() : v->R4Value()) != 0.0;
  } else if (type == VT_EMPTY) {
    out = false;
  } else if (IsIntegerType(type) || type == VT_BOOL) {
    out = v->UnsignedValue() != 0;  // the same bits, whatever the sign
  } else {
    return DISP_E_TYPEMISMATCH;
  }
  return S_OK;
}

}  // namespace orbel::com
