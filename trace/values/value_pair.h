#pragma once
// One displayed value of a trace point: (value, 0) on a rectangular diagram, (real, imaginary)
// on a Smith or polar chart.

namespace orbel {

struct ValuePair {
  double first = 0.0;
  double second = 0.0;

  friend constexpr bool operator==(const ValuePair&, const ValuePair&) = default;
};

}  // namespace orbel
