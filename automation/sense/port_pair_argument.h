#pragma once
// A pair of ports as an automation client passes it: an array of two numbers, receiving port
// first, converted as a list and then checked as SCPI checks the same pair.
#include <array>

#include "automation/variant_to_double_vector.h"
#include "calsolve/remote/remote_collection.h"
#include "platform/com/variant.h"

namespace orbel::automation {

// The 0-based (receiving, source) ports; the conversion's and RemotePortPair's refusals.
inline std::array<int, 2> PortPairArgument(const com::Variant& ports) { return RemotePortPair(VariantToDoubles(ports)); }

}  // namespace orbel::automation
