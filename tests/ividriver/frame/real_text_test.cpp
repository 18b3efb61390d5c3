// The lists' reals written straight into the text equal the C library's "%+.9E" (the format
// the analyzer's lists are read with) for every kind of double: signs and zeros, rounding that
// carries into the exponent, three-digit exponents, subnormals and the words of non-finite
// values; appended after what the text held.
#include "ividriver/frame/real_text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <string>

namespace orbel::test {
namespace {

TEST(ListReal, EqualsTheCLibrarysFormat) {
  using L = std::numeric_limits<double>;
  for (const double v : {0.0, -0.0, 1.0, -1.0, 1e9 + 0.5, 1234567891.0, 9.9999999995e9, 9.99999999949e9, -2.5e-5,
                         1.0000000005, 1.2345678905e-300, 1e300, L::max(), -L::min(), L::denorm_min(), L::quiet_NaN(),
                         L::infinity(), -L::infinity()}) {
    char want[64];
    std::snprintf(want, sizeof want, "%+.9E", v);
    std::string text = "DATA ";
    zelna::AppendListReal(text, v);
    EXPECT_EQ(text, std::string("DATA ") + want) << v;
  }
}

}  // namespace
}  // namespace orbel::test
