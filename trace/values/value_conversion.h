#pragma once
// The conversion of a measured value into the impedance or admittance it stands for.
#include "foundation/numerics/complex.h"

namespace orbel {

enum class ConvFunction {
  ZRef = 0,   // impedance in reflection
  ZTr = 1,    // series impedance in transmission
  YRef = 2,   // admittance in reflection
  YTr = 3,    // series admittance in transmission
  Inv = 4,    // 1 / S
  ZTSh = 5,   // shunt impedance in transmission
  YTSh = 6,   // shunt admittance in transmission
  Conj = 7,   // conjugate
};

// The converted value of s with the source and receiver port impedances (each already times
// the balanced impedance factor). Exact zeros where a result has no finite value by formula
// give 0; other divisions without a finite result give NaN in both parts.
Complex ConvertValue(ConvFunction function, Complex s, Complex sourceZ, Complex receiverZ);

}  // namespace orbel
