// The sliding form of the weighted mean gives the direct form's values, in either direction,
// after jumps, and past values that are no numbers.
#include "trace/values/sliding_weighted_mean.h"
#include "trace/values/smoothing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace orbel {
namespace {

TEST(SlidingWeightedMean, EqualsTheDirectSumInEveryOrder) {
  std::vector<ValuePair> data;
  for (int j = 0; j < 700; ++j) data.push_back({std::sin(j * 0.11) * 3 + j * 0.01, std::cos(j * 0.07)});
  data[350].first = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    int h;
    bool descending;
  };
  for (const Case& c : {Case{1, false}, Case{16, false}, Case{99, false}, Case{99, true}, Case{447, true}}) {
    SlidingWeightedMean sliding;
    for (int k = 0; k < 700; ++k) {
      const size_t i = static_cast<size_t>(c.descending ? 699 - k : k);
      const ValuePair want = WeightedMean(data, i, c.h);
      const ValuePair got = sliding.At(data, i, c.h);
      if (std::isnan(want.first)) {
        EXPECT_TRUE(std::isnan(got.first)) << c.h << " " << i;
        continue;
      }
      ASSERT_NEAR(got.first, want.first, 1e-10) << c.h << " " << i;
      ASSERT_NEAR(got.second, want.second, 1e-10) << c.h << " " << i;
    }
  }
  // A jump starts the window afresh.
  SlidingWeightedMean sliding;
  sliding.At(data, 10, 30);
  const ValuePair got = sliding.At(data, 600, 30);
  EXPECT_NEAR(got.first, WeightedMean(data, 600, 30).first, 1e-12);
}

}  // namespace
}  // namespace orbel
