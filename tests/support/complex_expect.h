#pragma once
// Expects two complex values to agree part by part within a tolerance.
#include "foundation/numerics/complex.h"

#include <gtest/gtest.h>

namespace orbel::test {

inline void ExpectNear(Complex expected, Complex actual, double tol) {
  EXPECT_NEAR(expected.re, actual.re, tol);
  EXPECT_NEAR(expected.im, actual.im, tol);
}

}  // namespace orbel::test
