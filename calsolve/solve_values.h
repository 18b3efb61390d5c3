#pragma once
// The values and the index conversion that several solvers of this folder use: one definition
// each, so that the folder's files compile together in unity batches.
#include "foundation/numerics/complex.h"

#include <cstddef>

namespace orbel::solve_values {

inline constexpr Complex kOne{1.0, 0.0};
// A non-negative int (a port, a point) as a container index.
constexpr std::size_t Index(int i) { return static_cast<std::size_t>(i); }

}  // namespace orbel::solve_values
