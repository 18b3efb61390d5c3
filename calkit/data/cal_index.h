#pragma once
// The index conversion the calibration store's files share.
#include <cstddef>

namespace orbel::cal_index {

// A non-negative int (a port, a standard, a subclass) as a container index.
constexpr std::size_t Index(int i) { return static_cast<std::size_t>(i); }

}  // namespace orbel::cal_index
