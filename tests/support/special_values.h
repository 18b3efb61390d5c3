#pragma once
// The special doubles that tests' tables of edge cases use, declared once for every suite (test
// files of a suite share compiled units, where a file-local copy in each would collide).
#include <limits>

namespace orbel::test {

inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr double kInf = std::numeric_limits<double>::infinity();

}  // namespace orbel::test
