#pragma once
// Conversions of a value to the member types R8, I4 and BOOL, for every type but text (text is
// read a layer above, where the program's number rules live). References are followed. A value
// out of the target's range gives DISP_E_OVERFLOW, a value of another kind DISP_E_TYPEMISMATCH;
// nothing wraps. A reference chain deeper than kMaxVariantDepth gives E_INVALIDARG.
#include <cstdint>

#include "platform/com/variant.h"

namespace orbel::com {

HRESULT CoerceToR8(const Variant& value, double& out);
// A double truncates toward zero when the result lies in range; NaN and beyond refuse.
HRESULT CoerceToI4(const Variant& value, std::int32_t& out);
// Any non-zero number is true.
HRESULT CoerceToBool(const Variant& value, bool& out);

// The truncation of x when it lies in the 32-bit range; nothing for NaN and beyond.
bool TruncateToInt32(double x, std::int32_t& out);

}  // namespace orbel::com
