#pragma once
// A status as the unsigned code the tables write it in (0xBFFA0058).
#include "ividriver/zelna.h"

#include <cstdint>

namespace orbel::test {

inline std::uint32_t StatusCode(ViStatus s) { return static_cast<std::uint32_t>(s); }

}  // namespace orbel::test
